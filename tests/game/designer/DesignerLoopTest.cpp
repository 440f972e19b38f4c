// The designer's loop played headless with --watch: the test edits the files of a copy of the shipped assets
// between two frames, as an editor would, and looks at the scene and the overlay after the next one.

#include "game/designer/DesignerLoop.h"

#include "engine/assets/ResourceStore.h"
#include "engine/core/Handle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/platform/App.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Texture2D.h"
#include "framework/UIManager.h"
#include "game/flow/Controller.h"
#include "game/flow/GameManager.h"
#include "tests/common/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, so text read here and written back gives the same
// bytes. A file that cannot be opened reads as an empty string.
std::string read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the whole text is in the
// file before the next frame is played.
void write(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// Serves as the message of failing checks. Lines are grouped by level, all Info before all Error,
// so their order is not the order in time.
std::string everything(const LogCapture& log) {
    std::string out;
    for (const std::string& line : log.Texts(LogLevel::Info))
        out += line + "\n";
    for (const std::string& line : log.Texts(LogLevel::Error))
        out += line + "\n";
    return out;
}

/// `text` with its first `from` replaced by `to`; fails the test when there is none.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    // EXPECT rather than ASSERT, since ASSERT can only be used where the function returns void.
    // Without a match the text comes back unchanged and the test goes on, already failed.
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

/// Runs its steps at the end of the frames they are keyed by.
class Script : public AppObserver {
public:
    using Step = std::function<void(App&)>;
    explicit Script(std::map<uint64_t, Step> steps) : mSteps(std::move(steps)) {}
    // Acts between two frames: an edit made at the end of frame 10 can first be noticed in frame
    // 11. A frame without an entry does nothing.
    void OnFrameEnd(App& app) override {
        if (auto it = mSteps.find(app.Frame()); it != mSteps.end()) it->second(app);
    }

private:
    std::map<uint64_t, Step> mSteps;
};

class DesignerLoopTest : public ::testing::Test {
protected:
    // The tests overwrite and delete assets, so each one works on its own copy. mAssets is a
    // member and therefore exists before this body runs.
    DesignerLoopTest() {
        fs::copy(ResourceStore::DefaultRoot(), mAssets.Root(), fs::copy_options::recursive);
    }

    fs::path File(const std::string& relative) const { return mAssets.Root() / relative; }

    /// Plays `frames` frames of the game headless, watching the copy, with `steps` at the ends of frames.
    int Play(uint64_t frames, std::map<uint64_t, Script::Step> steps, const std::string& screenshot = {}) {
        AppOptions options;
        options.Headless = true;
        options.Watch = true;
        options.ScenePath = "Scenes/Game";
        options.AssetsDir = mAssets.Root().string();
        options.Frames = frames;
        if (!screenshot.empty()) {
            options.ScreenshotPath = screenshot;
            // The small size keeps the picture quick to scan, and the pixel threshold in the
            // material and shader test is computed from these same two numbers, so change them
            // together.
            options.Size = Vec2(108, 192);
        }
        App app(std::move(options));
        auto loop = std::make_unique<DesignerLoop>();
        // The raw pointer is taken before the move, which leaves the local loop null. The app owns
        // the DesignerLoop, and the app ends with this function, so only steps may use Loop, not
        // the checks after Play.
        Loop = loop.get();
        app.AddObserver(std::move(loop));
        app.AddObserver(std::make_unique<Script>(std::move(steps)));
        return app.Run();
    }

    TempFolder mAssets{"designer-loop"};
    LogCapture mLog;
    DesignerLoop* Loop = nullptr; // while Play runs
};

// Both constants are tied to the shipped level: kSpeed must occur in it letter for letter, or
// replaced() fails the tests that use it.
const std::string kLevel = "Levels/Level1.json";
const std::string kSpeed = "\"Speed\": 6.5";

} // namespace

TEST_F(DesignerLoopTest, AValidLevelEditRestartsTheLevelWithTheNewValue) {
    Handle<Controller> before; // a handle tells when its object is gone; an address may be reused
    float speedAfter = 0;
    bool sameAfter = true;
    std::string problems = "not looked at";
    // The edit comes at the end of frame 10 and the look at the end of frame 12, which leaves the
    // loop two frames to notice the file and rebuild the level.
    Play(40, {{10,
               [&](App&) {
                   before = Controller::Instance;
                   write(File(kLevel), replaced(read(File(kLevel)), kSpeed, "\"Speed\": 9.25"));
               }},
              {12, [&](App&) {
                   speedAfter = Controller::Instance->Speed;
                   sameAfter = before.Get() && Controller::Instance.Get() == before.Get();
                   problems = Loop->Problems();
               }}});
    // Exact comparison works because 9.25, like the other speeds in these tests, has an exact
    // binary form.
    EXPECT_EQ(speedAfter, 9.25f);
    EXPECT_FALSE(sameAfter) << "the level was built again";
    EXPECT_EQ(problems, "");
    EXPECT_TRUE(mLog.Contains("watch: reloaded Levels/Level1.json")) << everything(mLog);
    EXPECT_TRUE(mLog.Contains("watch: level 1 restarts")) << everything(mLog);
    EXPECT_EQ(mLog.Texts(LogLevel::Error), std::vector<std::string>())
        << "the new level plays on its own nodes";
}

TEST_F(DesignerLoopTest, AnInvalidEditKeepsTheOldLevelAndTheOverlayNamesTheFileAndFieldUntilFixed) {
    const std::string good = read(File(kLevel));
    Handle<Controller> before; // a handle tells when its object is gone; an address may be reused
    bool same = false;
    float speed = 0;
    std::string shown, afterFix;
    Play(40, {{10,
               [&](App&) {
                   before = Controller::Instance;
                   // A string where a number belongs keeps the JSON well formed, so the error has
                   // to come from checking the field, not from parsing.
                   write(File(kLevel), replaced(good, kSpeed, "\"Speed\": \"fast\""));
               }},
              {12,
               [&](App&) {
                   // before.Get() comes first because two empty handles would compare equal and
                   // pass for a level that survived.
                   same = before.Get() && Controller::Instance.Get() == before.Get();
                   speed = Controller::Instance->Speed;
                   shown = Loop->Problems();
                   // Repairs the file only after the overlay's text is stored, so that one run
                   // covers both the error and its going away.
                   write(File(kLevel), good);
               }},
              {14, [&](App&) { afterFix = Loop->Problems(); }}});
    EXPECT_TRUE(same) << "the level plays on";
    EXPECT_EQ(speed, 6.5f);
    // 15:9 is the line and column the overlay gives for Speed in the shipped level. Adding or
    // removing lines above that field means changing it here too.
    EXPECT_NE(shown.find("Levels/Level1.json:15:9: error: $.components[0].fields.Speed: "), std::string::npos)
        << shown;
    EXPECT_EQ(afterFix, "") << "the overlay goes when the file is fixed";
}

TEST_F(DesignerLoopTest, AnEditorsSaveThroughATemporaryFileAndARenameIsSeen) {
    float speed = 0;
    Play(30, {{10,
               [&](App&) {
                   // The new text goes to another name in the same folder, and the rename then
                   // puts it in place of the level. The level file itself is never opened for
                   // writing.
                   const fs::path temp = File("Levels/.Level1.json.swp");
                   write(temp, replaced(read(File(kLevel)), kSpeed, "\"Speed\": 7.75"));
                   fs::rename(temp, File(kLevel));
               }},
              {12, [&](App&) { speed = Controller::Instance->Speed; }}});
    EXPECT_EQ(speed, 7.75f);
}

TEST_F(DesignerLoopTest, DeletingAFileALevelNeedsIsAnOverlayErrorNotACrash) {
    // Read up front, as the step at frame 12 has to bring the file back after it was deleted.
    const std::string crate = read(File("Prefabs/Props/Crate.json"));
    Handle<Controller> before; // a handle tells when its object is gone; an address may be reused
    bool same = false;
    std::string shown, restored;
    const int code = Play(30, {{10,
                                [&](App&) {
                                    before = Controller::Instance;
                                    fs::remove(File("Prefabs/Props/Crate.json"));
                                }},
                               {12,
                                [&](App&) {
                                    same = before.Get() && Controller::Instance.Get() == before.Get();
                                    shown = Loop->Problems();
                                    write(File("Prefabs/Props/Crate.json"), crate);
                                }},
                               {14, [&](App&) { restored = Loop->Problems(); }}});
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(same);
    // The level was not edited, yet the error is expected under its name, because it refers to the
    // crate. The asset is named without its .json ending.
    EXPECT_NE(shown.find("Levels/Level1.json:"), std::string::npos) << shown;
    EXPECT_NE(shown.find("missing asset 'Prefabs/Props/Crate'"), std::string::npos) << shown;
    EXPECT_EQ(restored, "");
}

TEST_F(DesignerLoopTest, AnOpenWindowsTemplateReopensItWiredAgain) {
    Handle<UIBase> before;
    bool reopened = false;
    Play(30,
         {{10,
           [&](App&) {
               before = Handle<UIBase>(UIManager::Instance().GetUI("GameUI"));
               // A trailing newline changes the file but not what the JSON says, so the window
               // reopens because of the edit alone.
               write(File("Prefabs/UI/GameUI.json"), read(File("Prefabs/UI/GameUI.json")) + "\n");
           }},
          {12, [&](App&) { reopened = !before.Get() && UIManager::Instance().GetUI("GameUI") != nullptr; }}});
    EXPECT_TRUE(reopened) << "the old window is gone and a new one is open";
    EXPECT_TRUE(mLog.Contains("watch: window GameUI opens again")) << everything(mLog);
    EXPECT_EQ(mLog.Texts(LogLevel::Error), std::vector<std::string>());
}

TEST_F(DesignerLoopTest, TheScenesTemplateLoadsTheSceneAgainOnTheLevelBeingPlayed) {
    Handle<GameManager> before;
    bool newManager = false;
    std::string level;
    bool gameUiOpen = false;
    // Level 2 is loaded first because the game starts on level 1: a reload that forgot the current
    // level would otherwise go unnoticed.
    Play(40, {{5, [&](App&) { GameManager::Instance->LoadLevel(2); }},
              {10,
               [&](App&) {
                   before = GameManager::Instance;
                   write(File("Scenes/Game.json"), read(File("Scenes/Game.json")) + "\n");
               }},
              {14, [&](App&) {
                   newManager = !before.Get() && GameManager::Instance.Get();
                   // With no controller the name stays empty, so the check below fails instead of
                   // the step dereferencing null.
                   if (const Controller* c = Controller::Instance.Get()) level = c->GetSceneObject().Name();
                   gameUiOpen = UIManager::Instance().IsUIOpened("GameUI");
               }}});
    EXPECT_TRUE(newManager) << "a new manager";
    EXPECT_EQ(level, "Level2") << "the level being played goes on";
    EXPECT_TRUE(gameUiOpen) << "the windows stay";
    EXPECT_EQ(mLog.Texts(LogLevel::Error), std::vector<std::string>());
}

namespace {

/// Pixels of the PNG at `path` that `like` holds for.
int pixelsWhere(const std::string& path, const std::function<bool(const Rgba&)>& like) {
    // Returns 0 for a picture that does not decode, but the failed check has marked the test by
    // then, so that 0 cannot pass as a clean result.
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    const Texture2D::Decoded png = Texture2D::Decode(bytes, path);
    EXPECT_TRUE(png.Asset) << png.Error;
    if (!png.Asset) return 0;
    int count = 0;
    for (int y = 0; y < png.Asset->Height(); ++y)
        for (int x = 0; x < png.Asset->Width(); ++x)
            count += like(png.Asset->GetPixel(x, y));
    return count;
}

bool green(const Rgba& p) {
    return p.g > 0.75f && p.r < 0.25f && p.b < 0.25f;
}

/// Red however it is lit.
bool red(const Rgba& p) {
    // Comparing red with the other channels makes the test independent of brightness: (0.3, 0.05,
    // 0.04) passes, as 3 * 0.09 is 0.27. The floor of 0.15 leaves out pixels that are nearly
    // black.
    return p.r > 0.15f && p.r > 3.0f * (p.g + p.b);
}

} // namespace

TEST_F(DesignerLoopTest, AMaterialAndAShaderEditSwapInPlaceWithoutARestart) {
    const std::string shot = (mAssets.Root() / "shot.png").string();
    // A run without edits comes first. It must show neither colour, so that pixels counted later
    // can only come from the edits.
    ASSERT_EQ(Play(12, {}, shot), 0) << everything(mLog);
    const int greenBefore = pixelsWhere(shot, green);
    const int redBefore = pixelsWhere(shot, red);
    EXPECT_EQ(greenBefore, 0);
    EXPECT_EQ(redBefore, 0);

    // Each edit lands at frame 4 of a run and must show by frame 12 with the same level still playing.
    const auto swapsInPlace = [&](const std::string& file, const std::string& from, const std::string& to,
                                  const std::function<bool(const Rgba&)>& like, const char* what) {
        const std::string original = read(File(file));
        Handle<Controller> before; // a handle tells when its object is gone; an address may be reused
        bool same = false;
        // The log still holds the lines of earlier runs, and an old reload message would satisfy
        // the check below.
        mLog.Clear();
        ASSERT_EQ(
            Play(12,
                 {{4,
                   [&](App&) {
                       before = Controller::Instance;
                       write(File(file), replaced(original, from, to));
                   }},
                  {8, [&](App&) { same = before.Get() && Controller::Instance.Get() == before.Get(); }}},
                 shot),
            0)
            << everything(mLog);
        EXPECT_TRUE(same) << what << ": no restart";
        // The limit is 1036 of 20736 pixels, about a twentieth of the picture, so a few stray
        // pixels do not count as a swap.
        EXPECT_GT(pixelsWhere(shot, like), 108 * 192 / 20) << what;
        EXPECT_FALSE(mLog.Contains("restarts")) << everything(mLog);
        EXPECT_TRUE(mLog.Contains("watch: reloaded " + file)) << everything(mLog);
        // Puts the shipped text back for the next call: with the shader still drawing green, the
        // floor could not show red.
        write(File(file), original);
    };
    // The lit shader turns everything it draws pure green; then the floor's material turns red through its
    // colour.
    swapsInPlace("Shaders/Lit.glsl", "o_Color = vec4(ApplyFog(albedo.rgb, FogFactor(v_World)), albedo.a);",
                 "o_Color = vec4(0.0, 1.0, 0.0, 1.0);", green, "the lit shader's new code draws");
    swapsInPlace("Materials/Levels/FloorA1.mat", "0.54 0.58 0.68 1", "1 0 0 1", red,
                 "the floor's material is red");
}

TEST_F(DesignerLoopTest, TwoHundredEditsValidAndInvalidInTurnGrowNoObjectsNorDeviceResources) {
    const std::string good = read(File(kLevel));
    std::vector<size_t> objects;
    std::vector<DeviceResourceCounts> device;
    std::map<uint64_t, Script::Step> steps;
    constexpr int kEdits = 200;
    for (int i = 0; i < kEdits; ++i) {
        // Edits fall on frames 10, 13, 16 and so on, and the looks two frames after a valid one,
        // on 12, 18, 24. No look shares a key with an edit, so neither overwrites the other in the
        // map.
        const uint64_t frame = 10 + 3 * static_cast<uint64_t>(i);
        const bool valid = i % 2 == 0;
        // valid and i are copied because the step runs later, inside Play, when this pass of the
        // loop is over. Even i gives speeds 6, 8, 7 in turn, so each valid edit differs from the
        // one before it; the odd ones leave an unclosed array that cannot be parsed.
        steps[frame] = [&, valid, i](App&) {
            write(
                File(kLevel),
                replaced(good, kSpeed, valid ? "\"Speed\": " + std::to_string(6 + i % 3) : "\"Speed\": [1,"));
        };
        // Two frames after a restart the old level is gone and the new one has started.
        if (valid)
            steps[frame + 2] = [&](App& app) {
                objects.push_back(app.GetScene().ObjectCount());
                device.push_back(app.GetScene().Service<SceneRenderer>().Backend().LiveResources());
            };
    }
    const std::string shot = (mAssets.Root() / "shot.png").string();
    // 612 frames reach past the last look at frame 606 and the last edit, an invalid one, at frame
    // 607.
    ASSERT_EQ(Play(10 + 3 * kEdits + 2, std::move(steps), shot), 0) << everything(mLog);
    ASSERT_EQ(objects.size(), static_cast<size_t>(kEdits / 2));
    // The first restarts fill what the levels share and keep across loads (the count rises by three a restart
    // for seven restarts, then stops); from then on every restart leaves the same count behind.
    constexpr size_t kWarm = 10;
    // i counts valid edits, not all edits: sample 11 belongs to edit 22. Samples 11 to 99 are each
    // compared with sample 10, so even a slow leak of one object shows.
    for (size_t i = kWarm + 1; i < objects.size(); ++i) {
        EXPECT_EQ(objects[i], objects[kWarm]) << "after valid edit " << i;
        EXPECT_EQ(device[i], device[kWarm]) << "after valid edit " << i;
    }
}
