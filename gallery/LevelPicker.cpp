/*
 * Builds one button per level and starts the level that is tapped. Start asks LevelCount for the
 * number, refills List with copies of Cell labelled from 1, and gives each the same tap callback,
 * which hands its level to Pick. Without a registered catalog the count is 0, so the list is
 * cleared and stays empty.
 */
#include "gallery/LevelPicker.h"

#include "engine/core/ContentError.h"
#include "engine/ui/Text.h"
#include "framework/LevelCatalog.h"
#include "widgets/ClickListener.h"
#include "widgets/VerticalGridList.h"

#include <any>

void LevelPicker::Reflect(Fields& f) {
    f.Add("List", &LevelPicker::List);
    f.Add("Cell", &LevelPicker::Cell).CopiesUnder("List.Content");
    f.Require("List", "the VerticalGridList that holds the level buttons");
    f.Require("Cell", "the example level button");
}

void LevelPicker::Start() {
    if (!List) return ReportContentError(*this, "List", "is not set; no level is shown");
    if (!Cell) return ReportContentError(*this, "Cell", "is not set; no level is shown");
    const int count = LevelCount();
    const Handle<LevelPicker> self(this);
    // One callback serves all the buttons, with the level travelling as the Any parameter. That
    // parameter must hold an int, since std::any_cast<int> throws for another type.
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
    // The content is sized once here, not after each button.
    List->ResizeContent();
}

int LevelPicker::LevelCount() {
    if (!LevelCatalog::Registered()) {
        ReportContentError(*this, "no game registered its levels; no level is shown");
        return 0;
    }
    return LevelCatalog::Count(GetScene());
}

void LevelPicker::Pick(int level) {
    if (!LevelCatalog::Start(GetScene(), level))
        ReportContentError(*this, "level " + std::to_string(level) + " cannot be started; the gallery stays");
}
