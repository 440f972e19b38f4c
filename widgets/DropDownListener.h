#pragma once
// A drop-down selector from plain UI parts: a label showing the current option and a panel (Content) that a
// click on the drop-down opens or closes. The open panel lists every option but the current one, each a
// copy of the Item template in the panel's vertical layout group; a click on one selects it, closes the
// panel, updates the label and tells the owner the option's index. Items are kept and reused in order.
//
// Owner sequence: Init, SetDropDownCallBack, AddDropDownOption for each option, SetIndex, AddDropDownOver.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"
#include "engine/ui/PointerEvents.h"
#include "widgets/ListChildren.h"

#include <functional>
#include <string>
#include <vector>

class Text;
class VerticalLayoutGroup;

class DropDownListener : public Component, public IPointerClickHandler {
public:
    using SelectCallBack = std::function<void(int index)>;

    SelectCallBack CallBack;
    Handle<UINode> Content; // the panel; holds (itself or below) the vertical layout group of the items
    Handle<UINode> Item;    // the item template, inactive outside list building
    Handle<Text> Label;     // shows the current option

    /// Only the first call has an effect: the current index becomes 0. Options added before it are kept.
    void Init();
    void SetDropDownCallBack(SelectCallBack callBack);
    void AddDropDownOption(std::string txt);
    /// The label follows at the next AddDropDownOver, opening or selection.
    void SetIndex(int i);
    /// Shows the current option in the label.
    void AddDropDownOver();
    /// Closes the panel; for a click-catching mask.
    void onMaskClicked();

    [[nodiscard]] int CurIndex() const noexcept { return mCurIndex; }
    [[nodiscard]] bool IsOpen() const;

    void OnPointerClick(PointerEventData& data) override;

    static void Reflect(Fields& f);

private:
    void open();
    void buildItems();
    void resize(const VerticalLayoutGroup& group);
    void onSelect(int index);
    void showCurrent();

    std::vector<std::string> mOptions;
    int mCurIndex = 0;
    list_children::Buffer mChildBuffer; // oldest first
    list_children::Live mChilds;        // the items of the current opening, in order
    bool mIsInited = false;
};

/// One option of an open drop-down: a click selects it.
class NewDropDownItem : public Component, public IPointerClickHandler {
public:
    using SelectCallBack = std::function<void(int index)>;

    /// Stores the values and shows `txt` in the first text on the item or its active descendants.
    void Init(std::string txt, int index, SelectCallBack onSelect);

    [[nodiscard]] const std::string& GetText() const noexcept { return mText; }
    [[nodiscard]] int Index() const noexcept { return mIndex; }

    void OnPointerClick(PointerEventData& data) override;

private:
    std::string mText;
    int mIndex = 0;
    SelectCallBack mOnSelect;
};
