#pragma once
// The settings window, opened over the fail and finish windows: sound, music and vibration switches and the
// sound volume, applied at once and kept for the run only. The close button closes it.

#include "engine/core/Fields.h"
#include "framework/UIBase.h"

class SettingsUI : public UIBase {
public:
    static constexpr const char* kName = "SettingsUI";

    Handle<Node> SoundToggle;     // a Toggle
    Handle<Node> MusicToggle;     // a Toggle
    Handle<Node> VibrationToggle; // a Toggle: the phone's buzzes (a desktop has none)
    Handle<Node> VolumeSlider;    // a Slider from 0 to 1
    Handle<Node> CloseBtn;

    /// Opens the window; a button handler for the windows that offer it.
    static void Open(Handle<Node> trans, Any param);

    void OnOpen(const UIParams* param) override;

    static void Reflect(Fields& f);

private:
    void onCloseBtnClicked(Handle<Node> trans, Any param);
};
