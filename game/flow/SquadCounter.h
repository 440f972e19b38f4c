#pragma once
// A bubble over the squad with the number of its figures: it follows the squad's centre on the screen,
// pops when the number changes, and a "+1" floats up from each figure that joins, a red "-1" from each that
// falls. It lives in the HUD, at one UI unit per pixel like the bars, and grows with the windows' scale.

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
    float RiseTime = 0.9f; // seconds a +1 floats for
    float Rise = 70.0f;    // UI units it floats up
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
        Vec3 From;     // where in the world it rose from
        float Age = 0; // seconds
    };

    void track(Controller& level);
    void popup(const Vec3& at, bool gain);
    void place(const Camera& camera, float scale);

    Handle<Controller> mLevel;
    std::vector<Member> mMembers; // the squad as last seen
    std::vector<Member> mSeen;    // scratch
    std::vector<Popup> mPopups;   // pooled: an inactive label is free
    int mShown = 0;
    float mPopAge = 1e9f; // seconds since the number changed
};
