/*
 * Runs the click cycle of the drop-down: a click on the control shows the panel, refreshes the
 * label and rebuilds the items, and a click on an item comes back through its callback to
 * onSelect. Items of one opening are not recycled on closing but queued at the next opening and
 * drawn from there. The index an item carries is its position in the option list, not its row in
 * the panel, since the current option is left out.
 */
#include "widgets/DropDownListener.h"

#include "engine/core/ContentError.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"
#include "widgets/FindOrAdd.h"
#include "widgets/ListChildren.h"

namespace {
void reportMissing(const Component& c, const char* field, const char* consequence) {
    ReportContentError(c, field, std::string("is not set; ") + consequence);
}
} // namespace

// ---- DropDownListener ----

void DropDownListener::Reflect(Fields& f) {
    f.Add("Content", &DropDownListener::Content);
    f.Add("Item", &DropDownListener::Item).CopiesUnder("Content");
    f.Add("Label", &DropDownListener::Label);
    f.Require("Content", "the panel that opens with the options");
    f.Require("Item", "the example option copied into the panel");
    f.Require("Label", "the Text that shows the current option");
}

void DropDownListener::Init() {
    // A repeated call must not put a selection made since back to 0.
    if (mIsInited) return;
    mIsInited = true;
    mCurIndex = 0;
}

void DropDownListener::SetDropDownCallBack(SelectCallBack callBack) {
    CallBack = std::move(callBack);
}

void DropDownListener::AddDropDownOption(std::string txt) {
    mOptions.push_back(std::move(txt));
}

void DropDownListener::SetIndex(int i) {
    // Stored unchecked, so it may be set before its option is added; showCurrent tests the range
    // before indexing.
    mCurIndex = i;
}

void DropDownListener::AddDropDownOver() {
    showCurrent();
}

void DropDownListener::showCurrent() {
    // Without options, or with an index outside them, the label keeps what it shows.
    if (mCurIndex < 0 || mCurIndex >= static_cast<int>(mOptions.size())) return;
    if (Text* label = Label.Get())
        label->SetText(mOptions[static_cast<size_t>(mCurIndex)]);
    else
        reportMissing(*this, "Label", "the current option is not shown");
}

bool DropDownListener::IsOpen() const {
    const UINode* content = Content.Get();
    // The panel's own active flag is the open state, so switching the panel elsewhere also changes
    // what the next click does.
    return content && content->Owner().ActiveSelf();
}

void DropDownListener::onMaskClicked() {
    if (UINode* content = Content.Get()) content->Owner().SetActive(false);
}

void DropDownListener::OnPointerClick(PointerEventData&) {
    if (IsOpen()) {
        onMaskClicked();
        return;
    }
    open();
}

void DropDownListener::open() {
    UINode* content = Content.Get();
    if (!content) {
        reportMissing(*this, "Content", "the drop-down cannot open");
        return;
    }
    content->Owner().SetActive(true);
    showCurrent();
    buildItems();
}

void DropDownListener::buildItems() {
    for (const Handle<Node>& item : mChilds)
        mChildBuffer.push_back(item);
    mChilds.clear();
    UINode* item = Item.Get();
    if (!item) {
        reportMissing(*this, "Item", "the panel lists no options");
        return;
    }
    // open() has already returned when Content is null; a new caller would have to check it too.
    Node& contentNode = *Content.Get();
    VerticalLayoutGroup* group = contentNode.Owner().GetComponentInChildren<VerticalLayoutGroup>();
    if (!group)
        ReportContentError(*this,
                           "the panel '" + contentNode.Name() +
                               "' has no active VerticalLayoutGroup; the items go under the panel unplaced");
    Node& groupNode = group ? group->GetNode() : contentNode;
    if (RefuseCopyInto(*this, "Item", *item, groupNode)) return;
    SceneObject& original = item->Owner();
    // Take activates only reused items, so the template is switched on while fresh copies are made
    // and off again afterwards.
    original.SetActive(true);
    // Items hold a handle, not `this`: a click after the drop-down is destroyed finds null and
    // does nothing.
    const Handle<DropDownListener> self(this);
    for (int i = 0; i < static_cast<int>(mOptions.size()); ++i) {
        // With three options and current index 1, the items carry 0 and 2. An index outside the
        // options skips none.
        if (i == mCurIndex) continue;
        Node& copy = list_children::Take(mChildBuffer, original.GetNode(), groupNode);
        copy.SetParent(&groupNode, false);
        FindOrAdd<NewDropDownItem>(copy).Init(mOptions[static_cast<size_t>(i)], i, [self](int index) {
            if (DropDownListener* dropDown = self.Get()) dropDown->onSelect(index);
        });
        mChilds.emplace_back(copy);
    }
    if (group) resize(*group);
    original.SetActive(false);
    // Placed now, without the template: the frame's layout ran before this click, and fresh copies would
    // show at the template's place for a frame.
    if (group) group->SetLayout();
}

void DropDownListener::resize(const VerticalLayoutGroup& group) {
    UINode* list = group.GetSceneObject().GetUINode();
    UINode* panel = Content.Get();
    if (!list || !panel) return;
    // Two items 30 high with Spacing 5 give a list of 65; with PaddingTop 10 the panel gets 65 +
    // 10 + 10 = 85.
    const float height = list_children::LineLength(mChilds, 1, group.Spacing);
    list->SizeDelta.y = height;
    // The bottom padding is not counted: the panel ends 2 spacings below the last item.
    panel->SizeDelta.y = height + 2 * group.Spacing + group.PaddingTop;
}

void DropDownListener::onSelect(int index) {
    // The panel is closed and the index stored before the owner is called, so the callback sees
    // the new state. The label comes last and so shows any index the callback sets.
    onMaskClicked();
    mCurIndex = index;
    if (CallBack) {
        // The copy keeps the running function alive if it replaces CallBack.
        const SelectCallBack call = CallBack;
        call(index);
    }
    showCurrent();
}

// ---- NewDropDownItem ----

void NewDropDownItem::Init(std::string txt, int index, SelectCallBack onSelect) {
    mText = std::move(txt);
    mIndex = index;
    mOnSelect = std::move(onSelect);
    if (Text* text = GetSceneObject().GetComponentInChildren<Text>()) text->SetText(mText);
}

void NewDropDownItem::OnPointerClick(PointerEventData&) {
    if (!mOnSelect) return;
    // Copied because a re-Init during the call would replace mOnSelect.
    const SelectCallBack call = mOnSelect;
    call(mIndex);
}
