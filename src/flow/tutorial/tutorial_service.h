#pragma once
// The introduction tutorial's service (start order 500, registered as ITutorialService). At start it
// reads content/tutorial/tutorial_service.json ({"lockSortingOrder", "gameConfigs",
// "uiTutorialsStorage", "lockWallTemplate", "tutorialHandTemplate", "tutorialTextTemplate"}), builds its
// two modules over the saved battle count and tutorial state, and from then on keeps the registry of
// tutorial UI elements and draws the one highlight at a time over an element: the lock wall under it
// at the lock order, the element raised to that order + 2, the hand and the text beside it. The three
// highlight objects are made from their templates on first use and only shown and hidden afterwards.

#include <map>
#include <memory>
#include <string>

#include "contracts/flow/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "flow/tutorial/tutorial_configs.h"
#include "flow/tutorial/tutorial_modules.h"
#include "flow/tutorial/tutorial_ui_elements.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::settings {
class ITutorialPrefs;
}

namespace quillmoor::flow {

class TutorialService final : public engine::Object,
                              public ITutorialService,
                              public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(500, ITutorialService);
  static constexpr const char* SettingsFile = "tutorial/tutorial_service.json";
  static constexpr int DefaultLockSortingOrder = 400;

  TutorialService() : engine::Object("TutorialService") {}

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;
  // Builds the modules from given parts (tests, and the start above).
  void Initialize(TutorialGameConfigs configs, std::shared_ptr<UiTutorialsStorage> storage,
                  std::shared_ptr<settings::ITutorialPrefs> prefs, BattlesCountSource totalBattlesCount,
                  UiTutorialConditions conditions = {});

  // The menu tutorials' conditions over the meta game's services.
  static UiTutorialConditions MetaConditions();

  const IIntroduceGameTutorialModule& IntroduceGameTutorialModule() const override;
  const IIntroduceUiTutorialModule* IntroduceUiTutorialModule() const override { return ui_module_.get(); }
  flow::IntroduceUiTutorialModule* UiModule() const noexcept { return ui_module_.get(); }
  TutorialGameEvents& GetTutorialGameEvents();

  void HighlightUiElement(const std::string& uiElementAlias, bool shouldLock, const std::string& handAnimationAlias,
                          engine::Vector2 handPositionCorrection, float handAngleCorrection,
                          engine::Vector2 handScaleCorrection) override;
  void HighlightUiElement(const UiTutorialPartConfig& partConfig) override;
  void ResetUiElementHighlight(const std::string& uiElementAlias) override;
  void ShowUiElement(const std::string& uiElementAlias) override;
  void HideUiElement(const std::string& uiElementAlias) override;
  bool IsUiElementRegistered(const std::string& uiElementAlias) const override;
  void RegisterUiElement(const std::string& uiElementAlias, TutorialUiElementBase& element) override;
  void UnregisterUiElement(const std::string& uiElementAlias, TutorialUiElementBase& element) override;
  std::shared_ptr<TutorialGameConfig> GetTutorialGameConfig() const override;
  // Forgets the medal progression for a new tutorial battle: the set action, else the progression
  // service's ResetAll (logged when there is none).
  void ResetBattleRewards();
  void SetResetBattleRewardsAction(std::function<void()> action) { reset_battle_rewards_ = std::move(action); }

  int LockSortingOrder() const noexcept { return lock_sorting_order_; }
  void SetLockSortingOrder(int order) noexcept { lock_sorting_order_ = order; }
  // Templates by content name; tests may set their own.
  void SetHighlightTemplates(std::string lockWall, std::string hand, std::string text);
  // Set a localized text lookup (null: the key itself).
  void SetLocalize(std::function<std::string(const std::string&)> localize) { localize_ = std::move(localize); }

  TutorialLockWall* LockWall() const { return lock_wall_.Get(); }
  TutorialHand* Hand() const { return hand_.Get(); }
  TutorialText* Text() const { return text_.Get(); }

 private:
  TutorialUiElementBase& Require(const std::string& uiElementAlias) const;
  bool HighlightElement(TutorialUiElementBase& element, bool shouldLock);
  template <class T>
  T& Create(engine::Handle<T>& slot, const std::string& templateName);

  int BattlesCount() const { return total_battles_count_ ? total_battles_count_() : 0; }

  int lock_sorting_order_ = DefaultLockSortingOrder;
  std::string lock_wall_template_, hand_template_, text_template_;
  TutorialGameConfigs configs_;
  BattlesCountSource total_battles_count_;
  std::unique_ptr<flow::IntroduceGameTutorialModule> game_module_;
  std::unique_ptr<flow::IntroduceUiTutorialModule> ui_module_;
  std::unique_ptr<std::map<std::string, engine::Handle<TutorialUiElementBase>>> ui_elements_;
  std::unique_ptr<TutorialGameEvents> tutorial_game_events_;
  engine::Handle<TutorialLockWall> lock_wall_;
  engine::Handle<TutorialHand> hand_;
  engine::Handle<TutorialText> text_;
  std::function<void()> reset_battle_rewards_;
  std::function<std::string(const std::string&)> localize_;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::TutorialService, "Quillmoor.Flow", "TutorialService");
