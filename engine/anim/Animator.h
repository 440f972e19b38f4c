#pragma once
// The animator: integer parameters, one of which ("animation" unless set otherwise) picks the clip to play
// from a table set on the object's template. Animators advance after the components' frame calls.

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class Animator : public Component {
public:
    // Designer fields: entry i of Values plays entry i of Clips
    std::string Parameter = "animation";
    std::vector<int> Values;
    std::vector<std::shared_ptr<AnimationClip>> Clips;
    /// The parameter's value on creation, before anyone sets it.
    int DefaultValue = 0;
    float Speed = 1.0f; // clip seconds per second of frame time

    // Parameters
    /// Setting the clip parameter to a new value starts its clip from the beginning (none: the pose stays);
    /// setting the value it already holds changes nothing.
    void SetInteger(std::string_view name, int value);
    [[nodiscard]] int GetInteger(std::string_view name) const;

    // Playback state
    [[nodiscard]] const AnimationClip* CurrentClip() const noexcept { return mClip.get(); }
    /// Seconds into the current loop of the clip.
    [[nodiscard]] float ClipTime() const noexcept { return mTime; }
    /// Whole loops completed since the clip started.
    [[nodiscard]] int LoopCount() const noexcept { return mLoops; }
    /// Moves the clip on by `seconds`, poses the nodes and fires the events passed. Called by the engine.
    void Advance(float seconds);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Fields& f);

private:
    void play(const std::shared_ptr<AnimationClip>& clip);
    void pose() const;
    /// Fires the events in (from, to], or [from, to] on the clip's first step; false when one switched clips.
    bool fireEvents(float from, float to, bool includeFrom);

    // The tracks of the current clip grouped per node and property, so each is written once per step.
    struct Channel {
        Handle<Node> Target;
        AnimationClip::Property Property = AnimationClip::Property::LocalPosition;
        int Track[3] = {-1, -1, -1}; // per axis, the clip's track, or -1 to keep the axis
        Vec3 Rest;                   // euler axes that no track keys come from the node's first pose
    };
    void bindChannels();
    [[nodiscard]] Vec3 restEuler(Node& node);
    void reportOnce(const std::string& problem);

    std::vector<std::pair<std::string, int>> mParameters;
    std::vector<Channel> mChannels;
    std::vector<std::pair<Handle<Node>, Vec3>> mRestEulers;
    std::vector<std::string> mReported;
    int mValue = 0;
    bool mHasValue = false;
    std::shared_ptr<AnimationClip> mClip;
    float mTime = 0;
    int mLoops = 0;
    bool mFresh = false; // no step of the current clip yet
    bool mFinished = false;
    uint32_t mSwitches = 0;
};
