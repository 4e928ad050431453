/*
 * Gives components guarded access to their game object and passes behaviour requests on to the
 * World and its scheduler. Calls that need the object go through Owner, which raises
 * MissingReference once the component is destroyed or while it has no object. Starting a routine
 * also needs an active object; a refused start is logged and gives an empty handle. Routines and
 * invocations are kept by the World, with this behaviour as their owner.
 */
#include "engine/core/Component.h"

#include "engine/base/Log.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

using engine::detail::World;

Component::~Component() = default;

// A copy takes over only the type: gameObject_ stays null and awoken_ false, so RequireAlive
// raises on it until it is attached.
Component::Component(const Component& o) : Object(o), type_(o.type_) {}

void Component::RequireAlive() const {
    if (IsDestroyed() || !gameObject_) {
        throw MissingReference(std::string("The ") + TypeName() +
                               " has been destroyed but is still being accessed");
    }
}

GameObject& Component::Owner() const {
    RequireAlive();
    return *gameObject_;
}

Ref<GameObject> Component::gameObject() const {
    return Ref<GameObject>(&Owner());
}

Ref<Transform> Component::transform() const {
    return Owner().transform();
}

const std::string& Component::name() const {
    return Owner().name;
}
const std::string& Component::tag() const {
    return Owner().tag;
}
bool Component::CompareTag(std::string_view t) const {
    return Owner().tag == t;
}

// Falls back to a fixed name while no type is set, so RequireAlive can build its message for such
// a component too.
const char* Component::TypeName() const {
    return type_ ? type_->name.c_str() : "Component";
}

// Raises nothing: a destroyed or unattached component simply counts as inactive, and the object is
// read only after both checks.
bool Component::IsActiveAndEnabled() const {
    return !IsDestroyed() && gameObject_ && gameObject_->activeInHierarchy() && IsEnabledSelf();
}

void Component::SendMessage(std::string_view method, const Value& arg,
                            SendMessageOptions options) const {
    Owner().SendMessage(method, arg, options);
}
void Component::SendMessageUpwards(std::string_view method, const Value& arg,
                                   SendMessageOptions options) const {
    Owner().SendMessageUpwards(method, arg, options);
}
void Component::BroadcastMessage(std::string_view method, const Value& arg,
                                 SendMessageOptions options) const {
    Owner().BroadcastMessage(method, arg, options);
}

// --- Behaviour -----------------------------------------------------------------------------

Behaviour::~Behaviour() = default;

// Only the enabled flag is copied. Started and live flags, list slots and routines keep their
// defaults, so the copy goes through its own lifecycle and shares no routine with the original.
Behaviour::Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

// After destruction only the flag changes; the World is not told, and no exception is raised.
void Behaviour::SetEnabled(bool on) {
    if (IsDestroyed()) {
        enabled_ = on;
        return;
    }
    World::Get().SetBehaviourEnabled(*this, on);
}

// Only the object has to be active; a disabled behaviour can still start a routine. The empty name
// means StopCoroutine by method name has nothing to match.
Coroutine Behaviour::StartCoroutine(Routine routine) {
    GameObject& go = Owner();
    if (!go.activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   go.name);
        return {};
    }
    return World::Get().scheduler.Start(*this, std::move(routine), {});
}

Coroutine Behaviour::StartCoroutine(std::string_view method, const Value& arg) {
    GameObject&       go = Owner();
    const MethodInfo* m  = Type().FindMethod(method);
    if (!m || !m->isRoutine) {
        Log::Error("Coroutine '{}' couldn't be started: {} has no routine of that name", method,
                   TypeName());
        return {};
    }
    if (!go.activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the game object '{}' is inactive!",
                   go.name);
        return {};
    }
    // The routine is made only after the name and the object have passed. An argument the method
    // cannot take shows up as an invalid routine.
    Routine r = m->routine(*this, arg);
    if (!r.Valid()) {
        Log::Error("Coroutine '{}' of {} couldn't be started: the argument does not fit", method,
                   TypeName());
        return {};
    }
    return World::Get().scheduler.Start(*this, std::move(r), std::string(method));
}

void Behaviour::StopCoroutine(const Coroutine& routine) {
    RequireAlive();
    auto& scheduler = World::Get().scheduler;
    auto* s         = engine::detail::CoroutineAccess::State(routine);
    // Running is asked first, so the owner is read only for a routine still under way. A routine
    // of another behaviour is left alone.
    if (scheduler.Running(routine) && s->owner == this) scheduler.Stop(s);
}

void Behaviour::StopCoroutine(std::string_view method) {
    RequireAlive();
    World::Get().scheduler.StopNamed(*this, method);
}

void Behaviour::StopAllCoroutines() {
    RequireAlive();
    World::Get().scheduler.StopAll(*this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    RequireAlive();
    World::Get().Invoke(*this, method, delay, 0, false);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float repeatRate) {
    RequireAlive();
    World::Get().Invoke(*this, method, delay, repeatRate, true);
}

// Unlike Invoke, cancelling and asking do not require a live component. The last argument selects
// all methods, with the name left empty.
void Behaviour::CancelInvoke() {
    World::Get().CancelInvoke(*this, {}, true);
}
void Behaviour::CancelInvoke(std::string_view method) {
    World::Get().CancelInvoke(*this, method, false);
}
bool Behaviour::IsInvoking() const {
    return World::Get().IsInvoking(*this, {}, true);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return World::Get().IsInvoking(*this, method, false);
}
