/*
 * Keeps one view per switch, tying a button and its two marks to the current value and the
 * listener id. Initialize loads the values from the settings, OnShow connects the buttons, and
 * each press goes through Flip, which updates the view and then reports the new value. OnHidden
 * disconnects the buttons, but the values stay until the next Initialize.
 */
#include "ui/popups/main_settings_popup.h"

#include "engine/scene/game_object.h"

namespace quillmoor::ui {

void MainSettingsPopup::Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) {
  UiItem::Initialize(alias, std::move(itemSettings));
  auto settings = ItemSettings();
  // Without settings all three switches start on, whereas the privacy button below is hidden in
  // that case.
  View(Switch::Vibration).on = !settings || settings->IsVibrationEnabled;
  View(Switch::Music).on = !settings || settings->IsMusicEnabled;
  View(Switch::Sound).on = !settings || settings->IsSoundEnabled;
  for (const auto& view : switches_) ShowMarks(view);
  if (auto privacy = privacy_button_.Lock()) privacy->GetGameObject().SetActive(settings && settings->IsPrivacyButtonAvailable);
}

void MainSettingsPopup::ShowMarks(const SwitchView& view) {
  if (auto mark = view.onMark->Lock()) mark->SetActive(view.on);
  if (auto mark = view.offMark->Lock()) mark->SetActive(!view.on);
}

// The value and marks change before any callback runs, so IsOn already gives the new value inside
// it, and the switch still flips when there are no settings or no action. The settings' own flags
// are not written here, so a later Initialize shows whatever they hold then.
void MainSettingsPopup::Flip(Switch which) {
  auto& view = View(which);
  view.on = !view.on;
  ShowMarks(view);
  auto settings = ItemSettings();
  if (!settings) return;
  // Any value other than Vibration or Music falls through to the sound action, so a new switch
  // needs its own case here.
  const auto& action = which == Switch::Vibration ? settings->OnVibrationSwitched
                       : which == Switch::Music   ? settings->OnMusicSwitched
                                                  : settings->OnSoundSwitched;
  if (action) action(view.on);
}

void MainSettingsPopup::OnShow() {
  UiItem::OnShow();
  for (std::size_t i = 0; i < switches_.size(); ++i) {
    auto& view = switches_[i];
    if (auto button = view.button->Lock()) {
      button->GetOnClick().RemoveListener(view.listener);
      // The index doubles as the enum value: i = 1 becomes Switch::Music. The order of switches_
      // must therefore match the numbering of Switch, or a button would flip another switch.
      // Capturing i by value gives each handler its own switch.
      view.listener = button->GetOnClick().AddListener([this, i] { Flip(static_cast<Switch>(i)); });
    }
  }
  if (auto privacy = privacy_button_.Lock()) {
    privacy->GetOnClick().RemoveListener(privacy_listener_);
    // Settings are read at press time, not when the listener is added.
    privacy_listener_ = privacy->GetOnClick().AddListener([this] {
      if (auto settings = ItemSettings(); settings && settings->OnPrivacyClicked) settings->OnPrivacyClicked();
    });
  }
  if (auto close = close_button_.Lock()) {
    close->GetOnClick().RemoveListener(close_listener_);
    close_listener_ = close->GetOnClick().AddListener([this] { Close(); });
  }
}

void MainSettingsPopup::OnHidden() {
  for (auto& view : switches_) {
    if (auto button = view.button->Lock()) button->GetOnClick().RemoveListener(view.listener);
    // Clearing the id leaves no stale listener for the next OnShow to remove.
    view.listener = 0;
  }
  if (auto privacy = privacy_button_.Lock()) privacy->GetOnClick().RemoveListener(privacy_listener_);
  if (auto close = close_button_.Lock()) close->GetOnClick().RemoveListener(close_listener_);
  privacy_listener_ = close_listener_ = 0;
  UiItem::OnHidden();
}

// Only asks for the close; without settings or a callback the popup stays open.
void MainSettingsPopup::Close() {
  if (auto settings = ItemSettings(); settings && settings->OnCloseRequested) settings->OnCloseRequested();
}

void MainSettingsPopup::HandleHardwareBackButtonClickedInternal() {
  if (WasHardwareBackButtonClicked()) return;
  Close();
}

void MainSettingsPopup::Describe(engine::ComponentType<MainSettingsPopup>& type) {
  DescribeItem(type);
  type.Field("vibrationButton", &MainSettingsPopup::vibration_button_)
      .Field("musicButton", &MainSettingsPopup::music_button_)
      .Field("soundButton", &MainSettingsPopup::sound_button_)
      .Field("privacyButton", &MainSettingsPopup::privacy_button_)
      .Field("closeButton", &MainSettingsPopup::close_button_)
      .Field("vibrationOn", &MainSettingsPopup::vibration_on_)
      .Field("musicOn", &MainSettingsPopup::music_on_)
      .Field("soundOn", &MainSettingsPopup::sound_on_)
      .Field("vibrationOff", &MainSettingsPopup::vibration_off_)
      .Field("musicOff", &MainSettingsPopup::music_off_)
      .Field("soundOff", &MainSettingsPopup::sound_off_);
}

}  // namespace quillmoor::ui
