#pragma once
// An animation clip: curves on the local placement and scale of nodes below the animated object, and timed
// events.

#include "engine/core/Curve.h"

#include <string>
#include <vector>

class AnimationClip {
public:
    enum class Property { LocalPosition, LocalEuler, LocalScale };

    /// One axis of one property of the node at `Path` below the animator's object ("" is the object itself).
    struct Track {
        std::string Path;
        Property Target = Property::LocalPosition;
        int Axis = 0; // 0 x, 1 y, 2 z
        Curve Values;
    };
    /// Calls the operation registered under `Function` on the animator's object when the clip passes `Time`.
    struct Event {
        float Time = 0;
        std::string Function;
    };

    explicit AnimationClip(std::string name = {}, bool loop = false) : mName(std::move(name)), mLoop(loop) {}

    [[nodiscard]] const std::string& Name() const noexcept { return mName; }
    [[nodiscard]] bool Loop() const noexcept { return mLoop; }
    void SetLoop(bool loop) noexcept { mLoop = loop; }
    /// Seconds: the set length, else the last key of any track or the latest event.
    [[nodiscard]] float Length() const noexcept { return mLength > 0 ? mLength : mAutoLength; }
    void SetLength(float seconds) noexcept { mLength = seconds; }

    [[nodiscard]] const std::vector<Track>& Tracks() const noexcept { return mTracks; }
    /// Sorted by time; events at one time keep the order they were added in.
    [[nodiscard]] const std::vector<Event>& Events() const noexcept { return mEvents; }

    /// `axis` 0..2; an axis outside is a programming error.
    AnimationClip& AddTrack(std::string path, Property target, int axis, Curve values);
    AnimationClip& AddEvent(float time, std::string function);

private:
    std::string mName;
    bool mLoop;
    float mLength = 0;
    float mAutoLength = 0;
    std::vector<Track> mTracks;
    std::vector<Event> mEvents;
};
