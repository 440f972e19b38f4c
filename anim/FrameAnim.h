#pragma once
// A flip-book on the node's image, started by Play: it swaps the sprite every TimePerFrame seconds of frame
// time and always loops. At most one frame advances per rendered frame.
//
// Degenerate values: an empty Sprites leaves the image as it is (the counters still run); a TimePerFrame of
// 0 or less advances one sprite per rendered frame and keeps no backlog.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

#include <memory>
#include <vector>

struct Sprite;

class FrameAnim : public Component {
public:
    std::vector<std::shared_ptr<const Sprite>> Sprites; // the frames, in playing order
    float TimePerFrame = 0.1f;                          // seconds each frame is shown
    bool NeedNativeSize = true;                         // resize the image to each sprite's own size

    /// Starts again from the counters' zero; the sprite shown stays until the next advance.
    void Play();
    /// The current sprite stays.
    void Stop() { mIsPlaying = false; }
    [[nodiscard]] bool IsPlaying() const noexcept { return mIsPlaying; }
    [[nodiscard]] int Index() const noexcept { return mIndex; }

    void OnCreate() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    void show(int index);

    bool mIsPlaying = false;
    float mTimeCount = 0; // seconds towards the next frame
    int mIndex = 0;
};
