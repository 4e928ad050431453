#pragma once
// Component: a part of a game object with the lifecycle callbacks the engine calls.
// Behaviour adds the enabled flag, routines and invocations by method name.
// Every component class names itself with COMPONENT(Type, Base) in its body, so the engine knows
// its type name and which per-frame callbacks it overrides (only those cost anything per frame).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Value.h"

class GameObject;
class Transform;
class Collider;
struct Collision;
struct ControllerColliderHit;
struct PointerEventData;
struct TypeInfo;

namespace engine::detail {
struct TypeTraitsAccess;
struct ObjectAccess;
struct RoutineState;
class Scheduler;
}  // namespace engine::detail

#define COMPONENT(Type, Base)                         \
  public:                                             \
    using ThisType [[maybe_unused]]  = Type;          \
    using SuperType [[maybe_unused]] = Base;          \
    static constexpr const char* StaticTypeName() {   \
        return #Type;                                 \
    }                                                 \
                                                      \
  private:                                            \
    friend struct ::engine::detail::TypeTraitsAccess; \
                                                      \
  public:

enum class SendMessageOptions { RequireReceiver, DontRequireReceiver };

class Component : public Object {
  public:
    using ThisType = Component;
    static constexpr const char* StaticTypeName() { return "Component"; }

    ~Component() override;

    // Engine access: raises MissingReference once the component is destroyed.
    Ref<GameObject> gameObject() const;
    Ref<Transform>  transform() const;
    GameObject&     Owner() const;  // the same, without a handle; for engine code

    const std::string& name() const;
    const std::string& tag() const;
    bool               CompareTag(std::string_view tag) const;
    const TypeInfo&    Type() const { return *type_; }
    const char*        TypeName() const;

    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // The component of type T on this object, or MissingReference naming what is missing.
    template <class T>
    Ref<T> RequireComponent() const;

    // Messages by method name to the components of this object (see GameObject).
    void SendMessage(std::string_view method, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void SendMessageUpwards(std::string_view method, const Value& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver) const;
    void BroadcastMessage(std::string_view method, const Value& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver) const;

    // Lifecycle and contact callbacks; a component overrides those it needs.
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationQuit() {}

    virtual void OnCollisionEnter(const Collision&) {}
    virtual void OnCollisionStay(const Collision&) {}
    virtual void OnCollisionExit(const Collision&) {}
    virtual void OnTriggerEnter(const Ref<Collider>&) {}
    virtual void OnTriggerStay(const Ref<Collider>&) {}
    virtual void OnTriggerExit(const Ref<Collider>&) {}
    virtual void OnControllerColliderHit(const ControllerColliderHit&) {}

    virtual void OnPointerDown(const PointerEventData&) {}
    virtual void OnPointerUp(const PointerEventData&) {}
    virtual void OnPointerClick(const PointerEventData&) {}
    virtual void OnPointerEnter(const PointerEventData&) {}
    virtual void OnPointerExit(const PointerEventData&) {}
    virtual void OnBeginDrag(const PointerEventData&) {}
    virtual void OnDrag(const PointerEventData&) {}
    virtual void OnEndDrag(const PointerEventData&) {}

    // Non-behaviour components are always enabled.
    virtual bool IsEnabledSelf() const { return true; }
    bool         IsActiveAndEnabled() const;

  protected:
    Component() = default;
    Component(const Component& o);

    void RequireAlive() const;  // raises MissingReference once destroyed

  private:
    friend class GameObject;
    friend class engine::detail::World;
    friend struct engine::detail::TypeTraitsAccess;

    GameObject*     gameObject_ = nullptr;  // cleared when destroyed
    const TypeInfo* type_       = nullptr;
    bool            awoken_     = false;
};

class Behaviour : public Component {
  public:
    using ThisType = Behaviour;
    static constexpr const char* StaticTypeName() { return "Behaviour"; }

    ~Behaviour() override;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool on);
    bool IsEnabledSelf() const override { return enabled_; }

    // Routines. None can start on an inactive object.
    Coroutine StartCoroutine(Routine routine);
    Coroutine StartCoroutine(std::string_view method, const Value& arg = {});
    void      StopCoroutine(const Coroutine& routine);
    void      StopCoroutine(std::string_view method);  // every routine started under that name
    void      StopAllCoroutines();

    // Invocations of named methods on game time. They keep firing while the object is inactive and
    // are dropped with the object; a delay of 0 fires on the next invocation pass.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float repeatRate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view method) const;

  protected:
    Behaviour() = default;
    Behaviour(const Behaviour& o);

  private:
    friend class engine::detail::World;
    friend class engine::detail::Scheduler;
    friend struct engine::detail::TypeTraitsAccess;
    friend struct engine::detail::ObjectAccess;

    bool         enabled_     = true;
    bool         started_     = false;
    bool         startQueued_ = false;
    bool         live_        = false;             // OnEnable delivered, not yet OnDisable
    std::int32_t slots_[4]    = {-1, -1, -1, -1};  // per-frame list slots
    std::vector<engine::detail::RoutineState*> routines_;
};
