#pragma once
// Ref<T>: the handle to an engine object. It keeps the C++ object alive; it tests false once the
// object is destroyed (or was never set), while the object's own fields stay readable through ->.
// Engine access through a destroyed object (its game object, transform, routines) raises
// MissingReference inside those accessors; a handle that was never set raises on any access.

#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"

template <class T>
class Ref {
  public:
    using element_type = T;

    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* p) : p_(p) { Retain(); }
    Ref(const Ref& o) : p_(o.p_) { Retain(); }
    Ref(Ref&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) : p_(o.get()) {
        Retain();
    }
    ~Ref() { Release(); }

    Ref& operator=(const Ref& o) {
        Ref(o).swap(*this);
        return *this;
    }
    Ref& operator=(Ref&& o) noexcept {
        Ref(std::move(o)).swap(*this);
        return *this;
    }
    Ref& operator=(std::nullptr_t) {
        Release();
        p_ = nullptr;
        return *this;
    }
    void swap(Ref& o) noexcept { std::swap(p_, o.p_); }

    // True while the object exists and has not been destroyed.
    explicit operator bool() const { return p_ && !p_->Object::destroyed_; }
    bool     Alive() const { return static_cast<bool>(*this); }

    // Field access; raises only for a handle that was never set.
    T* operator->() const {
        if (!p_) throw MissingReference(MissingText());
        return p_;
    }
    T& operator*() const { return *operator->(); }
    T* get() const { return p_; }  // may be null or destroyed

    // Downcast; an empty handle when the object is not a U.
    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(p_));
    }

    // Comparison with nullptr follows the test: a destroyed object equals nullptr.
    friend bool operator==(const Ref& a, std::nullptr_t) { return !a; }
    template <class U>
    friend bool operator==(const Ref& a, const Ref<U>& b) {
        return static_cast<const Object*>(a.p_) == static_cast<const Object*>(b.get());
    }
    friend bool operator==(const Ref& a, const T* b) { return a.p_ == b; }

  private:
    static std::string MissingText() { return "The handle was never set: no object is referenced"; }
    void               Retain() const {
                      if (p_) ++static_cast<const Object*>(p_)->refs_;
    }
    void Release() {
        if (p_ && --static_cast<const Object*>(p_)->refs_ == 0)
            delete static_cast<const Object*>(p_);
    }

    T* p_ = nullptr;
};

template <class T>
struct std::hash<Ref<T>> {
    size_t operator()(const Ref<T>& r) const noexcept { return std::hash<const void*>()(r.get()); }
};
