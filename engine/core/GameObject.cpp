/*
 * Builds game objects with their components, switches them on and off, delivers messages by method
 * name and searches the loaded scenes. The life cycle belongs to World: code here updates the
 * object and hands activation, added components and destruction over to it. The three message
 * calls share Deliver, which serves the components of one object, and the searches by tag or plain
 * name share ForEachObject. activeSelf_ is an object's own setting, while activeInHierarchy_
 * decides whether messages and the searches by name or tag reach it.
 */
#include "engine/core/GameObject.h"

#include <ostream>

#include "engine/base/Log.h"
#include "engine/core/Tags.h"
#include "engine/core/World.h"

using engine::detail::World;

GameObject::GameObject(std::string n) : GameObject(std::move(n), 1) {}

// The Transform goes through Attach and not AddComponent, so it becomes components_[0] without
// World being told of an added component. The count passed in includes it, hence the 1 from the
// public constructor.
GameObject::GameObject(std::string n, size_t components) : name(std::move(n)) {
    components_.reserve(components);
    self_      = Ref<GameObject>(this);
    auto* t    = new Transform();
    transform_ = t;
    Attach(t, engine::detail::TypeOf<Transform>());
}

GameObject::~GameObject() = default;

ObjectTag& ObjectTag::operator=(std::string_view t) {
    if (Tags::IsDefined(t)) {
        value_.assign(t);
    } else {
        Log::Error("Tag '{}' is not defined in the project's tags: '{}' keeps the tag '{}'", t,
                   owner_ ? owner_->name : std::string(), value_);
    }
    return *this;
}

// Copies the text alone. owner_ stays, so later errors still name the object this tag belongs to.
ObjectTag& ObjectTag::operator=(const ObjectTag& other) {
    value_ = other.value_;
    return *this;
}

std::ostream& operator<<(std::ostream& out, const ObjectTag& tag) {
    return out << tag.str();
}

// Writes value_ directly, since the assignment operator would check the tag again and log a
// refusal.
bool GameObject::SetTag(std::string_view t) {
    if (!Tags::IsDefined(t)) return false;
    tag.value_.assign(t);
    return true;
}

Ref<GameObject> GameObject::Create(std::string n) {
    Ref<GameObject> go(new GameObject(std::move(n)));
    World&          w = World::Get();
    w.AddRoot(*go, w.active);
    // Cleared after AddRoot so that Activate starts from an inactive object, whatever AddRoot left
    // in the flag.
    go->activeInHierarchy_ = false;
    w.Activate(*go);
    return go;
}

// Being destroyed is a state of the object, not freed memory: the name is still read here for the
// message.
void GameObject::RequireAlive() const {
    if (IsDestroyed()) {
        throw MissingReference("The object '" + name +
                               "' has been destroyed but is still being accessed");
    }
}

Ref<Transform> GameObject::transform() const {
    return Ref<Transform>(&GetTransform());
}

Transform& GameObject::GetTransform() const {
    RequireAlive();
    return *transform_;
}

// Sets the type and owner before the component joins the list, because lookups and messages call
// Type() on whatever they find there. World is not told; that is left to the caller.
Ref<Component> GameObject::Attach(Component* c, const TypeInfo& type) {
    c->type_       = &type;
    c->gameObject_ = this;
    components_.emplace_back(c);
    return components_.back();
}

namespace engine::detail {
void DispatchAddedComponent(GameObject& go, Component& c) {
    World::Get().OnComponentAdded(go, c);
}
}  // namespace engine::detail

Ref<Component> GameObject::AddComponent(const TypeInfo& type) {
    RequireAlive();
    if (!type.create) {
        Log::Error("AddComponent: the type {} cannot be created", type.name);
        return nullptr;
    }
    Component*     c    = type.create();
    // Attached before World hears of it, so the component already has its owner and type. The
    // handle is taken first too, so the result does not depend on what the call does to
    // components_.
    Ref<Component> held = Attach(c, type);
    World::Get().OnComponentAdded(*this, *c);
    return held;
}

Ref<Component> GameObject::GetComponent(std::string_view typeName) const {
    RequireAlive();
    const TypeInfo* t = TypeRegistry::Find(typeName);
    if (!t) return nullptr;
    // Matches by IsA and not by equal type, and the first match in component order wins. A type
    // name that is not registered gives null without a log entry.
    for (const Ref<Component>& c : components_)
        if (c->Type().IsA(*t)) return c;
    return nullptr;
}

// Tells World just when the change takes effect. Under an inactive parent, SetActive(true) sets
// activeSelf_ and stops there, and a template likewise records the flag alone.
void GameObject::SetActive(bool active) {
    RequireAlive();
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (template_) return;
    // The parent's activeInHierarchy_ already accounts for its own ancestors, so looking one level
    // up is enough. A root has no parent to ask and counts as enabled while it is in a scene.
    const Transform* p            = transform_->Parent();
    const bool       parentActive = p ? p->Owner().activeInHierarchy_ : scene_ != nullptr;
    if (!parentActive) return;
    if (active)
        World::Get().Activate(*this);
    else
        World::Get().Deactivate(*this);
}

// --- Messages ------------------------------------------------------------------------------

bool GameObject::Deliver(std::string_view method, const Value& arg) {
    bool received = false;
    // Goes by index and reads the size each time, because a called method may add components and
    // so move the list's storage. One appended meanwhile gets the message too. The local handle
    // keeps the component during its own call.
    for (size_t i = 0; i < components_.size(); ++i) {
        Ref<Component>    c = components_[i];
        const MethodInfo* m = c->Type().FindMethod(method);
        if (!m) continue;
        // Set before the call: a method whose argument does not fit logs that error but still
        // counts as a receiver.
        received = true;
        engine::detail::Guarded(*c, m->name, [&] {
            if (!m->call(*c, arg)) {
                Log::Error("SendMessage {}: the argument does not fit {}.{}", method, c->TypeName(),
                           m->name);
            }
        });
        // A receiver may destroy this object, and the components after it are then not called.
        // Reading the state here relies on the handle each caller holds.
        if (IsDestroyed()) break;
    }
    return received;
}

namespace {
void NoReceiver(std::string_view method, const GameObject& go) {
    Log::Error("SendMessage {} has no receiver! (object '{}')", method, go.name);
}
}  // namespace

void GameObject::SendMessage(std::string_view method, const Value& arg,
                             SendMessageOptions options) {
    RequireAlive();
    // Keeps this object's memory until the end, as a receiver may destroy it and NoReceiver still
    // reads the name. An inactive object counts as having no receiver.
    Ref<GameObject> hold(this);
    bool            received = activeInHierarchy_ && Deliver(method, arg);
    if (!received && options == SendMessageOptions::RequireReceiver) NoReceiver(method, *this);
}

void GameObject::SendMessageUpwards(std::string_view method, const Value& arg,
                                    SendMessageOptions options) {
    RequireAlive();
    // The whole chain is gathered before the first delivery, so a receiver that changes parents
    // does not alter who is asked. It starts with this object, which it also keeps in memory.
    std::vector<Ref<GameObject>> chain;
    for (Transform* t = transform_; t; t = t->Parent()) chain.emplace_back(&t->Owner());
    bool received = false;
    for (auto& g : chain)
        if (g && g->activeInHierarchy_) received |= g->Deliver(method, arg);
    if (!received && options == SendMessageOptions::RequireReceiver) NoReceiver(method, *this);
}

void GameObject::BroadcastMessage(std::string_view method, const Value& arg,
                                  SendMessageOptions options) {
    RequireAlive();
    std::vector<Ref<GameObject>>     tree;
    // Lists a parent before its children, depth first: A with children B and C, and D under B,
    // gives A, B, D, C. As in SendMessageUpwards, the list is complete before any delivery.
    std::function<void(GameObject&)> collect = [&](GameObject& g) {
        tree.emplace_back(&g);
        for (Transform* c : g.transform_->Children()) collect(c->Owner());
    };
    collect(*this);
    bool received = false;
    for (auto& g : tree)
        if (g && g->activeInHierarchy_) received |= g->Deliver(method, arg);
    if (!received && options == SendMessageOptions::RequireReceiver) NoReceiver(method, *this);
}

// --- Lookup --------------------------------------------------------------------------------

namespace engine::detail {

// The visitor returns false to end the walk. Without includeInactive, an inactive object is passed
// over together with everything below it.
void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit) {
    World&                           w    = World::Get();
    bool                             more = true;
    std::function<void(GameObject&)> walk = [&](GameObject& g) {
        // The loops over children and roots do not stop by themselves; once more is false, each
        // remaining call returns here at once.
        if (!more || g.IsDestroyed()) return;
        if (!includeInactive && !g.activeInHierarchy()) return;
        if (!visit(g)) {
            more = false;
            return;
        }
        for (Transform* c : g.GetTransform().Children()) walk(c->Owner());
    };
    for (Scene* s : {&w.active, &w.persistent}) {
        // A copy of the roots, so a visitor that adds or removes roots does not disturb the loop.
        std::vector<Ref<GameObject>> roots = s->Roots();
        for (auto& r : roots) walk(*r);
    }
}

}  // namespace engine::detail

Ref<GameObject> GameObject::Find(std::string_view nameOrPath) {
    Ref<GameObject> found;
    // Any slash makes it a path from a root: "/Level/Door/Handle" looks for a root "Level" and
    // then "Door/Handle" below it, while "/Level" leaves rest empty and means the root itself.
    // "Door/Handle" finds nothing unless a root is named "Door".
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (path.front() == '/') path.remove_prefix(1);
        const size_t     slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        std::string_view rest =
            slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        World& w = World::Get();
        for (Scene* s : {&w.active, &w.persistent}) {
            for (auto& r : s->Roots()) {
                if (!r->activeInHierarchy_ || r->name != first) continue;
                Ref<Transform> t = rest.empty() ? r->transform() : r->GetTransform().Find(rest);
                // When the rest is not found or is inactive, the search goes on, as another root
                // may have the same name.
                if (t && t->Owner().activeInHierarchy_) return t->gameObject();
            }
        }
        return nullptr;
    }
    engine::detail::ForEachObject(false, [&](GameObject& g) {
        if (g.name == nameOrPath) found = Ref<GameObject>(&g);
        // Ends the walk at the first match, so among equal names the first in scene order wins.
        return !found;
    });
    return found;
}

Ref<GameObject> GameObject::FindWithTag(std::string_view t) {
    Ref<GameObject> found;
    if (!Tags::CheckLookup(t)) return found;
    engine::detail::ForEachObject(false, [&](GameObject& g) {
        if (g.tag == t) found = Ref<GameObject>(&g);
        return !found;
    });
    return found;
}

std::vector<Ref<GameObject>> GameObject::FindGameObjectsWithTag(std::string_view t) {
    std::vector<Ref<GameObject>> out;
    if (!Tags::CheckLookup(t)) return out;
    engine::detail::ForEachObject(false, [&](GameObject& g) {
        if (g.tag == t) out.emplace_back(&g);
        // Keeps walking, as every match is wanted.
        return true;
    });
    return out;
}

// --- Destruction and persistence -----------------------------------------------------------

void Destroy(const Ref<Object>& object, float delay) {
    if (!object) return;
    World::Get().RequestDestroy(*object.get(), delay);
}

void DestroyImmediate(const Ref<Object>& object) {
    if (!object) return;
    World::Get().DestroyNow(*object.get());
}

void DontDestroyOnLoad(const Ref<Object>& object) {
    if (!object) return;
    GameObject* go = dynamic_cast<GameObject*>(object.get());
    // A component stands for the object that owns it. Other kinds of object, and templates, are
    // ignored without a message.
    if (!go) {
        if (auto* c = dynamic_cast<Component*>(object.get())) go = &c->Owner();
    }
    if (!go || go->IsTemplate()) return;
    if (go->GetTransform().Parent()) {
        Log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent", go->name);
        return;
    }
    World::Get().MoveToPersistent(*go);
}
