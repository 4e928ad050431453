#pragma once
// Ref<T>: the handle to an engine object. It keeps the C++ object alive; it tests false once the
// object is destroyed (or was never set), while the object's own fields stay readable through ->.
// Engine access through a destroyed object (its game object, transform, routines) raises
// MissingReference inside those accessors; a handle that was never set raises on any access.
//
// Every handle is a link in its object's list of handles, so the engine knows where each handle
// of an object lives: the collector frees destroyed objects that only other destroyed objects
// still hold (see World::CollectDead). The object goes when its last handle lets go.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

namespace engine::detail {
struct HandleAccess;
}

class RefBase {
  protected:
    RefBase() = default;
    explicit RefBase(Object* o) noexcept { Link(o); }
    RefBase(const RefBase& o) noexcept { Link(o.obj_); }
    RefBase(RefBase&& o) noexcept { TakeOver(o); }
    ~RefBase() { Unlink(); }

    // Each assignment holds the new object before the old one may go (the assigned handle may
    // even live inside the old object).
    void Assign(Object* o) {
        if (obj_ == o) return;
        Object* old = Detach();
        Link(o);
        if (old && !old->handles_) delete old;
    }
    void MoveAssign(RefBase& o) {
        if (this == &o) return;
        if (obj_ == o.obj_) {
            o.Unlink();
            return;
        }
        Object* old = Detach();
        TakeOver(o);
        if (old && !old->handles_) delete old;
    }
    // Lets go of the object; frees it when this was its last handle.
    void Unlink() {
        Object* o = Detach();
        if (o && !o->handles_) delete o;
    }

    Object* obj_ = nullptr;

  private:
    friend struct engine::detail::HandleAccess;

    // Leaves the object's list without freeing it; returns the object.
    Object* Detach() noexcept {
        Object* o = obj_;
        if (!o) return nullptr;
        obj_   = nullptr;
        *prev_ = next_;
        if (next_) next_->prev_ = prev_;
        return o;
    }

    // A handle on the stack is linked into its object's list until it goes; the compiler cannot
    // see the unlinking through prev_, so it would warn of a dangling pointer here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdangling-pointer"
    void Link(Object* o) noexcept {
        if (!o) return;
        obj_  = o;
        next_ = o->handles_;
        if (next_) next_->prev_ = &next_;
        prev_       = &o->handles_;
        o->handles_ = this;
    }
    // Takes the place of `o` (which becomes empty) in its object's list; this must be empty.
    void TakeOver(RefBase& o) noexcept {
        if (!o.obj_) return;
        obj_   = std::exchange(o.obj_, nullptr);
        next_  = o.next_;
        prev_  = o.prev_;
        *prev_ = this;
        if (next_) next_->prev_ = &next_;
    }
#pragma GCC diagnostic pop

    RefBase*  next_ = nullptr;
    RefBase** prev_ = nullptr;  // the link that points at this handle
};

template <class T>
class Ref : private RefBase {
  public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : RefBase(Up(p)) {}
    Ref(const Ref& o) : RefBase(o) {}
    Ref(Ref&& o) noexcept : RefBase(std::move(o)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : RefBase(static_cast<const RefBase&>(o)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(Ref<U>&& o) noexcept : RefBase(static_cast<RefBase&&>(o)) {}
    ~Ref() = default;

    Ref& operator=(const Ref& o) {
        Assign(o.obj_);
        return *this;
    }
    Ref& operator=(T* p) {
        Assign(Up(p));
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        MoveAssign(o);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Unlink();
        return *this;
    }
    void swap(Ref& o) noexcept {
        Ref t(std::move(o));
        o     = std::move(*this);
        *this = std::move(t);
    }

    // True while the object exists and has not been destroyed.
    explicit operator bool() const { return obj_ && !obj_->Object::destroyed_; }
    bool     Alive() const { return static_cast<bool>(*this); }

    // Field access; raises only for a handle that was never set.
    T* operator->() const {
        if (!obj_) throw MissingReference(MissingText());
        return get();
    }
    T& operator*() const { return *operator->(); }
    T* get() const { return static_cast<T*>(obj_); }  // may be null or destroyed

    // Downcast; an empty handle when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(obj_));
    }

    // Comparison with nullptr follows the test: a destroyed object equals nullptr.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return a.obj_ == b.obj_;
    }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

  private:
    template <class U>
    friend class Ref;

    static Object*     Up(T* p) { return p; }
    static std::string MissingText() { return "The handle was never set: no object is referenced"; }
};

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const noexcept {
        return std::hash<const void*>()(static_cast<const Object*>(r.get()));
    }
};
