/*
 * Supplies the shared steps of drawing an opponent: log lines, the arithmetic that turns the
 * player's record into a preset range and an AI level, and the choice of skin and tank.
 * CalculatePresetRangeImpact returns multipliers in the form CalculatePowerRange takes, which
 * scales them by a power. What carries over between calls is the last selected tank id in the
 * preferences, which the tank selector reads and then overwrites. Developer overrides can replace
 * the actor type and the skin chance.
 */
#include "teams/matchmaking/matchmaking_utilities.h"

#include <cstdio>

#include "battle/vehicles/data/vehicle_config.h"
#include "contracts/teams/service_interfaces.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_enum.h"
#include "framework/logging/custom_debug.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "teams/garage/power_service.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"

namespace quillmoor::teams {

namespace {

// The buffer fits the longest finite float: about 3.4e38 prints 39 digits, plus sign, point, two
// decimals and the terminator, 44 characters in all.
std::string F2(float value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(value));
  return text;
}

std::string RangeText(FloatRange range) { return "(" + F2(range.Min) + ", " + F2(range.Max) + ")"; }

// Range must leave out its upper bound, as the list size is passed unchanged: 3 entries draw 0, 1
// or 2. An empty list gives null, so the callers here test for emptiness before using the result.
template <class T>
std::shared_ptr<T> RandomOf(const std::vector<std::shared_ptr<T>>& list) {
  if (list.empty()) return nullptr;
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

void Log(const MatchmakingLogger* logger, const std::string& message) {
  if (logger != nullptr) logger->LogMessage(message);
}

}  // namespace

// --- logger ---

void MatchmakingLogger::WrapAndLogMessage(const std::string& message) {
  framework::CustomDebug::Log("Matchmaking >>> " + message);
}

void MatchmakingLogger::LogPlayerStats(int playerRank, float winRate, int winStreak, int loseStreak) const {
  if (!IsLoggingEnabled()) return;
  WrapAndLogMessage(engine::Format("PlayerStats: Rank - {0}, Win Rate - {1}; ", playerRank, F2(winRate)) +
                    engine::Format("Win Streak - {0}, Lose Streak - {1}", winStreak, loseStreak));
}

void MatchmakingLogger::LogMatchmakingData(const MatchmakingData& matchmakingData) const {
  if (!IsLoggingEnabled()) return;
  for (const auto& wave : matchmakingData.Data()) {
    std::string vehicles;
    for (const auto& vehicle : wave->VehicleCreationData())
      vehicles += (vehicles.empty() ? "" : ",") + (vehicle ? vehicle->ToString() : std::string("null"));
    WrapAndLogMessage(engine::Format("Team {0}, Wave {1} : {2}", engine::EnumToString(wave->GetTeamType()),
                                     wave->WaveIndex(), vehicles));
  }
}

void MatchmakingLogger::LogMessage(const std::string& message) const {
  if (IsLoggingEnabled()) WrapAndLogMessage(message);
}

void MatchmakingLogger::LogTankUnlockImpact(FloatRange tankUnlockImpact, float resultRangeMin,
                                            float resultRangeMax) const {
  WrapAndLogMessage(engine::Format("Presets range multipliers: {0}-{1} -> ", F2(resultRangeMin), F2(resultRangeMax)) +
                    engine::Format("tank unlock impact: {0} ", RangeText(tankUnlockImpact)));
}

void MatchmakingLogger::LogAiLevelImpact(int rankImpact, int winRateImpact, int winStreakImpact, int loseStreakImpact,
                                         int resultLevel) const {
  WrapAndLogMessage(
      engine::Format("AI Level: {0} -> rankImpact: {1}, winRateImpact: {2}, ", resultLevel, rankImpact, winRateImpact) +
      engine::Format("winStreakImpact: {0}, loseStreakImpact: {1}", winStreakImpact, loseStreakImpact));
}

void MatchmakingLogger::LogPresetRangeImpact(FloatRange rankImpact, FloatRange winRateImpact,
                                             FloatRange winStreakImpact, FloatRange loseStreakImpact,
                                             float resultRangeMin, float resultRangeMax) const {
  WrapAndLogMessage(
      engine::Format("Presets range multipliers: {0}-{1} -> ", F2(resultRangeMin), F2(resultRangeMax)) +
      engine::Format("rankImpact: {0}, winRateImpact: {1}, ", RangeText(rankImpact), RangeText(winRateImpact)) +
      engine::Format("winStreakImpact: {0}, loseStreakImpact: {1}", RangeText(winStreakImpact),
                     RangeText(loseStreakImpact)));
}

// --- teams helper ---

const std::vector<std::pair<TeamType, vehicles::ActorType>>& MatchmakingTeamsHelper::DefaultVehicleActorsLayout() {
  static const std::vector<std::pair<TeamType, vehicles::ActorType>> layout{
      {TeamType::Left, vehicles::ActorType::Player}, {TeamType::Right, vehicles::ActorType::Ai}};
  return layout;
}

// Adds the minima and the maxima separately. A base of 0.75 to 1.25 with a rank impact of 0.25 to
// 0.5 and zeros elsewhere gives 1.0 to 1.75. Because each loaded range has its min not above its
// max, the sums stay in that order. Nothing clamps them, so large negative impacts can push a
// multiplier below zero.
std::pair<float, float> MatchmakingTeamsHelper::CalculatePresetRangeImpact(const MatchmakingConfig& config, int rank,
                                                                           float winRate, int winStreak,
                                                                           int loseStreak,
                                                                           const MatchmakingLogger* logger) {
  const FloatRange rankImpact = config.GetRankPresetRangeImpact(rank);
  const FloatRange winRateImpact = config.GetWinRatePresetRangeImpact(winRate);
  const FloatRange winStreakImpact = config.GetWinStreakPresetRangeImpact(winStreak);
  const FloatRange loseStreakImpact = config.GetLoseStreakPresetRangeImpact(loseStreak);
  const FloatRange base = config.BasePresetsRange();
  const float min = base.Min + rankImpact.Min + winRateImpact.Min + winStreakImpact.Min + loseStreakImpact.Min;
  const float max = base.Max + rankImpact.Max + winRateImpact.Max + winStreakImpact.Max + loseStreakImpact.Max;
  if (logger != nullptr) logger->LogPresetRangeImpact(rankImpact, winRateImpact, winStreakImpact, loseStreakImpact, min, max);
  return {min, max};
}

// Starts from the lowest level, not from zero. With levels 1 to 15, impacts of 3, 2, 1 and -1 give
// 1 + 5 = 6; impacts adding up to 20 give 21, cut to 15, and a total of -4 gives -3, raised to 1.
int MatchmakingTeamsHelper::CalculateAiLevel(const MatchmakingConfig& config, int rank, float winRate, int winStreak,
                                             int loseStreak, const MatchmakingLogger* logger) {
  const int rankImpact = config.GetRankAiLevelImpact(rank);
  const int winRateImpact = config.GetWinRateAiLevelImpact(winRate);
  const int winStreakImpact = config.GetWinStreakAiLevelImpact(winStreak);
  const int loseStreakImpact = config.GetLoseStreakAiLevelImpact(loseStreak);
  const IntRange range = config.AiLevelRange();
  // Summed in long long because the impacts are ints taken from the config, and adding several
  // large ones could overflow int before the clamp is reached.
  const long long sum = static_cast<long long>(range.Min) + rankImpact + winRateImpact + winStreakImpact + loseStreakImpact;
  const int level = static_cast<int>(std::clamp<long long>(sum, range.Min, range.Max));
  if (logger != nullptr) logger->LogAiLevelImpact(rankImpact, winRateImpact, winStreakImpact, loseStreakImpact, level);
  return level;
}

// Turns multipliers into power bounds: a power of 1000 with 0.75 and 1.25 gives 750 and 1250. The
// two ends are rounded separately, so a very low power can make them the same number.
std::pair<int, int> MatchmakingTeamsHelper::CalculatePowerRange(int targetPower,
                                                                std::pair<float, float> presetRangeImpact) {
  const float power = static_cast<float>(targetPower);
  return {RoundToNearestEven(presetRangeImpact.first * power), RoundToNearestEven(presetRangeImpact.second * power)};
}

std::pair<std::shared_ptr<vehicles::IUpgradeBonus>, std::shared_ptr<vehicles::IUpgradeBonus>>
MatchmakingTeamsHelper::GetBaseUpgradeBonuses(IBonusesService& bonusesService, int tankPromotion, int commanderLevel) {
  return {bonusesService.GetTankPromotionBonus(tankPromotion), bonusesService.GetCommanderLevelBonus(commanderLevel)};
}

// Both calls get the same two base bonuses; only the extra one differs. Without bonusData, or with
// one of its two bonuses unset, the service is passed null for that extra bonus. The result is
// health first, damage second, and as both are int a swap would compile unnoticed.
std::pair<int, int> MatchmakingTeamsHelper::CalculateBaseVehicleParameters(
    IPowerService& powerService, const vehicles::IPowerCalculateConfig& config,
    const vehicles::IUpgradeBonus& tankPromotionBonus, const vehicles::IUpgradeBonus& commanderLevelBonus,
    const vehicles::BonusData* bonusData) {
  const int health = powerService.CalculateHealth(config, tankPromotionBonus, commanderLevelBonus,
                                                  bonusData ? bonusData->HealthBonus.get() : nullptr);
  const int damage = powerService.CalculateDamage(config, tankPromotionBonus, commanderLevelBonus,
                                                  bonusData ? bonusData->DamageBonus.get() : nullptr);
  return {health, damage};
}

// An unset override leaves the given actor type as it is, while a set one decides either way:
// false turns even a Player into Ai. A team other than Left or Right throws, whether or not an
// override is set.
vehicles::ActorType MatchmakingTeamsHelper::OverrideActorType(TeamType team, vehicles::ActorType actorType) {
  std::optional<bool> playerControlled;
  switch (team) {
    case TeamType::Left: playerControlled = foundation::OverrideDevContentProperties::isPlayerControlledLeftTank(); break;
    case TeamType::Right: playerControlled = foundation::OverrideDevContentProperties::isPlayerControlledRightTank(); break;
    default: throw MatchmakingException(engine::Format("Unknown team value: {0}", engine::EnumToString(team)));
  }
  if (!playerControlled) return actorType;
  return *playerControlled ? vehicles::ActorType::Player : vehicles::ActorType::Ai;
}

// The first skin is the default and the rest are alternatives. A single skin leaves nothing to
// draw, so no random number is used up.
std::string MatchmakingTeamsHelper::GetAiTankSkinId(int targetAlternativeSkinChance,
                                                    const vehicles::TankConfig& tankConfig) {
  const auto& skins = tankConfig.AllSkinIds();
  if (skins.empty()) throw MatchmakingException("Tank config has no skins: " + tankConfig.Id());
  if (skins.size() == 1) return skins.front();
  // The override replaces the chance altogether, so an override of 0 gives the first skin even
  // when the caller asked for 100.
  int chance = foundation::OverrideDevContentProperties::MatchmakingAlternativeSkinChance().value_or(targetAlternativeSkinChance);
  if (chance <= 0) return skins.front();
  // Draws 1 to 100. A chance of 30 lets draws 1 to 30 through to an alternative and sends 31 to
  // 100 back to the first skin; 100 or more always gives an alternative.
  const int draw = engine::Random::Range(1, 101);
  if (chance < draw) return skins.front();
  return skins[static_cast<std::size_t>(engine::Random::Range(1, static_cast<int>(skins.size())))];
}

// --- tank config selector ---

std::shared_ptr<vehicles::TankConfig> MatchmakingTankConfigSelector::GetRandomTankConfig(
    ITanksService& tanksService, const Predicate& predicate, const MatchmakingLogger* logger,
    settings::IMatchmakingPrefs& matchmakingPrefs) {
  // Picks in three steps of falling preference: tanks that satisfy the predicate, then any
  // unlocked tank, then any in the catalogue. A predicate that matches nothing therefore still
  // yields a tank, as long as one of the lists has an entry.
  const auto& all = tanksService.GetAllTankConfigs(true);
  const auto unlocked = tanksService.GetAllUnlockedTankConfigs(true);
  std::vector<std::shared_ptr<vehicles::TankConfig>> matching;
  for (const auto& config : all) {
    if (!config) continue;
    // A catalogue tank the settings bundle has no record for cannot be judged: it is left out.
    try {
      if (predicate(*config)) matching.push_back(config);
    } catch (const std::exception& error) {
      engine::LogWarning("Matchmaking skips tank config " + config->Id() + ": " + error.what());
    }
  }

  // Stays null when no id is stored or the stored tank is not in the catalogue; ExceptLastSelected
  // then changes nothing.
  std::shared_ptr<vehicles::TankConfig> last;
  if (const auto lastId = matchmakingPrefs.LastSelectedTankId(); lastId && !lastId->empty())
    for (const auto& config : all)
      if (config && config->Id() == *lastId) last = config;

  std::shared_ptr<vehicles::TankConfig> pick;
  if (!matching.empty()) {
    pick = RandomOf(matching);
    Log(logger, engine::Format("Found {0} matching tank configs. Picking up random: {1}", matching.size(), pick->Id()));
  } else if (!unlocked.empty()) {
    pick = RandomOf(unlocked);
    Log(logger, "Couldn't find matching tank config, picking up first unlocked: " + pick->Id());
  } else {
    // A player who owns no tank still meets an opponent: any catalogue tank.
    std::vector<std::shared_ptr<vehicles::TankConfig>> catalogue;
    for (const auto& config : all)
      if (config) catalogue.push_back(config);
    if (catalogue.empty()) throw MatchmakingException("No tank configs to pick an opponent from");
    pick = RandomOf(catalogue);
    Log(logger, "Couldn't find matching or unlocked tank config, picking up catalogue tank: " + pick->Id());
  }
  // Must run before the id is saved: the saved id has to be the tank actually returned, or the
  // next call would avoid the wrong one.
  pick = ExceptLastSelected(tanksService, logger, pick, last);
  matchmakingPrefs.SetLastSelectedTankId(pick->Id());
  return pick;
}

// Avoids the same tank twice in a row. If A was last and A is drawn again, the result is a random
// unlocked tank other than A. That replacement comes from the unlocked list and not from the tanks
// that met the predicate.
std::shared_ptr<vehicles::TankConfig> MatchmakingTankConfigSelector::ExceptLastSelected(
    ITanksService& tanksService, const MatchmakingLogger* logger,
    std::shared_ptr<vehicles::TankConfig> selectedTankConfig,
    const std::shared_ptr<vehicles::TankConfig>& lastSelectedTankConfig) {
  if (!lastSelectedTankConfig || !selectedTankConfig || selectedTankConfig->Id() != lastSelectedTankConfig->Id())
    return selectedTankConfig;
  std::vector<std::shared_ptr<vehicles::TankConfig>> others;
  for (const auto& config : tanksService.GetAllUnlockedTankConfigs(true))
    if (config && config->Id() != lastSelectedTankConfig->Id()) others.push_back(config);
  // Nothing else to pick (a new player with one tank): the first pick stays.
  if (others.empty()) return selectedTankConfig;
  auto replacement = RandomOf(others);
  Log(logger, "Selected tank config is similar to the previous selected config. Picking up random: " +
                  replacement->Id());
  return replacement;
}

}  // namespace quillmoor::teams
