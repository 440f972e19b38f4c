#include "gallery/LevelPicker.h"

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/ContentError.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "widgets/ClickListener.h"
#include "widgets/VerticalGridList.h"

#include <any>
#include <memory>

namespace {
/// The int field `field` of the component named `type` on `object`, or null.
int* intField(const SceneObject& object, const std::string& type, const std::string& field) {
    const ComponentType* info = ComponentRegistry::Find(type);
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f || f->Type->Kind != FieldKind::Int) return nullptr;
    for (const std::unique_ptr<Component>& c : object.Components())
        if (c->TypeName() == type) return &f->Ref<int>(*c);
    return nullptr;
}
} // namespace

void LevelPicker::Reflect(Fields& f) {
    f.Add("List", &LevelPicker::List);
    f.Add("Cell", &LevelPicker::Cell).CopiesUnder("List.Content");
    f.Add("GameScene", &LevelPicker::GameScene);
    f.Add("Manager", &LevelPicker::Manager);
    f.Add("CountField", &LevelPicker::CountField);
    f.Add("LevelField", &LevelPicker::LevelField);
    f.Require("List", "the VerticalGridList that holds the level buttons");
    f.Require("Cell", "the example level button");
}

void LevelPicker::Start() {
    if (!List) return ReportContentError(*this, "List", "is not set; no level is shown");
    if (!Cell) return ReportContentError(*this, "Cell", "is not set; no level is shown");
    const int count = LevelCount();
    const Handle<LevelPicker> self(this);
    const ClickListener::OnClickCallBack onTap = [self](Handle<Node>, Any level) {
        if (LevelPicker* picker = self.Get()) picker->Pick(std::any_cast<int>(level));
    };
    List->ClearChild();
    for (int level = 1; level <= count; ++level)
        List->AddChildWithoutResizeContent(
            *Cell,
            [&onTap](Node& cell, const Any& param) {
                if (Text* label = cell.Owner().GetComponentInChildren<Text>())
                    label->SetText(std::to_string(std::any_cast<int>(param)));
                ClickListener::AddCallBack(cell, onTap, param);
            },
            level);
    List->ResizeContent();
}

int LevelPicker::LevelCount() {
    LoadResult<ObjectTemplate> loaded =
        GetScene().Service<ResourceStore>().TryLoad<ObjectTemplate>(GameScene);
    if (!loaded) {
        ReportContentError(*this, "GameScene", "'" + GameScene + "' cannot be loaded; no level is shown");
        return 0;
    }
    // A copy under an inactive holder: its components are built and filled, but none of them wakes up.
    SceneObject& holder = GetScene().CreateObject("LevelPickerProbe");
    holder.SetActive(false);
    const SceneObject& copy = loaded.Asset->Instantiate(GetScene(), &holder.GetNode());
    const int* count = intField(copy, Manager, CountField);
    const int levels = count ? *count : 0;
    GetScene().Destroy(holder);
    if (!count)
        ReportContentError(*this, "CountField",
                           "'" + CountField + "' is not an int field of a " + Manager + " on the root of '" +
                               GameScene + "'; no level is shown");
    return levels;
}

void LevelPicker::Pick(int level) {
    LoadResult<ObjectTemplate> loaded =
        GetScene().Service<ResourceStore>().TryLoad<ObjectTemplate>(GameScene);
    if (!loaded) {
        ReportContentError(*this, "GameScene", "'" + GameScene + "' cannot be loaded; the gallery stays");
        return;
    }
    Scene& scene = GetScene();
    scene.UnloadAll(); // the gallery, this picker with it, goes at the end of the frame
    SceneObject& game = loaded.Asset->Instantiate(scene);
    // Before the manager's first frame, as the command line sets it.
    if (int* start = intField(game, Manager, LevelField))
        *start = level;
    else
        ReportContentError(*this, "LevelField",
                           "'" + LevelField + "' is not an int field of a " + Manager + " on the root of '" +
                               GameScene + "'; the game starts at its own level");
}
