#pragma once
// Field registry: each component class declares its designer fields once (name, type, default at
// construction). Templates, copying and printing all go through it.
//
//   static void Reflect(Fields& f) { BaseEnemy::Reflect(f); f.Add("HP", &BaseBoss::HP); }
//   ComponentRegistry::Register<BaseBoss>("BaseBoss", "game");   // in the layer's registration function
//   GAME_ENUM_NAMES(BaseBoss::BossState, {"Wait", 0}, {"Enter", 1})   // at namespace scope after the class

#include "engine/core/Component.h"
#include "engine/core/Curve.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RegistrationError.h"
#include "engine/core/SceneObject.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Rgba,
    Enum,
    Curve,
    NodeRef,
    ObjectRef,
    ComponentRef,
    Asset,
    List
};

struct EnumInfo {
    std::string Name;
    std::vector<std::pair<std::string, int>> Values;
    [[nodiscard]] const std::string* NameOf(int value) const;
    [[nodiscard]] const int* ValueOf(std::string_view name) const;
};

/// Maps objects of an original tree to their copies while a tree is copied.
class RefRemap {
public:
    virtual ~RefRemap() = default;
    /// The copy of `original`, or `original` itself when it lies outside the copied tree.
    [[nodiscard]] virtual Object* Map(Object* original) const = 0;
};

/// How to read, write and copy one C++ field type.
struct FieldType {
    FieldKind Kind;
    const std::type_info* CppType = nullptr;
    const EnumInfo* Enum = nullptr; // Enum
    const std::type_info* Target =
        nullptr; // NodeRef: node class; ComponentRef: component class; Asset: asset class
    const FieldType* Element = nullptr; // List
    void (*Copy)(void* dst, const void* src, const RefRemap& remap) = nullptr;

    // Enum values as integers
    int (*GetInt)(const void*) = nullptr;
    void (*SetInt)(void*, int) = nullptr;
    // ComponentRef
    Component* (*GetComponent)(const void*) = nullptr;
    void (*SetComponent)(void*, Component*) = nullptr;  // null or a component of the Target type
    Component* (*FindOn)(const SceneObject&) = nullptr; // the Target component on an object
    // NodeRef: accepts a node of the Target class
    bool (*AcceptsNode)(const Node&) = nullptr;
    // NodeRef, ObjectRef, ComponentRef: the handle as a plain object, for loaders and printers
    Object* (*GetRef)(const void*) = nullptr;
    void (*SetRef)(void*, Object*) = nullptr;    // an object that is not a Target empties the handle
    bool (*AcceptsRef)(const Object&) = nullptr; // the object is a Target
    // Asset
    std::shared_ptr<void> (*GetAsset)(const void*) = nullptr;
    void (*SetAsset)(void*, std::shared_ptr<void>) = nullptr;
    // List
    size_t (*Size)(const void*) = nullptr;
    void (*Resize)(void*, size_t) = nullptr;
    void* (*At)(void*, size_t) = nullptr;
};

/// The values of a number or vector field that the game can run with; templates outside them do not load.
struct FieldLimits {
    double Min = -1e300;
    double Max = 1e300;
    bool AboveMin = false; // Min itself is out
    bool NonZero = false;  // a vector field: not all zeros (a direction)
    /// Why `value` is out, as "a number from 0 to 10000", or empty when it is within.
    [[nodiscard]] std::string Expected(double value) const;
    [[nodiscard]] std::string Expected(const Vec3& value) const;
};

struct FieldInfo {
    std::string Name;
    const FieldType* Type = nullptr;
    std::function<void*(Component&)> Access;
    /// A reference or asset the component cannot work without: a template that leaves it empty is reported
    /// by the check (it still loads; the component reports it at run time).
    std::string Required;
    FieldLimits Limits;
    /// A reference to an example the component copies: the chain of reference fields from the component to
    /// the node its copies go under ("List.Content"; "." its own node). Empty: the field names no example.
    std::string CopiedUnder;
    /// A string field that names an asset of this type, as NamedAssetPrefix + value; the check loads it.
    const std::type_info* NamedAsset = nullptr;
    std::string NamedAssetPrefix;

    template <class T> [[nodiscard]] T& Ref(Component& c) const { return *static_cast<T*>(Access(c)); }
    // Limits, declared where the field is: f.Add("Speed", &Controller::Speed).Above(0, 100);
    FieldInfo& Range(double min, double max) { return Limits.Min = min, Limits.Max = max, *this; }
    FieldInfo& Above(double min, double max) { return Range(min, max).Limits.AboveMin = true, *this; }
    FieldInfo& NonZero() { return Limits.NonZero = true, *this; }
    FieldInfo& CopiesUnder(std::string destination) { return CopiedUnder = std::move(destination), *this; }
    FieldInfo& NamesAsset(const std::type_info& type, std::string prefix) {
        NamedAsset = &type;
        NamedAssetPrefix = std::move(prefix);
        return *this;
    }
};

template <class T, class = void> struct FieldTraits; // specialised below for every supported type

/// Builder handed to a component class's Reflect.
class Fields {
public:
    /// The new field, for its limits; valid until the next Add.
    template <class C, class M> FieldInfo& Add(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
        return mFields.emplace_back(
            FieldInfo{std::move(name),
                      &FieldTraits<M>::Type(),
                      [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); },
                      {},
                      {}});
    }
    /// Marks a field added before as required; `why` ends the check's line ("the item template to copy").
    void Require(std::string_view name, std::string why);
    [[nodiscard]] std::vector<FieldInfo>& List() noexcept { return mFields; }

private:
    std::vector<FieldInfo> mFields;
};

class ComponentType {
public:
    ComponentType(std::string name, const std::type_info& cppType, std::vector<FieldInfo> fields,
                  std::function<std::unique_ptr<Component>()> factory, bool wantsUpdate);

    [[nodiscard]] const std::string& Name() const noexcept { return mName; }
    [[nodiscard]] const std::type_info& CppType() const noexcept { return *mCppType; }
    [[nodiscard]] const std::vector<FieldInfo>& FieldList() const noexcept { return mFields; }
    [[nodiscard]] const FieldInfo* FindField(std::string_view name) const;
    [[nodiscard]] bool CanCreate() const noexcept { return static_cast<bool>(mFactory); }
    /// A new component with the construction defaults; it is attached by SceneObject::AddComponent.
    [[nodiscard]] std::unique_ptr<Component> Create() const;
    [[nodiscard]] bool WantsUpdate() const noexcept { return mWantsUpdate; }
    /// Copies every registered field from `src` to `dst` (same type), remapping references.
    void CopyFields(Component& src, Component& dst, const RefRemap& remap) const;

private:
    /// Where a field lies from its component, and how to copy it.
    struct FieldCopy {
        std::ptrdiff_t Offset;
        void (*Copy)(void* dst, const void* src, const RefRemap& remap);
    };

    std::string mName;
    const std::type_info* mCppType;
    std::vector<FieldInfo> mFields;
    std::function<std::unique_ptr<Component>()> mFactory;
    bool mWantsUpdate;
    // Every component of one type lays out its fields alike: measured at the first copy, the offsets spare
    // each later copy the accessors.
    mutable std::vector<FieldCopy> mCopies;
    mutable bool mCopiesMeasured = false;
};

/// Component types by name and by C++ type, filled by the layers' registration functions at start-up.
class ComponentRegistry {
public:
    /// Registers T as `name` on behalf of `registrant` (the layer or suite that owns it). Registering the
    /// same type under the same name again is harmless; a name or a type already taken by another
    /// registration throws RegistrationError naming both.
    template <class T> static void Register(std::string_view name, std::string_view registrant);
    [[nodiscard]] static const ComponentType* Find(std::string_view name);
    [[nodiscard]] static const ComponentType* Find(const std::type_info& type);
    [[nodiscard]] static std::vector<const ComponentType*> All();

private:
    static void Add(std::unique_ptr<ComponentType> type, std::string_view registrant);
};

#define GAME_ENUM_NAMES(E, ...)                                                                              \
    inline const ::EnumInfo& EnumInfoOf(E*) {                                                                \
        static const ::EnumInfo info{#E, {__VA_ARGS__}};                                                     \
        return info;                                                                                         \
    }

/// The names templates and clips write a curve's wraps with.
GAME_ENUM_NAMES(Curve::Wrap, {"Hold", 0}, {"Loop", 1}, {"PingPong", 2})

// ---- field traits ----

template <class T> struct PlainField {
    static void Copy(void* d, const void* s, const RefRemap&) {
        *static_cast<T*>(d) = *static_cast<const T*>(s);
    }
};

#define GAME_PLAIN_FIELD(CppT, K)                                                                            \
    template <> struct FieldTraits<CppT> {                                                                   \
        static const FieldType& Type() {                                                                     \
            static const FieldType t{                                                                        \
                .Kind = FieldKind::K, .CppType = &typeid(CppT), .Copy = &PlainField<CppT>::Copy};            \
            return t;                                                                                        \
        }                                                                                                    \
    };
GAME_PLAIN_FIELD(bool, Bool)
GAME_PLAIN_FIELD(int, Int)
GAME_PLAIN_FIELD(float, Float)
GAME_PLAIN_FIELD(std::string, String)
GAME_PLAIN_FIELD(Vec2, Vec2)
GAME_PLAIN_FIELD(Vec3, Vec3)
GAME_PLAIN_FIELD(Rgba, Rgba)
GAME_PLAIN_FIELD(Curve, Curve)
#undef GAME_PLAIN_FIELD

template <class E> struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static const FieldType& Type() {
        static const FieldType t{
            .Kind = FieldKind::Enum,
            .CppType = &typeid(E),
            .Enum = &EnumInfoOf(static_cast<E*>(nullptr)),
            .Copy = &PlainField<E>::Copy,
            .GetInt = [](const void* p) { return static_cast<int>(*static_cast<const E*>(p)); },
            .SetInt = [](void* p, int v) { *static_cast<E*>(p) = static_cast<E>(v); }};
        return t;
    }
};

namespace fields_detail {
template <class T> void CopyHandle(void* d, const void* s, const RefRemap& remap) {
    const Handle<T>& src = *static_cast<const Handle<T>*>(s);
    T* original = src.Get();
    // The remap only ever maps an object to a copy of the same class.
    *static_cast<Handle<T>*>(d) = original ? Handle<T>(static_cast<T*>(remap.Map(original))) : src;
}
} // namespace fields_detail

template <class T> struct FieldTraits<Handle<T>> {
    static const FieldType& Type() {
        static const FieldType t = [] {
            FieldType f{.Kind = FieldKind::NodeRef,
                        .CppType = &typeid(Handle<T>),
                        .Target = &typeid(T),
                        .Copy = &fields_detail::CopyHandle<T>};
            f.GetRef = [](const void* p) -> Object* { return static_cast<const Handle<T>*>(p)->Get(); };
            f.SetRef = [](void* p, Object* o) {
                *static_cast<Handle<T>*>(p) = Handle<T>(dynamic_cast<T*>(o));
            };
            f.AcceptsRef = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
            if constexpr (std::is_base_of_v<Node, T>) {
                if constexpr (std::is_same_v<Node, T>)
                    f.AcceptsNode = [](const Node&) { return true; };
                else
                    f.AcceptsNode = [](const Node& n) { return dynamic_cast<const T*>(&n) != nullptr; };
            } else if constexpr (std::is_same_v<SceneObject, T>) {
                f.Kind = FieldKind::ObjectRef;
            } else {
                static_assert(std::is_base_of_v<Component, T>,
                              "handles in fields name nodes, objects or components");
                f.Kind = FieldKind::ComponentRef;
                f.GetComponent = [](const void* p) -> Component* {
                    return static_cast<const Handle<T>*>(p)->Get();
                };
                f.SetComponent = [](void* p, Component* c) {
                    *static_cast<Handle<T>*>(p) = Handle<T>(dynamic_cast<T*>(c));
                };
                f.FindOn = [](const SceneObject& o) -> Component* { return o.GetComponent<T>(); };
            }
            return f;
        }();
        return t;
    }
};

template <class A> struct FieldTraits<std::shared_ptr<A>> {
    static const FieldType& Type() {
        static const FieldType t{.Kind = FieldKind::Asset,
                                 .CppType = &typeid(std::shared_ptr<A>),
                                 .Target = &typeid(A),
                                 .Copy = &PlainField<std::shared_ptr<A>>::Copy,
                                 .GetAsset = [](const void* p) -> std::shared_ptr<void> {
                                     return std::const_pointer_cast<std::remove_const_t<A>>(
                                         *static_cast<const std::shared_ptr<A>*>(p));
                                 },
                                 .SetAsset =
                                     [](void* p, std::shared_ptr<void> v) {
                                         *static_cast<std::shared_ptr<A>*>(p) =
                                             std::static_pointer_cast<A>(std::move(v));
                                     }};
        return t;
    }
};

template <class E> struct FieldTraits<std::vector<E>> {
    static const FieldType& Type() {
        static const FieldType t{
            .Kind = FieldKind::List,
            .CppType = &typeid(std::vector<E>),
            .Element = &FieldTraits<E>::Type(),
            .Copy =
                [](void* d, const void* s, const RefRemap& remap) {
                    auto& dst = *static_cast<std::vector<E>*>(d);
                    const auto& src = *static_cast<const std::vector<E>*>(s);
                    dst.resize(src.size());
                    for (size_t i = 0; i < src.size(); ++i)
                        FieldTraits<E>::Type().Copy(&dst[i], &src[i], remap);
                },
            .Size = [](const void* p) { return static_cast<const std::vector<E>*>(p)->size(); },
            .Resize = [](void* p, size_t n) { static_cast<std::vector<E>*>(p)->resize(n); },
            .At = [](void* p, size_t i) -> void* { return &(*static_cast<std::vector<E>*>(p))[i]; }};
        return t;
    }
};

template <class T> void ComponentRegistry::Register(std::string_view name, std::string_view registrant) {
    static_assert(std::is_base_of_v<Component, T>, "only components are registered");
    Fields fields;
    T::Reflect(fields);
    std::function<std::unique_ptr<Component>()> factory;
    if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
        factory = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    Add(std::make_unique<ComponentType>(std::string(name), typeid(T), std::move(fields.List()),
                                        std::move(factory), OverridesUpdate<T>),
        registrant);
}
