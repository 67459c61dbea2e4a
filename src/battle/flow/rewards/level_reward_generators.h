#pragma once
// Each mode's reward generator: the level makes one in PostInitialize and asks it for the battle's
// rewards when it builds its result data. Amounts come from the JSON game settings' reward tables,
// the campaign stage's medals and the random-insanity config's soft-coin bonus lists.
//
// A reward remembers what it has granted: multiplying it by m makes its value m times as large and
// leaves the extra part to grant; granting grants only what is not granted yet. A charge has no
// such bookkeeping: every grant adds it again. Main thread only.

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/level/levels/level_rewards.h"
#include "contracts/settings/enums.h"
#include "foundation/utils/custom_logger.h"
#include "settings/campaign/campaign_level_configs_container.h"

namespace quillmoor::settings {
class IExternalGameSettingsService;
class ICurrencyPrefs;
class GameModeRewardsContainer;
}  // namespace quillmoor::settings
namespace quillmoor::meta {
class IProgressionService;
class ITournamentService;
class IContentService;
class IExperienceBonusService;
class IChargesService;
}  // namespace quillmoor::meta
namespace quillmoor::teams {
class ITanksUpgradeService;
}
namespace quillmoor::flow {
class IRandomInsanityModeService;
class ILevelManager;
}  // namespace quillmoor::flow

namespace quillmoor::level {

using settings::GameMode;
using settings::LevelResultType;

class RandomInsanityModeConfig;

// A charge reward of a value other than 0 or 1: "Incorrect charges count (count: {0})".
class ChargeException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The services a reward reads and grants through; any may be null where a test or a start-up
// leaves it out (a grant through a missing one fails naming it).
struct LevelRewardGeneratorDependencies {
  std::shared_ptr<settings::IExternalGameSettingsService> ExternalGameSettingsService;
  std::shared_ptr<teams::ITanksUpgradeService> TanksUpgradeService;
  std::shared_ptr<settings::ICurrencyPrefs> SoftCurrencyPrefs;
  std::shared_ptr<meta::IProgressionService> ProgressionService;
  std::shared_ptr<meta::ITournamentService> TournamentService;
  std::shared_ptr<flow::IRandomInsanityModeService> RandomInsanityModeService;
  std::shared_ptr<meta::IContentService> ContentService;
  std::shared_ptr<meta::IExperienceBonusService> ExperienceBonusService;
  std::shared_ptr<flow::ILevelManager> LevelManager;
  std::shared_ptr<meta::IChargesService> ChargesService;
  std::string CurrentTankId;
  // The random-insanity config the generator reads; null: loaded from content when first needed.
  std::shared_ptr<const RandomInsanityModeConfig> RandomInsanityConfig;

  // Every service from the cached services and the current player tank id; the mode is not used.
  static std::shared_ptr<LevelRewardGeneratorDependencies> CreateInstance(GameMode mode);
};

class BaseCommonReward : public ILevelResultCommonReward {
 public:
  BaseCommonReward(std::shared_ptr<LevelRewardGeneratorDependencies> dependencies, int value)
      : dependencies_(std::move(dependencies)), unapplied_value_(value) {}
  int Value() const override { return unapplied_value_ + applied_value_; }
  int UnappliedValue() const noexcept { return unapplied_value_; }
  void Multiply(int multiplier) override;
  void ApplyPrize(const std::string& eventSourceType) override;
  std::string ToString() const override;

 protected:
  virtual void ApplyPrizeInternal(int amount, const std::string& eventSourceType) = 0;
  const LevelRewardGeneratorDependencies& Dependencies() const { return *dependencies_; }

 private:
  std::shared_ptr<LevelRewardGeneratorDependencies> dependencies_;
  int applied_value_ = 0;
  int unapplied_value_;
};

class SoftCurrencyCommonReward final : public BaseCommonReward {
 public:
  using BaseCommonReward::BaseCommonReward;
  CommonRewardType Type() const override { return CommonRewardType::SoftCurrency; }

 protected:
  void ApplyPrizeInternal(int amount, const std::string& eventSourceType) override;
};

class MedalsCommonReward final : public BaseCommonReward {
 public:
  using BaseCommonReward::BaseCommonReward;
  CommonRewardType Type() const override { return CommonRewardType::Medals; }

 protected:
  void ApplyPrizeInternal(int amount, const std::string& eventSourceType) override;
};

class TournamentCommonReward final : public BaseCommonReward {
 public:
  using BaseCommonReward::BaseCommonReward;
  CommonRewardType Type() const override { return CommonRewardType::TournamentPoints; }

 protected:
  void ApplyPrizeInternal(int amount, const std::string& eventSourceType) override;
};

class ChargesCommonReward final : public ILevelResultCommonReward {
 public:
  // Throws ChargeException for a value other than 0 or 1.
  ChargesCommonReward(std::shared_ptr<LevelRewardGeneratorDependencies> dependencies, int value);
  CommonRewardType Type() const override { return CommonRewardType::Charges; }
  int Value() const override { return value_; }
  void Multiply(int) override {}
  void ApplyPrize(const std::string& eventSourceType) override;
  std::string ToString() const override { return std::to_string(value_); }

 private:
  std::shared_ptr<LevelRewardGeneratorDependencies> dependencies_;
  int value_;
};

class CommonRewardFactory {
 public:
  using Dependencies = std::shared_ptr<LevelRewardGeneratorDependencies>;
  static std::shared_ptr<ILevelResultCommonReward> CreateMedalsReward(const Dependencies& dependencies, int count);
  static std::shared_ptr<ILevelResultCommonReward> CreateTournamentReward(const Dependencies& dependencies, int count);
  static std::shared_ptr<ILevelResultCommonReward> CreateSoftCurrencyReward(const Dependencies& dependencies, int count);
  // 1 on Success, else 0.
  static std::shared_ptr<ILevelResultCommonReward> CreateChargesReward(const Dependencies& dependencies,
                                                                       LevelResultType levelResultType);
};

class LevelResultRewards final : public ILevelResultRewards {
 public:
  explicit LevelResultRewards(std::vector<std::shared_ptr<ILevelResultCommonReward>> rewards);
  int GetCommonRewardValue(CommonRewardType type) const override;
  void MultiplyCommonReward(CommonRewardType type, int multiplier) override;
  void ApplyCommonReward(CommonRewardType type, const std::string& eventSourceType) override;
  void ApplyCommonRewards(const std::string& eventSourceType) override;
  std::vector<std::pair<CommonRewardType, int>> Entries() const override;
  std::string ToString() const override;

 private:
  ILevelResultCommonReward& Require(CommonRewardType type) const;
  // In the order the generator produced them (one per kind).
  std::vector<std::shared_ptr<ILevelResultCommonReward>> rewards_;
  foundation::ColoredLogger logger_;
};

class ILevelRewardGenerator {
 public:
  virtual ~ILevelRewardGenerator() = default;
  // Settings failures of the tables and configs come out of here.
  virtual std::shared_ptr<ILevelResultRewards> GenerateReward(LevelResultType levelResultType) = 0;
  virtual GameMode Mode() const = 0;
};

class BaseLevelRewardGenerator : public ILevelRewardGenerator {
 public:
  BaseLevelRewardGenerator(std::shared_ptr<LevelRewardGeneratorDependencies> dependencies, std::string tag);
  std::shared_ptr<ILevelResultRewards> GenerateReward(LevelResultType levelResultType) override;
  const foundation::ColoredLogger& Logger() const noexcept { return logger_; }

 protected:
  virtual std::vector<std::shared_ptr<ILevelResultCommonReward>> CreateCommonRewards(LevelResultType result) = 0;
  const std::shared_ptr<LevelRewardGeneratorDependencies>& Dependencies() const noexcept { return dependencies_; }
  // The JSON settings' reward tables; throws when the settings service is missing.
  const settings::GameModeRewardsContainer& RewardsContainer() const;
  // Medals, tournament points, soft currency and a charge from the tables for the mode.
  std::vector<std::shared_ptr<ILevelResultCommonReward>> CreateTableRewards(LevelResultType result) const;

 private:
  std::shared_ptr<LevelRewardGeneratorDependencies> dependencies_;
  foundation::ColoredLogger logger_;
};

#define QM_LEVEL_REWARD_GENERATOR(Class, ModeName)                                                           \
  class Class final : public BaseLevelRewardGenerator {                                                      \
   public:                                                                                                   \
    explicit Class(std::shared_ptr<LevelRewardGeneratorDependencies> dependencies);                          \
    GameMode Mode() const override { return GameMode::ModeName; }                                            \
                                                                                                             \
   protected:                                                                                                \
    std::vector<std::shared_ptr<ILevelResultCommonReward>> CreateCommonRewards(LevelResultType result) override; \
  };
QM_LEVEL_REWARD_GENERATOR(CommonLevelRewardGenerator, Common)
QM_LEVEL_REWARD_GENERATOR(CompetitionLevelRewardGenerator, Competition)
QM_LEVEL_REWARD_GENERATOR(VersusFriendLevelRewardGenerator, VersusFriend)
QM_LEVEL_REWARD_GENERATOR(RandomInsanityLevelRewardGenerator, RandomInsanity)
#undef QM_LEVEL_REWARD_GENERATOR

class CampaignLevelRewardGenerator final : public BaseLevelRewardGenerator {
 public:
  // A battle started without a stage (a developer start) earns no medals, logged.
  CampaignLevelRewardGenerator(std::shared_ptr<LevelRewardGeneratorDependencies> dependencies,
                               std::optional<settings::CampaignLevelConfig> levelConfig);
  GameMode Mode() const override { return GameMode::Campaign; }

 protected:
  std::vector<std::shared_ptr<ILevelResultCommonReward>> CreateCommonRewards(LevelResultType result) override;

 private:
  std::optional<settings::CampaignLevelConfig> level_config_;
};

}  // namespace quillmoor::level
