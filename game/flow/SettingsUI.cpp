/*
 * Binds the settings window's controls to the audio manager and the vibration service. Each
 * opening copies the current settings into the controls, then attaches callbacks that write the
 * player's changes straight back, so the window holds no settings of its own. A control that is
 * missing is reported as a content error and the remaining ones are still wired.
 */
#include "game/flow/SettingsUI.h"

#include "engine/core/ContentError.h"
#include "engine/core/Node.h"
#include "engine/core/Scene.h"
#include "engine/platform/Vibration.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "framework/MusicManager.h"
#include "framework/UIManager.h"
#include "game/flow/WindowButton.h"
#include "widgets/SliderListener.h"
#include "widgets/ToggleListener.h"

#include <functional>

void SettingsUI::Reflect(Fields& f) {
    UIBase::Reflect(f);
    f.Add("SoundToggle", &SettingsUI::SoundToggle);
    f.Add("MusicToggle", &SettingsUI::MusicToggle);
    f.Add("VibrationToggle", &SettingsUI::VibrationToggle);
    f.Add("VolumeSlider", &SettingsUI::VolumeSlider);
    f.Add("CloseBtn", &SettingsUI::CloseBtn);
}

namespace {

/// Shows the switch's state without telling anyone, then reports the player's changes to `apply`.
void wireSwitch(const SettingsUI& window, const Handle<Node>& node, const char* field, bool state,
                std::function<void(bool)> apply) {
    // An unset handle and an object without a Toggle both end up null here, so one report covers
    // both.
    Toggle* toggle = node ? node->GetComponent<Toggle>() : nullptr;
    if (!toggle) {
        ReportContentError(window, field, "is not set to an object with a Toggle; the switch does nothing");
        return;
    }
    // Set silently because a callback from an earlier opening may still be attached, and a
    // notifying set would send the state back through it.
    toggle->SetIsOnWithoutNotify(state);
    ToggleListener::SetToggleCallBack(
        *node, [apply = std::move(apply)](Handle<Node>, Any, bool v) { apply(v); }, Any());
}

} // namespace

// Static, since no window need exist yet; the unused parameters match the click handler's
// signature.
void SettingsUI::Open(Handle<Node>, Any) {
    UIManager::Instance().Open(kName);
}

void SettingsUI::OnOpen(const UIParams* param) {
    UIBase::OnOpen(param);
    MusicManager& audio = MusicManager::Instance();
    wireSwitch(*this, SoundToggle, "SoundToggle", audio.SoundActive(),
               [](bool v) { MusicManager::Instance().ActiveSound(v); });
    wireSwitch(*this, MusicToggle, "MusicToggle", audio.BGMActive(),
               [](bool v) { MusicManager::Instance().ActiveBGM(v); });
    // The callback captures nothing and looks the service up at each change, so it keeps no
    // reference to this window or its scene.
    wireSwitch(*this, VibrationToggle, "VibrationToggle", GetScene().Service<Vibration>().Active(),
               [](bool v) { Scene::Current().Service<Vibration>().SetActive(v); });
    if (Slider* slider = VolumeSlider ? VolumeSlider->GetComponent<Slider>() : nullptr) {
        slider->SetValueWithoutNotify(audio.SoundVolume());
        // Reported when the press ends: sounds played while dragging keep the old volume.
        SliderListener::SetSliderListenerCallBack(
            *VolumeSlider, [](Handle<Node>, Any, float v) { MusicManager::Instance().SetSoundVolume(v); },
            Any());
    } else {
        ReportContentError(*this, "VolumeSlider", "is not set to an object with a Slider; the volume stays");
    }
    WireWindowButton(*this, CloseBtn, "CloseBtn", &SettingsUI::onCloseBtnClicked);
}

void SettingsUI::onCloseBtnClicked(Handle<Node>, Any) {
    UIManager::Instance().Close(kName, {});
}
