#pragma once
// The start-up and game-flow services that the game-service facade hands out. Each is registered
// under its interface by the start-up queue; the subsystem that implements one adds its operations.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "contracts/flow/loader_settings.h"
#include "contracts/settings/enums.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/core/type_enum.h"
#include "engine/core/type_id.h"
#include "engine/core/math.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine {
class Scene;
}
namespace quillmoor::terrain {
class TerrainsStorage;
class ColorSchemesStorage;
}  // namespace quillmoor::terrain
namespace quillmoor::level {
class ILevel;
class ILevelInitData;
class ILevelResultData;
}  // namespace quillmoor::level

namespace quillmoor::flow {

class GameModeModule;

// The analytics module's outcome of a battle.
enum class LevelAnalyticsResult : std::int32_t { Complete = 0, Fail = 1, Exit = 2, Reload = 3, Skip = 4 };
QM_ENUM_NAMES(LevelAnalyticsResult, Complete, Fail, Exit, Reload, Skip);

class TutorialUiElementBase;
class UiTutorialPartConfig;
class UiTutorialSequenceConfig;
class TutorialGameConfig;
class TutorialGameEvents;

// The introduction tutorial's answers about its scripted battles, all from the saved battle count.
class IIntroduceGameTutorialModule {
 public:
  virtual ~IIntroduceGameTutorialModule() = default;
  // While the player's battles are fewer than the tutorial's continuous battles.
  virtual bool ShouldSkipStartScreen() const = 0;
  virtual bool ShouldSkipResultScreen() const = 0;
  virtual bool ShouldApplyRewards() const { return true; }
  virtual bool ShouldIncrementBattleStatisticsOnFailOrExit() const { return true; }
  virtual bool IsBattleEmulatorActive() const { return false; }
};

// The introduction tutorial's answers about its menu tutorials.
class IIntroduceUiTutorialModule {
 public:
  virtual ~IIntroduceUiTutorialModule() = default;
  virtual bool ShouldLoadTutorialLevel() const = 0;
  virtual bool IsIntroduceTutorialWasCompleted() const = 0;
};

// The one entry to the introduction tutorial: its two decision modules, the registry of tutorial UI
// elements by alias, and the highlight (lock wall, hand, text) drawn over one element at a time.
// The operations on an alias throw TutorialServiceException while nothing is registered under it.
class ITutorialService {
 public:
  virtual ~ITutorialService() = default;
  virtual const IIntroduceGameTutorialModule& IntroduceGameTutorialModule() const = 0;
  // Null while the service has no menu tutorial module (a stand-in).
  virtual const IIntroduceUiTutorialModule* IntroduceUiTutorialModule() const { return nullptr; }

  virtual void HighlightUiElement(const std::string& uiElementAlias, bool shouldLock,
                                  const std::string& handAnimationAlias, engine::Vector2 handPositionCorrection,
                                  float handAngleCorrection, engine::Vector2 handScaleCorrection) {
    (void)uiElementAlias, (void)shouldLock, (void)handAnimationAlias, (void)handPositionCorrection,
        (void)handAngleCorrection, (void)handScaleCorrection;
  }
  virtual void HighlightUiElement(const UiTutorialPartConfig& partConfig) { (void)partConfig; }
  virtual void ResetUiElementHighlight(const std::string& uiElementAlias) { (void)uiElementAlias; }
  virtual void ShowUiElement(const std::string& uiElementAlias) { (void)uiElementAlias; }
  virtual void HideUiElement(const std::string& uiElementAlias) { (void)uiElementAlias; }
  virtual bool IsUiElementRegistered(const std::string& uiElementAlias) const {
    (void)uiElementAlias;
    return false;
  }
  // A later registration under the same alias replaces the earlier one.
  virtual void RegisterUiElement(const std::string& uiElementAlias, TutorialUiElementBase& element) {
    (void)uiElementAlias, (void)element;
  }
  // Removes the alias whatever element it holds.
  virtual void UnregisterUiElement(const std::string& uiElementAlias, TutorialUiElementBase& element) {
    (void)uiElementAlias, (void)element;
  }
  // The config of the battle whose index is the saved battle count; null when none.
  virtual std::shared_ptr<TutorialGameConfig> GetTutorialGameConfig() const { return nullptr; }
};

// The owner of the running battle: loads the level scene of the mode, initializes the level,
// reports its end, builds its result on request and destroys it.
class ILevelManager {
 public:
  using LevelEvent = std::function<void(level::ILevel&)>;
  using LevelFinishedEvent = std::function<void(level::ILevel&, settings::LevelResultType)>;
  // The level component of a root object of the loaded scene, or null.
  using LevelFinder = std::function<std::shared_ptr<level::ILevel>(engine::GameObject&)>;

  virtual ~ILevelManager() = default;

  virtual int AddOnLevelFinished(LevelFinishedEvent handler) = 0;
  virtual void RemoveOnLevelFinished(int token) = 0;
  virtual int AddOnLevelCreated(LevelEvent handler) = 0;
  virtual void RemoveOnLevelCreated(int token) = 0;
  virtual int AddOnLevelDestroyed(LevelEvent handler) = 0;
  virtual void RemoveOnLevelDestroyed(int token) = 0;

  virtual std::shared_ptr<level::ILevel> CurrentLevel() const = 0;
  virtual settings::LevelType CurrentLevelType() const = 0;
  virtual std::shared_ptr<level::ILevelInitData> CurrentLevelInitData() const = 0;
  virtual std::shared_ptr<level::ILevelResultData> LastPlayedLevelResultData() const = 0;
  virtual GameModeModule* GetGameModeModule() const = 0;

  // Loads the mode's level scene, finds the first root carrying a TLevel and initializes it.
  template <class TLevel, class TLevelInitData>
  engine::Task<std::shared_ptr<TLevel>> CreateLevel(std::shared_ptr<TLevelInitData> levelInitData,
                                                    engine::CancellationToken token = {}) {
    // Named, not temporaries: they would live across the suspension.
    LevelFinder finder = [](engine::GameObject& root) -> std::shared_ptr<level::ILevel> {
      return root.GetComponent<TLevel>();
    };
    auto creating = CreateLevelWith(std::move(levelInitData), std::move(finder), std::move(token));
    auto created = co_await creating;
    co_return std::dynamic_pointer_cast<TLevel>(created);
  }
  virtual engine::Task<std::shared_ptr<level::ILevel>> CreateLevelWith(
      std::shared_ptr<level::ILevelInitData> levelInitData, LevelFinder finder, engine::CancellationToken token) = 0;
  virtual engine::Task<void> DestroyCurrentLevel(engine::CancellationToken token = {}) = 0;
  virtual void CompleteLevel(settings::LevelResultType levelResult) = 0;
  // Saves the colour scheme as opened and not yet used (a scheme saved before is logged and saved
  // as not yet used again).
  virtual void ApplyNewColorScheme(const std::string& colorSchemeId) = 0;

  // The configs every battle preparation reads (null until the manager has loaded them).
  virtual const terrain::TerrainsStorage* TerrainsStorage() const { return nullptr; }
  virtual const terrain::ColorSchemesStorage* ColorSchemesStorage() const { return nullptr; }
  // Colour scheme id → used.
  virtual std::map<std::string, bool> OpenedColorSchemes() const { return {}; }
  virtual void SetColorSchemeAsUsed(const std::string& colorSchemeId) { (void)colorSchemeId; }
  virtual void SendLevelStartAnalytics() {}
  virtual void SendLevelFinishAnalytics(LevelAnalyticsResult reason) { (void)reason; }
};

// Shows and hides scenes the asset loader loads by address, optionally behind the cross-fade. A
// newer request cancels the one in progress, whose callback then never runs.
class IScenesLoader {
 public:
  virtual ~IScenesLoader() = default;
  virtual void Show(const std::string& sceneAddress, std::function<void(std::shared_ptr<engine::Scene>)> sceneLoaded,
                    bool shouldFadeOut) = 0;
  virtual void Hide(const std::string& sceneAddress, std::function<void()> sceneUnloaded, bool shouldFadeIn) = 0;
};

// Covers the screen (fade in) and uncovers it (fade out) around scene changes. The loader settings
// may be absent; callbacks may be empty.
class ICrossFadeService {
 public:
  virtual ~ICrossFadeService() = default;
  virtual void FadeIn(std::optional<LoaderSettings> loaderSettings, std::function<void()> callback) = 0;
  virtual void FadeOut(std::function<void()> callback) = 0;
  virtual void FadeInOut(std::optional<LoaderSettings> loaderSettings, std::function<void()> inCallback,
                         std::function<void()> outCallback) = 0;
  // Covers the screen at once.
  virtual void FadeInForced(std::optional<LoaderSettings> loaderSettings) = 0;
  virtual void FadeOutForced() = 0;
};
// What every mode's service answers to the battle preparation.
class IGameModeService {
 public:
  virtual ~IGameModeService() = default;
  // A fresh draw against the mode's wind probability.
  virtual bool HasWind() = 0;
  // Battles the player must have played before the mode opens.
  virtual int UnlockBattlesCount() const = 0;
  // Whether the saved count of completed battles has reached UnlockBattlesCount.
  virtual bool IsAvailable() const { return true; }
};
// A mode played through numbered stages (from 1) up to a last one.
class ILimitedGameModeService {
 public:
  virtual ~ILimitedGameModeService() = default;
  virtual int CurrentStageIndex() const { return 1; }
  virtual int MaxStageIndex() const { return 1; }
  // The current stage lies past the last one.
  virtual bool IsMaxStageCompleted() const { return CurrentStageIndex() > MaxStageIndex(); }
};
class IRandomInsanityModeService : public IGameModeService {
 public:
  virtual ~IRandomInsanityModeService() = default;
};
class ICommonModeService : public IGameModeService {
 public:
  virtual ~ICommonModeService() = default;
  // The common mode's saved stage, and one stage further.
  virtual int CurrentStageIndex() const = 0;
  virtual void IncrementStage() = 0;
};
class ICampaignModeService : public IGameModeService, public ILimitedGameModeService {
 public:
  virtual ~ICampaignModeService() = default;
};
class ICompetitionModeService : public IGameModeService {
 public:
  virtual ~ICompetitionModeService() = default;
};
class IVersusFriendModeService : public IGameModeService {
 public:
  virtual ~IVersusFriendModeService() = default;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::ITutorialService, "Quillmoor.Flow", "ITutorialService");
QM_REGISTER_TYPE(quillmoor::flow::ILevelManager, "Quillmoor.Flow", "ILevelManager");
QM_REGISTER_TYPE(quillmoor::flow::IScenesLoader, "Quillmoor.Flow", "IScenesLoader");
QM_REGISTER_TYPE(quillmoor::flow::ICrossFadeService, "Quillmoor.Flow", "ICrossFadeService");
QM_REGISTER_TYPE(quillmoor::flow::IRandomInsanityModeService, "Quillmoor.Flow", "IRandomInsanityModeService");
QM_REGISTER_TYPE(quillmoor::flow::ICommonModeService, "Quillmoor.Flow", "ICommonModeService");
QM_REGISTER_TYPE(quillmoor::flow::ICampaignModeService, "Quillmoor.Flow", "ICampaignModeService");
QM_REGISTER_TYPE(quillmoor::flow::ICompetitionModeService, "Quillmoor.Flow", "ICompetitionModeService");
QM_REGISTER_TYPE(quillmoor::flow::IVersusFriendModeService, "Quillmoor.Flow", "IVersusFriendModeService");
