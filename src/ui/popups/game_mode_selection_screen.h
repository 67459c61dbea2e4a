#pragma once
// "Game_Mode_Selection_Popup": one panel per mode (common, competition, versus friend,
// campaign), each telling whether its mode is unlocked and how many battles unlock it; the
// campaign panel also shows the stage reached, or its limit panel once every stage is done. The
// popup reports only the picked mode, the wish to close and its settings button (which stands in
// for the menu's settings button until the main screen has its own); it never navigates.
//
// Scene file types: "DefaultModePanel" / "LimitedModePanel" ("button", "animator", "lockPanel",
// "lockIcon", "unlockText"; the limited one also "progressLabel", "limitedPanel") and
// "GameModeSelectionScreen" (the item fields, "closeButton", "settingsButton", "commonModePanel",
// "competitionModePanel", "versusFriendModePanel", "campaignModePanel", "quickMatchTutorialTemplate").
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "contracts/flow/service_interfaces.h"
#include "contracts/settings/enums.h"
#include "contracts/ui/ui_tutorial_controller.h"
#include "engine/anim/animator.h"
#include "engine/ui/button.h"
#include "framework/events/multicast_event.h"
#include "ui/common/formatted_text_field.h"
#include "ui/manager/ui_base_item.h"

namespace quillmoor::settings {
class IBattleStatisticPrefs;
}
namespace quillmoor::foundation {
class ILocalizationService;
}

namespace quillmoor::ui {

using settings::GameMode;

class GameModeSelectionScreenSettings : public IUiItemSettings {
 public:
  std::function<void()> OnCloseButtonClicked;
  std::function<void()> OnSettingsClicked;
  std::function<void(GameMode)> OnGameModeClicked;
  std::function<void()> OnShow;
  std::function<void()> OnHidden;
  std::shared_ptr<flow::ICommonModeService> CommonModeService;
  std::shared_ptr<flow::ICompetitionModeService> CompetitionModeService;
  std::shared_ptr<flow::IVersusFriendModeService> VersusFriendModeService;
  std::shared_ptr<flow::ICampaignModeService> CampaignModeService;
  std::shared_ptr<ITutorialSettings> TutorialSettings;
  std::shared_ptr<settings::IBattleStatisticPrefs> BattleStatisticPrefs;
  std::shared_ptr<foundation::ILocalizationService> LocalizationService;
};

class BaseModePanel : public engine::Component {
 public:
  static constexpr const char* kEnabledParameter = "enabled";
  framework::MulticastEvent<GameMode> OnClicked;

  void Initialize(GameMode gameMode, std::shared_ptr<flow::IGameModeService> modeService,
                  std::shared_ptr<settings::IBattleStatisticPrefs> battleStatisticPrefs);
  virtual void OnShow();
  void OnHidden();
  virtual void Deinitialize();

  bool IsModeAvailable() const;
  GameMode ModeType() const noexcept { return mode_; }
  engine::Button* GetButton() const { return button_.Get(); }
  engine::GameObject* LockPanel() const { return lock_panel_.Get(); }
  engine::GameObject* LockIcon() const { return lock_icon_.Get(); }
  FormattedTextField* UnlockText() const { return unlock_text_.Get(); }

 protected:
  template <class T>
  static void DescribePanel(engine::ComponentType<T>& type) {
    type.Field("button", &T::button_)
        .Field("animator", &T::animator_)
        .Field("lockPanel", &T::lock_panel_)
        .Field("lockIcon", &T::lock_icon_)
        .Field("unlockText", &T::unlock_text_);
  }
  // Listens to the button when the mode is available, else fills the unlock text.
  void ListenOrFillUnlockText();

  engine::Handle<engine::Button> button_;
  engine::Handle<engine::Animator> animator_;
  engine::Handle<engine::GameObject> lock_panel_;
  engine::Handle<engine::GameObject> lock_icon_;
  engine::Handle<FormattedTextField> unlock_text_;
  std::shared_ptr<flow::IGameModeService> mode_service_;
  std::shared_ptr<settings::IBattleStatisticPrefs> battle_statistic_prefs_;

 private:
  void ConfigureUnlockText();
  GameMode mode_ = GameMode::None;
  int click_listener_ = 0;
};

class DefaultModePanel final : public BaseModePanel {
 public:
  void OnShow() override;
  static void Describe(engine::ComponentType<DefaultModePanel>& type) { DescribePanel(type); }
};

class LimitedModePanel final : public BaseModePanel {
 public:
  void Initialize(GameMode gameMode, std::shared_ptr<flow::ICampaignModeService> modeService,
                  std::shared_ptr<settings::IBattleStatisticPrefs> battleStatisticPrefs);
  void OnShow() override;
  void Deinitialize() override;
  bool IsLimitReached() const;
  FormattedTextField* ProgressLabel() const { return progress_label_.Get(); }
  engine::GameObject* LimitedPanel() const { return limited_panel_.Get(); }
  static void Describe(engine::ComponentType<LimitedModePanel>& type);

 private:
  engine::Handle<FormattedTextField> progress_label_;
  engine::Handle<engine::GameObject> limited_panel_;
  std::shared_ptr<flow::ICampaignModeService> limited_service_;
};

class GameModeSelectionScreen final : public UiItem<GameModeSelectionScreenSettings> {
 public:
  static constexpr const char* kSelectModeTrigger = "mode_screen_select_play_mode";
  static constexpr const char* kQuickMatchTutorialPart = "post_progression_select_mode";

  void Initialize(const std::string& alias, std::shared_ptr<IUiItemSettings> itemSettings) override;
  void Deinitialize() override;
  const std::vector<BaseModePanel*>& ModePanels() const noexcept { return mode_panels_; }
  BaseModePanel* Panel(GameMode mode) const;
  engine::Button* GetCloseButton() const { return close_button_.Get(); }
  engine::Button* GetSettingsButton() const { return settings_button_.Get(); }
  void PressBack() { HandleHardwareBackButtonClicked(); }
  static void Describe(engine::ComponentType<GameModeSelectionScreen>& type);

 protected:
  void OnShow() override;
  void OnHidden() override;
  void HandleHardwareBackButtonClickedInternal() override;

 private:
  void HandleModeClicked(GameMode mode);
  void Close();

  engine::Handle<engine::Button> close_button_;
  engine::Handle<engine::Button> settings_button_;
  engine::Handle<DefaultModePanel> common_mode_panel_;
  engine::Handle<DefaultModePanel> competition_mode_panel_;
  engine::Handle<DefaultModePanel> versus_friend_mode_panel_;
  engine::Handle<LimitedModePanel> campaign_mode_panel_;
  engine::Handle<engine::GameObject> quick_match_tutorial_template_;
  std::vector<BaseModePanel*> mode_panels_;
  std::vector<int> panel_tokens_;
  std::shared_ptr<IUiTutorialController> tutorial_controller_;
  int close_listener_ = 0;
  int settings_listener_ = 0;
};

}  // namespace quillmoor::ui
