#pragma once
// The one owner of the running battle (start order 100, registered as ILevelManager): loads the level
// scene of the mode, finds the level in it, initializes it with the mode's init data, turns the
// level's end into its own OnLevelFinished, builds the result data on request, and tears the level
// down and unloads its scene.
//
// Beyond the plain road, nothing is left behind when a step fails: a level scene whose level cannot
// be found or whose Initialize throws is unloaded before the creation reports the error; an error in
// Deinitialize is logged and the scene is still unloaded, so the destroy completes; a level that
// raises its finish more than once is acted on at its first finish only (the others are logged).
//
// A destroy whose unload was cancelled or failed leaves the level deinitialised but current; a retry
// only unloads its scene again, it never tears the level down twice.
//
// It also holds the configs the battle preparations read (the terrains and colour schemes of each level
// type), the player's opened colour schemes (the level prefs), the battle start and finish analytics,
// and the level type of a mode: every mode the common level while the battle emulator runs, the
// tutorial level for the common mode while the introduction tutorial asks for it.
//
// Template fields: "levelScenes", the scene of each level type by name ({"Common": "levels/common_level"});
// "terrainsStorage" and "colorSchemesStorage", their content files (empty: none loaded).

#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/flow/service_interfaces.h"
#include "engine/scene/component.h"
#include "flow/level/game_mode_module.h"
#include "foundation/flow/callback_list.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::settings {
class ILevelPrefs;
}

namespace quillmoor::flow {

using settings::LevelResultType;
using settings::LevelType;

class WrongTypeOfLevelException : public std::runtime_error {
 public:
  WrongTypeOfLevelException() : std::runtime_error("Wrong type of Level for this script.") {}
};
class IncorrectLevelSceneException : public std::runtime_error {
 public:
  IncorrectLevelSceneException() : std::runtime_error("Level scene cannot be loaded.") {}
  using std::runtime_error::runtime_error;
};

class LevelManager final : public engine::Component, public ILevelManager, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(100, ILevelManager);
  static constexpr GameMode DefaultGameMode = GameMode::Common;

  static void Describe(engine::ComponentType<LevelManager>& type);
  static void Register();

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  int AddOnLevelFinished(LevelFinishedEvent handler) override { return on_level_finished_.Subscribe(std::move(handler)); }
  void RemoveOnLevelFinished(int token) override { on_level_finished_.Unsubscribe(token); }
  int AddOnLevelCreated(LevelEvent handler) override { return on_level_created_.Subscribe(std::move(handler)); }
  void RemoveOnLevelCreated(int token) override { on_level_created_.Unsubscribe(token); }
  int AddOnLevelDestroyed(LevelEvent handler) override { return on_level_destroyed_.Subscribe(std::move(handler)); }
  void RemoveOnLevelDestroyed(int token) override { on_level_destroyed_.Unsubscribe(token); }

  std::shared_ptr<level::ILevel> CurrentLevel() const override { return current_level_; }
  LevelType CurrentLevelType() const override { return current_level_type_; }
  std::shared_ptr<level::ILevelInitData> CurrentLevelInitData() const override { return current_init_data_; }
  std::shared_ptr<level::ILevelResultData> LastPlayedLevelResultData() const override { return last_result_; }
  GameModeModule* GetGameModeModule() const override { return game_mode_module_.get(); }
  const std::shared_ptr<engine::Scene>& CurrentLevelScene() const noexcept { return current_level_scene_; }

  engine::Task<std::shared_ptr<level::ILevel>> CreateLevelWith(std::shared_ptr<level::ILevelInitData> levelInitData,
                                                               LevelFinder finder,
                                                               engine::CancellationToken token) override;
  engine::Task<void> DestroyCurrentLevel(engine::CancellationToken token = {}) override;
  void CompleteLevel(LevelResultType levelResult) override;

  // Developer runs (a named scene, developer or computer battles) leave the introduction tutorial
  // out: no tutorial battles after the launch and the common level for common battles.
  static bool& IsIntroductionTutorialDisabled();
  // The level scene of a mode; throws std::out_of_range "Unexpected game mode type: {0}" for None.
  LevelType GetLevelType(GameMode gameMode) const;
  void SetLevelScene(LevelType type, std::string scene) { level_scenes_[type] = std::move(scene); }

  const terrain::TerrainsStorage* TerrainsStorage() const override { return terrains_storage_.get(); }
  const terrain::ColorSchemesStorage* ColorSchemesStorage() const override { return color_schemes_storage_.get(); }
  void SetStorages(std::shared_ptr<terrain::TerrainsStorage> terrains,
                   std::shared_ptr<terrain::ColorSchemesStorage> colorSchemes);
  std::map<std::string, bool> OpenedColorSchemes() const override;
  void ApplyNewColorScheme(const std::string& colorSchemeId) override;
  void SetColorSchemeAsUsed(const std::string& colorSchemeId) override;
  void SendLevelStartAnalytics() override;
  void SendLevelFinishAnalytics(LevelAnalyticsResult reason) override;

  // Null: the services' (tests set their own).
  void SetTutorialService(std::shared_ptr<ITutorialService> service) { tutorial_service_ = std::move(service); }
  void SetLevelPrefs(std::shared_ptr<settings::ILevelPrefs> prefs) { level_prefs_ = std::move(prefs); }

 private:
  void HandleLevelFinished(LevelResultType result);
  void UnsubscribeFromLevel();

  std::shared_ptr<settings::ILevelPrefs> LevelPrefs() const;

  nlohmann::json level_scenes_json_ = nlohmann::json::object();
  std::string terrains_storage_file_;
  std::string color_schemes_storage_file_;
  std::shared_ptr<terrain::TerrainsStorage> terrains_storage_;
  std::shared_ptr<terrain::ColorSchemesStorage> color_schemes_storage_;
  std::shared_ptr<ITutorialService> tutorial_service_;
  std::shared_ptr<settings::ILevelPrefs> level_prefs_;
  bool current_level_deinitialized_ = false;
  std::map<LevelType, std::string> level_scenes_;
  std::unique_ptr<GameModeModule> game_mode_module_;
  std::shared_ptr<engine::Scene> current_level_scene_;
  std::shared_ptr<level::ILevel> current_level_;
  LevelType current_level_type_ = LevelType::None;
  std::shared_ptr<level::ILevelInitData> current_init_data_;
  std::shared_ptr<level::ILevelResultData> last_result_;
  int level_finished_token_ = 0;
  bool level_finish_reported_ = false;

  foundation::CallbackList<level::ILevel&, LevelResultType> on_level_finished_;
  foundation::CallbackList<level::ILevel&> on_level_created_;
  foundation::CallbackList<level::ILevel&> on_level_destroyed_;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::LevelManager, "Quillmoor.Flow", "LevelManager");
