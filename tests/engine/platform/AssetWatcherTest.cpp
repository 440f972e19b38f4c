/*
 * Checks that a folder watcher reports changed files by their path under the root, on the next
 * Poll and only once. The same sequence of disk changes runs against both methods, since the
 * result must not depend on how a change is noticed.
 */
#include "engine/platform/AssetWatcher.h"

#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

TEST(AssetWatcher, SeesWritesRenamesDeletesAndNewFoldersByInotifyAndByPoll) {
    using Files = std::vector<std::string>;
    for (const AssetWatcher::Method method : {AssetWatcher::Method::Best, AssetWatcher::Method::Poll}) {
        SCOPED_TRACE(method == AssetWatcher::Method::Poll ? "poll" : "best");
        const TempFolder root("watch-test");
        (void)root.Write("Levels/Level1.json", "{}");
        (void)root.Write("Old.mat", "shader Lit\n");
        AssetWatcher watcher(root.Root(), method);
        watcher.PollEvery = 1;
        if (method == AssetWatcher::Method::Best) {
            EXPECT_TRUE(watcher.UsesInotify());
        }
        // Files that were there before the watcher started are its baseline and are not reported.
        EXPECT_EQ(watcher.Poll(), Files{});

        (void)root.Write("Levels/Level1.json", "{\"name\": \"L\"}");
        EXPECT_EQ(watcher.Poll(), Files{"Levels/Level1.json"});

        // An editor's save: a hidden temporary file renamed over the target; only the target is told.
        (void)root.Write("Levels/.Level1.json.swp", "{\"name\": \"Saved\"}");
        fs::rename(root.Root() / "Levels/.Level1.json.swp", root.Root() / "Levels/Level1.json");
        (void)root.Write("Levels/Level1.json~", "backup");
        EXPECT_EQ(watcher.Poll(), Files{"Levels/Level1.json"});

        fs::remove(root.Root() / "Old.mat");
        (void)root.Write("New/Deep/Crate.json", "{}");
        // One poll tells of both the deletion and the new file two folders down. The new file
        // comes first although it was written after the deletion.
        EXPECT_EQ(watcher.Poll(), (Files{"New/Deep/Crate.json", "Old.mat"}));
        (void)root.Write("New/Deep/Crate.json", "{\"name\": \"Crate\"}");
        EXPECT_EQ(watcher.Poll(), Files{"New/Deep/Crate.json"}) << "a folder made later is watched too";
        EXPECT_EQ(watcher.Poll(), Files{});
    }
}
