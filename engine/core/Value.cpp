/*
 * Turns a Value into display text, and searches a hierarchy for a component that satisfies a
 * predicate. Value::As falls back on that search when the object it holds is not itself of the
 * type asked for.
 */
#include "engine/core/Value.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"

std::string Value::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return ""; }
        std::string operator()(bool b) const { return b ? "true" : "false"; }
        std::string operator()(int i) const { return std::to_string(i); }
        std::string operator()(float f) const { return fmt::format("{}", f); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const Vector3& v) const {
            return fmt::format("({}, {}, {})", v.x, v.y, v.z);
        }
        std::string operator()(const Ref<Object>& r) const {
            if (!r) return "null";
            if (auto* g = dynamic_cast<GameObject*>(r.get())) return "'" + g->name + "'";
            if (auto* c = dynamic_cast<Component*>(r.get()))
                return std::string(c->TypeName()) + " on '" + c->name() + "'";
            return "object";
        }
    };
    return std::visit(Visitor{}, v_);
}

namespace engine::detail {

Object* FindComponentBelow(Object* from, bool (*fits)(Object*)) {
    GameObject* root = dynamic_cast<GameObject*>(from);
    // A component starts the search at its owner, so its sibling components are tested before
    // anything below.
    if (auto* c = dynamic_cast<Component*>(from); c && !c->IsDestroyed()) root = &c->Owner();
    if (!root || root->IsDestroyed()) return nullptr;
    std::function<Object*(GameObject&)> visit = [&](GameObject& g) -> Object* {
        // An object's own components come before its children, and one child's whole subtree
        // before the next child. With children A and B, a match on a grandchild under A wins over
        // a match on B itself.
        for (const Ref<Component>& c : g.Components())
            if (!c->IsDestroyed() && fits(c.get())) return c.get();
        for (Transform* child : g.GetTransform().Children())
            if (Object* found = visit(child->Owner())) return found;
        return nullptr;
    };
    return visit(*root);
}

}  // namespace engine::detail
