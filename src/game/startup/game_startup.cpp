#include "game/startup/game_startup.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "battle/terrain/controller/battle_ground.h"
#include "teams/duel/tank_duel.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "flow/game_flow/level_sequences.h"
#include "flow/level/level_manager.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "flow/game_flow/menu_states.h"
#include "flow/startup/application_configurator.h"
#include "flow/startup/application_manager.h"
#include "flow/startup/local_event_log.h"
#include "flow/startup/startup_components.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "foundation/services/cached_services.h"
#include "foundation/timers/timer.h"
#include "framework/container/services_reset.h"
#include "framework/prefs/custom_player_prefs.h"
#include "meta/services/meta_services.h"
#include "settings/remote/remote_loading_path.h"
#include "devtools/emulator/battle_emulator_flow.h"
#include "game/startup/dev_override_saved_flags.h"
#include "ui/hud_views/register_hud_views.h"

namespace quillmoor::game {

void RegisterGameComponents() {
  flow::RegisterStartupComponents();
  terrain::RegisterTerrainControllerComponents();
  weapons::RegisterWeaponComponents();
  vehicles::RegisterDuelComponents();
  // The developer overrides' saved flags live in the player's saved state.
  foundation::OverrideDevContentProperties::SetSavedFlags(std::make_shared<DevOverrideSavedFlags>());
  ui::RegisterHudViewComponents();
  devtools::EmulatorFlowCreator::Register();
  // The meta-game services join the start-up queue's game-mechanics group.
  static const bool metaQueued = [] {
    flow::ApplicationConfigurator::AddGameMechanicsServices(meta::QueueMetaServices);
    return true;
  }();
  (void)metaQueued;
}

GameStartup::GameStartup(StartupOptions options) : scene_(options.scene) {
  // A named scene is a developer's run: it opens where it was asked, past the tutorial battles.
  flow::LevelManager::IsIntroductionTutorialDisabled() = !options.scene.empty();
  const auto dataDir = engine::ResolveDataDirectory(options.dataDir.string());
  engine::PreferencesStore::Instance().Open(dataDir);
  flow::LocalEventLog::SetFile(dataDir / kEventsFile);
  engine::SetContentRoot(options.contentDir);
  settings::RemoteLoadingPath::SetAppVersion(engine::Application::Version());
  RegisterGameComponents();
}

void GameStartup::ReportUnfinished(const std::string& why) {
  if (done_ || !finish_) return;
  const std::string waiting = queue_ != nullptr ? queue_->WaitingServiceName() : std::string();
  finish_(false, why + (waiting.empty() ? std::string() : ", still waiting for " + waiting));
}

GameStartup::~GameStartup() {
  flow::ApplicationManager::OnApplicationStarted().Remove(started_handler_);
  flow::ApplicationManager::OnApplicationStartFailed().Remove(failed_handler_);
  flow::MainScreenState::OnSceneOpened().Remove(scene_opened_handler_);
  flow::MainScreenState::OnSceneOpenFailed().Remove(scene_failed_handler_);
  flow::MainScreenState::OnEntered().Remove(main_screen_handler_);
  flow::DefaultGameplayState::OnBattleShown().Remove(battle_shown_handler_);
  flow::MainScreenState::SetSceneToOpen({});
  flow::ApplicationManager::UseInitializationQueue(nullptr);
  // The run ends here: a start again in this process (a test's next road) must find none of this
  // run's services, registered or kept by the cached getters; they belong to objects now going.
  if (queue_ != nullptr) queue_->Reset();
  foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
  framework::ForgetCachedServices();
}

std::vector<std::string> GameStartup::ListScenes() {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(engine::GetContentRoot() / "scenes", error), end; !error && it != end;
       it.increment(error)) {
    const auto& file = it->path();
    if (file.extension() == ".json" && file.stem() != kEntryScene) names.push_back(file.stem().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string GameStartup::CheckSceneName(const std::string& scene) {
  std::error_code error;
  if (engine::IsContentName(scene) && std::filesystem::is_regular_file(engine::ResolveContentFile("scenes", scene), error))
    return {};
  std::string known;
  for (const auto& name : ListScenes()) known += (known.empty() ? "" : ", ") + name;
  return "unknown scene '" + scene + "'; the scenes are: " + (known.empty() ? "(none)" : known);
}

int RunSaveLoop(const std::filesystem::path& dataDir, long long rounds) {
  auto& store = engine::PreferencesStore::Instance();
  if (!store.Open(engine::ResolveDataDirectory(dataDir.string()))) return 1;
  for (long long round = 0; rounds < 0 || round < rounds; ++round) {
    const std::int32_t next = store.GetInt(kSaveLoopCounterKey) + 1;
    store.SetInt(kSaveLoopCounterKey, next);
    store.SetString(kSaveLoopTextKey, "value " + std::to_string(next));
    store.SetFloat(kSaveLoopFloatKey, static_cast<float>(next) / 4);
    if (!store.Save()) return 1;
    std::printf("saved %d\n", next);
    std::fflush(stdout);
  }
  return 0;
}

void GameStartup::FlushSavedState() { framework::CustomPlayerPrefs::Save(); }

void GameStartup::Start(framework::InitializationQueue& queue,
                        std::function<void(bool ok, const std::string& message)> onDone) {
  queue_ = &queue;
  auto finish = [this, onDone](bool ok, const std::string& message) {
    if (done_) return;
    done_ = true;
    if (onDone) onDone(ok, message);
  };
  finish_ = finish;
  started_handler_ = flow::ApplicationManager::OnApplicationStarted().Add([this, finish] {
    started_ = true;
    if (auto prefs = foundation::CachedServices::PlayerPrefs()) foundation::Timer::SetDefaultPrefs(prefs->Timer());
    if (scene_ == kEmulatorScene) finish(true, "Services init done");
  });
  const bool emulator = scene_ == kEmulatorScene;
  // A scene the options name opens at "main_screen" behind the cross-fade; one that cannot load ends
  // the start: an empty window would hide the fault. Without one the main screen starts battles.
  flow::MainScreenState::SetSceneToOpen(emulator ? std::string() : scene_);
  if (emulator) {
    // The emulator's flow has no main screen: the start is done once the services run.
  } else if (scene_.empty()) {
    main_screen_handler_ =
        flow::MainScreenState::OnEntered().Add([finish](flow::MainScreenState&) { finish(true, "Services init done"); });
    // A first launch enters the tutorial's battle before the main screen: its showing ends the start.
    battle_shown_handler_ = flow::DefaultGameplayState::OnBattleShown().Add([finish] { finish(true, "Services init done"); });
  } else {
    scene_opened_handler_ = flow::MainScreenState::OnSceneOpened().Add([finish] { finish(true, "Services init done"); });
    scene_failed_handler_ =
        flow::MainScreenState::OnSceneOpenFailed().Add([finish](const std::string& message) { finish(false, message); });
    if (const std::string problem = CheckSceneName(scene_); !problem.empty()) {
      finish(false, problem);
      return;
    }
  }
  failed_handler_ = flow::ApplicationManager::OnApplicationStartFailed().Add(
      [finish](const std::string& message) { finish(false, message); });

  flow::ApplicationManager::UseInitializationQueue(&queue);
  try {
    engine::SceneManager::LoadScene(emulator ? kEmulatorScene : kEntryScene, engine::LoadSceneMode::Single);
  } catch (const std::exception& error) {
    // `onDone` gives the one message; without it the failure is logged here.
    if (!onDone) engine::LogException(error, "entry scene");
    finish(false, std::string("entry scene: ") + error.what());
  }
}

}  // namespace quillmoor::game
