/*
 * Opens, refreshes and closes windows by name and checks their depths, the registry, the node tree
 * and the calls the windows receive. TestWindow writes each call to a journal kept by the scene,
 * which the fixture reads back, so a test can compare the whole sequence at once. The fixture
 * registers the window classes and points the resource store at the fixtures folder before any
 * window is opened. The registry changes at once, but tests let a frame pass before they expect
 * destroyed objects to be gone.
 */
#include "framework/UIManager.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/UINode.h"
#include "engine/ui/Canvas.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Layer = UIBase::UILayer;

// Belongs to the scene, so windows in another scene write to another journal.
struct WindowJournal : SceneService {
    Lines Out;
};

/// A window that journals its operations as "<name>:<what>".
class TestWindow : public UIBase {
public:
    void OnOpen(const UIParams* param) override {
        // Records the state during the call itself: "A:open(2) registered=1 depth=1010" means two
        // parameters, with the name already registered and the depth already set. A null pointer
        // and an empty list read differently, as "(null)" and "(0)".
        note("open" + std::string(param ? "(" + std::to_string(param->size()) + ")" : "(null)") +
             " registered=" + std::to_string(UIManager::Instance().IsUIOpened(GetSceneObject().Name())) +
             " depth=" + std::to_string(Depth()));
    }
    // Tells a plain Close, which passes a parameter list, from CloseAll, which passes null.
    void OnClose(const UIParams* param) override { note(param ? "close" : "close(null)"); }
    void OnRefresh() override { note("refresh"); }

private:
    void note(const std::string& what) {
        GetScene().Service<WindowJournal>().Out.push_back(GetSceneObject().Name() + ":" + what);
    }
};

/// A window class whose layer number has no name.
class OddLayerWindow : public TestWindow {
public:
    // The depth test expects -990 for this layer, which is a base of -1000 plus the first step of
    // 10.
    OddLayerWindow() { Layer = static_cast<UILayer>(7); }
};

class UIManagerFixture : public ::testing::Test {
protected:
    // Window templates A..D (Midle), Top, Bottom, Guide, Odd (layer 7), Plain (no UIBase), NoCanvas.
    UIManagerFixture() {
        // Templates refer to their components by name, so both classes must be registered before
        // the first Open. The constructor runs for every test, so registering again has to be
        // harmless.
        ComponentRegistry::Register<TestWindow>("TestWindow", "tests/framework");
        ComponentRegistry::Register<OddLayerWindow>("OddLayerWindow", "tests/framework");
        ResourceStore::Current().SetRoot(std::filesystem::path(__FILE__).parent_path() / "fixtures");
    }

    UIManager& ui() { return UIManager::Instance(); }
    Lines& journal() { return run.scene().Service<WindowJournal>().Out; }
    // Only for a window that is open, as the result of GetUI is used unchecked.
    int depth(const std::string& name) { return ui().GetUI(name)->Depth(); }
    void open(std::initializer_list<const char*> names) {
        for (const char* n : names)
            ui().Open(n);
    }

    SceneRunner run;
    // Built after the runner, so it holds nothing logged while the scene was being set up. The
    // test that compares the full list of lines depends on this.
    LogCapture log;
};

using UIManagerDepths = UIManagerFixture;

TEST_F(UIManagerDepths, WindowsStackBy10AboveTheirLayersBase) {
    open({"A", "B", "Top", "Bottom", "Guide", "Odd"});
    // Each layer counts for itself. A and B share the base 1000 and get 1010 and 1020, while Top
    // starts afresh at 2000 + 10 although two windows were opened before it.
    const std::pair<const char*, int> expected[] = {{"A", 1010},    {"B", 1020},     {"Top", 2010},
                                                    {"Bottom", 10}, {"Guide", 3010}, {"Odd", -990}};
    for (auto [name, d] : expected)
        EXPECT_EQ(depth(name), d) << name;
    EXPECT_EQ(ui().GetTopUI(Layer::Midle), ui().GetUI("B"));
    EXPECT_EQ(ui().GetTopUI(Layer::Top), ui().GetUI("Top"));
}

TEST_F(UIManagerDepths, ClosedWindowsDepthIsTakenByTheNextOpened) {
    open({"A", "B"});
    ui().Close("B");
    ui().Open("C");
    EXPECT_EQ(depth("C"), 1020);
    // This leaves 1010 free and C at 1020. D still gets 1030, since a new window goes above the
    // highest one and does not fill gaps.
    ui().Close("A");
    ui().Open("D");
    EXPECT_EQ(depth("D"), 1030);
}

TEST_F(UIManagerDepths, DepthSetAtOrBelowTheBaseNeverCounts) {
    ui().Open("A");
    // 1000 is the layer's base itself, so A no longer counts as a window of the layer and B starts
    // at 1010 as if it were alone.
    ui().GetUI("A")->SetDepth(1000);
    EXPECT_EQ(ui().GetTopUI(Layer::Midle), nullptr);
    ui().Open("B");
    EXPECT_EQ(depth("B"), 1010);
    EXPECT_EQ(ui().GetTopUI(Layer::Midle), ui().GetUI("B"));
}

TEST_F(UIManagerFixture, OpenStretchesTheWindowUnderTheRootAndRegistersItBeforeOnOpen) {
    ui().Open("A", UIParams{Any(1), Any(std::string("x"))});
    UIBase* a = ui().GetUI("A");
    ASSERT_NE(a, nullptr);
    // Anchors from 0 to 1 with no size delta make the window as large as its root, which is where
    // the 540 by 960 rectangle comes from.
    const UINode& node = *a->GetSceneObject().GetUINode();
    EXPECT_EQ(node.Parent(), ui().UIRoot());
    EXPECT_EQ(ui().GetUITrans("A"), &a->GetNode());
    EXPECT_EQ(a->GetSceneObject().Name(), "A");
    EXPECT_EQ(node.AnchorMin, Vec2(0, 0));
    EXPECT_EQ(node.AnchorMax, Vec2(1, 1));
    EXPECT_EQ(node.SizeDelta, Vec2(0, 0));
    EXPECT_EQ(node.AnchoredPosition, Vec2(0, 0));
    EXPECT_EQ(node.LocalScale(), Vec3(1, 1, 1));
    EXPECT_EQ(node.ScreenRect(), (Rect{0, 0, 540, 960}));
    EXPECT_TRUE(a->GetSceneObject().GetComponent<Canvas>()->SortingOverride);
    EXPECT_EQ(journal(), (Lines{"A:open(2) registered=1 depth=1010"}));
    EXPECT_EQ(ui().UIRoot()->Name(), "UIRoot");
    EXPECT_FLOAT_EQ(ui().GetScaleFactor(), 1.5f);
}

struct CloseCase {
    // Becomes part of the test's name, so it must be unique and use only characters GoogleTest
    // accepts there.
    const char* Name;
    std::vector<const char*> Open;
    const char* Closed;
    Lines Expected;
};

// GoogleTest finds this through the argument's namespace and prints the case name instead of a
// dump of the struct.
void PrintTo(const CloseCase& c, std::ostream* os) {
    *os << c.Name;
}

class UIManagerClose : public UIManagerFixture, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(UIManagerClose, RefreshesTheTopOtherWindowOfItsLayer) {
    const CloseCase& tc = GetParam();
    for (const char* n : tc.Open)
        ui().Open(n);
    // Drops the lines written by opening, so only the effects of Close are compared.
    journal().clear();
    ui().Close(tc.Closed);
    EXPECT_EQ(journal(), tc.Expected);
    EXPECT_FALSE(ui().IsUIOpened(tc.Closed));
    run.Frames(1);
    EXPECT_EQ(run.scene().Find(std::string("UIRoot/") + tc.Closed), nullptr);
}

// A has depth 1010 and B 1020. Closing either refreshes the one that remains, even when it was on
// top already, and Top is never refreshed because it is in another layer.
const CloseCase kCloseCases[] = {
    {"LowerClosesTopIsRefreshed", {"A", "B", "Top"}, "A", {"A:close", "B:refresh"}},
    {"TopClosesLowerIsRefreshed", {"A", "B", "Top"}, "B", {"B:close", "A:refresh"}},
    {"OnlyWindowOfItsLayerRefreshesNothing", {"A", "Top"}, "Top", {"Top:close"}},
};
INSTANTIATE_TEST_SUITE_P(UIManager, UIManagerClose, ::testing::ValuesIn(kCloseCases),
                         [](const ::testing::TestParamInfo<CloseCase>& p) { return p.param.Name; });

TEST_F(UIManagerFixture, ReopeningAClosedNameMakesANewWindow) {
    ui().Open("A");
    UIBase* first = ui().GetUI("A");
    ui().Close("A");
    ui().Open("A");
    // The old pointer is only compared, never followed, as its window has been closed.
    EXPECT_NE(ui().GetUI("A"), first);
    EXPECT_EQ(journal(),
              (Lines{"A:open(0) registered=1 depth=1010", "A:close", "A:open(0) registered=1 depth=1010"}));
}

TEST_F(UIManagerFixture, MisuseLogsTheExactInfoLines) {
    ui().Open("A");
    UIBase* first = ui().GetUI("A");
    ui().Open("A");
    ui().Close("Never");
    ui().Open("Plain");
    using L = LogCapture::Line;
    // Compares the whole log, so one extra line fails the test, and the texts must match to the
    // letter, spelling included.
    EXPECT_EQ(log.Lines(), (std::vector<L>{{LogLevel::Info, "this ui is already opend! A"},
                                           {LogLevel::Info, "this ui is not opened! : Never"},
                                           {LogLevel::Info, "this ui has no the component:uibase"}}));
    EXPECT_EQ(ui().GetUI("A"), first);
    EXPECT_EQ(journal(), (Lines{"A:open(0) registered=1 depth=1010"}));
    // The window without a UIBase stays in the scene, unparented and unregistered.
    EXPECT_FALSE(ui().IsUIOpened("Plain"));
    SceneObject* plain = run.scene().Find("Plain");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetNode().Parent(), nullptr);
}

TEST_F(UIManagerFixture, MissingTemplateOrCanvasIsAnErrorNamingThePathAndRegistersNothing) {
    for (const char* name : {"Nowhere", "NoCanvas"}) {
        // Clears the previous name's error, so that exactly one is expected in each round.
        log.Clear();
        ui().Open(name);
        EXPECT_FALSE(ui().IsUIOpened(name));
        const Lines errors = log.Texts(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << name;
        EXPECT_NE(errors[0].find(std::string("Prefabs/UI/") + name), std::string::npos) << errors[0];
    }
    // A template rejected for its missing canvas must not stay behind under the root.
    EXPECT_EQ(ui().UIRoot()->ChildCount(), 0u);
    EXPECT_TRUE(journal().empty());
}

TEST_F(UIManagerFixture, CloseAllClosesInRegistryOrderWithNullAndRefreshesNothing) {
    // With nothing open this must simply do nothing.
    ui().CloseAll();
    EXPECT_TRUE(journal().empty());
    open({"A", "B", "C"});
    ui().Close("B"); // frees B's place for D
    ui().Open("D");
    journal().clear();
    ui().CloseAll();
    // D comes before C because it took B's place. By opening order or by depth, where C has 1030
    // and D 1040, C would come first.
    EXPECT_EQ(journal(), (Lines{"A:close(null)", "D:close(null)", "C:close(null)"}));
    for (const char* n : {"A", "C", "D"})
        EXPECT_FALSE(ui().IsUIOpened(n));
    run.Frames(1);
    EXPECT_EQ(ui().UIRoot()->ChildCount(), 0u);
}

TEST_F(UIManagerFixture, ReplacingTheManagerDestroysTheOldRootAndItsWindowsUntold) {
    open({"A"});
    Node* oldRoot = ui().UIRoot();
    // The handle can still be asked about the node once it is destroyed, when the raw pointer must
    // not be followed.
    Handle<Node> oldRootHandle(oldRoot);
    UIManager::SetInstance(nullptr);
    run.Frames(1);
    EXPECT_FALSE(oldRootHandle.IsAlive());
    // Still only the opening line: the window is destroyed along with its root without an OnClose.
    EXPECT_EQ(journal(), (Lines{"A:open(0) registered=1 depth=1010"}));
    // The next read makes a fresh manager and root.
    EXPECT_FALSE(ui().IsUIOpened("A"));
    ASSERT_NE(ui().UIRoot(), nullptr);
    EXPECT_EQ(run.scene().Find("UIRoot"), &ui().UIRoot()->Owner());
}

TEST_F(UIManagerFixture, WritingTheRootDestroysTheOldOneAndKeepsTheRegistry) {
    ui().Open("A");
    Handle<Node> oldRoot(ui().UIRoot());
    SceneObject& replacement = run.scene().CreateUIObject("OtherRoot");
    replacement.AddComponent<Canvas>().ScaleFactor = 2.0f;
    ui().SetUIRoot(&replacement.GetNode());
    run.Frames(1);
    EXPECT_FALSE(oldRoot.IsAlive());
    EXPECT_EQ(ui().UIRoot(), &replacement.GetNode());
    EXPECT_FLOAT_EQ(ui().GetScaleFactor(), 2.0f);
    EXPECT_TRUE(ui().IsUIOpened("A"));
    // The name is still registered but its window is gone, so being opened does not guarantee a
    // window to work with.
    EXPECT_EQ(ui().GetUI("A"), nullptr);
    ui().Close("A"); // the window went with the old root: it only leaves the registry
    EXPECT_FALSE(ui().IsUIOpened("A"));
    // Refreshing a name that is not registered must be harmless.
    ui().Refresh("A");
    EXPECT_EQ(journal(), (Lines{"A:open(0) registered=1 depth=1010"}));
}

TEST_F(UIManagerFixture, EachSceneHasItsOwnManager) {
    ui().Open("A");
    {
        // The inner scene is the current one only within this block. After it, Instance() must
        // lead back to the outer scene's manager with A still open.
        SceneRunner other;
        EXPECT_FALSE(UIManager::Instance().IsUIOpened("A"));
    }
    EXPECT_TRUE(ui().IsUIOpened("A"));
}

// Stands outside the fixture, so this test does not redirect the store to the fixtures folder,
// whose root has a scale factor of 1.5 rather than 1.
TEST(UIManager, ShippedRootCoversTheScreenAtOneUnitPerPixel) {
    SceneRunner run;
    LogCapture log;
    Node* root = UIManager::Instance().UIRoot();
    ASSERT_NE(root, nullptr) << ::testing::PrintToString(log.Texts(LogLevel::Error));
    ASSERT_NE(root->AsUI(), nullptr);
    EXPECT_EQ(root->AsUI()->ScreenRect(), (Rect{0, 0, 540, 960}));
    ASSERT_NE(root->GetComponent<Canvas>(), nullptr);
    EXPECT_FLOAT_EQ(UIManager::Instance().GetScaleFactor(), 1.0f);
    EXPECT_EQ(run.scene().Find("UIRoot"), &root->Owner());
}

} // namespace
