#pragma once
// The application's top-level state machine, "Game Flow": the start-up chain, the main-menu
// states, the campaign map and versus-friend selection states, one level sequence per game mode and
// the two restart states, with the transitions between them in a fixed order (the order decides
// which transition a closing state takes). Build checks its inputs, creates every state, adds the
// transitions and lets GameModesTransitionsConfigurator add the mode roads; Run enters "app_launch".
//
// The start-up road: "app_launch" → "block_banner" → "dev_content_create" → "dev_content_init" →
// "post_launch" → the tutorial level sequence while the introduction tutorial skips the start screen,
// else "pre_main_screen_state" → "try_unlock_tank" while a tank unlock is queued → "main_screen".

#include <functional>
#include <memory>
#include <vector>

#include "contracts/flow/service_interfaces.h"
#include "contracts/meta/service_interfaces.h"
#include "contracts/meta/store_tab_type.h"
#include "contracts/settings/enums.h"
#include "engine/scene/component.h"
#include "flow/game_flow/level_sequences.h"
#include "flow/game_flow/mode_level_sequences.h"
#include "flow/game_flow/tutorial_level_sequence.h"
#include "flow/game_flow/menu_states.h"
#include "flow/startup/flow_builder.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::settings {
class ITankPrefs;
}

namespace quillmoor::flow {

class PostLaunchState;

class GameFlowBuilder final : public IGameFlowBuilder {
 public:
  GameFlowBuilder();
  ~GameFlowBuilder() override;

  const std::shared_ptr<foundation::ISequencer>& Sequencer() const override { return sequencer_; }
  void SetSequencer(std::shared_ptr<foundation::ISequencer> sequencer) override { sequencer_ = std::move(sequencer); }
  const std::shared_ptr<framework::IDataStateService>& DataStateService() const override { return data_state_; }
  void SetDataStateService(std::shared_ptr<framework::IDataStateService> service) override {
    data_state_ = std::move(service);
  }
  const std::shared_ptr<flow::LoaderScreenManager>& LoaderScreenManager() const override { return loader_; }
  void SetLoaderScreenManager(std::shared_ptr<flow::LoaderScreenManager> manager) override {
    loader_ = std::move(manager);
  }
  const std::shared_ptr<engine::GameObject>& DevContentTemplate() const override { return dev_content_; }
  void SetDevContentTemplate(std::shared_ptr<engine::GameObject> devContent) override {
    dev_content_ = std::move(devContent);
  }
  std::shared_ptr<LauncherState> GetLauncherState() const override { return launcher_; }
  std::shared_ptr<CreateDevContentState> GetCreateDevContentState() const { return create_dev_content_; }
  foundation::StatePtr FirstState() const { return first_state_; }

  // Throws GameFlowBuilderNotPreparedException naming the first missing input.
  void Build() override;
  void Run() override;

  // The checks between a chosen mode and its level sequence; onAborted may be empty.
  void GoToGameMode(GameMode gameMode, std::function<void()> onAborted);
  // Opens the store on the tab, or logs StoreOpenException while the store is not open yet.
  void GoToStore(const std::shared_ptr<StoreState>& storeState, meta::StoreTabType tabType);
  void HideLoaderScreen();
  std::shared_ptr<level::ILevelCallbackSettings> CreateLevelCallbacks(GameMode gameMode);

  // Services the graph asks; null: the cached services (tests set their own).
  void SetTutorialService(std::shared_ptr<ITutorialService> service) { tutorial_service_ = std::move(service); }
  void SetStoreService(std::shared_ptr<meta::IStoreService> service) { store_service_ = std::move(service); }
  void SetTankPrefs(std::shared_ptr<settings::ITankPrefs> prefs) { tank_prefs_ = std::move(prefs); }
  // Whether the campaign's map is disabled (the campaign mode service's answer); unset: disabled, as
  // the map screen is not in the game yet.
  void SetCampaignMapDisabled(std::function<bool()> isMapDisabled) { is_campaign_map_disabled_ = std::move(isMapDisabled); }

  // Built states by alias (the first of that alias), for tests and the entry component.
  foundation::StatePtr State(std::string_view alias) const;
  const std::vector<foundation::StatePtr>& CreatedStates() const noexcept { return states_; }
  const BaseLevelSequence* Sequence(GameMode mode) const;
  const TutorialLevelSequence* GetTutorialSequence() const noexcept { return tutorial_.get(); }

 private:
  bool ShouldSkipStartScreen() const;
  template <class T>
  std::shared_ptr<T> Create(std::string_view alias);
  std::shared_ptr<ITutorialService> TutorialService() const;
  std::shared_ptr<meta::IStoreService> StoreService() const;

  std::shared_ptr<foundation::ISequencer> sequencer_;
  std::shared_ptr<framework::IDataStateService> data_state_;
  std::shared_ptr<flow::LoaderScreenManager> loader_;
  std::shared_ptr<engine::GameObject> dev_content_;
  std::shared_ptr<ITutorialService> tutorial_service_;
  std::shared_ptr<meta::IStoreService> store_service_;
  std::shared_ptr<settings::ITankPrefs> tank_prefs_;
  std::function<bool()> is_campaign_map_disabled_;
  bool loader_hide_requested_ = false;

  std::shared_ptr<LauncherState> launcher_;
  std::shared_ptr<CreateDevContentState> create_dev_content_;
  foundation::StatePtr first_state_;
  std::shared_ptr<StoreState> store_main_screen_, store_upgrade_main_screen_, store_upgrade_tank_selection_;
  std::shared_ptr<UpgradeState> upgrade_main_screen_, upgrade_tank_selection_;
  std::vector<foundation::StatePtr> states_;
  std::unique_ptr<TutorialLevelSequence> tutorial_;
  std::unique_ptr<CommonLevelSequence> common_;
  std::unique_ptr<RandomInsanityLevelSequence> random_insanity_;
  std::unique_ptr<CampaignLevelSequence> campaign_;
  std::unique_ptr<CompetitionLevelSequence> competition_;
  std::unique_ptr<VersusFriendLevelSequence> versus_friend_;
};

class GameFlowCreator : public BaseFlowCreator {
 public:
  static void Describe(engine::ComponentType<GameFlowCreator>&) {}
  static void Register();
  std::unique_ptr<IGameFlowBuilder> CreateGameFlowBuilder() override { return std::make_unique<GameFlowBuilder>(); }
};

}  // namespace quillmoor::flow
