#pragma once
// The start-up and game-flow services that the game-service facade hands out. Each is registered
// under its interface by the start-up queue; the subsystem that implements one adds its operations.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "contracts/flow/loader_settings.h"
#include "contracts/settings/enums.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/core/type_id.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine {
class Scene;
}
namespace quillmoor::level {
class ILevel;
class ILevelInitData;
class ILevelResultData;
}  // namespace quillmoor::level

namespace quillmoor::flow {

class GameModeModule;

// The introduction tutorial's answers to the game flow.
class IIntroduceGameTutorialModule {
 public:
  virtual ~IIntroduceGameTutorialModule() = default;
  // While the player's battles are fewer than the tutorial's continuous battles.
  virtual bool ShouldSkipStartScreen() const = 0;
  virtual bool ShouldSkipResultScreen() const = 0;
};

class ITutorialService {
 public:
  virtual ~ITutorialService() = default;
  virtual const IIntroduceGameTutorialModule& IntroduceGameTutorialModule() const = 0;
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
class IRandomInsanityModeService {
 public:
  virtual ~IRandomInsanityModeService() = default;
};
class ICommonModeService {
 public:
  virtual ~ICommonModeService() = default;
};
class ICampaignModeService {
 public:
  virtual ~ICampaignModeService() = default;
};
class ICompetitionModeService {
 public:
  virtual ~ICompetitionModeService() = default;
};
class IVersusFriendModeService {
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
