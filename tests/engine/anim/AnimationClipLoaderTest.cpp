/*
 * Checks how JSON text becomes an AnimationClip and how faults in that text are reported. Each
 * test writes a .anim file into the temporary folder that SetUp made the store's assets root, then
 * asks for it by its path without the extension. The test of a good file uses Load and reads the
 * clip back, while the tests of bad files use TryLoad, which returns the problems as values that
 * can be compared. The store is a service of the runner's scene, so the root must be set on that
 * scene before anything is loaded.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/assets/ResourceStore.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class AnimationClipLoader : public ::testing::Test {
protected:
    void SetUp() override { mRun.scene().Service<ResourceStore>().SetRoot(mRoot.Root()); }
    // The name carries the extension here, while the loads leave it out: "Strike.anim" is written
    // as Anims/Strike.anim and loaded as "Anims/Strike".
    void write(const char* name, const char* text) { (void)mRoot.Write(std::string("Anims/") + name, text); }
    ResourceStore& store() { return mRun.scene().Service<ResourceStore>(); }

    SceneRunner mRun;
    TempFolder mRoot{"clips"};
};

TEST_F(AnimationClipLoader, ReadsTracksEventsAndLength) {
    // The later event, at 0.6, comes first in the text, so the check of Events()[0] below fails if
    // the loader keeps file order. The // line inside the JSON also makes the load depend on
    // comments being accepted.
    write("Strike.anim", R"({
        // the boss's strike
        "name": "Strike", "loop": true, "length": 1.0,
        "tracks": [{"path": "Arm", "property": "LocalEuler", "axis": "x",
                    "curve": {"keys": [[0, 0], [0.5, -90], [1, 0]]}}],
        "events": [{"time": 0.6, "function": "HandInActive"}, {"time": 0.3, "function": "HandActive"}]
    })");
    auto clip = store().Load<AnimationClip>("Anims/Strike");
    EXPECT_EQ(clip->Name(), "Strike");
    EXPECT_TRUE(clip->Loop());
    EXPECT_FLOAT_EQ(clip->Length(), 1.0f);
    ASSERT_EQ(clip->Tracks().size(), 1u);
    EXPECT_EQ(clip->Tracks()[0].Path, "Arm");
    EXPECT_EQ(clip->Tracks()[0].Target, AnimationClip::Property::LocalEuler);
    EXPECT_EQ(clip->Tracks()[0].Axis, 0);
    // 0.5 is the time of a key, so the expected -90 does not depend on how the curve interpolates
    // between keys.
    EXPECT_FLOAT_EQ(clip->Tracks()[0].Values.Evaluate(0.5f), -90.0f);
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].Function, "HandActive"); // sorted by time
}

// Every fault of a file is reported, each with its JSON path, in the wording templates use for the same
// fault.
TEST_F(AnimationClipLoader, ReportsEveryBadEntryWithItsPlaceInTheFile) {
    // The first track has four faults of its own: property, axis, the one-number key and the wrap
    // name. Its second key, [1, 2], is valid and must not add a line. The misspelt "lenght" stands
    // last in the text but is expected first in the report, ahead of the bad name.
    write("Bad.anim", R"({
        "name": 7,
        "tracks": [{"path": "A", "property": "Scale", "axis": "w", "curve": {"keys": [[0], [1, 2]], "post": "Bounce"}},
                   {"path": "A", "property": "LocalPosition", "axis": "y", "curve": {"keys": []}}],
        "events": [{"time": "soon", "function": "Go"}, {"time": 1}],
        "lenght": 2
    })");
    LoadResult<AnimationClip> result = store().TryLoad<AnimationClip>("Anims/Bad");
    EXPECT_FALSE(result);
    std::vector<std::string> lines;
    for (const AssetProblem& p : result.Problems)
        lines.push_back(p.ToString());
    // Whole vectors are compared, so an extra, missing or reordered problem fails the test as
    // surely as a changed wording.
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  "Anims/Bad.anim: error: $.lenght: unknown key 'lenght'; a clip has name, loop, length, "
                  "tracks, events",
                  "Anims/Bad.anim: error: $.name: expected a string, got 7 (a number)",
                  "Anims/Bad.anim: error: $.tracks[0].property: unknown name 'Scale' for track property; its "
                  "names are "
                  "LocalPosition, LocalEuler, LocalScale",
                  "Anims/Bad.anim: error: $.tracks[0].axis: unknown name 'w' for axis; its names are x, y, z",
                  "Anims/Bad.anim: error: $.tracks[0].curve.keys[0]: expected [time, value] or [time, value, "
                  "in, out], "
                  "got "
                  "[0] (an array)",
                  "Anims/Bad.anim: error: $.tracks[0].curve.post: unknown name 'Bounce' for Curve::Wrap; its "
                  "names are "
                  "Hold, Loop, PingPong",
                  "Anims/Bad.anim: error: $.tracks[1].curve.keys: a track's curve needs at least one key",
                  "Anims/Bad.anim: error: $.events[0].time: expected seconds, got \"soon\" (a string)",
                  "Anims/Bad.anim: error: $.events[1].function: an event needs \"function\"",
              }));
}

// The colon after "loop" is missing on the third line of the text, which is why Line must be 3.
TEST_F(AnimationClipLoader, MalformedJsonIsReportedWithLineAndColumn) {
    write("Broken.anim", "{\n  \"name\": \"Strike\",\n  \"loop\" true\n}");
    LoadResult<AnimationClip> result = store().TryLoad<AnimationClip>("Anims/Broken");
    ASSERT_EQ(result.Problems.size(), 1u);
    EXPECT_EQ(result.Problems[0].Line, 3);
    // rfind with start position 0 can match only at the beginning, so 0 means the reason starts
    // with this text. The parser's further detail after it is left open.
    EXPECT_EQ(result.Problems[0].Reason.rfind("malformed JSON: syntax error while parsing object", 0), 0u)
        << result.Problems[0].Reason;
}

} // namespace
