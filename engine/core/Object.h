#pragma once
// The root of every engine object (game objects and components): an identity, the list of Ref
// handles that hold it, and the destroyed flag those handles test.

#include <cstdint>

#include "engine/base/Errors.h"

namespace engine::detail {
class World;
struct ObjectAccess;
struct HandleAccess;
}  // namespace engine::detail

class RefBase;

class Object {
  public:
    virtual ~Object();

    int  GetInstanceID() const { return id_; }
    bool IsDestroyed() const { return destroyed_; }

  protected:
    Object();
    // A copy is a new object: new identity, no handles, not destroyed.
    Object(const Object&);
    Object& operator=(const Object&) = delete;

  private:
    template <class T>
    friend class Ref;
    friend class RefBase;
    friend class engine::detail::World;
    friend struct engine::detail::ObjectAccess;
    friend struct engine::detail::HandleAccess;

    mutable RefBase* handles_   = nullptr;  // freed when the last one lets go
    int              id_        = 0;
    bool             destroyed_ = false;
    float            destroyAt_ = -1;  // game time of a pending destruction, -1 when none
    std::int32_t     deadIndex_ = -1;  // slot among the destroyed objects not yet freed
};
