#pragma once
// The one registration of each component type: its factory, its scene-settable fields with their
// defaults, its named methods and its execution order. Scene loading, Invoke, SendMessage,
// routines started by name, the console's inspect and the tests all read it.
//
//   REGISTER_COMPONENT(FPSPlayer) {
//       type.Field("hitPoints", &FPSPlayer::hitPoints)
//           .Method("Die", &FPSPlayer::Die)
//           .ExecutionOrder(-10);
//   }
//
// A plain struct (or a list of them) is a field too when it describes its own fields:
//   struct Objectives {
//       std::string objective;
//       Ref<Text>   inMapObjective;
//       static void DescribeFields(RecordBuilder<Objectives>& r);  // r.Field("objective", ...)
//   };
// A scene writes it as an object of its fields: {"objective": "...", "inMapObjective": {"ref": 4}}.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Value.h"

class GameObject;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Enum,
    Vector2,
    Vector3,
    Vector4,
    Quaternion,
    Color,
    Rect,
    GameObjectRef,
    ComponentRef,
    List,
    Record  // a struct of fields, described by its DescribeFields
};

// How the engine reaches one field of a component: its address, and for references and lists the
// operations the loader and the console need, without knowing the C++ type.
struct FieldInfo {
    std::string     name;
    FieldKind       kind        = FieldKind::Int;
    FieldKind       elementKind = FieldKind::Int;  // for lists
    const TypeInfo* refType     = nullptr;         // for component references (and lists of them)
    int             enumBytes   = 0;               // for enums (and lists of them)
    bool            enumSigned  = true;            // whether the enum's storage is signed
    std::function<void*(Component&)> address;
    // References: assign an object or component (false when its type does not fit); read it.
    bool (*assignRef)(void* field, Object* target) = nullptr;
    Object* (*readRef)(void* field)                = nullptr;
    // Lists: element count, resize, element address.
    size_t (*listSize)(void* field)             = nullptr;
    void (*listResize)(void* field, size_t n)   = nullptr;
    void* (*listElement)(void* field, size_t i) = nullptr;
    // Records (and lists of them): the struct's fields, each reached from the struct's address.
    std::vector<FieldInfo>      members;
    std::function<void*(void*)> memberAddress;  // on a member: its address in the struct
};

template <class R>
class RecordBuilder;

namespace engine::detail {
// Whether a field can hold a reference: itself, a list of them, or a record holding one.
bool HoldsRefs(const FieldInfo& f);
}  // namespace engine::detail

struct MethodInfo {
    std::string name;
    bool        takesArgument = false;
    bool        isRoutine     = false;
    // Calls the method; false when the argument does not convert.
    std::function<bool(Component&, const Value&)>    call;
    std::function<Routine(Component&, const Value&)> routine;  // for routine methods
};

struct TypeInfo {
    std::string                 name;
    const TypeInfo*             base             = nullptr;
    bool                        isBehaviour      = false;
    bool                        hasFixedUpdate   = false;
    bool                        hasUpdate        = false;
    bool                        hasLateUpdate    = false;
    bool                        hasOnGUI         = false;
    unsigned                    pointerCallbacks = 0;  // PointerCallback bits it overrides
    int                         executionOrder   = 0;
    bool                        registered = false;    // has a factory and a name in the registry
    const std::type_info*       cppType    = nullptr;  // the C++ type and its size in bytes
    std::size_t                 size       = 0;
    std::function<Component*()> create;
    std::function<Component*(const Component&)> clone;  // copy of every field
    std::vector<FieldInfo>                      fields;
    std::vector<size_t> refFields;  // indices of the own fields that can hold references
    std::unordered_map<std::string, MethodInfo> methods;

    const FieldInfo*  FindField(std::string_view field) const;    // own, then the bases'
    const MethodInfo* FindMethod(std::string_view method) const;  // own, then the bases'
    bool              IsA(const TypeInfo& other) const;
};

class TypeRegistry {
  public:
    static const TypeInfo*              Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    static void                         Add(TypeInfo& type);
};

// The pointer callbacks of Component, by bit, for TypeInfo::pointerCallbacks.
enum PointerCallback : unsigned {
    kOnPointerDown  = 1u << 0,
    kOnPointerUp    = 1u << 1,
    kOnPointerClick = 1u << 2,
    kOnPointerEnter = 1u << 3,
    kOnPointerExit  = 1u << 4,
    kOnBeginDrag    = 1u << 5,
    kOnDrag         = 1u << 6,
    kOnEndDrag      = 1u << 7,
};

namespace engine::detail {

// Reads private overrides; every COMPONENT class befriends it.
struct TypeTraitsAccess {
    template <class T>
    static void Fill(TypeInfo& t) {
        t.isBehaviour = std::is_base_of_v<Behaviour, T>;
        t.hasFixedUpdate =
            !std::is_same_v<decltype(&T::FixedUpdate), decltype(&Component::FixedUpdate)>;
        t.hasUpdate = !std::is_same_v<decltype(&T::Update), decltype(&Component::Update)>;
        t.hasLateUpdate =
            !std::is_same_v<decltype(&T::LateUpdate), decltype(&Component::LateUpdate)>;
        t.hasOnGUI = !std::is_same_v<decltype(&T::OnGUI), decltype(&Component::OnGUI)>;
#define GAME_POINTER_BIT(Name)                                           \
    if (!std::is_same_v<decltype(&T::Name), decltype(&Component::Name)>) \
        t.pointerCallbacks |= k##Name;
        GAME_POINTER_BIT(OnPointerDown)
        GAME_POINTER_BIT(OnPointerUp)
        GAME_POINTER_BIT(OnPointerClick)
        GAME_POINTER_BIT(OnPointerEnter)
        GAME_POINTER_BIT(OnPointerExit)
        GAME_POINTER_BIT(OnBeginDrag)
        GAME_POINTER_BIT(OnDrag)
        GAME_POINTER_BIT(OnEndDrag)
#undef GAME_POINTER_BIT
    }
};

template <class T>
struct FieldTraits;

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {
    using Element = T;
};

template <class T>
const TypeInfo& TypeOf();

template <class F>
void DescribeScalar(FieldInfo& f, FieldKind& kind) {
    if constexpr (std::is_same_v<F, bool>)
        kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<F, int>)
        kind = FieldKind::Int;
    else if constexpr (requires { F::kIntField; }) {
        // A type that holds one int as its first member (a layer mask) is stored as that int.
        static_assert(std::is_standard_layout_v<F> && sizeof(F) == sizeof(int));
        kind = FieldKind::Int;
    } else if constexpr (std::is_same_v<F, float>)
        kind = FieldKind::Float;
    else if constexpr (std::is_same_v<F, std::string>)
        kind = FieldKind::String;
    else if constexpr (std::is_enum_v<F>) {
        kind         = FieldKind::Enum;
        f.enumBytes  = sizeof(F);
        f.enumSigned = std::is_signed_v<std::underlying_type_t<F>>;
    } else if constexpr (std::is_same_v<F, Vector2>)
        kind = FieldKind::Vector2;
    else if constexpr (std::is_same_v<F, Vector3>)
        kind = FieldKind::Vector3;
    else if constexpr (std::is_same_v<F, Vector4>)
        kind = FieldKind::Vector4;
    else if constexpr (std::is_same_v<F, Quaternion>)
        kind = FieldKind::Quaternion;
    else if constexpr (std::is_same_v<F, Color>)
        kind = FieldKind::Color;
    else if constexpr (std::is_same_v<F, Rect>)
        kind = FieldKind::Rect;
    else if constexpr (requires(RecordBuilder<F> & r) { F::DescribeFields(r); }) {
        kind = FieldKind::Record;
        RecordBuilder<F> record(f);
        F::DescribeFields(record);
    } else if constexpr (IsRef<F>::value) {
        using Target = typename IsRef<F>::Target;
        if constexpr (std::is_same_v<Target, GameObject>) {
            kind = FieldKind::GameObjectRef;
        } else {
            static_assert(std::is_base_of_v<Component, Target>,
                          "a reference field targets an object or component");
            kind      = FieldKind::ComponentRef;
            f.refType = &TypeOf<Target>();
        }
        f.assignRef = [](void* field, Object* target) {
            auto* t = dynamic_cast<Target*>(target);
            if (target && !t) return false;
            *static_cast<F*>(field) = Ref<Target>(t);
            return true;
        };
        f.readRef = [](void* field) -> Object* { return static_cast<F*>(field)->get(); };
    } else {
        static_assert(sizeof(F) == 0, "unsupported field type");
    }
}

// A field of type F: a list of elements or one value.
template <class F>
void DescribeField(FieldInfo& f) {
    if constexpr (IsVector<F>::value) {
        using E = typename IsVector<F>::Element;
        f.kind  = FieldKind::List;
        DescribeScalar<E>(f, f.elementKind);
        f.listSize    = [](void* p) { return static_cast<F*>(p)->size(); };
        f.listResize  = [](void* p, size_t n) { static_cast<F*>(p)->resize(n); };
        f.listElement = [](void* p, size_t i) -> void* { return &(*static_cast<F*>(p))[i]; };
    } else {
        DescribeScalar<F>(f, f.kind);
    }
}

}  // namespace engine::detail

// The fields of a record type, for its DescribeFields.
template <class R>
class RecordBuilder {
  public:
    explicit RecordBuilder(FieldInfo& record) : record_(record) {}

    template <class F>
    RecordBuilder& Field(std::string name, F R::*member) {
        FieldInfo f;
        f.name          = std::move(name);
        f.memberAddress = [member](void* r) -> void* { return &(static_cast<R*>(r)->*member); };
        engine::detail::DescribeField<F>(f);
        record_.members.push_back(std::move(f));
        return *this;
    }

  private:
    FieldInfo& record_;
};

template <class T>
class TypeBuilder {
  public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& Field(std::string name, F T::*member) {
        FieldInfo f;
        f.name    = std::move(name);
        f.address = [member](Component& c) -> void* { return &(static_cast<T&>(c).*member); };
        engine::detail::DescribeField<F>(f);
        if (engine::detail::HoldsRefs(f)) info_.refFields.push_back(info_.fields.size());
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A method by name: void(), void(A), or a routine Routine() / Routine(A).
    template <class R, class... A>
    TypeBuilder& Method(std::string name, R (T::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "named methods take at most one argument");
        MethodInfo m;
        m.name          = name;
        m.takesArgument = sizeof...(A) == 1;
        m.isRoutine     = std::is_same_v<R, Routine>;
        if constexpr (std::is_same_v<R, Routine>) {
            m.routine = [method](Component& c, const Value& v) -> Routine {
                if constexpr (sizeof...(A) == 0) {
                    (void)v;
                    return (static_cast<T&>(c).*method)();
                } else {
                    auto a = v.As<std::decay_t<A>...>();
                    if (!a) return Routine();
                    return (static_cast<T&>(c).*method)(*a);
                }
            };
            // A message to a routine method starts it on the receiver.
            m.call = [fn = m.routine](Component& c, const Value& v) {
                Routine r = fn(c, v);
                if (!r.Valid()) return false;
                static_cast<Behaviour&>(c).StartCoroutine(std::move(r));
                return true;
            };
        } else {
            m.call = [method](Component& c, const Value& v) {
                if constexpr (sizeof...(A) == 0) {
                    (void)v;
                    (static_cast<T&>(c).*method)();
                    return true;
                } else {
                    auto a = v.As<std::decay_t<A>...>();
                    if (!a) return false;
                    (static_cast<T&>(c).*method)(*a);
                    return true;
                }
            };
        }
        info_.methods[name] = std::move(m);
        return *this;
    }

    TypeBuilder& ExecutionOrder(int order) {
        info_.executionOrder = order;
        return *this;
    }

  private:
    TypeInfo& info_;
};

namespace engine::detail {

template <class T>
TypeInfo& MutableTypeOf() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.name    = T::StaticTypeName();
        t.cppType = &typeid(T);
        t.size    = sizeof(T);
        if constexpr (!std::is_same_v<T, Component> && !std::is_same_v<T, Behaviour>) {
            static_assert(std::is_same_v<typename T::ThisType, T>,
                          "declare the component with COMPONENT(Type, Base) in its class body");
            t.base = &MutableTypeOf<typename T::SuperType>();
            TypeTraitsAccess::Fill<T>(t);
        } else if constexpr (std::is_same_v<T, Behaviour>) {
            t.isBehaviour = true;
            t.base        = &MutableTypeOf<Component>();
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t.create = [] { return static_cast<Component*>(new T()); };
        }
        if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
            t.clone = [](const Component& c) {
                return static_cast<Component*>(new T(static_cast<const T&>(c)));
            };
        }
        return t;
    }();
    return info;
}

template <class T>
const TypeInfo& TypeOf() {
    return MutableTypeOf<T>();
}

template <class T>
struct Registrar {
    explicit Registrar(void (*describe)(TypeBuilder<T>&)) {
        TypeInfo&      info = MutableTypeOf<T>();
        TypeBuilder<T> builder(info);
        describe(builder);
        TypeRegistry::Add(info);
    }
};

}  // namespace engine::detail

#define ENGINE_CONCAT_INNER(a, b) a##b
#define ENGINE_CONCAT(a, b) ENGINE_CONCAT_INNER(a, b)
#define REGISTER_COMPONENT(Type)                                                   \
    static void ENGINE_CONCAT(Describe_, Type)(TypeBuilder<Type> & type);          \
    [[maybe_unused]] static const ::engine::detail::Registrar<Type> ENGINE_CONCAT( \
        registrar_, Type){&ENGINE_CONCAT(Describe_, Type)};                        \
    static void ENGINE_CONCAT(Describe_, Type)([[maybe_unused]] TypeBuilder<Type> & type)
