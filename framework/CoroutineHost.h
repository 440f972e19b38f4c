#pragma once
// The scheduler's per-frame driver, on the hidden "CoroutineTool" object.

#include "engine/core/Component.h"
#include "framework/CoroutineTool.h"

#include <memory>
#include <string>
#include <vector>

class CoroutineHost : public Component {
public:
    /// Frame updates to remove after the frame-update step.
    std::vector<std::string> mNeedDeleteMonoUpdate;

    void Update() override;

private:
    friend class CoroutineTool;
    std::vector<std::shared_ptr<CoroutineTool::DelayPair>> mNeedDeleteList; // delayed calls that ran
    std::vector<std::string> mNeedDeleteTicks;                              // ticks that ended
};
