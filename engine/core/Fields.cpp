/*
 * Turns the field lists that component classes declare into registered types that can be found,
 * created and copied. ComponentRegistry::Register runs a class's Reflect, wraps the result in a
 * ComponentType and passes it to Add, which files it by name and by C++ type in one shared state.
 * Both Find overloads and All read that state, so a type must be registered before they see it.
 * CopyFields then runs each field's own copy function.
 */
#include "engine/core/Fields.h"

#include <algorithm>
#include <map>
#include <string>
#include <typeindex>
#include <unordered_map>

const std::string* EnumInfo::NameOf(int value) const {
    // The first match wins when two names share a value; the pointer returned points into Values.
    for (const auto& [name, v] : Values)
        if (v == value) return &name;
    return nullptr;
}

const int* EnumInfo::ValueOf(std::string_view name) const {
    for (const auto& [n, v] : Values)
        if (n == name) return &v;
    return nullptr;
}

namespace {
std::string number(double v) {
    std::string text = std::to_string(v);
    // The decimal point stops the trimming, so whole numbers keep their zeros: 100 goes from
    // "100.000000" through "100." to "100", and 0.5 becomes "0.5".
    text.erase(text.find_last_not_of('0') + 1);
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}
} // namespace

std::string FieldLimits::Expected(double value) const {
    // NaN fails these comparisons and so counts as out of range.
    const bool within = (AboveMin ? value > Min : value >= Min) && value <= Max;
    if (within) return {};
    return "a number " + std::string(AboveMin ? "above " : "from ") + number(Min) +
           (AboveMin ? " and at most " : " to ") + number(Max);
}

std::string FieldLimits::Expected(const Vec3& value) const {
    return NonZero && value.x == 0 && value.y == 0 && value.z == 0 ? "a direction, not [0, 0, 0]" : "";
}

void Fields::Require(std::string_view name, std::string why) {
    for (FieldInfo& f : mFields)
        if (f.Name == name) f.Required = why.empty() ? std::string("it is required") : std::move(why);
}

ComponentType::ComponentType(std::string name, const std::type_info& cppType, std::vector<FieldInfo> fields,
                             std::function<std::unique_ptr<Component>()> factory, bool wantsUpdate)
    : mName(std::move(name)), mCppType(&cppType), mFields(std::move(fields)), mFactory(std::move(factory)),
      mWantsUpdate(wantsUpdate) {
}

const FieldInfo* ComponentType::FindField(std::string_view name) const {
    for (const FieldInfo& f : mFields)
        if (f.Name == name) return &f;
    return nullptr;
}

std::unique_ptr<Component> ComponentType::Create() const {
    // Register leaves the factory empty for abstract classes and those without a default
    // constructor; these give null.
    return mFactory ? mFactory() : nullptr;
}

void ComponentType::CopyFields(Component& src, Component& dst, const RefRemap& remap) const {
    if (typeid(src) != *mCppType || typeid(dst) != *mCppType) {
        for (const FieldInfo& f : mFields) // laid out as another class: no offsets to trust
            f.Type->Copy(f.Access(dst), f.Access(src), remap);
        return;
    }
    const auto at = [](Component& c, std::ptrdiff_t offset) { return reinterpret_cast<char*>(&c) + offset; };
    // A separate flag, since a type without fields leaves mCopies empty even after measuring.
    // Offsets taken from src serve dst too, because both have passed the exact type check.
    if (!mCopiesMeasured) {
        mCopiesMeasured = true;
        for (const FieldInfo& f : mFields)
            mCopies.push_back(
                {static_cast<char*>(f.Access(src)) - reinterpret_cast<char*>(&src), f.Type->Copy});
    }
    for (const FieldCopy& f : mCopies)
        f.Copy(at(dst, f.Offset), at(src, f.Offset), remap);
}

namespace {
struct RegistryState {
    // std::less<> lets Find look up a string_view without building a string.
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::unordered_map<std::type_index, const ComponentType*> byType;
    std::unordered_map<const ComponentType*, std::string> registrants;
};
RegistryState& Registry() {
    static RegistryState state;
    return state;
}

std::string Describe(const RegistryState& r, const ComponentType& type) {
    return r.registrants.at(&type) + " (" + ReadableTypeName(type.CppType()) + " as '" + type.Name() + "')";
}
} // namespace

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type, std::string_view registrant) {
    RegistryState& r = Registry();
    const auto byName = r.byName.find(type->Name());
    const auto byType = r.byType.find(std::type_index(type->CppType()));
    // A clash of names is looked at before a clash of types, so the error names the holder of the
    // name when both are taken.
    const ComponentType* taken = byName != r.byName.end()   ? byName->second.get()
                                 : byType != r.byType.end() ? byType->second
                                                            : nullptr;
    if (taken) {
        // Name, class and registrant must all match; the new object is then dropped and pointers
        // to the first one stay valid.
        if (taken->Name() == type->Name() && taken->CppType() == type->CppType() &&
            r.registrants.at(taken) == registrant)
            return; // the same registration again
        throw RegistrationError("component registered twice: by " + Describe(r, *taken) + " and by " +
                                std::string(registrant) + " (" + ReadableTypeName(type->CppType()) + " as '" +
                                type->Name() + "')");
    }
    // Taken before the move below: byName owns the type, while the other two maps only hold its
    // address.
    const ComponentType* raw = type.get();
    r.registrants[raw] = std::string(registrant);
    r.byType[std::type_index(raw->CppType())] = raw;
    r.byName[raw->Name()] = std::move(type);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    const RegistryState& r = Registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(const std::type_info& type) {
    const RegistryState& r = Registry();
    auto it = r.byType.find(std::type_index(type));
    return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    // The map is ordered, so the list comes out sorted by name, whatever the order of
    // registration.
    for (const auto& [name, type] : Registry().byName)
        out.push_back(type.get());
    return out;
}
