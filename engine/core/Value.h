#pragma once
// Value: the optional argument of a message or invocation by method name, and the console's
// field value. Numbers convert between int, float and bool (a float that no int holds converts to
// nothing); objects travel as Ref<Object>. An object asked for as another type gives the first
// component of that type on its game object or below it (a button hands over its label), and no
// value when there is none; an empty reference stays empty.

#include <optional>
#include <string>
#include <type_traits>
#include <variant>

#include "engine/core/Ref.h"
#include "engine/math/MathTypes.h"

namespace engine::detail {
// The first component on the game object of `from` (an object or a component) or its
// descendants, depth first, inactive ones included, for which `fits` holds; null when none.
Object* FindComponentBelow(Object* from, bool (*fits)(Object*));
}  // namespace engine::detail

class Value {
  public:
    using Storage =
        std::variant<std::monostate, bool, int, float, std::string, Vector3, Ref<Object>>;

    Value() = default;
    Value(bool v) : v_(v) {}
    Value(int v) : v_(v) {}
    Value(float v) : v_(v) {}
    Value(double v) : v_(static_cast<float>(v)) {}
    Value(const char* v) : v_(std::string(v)) {}
    Value(std::string v) : v_(std::move(v)) {}
    Value(Vector3 v) : v_(v) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Object, T>>>
    Value(const Ref<T>& r) : v_(Ref<Object>(r)) {}

    bool           Empty() const { return std::holds_alternative<std::monostate>(v_); }
    const Storage& Get() const { return v_; }

    // The value as a T, when it converts; nullopt otherwise.
    template <class T>
    std::optional<T> As() const;

    std::string ToString() const;

  private:
    Storage v_;
};

template <class T>
std::optional<T> Value::As() const {
    using D = std::decay_t<T>;
    if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, int> || std::is_same_v<D, float> ||
                  std::is_enum_v<D>) {
        if (auto* b = std::get_if<bool>(&v_)) return static_cast<D>(*b);
        if (auto* i = std::get_if<int>(&v_)) return static_cast<D>(*i);
        if (auto* f = std::get_if<float>(&v_)) {
            if constexpr (std::is_same_v<D, float>)
                return *f;
            else if constexpr (std::is_same_v<D, bool>)
                return *f != 0;
            else if (!(*f > -2147483904.0f && *f < 2147483648.0f))  // NaN, infinite or beyond int
                return std::nullopt;
            else
                return static_cast<D>(static_cast<int>(*f));
        }
        return std::nullopt;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&v_)) return *s;
        return std::nullopt;
    } else if constexpr (std::is_same_v<D, Vector3>) {
        if (auto* v = std::get_if<Vector3>(&v_)) return *v;
        return std::nullopt;
    } else if constexpr (requires { typename D::element_type; }) {
        using E = typename D::element_type;
        auto* r = std::get_if<Ref<Object>>(&v_);
        if (!r) return std::nullopt;
        if (!r->get()) return D();
        if (E* direct = dynamic_cast<E*>(r->get())) return D(direct);
        Object* below = engine::detail::FindComponentBelow(
            r->get(), [](Object* o) { return dynamic_cast<E*>(o) != nullptr; });
        if (!below) return std::nullopt;
        return D(dynamic_cast<E*>(below));
    } else {
        static_assert(sizeof(D) == 0, "unsupported message argument type");
    }
}
