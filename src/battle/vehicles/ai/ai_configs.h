#pragma once
// The computer opponent's configs per difficulty: the general AI config (aiming errors, weapon
// weights, position weights), the move config (delays, stop points) and the aim config (delays,
// sweeps by trajectory length), grouped into containers. They are content
// ("settings/ai/ai_configs_containers.json"), read and checked once at load: a config that would
// break a turn (no weights, a step of 0, an inner error above the outer one) is refused there,
// naming file and field.
//
// The developer overrides (`foundation::OverrideDevContentProperties`) are unset in the game; when one holds a value the
// matching getter answers it instead of the field.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/settings/enums.h"
#include "foundation/ranges/min_max_value.h"

namespace quillmoor::vehicles {


struct AiPositionWeightsSettings {
  float pointAimWeight = 4, mineWeight = -1, affectWeight = -1, bonusBoxWeight = 1, damagedTankWeight = -1,
        distancePriorityWeight = 1, nearEnemyPositionWeight = -10, barrelWeight = 0, interactableMineWeight = 0,
        resourcesPackWeight = 0, healPackWeight = 0;

  float PointAimWeight() const;
  float MineWeight() const;
  float AffectWeight() const;
  float BonusBoxWeight() const;
  float DamagedTankWeight() const;
  float DistancePriorityWeight() const;
  float NearEnemyPositionWeight() const;
  float BarrelWeight() const;
  float InteractableMineWeight() const;
  float ResourcesPackWeight() const;
  float HealPackWeight() const;
};

struct AiConfig {
  std::int32_t aiDifficulty = 1;
  float angleSpread = 5, angleSpreadExclude = 1, strengthSpread = 0.07f, spreadReductionAfterMiss = 0.7f,
        pointSelectionAccuracy = 1;
  std::vector<float> boxSlotsWeights{2};
  std::vector<float> weaponSlotsWeights{1, 1, 1, 1, 2};
  float stepLength = 2, minBoundWorldDistance = 10, minTankWorldDistance = 20;
  std::vector<settings::AffectType> ignoredAffectTypes{settings::AffectType::ColdZone,
                                                       settings::AffectType::FrostExplosion};
  std::vector<float> weightModifiersHealth{4, 3, 2, 1};
  std::int32_t damagedTankIndent = 2;
  AiPositionWeightsSettings positionWeightsSettings;

  std::int32_t AiDifficulty() const noexcept { return aiDifficulty; }
  float AngleSpread() const;
  float AngleSpreadExclude() const;
  float StrengthSpread() const;
  float SpreadReductionAfterMiss() const noexcept { return spreadReductionAfterMiss; }
  float PointSelectionAccuracy() const;
  // With the box weight override: the one-element array [value].
  std::vector<float> BoxSlotsWeights() const;
  const std::vector<float>& WeaponSlotsWeights() const noexcept { return weaponSlotsWeights; }
  float StepLength() const;
  float MinBoundWorldDistance() const noexcept { return minBoundWorldDistance; }
  float MinTankWorldDistance() const;
  const std::vector<settings::AffectType>& IgnoredAffectTypes() const noexcept { return ignoredAffectTypes; }
  const std::vector<float>& WeightModifiersHealth() const noexcept { return weightModifiersHealth; }
  float DamagedTankIndent() const noexcept { return static_cast<float>(damagedTankIndent); }
  const AiPositionWeightsSettings& PositionWeights() const noexcept { return positionWeightsSettings; }
};

struct StopPoint {
  foundation::MinMaxFloat moveFractionsToStop;
  bool shouldAim = false;
};

struct MoveConfig {
  float minMoveDistanceFraction = 0;
  std::vector<StopPoint> stopPoints;
  const std::vector<StopPoint>& StopPoints() const noexcept { return stopPoints; }
};

struct AiMoveConfig {
  std::int32_t aiDifficulty = 1;
  float startDelay = 0.5f, pointStopDelay = 0.4f, moveDistanceThreshold = 1.2f;
  std::vector<MoveConfig> moveConfigs;
  // A uniformly random config among those whose minimum fraction is at most the fraction; throws
  // AiMoveConfigException "Move Config for distance fraction (0.50) not found" when none.
  const MoveConfig& GetMoveConfig(float moveDistanceFraction) const;
};

struct AimConfig {
  float minTrajectoryLength = 0;
  foundation::MinMaxInt aimAttempts;
  foundation::MinMaxFloat aimingTimePerAttempt;
  foundation::MinMaxFloat delayAfterAttempt;
  float angleSpread = 0, angleSpreadExclude = 0;
};

struct AiAimConfig {
  std::int32_t aiDifficulty = 1;
  float aimStartDelay = 0.7f, aimFinishDelay = 0.5f, aimFinalCorrectionDuration = 0.3f,
        maxAimAngleChangeInOneMove = 35;
  std::vector<AimConfig> aimConfigs;
  // By minimum length from largest to smallest (ties keep list order), the first at most the
  // length; throws AiAimConfigException "Aim Config for trajectory length (35.00) not found".
  const AimConfig& GetAimConfig(float trajectoryLength) const;
};

// The last element in list order whose difficulty is at most the given one; null when none.
template <class Config>
const Config* GetConfigForDifficulty(const std::vector<Config>& configs, std::int32_t difficulty) {
  const Config* found = nullptr;
  for (const auto& config : configs)
    if (config.aiDifficulty <= difficulty) found = &config;
  return found;
}

struct AiConfigsContainer {
  std::vector<AiConfig> aiConfigs;
  std::vector<AiMoveConfig> aiMoveConfigs;
  std::vector<AiAimConfig> aiAimConfigs;
};

struct AiConfigsContainers {
  std::vector<std::shared_ptr<const AiConfigsContainer>> containers;
  // A uniformly random container; null when there is none.
  std::shared_ptr<const AiConfigsContainer> GetRandomContainer() const;
};

// Reads and checks a containers text ({"containers": [{"aiConfigs": [...], "aiMoveConfigs": [...],
// "aiAimConfigs": [...]}]}); absent fields keep the built-in defaults, aim config entries have none.
// Throws engine::ContentError naming `source` and the field's path.
AiConfigsContainers ReadAiConfigsContainers(const nlohmann::json& json, std::string_view source);
AiConfigsContainers LoadAiConfigsContainers(const std::filesystem::path& file);
// The same text's per-game-mode sets ("modeOverrides": {"<GameMode>": {"containers": [...]}}), which a
// battle of that mode uses instead; none when absent. An unknown mode, or a set that does not read,
// throws engine::ContentError naming `source` and the mode.
std::map<settings::GameMode, AiConfigsContainers> ReadAiModeOverrides(const nlohmann::json& json,
                                                                     std::string_view source);

}  // namespace quillmoor::vehicles
