/*
 * Checks a click listener that hands its node and a stored parameter to one callback, and that can
 * be switched off together with the look of its element. AddCallBack finds or adds the listener,
 * replaces the callback and enables it. SetEnable(false) also disables the Button and puts a grey
 * material on the active graphics below the node, remembering the old ones; SetEnable(true) puts
 * them back. The tests click through a simulated pointer and compare a journal of calls, and the
 * last one draws the result and reads its pixels.
 */
#include "widgets/ClickListener.h"

#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIMaterials.h"
#include "tests/common/CanvasScreen.h"
#include "tests/common/ExpectNear.h"
#include "tests/common/GlTestContext.h"
#include "tests/common/SceneRunner.h"
#include "tests/common/UIFixtures.h"

#include <gtest/gtest.h>

namespace {

using namespace ui_fixtures;
using Lines = std::vector<std::string>;

/// A button "Btn" (image with its own material, button control) with a label (default material), an icon
/// (own material) and an inactive badge (own material).
class ClickListenerFixture : public ::testing::Test {
protected:
    // The children are stretched over the button, so clicks land on one of them and have to find
    // their way up to it. The button's own listener writes to the same journal, which shows
    // whether the control and the callback ran and in what order.
    ClickListenerFixture() {
        Scene& s = run.scene();
        btn = &RectAt(s, "Btn", CanvasRoot(s).GetNode(), 0, 0, 100, 40);
        background = &withMaterial(btn->AddComponent<Image>(), "UI/Default");
        button = &btn->AddComponent<Button>();
        button->AddListener([this] { out.push_back("button"); });
        label = &Stretched(s, "Label", btn->GetNode()).AddComponent<Text>();
        icon = &withMaterial(Stretched(s, "Icon", btn->GetNode()).AddComponent<Image>(), "UI/Default");
        SceneObject& badgeObj = Stretched(s, "Badge", btn->GetNode());
        badge = &withMaterial(badgeObj.AddComponent<Image>(), "UI/Default");
        badgeObj.SetActive(false);
    }

    // Each graphic gets a new material object, so comparing pointers later shows whether it got
    // back its own and not merely a similar one.
    Image& withMaterial(Image& image, const char* shader) {
        image.SetMaterial(std::make_shared<Material>(UIMaterials::Current().FindShader(shader)));
        return image;
    }
    // Writes a line such as "cb:Btn:p1". A parameter has to be a std::string, because any_cast
    // throws on another type, a plain literal included; that is why the tests wrap their values.
    ClickListener::OnClickCallBack journaling(const std::string& tag) {
        return [this, tag](Handle<Node> obj, Any param) {
            out.push_back(tag + ":" + (obj ? obj->Name() : "<dead>") + ":" +
                          (param.has_value() ? std::any_cast<std::string>(param) : "<none>"));
        };
    }
    void click() { pointer.Click({50, 20}); }
    ClickListener* listener() { return btn->GetComponent<ClickListener>(); }
    size_t listenerCount() {
        std::vector<ClickListener*> all;
        btn->GetComponents(all);
        return all.size();
    }
    // Looks at the material set on the graphic itself, which may be null when it draws with the
    // default, as the label does at first.
    static bool isGrey(const Graphic& g) {
        return g.OwnMaterial() && g.OwnMaterial()->GetShader() &&
               g.OwnMaterial()->GetShader()->Name() == "UI/ImageGreyShader";
    }

    SceneRunner run;
    Pointer pointer{run.scene()};
    Lines out;
    SceneObject* btn = nullptr;
    Image* background = nullptr;
    Button* button = nullptr;
    Text* label = nullptr;
    Image* icon = nullptr;
    Image* badge = nullptr;
};

TEST_F(ClickListenerFixture, AddCallBackKeepsOneListenerAndAClickCallsTheLatestOnce) {
    ClickListener::AddCallBack(btn->GetNode(), journaling("first"), std::string("p1"));
    ASSERT_EQ(listenerCount(), 1u);
    ClickListener::AddCallBack(btn->GetNode(), journaling("second"), std::string("p2"));
    EXPECT_EQ(listenerCount(), 1u);
    click();
    // The second call replaced the callback and the parameter together, so nothing of "first" is
    // left. The Button's own listener is independent and still runs.
    EXPECT_EQ(out, (Lines{"button", "second:Btn:p2"}));
}

TEST_F(ClickListenerFixture, CallbackGetsTheListenersNodeAndThePassedParameter) {
    // The click lands on the label; the listener on the button hands back its own node.
    ClickListener::AddCallBack(btn->GetNode(), journaling("cb"), Any());
    click();
    ClickListener::AddCallBack(btn->GetNode(), journaling("cb"), std::string("restart"));
    click();
    EXPECT_EQ(out, (Lines{"button", "cb:Btn:<none>", "button", "cb:Btn:restart"}));
}

TEST_F(ClickListenerFixture, SwitchedOffOrEmptyListenerDropsClicks) {
    ClickListener& l = btn->AddComponent<ClickListener>();
    l.SetClickEvent(journaling("cb"), {});
    click(); // off at construction: SetClickEvent alone does not switch it on
    // Writing the field only lets clicks through; the following SetClickEvent then removes the
    // callback, so this time the click is dropped for want of one.
    l.Enable = true;
    l.SetClickEvent(nullptr, {});
    click();
    EXPECT_EQ(out, (Lines{"button", "button"}));
}

TEST_F(ClickListenerFixture, CallbackMayDestroyTheElement) {
    ClickListener::AddCallBack(btn->GetNode(),
                               [&](Handle<Node> obj, Any) {
                                   out.push_back("closing");
                                   // The element goes away while its own click is still being
                                   // handled, so the listener must not rely on its object after
                                   // the callback returns. The frame run afterwards gives the
                                   // removal time to complete.
                                   run.scene().Destroy(obj->Owner());
                               },
                               {});
    click();
    run.Frames(1);
    EXPECT_EQ(out, (Lines{"button", "closing"}));
    EXPECT_EQ(run.scene().Find("Canvas/Btn"), nullptr);
}

TEST_F(ClickListenerFixture, SwitchingOffGreysActiveGraphicsAndSwitchingOnRestoresThemAndTheButton) {
    // Kept as shared pointers, so the original materials stay alive and can be compared by
    // identity after the switch-on.
    const auto before = std::vector{background->GetMaterial(), label->GetMaterial(), icon->GetMaterial()};
    const auto badgeBefore = badge->GetMaterial();
    ClickListener::AddCallBack(btn->GetNode(), journaling("cb"), {});
    ClickListener& l = *listener();

    l.SetEnable(false);
    EXPECT_FALSE(l.Enable);
    EXPECT_FALSE(button->Enabled());
    for (const Graphic* g : {static_cast<const Graphic*>(background), static_cast<const Graphic*>(label),
                             static_cast<const Graphic*>(icon)})
        EXPECT_TRUE(isGrey(*g)) << g->GetSceneObject().Name();
    EXPECT_EQ(background->GetMaterial(), label->GetMaterial()); // one grey material per switch-off
    EXPECT_EQ(badge->GetMaterial(), badgeBefore);               // inactive: not greyed
    // Neither the callback nor the button's own listener may write to the journal, since both are
    // off.
    click();
    EXPECT_TRUE(out.empty());

    l.SetEnable(true);
    EXPECT_TRUE(button->Enabled());
    EXPECT_EQ((std::vector{background->GetMaterial(), label->GetMaterial(), icon->GetMaterial()}), before);
    EXPECT_EQ(badge->GetMaterial(), badgeBefore);
    click();
    EXPECT_EQ(out, (Lines{"button", "cb:Btn:<none>"}));
}

TEST_F(ClickListenerFixture, AddCallBackAfterSwitchOffDeliversClicksButStaysGrey) {
    ClickListener::AddCallBack(btn->GetNode(), journaling("cb"), {});
    listener()->SetEnable(false);
    // Replacing the callback enables the listener again but restores neither the Button nor the
    // materials. The click therefore reaches "again" alone, without a "button" line before it.
    ClickListener::AddCallBack(btn->GetNode(), journaling("again"), {});
    EXPECT_TRUE(isGrey(*background));
    EXPECT_FALSE(button->Enabled());
    click();
    EXPECT_EQ(out, (Lines{"again:Btn:<none>"}));
}

TEST_F(ClickListenerFixture, GraphicWithoutASavedMaterialKeepsItsOwnOnSwitchOn) {
    ClickListener::AddCallBack(btn->GetNode(), journaling("cb"), {});
    const auto iconMaterial = icon->GetMaterial();
    // Switching on without a switch-off before it has nothing to restore and must not clear the
    // icon's material.
    listener()->SetEnable(true); // no switch-off before: nothing saved
    EXPECT_EQ(icon->GetMaterial(), iconMaterial);

    listener()->SetEnable(false);
    // The badge was inactive during the switch-off, so no material was saved for it. The switch-on
    // has to leave it as it is while still restoring the icon.
    badge->GetSceneObject().SetActive(true); // became active after the switch-off
    const auto badgeMaterial = badge->GetMaterial();
    listener()->SetEnable(true);
    EXPECT_EQ(badge->GetMaterial(), badgeMaterial);
    EXPECT_EQ(icon->GetMaterial(), iconMaterial);
}

TEST(ClickListener, ElementWithoutAButtonSwitchesWithoutError) {
    SceneRunner run;
    LogCapture log;
    SceneObject& panel = RectAt(run.scene(), "Panel", CanvasRoot(run.scene()).GetNode(), 0, 0, 100, 100);
    Image& image = panel.AddComponent<Image>();
    Lines out;
    ClickListener::AddCallBack(panel.GetNode(), [&](Handle<Node>, Any) { out.push_back("click"); }, {});
    ClickListener& l = *panel.GetComponent<ClickListener>();
    l.SetEnable(false);
    // The image had no material of its own before, so having one now shows that greying works
    // without a Button on the element.
    EXPECT_NE(image.OwnMaterial(), nullptr);
    Pointer pointer{run.scene()};
    pointer.Click({50, 50});
    l.SetEnable(true);
    pointer.Click({50, 50});
    // Only the click made after switching on arrives, and no missing Button is logged.
    EXPECT_EQ(out, (Lines{"click"}));
    EXPECT_TRUE(log.Lines().empty());
}

// On the device: the grey look is what the canvas draws.
TEST(ClickListener, TheGreyLookOfASwitchedOffListenerDrawsAColouredImageGrey) {
    OPEN_GL_OR_LEAVE(gl);
    CanvasScreen screen(*gl);
    screen.AddImage("Plain", screen.Root, 10, 20, 80, 60, Rgba::Red());
    Image& button = screen.AddImage("Button", screen.Root, 110, 20, 80, 60, Rgba::Red());
    // The callback is empty because only the look is tested here; the call serves to put a
    // listener on the image.
    ClickListener::AddCallBack(button.GetNode(), {}, {});
    button.GetSceneObject().GetComponent<ClickListener>()->SetEnable(false);
    ASSERT_EQ(button.GetMaterial()->GetShader()->Name(), "UI/ImageGreyShader");

    auto pixels = screen.Draw();
    ASSERT_TRUE(pixels);
    // The untouched image is the control: it shows that red is drawn as red in the same picture.
    // The points 50,50 and 150,50 lie well inside the two images, away from their edges.
    ExpectRgbNear(pixels->GetPixel(50, 50), Rgba::Red(), 2.0f / 255.0f, "the plain image");
    const Rgba grey = pixels->GetPixel(150, 50);
    // Equal channels, give or take one step of 255, are what makes a colour grey. The brightness
    // is only bounded, to between 0.1 and 0.5, so the shader's exact weights are not fixed by this
    // test.
    EXPECT_NEAR(grey.r, grey.g, 1.0f / 255.0f);
    EXPECT_NEAR(grey.g, grey.b, 1.0f / 255.0f);
    EXPECT_GT(grey.r, 0.1f) << "red reads as a dark grey, not black";
    EXPECT_LT(grey.r, 0.5f);

    button.GetSceneObject().GetComponent<ClickListener>()->SetEnable(true);
    // A second draw is needed, since the first picture still holds the grey state.
    pixels = screen.Draw();
    ExpectRgbNear(pixels->GetPixel(150, 50), Rgba::Red(), 2.0f / 255.0f, "switched on again");
}

} // namespace
