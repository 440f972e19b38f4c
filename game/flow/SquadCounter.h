#pragma once
// A bubble over the squad with the number of its figures: it follows the squad's centre on the screen,
// pops when the number changes, and a "+N" rises from it for the figures that join, a red "-N" for those
// that fall: changes within MergeTime of a label's start add to it, gains on the right, losses on the left,
// so a crowd of recruits shows one "+7" rather than a pile of "+1"s. The labels ride with the bubble and stay
// inside the screen. It lives in the HUD, at one UI unit per pixel like the bars, and grows with the windows'
// scale.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/UINode.h"

#include <vector>

class Camera;
class Controller;

class SquadCounter : public Component {
public:
    Handle<UINode> Bubble;     // shows the number in a Text at "Count"
    Handle<UINode> PopupModel; // inactive, with a Text at "Label"; copied for every +1 and -1
    float Lift = 2.9f;         // world units above the squad's feet
    float PopTime = 0.3f;      // seconds the bubble pops for
    float PopScale = 1.35f;
    float RiseTime = 0.9f;  // seconds a label rises for
    float Rise = 130.0f;    // UI units it rises over the bubble: a label's height each MergeTime
    float MergeTime = 0.3f; // seconds from a label's start in which more changes add to it
    Rgba GainColor{0.45f, 1.0f, 0.5f, 1.0f};
    Rgba LossColor{1.0f, 0.25f, 0.2f, 1.0f};

    /// The number the bubble shows; 0 while it is hidden.
    [[nodiscard]] int Shown() const noexcept { return mShown; }

    /// Forgets the squad and hides everything until the next frame finds a level (called at a level's start).
    void Clear();

    void Update() override;

    static void Reflect(Fields& f);

private:
    struct Member {
        Handle<Node> Figure;
        Vec3 LastSeen;
    };
    struct Popup {
        Handle<Node> Label;
        int Count = 0; // figures it tells of: above 0 joined, below 0 fell
        float Age = 0; // seconds
        float Y = -1;  // screen height it last stood at; -1: not placed yet
    };

    void track(Controller& level);
    void popup(bool gain);
    void place(const Camera& camera, float scale);
    void placePopups(float scale);

    Handle<Controller> mLevel;
    std::vector<Member> mMembers; // the squad as last seen
    std::vector<Member> mSeen;    // scratch
    std::vector<Popup> mPopups;   // pooled: an inactive label is free
    int mShown = 0;
    float mPopAge = 1e9f; // seconds since the number changed
    Vec2 mTop;            // screen point over the bubble's middle, kept while it hides
};
