#include "game/startup/game_startup.h"

#include "battle/terrain/controller/battle_ground.h"
#include "teams/duel/tank_duel.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "flow/startup/application_manager.h"
#include "flow/startup/local_event_log.h"
#include "flow/startup/startup_components.h"
#include "foundation/services/cached_services.h"
#include "foundation/timers/timer.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/remote/remote_loading_path.h"

namespace quillmoor::game {

void RegisterGameComponents() {
  flow::RegisterStartupComponents();
  terrain::RegisterTerrainControllerComponents();
  weapons::RegisterWeaponComponents();
  vehicles::RegisterDuelComponents();
}

GameStartup::GameStartup(StartupOptions options) : scene_(options.scene.empty() ? kBattleGroundScene : options.scene) {
  const auto dataDir = engine::ResolveDataDirectory(options.dataDir.string());
  engine::PreferencesStore::Instance().Open(dataDir);
  flow::LocalEventLog::SetFile(dataDir / kEventsFile);
  engine::SetContentRoot(options.contentDir);
  settings::RemoteLoadingPath::SetAppVersion(engine::Application::Version());
  RegisterGameComponents();
}

GameStartup::~GameStartup() {
  flow::ApplicationManager::OnApplicationStarted().Remove(started_handler_);
  flow::ApplicationManager::OnApplicationStartFailed().Remove(failed_handler_);
  flow::ApplicationManager::UseInitializationQueue(nullptr);
}

void GameStartup::FlushSavedState() { framework::CustomPlayerPrefs::Save(); }

void GameStartup::Start(framework::InitializationQueue& queue,
                        std::function<void(bool ok, const std::string& message)> onDone) {
  auto finish = [this, onDone](bool ok, const std::string& message) {
    if (done_) return;
    done_ = true;
    if (onDone) onDone(ok, message);
  };
  started_handler_ = flow::ApplicationManager::OnApplicationStarted().Add([this, finish] {
    started_ = true;
    if (auto prefs = foundation::CachedServices::PlayerPrefs()) foundation::Timer::SetDefaultPrefs(prefs->Timer());
    // Until the game flow shows its screens, the window shows a battle ground to shoot at beside the entry.
    try {
      engine::SceneManager::LoadScene(scene_, engine::LoadSceneMode::Additive);
    } catch (...) {
      engine::LogCurrentException("scene " + scene_);
    }
    finish(true, "Services init done");
  });
  failed_handler_ = flow::ApplicationManager::OnApplicationStartFailed().Add(
      [finish](const std::string& message) { finish(false, message); });

  flow::ApplicationManager::UseInitializationQueue(&queue);
  try {
    engine::SceneManager::LoadScene(kEntryScene, engine::LoadSceneMode::Single);
  } catch (const std::exception& error) {
    engine::LogException(error, "entry scene");
    finish(false, error.what());
  }
}

}  // namespace quillmoor::game
