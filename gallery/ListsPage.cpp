/*
 * Runs a list of numbered rows, a line of chips, a news ticker and two carousel buttons. Start
 * wires the buttons, fills the list once, then sets up the chips and the ticker if their handles
 * are set. Neither fill, clear nor a row tap touches the readout: they change mRows and mTapped,
 * and Update polls those and the scroll position through show. Children are added without
 * resizing, so each batch ends with ResizeContent.
 */
#include "gallery/ListsPage.h"

#include "engine/core/ContentError.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "widgets/AutoScroll.h"
#include "widgets/CircleScroll.h"
#include "widgets/ClickListener.h"
#include "widgets/LineLists.h"

#include <any>
#include <array>
#include <cmath>

namespace {

constexpr std::array<const char*, 6> kNews = {
    "Level 3 cleared", "Boss down: 9 s", "40 recruits!", "Saw dodged", "Door opened", "Level 5 open",
};

/// Sets the text of `item`'s child "Label".
void label(Node& item, const std::string& text) {
    if (Node* n = item.Find("Label"))
        if (Text* t = n->GetComponent<Text>()) t->SetText(text);
}

/// Calls `call` on a tap of `button`; an unset button is reported by `page` under `field`.
void wire(const ListsPage& page, const Handle<Node>& button, const char* field, std::function<void()> call) {
    if (Node* node = button.Get())
        ClickListener::AddCallBack(
            *node, [call = std::move(call)](Handle<Node>, Any) { call(); }, Any());
    else
        ReportContentError(page, field, "is not set; its button does nothing");
}

} // namespace

void ListsPage::Reflect(Fields& f) {
    f.Add("List", &ListsPage::List);
    f.Add("Row", &ListsPage::Row).CopiesUnder("List.Content");
    f.Add("ListView", &ListsPage::ListView);
    f.Add("FillBtn", &ListsPage::FillBtn);
    f.Add("ClearBtn", &ListsPage::ClearBtn);
    f.Add("Readout", &ListsPage::Readout);
    f.Add("Chips", &ListsPage::Chips);
    f.Add("Chip", &ListsPage::Chip).CopiesUnder("Chips.Content");
    f.Add("Ticker", &ListsPage::Ticker);
    f.Add("TickerItem", &ListsPage::TickerItem).CopiesUnder("Ticker.Content");
    f.Add("Carousel", &ListsPage::Carousel);
    f.Add("PrevBtn", &ListsPage::PrevBtn);
    f.Add("NextBtn", &ListsPage::NextBtn);
    f.Require("List", "the vertical list the buttons fill");
    f.Require("Row", "the list's example row");
}

void ListsPage::Start() {
    const Handle<ListsPage> self(this);
    // Turns a member function into a callback that does nothing once the page is gone.
    const auto on = [self](void (ListsPage::*step)()) {
        return [self, step] {
            if (ListsPage* p = self.Get()) (p->*step)();
        };
    };
    wire(*this, FillBtn, "FillBtn", on(&ListsPage::fill));
    wire(*this, ClearBtn, "ClearBtn", on(&ListsPage::clear));
    // An unset carousel leaves both buttons wired but without effect; only an unset button is
    // reported.
    wire(*this, PrevBtn, "PrevBtn", [carousel = Carousel] {
        if (CircleScroll* c = carousel.Get()) c->ToPre();
    });
    wire(*this, NextBtn, "NextBtn", [carousel = Carousel] {
        if (CircleScroll* c = carousel.Get()) c->ToNext();
    });
    fill();

    if (HorizontalList* chips = Chips.Get(); chips && Chip) {
        // The parameter is i + 1, so the twelve chips read "#1" to "#12".
        for (int i = 0; i < kChips; ++i)
            chips->AddChildWithOutResizeContent(
                *Chip,
                [](Node& chip, const Any& n) { label(chip, "#" + std::to_string(std::any_cast<int>(n))); },
                i + 1);
        chips->ResizeContent();
    }

    if (AutoScroll* ticker = Ticker.Get(); ticker && TickerItem) {
        // The first items are added and laid out before Play. After that each Change adds one
        // item, so the supply does not run out.
        for (int i = 0; i < kTickerRows; ++i)
            addNews();
        ticker->ResizeContent();
        ticker->Change = [self](AutoScroll& scroll) {
            if (ListsPage* p = self.Get()) p->addNews();
            scroll.ResizeContent();
        };
        ticker->Play();
    }
}

void ListsPage::fill() {
    VerticalList* list = List.Get();
    if (!list || !Row) return;
    const Handle<ListsPage> self(this);
    // Numbering carries on from mRows, so a second fill adds "Row 21" to "Row 40". The value
    // passed must stay an int, because the callback reads it with std::any_cast<int>.
    for (int i = 0; i < kFill; ++i) {
        list->AddChildWithOutResizeContent(
            *Row,
            [self](Node& row, const Any& n) {
                // The zero-based index is copied out for the tap callback to keep; only the label
                // adds one.
                const int index = std::any_cast<int>(n);
                label(row, "Row " + std::to_string(index + 1));
                // A reused row's listener is given its new index.
                ClickListener::AddCallBack(
                    row,
                    [self, index](Handle<Node>, Any) {
                        if (ListsPage* p = self.Get()) p->mTapped = index;
                    },
                    Any());
            },
            mRows);
        ++mRows;
    }
    list->ResizeContent();
}

void ListsPage::clear() {
    if (VerticalList* list = List.Get()) list->ClearChilds();
    // With the count back at 0 the next fill starts at "Row 1" again, and the tapped index must
    // not outlive the rows it refers to.
    mRows = 0;
    mTapped = -1;
    if (ScrollView* view = ListView.Get()) view->SetNormalizedPosition({0, 0});
}

void ListsPage::addNews() {
    AutoScroll* ticker = Ticker.Get();
    if (!ticker || !TickerItem) return;
    // The item keeps its own number while the counter moves on. The remainder repeats the six
    // lines, so items 0 and 6 both read "Level 3 cleared".
    const int n = mNews++;
    ticker->AddChildWithOutResizeContent(
        *TickerItem,
        [n](Handle<Node> item, Any) {
            if (Node* node = item.Get()) label(*node, kNews[static_cast<size_t>(n) % kNews.size()]);
        },
        Any());
}

void ListsPage::Update() {
    show();
}

void ListsPage::show() {
    Text* readout = Readout.Get();
    if (!readout) return;
    const ScrollView* view = ListView.Get();
    // A position of 0.256 becomes 26. Without a view the value stays 0 and is left out of the
    // text.
    const int percent = view ? static_cast<int>(std::lround(view->NormalizedPosition().y * 100)) : 0;
    // Written only when it changes: a steady frame builds no text.
    if (mRows == mShownRows && percent == mShownPercent && mTapped == mShownTapped) return;
    mShownRows = mRows;
    mShownPercent = percent;
    mShownTapped = mTapped;
    // With 40 rows, a position of 0.25 and mTapped at 4, this builds "40 rows, 25%" and, on a
    // second line, "tapped: row 5".
    std::string text = std::to_string(mRows) + " rows";
    if (view) text += ", " + std::to_string(percent) + "%";
    text += mTapped >= 0 ? "\ntapped: row " + std::to_string(mTapped + 1) : "\ntap or drag";
    readout->SetText(text);
}
