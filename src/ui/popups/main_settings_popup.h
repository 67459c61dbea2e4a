#pragma once
// "Main_Settings_Popup": the vibration, music and sound switches, the terms and privacy link and a
// close button (the back key closes too, once per showing). Each switch shows its "on" or "off"
// mark; a press flips it, moves the mark and hands the new value to its action. The privacy button
// shows only when the settings say the link is available.
//
// Scene file type "MainSettingsPopup": the item fields, "vibrationButton", "musicButton",
// "soundButton", "privacyButton", "closeButton" (Button refs), "vibrationOn", "musicOn", "soundOn",
// "vibrationOff", "musicOff", "soundOff" (GameObject refs: the marks shown while a switch is on,
// and off).
// Main thread only.

#include <array>
#include <functional>

#include "engine/ui/button.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::ui {

class MainSettingsPopupSettings : public IUiItemSettings {
 public:
  bool IsVibrationEnabled = true;
  bool IsMusicEnabled = true;
  bool IsSoundEnabled = true;
  bool IsPrivacyButtonAvailable = true;
  std::function<void(bool)> OnVibrationSwitched;
  std::function<void(bool)> OnMusicSwitched;
  std::function<void(bool)> OnSoundSwitched;
  std::function<void()> OnPrivacyClicked;
  std::function<void()> OnCloseRequested;
};

class MainSettingsPopup : public UiItem<MainSettingsPopupSettings> {
 public:
  MainSettingsPopup() = default;
  // The switch views point at this object's own handles.
  MainSettingsPopup(const MainSettingsPopup&) = delete;
  MainSettingsPopup& operator=(const MainSettingsPopup&) = delete;
  enum class Switch { Vibration = 0, Music = 1, Sound = 2 };
  static void Describe(engine::ComponentType<MainSettingsPopup>& type);
  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override;
  engine::Button* GetSwitchButton(Switch which) const { return View(which).button->Get(); }
  engine::Button* GetPrivacyButton() const { return privacy_button_.Get(); }
  engine::Button* GetCloseButton() const { return close_button_.Get(); }
  // The value the switch shows.
  bool IsOn(Switch which) const { return View(which).on; }

 protected:
  void OnShow() override;
  void OnHidden() override;
  void HandleHardwareBackButtonClickedInternal() override;

 private:
  struct SwitchView {
    engine::Handle<engine::Button>* button;
    engine::Handle<engine::GameObject>* onMark;
    engine::Handle<engine::GameObject>* offMark;
    bool on = true;
    int listener = 0;
  };
  SwitchView& View(Switch which) { return switches_[static_cast<std::size_t>(which)]; }
  const SwitchView& View(Switch which) const { return switches_[static_cast<std::size_t>(which)]; }
  void Flip(Switch which);
  static void ShowMarks(const SwitchView& view);
  void Close();
  engine::Handle<engine::Button> vibration_button_, music_button_, sound_button_;
  engine::Handle<engine::GameObject> vibration_on_, music_on_, sound_on_;
  engine::Handle<engine::GameObject> vibration_off_, music_off_, sound_off_;
  std::array<SwitchView, 3> switches_{{{&vibration_button_, &vibration_on_, &vibration_off_},
                                       {&music_button_, &music_on_, &music_off_},
                                       {&sound_button_, &sound_on_, &sound_off_}}};
  engine::Handle<engine::Button> privacy_button_;
  engine::Handle<engine::Button> close_button_;
  int privacy_listener_ = 0;
  int close_listener_ = 0;
};

}  // namespace quillmoor::ui
