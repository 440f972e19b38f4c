#pragma once
// Bars on the screen that follow nodes in the world, each a filled picture with a number (the boss's
// health bar). One per run: a second Huds destroys its own object when it is created.
//
// A bar is a copy of the inactive model bar HudTemp put under HudRoot, with an Image at "Image/Progress"
// (its fill shows cur / max) and a Text at "Image/ProgressTxt" (cur). Its anchored position is set to the
// followed node's screen point in pixels, so HudRoot covers the screen and the model bar is anchored at the
// lower left.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/UINode.h"

#include <map>

class Huds : public Component {
public:
    /// The live bar manager of the current run, or null.
    [[nodiscard]] static Huds* Instance() { return mInstance.Get(); }

    Handle<UINode> HudRoot; // parent of all bars
    Handle<UINode> HudTemp; // the model bar, kept inactive

    /// A bar for `from` showing `cur` of `max` (max > 0). A node that already has a live bar keeps that bar,
    /// which shows the new values.
    void AddHud(Node& from, int max, int cur);
    /// Updates `from`'s bar, or adds one when it has none; the position follows at the next frame.
    void RefreshHud(Node& from, int max, int cur);
    /// Destroys `from`'s bar and forgets it.
    void DeleteHud(Node& from);
    /// Destroys every bar; the entries stay (their followed nodes go with the level).
    void ClearHuds();
    /// How far a bar reaches from its followed node's screen point, in UI units before the windows' scale:
    /// half its width to each side, and up to its top. Zero without a model bar.
    [[nodiscard]] Vec2 BarReach() const;

    void OnCreate() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    void show(Node& bar, int max, int cur) const;
    void follow(const Node& from, Node& bar) const;

    static inline Handle<Huds> mInstance;
    std::map<Handle<Node>, Handle<Node>> mHuds; // followed node -> its bar
};
