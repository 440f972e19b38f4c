/*
 * Checks the order in which component callbacks reach a journal as objects are created, switched,
 * batched and destroyed, and how exceptions thrown by updates are contained and logged. A table of
 * scripts drives the order checks: each script gets a fresh journal and scene runner, and the
 * finished journal must equal the expected list. The exception tests add a log capture to the same
 * recorder. Journals and captures are declared before the runner, so they are still there while
 * the scene is torn down.
 */
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "tests/common/Recorder.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

namespace {

// The recorder gets the journal's address, so the journal must outlive the object. With an empty
// tag the lines carry the object's name, as in "A:create".
Recorder& Record(SceneObject& o, Journal& j, std::string tag = "") {
    return o.AddComponent<Recorder>(&j, std::move(tag));
}

struct LifecycleCase {
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // characters the test framework allows there.
    const char* name;
    std::function<void(SceneRunner&, Journal&)> script;
    Journal expected;
};

class LifecycleOrder : public ::testing::TestWithParam<LifecycleCase> {};

TEST_P(LifecycleOrder, CallbacksArriveInTheDocumentedOrder) {
    Journal journal; // outlives the scene, which reports its teardown
    SceneRunner run;
    GetParam().script(run, journal);
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Component, LifecycleOrder,
    ::testing::Values(LifecycleCase{"CreatedActive",
                                    [](SceneRunner& run, Journal& j) {
                                        // Outside a batch, create and enable run while the
                                        // component is being added, hence before "--frame". Start
                                        // waits for the first frame and comes once, ahead of the
                                        // first of two updates.
                                        auto& o = run.scene().CreateObject("A");
                                        Record(o, j);
                                        j.push_back("--frame");
                                        run.Frames(2);
                                    },
                                    {"A:create", "A:enable", "--frame", "A:start", "A:update", "A:update"}},
                      LifecycleCase{"CreatedUnderInactiveParentWaitsForActivation",
                                    [](SceneRunner& run, Journal& j) {
                                        auto& parent = run.scene().CreateObject("P");
                                        // Switched off before the child exists, so the child's
                                        // component is added without any callback. The frame that
                                        // follows records nothing either, which is why
                                        // "--activate" is the first line expected.
                                        parent.SetActive(false);
                                        auto& child = run.scene().CreateObject("C", &parent.GetNode());
                                        Record(child, j);
                                        run.Frames(1);
                                        j.push_back("--activate");
                                        parent.SetActive(true);
                                        run.Frames(1);
                                    },
                                    {"--activate", "C:create", "C:enable", "C:start", "C:update"}},
                      LifecycleCase{"DeactivatingParentDisablesChildrenNodeFirst",
                                    [](SceneRunner& run, Journal& j) {
                                        auto& parent = run.scene().CreateObject("P");
                                        auto& child = run.scene().CreateObject("C", &parent.GetNode());
                                        Record(parent, j);
                                        Record(child, j);
                                        run.Frames(1);
                                        // Drops the setup lines, so the expected list covers only
                                        // the switching.
                                        j.clear();
                                        parent.SetActive(false);
                                        // A frame spent inactive adds no update. No frame follows
                                        // the reactivation, so the enable lines come from
                                        // SetActive itself, and neither create nor start is
                                        // repeated.
                                        run.Frames(1);
                                        parent.SetActive(true);
                                    },
                                    {"P:disable", "C:disable", "P:enable", "C:enable"}},
                      LifecycleCase{"DestroyIsDeferredToTheEndOfTheFrame",
                                    [](SceneRunner& run, Journal& j) {
                                        auto& parent = run.scene().CreateObject("P");
                                        auto& child = run.scene().CreateObject("C", &parent.GetNode());
                                        Record(parent, j);
                                        Record(child, j);
                                        run.Frames(1);
                                        j.clear();
                                        // Only marks the tree: both components still get their
                                        // update in the next frame and are torn down after it,
                                        // disable then destroy for the parent, then the same for
                                        // the child. The second frame shows that nothing more
                                        // arrives.
                                        run.scene().Destroy(parent);
                                        j.push_back("--frame");
                                        run.Frames(2);
                                    },
                                    {"--frame", "P:update", "C:update", "P:disable", "P:destroy", "C:disable",
                                     "C:destroy"}},
                      LifecycleCase{"DisabledComponentGetsNoUpdateButStartsWhenEnabled",
                                    [](SceneRunner& run, Journal& j) {
                                        auto& o = run.scene().CreateObject("A");
                                        auto& r = Record(o, j);
                                        // Comes before the first frame, so disable is recorded
                                        // without a start. The start stays owed and is paid in the
                                        // first frame that finds the component enabled.
                                        r.SetEnabled(false);
                                        run.Frames(1);
                                        r.SetEnabled(true);
                                        run.Frames(1);
                                    },
                                    {"A:create", "A:enable", "A:disable", "A:enable", "A:start", "A:update"}},
                      LifecycleCase{"BatchDelaysCreationUntilTheTreeIsBuilt",
                                    [](SceneRunner& run, Journal& j) {
                                        {
                                            // Holds creation callbacks back until the inner block
                                            // ends. "--built" therefore precedes them all, and
                                            // then each object gets create and enable together, A
                                            // before B.
                                            Scene::Batch batch(run.scene());
                                            auto& a = run.scene().CreateObject("A");
                                            Record(a, j);
                                            auto& b = run.scene().CreateObject("B", &a.GetNode());
                                            Record(b, j);
                                            j.push_back("--built");
                                        }
                                    },
                                    {"--built", "A:create", "A:enable", "B:create", "B:enable"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& p) { return std::string(p.param.name); });

TEST(Component, ExceptionInOneUpdateDoesNotStopTheOthers) {
    Journal j;
    LogCapture log;
    SceneRunner run;
    auto& a = run.scene().CreateObject("A");
    Record(a, j).ThrowInUpdate = true;
    auto& b = run.scene().CreateObject("B");
    Record(b, j);
    run.Frames(1);
    // Both starts run before either update. A's update is journalled before it throws, and B's
    // still follows.
    EXPECT_EQ(j, (Journal{"A:create", "A:enable", "B:create", "B:enable", "A:start", "B:start", "A:update",
                          "B:update"}));
    // Stops the test here if the count is wrong, since the next line indexes the list.
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_EQ(log.Texts(LogLevel::Error)[0], "Recorder on 'A': Update threw: boom");
}

TEST(Component, AnErrorThrownEveryFrameIsLoggedOnceAndCountedWhenItsComponentGoes) {
    Journal j;
    LogCapture log;
    SceneRunner run;
    auto& a = run.scene().CreateObject("A");
    Record(a, j).ThrowInUpdate = true;
    auto& b = run.scene().CreateObject("B");
    Record(b, j).ThrowInUpdate = true;
    // Each component logs its first error only; the other 499 are counted without a line.
    run.Frames(500);
    EXPECT_EQ(log.Texts(LogLevel::Error), (std::vector<std::string>{"Recorder on 'A': Update threw: boom",
                                                                    "Recorder on 'B': Update threw: boom"}));
    log.Clear();
    // Destruction is deferred, so A updates and throws once more in the next frame: 500 + 1 gives
    // the 501 in its closing line.
    run.scene().Destroy(a);
    run.Frames(1);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Recorder on 'A': Update threw: boom (501 times in all)"});
    log.Clear();
    // B also ran in that extra frame, so its total is 501 too, reported here while B is still
    // alive.
    run.scene().ReportRepeatedErrors(); // as a run does at its end
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"Recorder on 'B': Update threw: boom (501 times in all)"});
}

TEST(Component, OnlyComponentsOverridingUpdateAreVisited) {
    struct Quiet : Component {};
    struct Busy : Component {
        void Update() override {}
    };
    // Decided from the type at compile time: merely inheriting Update does not count as overriding
    // it. A wrong answer stops the build.
    static_assert(!OverridesUpdate<Quiet>);
    static_assert(OverridesUpdate<Busy>);
    static_assert(OverridesUpdate<Recorder>);
}

} // namespace
