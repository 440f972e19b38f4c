#pragma once
// A recorded input session: what the primary pointer did frame by frame, how long the frames lasted and when
// the game was hidden, so that any run can be replayed exactly. Plain text, one event a line, only changes
// recorded:
//
//   # a comment (also after an event)
//   scene Scenes/Game      the scene template the run played (none: the executable's default scene)
//   seed 7                 the run's random seed
//   screen 540 960         screen size in pixels
//   frames 600             how many frames the run lasted
//   level 5                the level the run started with (when it was chosen)
//   levels 12              how many levels the run was to play (when it was chosen)
//   0 dt 0.016666668       frame 0 and the frames after it last this many seconds
//   12 1 270.5 480         before frame 12 the pointer is held at (270.5, 480): pixels, origin lower left, y
//   up 13 0 270.5 480         ... and up again before frame 13 300 visible 0          before frame 300 the
//   game is hidden (1: shown again)
//
// Lines come in frame order; events of one frame apply in file order, so a press and a release on one frame
// is a tap shorter than a frame.

#include "engine/core/Math.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class InputScript {
public:
    /// Larger scripts are refused: an hour of recorded play takes a few MB.
    static constexpr size_t kMaxBytes = size_t{64} << 20;
    /// Malformed lines listed; the rest are counted in one line "... and N more".
    static constexpr size_t kMaxErrors = 100;
    /// A frame lasts at most this long, as at the slowest --fps.
    static constexpr float kMaxFrameTime = 1.0f;
    /// Each side of the screen, as --size allows.
    static constexpr float kMaxScreenSide = 16384.0f;

    struct PointerEvent {
        uint64_t Frame = 0;
        bool Held = false;
        Vec2 Position;
        friend bool operator==(const PointerEvent&, const PointerEvent&) = default;
    };
    struct FrameTimeEvent {
        uint64_t Frame = 0;
        float Seconds = 0.0f;
        friend bool operator==(const FrameTimeEvent&, const FrameTimeEvent&) = default;
    };
    struct VisibilityEvent {
        uint64_t Frame = 0;
        bool Visible = true;
        friend bool operator==(const VisibilityEvent&, const VisibilityEvent&) = default;
    };

    std::optional<std::string> Scene; ///< the scene template the run played
    std::optional<uint32_t> Seed;
    std::optional<Vec2> Screen;
    std::optional<uint64_t> Frames;
    std::optional<int> Level;  ///< the start level the run was given
    std::optional<int> Levels; ///< the number of levels the run was given
    // Each in frame order
    std::vector<PointerEvent> Pointer;
    std::vector<FrameTimeEvent> FrameTimes;
    std::vector<VisibilityEvent> Visibility;

    /// Malformed lines are added to `errors` as "<fileName>:<line>: <reason>", the first kMaxErrors of them;
    /// empty when any was found.
    [[nodiscard]] static std::optional<InputScript> Parse(std::string_view text, std::string_view fileName,
                                                          std::vector<std::string>& errors);
    [[nodiscard]] static std::optional<InputScript> Load(const std::string& path,
                                                         std::vector<std::string>& errors);
    [[nodiscard]] std::string ToText() const;
    /// False with `error` naming the file when it cannot be written.
    [[nodiscard]] bool Save(const std::string& path, std::string& error) const;

    friend bool operator==(const InputScript&, const InputScript&) = default;
};

/// Hands a script's events out frame by frame; frames are asked for in increasing order.
class InputScriptPlayer {
public:
    struct FrameEvents {
        std::optional<float> FrameTime; ///< seconds, when the frame's duration changes here
        std::span<const InputScript::VisibilityEvent> Visibility;
        std::span<const InputScript::PointerEvent> Pointer;
    };

    explicit InputScriptPlayer(InputScript script) : mScript(std::move(script)) {}

    [[nodiscard]] const InputScript& Script() const noexcept { return mScript; }
    /// The events due before `frame`. The spans stay valid while the player lives.
    [[nodiscard]] FrameEvents Advance(uint64_t frame);

private:
    InputScript mScript;
    size_t mNextPointer = 0;
    size_t mNextFrameTime = 0;
    size_t mNextVisibility = 0;
};

/// Builds a script from what a run fed: consecutive feeds of one frame with the same held state collapse into
/// the last one, and a feed that changes nothing is dropped; what the input reads on every frame stays the
/// same.
class InputScriptRecorder {
public:
    void FrameTime(uint64_t frame, float seconds);
    void Pointer(uint64_t frame, bool held, Vec2 position);
    void Visibility(uint64_t frame, bool visible);

    [[nodiscard]] const InputScript& Script() const noexcept { return mScript; }
    /// Fills in the header and hands the script out.
    [[nodiscard]] InputScript Finish(uint64_t frames, uint32_t seed, Vec2 screen);

private:
    InputScript mScript;
    // The fed state after the last recorded event; the input starts up at the origin.
    bool mHeld = false;
    Vec2 mPosition;
};
