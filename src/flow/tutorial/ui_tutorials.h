#pragma once
// The menu tutorials' run-time side. A screen that takes part in a menu tutorial gets a
// UiTutorialController through its ITutorialSettings: the controller holds the parts this screen
// shows, in order; each part highlights one element by alias and waits until the screen reports
// that element (ReportTrigger). Every part left is recorded complete at once, so leaving a screen
// midway keeps what was done. A screen without a tutorial gets an EmptyUiController.
//
// A part marked instantiating first creates the template the screen handed over
// (SetInstantiateSettings) under its transform, and destroys it when hidden.
//
// The state initializers pick the parts of one screen from the open important parts of their
// sequence. The controller and the settings also answer as the UI's tutorial contract, so the
// screens below this layer (the mode popup) play their parts through the same objects.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "contracts/ui/ui_tutorial_controller.h"
#include "ui/manager/ui_item_interfaces.h"

namespace quillmoor::engine {
class GameObject;
class Transform;
}  // namespace quillmoor::engine

namespace quillmoor::flow {

class TutorialService;

struct UiTutorialSequenceIds {
  static constexpr const char* Progression = "progression";
  static constexpr const char* PostProgression = "post_progression";
  static constexpr const char* Upgrade = "upgrade";
  static constexpr const char* QuestsCompleting = "quests_completing";
};

struct UiTutorialPartIds {
  static constexpr const char* ProgressionOpenProgressionScreen = "progression_open_progression_screen";
  static constexpr const char* ProgressionGetSecondRewardComplete = "progression_get_second_reward_complete";
  static constexpr const char* ProgressionGetFirstRewardStart = "progression_get_first_reward_start";
  static constexpr const char* ProgressionGetFirstRewardComplete = "progression_get_first_reward_complete";
  static constexpr const char* ProgressionCloseProgressionScreen = "progression_close_progression_screen";
  static constexpr const char* PostProgressionPlay = "post_progression_play";
  static constexpr const char* PostProgressionSelectMode = "post_progression_select_mode";
  static constexpr const char* UpgradeOpen = "upgrade_open";
  static constexpr const char* UpgradeTankLevelUp = "upgrade_tank_level_up";
  static constexpr const char* UpgradeEquipmentTabOpen = "upgrade_equipment_tab_open";
  static constexpr const char* UpgradeWeaponSelect = "upgrade_weapon_select";
  static constexpr const char* UpgradeWeaponEquip = "upgrade_weapon_equip";
  static constexpr const char* UpgradeWeaponInsertToSlot = "upgrade_weapon_insert_to_slot";
  static constexpr const char* UpgradeClose = "upgrade_close";
  static constexpr const char* QuestsPopupOpen = "quest_popup_open";
  static constexpr const char* QuestsPopupOpenWait = "quest_popup_open_wait";
  static constexpr const char* QuestItemComplete = "quest_item_complete";
  static constexpr const char* QuestItemCompleteWait = "quest_item_complete_wait";
  static constexpr const char* QuestsPopupClose = "quest_popup_close";
};

struct UiTutorialElementAliases {
  static constexpr const char* Wait = "wait";
  static constexpr const char* MainScreenPlay = "main_screen_play_button";
  static constexpr const char* MainScreenProgression = "main_screen_progression_button";
  static constexpr const char* ProgressionScreenFirstReward = "progression_screen_first_reward_button";
  static constexpr const char* ProgressionScreenClose = "progression_screen_close_button";
  static constexpr const char* ModeScreenSelectPlayMode = "mode_screen_select_play_mode";
  static constexpr const char* MainScreenUpgrade = "main_screen_upgrade_button";
  static constexpr const char* UpgradeScreenTankLevelUp = "upgrade_screen_tank_level_up_button";
  static constexpr const char* UpgradeScreenEquipTab = "upgrade_screen_equip_tab_button";
  static constexpr const char* UpgradeScreenWeaponCell = "upgrade_screen_weapon_cell_button";
  static constexpr const char* UpgradeScreenWeaponCellEquip = "upgrade_screen_weapon_cell_equip_button";
  static constexpr const char* UpgradeScreenWeaponSlot = "upgrade_screen_weapon_slot_button";
  static constexpr const char* UpgradeScreenPick = "upgrade_screen_pick_button";
  static constexpr const char* MainScreenQuests = "main_screen_quests_button";
  static constexpr const char* QuestItemComplete = "quest_item_complete_button";
  static constexpr const char* QuestsPopupClose = "quests_popup_close_button";
  // The analytics event of a reported alias; empty when it has none.
  static std::string GetUiEventId(const std::string& uiElementAlias);
};

class ITutorialInstantiateSettings {
 public:
  virtual ~ITutorialInstantiateSettings() = default;
  virtual engine::Transform* Transform() const = 0;
  virtual std::shared_ptr<engine::GameObject> TutorialTemplate() const = 0;
};

class TutorialInstantiateSettings final : public ITutorialInstantiateSettings {
 public:
  engine::Transform* Transform() const override { return transform; }
  std::shared_ptr<engine::GameObject> TutorialTemplate() const override { return tutorialTemplate; }
  engine::Transform* transform = nullptr;
  std::shared_ptr<engine::GameObject> tutorialTemplate;
};

class IUiTutorialController : public ui::IUiShowable {
 public:
  virtual bool NoTutorialsLeft() const = 0;
  virtual void ReportTrigger(const std::string& uiElementAlias) = 0;
  virtual void ReportWaitOver() = 0;
  virtual void HideActiveTutorial() = 0;
  virtual void SetInstantiateSettings(const std::string& partId, std::shared_ptr<ITutorialInstantiateSettings> settings) = 0;
};

// The controller of a screen without a menu tutorial.
class EmptyUiController final : public IUiTutorialController {
 public:
  bool NoTutorialsLeft() const override { return true; }
  void ReportTrigger(const std::string&) override {}
  void ReportWaitOver() override {}
  void HideActiveTutorial() override {}
  void SetInstantiateSettings(const std::string&, std::shared_ptr<ITutorialInstantiateSettings>) override {}
  void OnShow() override {}
};

class BasicUiTutorial : public ui::IUiShowable, public ui::IUiHiddenable {
 public:
  BasicUiTutorial(std::string sequenceId, std::string partId, std::string uiElementAlias,
                  std::shared_ptr<TutorialService> tutorialService);
  const std::string& SequenceId() const noexcept { return sequence_id_; }
  const std::string& PartId() const noexcept { return part_id_; }
  const std::string& UiElementAlias() const noexcept { return ui_element_alias_; }
  void OnShow() override;
  void OnHidden() override;

 protected:
  std::shared_ptr<TutorialService> tutorial_service_;

 private:
  std::string sequence_id_, part_id_, ui_element_alias_;
};

class IInstantiatableTutorial {
 public:
  virtual ~IInstantiatableTutorial() = default;
  virtual const std::shared_ptr<ITutorialInstantiateSettings>& InstantiateSettings() const = 0;
  virtual void SetInstantiateSettings(std::shared_ptr<ITutorialInstantiateSettings> settings) = 0;
};

class InstantiatingUiTutorial final : public BasicUiTutorial, public IInstantiatableTutorial {
 public:
  using BasicUiTutorial::BasicUiTutorial;
  const std::shared_ptr<ITutorialInstantiateSettings>& InstantiateSettings() const override { return settings_; }
  void SetInstantiateSettings(std::shared_ptr<ITutorialInstantiateSettings> settings) override {
    settings_ = std::move(settings);
  }
  const std::shared_ptr<engine::GameObject>& TutorialInstance() const noexcept { return instance_; }
  // Without settings handed over first it logs the error and only highlights.
  void OnShow() override;
  void OnHidden() override;

 private:
  std::shared_ptr<ITutorialInstantiateSettings> settings_;
  std::shared_ptr<engine::GameObject> instance_;
};

class UiTutorialController final : public IUiTutorialController, public ui::IUiTutorialController {
 public:
  // Throws UiTutorialException for an unknown sequence or part id.
  UiTutorialController(std::string sequenceId, const std::vector<std::string>& tutorialPartIds,
                       std::shared_ptr<TutorialService> tutorialService);
  bool NoTutorialsLeft() const override { return no_tutorials_left_; }
  void ReportTrigger(const std::string& uiElementAlias) override;
  void ReportWaitOver() override;
  void HideActiveTutorial() override;
  void SetInstantiateSettings(const std::string& partId, std::shared_ptr<ITutorialInstantiateSettings> settings) override;
  void OnShow() override;
  // The UI's names for the same: a reported trigger, and where a part instantiates.
  void Trigger(const std::string& uiElementAlias) override { ReportTrigger(uiElementAlias); }
  void SetInstantiateSettings(const std::string& partId, ui::TutorialInstantiateSettings settings) override;

  int ActiveIndex() const noexcept { return active_index_; }
  const std::vector<std::shared_ptr<BasicUiTutorial>>& Tutorials() const noexcept { return tutorials_; }

 private:
  void MoveNext();

  std::string sequence_id_;
  std::shared_ptr<TutorialService> tutorial_service_;
  std::vector<std::shared_ptr<BasicUiTutorial>> tutorials_;
  int active_index_ = 0;
  bool no_tutorials_left_ = true;
};

class ITutorialSettings {
 public:
  virtual ~ITutorialSettings() = default;
  virtual std::shared_ptr<IUiTutorialController> TutorialController() const = 0;
  virtual std::shared_ptr<TutorialService> GetTutorialService() const = 0;
};

class TutorialSettings final : public ITutorialSettings, public ui::ITutorialSettings {
 public:
  TutorialSettings(std::shared_ptr<IUiTutorialController> controller, std::shared_ptr<TutorialService> service)
      : controller_(std::move(controller)), service_(std::move(service)) {}
  std::shared_ptr<IUiTutorialController> TutorialController() const override { return controller_; }
  std::shared_ptr<TutorialService> GetTutorialService() const override { return service_; }
  // Null for a controller that is not a menu tutorial's (the UI then runs an empty one).
  std::shared_ptr<ui::IUiTutorialController> UiTutorialController() const override {
    return std::dynamic_pointer_cast<ui::IUiTutorialController>(controller_);
  }

 private:
  std::shared_ptr<IUiTutorialController> controller_;
  std::shared_ptr<TutorialService> service_;
};

class UiTutorialControllerInitializer {
 public:
  // The settings' controller, or an EmptyUiController when there is none.
  static std::shared_ptr<IUiTutorialController> Initialize(const std::shared_ptr<ITutorialSettings>& tutorialSettings);
};

// A screen state that hands its screen the tutorial settings.
class ITutorialScreenState {
 public:
  virtual ~ITutorialScreenState() = default;
  virtual void SetTutorialSettings(std::shared_ptr<ITutorialSettings> settings) = 0;
  // Set: the state drops its settings when it exits next, and clears the flag.
  virtual void SetIsNeedResetTutorialSettingsOnExit(bool value) = 0;
};

class BaseTutorialStateInitializer {
 public:
  BaseTutorialStateInitializer(std::string sequenceId, ITutorialScreenState& screenState,
                               std::shared_ptr<TutorialService> tutorialService)
      : sequence_id_(std::move(sequenceId)), screen_state_(&screenState), tutorial_service_(std::move(tutorialService)) {}
  virtual ~BaseTutorialStateInitializer() = default;
  void Initialize();
  const std::vector<std::string>& TutorialPartIds() const noexcept { return tutorial_part_ids_; }

 protected:
  virtual void FillTutorialIds(const std::vector<std::string>& uncompletedTutorialIds) = 0;
  std::vector<std::string> tutorial_part_ids_;

 private:
  std::string sequence_id_;
  ITutorialScreenState* screen_state_;
  std::shared_ptr<TutorialService> tutorial_service_;
};

// The progression screen's parts of "progression".
class ProgressionScreenStateInitializer final : public BaseTutorialStateInitializer {
 public:
  ProgressionScreenStateInitializer(ITutorialScreenState& state, std::shared_ptr<TutorialService> service)
      : BaseTutorialStateInitializer(UiTutorialSequenceIds::Progression, state, std::move(service)) {}

 protected:
  void FillTutorialIds(const std::vector<std::string>& uncompletedTutorialIds) override;
};

// The upgrade screen's parts of "upgrade".
class UpgradeStateInitializer final : public BaseTutorialStateInitializer {
 public:
  UpgradeStateInitializer(ITutorialScreenState& state, std::shared_ptr<TutorialService> service)
      : BaseTutorialStateInitializer(UiTutorialSequenceIds::Upgrade, state, std::move(service)) {}

 protected:
  void FillTutorialIds(const std::vector<std::string>& uncompletedTutorialIds) override;
};

// The main screen's parts of one sequence: the first step of "progression", "post_progression" and
// "upgrade" while their later parts are open, and the whole quests popup run of "quests_completing"
// (the popup goes on with the main screen's controller).
class MainScreenStateInitializer final : public BaseTutorialStateInitializer {
 public:
  MainScreenStateInitializer(std::string sequenceId, ITutorialScreenState& state, std::shared_ptr<TutorialService> service)
      : BaseTutorialStateInitializer(sequenceId, state, std::move(service)), sequence_(std::move(sequenceId)) {}

 protected:
  void FillTutorialIds(const std::vector<std::string>& uncompletedTutorialIds) override;

 private:
  std::string sequence_;
};

// The game mode screen's part of "post_progression".
class GameModeScreenStateInitializer final : public BaseTutorialStateInitializer {
 public:
  GameModeScreenStateInitializer(ITutorialScreenState& state, std::shared_ptr<TutorialService> service)
      : BaseTutorialStateInitializer(UiTutorialSequenceIds::PostProgression, state, std::move(service)) {}

 protected:
  void FillTutorialIds(const std::vector<std::string>& uncompletedTutorialIds) override;
};

}  // namespace quillmoor::flow
