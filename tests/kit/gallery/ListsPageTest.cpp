// The gallery's lists page as shipped, worked through the pointer: the list its buttons fill and clear in a
// scroll view, the grid's detail row, the carousels and the ticker.

#include "gallery/ListsPage.h"
#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"
#include "widgets/AutoScroll.h"
#include "widgets/CircleScroll.h"
#include "widgets/CircleScroll2.h"
#include "widgets/LineLists.h"
#include "widgets/VerticalGridListWithDesc.h"

#include <gtest/gtest.h>

namespace {

using ui_fixtures::Pointer;

// The log is declared before the runner so that it catches errors from instantiating the page, and
// the pointer after it because it needs the runner's scene.
class ListsPageScene : public ::testing::Test {
protected:
    ListsPageScene() {
        Scene& s = run.scene();
        // The page is placed under a canvas root, and paths in the tests start at the page itself.
        page = &s.Service<ResourceStore>()
                    .Load<ObjectTemplate>("Prefabs/Gallery/Lists")
                    ->Instantiate(s, &ui_fixtures::CanvasRoot(s).GetNode());
        run.Frames(10); // started, and the grid's layout group gone off
    }
    // Throws with the path when nothing is found, so a renamed node ends the test with a clear
    // message.
    Node& at(const std::string& path) {
        Node* n = page->GetNode().Find(path);
        if (!n) throw std::runtime_error("no " + path);
        return *n;
    }
    Rect rect(const std::string& path) { return at(path).AsUI()->ScreenRect(); }
    static Vec2 centre(const Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }
    void click(const std::string& path) { pointer.Click(centre(rect(path))); }
    std::string readout() { return at("Readout").GetComponent<Text>()->GetText(); }
    VerticalList& list() { return *page->GetComponent<VerticalList>(); }

    LogCapture log;
    SceneRunner run;
    Pointer pointer{run.scene()};
    SceneObject* page = nullptr;
};

TEST_F(ListsPageScene, TheButtonsFillAndClearTheListWhoseRowsTakeTapsButNotDrags) {
    // The page opens with one fill already done, so the first press makes two. The readout's 40
    // rows then mean that kFill is 20.
    EXPECT_EQ(list().Childs().size(), static_cast<size_t>(ListsPage::kFill));
    click("ListButtons/FillBtn");
    EXPECT_EQ(list().Childs().size(), static_cast<size_t>(2 * ListsPage::kFill));
    // The list's size is checked straight after the press, but the readout is read a frame later,
    // once it has had an update to catch up.
    run.Frames(1);
    EXPECT_EQ(readout(), "40 rows, 0%\ntap or drag");

    // A drag over the rows scrolls the list and taps none of them.
    const Rect view = rect("ListView");
    // Screen y grows upwards, so this is 40 above the view's lower edge. Dragging 150 up from
    // there pulls later rows into view.
    const Vec2 from{view.x + view.width / 2, view.y + 40};
    pointer.DragTo(from, from + Vec2(0, 150), 6);
    // Gives the scrolling time to come to rest, so that the row found below is still in place when
    // it is tapped.
    run.Frames(60);
    const ScrollView& scroll = *at("ListView").GetComponent<ScrollView>();
    EXPECT_GT(scroll.NormalizedPosition().y, 0.05f);
    EXPECT_EQ(readout().find("tapped"), std::string::npos) << readout();

    // A tap on a row now shown says which row it is.
    int shown = -1;
    // Stops at the first row whose centre, raised by 30, is still inside the view. That margin
    // keeps the tap away from the top edge, where a row may be partly cut off.
    for (size_t i = 0; i < list().Childs().size() && shown < 0; ++i)
        if (view.Contains(centre(list().Childs()[i]->AsUI()->ScreenRect()) + Vec2(0, 30)))
            shown = static_cast<int>(i);
    ASSERT_GT(shown, 0) << "the first row has scrolled away";
    pointer.Click(centre(list().Childs()[static_cast<size_t>(shown)]->AsUI()->ScreenRect()));
    run.Frames(1);
    // The readout counts rows from 1, so the row at index 5 must read "row 6".
    EXPECT_NE(readout().find("tapped: row " + std::to_string(shown + 1)), std::string::npos) << readout();

    click("ListButtons/ClearBtn");
    run.Frames(1);
    EXPECT_TRUE(list().Childs().empty());
    // Clearing also drops the line about the tapped row, and the text returns to its first form.
    EXPECT_EQ(readout(), "0 rows, 0%\ntap or drag");
    click("ListButtons/FillBtn");
    EXPECT_EQ(list().Childs().size(), static_cast<size_t>(ListsPage::kFill));
    // After the refill the list holds 20 rows while Content still has 40 children: the clear kept
    // all 40, and the fill took 20 of them without making more.
    EXPECT_EQ(at("ListView/Content").Children().size(), static_cast<size_t>(2 * ListsPage::kFill))
        << "the cleared rows are reused";
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>());
}

TEST_F(ListsPageScene, ATappedGridCellOpensTheDetailRowUnderItsRowInsideTheScrollView) {
    const auto& cells = page->GetComponent<VerticalGridListWithDesc>()->Childs();
    ASSERT_EQ(cells.size(), 12u);
    // The top edge is y plus height, as y grows upwards. It has to be read before the tap, which
    // moves this row. Index 6 is the first cell of the third row, three cells to a row.
    const float rowSixTop = cells[6]->AsUI()->ScreenRect().y + cells[6]->AsUI()->ScreenRect().height;
    pointer.Click(centre(cells[4]->AsUI()->ScreenRect())); // the second row's middle cell
    const Rect desc = rect("GridView/Content/Desc");
    const Rect cell = cells[4]->AsUI()->ScreenRect();
    EXPECT_NEAR(desc.y + desc.height, cell.y, 1e-3f) << "hangs right under the tapped row";
    const Rect moved = cells[6]->AsUI()->ScreenRect();
    // The top edge must drop by exactly the detail row's height: from 300 to 220, say, if that row
    // is 80 high.
    EXPECT_NEAR(moved.y + moved.height, rowSixTop - desc.height, 1e-3f) << "the next rows make room";
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>());
}

TEST_F(ListsPageScene, TheCarouselsMoveByButtonAndBySwipeAndTheTickerMovesOn) {
    CircleScroll& carousel = *at("Carousel").GetComponent<CircleScroll>();
    click("Carousel/Next");
    // Checked before time runs on, so the press itself must have set the carousel moving; half a
    // second later it must be at rest.
    EXPECT_TRUE(carousel.IsMoving());
    run.RunFor(0.5f);
    EXPECT_FALSE(carousel.IsMoving());

    const Vec2 swipe = centre(rect("Swipe/Viewport"));
    // A swipe to the left brings on the next card, so 80 in that direction must end on index 1.
    pointer.DragTo(swipe, swipe - Vec2(80, 0), 4);
    run.RunFor(0.5f);
    EXPECT_EQ(at("Swipe/Viewport/Cards").GetComponent<CircleScroll2>()->Index(), 1);

    const AutoScroll& ticker = *at("Ticker").GetComponent<AutoScroll>();
    // A copy of the handle, not a reference to the front of the list, which would follow the
    // change it is meant to show.
    const Handle<Node> first = ticker.Childs().front();
    run.RunFor(2.5f); // a rest of 1.5 s and a move
    // The number of rows stays the same while the front one changes, so the rows go round instead
    // of being added or used up.
    EXPECT_EQ(ticker.Childs().size(), static_cast<size_t>(ListsPage::kTickerRows));
    EXPECT_NE(ticker.Childs().front(), first);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>());
}

} // namespace
