#pragma once
// What every mode's matchmaking shares: the preset search range and AI level from the player's
// statistics, the power range, base upgrade bonuses and base health and damage of a vehicle, the
// developer's actor override, an opponent's skin (MatchmakingTeamsHelper); the choice of an
// opponent's tank config that keeps consecutive opponents from repeating one
// (MatchmakingTankConfigSelector); the preset search by power (MatchmakingRetriever); and the
// matchmaking log (MatchmakingLogger). Main thread only.

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "battle/vehicles/data/vehicle_enums.h"
#include "teams/matchmaking/matchmaking_config.h"
#include "teams/matchmaking/matchmaking_data.h"

namespace quillmoor::vehicles {
class TankConfig;
class IUpgradeBonus;
class IPowerCalculateConfig;
struct BonusData;
}  // namespace quillmoor::vehicles
namespace quillmoor::settings {
class IMatchmakingPrefs;
}

namespace quillmoor::teams {

class ITanksService;
class IBonusesService;
class IPowerService;

class MatchmakingLogger {
 public:
  explicit MatchmakingLogger(std::optional<bool> isLoggingEnabled = std::nullopt)
      : is_logging_enabled_(isLoggingEnabled) {}
  bool IsLoggingEnabled() const noexcept { return is_logging_enabled_.value_or(false); }

  void LogPlayerStats(int playerRank, float winRate, int winStreak, int loseStreak) const;
  void LogMatchmakingData(const MatchmakingData& matchmakingData) const;
  void LogMessage(const std::string& message) const;
  // Not gated: written whenever the impacts are computed.
  void LogTankUnlockImpact(FloatRange tankUnlockImpact, float resultRangeMin, float resultRangeMax) const;
  void LogAiLevelImpact(int rankImpact, int winRateImpact, int winStreakImpact, int loseStreakImpact,
                        int resultLevel) const;
  void LogPresetRangeImpact(FloatRange rankImpact, FloatRange winRateImpact, FloatRange winStreakImpact,
                            FloatRange loseStreakImpact, float resultRangeMin, float resultRangeMax) const;
  // "Matchmaking >>> " + message through the debug log.
  static void WrapAndLogMessage(const std::string& message);

 private:
  std::optional<bool> is_logging_enabled_;
};

struct MatchmakingTeamsHelper {
  // Left → Player, Right → Ai, in that order.
  static const std::vector<std::pair<TeamType, vehicles::ActorType>>& DefaultVehicleActorsLayout();

  static std::pair<float, float> CalculatePresetRangeImpact(const MatchmakingConfig& config, int rank, float winRate,
                                                            int winStreak, int loseStreak,
                                                            const MatchmakingLogger* logger = nullptr);
  // Clamped to the config's AI level range.
  static int CalculateAiLevel(const MatchmakingConfig& config, int rank, float winRate, int winStreak, int loseStreak,
                              const MatchmakingLogger* logger = nullptr);
  // Each product rounded to the nearest whole number, halves to the even one.
  static std::pair<int, int> CalculatePowerRange(int targetPower, std::pair<float, float> presetRangeImpact);
  static std::pair<std::shared_ptr<vehicles::IUpgradeBonus>, std::shared_ptr<vehicles::IUpgradeBonus>>
  GetBaseUpgradeBonuses(IBonusesService& bonusesService, int tankPromotion, int commanderLevel);
  // (health, damage); without bonus data the stat bonuses are absent.
  static std::pair<int, int> CalculateBaseVehicleParameters(IPowerService& powerService,
                                                            const vehicles::IPowerCalculateConfig& config,
                                                            const vehicles::IUpgradeBonus& tankPromotionBonus,
                                                            const vehicles::IUpgradeBonus& commanderLevelBonus,
                                                            const vehicles::BonusData* bonusData);
  // The developer override of the side when set; throws "Unknown team value: {0}" for None.
  static vehicles::ActorType OverrideActorType(TeamType team, vehicles::ActorType actorType);
  // The first skin is the default; a chance of 30 gives another skin in 30 draws of 100.
  static std::string GetAiTankSkinId(int targetAlternativeSkinChance, const vehicles::TankConfig& tankConfig);
};

struct MatchmakingTankConfigSelector {
  using Predicate = std::function<bool(const vehicles::TankConfig&)>;

  // A random matching config (locked ones too); without one a random tank the player owns, and
  // when the player owns none a random catalogue tank. A pick equal to the last selected config
  // is replaced by another owned tank when there is one (else it stays). The pick is saved as
  // the last selection. Throws MatchmakingException only for an empty catalogue.
  static std::shared_ptr<vehicles::TankConfig> GetRandomTankConfig(ITanksService& tanksService,
                                                                   const Predicate& predicate,
                                                                   const MatchmakingLogger* logger,
                                                                   settings::IMatchmakingPrefs& matchmakingPrefs);
  static std::shared_ptr<vehicles::TankConfig> ExceptLastSelected(
      ITanksService& tanksService, const MatchmakingLogger* logger,
      std::shared_ptr<vehicles::TankConfig> selectedTankConfig,
      const std::shared_ptr<vehicles::TankConfig>& lastSelectedTankConfig);
};

// Presets by power. The list is sorted by Power when the retriever is built (stably, so equal
// powers keep their file order): a bundle out of order still gives the right opponents.
template <class TPreset>
class MatchmakingRetriever {
 public:
  explicit MatchmakingRetriever(std::vector<TPreset> presets) : presets_(std::move(presets)) {
    std::stable_sort(presets_.begin(), presets_.end(),
                     [](const TPreset& a, const TPreset& b) { return a.Power() < b.Power(); });
  }

  const std::vector<TPreset>& Presets() const noexcept { return presets_; }
  // Throws MatchmakingException "Presets are empty".
  const TPreset& FirstPreset() const {
    if (presets_.empty()) throw MatchmakingException("Presets are empty");
    return presets_.front();
  }
  // Every preset with min <= Power <= max, in order.
  std::vector<TPreset> GetPresets(int powerRangeMin, int powerRangeMax) const {
    const int lower = GetLowerIndex(powerRangeMin);
    const int upper = GetUpperIndex(powerRangeMax);
    if (upper <= lower) return {};
    return std::vector<TPreset>(presets_.begin() + lower, presets_.begin() + upper);
  }
  // The preset at the range's position in the ordered list. Throws "Presets are empty".
  const TPreset& GetNearestPreset(int powerRangeMin, int powerRangeMax) const {
    if (presets_.empty()) throw MatchmakingException("Presets are empty");
    const int middle = (GetLowerIndex(powerRangeMin) + GetUpperIndex(powerRangeMax)) / 2;
    return presets_[static_cast<std::size_t>(std::clamp(middle, 0, static_cast<int>(presets_.size()) - 1))];
  }
  // The first index whose power is >= power (count when none).
  int GetLowerIndex(int power) const {
    int lo = 0;
    int hi = static_cast<int>(presets_.size());
    while (lo < hi) {
      const int middle = (lo + hi) / 2;
      if (presets_[static_cast<std::size_t>(middle)].Power() < power)
        lo = middle + 1;
      else
        hi = middle;
    }
    return lo;
  }
  // The first index whose power is > power (count when none).
  int GetUpperIndex(int power) const {
    int lo = 0;
    int hi = static_cast<int>(presets_.size());
    while (lo < hi) {
      const int middle = (lo + hi) / 2;
      if (presets_[static_cast<std::size_t>(middle)].Power() <= power)
        lo = middle + 1;
      else
        hi = middle;
    }
    return lo;
  }

 private:
  std::vector<TPreset> presets_;
};

}  // namespace quillmoor::teams
