#pragma once
// GameObject: a named object in a scene with a tag, a layer, an active flag, a Transform and an
// ordered list of components. Lookup by name, tag and type sees active objects only, in scene
// order (the loaded scene first, then the objects that survive scene loads).

#include <fmt/format.h>

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/MathTypes.h"

class GameObject;
class Transform;
class Scene;
namespace engine::detail {
struct Cloner;
Ref<GameObject> InstantiateImpl(const Ref<GameObject>&, Transform*, const Vector3*,
                                const Quaternion*, bool);
}  // namespace engine::detail

// The tag of a game object: it reads as its text. A tag the project does not define (Tags) is
// refused: assigning one logs an error naming the object and the tag stays as it was.
class ObjectTag {
  public:
    ObjectTag& operator=(std::string_view tag);
    ObjectTag& operator=(const char* tag) { return *this = std::string_view(tag); }
    ObjectTag& operator=(const std::string& tag) { return *this = std::string_view(tag); }
    ObjectTag& operator=(const ObjectTag& other);  // the other object's tag, already valid

                       operator const std::string&() const { return value_; }
    const std::string& str() const { return value_; }
    bool               operator==(std::string_view tag) const { return value_ == tag; }
    bool               operator==(const ObjectTag& other) const { return value_ == other.value_; }

  private:
    friend class GameObject;
    explicit ObjectTag(const GameObject* owner) : owner_(owner) {}
    ObjectTag(const ObjectTag&) = delete;

    std::string       value_ = "Untagged";
    const GameObject* owner_;
};
std::ostream& operator<<(std::ostream& out, const ObjectTag& tag);

template <>
struct fmt::formatter<ObjectTag> : fmt::formatter<std::string_view> {
    template <class Context>
    auto format(const ObjectTag& tag, Context& ctx) const {
        return fmt::formatter<std::string_view>::format(std::string_view(tag.str()), ctx);
    }
};

class GameObject final : public Object {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    std::string name;
    ObjectTag   tag{this};
    int         layer    = 0;      // 0..31
    bool        isStatic = false;  // navigation-static: its colliders go into the baked mesh

    // Creates a new active object at the origin in the active scene.
    static Ref<GameObject> Create(std::string name = "GameObject");

    // --- Activation
    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // Gives the object a tag the project defines; false (the tag unchanged, nothing logged) for
    // one it does not.
    bool SetTag(std::string_view t);

    // --- Engine access (raise MissingReference once destroyed)
    Ref<Transform> transform() const;
    Transform&     GetTransform() const;  // without a handle, for engine code
    Scene*         scene() const { return scene_; }
    bool           IsTemplate() const { return template_; }

    // --- Components
    template <class T>
    Ref<T>         AddComponent();
    Ref<Component> AddComponent(const TypeInfo& type);
    template <class T>
    Ref<T>         GetComponent() const;
    Ref<Component> GetComponent(std::string_view typeName) const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    Ref<T> GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>>                GetComponentsInParent(bool includeInactive = false) const;
    const std::vector<Ref<Component>>& Components() const { return components_; }

    // --- Messages by method name. Receivers are the components of active objects that registered
    // the method; a missing receiver is logged unless DontRequireReceiver.
    void SendMessage(std::string_view method, const Value& arg = {},
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessageUpwards(std::string_view method, const Value& arg = {},
                            SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void BroadcastMessage(std::string_view method, const Value& arg = {},
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    // --- Lookup among active objects. A tag the project does not define finds nothing (warned
    // once per name).
    static Ref<GameObject> Find(std::string_view nameOrPath);
    static Ref<GameObject> FindWithTag(std::string_view tag);
    static Ref<GameObject> FindGameObjectWithTag(std::string_view tag) { return FindWithTag(tag); }
    static std::vector<Ref<GameObject>> FindGameObjectsWithTag(std::string_view tag);

    void RequireAlive() const;

  private:
    friend class Transform;
    friend class engine::detail::World;
    friend struct engine::detail::Cloner;
    friend struct engine::detail::ObjectAccess;
    friend Ref<GameObject> engine::detail::InstantiateImpl(const Ref<GameObject>&, Transform*,
                                                           const Vector3*, const Quaternion*, bool);

    // An object with room for `components` components, the Transform among them (for copies).
    GameObject(std::string name, size_t components);

    // Collects components of type T on this object, in order.
    template <class T, class Out>
    void           Collect(Out& out, bool firstOnly) const;
    Ref<Component> Attach(Component* c, const TypeInfo& type);
    bool           Deliver(std::string_view method, const Value& arg);

    Ref<GameObject> self_;  // the engine's hold on a live object, dropped when destroyed
    std::vector<Ref<Component>> components_;  // [0] is the Transform
    Transform*                  transform_         = nullptr;
    Scene*                      scene_             = nullptr;
    bool                        activeSelf_        = true;
    bool                        activeInHierarchy_ = false;
    bool                        template_          = false;  // a prefab held for instantiation
};

// Free functions available to all game code, as in a component's own scope.

// Destroys an object or component at the end of this frame, or after a delay of game time; the
// earliest request wins.
void Destroy(const Ref<Object>& object, float delay = 0);
void DestroyImmediate(const Ref<Object>& object);
// Keeps a root object (and its children) across scene loads.
void DontDestroyOnLoad(const Ref<Object>& object);

// Copies an object (a scene object or a prefab) with its children and components; references
// inside the copied tree point into the copy. Awake and OnEnable run before it returns when the
// copy is active; Start runs on a later frame.
Ref<GameObject> Instantiate(const Ref<GameObject>& original);
Ref<GameObject> Instantiate(const Ref<GameObject>& original, const Ref<Transform>& parent,
                            bool worldPositionStays = false);
Ref<GameObject> Instantiate(const Ref<GameObject>& original, Vector3 position, Quaternion rotation);
Ref<GameObject> Instantiate(const Ref<GameObject>& original, Vector3 position, Quaternion rotation,
                            const Ref<Transform>& parent);
template <class T>
Ref<T> Instantiate(const Ref<T>& original, Vector3 position, Quaternion rotation) {
    return Instantiate(original->gameObject(), position, rotation)->template GetComponent<T>();
}
template <class T>
Ref<T> Instantiate(const Ref<T>& original) {
    return Instantiate(original->gameObject())->template GetComponent<T>();
}

// Components of type T on active objects, in scene order.
template <class T>
Ref<T> FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<Ref<T>> FindObjectsOfType(bool includeInactive = false);

namespace engine::detail {
// Every object of the loaded scenes in scene order (depth first), the persistent ones last.
void ForEachObject(bool includeInactive, const std::function<bool(GameObject&)>& visit);
}  // namespace engine::detail

#include "engine/core/GameObject.inl"
