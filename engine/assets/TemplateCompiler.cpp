/*
 * Turns the JSON text of an object template into a flat array of nodes linked by index, with their
 * components and parsed field values. A first phase walks the JSON, copies nested templates in and
 * queues field values and overrides. A second phase parses these once the tree is finished, since
 * a value may refer to a node that comes later in the text: written fields first, then overrides,
 * then the checks that follow references. Problems are collected in the caller's list, and a
 * compile that adds to it yields null.
 */
#include "engine/assets/TemplateCompiler.h"

#include "engine/assets/AssetLimits.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/assets/TemplateData.h"
#include "engine/assets/internal/JsonReader.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <map>
#include <utility>

namespace {

// Stands for a root's missing parent, a rejected object and a failed lookup, so it must never be
// used as an index.
constexpr uint32_t kNone = UINT32_MAX;

// These lists must match what the code reads: a key that is handled below but absent here would be
// reported as unknown.
const std::initializer_list<const char*> kNodeKeys = {"name",     "active",   "position",   "rotation",
                                                      "scale",    "rect",     "components", "children",
                                                      "template", "overrides"};
const std::initializer_list<const char*> kRectKeys = {"anchorMin", "anchorMax", "pivot", "sizeDelta",
                                                      "anchoredPosition"};
const std::initializer_list<const char*> kComponentKeys = {"type", "enabled", "fields"};
// The keys from "name" to "rect" are also in kNodeKeys because placement reads both kinds of
// entry; a new placement key belongs in both lists.
const std::initializer_list<const char*> kOverrideKeys = {
    "node", "name", "active", "position", "rotation", "scale", "rect", "component", "enabled", "fields"};
const std::initializer_list<const char*> kComponentRefKeys = {"node", "component"};

std::string describe(const Json& j) {
    return JsonReader::Describe(j);
}
std::string member(const std::string& where, const std::string& key) {
    return JsonReader::Member(where, key);
}
std::string element(const std::string& where, size_t index) {
    return JsonReader::Element(where, index);
}
std::string inQuotes(std::string_view text) {
    return JsonReader::Quoted(text);
}

// "UI/Shop/Button" gives "Button"; a path without a slash comes back whole.
std::string lastSegment(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Shifts node references copied from a nested template to their place in the outer array: with
// base 10, node 2 becomes 12. Lists are searched recursively. A component's index within its node
// needs no shift, as components move together with their node.
void offsetNodes(TemplateValue& value, uint32_t base) {
    if (auto* n = std::get_if<TemplateNodeRef>(&value.Value))
        n->Node += base;
    else if (auto* c = std::get_if<TemplateComponentRef>(&value.Value))
        c->Node += base;
    else if (auto* list = std::get_if<TemplateList>(&value.Value))
        for (TemplateValue& item : *list)
            offsetNodes(item, base);
}

// Holds the state of a single compile. The queues and depth table are never cleared and the result
// is moved out at the end, so each Compiler serves one Run.
class Compiler {
public:
    // Members are initialised in the order of their declaration, so mFile copies file before mJson
    // moves from it. Declaring mJson ahead of mFile would leave mFile with a moved-from string.
    Compiler(std::string file, std::string path, ResourceStore& store, AssetProblems& problems)
        : mFile(file), mPath(std::move(path)), mStore(store), mProblems(problems),
          mJson(std::move(file), problems) {}

    std::unique_ptr<TemplateData> Run(std::string_view text);

private:
    // Node and component are indices because their vectors may still grow. Fields points into the
    // JSON document held by Run and is valid only while Run is active.
    struct Pending {
        uint32_t Node;
        uint32_t Component;
        const Json* Fields;
        std::string Where;
    };
    // Entry points into Run's JSON document too. Base is an index in the finished tree, where the
    // nested template has already been copied.
    struct Override {
        uint32_t Base; // root of the nested template
        std::string Template;
        const Json* Entry;
        std::string Where;
    };
    // Three outcomes matter: a node, no node, and no node but excused. A node that is also excused
    // is the placeholder itself: it can be referred to, but complaints about what it lacks are
    // left out.
    struct Resolved {
        uint32_t Node = kNone;
        bool Excused = false; // it leads into a nested template that failed to load, already reported
    };

    void error(std::string where, std::string reason) { mJson.Error(std::move(where), std::move(reason)); }
    void checkKeys(const Json& j, const std::string& where, std::initializer_list<const char*> keys,
                   const char* what) {
        mJson.CheckKeys(j, where, keys, what);
    }

    // Phase 1: the tree
    uint32_t node(const Json& j, const std::string& where, uint32_t parent);
    uint32_t addNode(uint32_t parent, std::string name);
    bool roomFor(size_t objects, const std::string& where);
    bool deepEnough(int depth, const std::string& where);
    uint32_t nested(const Json& j, const std::string& where, uint32_t parent);
    void placement(const Json& j, const std::string& where, uint32_t node);
    void component(const Json& j, const std::string& where, uint32_t node);
    /// Kept apart from the problems: the template still loads, and the component reports the empty value
    /// when it needs it; the check lists them.
    void checkRequired();
    /// An example copied under a node inside itself: each copy would hold another, without end.
    void checkCopies(const Pending& written);
    [[nodiscard]] uint32_t copiedUnder(const Pending& written, const std::string& chain) const;
    [[nodiscard]] bool within(uint32_t node, uint32_t ancestor) const;

    // Phase 2: values, which may name any node of the finished tree
    void applyOverride(const Override& o);
    void fields(uint32_t node, uint32_t component, const Json& j, const std::string& where);
    bool value(const FieldType& type, const Json& j, const std::string& where, TemplateValue& out);
    bool nodeRef(const FieldType& type, const Json& j, const std::string& where, TemplateValue& out);
    bool componentRef(const FieldType& type, const Json& j, const std::string& where, TemplateValue& out);
    Resolved resolve(uint32_t scope, const std::string& path) const;
    [[nodiscard]] uint32_t componentNamed(uint32_t node, const std::string& type) const;
    bool fits(const FieldType& type, const ComponentType& component);

    std::string mFile;
    std::string mPath;
    ResourceStore& mStore;
    AssetProblems& mProblems;
    JsonReader mJson;
    // Nodes are stored parents first: a child has a higher index than its parent, and the root is
    // node 0. Depth counting and root-relative paths rely on this.
    std::unique_ptr<TemplateData> mData;
    std::vector<Pending> mPending;
    std::vector<Pending> mWritten; // every component written in this file, `Fields` unused
    std::vector<Override> mOverrides;
    std::vector<Pending> mOverridden; // nested components whose fields an override sets, `Fields` unused
    std::vector<uint32_t> mParents;   // by node, for checkCopies
    // Placeholder nodes for nested templates that could not be used. resolve consults them to keep
    // one failure from causing a string of follow-on messages.
    std::vector<uint32_t> mFailedNested;
    // Set at the first report of its limit, so that a large template does not repeat the same
    // message for each further object.
    bool mTooMany = false;
    bool mTooDeep = false;
    std::vector<uint16_t> mDepths; // by node: 1 for the root, nested templates included
    // Cached by the addresses of both types, because finding the answer means creating a
    // component.
    std::map<std::pair<const FieldType*, const ComponentType*>, bool> mFits;
};

// The order of steps matters: the tree must be complete before paths are resolved, and values must
// be free of errors before the reference checks walk them.
std::unique_ptr<TemplateData> Compiler::Run(std::string_view text) {
    // parsed must live until the queues are worked off, since they hold pointers into it.
    std::optional<Json> parsed = mJson.Parse(text);
    if (!parsed) return nullptr;
    const Json& doc = *parsed;
    // The caller's list need not be empty, so success means that it has not grown since this
    // point.
    const size_t before = mProblems.size();
    mData = std::make_unique<TemplateData>();
    mData->Path = mPath;
    // kNone here means that the root itself was rejected. A rejected child only adds a problem,
    // and the count check below catches that.
    if (node(doc, "$", kNone) == kNone) return nullptr;
    for (const Pending& p : mPending)
        fields(p.Node, p.Component, *p.Fields, p.Where);
    // Overrides run after the written fields, and the last write to a field wins. node() queues
    // those of inner objects before those of the object around them, so the outer ones have the
    // final say.
    for (const Override& o : mOverrides)
        applyOverride(o);
    if (mProblems.size() != before) return nullptr;
    // The root keeps kNone, which is what ends the climb in within().
    mParents.assign(mData->Nodes.size(), kNone);
    for (uint32_t i = 0; i < mData->Nodes.size(); ++i)
        for (const uint32_t child : mData->Nodes[i].Children)
            mParents[child] = i;
    // Components taken over unchanged from a nested template are not walked again; only those
    // written or overridden in this file are.
    for (const std::vector<Pending>* list : {&mWritten, &mOverridden})
        for (const Pending& w : *list)
            checkCopies(w);
    if (mProblems.size() != before) return nullptr;
    checkRequired();

    // A running total gives each node the position of its first component: nodes with 2, 0 and 3
    // components get 0, 2 and 2, and the total is 5. This also replaces the values copied along
    // with nested nodes, which counted from their own template.
    uint32_t count = 0;
    for (TemplateNode& n : mData->Nodes) {
        n.FirstComponent = count;
        count += static_cast<uint32_t>(n.Components.size());
    }
    mData->ComponentCount = count;
    return std::move(mData);
}

// ---- phase 1 ----

uint32_t Compiler::node(const Json& j, const std::string& where, uint32_t parent) {
    if (!j.is_object()) {
        // When the reader is full, the call to Unlisted replaces the message, which saves
        // describing the value.
        if (mJson.Full()) return mJson.Unlisted(), kNone;
        error(where, "expected an object describing a scene object, got " + describe(j));
        return kNone;
    }
    // Checked for a nested template as well: if that template cannot be used, its placeholder
    // takes this one slot.
    if (!roomFor(1, where)) return kNone;
    checkKeys(j, where, kNodeKeys, "a scene object");
    const auto tpl = j.find("template");
    // An object with a template skips this test because nested() checks the depth of the whole
    // copied tree instead.
    if (tpl == j.end() && parent != kNone && !deepEnough(mDepths[parent] + 1, where)) return kNone;
    // The object becomes the nested template's root; it does not wrap it. Placement, components
    // and children below are therefore applied on top of what the template brought along.
    const uint32_t index = tpl != j.end() ? nested(*tpl, member(where, "template"), parent)
                                          : addNode(parent, parent == kNone ? lastSegment(mPath) : "Object");
    placement(j, where, index);

    if (const auto list = j.find("components"); list != j.end()) {
        const std::string at = member(where, "components");
        if (!list->is_array())
            error(at, "expected an array of components, got " + describe(*list));
        else
            for (size_t i = 0; i < list->size(); ++i)
                component((*list)[i], element(at, i), index);
    }
    if (const auto list = j.find("children"); list != j.end()) {
        const std::string at = member(where, "children");
        if (!list->is_array())
            error(at, "expected an array of scene objects, got " + describe(*list));
        else
            for (size_t i = 0; i < list->size(); ++i)
                node((*list)[i], element(at, i), index);
    }
    // Queued after the children, so that overrides inside them are applied earlier. If "template"
    // is not a string, nested() has already reported it and the overrides are dropped without a
    // second message.
    if (const auto list = j.find("overrides"); list != j.end()) {
        const std::string at = member(where, "overrides");
        if (tpl == j.end())
            error(at, "overrides change a nested template; this scene object has no \"template\"");
        else if (!list->is_array())
            error(at, "expected an array of overrides, got " + describe(*list));
        else if (tpl->is_string())
            for (size_t i = 0; i < list->size(); ++i)
                mOverrides.push_back({index, tpl->get<std::string>(), &(*list)[i], element(at, i)});
    }
    return index;
}

// Growing Nodes may move all nodes in memory, so callers must hold indices across this call, not
// references. mDepths grows by one entry in step with Nodes.
uint32_t Compiler::addNode(uint32_t parent, std::string name) {
    const auto index = static_cast<uint32_t>(mData->Nodes.size());
    mData->Nodes.emplace_back().Name = std::move(name);
    mDepths.push_back(parent == kNone ? 1 : static_cast<uint16_t>(mDepths[parent] + 1));
    if (parent != kNone) mData->Nodes[parent].Children.push_back(index);
    return index;
}

// Copies a nested template into this tree and returns the index of its root. On failure it adds an
// empty placeholder instead, so the caller still has a node for the remaining keys and their own
// faults can be reported in the same run.
uint32_t Compiler::nested(const Json& j, const std::string& where, uint32_t parent) {
    std::string path;
    if (!mJson.ReadString(j, where, path, "the resource path of a template")) {
        const uint32_t placeholder = addNode(parent, "Object");
        mFailedNested.push_back(placeholder);
        return placeholder;
    }
    std::shared_ptr<void> loaded = mStore.LoadAny(typeid(ObjectTemplate), path, mProblems, mFile, where);
    if (!loaded) {
        // The placeholder takes the last part of the path as its name, so "UI/Button" can still be
        // found as "Button" unless the object sets its own name.
        const uint32_t placeholder = addNode(parent, lastSegment(path));
        mFailedNested.push_back(placeholder);
        return placeholder;
    }
    // inner belongs to the loaded template, which loaded keeps alive during the copy. It is read
    // only; changes go to the copies.
    const TemplateData& inner = TemplateCompiler::DataOf(*static_cast<const ObjectTemplate*>(loaded.get()));
    if (!roomFor(inner.Nodes.size(), where)) {
        const uint32_t placeholder = addNode(parent, lastSegment(path));
        mFailedNested.push_back(placeholder);
        return placeholder;
    }
    const auto base = static_cast<uint32_t>(mData->Nodes.size());
    // Every frame places each node through its parents: nesting is bounded like the number of objects.
    const int above = parent == kNone ? 0 : mDepths[parent];
    // Depths within the nested template, its root being 1. One pass is enough because parents come
    // before their children, so a node's depth is final when its children are reached.
    std::vector<uint16_t> innerDepths(inner.Nodes.size(), 1);
    int deepest = 1;
    for (uint32_t i = 0; i < inner.Nodes.size(); ++i)
        for (const uint32_t child : inner.Nodes[i].Children) {
            innerDepths[child] = static_cast<uint16_t>(innerDepths[i] + 1);
            deepest = std::max(deepest, static_cast<int>(innerDepths[child]));
        }
    // With the parent at depth 3 and a nested tree 2 levels deep, the deepest node lands at 5.
    // Testing before the copy means that nothing has to be undone on failure.
    if (!deepEnough(above + deepest, where)) {
        const uint32_t placeholder = addNode(parent, lastSegment(path));
        mFailedNested.push_back(placeholder);
        return placeholder;
    }
    for (const uint16_t d : innerDepths)
        mDepths.push_back(static_cast<uint16_t>(above + d));
    // Child indices and node references in the copy still count from the nested template's own
    // root, so both are shifted by base.
    for (const TemplateNode& n : inner.Nodes) {
        TemplateNode& copy = mData->Nodes.emplace_back(n);
        for (uint32_t& child : copy.Children)
            child += base;
        for (TemplateComponent& c : copy.Components)
            for (TemplateField& f : c.Fields)
                offsetNodes(f.Value, base);
    }
    if (parent != kNone) mData->Nodes[parent].Children.push_back(base);
    return base;
}

// True up to and including the limit. Later failures are silent, but the first one has already
// added a problem, so Run returns null anyway.
bool Compiler::deepEnough(int depth, const std::string& where) {
    if (depth <= limits::kMaxObjectDepth) return true;
    if (!mTooDeep)
        error(where, "the scene objects would nest " + std::to_string(depth) + " levels deep, more than " +
                         std::to_string(limits::kMaxObjectDepth) + " (nested templates included)");
    mTooDeep = true;
    return false;
}

// Nested templates multiply: one that includes another twice at each level doubles per level.
bool Compiler::roomFor(size_t objects, const std::string& where) {
    if (mData->Nodes.size() + objects <= limits::kMaxTemplateObjects) return true;
    if (!mTooMany)
        error(where, "the template would create more than " + std::to_string(limits::kMaxTemplateObjects) +
                         " scene objects (nested templates included)");
    mTooMany = true;
    return false;
}

// Changes only the values whose keys are present. It serves new objects, nested roots and override
// targets alike, so whatever is left out keeps its default or the nested template's value.
void Compiler::placement(const Json& j, const std::string& where, uint32_t index) {
    TemplateNode& n = mData->Nodes[index];
    if (const auto v = j.find("name"); v != j.end()) mJson.ReadString(*v, member(where, "name"), n.Name);
    if (const auto v = j.find("active"); v != j.end()) mJson.ReadBool(*v, member(where, "active"), n.Active);
    if (const auto v = j.find("position"); v != j.end())
        mJson.ReadVec3(*v, member(where, "position"), n.Position);
    if (const auto v = j.find("rotation"); v != j.end()) {
        // Read into a local first, since the node stores a quaternion and must not be changed by
        // angles that failed to read.
        Vec3 euler;
        if (mJson.ReadVec3(*v, member(where, "rotation"), euler, "Euler angles in degrees [x, y, z]"))
            n.Rotation = math::QuatFromEuler(euler);
    }
    if (const auto v = j.find("scale"); v != j.end()) mJson.ReadVec3(*v, member(where, "scale"), n.Scale);
    const auto rect = j.find("rect");
    if (rect == j.end()) return;
    const std::string at = member(where, "rect");
    if (!rect->is_object()) {
        error(at, "expected an object with " + JsonReader::Joined(kRectKeys) + ", got " + describe(*rect));
        return;
    }
    checkKeys(*rect, at, kRectKeys, "a rect");
    // Nothing sets this back: a rect, even an empty one, turns a plain node into a UI node, and an
    // override cannot undo it.
    n.Ui = true;
    const std::pair<const char*, Vec2*> parts[] = {{"anchorMin", &n.AnchorMin},
                                                   {"anchorMax", &n.AnchorMax},
                                                   {"pivot", &n.Pivot},
                                                   {"sizeDelta", &n.SizeDelta},
                                                   {"anchoredPosition", &n.AnchoredPosition}};
    for (const auto& [key, target] : parts) {
        if (const auto v = rect->find(key); v != rect->end()) mJson.ReadVec2(*v, member(at, key), *target);
    }
}

// Adds the component at once but only queues its fields. References can then find it by type
// whatever the order in the text.
void Compiler::component(const Json& j, const std::string& where, uint32_t node) {
    if (!j.is_object()) {
        if (mJson.Full()) return mJson.Unlisted();
        error(where, "expected an object with \"type\" and \"fields\", got " + describe(j));
        return;
    }
    checkKeys(j, where, kComponentKeys, "a component");
    const auto type = j.find("type");
    if (type == j.end() || !type->is_string()) {
        error(type == j.end() ? where : member(where, "type"),
              "a component needs \"type\": the name of a registered component class");
        return;
    }
    const auto name = type->get<std::string>();
    const ComponentType* registered = ComponentRegistry::Find(name);
    if (!registered) {
        error(member(where, "type"), "unknown component type " + inQuotes(name));
        return;
    }
    if (!registered->CanCreate()) {
        error(member(where, "type"), "component type " + inQuotes(name) + " cannot be added: it is abstract");
        return;
    }
    TemplateComponent c{registered, true, {}};
    if (const auto v = j.find("enabled"); v != j.end())
        mJson.ReadBool(*v, member(where, "enabled"), c.Enabled);
    std::vector<TemplateComponent>& list = mData->Nodes[node].Components;
    list.push_back(std::move(c));
    // Recorded even without a "fields" key, so that required fields missing from such a component
    // are noticed too. The path points to where they would be written.
    mWritten.push_back({node, static_cast<uint32_t>(list.size() - 1), nullptr, member(where, "fields")});
    if (const auto f = j.find("fields"); f != j.end())
        mPending.push_back({node, static_cast<uint32_t>(list.size() - 1), &*f, member(where, "fields")});
}

// Runs after the overrides, so a required field that one of them fills counts as set. What it
// finds goes to Unset and does not fail the compile.
void Compiler::checkRequired() {
    for (const Pending& w : mWritten) {
        const TemplateComponent& c = mData->Nodes[w.Node].Components[w.Component];
        for (const TemplateField& f : c.Fields) {
            // Applies to strings that name an asset: the prefix and the text together form the
            // resource path to load.
            const auto* name = std::get_if<std::string>(&f.Value.Value);
            if (!f.Field->NamedAsset || !name) continue;
            // The asset's own faults are reported in its file; a missing one is this template's.
            AssetProblems found;
            (void)mStore.LoadAny(*f.Field->NamedAsset, f.Field->NamedAssetPrefix + *name, found, mFile,
                                 member(w.Where, f.Field->Name));
            for (AssetProblem& p : found)
                if (!p.FollowOn && p.File == mFile) {
                    p.Reason = c.Type->Name() + " on " + inQuotes(mData->Nodes[w.Node].Name) + " names " +
                               inQuotes(*name) + ": " + p.Reason;
                    mData->Unset.push_back(std::move(p));
                }
        }
        // Required doubles as flag and message: empty means optional, otherwise it is the text
        // that ends the report.
        for (const FieldInfo& field : c.Type->FieldList()) {
            if (field.Required.empty()) continue;
            const auto set = std::find_if(c.Fields.begin(), c.Fields.end(), [&](const TemplateField& f) {
                // A field set to JSON null holds monostate and counts as missing, just like one
                // that was never written.
                return f.Field == &field && !std::holds_alternative<std::monostate>(f.Value.Value);
            });
            if (set == c.Fields.end())
                mData->Unset.push_back({mFile, member(w.Where, field.Name), 0, 0,
                                        c.Type->Name() + " on " + inQuotes(mData->Nodes[w.Node].Name) +
                                            " needs " + field.Name + ": " + field.Required});
        }
    }
}

// Compares the node to be copied with the node that receives the copies. If a list on "Panel"
// copies "Row" under "Panel", a "Row" inside "Panel" is fine, because "Panel" is not within "Row".
// Copying "Panel" under itself, or under one of its descendants, is reported.
void Compiler::checkCopies(const Pending& w) {
    const TemplateComponent& c = mData->Nodes[w.Node].Components[w.Component];
    for (const TemplateField& f : c.Fields) {
        if (f.Field->CopiedUnder.empty()) continue;
        // For a component reference the node that carries the component is the example.
        uint32_t example = kNone;
        if (const auto* n = std::get_if<TemplateNodeRef>(&f.Value.Value))
            example = n->Node;
        else if (const auto* r = std::get_if<TemplateComponentRef>(&f.Value.Value))
            example = r->Node;
        if (example == kNone) continue;
        const uint32_t into = copiedUnder(w, f.Field->CopiedUnder);
        if (into == kNone || !within(into, example)) continue;
        const std::string& exampleName = mData->Nodes[example].Name;
        error(member(w.Where, f.Field->Name),
              c.Type->Name() + " on " + inQuotes(mData->Nodes[w.Node].Name) + " copies " +
                  inQuotes(exampleName) + " under " +
                  (into == example
                       ? "itself"
                       : inQuotes(mData->Nodes[into].Name) + ", which is inside " + inQuotes(exampleName)) +
                  " (through " + f.Field->CopiedUnder +
                  "): each copy would hold another without end; name an example outside the list");
    }
}

// Finds the receiving node by following field names from the component. "." is the component's own
// node. For "view.content", the field "view" must refer to a component, whose field "content" then
// gives the node. Returns kNone if a step is unset or is not a reference.
uint32_t Compiler::copiedUnder(const Pending& w, const std::string& chain) const {
    uint32_t node = w.Node;
    if (chain == ".") return node;
    const TemplateComponent* at = &mData->Nodes[w.Node].Components[w.Component];
    // On the last step dot equals the chain's length, so from ends up one past it and the loop
    // stops. For "a.b" from takes the values 0, 2 and 4.
    for (size_t from = 0; from <= chain.size();) {
        const size_t dot = std::min(chain.find('.', from), chain.size());
        const std::string step = chain.substr(from, dot - from);
        from = dot + 1;
        if (!at) return kNone; // a node reference ended the chain early
        const auto f = std::find_if(at->Fields.begin(), at->Fields.end(),
                                    [&](const TemplateField& t) { return t.Field->Name == step; });
        if (f == at->Fields.end()) return kNone; // left empty: nothing is copied
        if (const auto* n = std::get_if<TemplateNodeRef>(&f->Value.Value)) {
            node = n->Node;
            // A node has no fields to follow, so any further step ends in kNone.
            at = nullptr;
        } else if (const auto* r = std::get_if<TemplateComponentRef>(&f->Value.Value)) {
            node = r->Node;
            at = &mData->Nodes[r->Node].Components[r->Index];
        } else {
            return kNone;
        }
    }
    return node;
}

// A node counts as within itself. Needs mParents, which Run fills only after the tree and its
// values are complete.
bool Compiler::within(uint32_t node, uint32_t ancestor) const {
    for (uint32_t n = node; n != kNone; n = mParents[n])
        if (n == ancestor) return true;
    return false;
}

// ---- phase 2 ----

void Compiler::applyOverride(const Override& o) {
    const Json& j = *o.Entry;
    if (!j.is_object()) {
        error(o.Where, "expected an object with \"node\" and the values to change, got " + describe(j));
        return;
    }
    checkKeys(j, o.Where, kOverrideKeys, "an override");
    const auto path = j.find("node");
    if (path == j.end() || !path->is_string()) {
        error(path == j.end() ? o.Where : member(o.Where, "node"),
              "an override needs \"node\": a path inside the nested template (\"\" for its root)");
        return;
    }
    const Resolved target = resolve(o.Base, path->get<std::string>());
    if (target.Node == kNone) {
        // An excused path leads into a nested template whose failure has already been reported.
        if (!target.Excused)
            error(member(o.Where, "node"), "names no node " + inQuotes(path->get<std::string>()) +
                                               " in the nested template " + inQuotes(o.Template));
        return;
    }
    // This may rename the node, and later lookups see the new name. After an override renames
    // "Icon" to "Badge", later overrides must say "Badge", while written fields were already
    // resolved with "Icon".
    placement(j, o.Where, target.Node);

    const auto type = j.find("component");
    if (type == j.end()) {
        if (j.contains("fields") || j.contains("enabled"))
            error(o.Where,
                  "\"fields\" and \"enabled\" need \"component\": the type of the component to change");
        return;
    }
    std::string typeName;
    if (!mJson.ReadString(*type, member(o.Where, "component"), typeName, "a component type name")) return;
    const uint32_t ordinal = componentNamed(target.Node, typeName);
    if (ordinal == kNone) {
        // The placeholder lacks the components its template would have brought, so their absence
        // is not reported again.
        if (target.Excused) return;
        error(member(o.Where, "component"), "node " + inQuotes(path->get<std::string>()) + " of " +
                                                inQuotes(o.Template) + " has no component " +
                                                inQuotes(typeName));
        return;
    }
    if (const auto v = j.find("enabled"); v != j.end())
        mJson.ReadBool(*v, member(o.Where, "enabled"), mData->Nodes[target.Node].Components[ordinal].Enabled);
    if (const auto f = j.find("fields"); f != j.end()) {
        fields(target.Node, ordinal, *f, member(o.Where, "fields"));
        // Recorded so that checkCopies looks at this component again, as the new values may have
        // changed the example or the place for its copies.
        mOverridden.push_back({target.Node, ordinal, nullptr, member(o.Where, "fields")});
    }
}

// Parses values into a component. A bad field is reported and skipped and the rest are still read.
// Calls add up: fields not named keep their values, and a named one is replaced whole, so a list
// of three overridden with one item ends up with one.
void Compiler::fields(uint32_t node, uint32_t component, const Json& j, const std::string& where) {
    if (!j.is_object()) {
        error(where, "expected an object of field values by field name, got " + describe(j));
        return;
    }
    const ComponentType& type = *mData->Nodes[node].Components[component].Type;
    for (const auto& [name, v] : j.items()) {
        const std::string at = member(where, name);
        const FieldInfo* field = type.FindField(name);
        if (!field) {
            std::string known;
            for (const FieldInfo& f : type.FieldList())
                known += (known.empty() ? "" : ", ") + f.Name;
            error(at, "unknown field " + inQuotes(name) + " of " + type.Name() +
                          (known.empty() ? " (it has no fields)" : " (its fields: " + known + ")"));
            continue;
        }
        TemplateValue parsed;
        if (!value(*field->Type, v, at, parsed)) continue;
        // Values of the right type that the game cannot run with (a count it cannot hold, a speed that
        // stalls).
        std::string expected;
        // Enum values are stored as int as well, so the kind is checked to keep number limits away
        // from them. Expected returns an empty string for an acceptable value and otherwise a
        // description of what was wanted.
        if (const auto* i = std::get_if<int>(&parsed.Value); i && field->Type->Kind == FieldKind::Int)
            expected = field->Limits.Expected(*i);
        else if (const auto* f = std::get_if<float>(&parsed.Value))
            expected = field->Limits.Expected(*f);
        else if (const auto* d = std::get_if<Vec3>(&parsed.Value))
            expected = field->Limits.Expected(*d);
        if (!expected.empty()) {
            mJson.Wrong(at, expected, v);
            continue;
        }
        // Phase 2 adds no nodes, so the component stays where it is.
        std::vector<TemplateField>& set = mData->Nodes[node].Components[component].Fields;
        auto existing =
            std::find_if(set.begin(), set.end(), [&](const TemplateField& f) { return f.Field == field; });
        if (existing != set.end())
            existing->Value = std::move(parsed);
        else
            set.push_back({field, std::move(parsed)});
    }
}

// Converts one JSON value according to the field's type, calling itself for list items. On false
// the problem has been reported, here or earlier for a failed nested template, and the caller must
// drop the value.
bool Compiler::value(const FieldType& type, const Json& j, const std::string& where, TemplateValue& out) {
    auto wrong = [&](const std::string& expected) {
        if (mJson.Full()) return mJson.Unlisted(), false;
        error(where, "expected " + expected + ", got " + describe(j));
        return false;
    };
    // Each reader reports its own fault; `out` is set only from a value read whole.
    const auto read = [&](auto parsed, auto reader) {
        if (!(mJson.*reader)(j, where, parsed)) return false;
        out.Value = std::move(parsed);
        return true;
    };
    switch (type.Kind) {
    case FieldKind::Bool:
        return read(false, &JsonReader::ReadBool);
    case FieldKind::Int:
        return read(0, &JsonReader::ReadInt);
    case FieldKind::Float: {
        float f = 0;
        if (!mJson.ReadFloat(j, where, f)) return false;
        out.Value = f;
        return true;
    }
    // ReadString and ReadVec3 are called with either three or four arguments in this file, which
    // does not fit a plain member pointer, so these cases call them directly.
    case FieldKind::String: {
        std::string text;
        if (!mJson.ReadString(j, where, text)) return false;
        out.Value = std::move(text);
        return true;
    }
    case FieldKind::Vec2:
        return read(Vec2(), &JsonReader::ReadVec2);
    case FieldKind::Vec3: {
        Vec3 v;
        if (!mJson.ReadVec3(j, where, v)) return false;
        out.Value = v;
        return true;
    }
    case FieldKind::Rgba:
        return read(Rgba(), &JsonReader::ReadRgba);
    case FieldKind::Enum: {
        int number = 0;
        if (!mJson.ReadEnum(j, where, *type.Enum, number)) return false;
        out.Value = number;
        return true;
    }
    case FieldKind::Curve:
        return read(Curve(), &JsonReader::ReadCurve);
    case FieldKind::NodeRef:
    case FieldKind::ObjectRef:
        return nodeRef(type, j, where, out);
    case FieldKind::ComponentRef:
        return componentRef(type, j, where, out);
    case FieldKind::Asset: {
        // Null is a valid value that leaves the field empty, which lets an override remove an
        // asset set by the nested template.
        if (j.is_null()) {
            out.Value = std::monostate{};
            return true;
        }
        std::string path;
        if (!mJson.ReadString(j, where, path,
                              "the resource path of a " + ResourceStore::TypeName(*type.Target)))
            return false;
        std::shared_ptr<void> asset = mStore.LoadAny(*type.Target, path, mProblems, mFile, where);
        if (!asset) return false;
        // The template shares ownership of the asset and so keeps it loaded.
        out.Value = std::move(asset);
        return true;
    }
    case FieldKind::List: {
        if (!j.is_array()) return wrong("an array");
        TemplateList items(j.size());
        bool ok = true;
        for (size_t i = 0; i < j.size(); ++i)
            ok = value(*type.Element, j[i], element(where, i), items[i]) && ok;
        if (ok) out.Value = std::move(items);
        return ok;
    }
    }
    // Reached only for a kind without a case above, so a newly added kind gives an error rather
    // than an unset value.
    return wrong("a value this loader knows");
}

// Turns a path into a node index. It counts from node 0, this template's root, even when the value
// stands in an override of a nested template.
bool Compiler::nodeRef(const FieldType& type, const Json& j, const std::string& where, TemplateValue& out) {
    if (j.is_null()) {
        out.Value = std::monostate{};
        return true;
    }
    std::string path;
    if (!mJson.ReadString(j, where, path, "a node path inside this template (\".\" for its root)"))
        return false;
    const Resolved found = resolve(0, path);
    if (found.Node == kNone) {
        if (!found.Excused)
            error(where, "node reference " + inQuotes(path) + " names no node in this template");
        return false;
    }
    // ObjectRef fields and references to plain Node accept any node. Of the more specific classes
    // only UINode can be checked here, by the Ui flag.
    if (type.Kind == FieldKind::NodeRef && *type.Target != typeid(Node)) {
        if (*type.Target != typeid(UINode)) {
            error(where,
                  "references to " + ResourceStore::TypeName(*type.Target) + " cannot come from a template");
            return false;
        }
        if (!mData->Nodes[found.Node].Ui) {
            // A placeholder has no rect from its template, so for an excused node the flag says
            // nothing worth reporting.
            if (!found.Excused)
                error(where, "node " + inQuotes(path) + " is not a UI node (it has no \"rect\")");
            return false;
        }
    }
    out.Value = TemplateNodeRef{found.Node};
    return true;
}

bool Compiler::componentRef(const FieldType& type, const Json& j, const std::string& where,
                            TemplateValue& out) {
    if (j.is_null()) {
        out.Value = std::monostate{};
        return true;
    }
    const std::string wanted = ResourceStore::TypeName(*type.Target);
    // contains must come before each lookup, because operator[] on a const object requires the key
    // to exist.
    if (!j.is_object() || !j.contains("node") || !j["node"].is_string() || !j.contains("component") ||
        !j["component"].is_string()) {
        error(where, "expected {\"node\": path, \"component\": \"" + wanted + "\"}, got " + describe(j));
        return false;
    }
    checkKeys(j, where, kComponentRefKeys, "a component reference");
    const auto path = j["node"].get<std::string>();
    const auto name = j["component"].get<std::string>();
    const Resolved found = resolve(0, path);
    if (found.Node == kNone) {
        if (!found.Excused)
            error(member(where, "node"),
                  "node reference " + inQuotes(path) + " names no node in this template");
        return false;
    }
    // The name must be that of the component's exact type, while the field may ask for a base
    // class. A field for "Shape" can therefore point to a component written as "Circle", and fits
    // decides whether that is allowed.
    const uint32_t ordinal = componentNamed(found.Node, name);
    if (ordinal == kNone) {
        if (found.Excused) return false;
        error(member(where, "component"), "node " + inQuotes(path) + " has no component " + inQuotes(name));
        return false;
    }
    if (!fits(type, *mData->Nodes[found.Node].Components[ordinal].Type)) {
        error(member(where, "component"), inQuotes(name) + " is not a " + wanted);
        return false;
    }
    out.Value = TemplateComponentRef{found.Node, ordinal};
    return true;
}

// Walks child names from scope, and an empty path or "." is scope itself. For "A/B" start takes
// the values 0, 2 and 4, the last being past the end. Where siblings share a name the first one
// wins, and a trailing slash asks for a child with an empty name.
Compiler::Resolved Compiler::resolve(uint32_t scope, const std::string& path) const {
    const auto failed = [&](uint32_t node) {
        return std::find(mFailedNested.begin(), mFailedNested.end(), node) != mFailedNested.end();
    };
    // A failed nested template's placeholder is a node, but what it was to hold is not there to ask for.
    if (path.empty() || path == ".") return {scope, failed(scope)};
    uint32_t current = scope;
    size_t start = 0;
    while (start <= path.size()) {
        // Tested before each descent: below a placeholder a missing child proves nothing, so the
        // path is excused.
        if (failed(current)) return {kNone, true};
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string_view name(path.data() + start, end - start);
        const std::vector<uint32_t>& children = mData->Nodes[current].Children;
        auto child = std::find_if(children.begin(), children.end(),
                                  [&](uint32_t c) { return mData->Nodes[c].Name == name; });
        if (child == children.end()) return {kNone, false};
        current = *child;
        start = end + 1;
    }
    return {current, failed(current)};
}

// Index of the first component with exactly this type name. On a nested root the template's own
// components come before those written in this file, so a second one of the same type cannot be
// reached by name.
uint32_t Compiler::componentNamed(uint32_t node, const std::string& type) const {
    const std::vector<TemplateComponent>& list = mData->Nodes[node].Components;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].Type->Name() == type) return static_cast<uint32_t>(i);
    return kNone;
}

// Creates at most one probe for each pair of field type and component type. A component that
// cannot be created counts as not fitting, and that answer is cached as well.
bool Compiler::fits(const FieldType& type, const ComponentType& component) {
    // Whether a class derives from the field's class can only be asked of an object: a detached probe.
    auto [it, added] = mFits.try_emplace({&type, &component}, false);
    if (added) {
        std::unique_ptr<Component> probe = component.Create();
        it->second = probe && type.AcceptsRef(*probe);
    }
    return it->second;
}

} // namespace

// Returns null when the compile added a problem; the reasons are then in problems. Unset required
// fields do not make it null, as they travel with the data.
std::shared_ptr<ObjectTemplate> TemplateCompiler::Compile(std::string_view text, std::string file,
                                                          std::string path, ResourceStore& store,
                                                          AssetProblems& problems) {
    std::unique_ptr<TemplateData> data =
        Compiler(std::move(file), std::move(path), store, problems).Run(text);
    if (!data) return nullptr;
    return std::shared_ptr<ObjectTemplate>(new ObjectTemplate(std::move(data)));
}

// The reference is valid only as long as the template is, so a caller must hold the template while
// reading.
const TemplateData& TemplateCompiler::DataOf(const ObjectTemplate& objectTemplate) {
    return *objectTemplate.mData;
}
