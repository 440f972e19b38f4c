/*
 * Walks a scene object tree recursively, builds an ordered JSON document from it, then lays that
 * document out as text. For each object, Node writes the object's own state, then its registered
 * components field by field, then its children. Field values go through fieldValue, which turns
 * references into paths from the printed root and assets into store paths. Alongside the tree goes
 * a JSON path string, so a value that can't be written becomes null and is reported with its place
 * while the walk goes on.
 */
#include "engine/assets/TemplatePrinter.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/ContentError.h"
#include "engine/core/Fields.h"
#include "engine/core/FloatText.h"
#include "engine/core/UINode.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

using Json = nlohmann::ordered_json;

namespace {

/// The shortest text that reads back as the same float, so 0.1f prints as 0.1.
Json number(float value) {
    // Negative zero compares equal to 0.0f, so this assignment replaces it with positive zero.
    if (value == 0.0f) value = 0.0f; // no "-0.0"
    // JSON numbers are held as double, and widening 0.1f directly would print 0.10000000149011612.
    // Parsing the shortest text as a double gives 0.1 instead.
    return std::strtod(floattext::Shortest(value).c_str(), nullptr);
}

Json vec2(const Vec2& v) {
    return Json::array({number(v.x), number(v.y)});
}
Json vec3(const Vec3& v) {
    return Json::array({number(v.x), number(v.y), number(v.z)});
}

// The null pointer serves to select the enum's info by its type.
const std::string& wrapName(Curve::Wrap w) {
    return *EnumInfoOf(static_cast<Curve::Wrap*>(nullptr)).NameOf(static_cast<int>(w));
}

/// One line, with a space after each comma and colon.
std::string compact(const Json& j) {
    // dump() also quotes and escapes strings, which is why keys below are wrapped in a Json before
    // printing.
    if (!j.is_structured()) return j.dump();
    std::string out(j.is_array() ? "[" : "{");
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        out += first ? "" : ", ";
        first = false;
        if (j.is_object()) out += Json(it.key()).dump() + ": ";
        out += compact(it.value());
    }
    return out + (j.is_array() ? "]" : "}");
}

/// Indented like a hand-written template: short arrays and objects (vectors, keys, references) on one line.
void pretty(const Json& j, int indent, std::string& out) {
    // The limit covers the indent plus the value, not the key before it or the comma after it. At
    // indent 4, a 68-character array stays on one line and a 69-character one is split. Scalars
    // and empty containers are never split, however long.
    constexpr size_t kLine = 72;
    std::string line = compact(j);
    if (!j.is_structured() || j.empty() || line.size() + static_cast<size_t>(indent) <= kLine) {
        out += line;
        return;
    }
    const std::string inner(static_cast<size_t>(indent) + 2, ' ');
    out += j.is_array() ? "[\n" : "{\n";
    bool first = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        out += first ? "" : ",\n";
        first = false;
        out += inner;
        if (j.is_object()) out += Json(it.key()).dump() + ": ";
        pretty(it.value(), indent + 2, out);
    }
    out += '\n';
    out.append(static_cast<size_t>(indent), ' ');
    out += j.is_array() ? ']' : '}';
}

// State for one print: problems pile up across the recursion, and both references must outlive the
// printer.
class Printer {
public:
    Printer(const SceneObject& root, const ResourceStore& store) : mRoot(root), mStore(store) {}

    Json Node(const SceneObject& object, const std::string& where);
    AssetProblems Problems;

private:
    Json fieldValue(const FieldType& type, void* field, const std::string& where);
    Json nodePath(const ::Node& node, const std::string& where);
    void problem(const std::string& where, std::string reason) {
        Problems.push_back({mRoot.Name(), where, 0, 0, std::move(reason)});
    }

    // Stays the top of the printed tree while Node descends, so reference paths start there and
    // not at the object being written.
    const SceneObject& mRoot;
    const ResourceStore& mStore;
};

// `where` is the JSON path of this object, such as "$.children[0]". Active state and transform
// parts are left out when they equal the defaults a template node starts with.
Json Printer::Node(const SceneObject& object, const std::string& where) {
    Json j = Json::object();
    const ::Node& node = object.GetNode();
    j["name"] = object.Name();
    if (!object.ActiveSelf()) j["active"] = false;
    if (node.LocalPosition() != Vec3::Zero()) j["position"] = vec3(node.LocalPosition());
    if (node.LocalRotation() != Quat(1, 0, 0, 0)) j["rotation"] = vec3(node.LocalEulerAngles());
    if (node.LocalScale() != Vec3::One()) j["scale"] = vec3(node.LocalScale());
    // Written whole for a UI node, even where the values are defaults.
    if (const UINode* ui = object.GetUINode()) {
        j["rect"] = {{"anchorMin", vec2(ui->AnchorMin)},
                     {"anchorMax", vec2(ui->AnchorMax)},
                     {"pivot", vec2(ui->Pivot)},
                     {"sizeDelta", vec2(ui->SizeDelta)},
                     {"anchoredPosition", vec2(ui->AnchoredPosition)}};
    }
    Json components = Json::array();
    for (const auto& c : object.Components()) {
        // The index counts components written so far, not the place on the object, so paths match
        // the output. If the second of three is skipped, the third is reported as components[1].
        const std::string at = where + ".components[" + std::to_string(components.size()) + "]";
        const ComponentType* type = ComponentRegistry::Find(typeid(*c));
        if (!type || !type->CanCreate()) {
            problem(at, "component " + ContentSubject(*c) + " is not registered and cannot be written");
            continue;
        }
        Json entry = {{"type", type->Name()}};
        if (!c->Enabled()) entry["enabled"] = false;
        Json fields = Json::object();
        // Fields are written even at their default values; one that can't be written appears as
        // null.
        for (const FieldInfo& f : type->FieldList())
            fields[f.Name] = fieldValue(*f.Type, f.Access(*c), at + ".fields." + f.Name);
        if (!fields.empty()) entry["fields"] = std::move(fields);
        components.push_back(std::move(entry));
    }
    if (!components.empty()) j["components"] = std::move(components);
    Json children = Json::array();
    for (const ::Node* child : node.Children())
        children.push_back(
            Node(child->Owner(), where + ".children[" + std::to_string(children.size()) + "]"));
    if (!children.empty()) j["children"] = std::move(children);
    return j;
}

// Gives "." for the root itself, otherwise a path from the root, or null after reporting a
// problem.
Json Printer::nodePath(const ::Node& node, const std::string& where) {
    const ::Node& root = mRoot.GetNode();
    if (&node == &root) return ".";
    if (!node.IsChildOf(root)) {
        problem(where, "refers to '" + node.Name() + "', which is outside the printed tree");
        return nullptr;
    }
    const std::string path = node.PathFrom(root);
    // Looks the path up again to prove it leads back to this node. With two siblings named "Arm",
    // the second one's path finds the first, so it can't be used.
    if (root.Find(path) != &node) {
        problem(where, "refers to '" + path + "', a path that names an earlier sibling of the same name");
        return nullptr;
    }
    return path;
}

// `field` is untyped, so type.Kind must match what it really points to; the casts rely on it.
Json Printer::fieldValue(const FieldType& type, void* field, const std::string& where) {
    switch (type.Kind) {
    case FieldKind::Bool:
        return *static_cast<const bool*>(field);
    case FieldKind::Int:
        return *static_cast<const int*>(field);
    case FieldKind::Float:
        return number(*static_cast<const float*>(field));
    case FieldKind::String:
        return *static_cast<const std::string*>(field);
    case FieldKind::Vec2:
        return vec2(*static_cast<const Vec2*>(field));
    case FieldKind::Vec3:
        return vec3(*static_cast<const Vec3*>(field));
    case FieldKind::Rgba: {
        const Rgba& c = *static_cast<const Rgba*>(field);
        return Json::array({number(c.r), number(c.g), number(c.b), number(c.a)});
    }
    case FieldKind::Enum: {
        const int value = type.GetInt(field);
        if (const std::string* name = type.Enum->NameOf(value)) return *name;
        problem(where, "value " + std::to_string(value) + " has no name in " + type.Enum->Name);
        return nullptr;
    }
    case FieldKind::Curve: {
        const Curve& curve = *static_cast<const Curve*>(field);
        Json keys = Json::array();
        for (const Curve::Key& k : curve.Keys())
            keys.push_back({number(k.Time), number(k.Value), number(k.InTangent), number(k.OutTangent)});
        return {{"keys", std::move(keys)},
                {"pre", wrapName(curve.PreWrap())},
                {"post", wrapName(curve.PostWrap())}};
    }
    case FieldKind::NodeRef:
    case FieldKind::ObjectRef: {
        Object* target = type.GetRef(field);
        if (!target) return nullptr;
        const auto* object = dynamic_cast<const SceneObject*>(target);
        // An object reference is written as the path of its node, the same form a node reference
        // takes.
        const auto* node = object ? &object->GetNode() : dynamic_cast<const ::Node*>(target);
        return node ? nodePath(*node, where) : Json(nullptr);
    }
    case FieldKind::ComponentRef: {
        const auto* target = dynamic_cast<const Component*>(type.GetRef(field));
        if (!target) return nullptr;
        Json path = nodePath(target->GetNode(), where);
        // nodePath has already reported the reason, so nothing is added here.
        if (path.is_null()) return nullptr;
        const std::string name = target->TypeName();
        for (const auto& c : target->GetSceneObject().Components()) {
            if (c->TypeName() != name) continue;
            if (c.get() == target) return {{"node", std::move(path)}, {"component", name}};
            // A component is named by node and type, which identifies the first of that type. If
            // the first match isn't the target, searching further can't help.
            break;
        }
        problem(where, "refers to a second " + name + " on one node, which a template cannot name");
        return nullptr;
    }
    case FieldKind::Asset: {
        const std::shared_ptr<void> asset = type.GetAsset(field);
        if (!asset) return nullptr;
        std::string path = mStore.PathOf(asset.get());
        if (path.empty()) {
            problem(where, "holds a " + ResourceStore::TypeName(*type.Target) +
                               " that was not loaded from the store");
            return nullptr;
        }
        return path;
    }
    case FieldKind::List: {
        Json items = Json::array();
        const size_t count = type.Size(field);
        // Unwritable items stay as null, so later items keep their index. Nested lists extend the
        // path, as in "[2][0]".
        for (size_t i = 0; i < count; ++i)
            items.push_back(
                fieldValue(*type.Element, type.At(field, i), where + "[" + std::to_string(i) + "]"));
        return items;
    }
    }
    return nullptr;
}

} // namespace

PrintedTemplate TemplatePrinter::Print(const SceneObject& root, const ResourceStore& store) {
    Printer printer(root, store);
    Json j = printer.Node(root, "$");
    std::string text;
    pretty(j, 0, text);
    // Text is returned even when there are problems, so callers must check Problems before relying
    // on it. They are moved out last, once the walk has finished adding to them.
    return {text + "\n", std::move(printer.Problems)};
}
