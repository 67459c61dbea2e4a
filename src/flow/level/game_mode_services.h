#pragma once
// The five modes' services in their least form, until each mode's own service exists: each reads its
// mode's unlock count and wind probability from content/flow/game_mode_configs.json ({"modes":
// {"Common": {"unlockBattlesCount", "windProbability"}}}) and draws the wind of a battle: true when
// the probability times 100 exceeds a random whole number in [0, 100). A mode missing from the file,
// or a value out of range, stops the start naming the file and the field.

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include "contracts/flow/service_interfaces.h"
#include "settings/campaign/campaign_level_configs_container.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::settings {
class IBattleStatisticPrefs;
class ICommonModePrefs;
}  // namespace quillmoor::settings

namespace quillmoor::flow {

struct GameModeConfig {
  static constexpr const char* ContentFile = "flow/game_mode_configs.json";
  int unlockBattlesCount = 0;
  float windProbability = 0.0f;
  // The campaign's last stage ("maxStageIndex", optional).
  int maxStageIndex = 1;
  // Throws engine::ContentError naming the file and the field.
  static GameModeConfig Load(settings::GameMode mode, const std::string& relativePath = ContentFile);
  bool DrawWind(std::mt19937& random) const;
};

// The saved count of battles that ended with any result but Exit (`statistics` null: the saved prefs).
int CompletedBattlesCount(const std::shared_ptr<settings::IBattleStatisticPrefs>& statistics);
// The campaign's saved current stage (1 without saved state).
int SavedCampaignStage();

// A campaign stage: its index and its settings (the location, the enemies).
struct CampaignStage {
  int index = 1;
  std::optional<settings::CampaignLevelConfig> config;
};
// The campaign mode service's current stage (`service` null: the services'); past the last stage
// the last one is played again. No settings without the game's settings service or the stage's
// entry (logged).
CampaignStage CurrentCampaignStage(const ICampaignModeService* service = nullptr);
// Developer (--dev-stage): the stage CurrentCampaignStage answers instead of the saved one; unset in
// the shipped flow.
std::optional<int>& DevCampaignStageOverride();
// The prize of the competition's saved current stage; none for a stage without one, or without the
// game's settings or saved state.
std::optional<settings::CompetitionLevelConfig> CurrentCompetitionLevelConfig();

template <class TInterface, settings::GameMode Mode>
class GameModeServiceStandIn : public engine::Object, public TInterface, public framework::IInitializableService {
 public:
  GameModeServiceStandIn() : engine::Object(engine::EnumToString(Mode) + "ModeService") {}
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override {
    config_ = GameModeConfig::Load(Mode);
    if (onComplete) onComplete();
  }
  bool HasWind() override { return config_.DrawWind(random_); }
  int UnlockBattlesCount() const override { return config_.unlockBattlesCount; }
  bool IsAvailable() const override { return CompletedBattlesCount(BattleStatistics) >= config_.unlockBattlesCount; }
  void SetConfig(GameModeConfig config) { config_ = config; }
  const GameModeConfig& Config() const noexcept { return config_; }
  // Null: the saved battle statistics.
  std::shared_ptr<settings::IBattleStatisticPrefs> BattleStatistics;
  void Seed(unsigned seed) { random_.seed(seed); }

 private:
  GameModeConfig config_;
  // Seeded from the shared random source, so a seeded run repeats its wind draws.
  std::mt19937 random_{static_cast<std::mt19937::result_type>(engine::Random::Range(0, std::numeric_limits<int>::max()))};
};

#define QM_MODE_SERVICE(Class, Interface, Mode)                                           \
  class Class final : public GameModeServiceStandIn<Interface, settings::GameMode::Mode> { \
   public:                                                                                \
    QM_INIT_QUEUE_SERVICE(2000, Interface);                                               \
  };
QM_MODE_SERVICE(CompetitionModeServiceStandIn, ICompetitionModeService, Competition)
QM_MODE_SERVICE(VersusFriendModeServiceStandIn, IVersusFriendModeService, VersusFriend)
QM_MODE_SERVICE(RandomInsanityModeServiceStandIn, IRandomInsanityModeService, RandomInsanity)
#undef QM_MODE_SERVICE

class CommonModeServiceStandIn final : public GameModeServiceStandIn<ICommonModeService, settings::GameMode::Common> {
 public:
  QM_INIT_QUEUE_SERVICE(2000, ICommonModeService);
  // Null: the saved common mode prefs (1 without saved state; an increment without it is logged).
  std::shared_ptr<settings::ICommonModePrefs> Prefs;
  int CurrentStageIndex() const override;
  void IncrementStage() override;
};

class CampaignModeServiceStandIn final : public GameModeServiceStandIn<ICampaignModeService, settings::GameMode::Campaign> {
 public:
  QM_INIT_QUEUE_SERVICE(2000, ICampaignModeService);
  int CurrentStageIndex() const override { return CurrentStage ? CurrentStage() : SavedCampaignStage(); }
  int MaxStageIndex() const override { return Config().maxStageIndex; }
  // Unset: the saved campaign stage.
  std::function<int()> CurrentStage;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::CommonModeServiceStandIn, "Quillmoor.Flow", "CommonModeServiceStandIn");
QM_REGISTER_TYPE(quillmoor::flow::CompetitionModeServiceStandIn, "Quillmoor.Flow", "CompetitionModeServiceStandIn");
QM_REGISTER_TYPE(quillmoor::flow::CampaignModeServiceStandIn, "Quillmoor.Flow", "CampaignModeServiceStandIn");
QM_REGISTER_TYPE(quillmoor::flow::VersusFriendModeServiceStandIn, "Quillmoor.Flow", "VersusFriendModeServiceStandIn");
QM_REGISTER_TYPE(quillmoor::flow::RandomInsanityModeServiceStandIn, "Quillmoor.Flow",
                 "RandomInsanityModeServiceStandIn");
