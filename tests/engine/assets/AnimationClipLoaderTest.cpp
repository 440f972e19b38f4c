/*
 * Checks the loading of animation clips from .anim files, first a good one and then one with
 * several bad entries. The fixture points the scene's store at a temporary folder, and each test
 * writes its text there before it loads. For the bad file the places of the problems are collected
 * and compared as a list, and their wording is left open.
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
    void write(const char* name, const char* text) { (void)mRoot.Write(std::string("Anims/") + name, text); }
    ResourceStore& store() { return mRun.scene().Service<ResourceStore>(); }

    SceneRunner mRun;
    TempFolder mRoot{"clips"};
};

TEST_F(AnimationClipLoader, ReadsTracksEventsAndLength) {
    // The events are written in descending time, 0.6 before 0.3, so HandActive can come first only
    // if the loader sorts them.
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
    // Axis names are stored as indices, and "x" is expected as 0.
    EXPECT_EQ(clip->Tracks()[0].Axis, 0);
    EXPECT_FLOAT_EQ(clip->Tracks()[0].Values.Evaluate(0.5f), -90.0f);
    ASSERT_EQ(clip->Events().size(), 2u);
    EXPECT_EQ(clip->Events()[0].Function, "HandActive"); // sorted by time
}

TEST_F(AnimationClipLoader, ReportsEachBadEntryWithItsPlaceInTheFile) {
    // Each track has one fault and is otherwise valid: an unknown property, then an unknown axis,
    // then a key with a time but no value. A problem at one track must therefore not stop the
    // reading of the next.
    write("Bad.anim", R"({
        "tracks": [{"path": "A", "property": "Scale", "axis": "x", "curve": {"keys": [[0, 1]]}},
                   {"path": "A", "property": "LocalPosition", "axis": "w", "curve": {"keys": [[0, 1]]}},
                   {"path": "A", "property": "LocalPosition", "axis": "y", "curve": {"keys": [[0]]}}],
        "events": [{"time": "soon", "function": "Go"}]
    })");
    LoadResult<AnimationClip> result = store().TryLoad<AnimationClip>("Anims/Bad");
    EXPECT_FALSE(result);
    std::vector<std::string> where;
    for (const AssetProblem& p : result.Problems)
        where.push_back(p.Where);
    EXPECT_EQ(where, (std::vector<std::string>{"$.tracks[0].property", "$.tracks[1].axis",
                                               "$.tracks[2].curve.keys[0]", "$.events[0]"}));
    // File holds the path under the root with the extension added, although the load asked for
    // "Anims/Bad".
    EXPECT_EQ(result.Problems.front().File, "Anims/Bad.anim");
}

} // namespace
