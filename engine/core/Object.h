#pragma once
// The root of every engine object (game objects and components): an identity, a reference count
// held by Ref handles, and the destroyed flag those handles test.

#include <cstdint>

#include "engine/base/Errors.h"

namespace engine::detail {
class World;
struct ObjectAccess;
}  // namespace engine::detail

class Object {
  public:
    virtual ~Object() = default;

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
    friend class engine::detail::World;
    friend struct engine::detail::ObjectAccess;

    mutable std::uint32_t refs_      = 0;
    int                   id_        = 0;
    bool                  destroyed_ = false;
    float                 destroyAt_ = -1;  // game time of a pending destruction, -1 when none
};
