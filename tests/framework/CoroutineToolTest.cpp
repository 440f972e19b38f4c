/*
 * Pins down the order and timing rules of the CoroutineTool scheduler. For the table cases, Setup
 * queues work before the first frame, Before can add more ahead of a given frame, and the
 * callbacks write a journal that is compared line by line along with the error log. Within a frame
 * the steps run in the order keyed actions, ticks, frame updates, delayed calls, and several cases
 * build on that. The separate tests cover the host object, the lifetime of a scheduler,
 * StopAllCoroutine, exceptions raised to the caller and engine coroutines.
 */
#include "framework/CoroutineTool.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "framework/CoroutineHost.h"
#include "framework/DontDestroy.h"
#include "tests/common/SceneRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;

/// What a case sees: the scheduler, and a journal whose lines carry the frame they were written in.
struct Ctx {
    CoroutineTool& Tool;
    Lines Out;
    int Frame = 0;
    void Note(const std::string& what) { Out.push_back(std::to_string(Frame) + ":" + what); }
    // The action copies the text but points back to this Ctx, which must therefore stay in place
    // for as long as frames are run.
    std::function<void()> Noting(const std::string& what) {
        return [this, what] { Note(what); };
    }
};

// One row of the table. The journal must match Expected in full, order included, and a row with
// empty Errors also demands that no error was logged.
struct SchedulerCase {
    const char* Name;
    int Frames;
    std::function<void(Ctx&)> Setup;       // before the first frame
    std::function<void(Ctx&, int)> Before; // before each frame (1-based), optional
    Lines Expected;
    Lines Errors; // error log lines
    // The row that overrides this uses 0.25 because two such frames add up to exactly 0.5 s, with
    // no rounding, so its delay of 0.5 s is due in frame 2.
    float FrameSeconds = SceneRunner::kFrame;
};

// GoogleTest finds this by argument lookup and prints the name of the row in its messages instead
// of the raw bytes.
void PrintTo(const SchedulerCase& c, std::ostream* os) {
    *os << c.Name;
}

std::string Str(const Any& a) {
    return a.has_value() ? std::any_cast<std::string>(a) : std::string("<none>");
}

// The error line expected when a callback throws "boom". It is compared as a whole, so the names
// of the host and its object are part of it.
const char* const kThrew = "CoroutineHost on 'CoroutineTool': Update threw: boom";

const SchedulerCase kCases[] = {
    {"TwoStartsUnderOneKeyKeepTheLatest",
     2,
     [](Ctx& c) {
         c.Tool.StartCoroutine("k", c.Noting("f"));
         // Both starts are still waiting when frame 1 begins, so the later one replaces the
         // earlier one and no error is logged.
         c.Tool.StartCoroutine("k", c.Noting("g"));
     },
     nullptr,
     {"1:g", "2:g"},
     {}},
    {"StartOfARunningKeyLogsTheBareKeyAndKeepsTheOldAction",
     3,
     [](Ctx& c) { c.Tool.StartCoroutine("entering", c.Noting("f")); },
     [](Ctx& c, int frame) {
         // By frame 2 the key is running, not waiting, so this start is dropped and f goes on.
         if (frame == 2) c.Tool.StartCoroutine("entering", c.Noting("g"));
     },
     {"1:f", "2:f", "3:f"},
     {"entering"}},
    {"SelfStoppingActionFinishesItsCallAndDoesNotRunAgain",
     3,
     [](Ctx& c) {
         c.Tool.StartCoroutine("k", [&c] {
             c.Note("run");
             // Stopping from inside does not cut the call short: the next line is still written,
             // and frames 2 and 3 stay empty.
             c.Tool.StopCoroutine("k");
             c.Note("after stop");
         });
     },
     nullptr,
     {"1:run", "1:after stop"},
     {}},
    {"StopThenStartInOneFrameRunsTheNewAction",
     3,
     [](Ctx& c) { c.Tool.StartCoroutine("k", c.Noting("f")); },
     [](Ctx& c, int frame) {
         if (frame != 2) return;
         c.Tool.StopCoroutine("k");
         c.Tool.StartCoroutine("k", c.Noting("g"));
     },
     {"1:f", "2:g", "3:g"},
     {}},
    {"StartThenStopInOneFrameRunsTheNewAction",
     3,
     [](Ctx& c) { c.Tool.StartCoroutine("k", c.Noting("f")); },
     [](Ctx& c, int frame) {
         if (frame != 2) return;
         // Reversing the two calls gives the same journal as stopping first. The stop hits the
         // running f and leaves the waiting g alone, and the key is free in time for g, so no
         // error is logged.
         c.Tool.StartCoroutine("k", c.Noting("g"));
         c.Tool.StopCoroutine("k");
     },
     {"1:f", "2:g", "3:g"},
     {}},
    {"NewKeyRunsInThePlaceOfTheLastStoppedOne",
     2,
     [](Ctx& c) {
         for (const char* k : {"a", "b", "c"})
             c.Tool.StartCoroutine(k, c.Noting(k));
     },
     [](Ctx& c, int frame) {
         if (frame != 2) return;
         c.Tool.StopCoroutine("b");
         // The new key takes the place b had, so d runs between a and c and not at the end.
         c.Tool.StartCoroutine("d", c.Noting("d"));
     },
     {"1:a", "1:b", "1:c", "2:a", "2:d", "2:c"},
     {}},
    {"StepsRunInPassOrder",
     1,
     [](Ctx& c) {
         // The four kinds are queued in the reverse of the order they run in, so the journal
         // cannot match merely by following the order of the calls.
         c.Tool.CallMethodAfterSeconds([&c](const Any&) { c.Note("delayed"); }, {}, 0.0f);
         c.Tool.StartMonoUpdate("m", [&c](const Any&, const Any&, float) { c.Note("frame update"); }, {}, {});
         c.Tool.StartUpdate("t",
                            [&c](const Any&) {
                                c.Note("tick");
                                return false;
                            },
                            nullptr, {});
         c.Tool.StartCoroutine("k", c.Noting("keyed"));
     },
     nullptr,
     {"1:keyed", "1:tick", "1:frame update", "1:delayed"},
     {}},
    {"DelayedCallRunsOnceWhenItsRealTimeHasComeEvenWithTimeStopped",
     120,
     [](Ctx& c) {
         // With scaled time stopped, the delay can only come due on real time: 1.5 s at 60 frames
         // a second is frame 90. The 30 frames after it would show a second run.
         Time::SetTimeScale(0.0f);
         c.Tool.CallMethodAfterSeconds([&c](const Any& p) { c.Note("delayed:" + Str(p)); }, std::string("v"),
                                       1.5f);
     },
     nullptr,
     {"90:delayed:v"},
     {}},
    {"DelayedCallIsDueWhenTheElapsedTimeEqualsItsDelay",
     3,
     [](Ctx& c) { c.Tool.CallMethodAfterSeconds([&c](const Any&) { c.Note("delayed"); }, {}, 0.5f); },
     nullptr,
     {"2:delayed"},
     {},
     0.25f},
    {"ZeroDelayQueuedFromADelayedCallRunsInTheSameStep",
     2,
     [](Ctx& c) {
         c.Tool.CallMethodAfterSeconds(
             [&c](const Any&) {
                 c.Note("outer");
                 // Queued while the delayed calls are being run, and still picked up in that same
                 // step and not a frame later.
                 c.Tool.CallMethodAfterSeconds([&c](const Any& p) { c.Note("inner:" + Str(p)); }, {}, 0.0f);
             },
             {}, 0.0f);
     },
     nullptr,
     {"1:outer", "1:inner:<none>"},
     {}},
    {"TickEndingInItsFirstPassIsGoneBeforeTheFrameUpdates",
     2,
     [](Ctx& c) {
         c.Tool.StartUpdate(
             "t",
             [&c](const Any& p) {
                 c.Note("check:" + Str(p));
                 // Returning true ends the tick; its stop callback then runs in the same pass with
                 // the same parameter.
                 return true;
             },
             [&c](const Any& p) { c.Note("stop:" + Str(p)); }, std::string("p"));
         // Re-using the key from a frame update only works once the tick has been removed.
         c.Tool.StartMonoUpdate("m",
                                [&c](const Any&, const Any&, float) {
                                    // Without this check the start would be repeated in frame 2,
                                    // when the key is taken again.
                                    if (c.Frame != 1) return;
                                    // A taken key makes StartUpdate throw, so "key free" is
                                    // reached only if the finished tick is already gone. The ticks
                                    // of frame 1 are over by now, so the new one is first checked
                                    // in frame 2.
                                    c.Tool.StartUpdate("t",
                                                       [&c](const Any&) {
                                                           c.Note("check again");
                                                           return false;
                                                       },
                                                       nullptr, {});
                                    c.Note("key free");
                                },
                                {}, {});
     },
     nullptr,
     {"1:check:p", "1:stop:p", "1:key free", "2:check again"},
     {}},
    {"FrameUpdateStoppingItselfGoesAtTheEndOfItsStep",
     2,
     [](Ctx& c) {
         c.Tool.StartMonoUpdate(
             "m",
             [&c](const Any& a, const Any& b, float dt) {
                 // The step is written as a rounded count of sixtieths: 1/60 s gives 1 + 0.5, cut
                 // to 1.
                 c.Note("m:" + Str(a) + Str(b) + ":" + std::to_string(int(dt * 60 + 0.5f)));
                 // The stop is applied when the step ends. The watcher, later in the same step,
                 // still sees the key (1), while the delayed call after the step no longer does
                 // (0).
                 c.Tool.StopMonoUpdate("m");
             },
             std::string("a"), std::string("b"));
         c.Tool.StartMonoUpdate("watch",
                                [&c](const Any&, const Any&, float) {
                                    c.Note("watch:" + std::to_string(c.Tool.cheakUpdateKey("m")));
                                },
                                {}, {});
         c.Tool.CallMethodAfterSeconds(
             [&c](const Any&) { c.Note("after:" + std::to_string(c.Tool.cheakUpdateKey("m"))); }, {}, 0.0f);
     },
     nullptr,
     {"1:m:ab:1", "1:watch:1", "1:after:0", "2:watch:0"},
     {}},
    {"ThrowingCallbackEndsThePassAndItsRemovalsWaitForALaterPass",
     3,
     [](Ctx& c) {
         c.Tool.StartUpdate(
             "t1",
             [&c](const Any&) {
                 c.Note("check1");
                 // The tick is finished in frame 1 and its stop callback runs, but the throw from
                 // t2 ends the pass before t1 is removed. So t1 is checked and stopped a second
                 // time in frame 2.
                 return true;
             },
             [&c](const Any&) { c.Note("stop1"); }, {});
         c.Tool.StartUpdate("t2",
                            [&c](const Any&) -> bool {
                                // Limited to frame 1 so that the next pass can complete. The throw
                                // also skips the later steps, which is why "m" is missing from
                                // frame 1.
                                if (c.Frame == 1) throw std::runtime_error("boom");
                                return false;
                            },
                            nullptr, {});
         c.Tool.StartMonoUpdate("m", [&c](const Any&, const Any&, float) { c.Note("m"); }, {}, {});
     },
     nullptr,
     {"1:check1", "1:stop1", "2:check1", "2:stop1", "2:m", "3:m"},
     {kThrew}},
    {"ThrowingDelayedCallKeepsTheCallsThatRanBeforeItForALaterPass",
     3,
     [](Ctx& c) {
         // Runs in frame 1 but stays queued, because the throw that follows ends the step before
         // finished calls are removed. It runs again in frame 2, and by frame 3 both calls are
         // gone.
         c.Tool.CallMethodAfterSeconds([&c](const Any&) { c.Note("d1"); }, {}, 0.0f);
         c.Tool.CallMethodAfterSeconds(
             [&c](const Any&) {
                 if (c.Frame == 1) throw std::runtime_error("boom");
                 c.Note("d2");
             },
             {}, 0.0f);
     },
     nullptr,
     {"1:d1", "2:d1", "2:d2"},
     {kThrew}},
};

class SchedulerCases : public ::testing::TestWithParam<SchedulerCase> {};

TEST_P(SchedulerCases, Journal) {
    const SchedulerCase& tc = GetParam();
    LogCapture log;
    SceneRunner run;
    // The scene runner has to exist first, because Instance() makes its host in the current scene.
    Ctx ctx{CoroutineTool::Instance(), {}};
    tc.Setup(ctx);
    for (int f = 1; f <= tc.Frames; ++f) {
        // Set ahead of Before and the callbacks, which stamp their lines with it.
        ctx.Frame = f;
        if (tc.Before) tc.Before(ctx, f);
        run.Frames(1, tc.FrameSeconds);
    }
    EXPECT_EQ(ctx.Out, tc.Expected);
    EXPECT_EQ(log.Texts(LogLevel::Error), tc.Errors);
}

// The row names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(CoroutineTool, SchedulerCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<SchedulerCase>& p) { return p.param.Name; });

TEST(CoroutineTool, FirstReadMakesAHostThatSurvivesLevelLoads) {
    SceneRunner run;
    CoroutineTool& tool = CoroutineTool::Instance();
    EXPECT_EQ(&CoroutineTool::Instance(), &tool);
    SceneObject* host = run.scene().Find("CoroutineTool");
    ASSERT_NE(host, nullptr);
    EXPECT_NE(host->GetComponent<DontDestroy>(), nullptr);
    EXPECT_NE(host->GetComponent<CoroutineHost>(), nullptr);
    // One object in total, so the second call to Instance() did not make another host.
    EXPECT_EQ(run.scene().ObjectCount(), 1u);

    int calls = 0;
    tool.StartCoroutine("k", [&] { ++calls; });
    run.Frames(1);
    run.scene().UnloadAll();
    run.Frames(2);
    EXPECT_EQ(run.scene().Find("CoroutineTool"), host);
    // One call before the unload and two after it: the running action survives along with its
    // host.
    EXPECT_EQ(calls, 3);
}

TEST(CoroutineTool, EachSceneHasItsOwnScheduler) {
    int calls = 0;
    {
        // The block ends the first scene before the second begins, while the action under "k" is
        // still running.
        SceneRunner first;
        CoroutineTool::Instance().StartCoroutine("k", [&] { ++calls; });
        first.Frames(1);
    }
    SceneRunner second;
    CoroutineTool::Instance();
    second.Frames(2);
    // Had the action carried over, the two frames of the second scene would have raised the count
    // to 3.
    EXPECT_EQ(calls, 1);
    EXPECT_NE(second.scene().Find("CoroutineTool"), nullptr);
}

TEST(CoroutineTool, StopAllRemovesRunningActionsAtOnceButNotPendingStarts) {
    SceneRunner run;
    CoroutineTool& tool = CoroutineTool::Instance();
    Lines out;
    tool.StartCoroutine("a", [&] { out.push_back("a"); });
    run.Frames(1);
    tool.StartCoroutine("b", [&] { out.push_back("b"); });
    // At this point a is running and b is still waiting for its first frame. So a is removed
    // before it can run again, while b starts in the next frame.
    tool.StopAllCoroutine();
    run.Frames(1);
    EXPECT_EQ(out, (Lines{"a", "b"}));
}

TEST(CoroutineTool, TakenKeysAndMapsBeingWalkedRaiseToTheCaller) {
    SceneRunner run;
    CoroutineTool& tool = CoroutineTool::Instance();
    auto never = [](const Any&) { return false; };
    tool.StartUpdate("t", never, nullptr, {});
    EXPECT_THROW(tool.StartUpdate("t", never, nullptr, {}), std::invalid_argument);

    tool.StartMonoUpdate("m", nullptr, {}, {});
    tool.StopMonoUpdate("m");
    // A stop that has not been applied yet still holds the key.
    EXPECT_THROW(tool.StartMonoUpdate("m", nullptr, {}, {}), std::invalid_argument);
    // Applies the waiting stop, after which the key can be used again.
    run.Frames(1);
    EXPECT_NO_THROW(tool.StartMonoUpdate("m", nullptr, {}, {}));

    LogCapture log;
    // Here the stop comes while the running actions are being walked. The test finds the failure
    // as a single entry in the error log, not as an exception from run.Frames.
    tool.StartCoroutine("k", [&] { tool.StopAllCoroutine(); });
    run.Frames(1);
    ASSERT_EQ(log.Texts(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(log.Contains("StopAllCoroutine called from a callback"));
}

// Takes the list by reference and writes to it again after the wait, so the list must outlive the
// routine.
Routine TwoSteps(Lines& out) {
    out.push_back("begin");
    co_await WaitEndOfFrame{};
    out.push_back("end of frame");
}

TEST(CoroutineTool, EngineCoroutineRunsOnTheHost) {
    SceneRunner run;
    Lines out;
    RoutineHandle h = CoroutineTool::Instance().StartEngineCoroutine(TwoSteps(out));
    EXPECT_NE(h.Id, 0u);
    // The routine runs up to its first wait inside the start call, before a frame has passed; the
    // rest follows at the end of the next frame.
    EXPECT_EQ(out, (Lines{"begin"}));
    run.Frames(1);
    EXPECT_EQ(out, (Lines{"begin", "end of frame"}));
}

} // namespace
