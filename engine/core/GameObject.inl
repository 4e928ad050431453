#pragma once
// Template members of GameObject and Component (included by GameObject.h).

#include <cassert>
#include <type_traits>

#include "engine/core/Transform.h"

namespace engine::detail {
void DispatchAddedComponent(GameObject& go, Component& c);

// A type that names itself with COMPONENT: whether a component is one is read from the type
// descriptors (its own first, then its bases'), without a dynamic_cast. Other types (interfaces
// a component also derives from) are asked of the language.
template <class T>
concept DescribedComponent =
    std::is_base_of_v<Component, T> && std::is_same_v<typename T::ThisType, T>;

template <class T>
T* ComponentAs(Component* c) {
    if constexpr (DescribedComponent<T>) {
        const TypeInfo& want = TypeOf<T>();
        T*              t    = nullptr;
        if (&c->Type() == &want)
            t = static_cast<T*>(c);
        else if constexpr (!std::is_final_v<T>)
            t = c->Type().IsA(want) ? static_cast<T*>(c) : nullptr;
        assert(t == dynamic_cast<T*>(c) && "a COMPONENT declaration names the wrong base");
        return t;
    } else {
        return dynamic_cast<T*>(c);
    }
}
}  // namespace engine::detail

template <class T>
Ref<T> GameObject::AddComponent() {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent takes a component type");
    RequireAlive();
    const TypeInfo& type = engine::detail::TypeOf<T>();
    T*              c    = new T();
    Ref<Component>  held = Attach(c, type);
    engine::detail::DispatchAddedComponent(*this, *c);
    return Ref<T>(c);
}

template <class T, class Out>
void GameObject::Collect(Out& out, bool firstOnly) const {
    for (const Ref<Component>& c : components_) {
        if (c.get()->IsDestroyed()) continue;
        if (T* t = engine::detail::ComponentAs<T>(c.get())) {
            out.push_back(Ref<T>(t));
            if (firstOnly) return;
        }
    }
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    RequireAlive();
    for (const Ref<Component>& c : components_) {
        if (c.get()->IsDestroyed()) continue;
        if (T* t = engine::detail::ComponentAs<T>(c.get())) return Ref<T>(t);
    }
    return nullptr;
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    RequireAlive();
    std::vector<Ref<T>> out;
    Collect<T>(out, false);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    RequireAlive();
    std::vector<Ref<T>> out;
    // Depth first, self first.
    std::function<bool(const GameObject&)> visit = [&](const GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy_) return false;
        g.Collect<T>(out, true);
        if (!out.empty()) return true;
        for (Transform* child : g.transform_->Children())
            if (visit(child->Owner())) return true;
        return false;
    };
    visit(*this);
    return out.empty() ? Ref<T>() : out.front();
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    RequireAlive();
    std::vector<Ref<T>>                    out;
    std::function<void(const GameObject&)> visit = [&](const GameObject& g) {
        if (!includeInactive && !g.activeInHierarchy_) return;
        g.Collect<T>(out, false);
        for (Transform* child : g.transform_->Children()) visit(child->Owner());
    };
    visit(*this);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent(bool includeInactive) const {
    RequireAlive();
    for (const Transform* t = transform_; t; t = t->Parent()) {
        const GameObject& g = t->Owner();
        if (!includeInactive && !g.activeInHierarchy_) continue;
        if (Ref<T> found = g.GetComponent<T>()) return found;
    }
    return nullptr;
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInParent(bool includeInactive) const {
    RequireAlive();
    std::vector<Ref<T>> out;
    for (const Transform* t = transform_; t; t = t->Parent()) {
        const GameObject& g = t->Owner();
        if (!includeInactive && !g.activeInHierarchy_) continue;
        g.Collect<T>(out, false);
    }
    return out;
}

template <class T>
Ref<T> Component::GetComponent() const {
    return Owner().GetComponent<T>();
}
template <class T>
Ref<T> Component::GetComponentInChildren(bool includeInactive) const {
    return Owner().GetComponentInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::GetComponentInParent(bool includeInactive) const {
    return Owner().GetComponentInParent<T>(includeInactive);
}
template <class T>
std::vector<Ref<T>> Component::GetComponents() const {
    return Owner().GetComponents<T>();
}
template <class T>
std::vector<Ref<T>> Component::GetComponentsInChildren(bool includeInactive) const {
    return Owner().GetComponentsInChildren<T>(includeInactive);
}
template <class T>
Ref<T> Component::RequireComponent() const {
    Ref<T> found = Owner().GetComponent<T>();
    if (!found) {
        throw MissingReference(std::string(TypeName()) + " on '" + name() + "' requires a " +
                               engine::detail::TypeOf<T>().name + " on the same object");
    }
    return found;
}

template <class T>
Ref<T> FindObjectOfType(bool includeInactive) {
    Ref<T> found;
    engine::detail::ForEachObject(includeInactive, [&](GameObject& g) {
        found = g.GetComponent<T>();
        return !found;  // go on while nothing is found
    });
    return found;
}

template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive) {
    std::vector<Ref<T>> out;
    engine::detail::ForEachObject(includeInactive, [&](GameObject& g) {
        for (Ref<T>& t : g.GetComponents<T>()) out.push_back(std::move(t));
        return true;
    });
    return out;
}
