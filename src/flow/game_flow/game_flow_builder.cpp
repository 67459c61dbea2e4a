/*
 * Puts the game's menus and battles together as one graph of states on a single sequencer. Build
 * checks its inputs, creates the states with their screen callbacks, then the level sequences, and
 * last the transitions; Run enters the first state. A click reaches another screen by running a
 * named transition, and the same name can lead to different screens depending on the state it
 * starts from. The callbacks hold a plain pointer to the builder, so it must live as long as they
 * can be called.
 */
#include "flow/game_flow/game_flow_builder.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "flow/game_flow/gui_helpers.h"
#include "flow/level/game_mode_module.h"
#include "flow/tutorial/tutorial_service.h"
#include "flow/level/level_manager.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/launch_states.h"
#include "flow/startup/loader_screen_manager.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/garage/tank_prefs.h"

namespace quillmoor::flow {
namespace {
constexpr const char* kMainMenuPool = "MainMenuPool";
constexpr const char* kGameplayPool = "GameplayPool";
}  // namespace

GameFlowBuilder::GameFlowBuilder() = default;
GameFlowBuilder::~GameFlowBuilder() = default;

void GameFlowCreator::Register() { engine::ComponentRegistry::Register<GameFlowCreator>("GameFlowCreator"); }

// Every state made here is also kept in states_, which shares its ownership and is the list that
// State searches.
template <class T>
std::shared_ptr<T> GameFlowBuilder::Create(std::string_view alias) {
  auto state = sequencer_->CreateState<T>(alias);
  states_.push_back(state);
  return state;
}

// A service set on the builder wins. The cached one is asked for on each call and not stored, so
// one that appears after Build is still found.
std::shared_ptr<ITutorialService> GameFlowBuilder::TutorialService() const {
  return tutorial_service_ ? tutorial_service_ : foundation::CachedServices::TutorialService();
}

std::shared_ptr<meta::IStoreService> GameFlowBuilder::StoreService() const {
  return store_service_ ? store_service_ : foundation::CachedServices::StoreService();
}

// Asked again each time and not remembered: both transitions out of post_launch use it, and the
// tutorial sequence gets it as a callback.
bool GameFlowBuilder::ShouldSkipStartScreen() const {
  // Without a tutorial service there is no introduction tutorial to skip into.
  auto tutorial = TutorialService();
  return tutorial && !LevelManager::IsIntroductionTutorialDisabled() &&
         tutorial->IntroduceGameTutorialModule().ShouldSkipStartScreen();
}

// The first state created with the alias wins; an unknown alias, or a call before Build, gives
// null.
foundation::StatePtr GameFlowBuilder::State(std::string_view alias) const {
  for (const auto& state : states_)
    if (state->GetStateAlias() == alias) return state;
  return nullptr;
}

// Null for a mode without a case here, and for every mode before Build. The tutorial's sequence is
// not returned for any mode.
const BaseLevelSequence* GameFlowBuilder::Sequence(GameMode mode) const {
  switch (mode) {
    case GameMode::Common:
      return common_.get();
    case GameMode::RandomInsanity:
      return random_insanity_.get();
    case GameMode::Campaign:
      return campaign_.get();
    case GameMode::Competition:
      return competition_.get();
    case GameMode::VersusFriend:
      return versus_friend_.get();
    default:
      return nullptr;
  }
}

// All four checks come before the first state is created, so a missing input leaves no half-built
// graph. The tank prefs and the services are optional and not checked.
void GameFlowBuilder::Build() {
  if (!sequencer_) throw GameFlowBuilderNotPreparedException("$Sequencer is not set for GameFlowBuilder.");
  if (!data_state_) throw GameFlowBuilderNotPreparedException("DataStateService is not set for GameFlowBuilder.");
  if (!engine::IsAlive(loader_))
    throw GameFlowBuilderNotPreparedException("LoaderScreenManager is not set for GameFlowBuilder.");
  if (!engine::IsAlive(dev_content_))
    throw GameFlowBuilderNotPreparedException("DevContentTemplate is not set for GameFlowBuilder.");

  // Makes a click handler that runs a transition by name. It keeps the pointer and not a copy of
  // the text, so pass string literals only.
  auto fire = [this](const char* alias) { return [this, alias] { sequencer_->ExecuteTransition(alias); }; };
  auto settingsPopup = [] { GuiHelper::ShowMainSettingsPopup(); };

  // States, in their creation order.
  create_dev_content_ = Create<CreateDevContentState>("dev_content_create");
  create_dev_content_->DevContentTemplate = dev_content_;
  launcher_ = Create<LauncherState>("app_launch");
  auto blockBanner = Create<ChangeAdsBlockingState>("block_banner");
  blockBanner->Module = analytics::AdModule::Banner;
  blockBanner->Placement = "GUI";
  blockBanner->IsBlocking = true;
  auto devContentInit = Create<InitializeDevContentState>("dev_content_init");
  // Asked through a callback because the creating state has not been entered yet while the graph
  // is being built.
  devContentInit->InstanceCallback = [this] { return create_dev_content_->DevContentInstance(); };
  auto postLaunch = Create<PostLaunchState>("post_launch");
  postLaunch->LoaderScreen = loader_;
  // The junction of the menu: screens return here and not to main_screen, so each return first
  // checks whether there is a tank to unlock.
  auto preMainScreen = Create<EmptyState>("pre_main_screen_state");
  auto tryUnlockTank = Create<TryUnlockTankState>("try_unlock_tank");
  // Either this state or main_screen may be the first to show the menu after launch, so both ask
  // for the loader to be hidden.
  tryUnlockTank->OnMainScreenShown = [this] { HideLoaderScreen(); };
  tryUnlockTank->TankPrefs = tank_prefs_;
  // One store state for each screen that opens the store, so that closing it leads back to that
  // screen: upgrade_main_screen, upgrade_tank_selection, or the menu junction.
  store_main_screen_ = Create<StoreState>("store_main_screen");
  store_upgrade_main_screen_ = Create<StoreState>("store_upgrade_main_screen");
  store_upgrade_tank_selection_ = Create<StoreState>("store_upgrade_tank_selection");
  for (const auto& store : {store_main_screen_, store_upgrade_main_screen_, store_upgrade_tank_selection_})
    store->OnSettingsClicked = settingsPopup;
  upgrade_main_screen_ = Create<UpgradeState>("upgrade_main_screen");
  upgrade_main_screen_->OnCloseRequested = fire("to_main_menu");
  // The state passed to GoToStore must be the one this screen's "to_store" transition leads to, or
  // the chosen tab is set on a store that does not open.
  upgrade_main_screen_->OnShopRequested = [this](meta::StoreTabType tab) { GoToStore(store_upgrade_main_screen_, tab); };
  auto mainScreen = Create<MainScreenState>("main_screen");
  mainScreen->OnMainScreenShown = [this] { HideLoaderScreen(); };
  mainScreen->OnSettingsClicked = settingsPopup;
  mainScreen->OnGameModeClicked = fire("to_game_mode_select");
  mainScreen->OnPlayClicked = [this](GameMode mode) { GoToGameMode(mode, nullptr); };
  mainScreen->OnUpgradeClicked = [this] {
    // A local copy, so prefs found through the services are not kept in tank_prefs_. With no prefs
    // at all the upgrade screen gets an empty id.
    auto prefs = tank_prefs_;
    if (!prefs)
      if (auto service = foundation::CachedServices::PlayerPrefs()) prefs = service->Tank();
    upgrade_main_screen_->NotValidatedTankId = prefs ? prefs->GetCurrentTankId("") : std::string();
    sequencer_->ExecuteTransition("to_upgrade");
  };
  mainScreen->OnTankSelectionClicked = fire("to_tank_selection");
  mainScreen->OnProgressionClicked = fire("to_progression");
  mainScreen->OnStoreClicked = [this](meta::StoreTabType tab) { GoToStore(store_main_screen_, tab); };
  mainScreen->OnTournamentClicked = fire("to_tournament");
  auto gameMode = Create<GameModeScreenState>("game_mode");
  gameMode->OnCloseRequested = fire("to_main_menu");
  gameMode->OnGameModeClicked = [this](GameMode mode) { GoToGameMode(mode, nullptr); };
  // A second upgrade state beside upgrade_main_screen: closing this one leads back to the tank
  // selection, closing the other to the menu.
  upgrade_tank_selection_ = Create<UpgradeState>("upgrade_tank_selection");
  upgrade_tank_selection_->OnCloseRequested = fire("to_tank_selection");
  upgrade_tank_selection_->OnShopRequested = [this](meta::StoreTabType tab) {
    GoToStore(store_upgrade_tank_selection_, tab);
  };
  auto tankSelection = Create<TankSelectionState>("tank_selection");
  tankSelection->OnSettingsClicked = settingsPopup;
  tankSelection->OnSelected = [this](const std::string& tankId) {
    // Set before the transition, so the id is in place when the upgrade state is entered. From
    // here "to_upgrade" leads to upgrade_tank_selection; from main_screen the same name leads to
    // upgrade_main_screen.
    upgrade_tank_selection_->NotValidatedTankId = tankId;
    sequencer_->ExecuteTransition("to_upgrade");
  };
  auto progression = Create<ProgressionState>("progression");
  progression->OnSettingsClicked = settingsPopup;
  auto tournament = Create<TournamentState>("tournament");
  // The menu tutorials the main screen's own flow hands out reach these screens.
  mainScreen->SetTutorialScreenStates(progression.get(), gameMode.get(), upgrade_main_screen_.get());
  // Only a service set on the builder is passed on, not the cached one. If it is not a
  // flow::TutorialService, the cast hands over null.
  if (tutorial_service_) mainScreen->SetTutorialService(std::dynamic_pointer_cast<flow::TutorialService>(tutorial_service_));
  auto mainScreenCampaignMap = Create<CampaignMapScreenState>("main_screen_campaign_map_state");
  auto gameModeScreenCampaignMap = Create<CampaignMapScreenState>("game_mode_screen_campaign_map_state");
  auto mainScreenVersusFriend = Create<VersusFriendSelectionScreenState>("main_screen_versus_friend_selection");
  auto gameModeScreenVersusFriend =
      Create<VersusFriendSelectionScreenState>("game_mode_screen_versus_friend_selection");

  // The tutorial plays with the callbacks of the Common mode. The skip check is passed as a
  // function, so it is answered when the sequence asks and not during Build.
  tutorial_ = std::make_unique<TutorialLevelSequence>(*sequencer_, kMainMenuPool, kGameplayPool,
                                                      CreateLevelCallbacks(GameMode::Common),
                                                      [this] { return ShouldSkipStartScreen(); });
  common_ = std::make_unique<CommonLevelSequence>(*sequencer_, kMainMenuPool, kGameplayPool,
                                                  CreateLevelCallbacks(GameMode::Common));
  random_insanity_ = std::make_unique<RandomInsanityLevelSequence>(*sequencer_, kMainMenuPool, kGameplayPool,
                                                                   CreateLevelCallbacks(GameMode::RandomInsanity));
  campaign_ = std::make_unique<CampaignLevelSequence>(*sequencer_, kMainMenuPool, kGameplayPool,
                                                      CreateLevelCallbacks(GameMode::Campaign));
  competition_ = std::make_unique<CompetitionLevelSequence>(*sequencer_, kMainMenuPool, kGameplayPool,
                                                            CreateLevelCallbacks(GameMode::Competition));
  versus_friend_ = std::make_unique<VersusFriendLevelSequence>(*sequencer_, kMainMenuPool, kGameplayPool,
                                                               CreateLevelCallbacks(GameMode::VersusFriend));

  auto restartLevel = Create<RestartLevelState>("restart_level_state");
  // A restart takes the same path as the play button, so the charge and loading checks apply to it
  // as well. Unlike the buttons it passes an abort handler.
  restartLevel->Initialize([this](GameMode mode, std::function<void()> onAborted) { GoToGameMode(mode, std::move(onAborted)); });
  auto restartTutorial = Create<RestartTutorialLevelState>("restart_tutorial_level");

  // Transitions, in the order they are tried.
  launcher_->GoesTo(blockBanner);                                                           // 1
  blockBanner->GoesTo(create_dev_content_);                                                 // 2
  create_dev_content_->GoesTo(devContentInit);                                              // 3
  devContentInit->GoesTo(postLaunch);                                                       // 4
  // This condition and the next are opposites, so one of the two ways is open. Without a tutorial
  // service the check is false and the flow goes to the menu.
  postLaunch->GoesTo(preMainScreen, {[this] { return !ShouldSkipStartScreen(); }});        // 5
  foundation::GoesTo(*postLaunch, *tutorial_, {[this] { return ShouldSkipStartScreen(); }});  // 6
  // The names must match the strings the callbacks above run. Nothing checks them at compile time,
  // since both sides are plain text.
  mainScreen->GoesTo(tankSelection, "to_tank_selection");                                   // 7
  mainScreen->GoesTo(progression, "to_progression");                                        // 8
  mainScreen->GoesTo(store_main_screen_, "to_store");                                       // 9
  mainScreen->GoesTo(gameMode, "to_game_mode_select");                                      // 10
  mainScreen->GoesTo(tournament, "to_tournament");                                          // 11
  mainScreen->GoesTo(upgrade_main_screen_, "to_upgrade");                                   // 12
  gameMode->GoesTo(preMainScreen, "to_main_menu");                                          // 13
  tankSelection->GoesTo(preMainScreen);                                                     // 14
  tankSelection->GoesTo(upgrade_tank_selection_, "to_upgrade");                             // 15
  upgrade_tank_selection_->GoesTo(preMainScreen);                                           // 16
  upgrade_tank_selection_->GoesTo(tankSelection, "to_tank_selection");                      // 17
  upgrade_tank_selection_->GoesTo(store_upgrade_tank_selection_, "to_store");               // 18
  upgrade_main_screen_->GoesTo(preMainScreen);                                              // 19
  upgrade_main_screen_->GoesTo(preMainScreen, "to_main_menu");                              // 20
  upgrade_main_screen_->GoesTo(store_upgrade_main_screen_, "to_store");                     // 21
  store_upgrade_main_screen_->GoesTo(upgrade_main_screen_);                                 // 22
  store_upgrade_tank_selection_->GoesTo(upgrade_tank_selection_);                           // 23
  progression->GoesTo(preMainScreen);                                                       // 24
  store_main_screen_->GoesTo(preMainScreen);                                                // 25
  tournament->GoesTo(preMainScreen);                                                        // 26
  tryUnlockTank->GoesTo(preMainScreen);                                                     // 27
  // Must stay ahead of transition 29, which has no condition and would otherwise be taken every
  // time. try_unlock_tank returns to this junction, so the question is asked again after each
  // visit, and main_screen follows once the answer is no.
  preMainScreen->GoesTo(tryUnlockTank, {[this] {                                            // 28
    return UserProgressHelper::ShouldTryUnlockingTank(tank_prefs_.get());
  }});
  preMainScreen->GoesTo(mainScreen);  // 29
  // A battle's sequence ends in a restart of its mode when a result screen asked for one, else
  // back in the menu.
  auto shouldRestart = [] {
    // Looked up when the transition is tried, since the module belongs to the battle just played.
    // No manager or no module counts as no restart.
    auto manager = foundation::CachedServices::LevelManager();
    auto* module = manager ? manager->GetGameModeModule() : nullptr;
    return module != nullptr && module->CanRestart();
  };
  // The guarded way comes before the plain one to the menu, which would otherwise hide it. Only
  // the Common sequence gets its exits here; the other four modes are handed to the configurator
  // below, together with the same restart check.
  foundation::GoesTo(*common_, restartLevel, {shouldRestart});
  foundation::GoesTo(*common_, preMainScreen);
  restartLevel->GoesTo(preMainScreen);
  // After the tutorial's battles: again when a result screen asked for a restart, else the menu.
  foundation::GoesTo(*tutorial_, restartTutorial, {shouldRestart});
  foundation::GoesTo(*tutorial_, preMainScreen);
  // Without a condition: the choice was already made by shouldRestart on the way into
  // restart_tutorial_level.
  foundation::GoesTo(*restartTutorial, *tutorial_);

  first_state_ = launcher_;
  // Runs after the transitions above, so whatever it adds to the shared states is tried after
  // them. The list is positional: states of the same type, such as the two map states, can be
  // swapped without a compile error.
  GameModesTransitionsConfigurator({mainScreen, gameMode, restartLevel, common_.get(), random_insanity_.get(),
                                    campaign_.get(), competition_.get(), versus_friend_.get(), preMainScreen,
                                    mainScreenCampaignMap, gameModeScreenCampaignMap, mainScreenVersusFriend,
                                    gameModeScreenVersusFriend, shouldRestart})
      .Configure();
}

void GameFlowBuilder::Run() {
  // first_state_ is set near the end of Build, so a Build that threw while creating states or
  // transitions is refused here too.
  if (!first_state_) throw GameFlowBuilderNotPreparedException("GameFlowBuilder: Build() not called.");
  sequencer_->SetState(first_state_, nullptr);
}

// Works as a chain of callbacks: the charge check, where the mode needs one, calls load, and load
// calls enter, which runs the mode's transition. The lambdas capture by value because a step may
// finish after this method has returned. onAborted goes to both the charge check and the load, and
// may be null, as it is for the buttons.
void GameFlowBuilder::GoToGameMode(GameMode gameMode, std::function<void()> onAborted) {
  // Without the map screen the map state starts the stage at once, so the charge is asked here.
  const bool mapDisabled = is_campaign_map_disabled_ ? is_campaign_map_disabled_() : true;
  auto enter = [this, gameMode] { sequencer_->ExecuteTransition(TypeConverter::GetTransitionForGameMode(gameMode)); };
  auto load = [gameMode, enter, onAborted] { GameModesGuiHelper::TryLoadMode(gameMode, enter, onAborted); };
  if (GameModesGuiHelper::ShouldValidateCharges(gameMode, mapDisabled))
    ChargesGuiHelper::ValidateCharges(load, onAborted);
  else
    load();
}

// A missing store service is treated like a closed store: the error is logged and not thrown, and
// the player stays on the current screen. The tab is set before the transition, so the store state
// has it when entered.
void GameFlowBuilder::GoToStore(const std::shared_ptr<StoreState>& storeState, meta::StoreTabType tabType) {
  auto store = StoreService();
  if (store && store->IsStoreAvailable()) {
    if (storeState) storeState->OpeningTabType = tabType;
    sequencer_->ExecuteTransition("to_store");
    return;
  }
  const StoreOpenException error("Store isn't available but GameFlowBuilder trying to perform transition to_store");
  engine::LogException(error, "GameFlowBuilder");
}

void GameFlowBuilder::HideLoaderScreen() {
  // Asked again by every main-screen visit: the loader hides once.
  if (loader_hide_requested_ || !engine::IsAlive(loader_)) return;
  // Set before Hide, so a call that comes back here during hiding does nothing. A dead loader
  // returns above without setting it.
  loader_hide_requested_ = true;
  loader_->Hide();
}

// Each sequence gets settings from its own call. They carry the loader callback because the
// tutorial can start straight from post_launch, before main_screen has had a chance to hide the
// loader.
std::shared_ptr<level::ILevelCallbackSettings> GameFlowBuilder::CreateLevelCallbacks(GameMode gameMode) {
  return LevelCallbackSettingsHelper::CreateSettings(
      gameMode, [this](const std::string& alias) { sequencer_->ExecuteTransition(alias); },
      [this] { HideLoaderScreen(); });
}

}  // namespace quillmoor::flow
