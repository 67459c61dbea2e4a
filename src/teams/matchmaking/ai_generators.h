#pragma once
// The computer opponent of a common battle: one generated tank. Its preset (level, commander,
// promotion, power, rarity and type) is searched by power around the player's current tank power,
// the search range following the player's rank, win rate and streaks (or a newly unlocked tank's
// per-battle impact, or the introduction battles' per-battle range); its AI level follows the same
// statistics. AiTankCreationDataGenerator picks, battle by battle: the developer's tank, a settings
// override for the battle number, the introduction battles, else the normal search.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "settings/matchmaking/matchmaking_intro_presets_container.h"
#include "settings/matchmaking/matchmaking_presets_container.h"
#include "teams/matchmaking/matchmaking_utilities.h"
#include "teams/matchmaking/player_generators.h"

namespace quillmoor::settings {
class IBattleStatisticPrefs;
class IExternalGameSettingsService;
class IMatchmakingPrefs;
class MatchmakingLevelOverridesContainer;
}  // namespace quillmoor::settings

namespace quillmoor::teams {

using PresetsRetriever = MatchmakingRetriever<settings::MatchmakingPreset>;
using IntroPresetsRetriever = MatchmakingRetriever<settings::MatchmakingIntroPreset>;

// What the opponent generators read; all borrowed.
struct AiGeneratorContext {
  MatchmakingServices services;
  settings::IBattleStatisticPrefs* statistics = nullptr;
  settings::IMatchmakingPrefs* matchmakingPrefs = nullptr;
  const MatchmakingConfig* config = nullptr;
  const MatchmakingLogger* logger = nullptr;
  IMatchmakingWeaponsGenerator* weaponsGenerator = nullptr;
  const PresetsRetriever* presets = nullptr;
  const IntroPresetsRetriever* introPresets = nullptr;
  const settings::MatchmakingLevelOverridesContainer* levelOverrides = nullptr;
};

// The shared final step of every opponent generator.
class AiTankGeneratorBase : public ITankCreationDataGenerator {
 public:
  AiTankGeneratorBase(const AiGeneratorContext& context, int currentRank) : context_(context), current_rank_(currentRank) {}
  // Available to the player's rank plus the config's rank delta (locked tanks included).
  bool TankConfigPredicate(const vehicles::TankConfig& config) const;

 protected:
  struct Multipliers {
    std::optional<float> health, damage, armor;
  };

  // Level, commander level and promotion of `preset`, the config's id, skin, rarity and type, the
  // AI level and its rank, the power figure and the multipliers.
  std::shared_ptr<vehicles::TankCreationData> Create(const settings::MatchmakingPreset& preset,
                                                     const vehicles::TankConfig& config, int aiLevel, int power,
                                                     int alternativeSkinChance, const Multipliers& multipliers) const;
  // Normal and intro: within the rank limit and of the preset's rarity and type.
  std::shared_ptr<vehicles::TankConfig> GetTankConfig(settings::TankType type, settings::TankRarity rarity) const;
  // Override and cheat: the named tank; an empty id, or one the garage does not know (logged), takes
  // a random tank within the rank limit.
  std::shared_ptr<vehicles::TankConfig> GetTankConfig(const std::string& externalSettingsTankId) const;

  AiGeneratorContext context_;
  int current_rank_;
};

class NormalAiTankCreationDataGenerator final : public AiTankGeneratorBase {
 public:
  NormalAiTankCreationDataGenerator(const AiGeneratorContext& context, int currentRank,
                                    std::function<int()> getTargetPower, settings::LevelType levelType)
      : AiTankGeneratorBase(context, currentRank), get_target_power_(std::move(getTargetPower)), level_type_(levelType) {}
  std::shared_ptr<vehicles::TankCreationData> GenerateData() override;

  const settings::MatchmakingPreset& GetPreset() const;
  std::pair<float, float> GetImpact(const std::string& tankId) const;
  // Active while the record is and fewer than the unlock entries' battles were played; a record
  // that reached them is completed (saved) and answers inactive.
  bool IsUnlockTankModeActive(const std::string& tankId, int& playedBattle) const;
  std::pair<float, float> GetTankUnlockRangeImpact(int playedBattleCount) const;

 private:
  std::function<int()> get_target_power_;
  settings::LevelType level_type_;
  mutable std::optional<settings::MatchmakingPreset> preset_;
};

class IntroAiTankCreationDataGenerator final : public AiTankGeneratorBase {
 public:
  IntroAiTankCreationDataGenerator(const AiGeneratorContext& context, int currentRank, int currentBattleNumber,
                                   std::function<int()> getTargetPower)
      : AiTankGeneratorBase(context, currentRank),
        current_battle_number_(currentBattleNumber),
        get_target_power_(std::move(getTargetPower)) {}
  std::shared_ptr<vehicles::TankCreationData> GenerateData() override;
  settings::MatchmakingIntroPreset GetIntroPreset() const;

 private:
  int current_battle_number_;
  std::function<int()> get_target_power_;
};

class LevelOverrideAiTankCreationDataDataGenerator final : public AiTankGeneratorBase {
 public:
  using AiTankGeneratorBase::AiTankGeneratorBase;
  std::shared_ptr<vehicles::TankCreationData> GenerateData() override;
};

class CheatMenuAiTankCreationDataDataGenerator final : public AiTankGeneratorBase {
 public:
  using AiTankGeneratorBase::AiTankGeneratorBase;
  std::shared_ptr<vehicles::TankCreationData> GenerateData() override;
};

// Chooses the opponent generator for the battle and returns its tank.
class AiTankCreationDataGenerator final : public ITankCreationDataGenerator {
 public:
  enum class Choice { Cheat, Override, Intro, Normal };

  // `settingsService` gives the preset and override containers; the presets are sorted here.
  AiTankCreationDataGenerator(MatchmakingServices services, const settings::IExternalGameSettingsService& settingsService,
                              settings::IBattleStatisticPrefs& statistics, settings::IMatchmakingPrefs& matchmakingPrefs,
                              const MatchmakingLogger& logger, const MatchmakingConfig& config,
                              IMatchmakingWeaponsGenerator& weaponsGenerator, settings::LevelType levelType);

  std::shared_ptr<vehicles::TankCreationData> GenerateData() override;
  // Which generator the current battle uses.
  Choice ChooseGenerator() const;
  // The power of the player's current tank with its installed weapons and equipment.
  int GetTargetPower() const;

 private:
  AiGeneratorContext Context() const;

  MatchmakingServices services_;
  settings::IBattleStatisticPrefs& statistics_;
  settings::IMatchmakingPrefs& matchmaking_prefs_;
  const MatchmakingLogger& logger_;
  const MatchmakingConfig& config_;
  IMatchmakingWeaponsGenerator& weapons_generator_;
  settings::LevelType level_type_;
  PresetsRetriever presets_;
  IntroPresetsRetriever intro_presets_;
  const settings::MatchmakingLevelOverridesContainer& level_overrides_;
};

}  // namespace quillmoor::teams
