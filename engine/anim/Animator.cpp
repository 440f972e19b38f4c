/*
 * Plays the clip that an integer parameter selects on the nodes below the animator. SetInteger
 * looks the value up and passes the clip to play, which rewinds and binds its tracks to nodes as
 * channels. AnimatorSystem then calls Advance each frame, which moves the time, poses the nodes
 * through the channels and fires the events passed. Events run outside code that may call
 * SetInteger in the middle of a step, so mSwitches is compared to notice that the clip was
 * replaced.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationEvents.h"
#include "engine/core/ContentError.h"
#include "engine/core/Scene.h"
#include "engine/core/UpdateList.h"

#include <fmt/format.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {
// Advances every enabled animator once per frame, after the components' frame calls.
class AnimatorSystem : public SceneSystem {
public:
    explicit AnimatorSystem(Scene& scene) : mScene(scene) {}

    UpdateList<Animator> Animators;

    [[nodiscard]] SystemRank Rank() const noexcept override { return SystemRank::Animators; }
    void LateUpdate() override {
        const float dt = mScene.GetClock().DeltaTime();
        Animators.ForEach([dt](Animator& a) { a.Advance(dt); });
    }

private:
    Scene& mScene;
};

// Loops passed in one step beyond this are skipped (a clip far shorter than a frame).
constexpr int kMaxLoopsPerStep = 64;
} // namespace

void Animator::Reflect(Fields& f) {
    f.Add("Parameter", &Animator::Parameter);
    f.Add("Values", &Animator::Values);
    f.Add("Clips", &Animator::Clips);
    f.Add("DefaultValue", &Animator::DefaultValue);
    f.Add("Speed", &Animator::Speed);
}

void Animator::OnCreate() {
    // A mismatch is reported but does not stop playback: SetInteger uses the pairs up to the end
    // of the shorter list.
    if (Values.size() != Clips.size())
        ReportContentError(*this, "Values",
                           "has " + std::to_string(Values.size()) + " entries but Clips has " +
                               std::to_string(Clips.size()));
    // A value set before creation is kept, and DefaultValue is then ignored.
    if (!mHasValue) SetInteger(Parameter, DefaultValue);
}

void Animator::OnEnable() {
    GetScene().Service<AnimatorSystem>().Animators.Add(*this);
}

void Animator::OnDisable() {
    if (auto* system = GetScene().FindService<AnimatorSystem>()) system->Animators.Remove(*this);
}

void Animator::SetInteger(std::string_view name, int value) {
    // Parameters other than the clip parameter are only stored for GetInteger and never affect
    // playback.
    if (name != Parameter) {
        for (auto& [n, v] : mParameters)
            if (n == name) {
                v = value;
                return;
            }
        mParameters.emplace_back(std::string(name), value);
        return;
    }
    // mValue starts at 0, so without mHasValue a first call with 0 would look like no change and
    // its clip would not start.
    if (mHasValue && value == mValue) return;
    mValue = value;
    mHasValue = true;
    std::shared_ptr<AnimationClip> clip;
    // The first of duplicate values wins. With no match the clip stays null, and play then stops
    // the animation with the nodes left as they are.
    for (size_t i = 0; i < Values.size() && i < Clips.size(); ++i)
        if (Values[i] == value) {
            clip = Clips[i];
            break;
        }
    play(clip);
}

int Animator::GetInteger(std::string_view name) const {
    if (name == Parameter) return mValue;
    for (const auto& [n, v] : mParameters)
        if (n == name) return v;
    return 0;
}

void Animator::play(const std::shared_ptr<AnimationClip>& clip) {
    mClip = clip;
    mTime = 0;
    mLoops = 0;
    mFresh = true;
    mFinished = false;
    // Raised for a null clip too, so a running fireEvents also notices that playback was stopped.
    ++mSwitches;
    bindChannels();
}

void Animator::bindChannels() {
    mChannels.clear();
    if (!mClip) return;
    const auto& tracks = mClip->Tracks();
    for (size_t t = 0; t < tracks.size(); ++t) {
        const AnimationClip::Track& track = tracks[t];
        // Paths are resolved only when a clip starts, so a node added later under that path is not
        // animated until the next play.
        Node* node = track.Path.empty() ? &GetNode() : GetNode().Find(track.Path);
        if (!node) {
            reportOnce("clip '" + mClip->Name() + "' animates '" + track.Path + "', which is not below it");
            continue;
        }
        auto it = std::find_if(mChannels.begin(), mChannels.end(), [&](const Channel& c) {
            return c.Target.Get() == node && c.Property == track.Target;
        });
        if (it == mChannels.end()) {
            Channel c;
            c.Target = Handle<Node>(node);
            c.Property = track.Target;
            if (track.Target == AnimationClip::Property::LocalEuler) c.Rest = restEuler(*node);
            mChannels.push_back(c);
            it = mChannels.end() - 1;
        }
        // If tracks 0 and 1 turn the same node about x and z, they share one channel with Track
        // {0, -1, 1}. If two tracks name the same axis, the later one wins.
        it->Track[track.Axis] = static_cast<int>(t);
    }
}

// Keeps the angles from the first time a node is bound. Reading them again at a later clip would
// pick up the pose the previous clip left, and a rotation converted back to Euler angles can come
// out as a different triple.
Vec3 Animator::restEuler(Node& node) {
    for (const auto& [n, rest] : mRestEulers)
        if (n.Get() == &node) return rest;
    const Vec3 rest = node.LocalEulerAngles();
    mRestEulers.emplace_back(Handle<Node>(node), rest);
    return rest;
}

void Animator::reportOnce(const std::string& problem) {
    if (std::find(mReported.begin(), mReported.end(), problem) != mReported.end()) return;
    mReported.push_back(problem);
    ReportContentError(*this, problem);
}

// Needs a non-null mClip, which Advance checks before calling.
void Animator::pose() const {
    const auto& tracks = mClip->Tracks();
    for (const Channel& c : mChannels) {
        Node* node = c.Target.Get();
        if (!node) continue;
        using Property = AnimationClip::Property;
        // Axes without a track take the stored rest angle for rotation, but the node's current
        // value for position and scale.
        Vec3 v = c.Property == Property::LocalEuler   ? c.Rest
                 : c.Property == Property::LocalScale ? node->LocalScale()
                                                      : node->LocalPosition();
        for (int axis = 0; axis < 3; ++axis)
            if (c.Track[axis] >= 0)
                v[axis] = tracks[static_cast<size_t>(c.Track[axis])].Values.Evaluate(mTime);
        if (c.Property == Property::LocalEuler)
            node->SetLocalEulerAngles(v);
        else if (c.Property == Property::LocalScale)
            node->SetLocalScale(v);
        else
            node->SetLocalPosition(v);
    }
}

bool Animator::fireEvents(float from, float to, bool includeFrom) {
    const uint32_t switches = mSwitches;
    // This copy keeps the clip, and the event list being walked, alive if a receiver replaces
    // mClip.
    const std::shared_ptr<AnimationClip> clip = mClip; // an event may switch clips
    for (const AnimationClip::Event& e : clip->Events()) {
        if (e.Time > to) break;
        // Leaving out the start keeps an event from firing twice: a step to 0.5 fires the event at
        // 0.5, and the next step from 0.5 skips it.
        if (e.Time < from || (e.Time == from && !includeFrom)) continue;
        if (AnimationEvents::Send(GetSceneObject(), e.Function) == 0)
            reportOnce("clip '" + clip->Name() + "' calls '" + e.Function + "', which no component here has");
        // Once the clip was switched or the animator disabled, the old clip's remaining events are
        // dropped.
        if (mSwitches != switches || !IsActiveAndEnabled()) return false;
    }
    return true;
}

void Animator::Advance(float seconds) {
    if (!mClip || mFinished) return;
    const float length = mClip->Length();
    float from = mTime;
    float to = mTime + seconds * Speed;
    // Infinity or NaN would make the loop arithmetic below meaningless, so the step is given up
    // before any playback state changes.
    if (!std::isfinite(to)) {
        reportOnce(
            fmt::format("Speed {} takes clip '{}' past any time; it holds still", Speed, mClip->Name()));
        return;
    }
    bool first = mFresh;
    mFresh = false;
    if (mClip->Loop() && length > 0) {
        // With length 1, a step from 0.9 to 1.2 fires the events in (0.9, 1], wraps to 0.2 and
        // counts one loop; the code after the loop then poses at 0.2 and fires those in [0, 0.2].
        for (int loops = 0; to >= length; ++loops) {
            if (loops == kMaxLoopsPerStep) {
                // A clip far shorter than a frame passes more loops than an int counts.
                const double passed = std::floor(static_cast<double>(to) / length);
                // Adds and clamps as double, because converting a value beyond INT_MAX to int is
                // undefined. The events of the loops skipped here do not fire.
                mLoops = static_cast<int>(std::min(static_cast<double>(mLoops) + passed, double{INT_MAX}));
                to = std::fmod(to, length);
                break;
            }
            if (!fireEvents(from, length, first)) return;
            to -= length;
            from = 0;
            first = true; // the next loop starts with its events at time 0
            if (mLoops < INT_MAX) ++mLoops;
        }
    } else if (to >= length) {
        to = length;
        mFinished = true;
    }
    mTime = to;
    pose();
    // Has to come last: receivers see the new pose, and if one switches clips, nothing afterwards
    // overwrites the time and flags that play has reset.
    fireEvents(from, to, first);
}
