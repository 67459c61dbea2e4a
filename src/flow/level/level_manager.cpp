/*
 * Takes one battle at a time from scene load to scene unload. CreateLevelWith maps the mode to a
 * level type and its scene, loads it, lets the caller's finder pick the level and initializes it;
 * HandleLevelFinished passes on the first finish, CompleteLevel stores the result, and
 * DestroyCurrentLevel takes level and scene away. These steps share the current level, its scene
 * and the finish subscription token, where zero means not subscribed. InitializeService comes
 * before them, as it fills the scene map and loads the storages.
 */
#include "flow/level/level_manager.h"

#include <exception>

#include "battle/flow/levels/level.h"
#include "engine/core/date_time.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "flow/level/level_analytics_helper.h"
#include "flow/scenes/scene_extensions.h"
#include "foundation/effects/color_changer.h"
#include "battle/terrain/color_schemes_storage.h"
#include "battle/terrain/controller/terrains_config.h"
#include "engine/core/time.h"
#include "settings/saved/modes/level_prefs.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/common/common_prefs.h"
#include "settings/saved/modes/level_prefs.h"
#include "settings/saved/service/player_prefs_service.h"

namespace quillmoor::flow {

void LevelManager::Describe(engine::ComponentType<LevelManager>& type) {
  type.Field("levelScenes", &LevelManager::level_scenes_json_)
      .Field("terrainsStorage", &LevelManager::terrains_storage_file_)
      .Field("colorSchemesStorage", &LevelManager::color_schemes_storage_file_);
}

void LevelManager::Register() { engine::ComponentRegistry::Register<LevelManager>("LevelManager"); }

// A bad template entry stops the start with an exception; the error callback is not used. The
// completion callback comes last, so whoever it wakes finds the game mode module, the scene map
// and the storages in place.
void LevelManager::InitializeService(framework::IServiceContainer&, CompleteCallback onCompleteCallback,
                                     ErrorCallback) {
  game_mode_module_ = std::make_unique<GameModeModule>(DefaultGameMode);
  for (const auto& [name, scene] : level_scenes_json_.items()) {
    // The key must name a LevelType other than None and the value must be a string; a number given
    // as the scene throws.
    const auto type = engine::EnumTryParse<LevelType>(name);
    if (!type || *type == LevelType::None || !scene.is_string())
      throw IncorrectLevelSceneException("LevelManager: levelScenes." + name + " is not a level type with a scene name");
    level_scenes_[*type] = scene.get<std::string>();
  }
  if (!terrains_storage_file_.empty())
    terrains_storage_ = std::make_shared<terrain::TerrainsStorage>(terrain::TerrainsStorage::LoadFile(terrains_storage_file_));
  if (!color_schemes_storage_file_.empty())
    color_schemes_storage_ = std::make_shared<terrain::ColorSchemesStorage>(
        terrain::ColorSchemesStorage::LoadFile(color_schemes_storage_file_));
  if (onCompleteCallback) onCompleteCallback();
}

// Replaces both storages at once, and a null argument clears one. Raw pointers taken earlier from
// TerrainsStorage() or ColorSchemesStorage() still refer to the former objects, so do not swap
// them while a prepared battle uses those.
void LevelManager::SetStorages(std::shared_ptr<terrain::TerrainsStorage> terrains,
                               std::shared_ptr<terrain::ColorSchemesStorage> colorSchemes) {
  terrains_storage_ = std::move(terrains);
  color_schemes_storage_ = std::move(colorSchemes);
}

// Returned by reference, so callers switch it by assignment; there is one flag for the process,
// not one per manager.
bool& LevelManager::IsIntroductionTutorialDisabled() {
  static bool disabled = false;
  return disabled;
}

LevelType LevelManager::GetLevelType(GameMode gameMode) const {
  // Checked before the switch, so Campaign too maps to Common while the emulator runs. None is
  // left out and still reaches the throw below.
  if (gameMode != GameMode::None && foundation::OverrideDevContentProperties::IsBattleEmulatorActive())
    return LevelType::Common;
  switch (gameMode) {
    case GameMode::Common: {
      auto tutorial = tutorial_service_ ? tutorial_service_ : foundation::CachedServices::TutorialService();
      const auto* module = tutorial ? tutorial->IntroduceUiTutorialModule() : nullptr;
      // Without a tutorial service or its module this is false and the common level is used.
      const bool tutorialLevel = module && module->ShouldLoadTutorialLevel() && !IsIntroductionTutorialDisabled();
      return tutorialLevel ? LevelType::Tutorial : LevelType::Common;
    }
    case GameMode::RandomInsanity:
      return LevelType::RandomInsanity;
    case GameMode::Campaign:
      return LevelType::Campaign;
    case GameMode::Competition:
      return LevelType::Competition;
    case GameMode::VersusFriend:
      return LevelType::VersusFriend;
    default:
      throw std::out_of_range("gameMode: Unexpected game mode type: " + engine::EnumToString(gameMode));
  }
}

engine::Task<std::shared_ptr<level::ILevel>> LevelManager::CreateLevelWith(
    std::shared_ptr<level::ILevelInitData> levelInitData, LevelFinder finder, engine::CancellationToken token) {
  if (!levelInitData) throw std::invalid_argument("No level init data.");
  const LevelType type = GetLevelType(levelInitData->Mode());
  current_level_type_ = type;
  const auto sceneName = level_scenes_.find(type);
  if (sceneName == level_scenes_.end())
    throw IncorrectLevelSceneException("No level scene for " + engine::EnumToString(type) + ".");
  // Hold ourselves: the service object could go while the scene loads.
  auto self = std::static_pointer_cast<LevelManager>(shared_from_this());
  // Named, not temporaries: the compiler mishandles temporaries that live across a suspension.
  SceneReference reference{sceneName->second};
  auto loading = SceneExtensions::LoadScene(reference, SceneLoadParameters{}, token);
  auto scene = co_await loading;
  current_level_scene_ = scene;

  std::shared_ptr<level::ILevel> found;
  for (const auto& root : scene->GetRootGameObjects()) {
    // Only root objects are offered to the finder, and the first one that yields a level ends the
    // search.
    if (root && (found = finder(*root))) break;
  }
  // The failure is kept instead of thrown at once, because the scene unload below must be awaited
  // and co_await is not allowed inside a catch handler.
  std::exception_ptr failure;
  if (!found) {
    failure = std::make_exception_ptr(WrongTypeOfLevelException());
  } else {
    // Set before InitializeUntyped, so code run by it already sees this level as CurrentLevel();
    // the failure branch clears it again.
    current_level_ = found;
    try {
      found->InitializeUntyped(levelInitData);
    } catch (...) {
      failure = std::current_exception();
    }
  }
  if (failure) {
    // Whatever the level made before it failed goes with its scene, before the error is reported.
    if (found) {
      try {
        found->Deinitialize();
      } catch (const std::exception& error) {
        engine::LogException(error, "LevelManager: tearing down a level that failed to start");
      }
    }
    current_level_.reset();
    current_level_scene_.reset();
    // No token is passed, so a caller that cancels the creation does not cancel this unload.
    auto unloading = SceneExtensions::UnloadScene(scene);
    co_await unloading;
    std::rethrow_exception(failure);
  }

  // The former battle's init data and result are replaced only once the new level is up; a failed
  // creation leaves them in place.
  current_init_data_ = levelInitData;
  current_level_deinitialized_ = false;
  last_result_.reset();
  level_finish_reported_ = false;
  // Subscribed before the created event is raised, so a finish that one of its handlers causes is
  // not missed. The lambda holds a bare this, so the subscription must not outlive the manager.
  level_finished_token_ =
      found->BaseLevelFlowEvents()->SubscribeOnLevelFinished([this](LevelResultType result) { HandleLevelFinished(result); });
  on_level_created_.Raise(*found);
  co_return found;
}

void LevelManager::HandleLevelFinished(LevelResultType result) {
  if (!current_level_) return;
  if (level_finish_reported_) {
    engine::LogWarning("LevelManager: the level finished again (" + engine::EnumToString(result) +
                       "); only its first finish counts");
    return;
  }
  // Marked before the handlers run, so a finish raised again from inside one of them only logs the
  // warning.
  level_finish_reported_ = true;
  if (auto prefs = foundation::CachedServices::PlayerPrefs())
    if (auto common = prefs->Common()) common->SetLastBattleCompletedDate(engine::DateTime::Today());
  // The local copy keeps the level alive through the handlers, even if one of them makes the
  // manager drop it.
  auto level = current_level_;
  on_level_finished_.Raise(*level, result);
}

// Clearing the token makes a repeated call do nothing.
void LevelManager::UnsubscribeFromLevel() {
  if (current_level_ && level_finished_token_ != 0) {
    if (auto* events = current_level_->BaseLevelFlowEvents()) events->UnsubscribeOnLevelFinished(level_finished_token_);
  }
  level_finished_token_ = 0;
}

// Throws when no level is current, so DestroyLevelState asks CurrentLevel() first. The last result
// is left alone, since the next preparation reads the former battle's look from it.
engine::Task<void> LevelManager::DestroyCurrentLevel(engine::CancellationToken token) {
  auto level = current_level_;
  if (!level) throw std::logic_error("LevelManager: no level to destroy.");
  auto self = std::static_pointer_cast<LevelManager>(shared_from_this());
  // A retry after a cancelled or failed unload finds the level already torn down: only its scene
  // is left to go.
  if (!current_level_deinitialized_) {
    UnsubscribeFromLevel();
    // Raised ahead of Deinitialize, while the level is still current, so handlers can read it one
    // last time.
    on_level_destroyed_.Raise(*level);
    // Set before the call below, so a teardown that throws is not run again by a retry.
    current_level_deinitialized_ = true;
    try {
      level->Deinitialize();
    } catch (const std::exception& error) {
      // The scene still goes, or the flow would wait behind the cover for ever.
      engine::LogException(error, "LevelManager: level " + level->Type() + " failed to deinitialize");
    }
  }
  auto unloading = SceneExtensions::UnloadScene(current_level_scene_, token);
  co_await unloading;
  // Reached only when the unload succeeded; if the await throws, the level, its scene and the flag
  // stay as they are for the retry.
  current_level_.reset();
  current_level_type_ = LevelType::None;
  current_level_scene_.reset();
  current_level_deinitialized_ = false;
}

std::shared_ptr<settings::ILevelPrefs> LevelManager::LevelPrefs() const {
  if (level_prefs_) return level_prefs_;
  auto prefs = foundation::CachedServices::PlayerPrefs();
  return prefs ? prefs->LevelPrefs() : nullptr;
}

std::map<std::string, bool> LevelManager::OpenedColorSchemes() const {
  auto prefs = LevelPrefs();
  return prefs ? prefs->OpenedColorSchemes() : std::map<std::string, bool>();
}

// A colour scheme granted as a prize must not vanish silently: without the saved state it throws.
void LevelManager::ApplyNewColorScheme(const std::string& colorSchemeId) {
  auto prefs = LevelPrefs();
  if (!prefs) throw std::logic_error("LevelManager: the level saved state is not available.");
  prefs->AddNewColorScheme(colorSchemeId);
}

// Unlike granting a scheme, marking one as used is skipped quietly when there is no saved state.
void LevelManager::SetColorSchemeAsUsed(const std::string& colorSchemeId) {
  if (auto prefs = LevelPrefs()) prefs->SetColorSchemeAsUsed(colorSchemeId);
}

void LevelManager::SendLevelStartAnalytics() {
  if (!current_level_) throw std::logic_error("LevelManager: no level to report the start of.");
  LevelAnalyticsHelper::SendLevelStartAnalytics(current_level_->LevelName());
}

void LevelManager::SendLevelFinishAnalytics(LevelAnalyticsResult reason) {
  if (!current_level_) throw std::logic_error("LevelManager: no level to report the finish of.");
  LevelAnalyticsHelper::SendLevelFinishAnalytics(current_level_->LevelName(), reason);
}

// Call it while the level is still current, before DestroyCurrentLevel, because the level itself
// builds the result. From here on CurrentLevelInitData() is null, and later readers go through the
// result's own InitData().
void LevelManager::CompleteLevel(LevelResultType levelResult) {
  if (!current_level_) throw std::logic_error("LevelManager: no level to complete.");
  current_init_data_.reset();
  last_result_ = current_level_->GetResultData(levelResult);
}

}  // namespace quillmoor::flow
