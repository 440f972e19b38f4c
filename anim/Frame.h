#pragma once
// A flip-book that starts by itself: FramePerSecond sprites a second of frame time on the node's image, then
// back to the first (Loop) or holding the last. At most one frame advances per rendered frame; the rest of a
// long frame carries over.
//
// Degenerate values: an empty Frames shows nothing new (the timer still runs); a FramePerSecond of 0 or
// less holds the first sprite and spends no time.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Handle.h"

#include <memory>
#include <vector>

class Image;
struct Sprite;

class Frame : public Component {
public:
    std::vector<std::shared_ptr<const Sprite>> Frames; // in playing order
    float FramePerSecond = 24;
    bool Loop = false; // start again after the last frame; otherwise stay on it

    [[nodiscard]] int Index() const noexcept { return mIndex; }

    void Start() override;
    void Update() override;

    static void Reflect(Fields& f);

private:
    void show(int index);

    float mTimeCount = 0; // seconds towards the next frame
    int mIndex = 0;
    Handle<Image> mImg;
};
