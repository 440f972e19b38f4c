/*
 * Fills a list with clickable copies of one example item and turns each click into a request to
 * open the detail node under that item. Start gives up at the first reference that is not set,
 * before anything is added.
 */
#include "widgets/NewBehaviourScript.h"

#include "engine/core/ContentError.h"
#include "widgets/ClickListener.h"
#include "widgets/VerticalGridListWithDesc.h"

#include <any>

void NewBehaviourScript::Reflect(Fields& f) {
    f.Add("List", &NewBehaviourScript::List);
    f.Add("Item", &NewBehaviourScript::Item).CopiesUnder("List.Content");
    f.Add("Desc", &NewBehaviourScript::Desc);
    f.Require("List", "the VerticalGridListWithDesc to fill");
    f.Require("Item", "the example item copied for each entry");
    f.Require("Desc", "the detail node opened under the clicked item's row");
}

void NewBehaviourScript::Start() {
    const auto missing = [this](const char* field) {
        ReportContentError(*this, field, "is not set; the demo stays empty");
    };
    if (!List) return missing("List");
    if (!Item) return missing("Item");
    if (!Desc) return missing("Desc");
    List->SetDescNode(*Desc);
    const Handle<VerticalGridListWithDesc> list = List;
    // Holds the list by handle, so a click after the list is gone does nothing. The cast needs
    // exactly the int stored as i below.
    const ClickListener::OnClickCallBack onClick = [list](Handle<Node>, Any param) {
        if (VerticalGridListWithDesc* l = list.Get()) l->SetDescIndex(std::any_cast<int>(param));
    };
    for (int i = 0; i < kItemCount; ++i)
        List->AddChildWithoutResizeContent(
            *Item,
            [&onClick](Node& child, const Any& param) { ClickListener::AddCallBack(child, onClick, param); },
            i);
    // One resize after the loop serves all the children, and it also starts the layout group's
    // delayed switch-off.
    List->ResizeContent();
}
