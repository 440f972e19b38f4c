// The gallery on a phone, a large phone and held sideways: on every page each label lies inside the page, and
// no two of its controls, texts or badges cover one another (rows that scroll inside a clip are left out).

#include "engine/assets/ObjectTemplate.h"
#include "engine/assets/ResourceStore.h"
#include "engine/core/Log.h"
#include "engine/core/UINode.h"
#include "engine/ui/Text.h"
#include "gallery/Gallery.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/ScreenLayout.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The parameter is the screen size. The fixture stays empty because the test has to set that size
// before it creates the gallery.
class GalleryLayout : public ::testing::TestWithParam<Vec2> {};

} // namespace

TEST_P(GalleryLayout, EveryPagesLabelsAreInsideItAndApart) {
    const Vec2 screen = GetParam();
    LogCapture quiet;
    SceneRunner run;
    Scene& scene = run.scene();
    // Set before the gallery is instantiated, so its first layout is already made for this screen.
    scene.SetScreenSize(screen);
    SceneObject& root =
        scene.Service<ResourceStore>().Load<ObjectTemplate>("Scenes/Gallery")->Instantiate(scene);
    Gallery* gallery = root.GetComponent<Gallery>();
    ASSERT_NE(gallery, nullptr);
    run.Frames(1);
    for (size_t i = 0; i < gallery->Pages.size(); ++i) {
        gallery->Show(static_cast<int>(i));
        // Frames for the page just shown to settle before its rectangles are measured.
        run.Frames(60);
        const Node& page = gallery->Pages[i]->GetNode();
        SCOPED_TRACE(page.Name());
        const Rect area = page.AsUI()->ScreenRect();
        const std::vector<screen_layout::Shown> shown = screen_layout::Collect(page, true);
        // Without this, a page that collected nothing would pass the loop and the overlap check
        // unseen.
        EXPECT_FALSE(shown.empty());
        for (const screen_layout::Shown& s : shown) {
            // Items without a Text need not lie inside the page; they still count in the overlap
            // check below.
            if (!s.Where->GetComponent<Text>()) continue;
            const Rect& r = s.Box;
            EXPECT_TRUE(screen_layout::Inside(r, area))
                << s.Where->PathFrom(page)
                << fmt::format(" at x {:.0f}..{:.0f}, y {:.0f}..{:.0f} of a page at x {:.0f}..{:.0f}, y "
                               "{:.0f}..{:.0f}",
                               r.x, r.x + r.width, r.y, r.y + r.height, area.x, area.x + area.width, area.y,
                               area.y + area.height);
        }
        // Compared with an empty list instead of asking for emptiness, so that a failure prints
        // the overlaps found.
        EXPECT_EQ(screen_layout::Overlaps(shown, page), std::vector<std::string>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GalleryLayout,
                         ::testing::Values(Vec2{540, 960}, Vec2{1080, 1920}, Vec2{1280, 720}),
                         [](const ::testing::TestParamInfo<Vec2>& param) {
                             // gtest allows just letters, digits and underscores in these names;
                             // whole sizes give names such as 540x960, while a fraction would
                             // bring in a dot.
                             return fmt::format("{}x{}", param.param.x, param.param.y);
                         });
