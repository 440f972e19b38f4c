/*
 * Turns compiled templates into live scene objects. Parse passes the JSON to TemplateCompiler, and
 * the template then keeps the resulting TemplateData, whose nodes refer to each other by index.
 * Instantiate works through it in two passes inside one scene batch: build creates the objects and
 * components and records them by index, then store writes the field values, looking up references
 * in those records. A failure in either pass removes the partial tree and is thrown on.
 */
#include "engine/assets/ObjectTemplate.h"

#include "engine/assets/ResourceStore.h"
#include "engine/assets/TemplateCompiler.h"
#include "engine/assets/TemplateData.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/internal/Loaders.h"

namespace {

/// The objects and components of one instance, by template index.
struct Built {
    // Same index as TemplateData::Nodes.
    std::vector<SceneObject*> Objects;
    // The components of all nodes in one array: a node whose FirstComponent is 3 has its second
    // component at 4.
    std::vector<Component*> Components;
};

// Writes one value into the field at `field`, which must really have the C++ type that `type`
// describes, as the casts check nothing. The variant must hold the alternative for that kind;
// otherwise std::get throws and Instantiate rolls back.
void store(const FieldType& type, void* field, const TemplateValue& value, const Built& built,
           const TemplateData& data) {
    const auto& v = value.Value;
    switch (type.Kind) {
    case FieldKind::Bool:
        *static_cast<bool*>(field) = std::get<bool>(v);
        return;
    case FieldKind::Int:
        *static_cast<int*>(field) = std::get<int>(v);
        return;
    case FieldKind::Float:
        *static_cast<float*>(field) = std::get<float>(v);
        return;
    case FieldKind::String:
        *static_cast<std::string*>(field) = std::get<std::string>(v);
        return;
    case FieldKind::Vec2:
        *static_cast<Vec2*>(field) = std::get<Vec2>(v);
        return;
    case FieldKind::Vec3:
        *static_cast<Vec3*>(field) = std::get<Vec3>(v);
        return;
    case FieldKind::Rgba:
        *static_cast<Rgba*>(field) = std::get<Rgba>(v);
        return;
    case FieldKind::Curve:
        *static_cast<Curve*>(field) = std::get<Curve>(v);
        return;
    case FieldKind::Enum:
        // The enum's C++ type is not known here, so the field type does the conversion from int.
        type.SetInt(field, std::get<int>(v));
        return;
    case FieldKind::NodeRef:
    case FieldKind::ObjectRef: {
        // Stays null when the value holds no reference, and the field is then set to null. Both
        // kinds store a node index; the kind decides whether the object or its node is handed
        // over.
        Object* target = nullptr;
        if (const auto* ref = std::get_if<TemplateNodeRef>(&v)) {
            SceneObject* object = built.Objects[ref->Node];
            target = type.Kind == FieldKind::ObjectRef ? static_cast<Object*>(object) : &object->GetNode();
        }
        type.SetRef(field, target);
        return;
    }
    case FieldKind::ComponentRef: {
        Object* target = nullptr;
        // The reference counts components within its node, so the node's FirstComponent is added
        // to get the position in the shared array.
        if (const auto* ref = std::get_if<TemplateComponentRef>(&v))
            target = built.Components[data.Nodes[ref->Node].FirstComponent + ref->Index];
        type.SetRef(field, target);
        return;
    }
    case FieldKind::Asset: {
        const auto* asset = std::get_if<std::shared_ptr<void>>(&v);
        type.SetAsset(field, asset ? *asset : nullptr);
        return;
    }
    case FieldKind::List: {
        const TemplateList& items = std::get<TemplateList>(v);
        // Resized first because the elements are written in place. A list of lists recurses with
        // the element's own type.
        type.Resize(field, items.size());
        for (size_t i = 0; i < items.size(); ++i)
            store(*type.Element, type.At(field, i), items[i], built, data);
        return;
    }
    }
}

// Creates node `index` and then its children, since a child needs its parent's live node. The call
// depth equals the depth of the tree.
void build(Scene& scene, const TemplateData& data, uint32_t index, Node* parent, Built& built) {
    const TemplateNode& n = data.Nodes[index];
    SceneObject& object = n.Ui ? scene.CreateUIObject(n.Name, parent) : scene.CreateObject(n.Name, parent);
    // Recorded at once: if a later step throws, Instantiate finds the root to destroy in entry 0.
    built.Objects[index] = &object;
    Node& node = object.GetNode();
    node.SetLocalPosition(n.Position);
    node.SetLocalRotation(n.Rotation);
    node.SetLocalScale(n.Scale);
    if (UINode* ui = object.GetUINode()) {
        ui->AnchorMin = n.AnchorMin;
        ui->AnchorMax = n.AnchorMax;
        ui->Pivot = n.Pivot;
        ui->SizeDelta = n.SizeDelta;
        ui->AnchoredPosition = n.AnchoredPosition;
    }
    if (!n.Active) object.SetActive(false);
    for (size_t i = 0; i < n.Components.size(); ++i) {
        Component& c = object.AddComponent(*n.Components[i].Type);
        if (!n.Components[i].Enabled) c.SetEnabled(false);
        built.Components[n.FirstComponent + i] = &c;
    }
    for (uint32_t child : n.Children)
        build(scene, data, child, &node, built);
}

} // namespace

ObjectTemplate::ObjectTemplate(std::unique_ptr<TemplateData> data) : mData(std::move(data)) {
}

// Defined where TemplateData is complete, because unique_ptr needs the full type to delete it and
// the header only declares it.
ObjectTemplate::~ObjectTemplate() = default;

std::shared_ptr<ObjectTemplate> ObjectTemplate::Parse(std::string_view text, std::string file,
                                                      std::string path, ResourceStore& store,
                                                      AssetProblems& problems) {
    return TemplateCompiler::Compile(text, std::move(file), std::move(path), store, problems);
}

const std::string& ObjectTemplate::Path() const noexcept {
    return mData->Path;
}

size_t ObjectTemplate::ObjectCount() const noexcept {
    return mData->Nodes.size();
}

SceneObject& ObjectTemplate::Instantiate(Scene& scene, Node* parent) const {
    // Creation callbacks wait for the batch to end, so they see every field set.
    Scene::Batch batch(scene);
    Built built{std::vector<SceneObject*>(mData->Nodes.size(), nullptr),
                std::vector<Component*>(mData->ComponentCount, nullptr)};
    try {
        // Node 0 is the root; the others are reached through its children.
        build(scene, *mData, 0, parent, built);
        // Fields wait until the whole tree exists: one on node 0 may refer to a component of node
        // 5, whose entry is still null while node 0 is being built.
        for (size_t i = 0; i < mData->Nodes.size(); ++i) {
            const TemplateNode& n = mData->Nodes[i];
            for (size_t c = 0; c < n.Components.size(); ++c) {
                Component& component = *built.Components[n.FirstComponent + c];
                for (const TemplateField& f : n.Components[c].Fields)
                    store(*f.Field->Type, f.Field->Access(component), f.Value, built, *mData);
            }
        }
    } catch (...) {
        // Nothing half-built stays: its callbacks have not run yet, so it goes silently.
        if (built.Objects[0]) scene.DestroyImmediate(*built.Objects[0]);
        throw;
    }
    return *built.Objects[0];
}

const AssetProblems& ObjectTemplate::UnsetRequired() const noexcept {
    return mData->Unset;
}

void RegisterObjectTemplateLoader(std::string_view registrant) {
    // Passing on the store lets nested templates and assets load through the same cache and cycle
    // check.
    ResourceStore::RegisterLoader<ObjectTemplate>(registrant, {".json"}, [](const AssetBytes& bytes) {
        return ObjectTemplate::Parse(bytes.Text(), bytes.File, bytes.Path, bytes.Store, bytes.Problems);
    });
}
