#pragma once
// The gallery's lists page: a vertical list in a scroll view that buttons fill and clear (its rows tell their
// taps), a sideways list of chips in a horizontal scroll view, the ticker fed from its Change, and the code-
// moved carousel wired to its Prev and Next buttons. The grid with its detail row and the swiped carousel
// run on their own components; the page only places them.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

class AutoScroll;
class CircleScroll;
class HorizontalList;
class Node;
class ScrollView;
class Text;
class VerticalList;

class ListsPage : public Component {
public:
    static constexpr int kFill = 20; // rows a tap on FillBtn adds
    static constexpr int kChips = 12;
    static constexpr int kTickerRows = 4; // live in the ticker: three show, the fourth scrolls in

    Handle<VerticalList> List;
    Handle<Node> Row; // the list's example; its child "Label" is a Text
    Handle<ScrollView> ListView;
    Handle<Node> FillBtn;
    Handle<Node> ClearBtn;
    Handle<Text> Readout; // rows, position and the last tapped row
    Handle<HorizontalList> Chips;
    Handle<Node> Chip; // the chips' example; its child "Label" is a Text
    Handle<AutoScroll> Ticker;
    Handle<Node> TickerItem; // its child "Label" is a Text
    Handle<CircleScroll> Carousel;
    Handle<Node> PrevBtn;
    Handle<Node> NextBtn;

    void Start() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    void fill();
    void clear();
    void addNews();
    void show();

    int mRows = 0;    // rows shown
    int mTapped = -1; // the last row tapped
    int mNews = 0;    // ticker items made
    // What the readout shows
    int mShownRows = -1;
    int mShownPercent = -1;
    int mShownTapped = -1;
};
