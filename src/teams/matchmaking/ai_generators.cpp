/*
 * Builds the creation data for the AI tank of the coming battle. Each request picks one of four
 * sources in a fixed order of precedence; that source settles on a preset, a tank config, an AI
 * level and a power, then hands them to the shared final step, which adds weapons, bonuses and
 * skin. The sources are short-lived and work on pointers to state held by the choosing object, so
 * they must not outlive it. The normal and intro sources match presets to the player's current
 * power, which they fetch through a callback.
 */
#include "teams/matchmaking/ai_generators.h"

#include <algorithm>

#include "battle/vehicles/data/vehicle_config.h"
#include "contracts/settings/external_game_settings_service.h"
#include "contracts/teams/service_interfaces.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/type_enum.h"
#include "settings/matchmaking/matchmaking_level_overrides_container.h"
#include "settings/saved/garage/inventory_records.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "teams/matchmaking/matchmaking_dev_overrides.h"

namespace quillmoor::teams {

namespace {

std::string PairText(std::pair<int, int> range) {
  return "(" + std::to_string(range.first) + ", " + std::to_string(range.second) + ")";
}
std::string PairText(std::pair<float, float> range) {
  return "(" + engine::ToText(range.first) + ", " + engine::ToText(range.second) + ")";
}

// The list must not be empty, so both callers test for that first. The draw relies on the upper
// bound being left out: three entries ask for Range(0, 3) and need 0, 1 or 2. The reference points
// into the list, so callers copy the entry before their local list goes.
template <class T>
const T& RandomOf(const std::vector<T>& list) {
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// --- shared final step ---

std::shared_ptr<vehicles::TankCreationData> AiTankGeneratorBase::Create(const settings::MatchmakingPreset& preset,
                                                                        const vehicles::TankConfig& config,
                                                                        int aiLevel, int power,
                                                                        int alternativeSkinChance,
                                                                        const Multipliers& multipliers) const {
  auto weapons = context_.weaponsGenerator->GenerateWeapons(config);
  // Promotion and commander level come from the preset, so the AI tank's upgrades do not follow
  // the player's own.
  const auto [promotionBonus, commanderBonus] = MatchmakingTeamsHelper::GetBaseUpgradeBonuses(
      *context_.services.bonuses, preset.Promotion(), preset.CommanderLevel());
  // Has to run before the weapons are moved into the data below, since it reads the list.
  auto bonusData = context_.services.bonuses->GetEmptyBonusData(weapons);
  // These are base values: the three multipliers are not applied here but travel beside them in
  // the data.
  const auto [health, damage] = MatchmakingTeamsHelper::CalculateBaseVehicleParameters(
      *context_.services.power, config, *promotionBonus, *commanderBonus, nullptr);

  auto data = std::make_shared<vehicles::TankCreationData>();
  data->Level = preset.Level();
  data->CommanderLevel = preset.CommanderLevel();
  data->Promotion = preset.Promotion();
  data->Weapons = std::move(weapons);
  data->Id = config.Id();
  data->SkinId = MatchmakingTeamsHelper::GetAiTankSkinId(alternativeSkinChance, config);
  data->TankRarity = config.Rarity();
  data->TankType = config.TankType();
  data->ActorType = vehicles::ActorType::Ai;
  data->AiDifficulty = aiLevel;
  // Taken from the caller as it stands, not worked out from the health, damage and weapons chosen
  // here, so it may differ from what those would give.
  data->Power = power;
  data->BaseHealth = health;
  data->BaseDamage = damage;
  data->BonusData = std::move(bonusData);
  // Follows the AI level, not the player's rank that limits the choice of tank.
  data->Rank = context_.config->GetRankByAiLevel(aiLevel);
  data->HealthMultiplier = multipliers.health;
  data->DamageMultiplier = multipliers.damage;
  data->ArmorMultiplier = multipliers.armor;
  data->SetCanUseLockedWeapons(true);
  return data;
}

// The limit is inclusive and lets the AI field tanks somewhat ahead of the player: at rank 5 with
// a delta of 2, a tank that needs rank 7 passes and one that needs 8 does not.
bool AiTankGeneratorBase::TankConfigPredicate(const vehicles::TankConfig& config) const {
  return config.MinRankForAvailability() <= current_rank_ + context_.config->MaxPlayerRankDelta();
}

// Rarity and type must match exactly, on top of the rank limit; the selector then draws among the
// configs that pass.
std::shared_ptr<vehicles::TankConfig> AiTankGeneratorBase::GetTankConfig(settings::TankType type,
                                                                         settings::TankRarity rarity) const {
  context_.logger->LogMessage(engine::Format("Searching for tank configs: {0}/{1}", engine::EnumToString(rarity),
                                             engine::EnumToString(type)));
  return MatchmakingTankConfigSelector::GetRandomTankConfig(
      *context_.services.tanks,
      [&](const vehicles::TankConfig& config) {
        return TankConfigPredicate(config) && config.Rarity() == rarity && config.TankType() == type;
      },
      context_.logger, *context_.matchmakingPrefs);
}

// A known id wins outright, with no check of rank, rarity or type, so an override can field a tank
// the random draw would refuse. An empty or unknown id is not an error: both end in the random
// draw below.
std::shared_ptr<vehicles::TankConfig> AiTankGeneratorBase::GetTankConfig(
    const std::string& externalSettingsTankId) const {
  if (!externalSettingsTankId.empty()) {
    context_.logger->LogMessage("Using override tank id: " + externalSettingsTankId);
    if (auto config = context_.services.tanks->GetTankConfig(externalSettingsTankId)) return config;
    // A downloaded override or a developer id may name a tank this build lacks.
    engine::LogWarning("Matchmaking: no tank config '" + externalSettingsTankId +
                       "', searching for random unlocked tank config instead");
  } else {
    context_.logger->LogMessage("Override id is empty, searching for random unlocked tank config");
  }
  // The rank limit is the sole filter here, as an override names no rarity or type to fall back
  // on.
  return MatchmakingTankConfigSelector::GetRandomTankConfig(
      *context_.services.tanks, [&](const vehicles::TankConfig& config) { return TankConfigPredicate(config); },
      context_.logger, *context_.matchmakingPrefs);
}

// --- normal ---

std::shared_ptr<vehicles::TankCreationData> NormalAiTankCreationDataGenerator::GenerateData() {
  // The preset comes first because its type and rarity steer the tank search. The reference points
  // at this generator's own stored preset and stays good until GetPreset runs again.
  const auto& preset = GetPreset();
  const auto config = GetTankConfig(preset.Type(), preset.Rarity());
  // Results of this level type alone set the AI level, whereas the cheat source uses the overall
  // ones.
  const auto statistics = context_.statistics->GetLevelStatistics(level_type_);
  const int aiLevel =
      MatchmakingTeamsHelper::CalculateAiLevel(*context_.config, current_rank_, statistics.WinRate(),
                                               statistics.WinStreak(), statistics.LoseStreak(), context_.logger);
  return Create(preset, *config, aiLevel, preset.Power(), preset.AlternativeSkinChance(), {});
}

// Turns the player's power into a range, draws at random among the presets inside it, and takes
// the nearest one when the range is empty, so a gap in the preset list still yields an opponent.
const settings::MatchmakingPreset& NormalAiTankCreationDataGenerator::GetPreset() const {
  const int target = get_target_power_();
  // Not a pure read: it can close the current tank's unlock mode in the preferences.
  const auto impact = GetImpact(context_.services.tanks->CurrentPlayerVehicleId());
  const auto range = MatchmakingTeamsHelper::CalculatePowerRange(target, impact);
  context_.logger->LogMessage(engine::Format("Current battle: {0}. Searching normal preset with power: {1}",
                                             context_.statistics->CurrentBattleNumber(), PairText(range)));
  const auto found = context_.presets->GetPresets(range.first, range.second);
  if (!found.empty()) {
    // Stored in the member because the found list dies with this call while the caller keeps a
    // reference.
    preset_ = RandomOf(found);
  } else {
    preset_ = context_.presets->GetNearestPreset(range.first, range.second);
    context_.logger->LogMessage(engine::Format("Couldn't find ai preset with range {0}, picking up nearest: {1}",
                                               PairText(range), preset_->ToString()));
  }
  return *preset_;
}

// An active unlock mode takes precedence, and then rank, win rate and streaks play no part in the
// range.
std::pair<float, float> NormalAiTankCreationDataGenerator::GetImpact(const std::string& tankId) const {
  int playedBattle = 0;
  if (IsUnlockTankModeActive(tankId, playedBattle)) return GetTankUnlockRangeImpact(playedBattle);
  const auto statistics = context_.statistics->GetLevelStatistics(level_type_);
  return MatchmakingTeamsHelper::CalculatePresetRangeImpact(*context_.config, current_rank_, statistics.WinRate(),
                                                            statistics.WinStreak(), statistics.LoseStreak(),
                                                            context_.logger);
}

// Also ends the mode once its battles are used up. With a battle count of 3, played values 0, 1
// and 2 keep it active; at 3 it is completed and the answer is false. playedBattle is filled in
// either way but matters to the caller just when the answer is true.
bool NormalAiTankCreationDataGenerator::IsUnlockTankModeActive(const std::string& tankId, int& playedBattle) const {
  auto& unlock = context_.matchmakingPrefs->UnlockTankMode();
  const auto data = unlock.GetData(tankId);
  playedBattle = data.PlayedBattle;
  if (!data.IsActive) return false;
  if (data.PlayedBattle < context_.config->TankUnlockImpactBattlesCount()) return true;
  unlock.CompleteMode(tankId);
  return false;
}

// Each end is shifted by its own amount, so the range can change width as well as move: a base of
// 0.9 to 1.1 with an impact of -0.2 to -0.1 gives 0.7 to 1.0.
std::pair<float, float> NormalAiTankCreationDataGenerator::GetTankUnlockRangeImpact(int playedBattleCount) const {
  const FloatRange base = context_.config->BasePresetsRange();
  const FloatRange impact = context_.config->GetTankUnlockImpact(playedBattleCount);
  const std::pair<float, float> result{base.Min + impact.Min, base.Max + impact.Max};
  context_.logger->LogTankUnlockImpact(impact, result.first, result.second);
  return result;
}

// --- intro ---

std::shared_ptr<vehicles::TankCreationData> IntroAiTankCreationDataGenerator::GenerateData() {
  // Two presets are blended: the first ordinary one supplies level, promotion, commander level and
  // skin chance, the intro one type, rarity, power and multipliers.
  const auto& first = context_.presets->FirstPreset();
  const auto intro = GetIntroPreset();
  const auto config = GetTankConfig(intro.Type(), intro.Rarity());
  // Set by the battle number alone; wins and losses do not count during the intro.
  const int aiLevel = context_.config->GetIntroBattleAiLevel(current_battle_number_);
  context_.logger->LogMessage(engine::Format("Intro mode AI level: {0}", aiLevel));
  return Create(first, *config, aiLevel, intro.Power(), first.AlternativeSkinChance(),
                {intro.HealthMultiplier(), intro.DamageMultiplier(), intro.ArmorMultiplier()});
}

// Same search as the normal source, but the range depends on the battle number instead of results,
// and the preset is returned by value, so nothing is kept between calls.
settings::MatchmakingIntroPreset IntroAiTankCreationDataGenerator::GetIntroPreset() const {
  const int target = get_target_power_();
  const FloatRange multipliers = context_.config->GetIntroBattlePresetRange(current_battle_number_);
  context_.logger->LogMessage(engine::Format("Intro mode preset range multiplier: {0}",
                                             PairText(std::pair{multipliers.Min, multipliers.Max})));
  const auto range = MatchmakingTeamsHelper::CalculatePowerRange(target, {multipliers.Min, multipliers.Max});
  context_.logger->LogMessage(engine::Format("Current battle: {0}. Searching intro preset with power: {1}",
                                             current_battle_number_, PairText(range)));
  const auto found = context_.introPresets->GetPresets(range.first, range.second);
  if (!found.empty()) return RandomOf(found);
  auto nearest = context_.introPresets->GetNearestPreset(range.first, range.second);
  context_.logger->LogMessage(engine::Format("Couldn't find intro ai preset with range {0}, picking up nearest: {1}",
                                             PairText(range), nearest.ToString()));
  return nearest;
}

// --- override and cheat ---

std::shared_ptr<vehicles::TankCreationData> LevelOverrideAiTankCreationDataDataGenerator::GenerateData() {
  const int battle = context_.statistics->CurrentBattleNumber();
  context_.logger->LogMessage(engine::Format("Current battle: {0}. Using override mode", battle));
  // The key is the battle number, the same one ChooseGenerator tested with OverrideExists before
  // picking this source.
  const auto& levelOverride = context_.levelOverrides->GetOverrideByLevel(battle);
  const auto& first = context_.presets->FirstPreset();
  // An override without a tank id becomes an empty string, which GetTankConfig answers with a
  // random tank within the rank limit.
  const auto config = GetTankConfig(levelOverride.OverrideTankId().value_or(std::string()));
  return Create(first, *config, levelOverride.AiLevel(), levelOverride.Power(), levelOverride.AlternativeSkinChance(),
                {levelOverride.HealthMultiplier(), levelOverride.DamageMultiplier(), levelOverride.ArmorMultiplier()});
}

// The opponent's power is the first preset's, not matched to the player. If the id names no known
// tank, the battle still gets a random one.
std::shared_ptr<vehicles::TankCreationData> CheatMenuAiTankCreationDataDataGenerator::GenerateData() {
  const std::string tankId = foundation::OverrideDevContentProperties::RightTankId();
  context_.logger->LogMessage("Using override with cheat menu tank id: " + tankId);
  const auto& first = context_.presets->FirstPreset();
  const auto config = GetTankConfig(tankId);
  const auto& statistics = *context_.statistics;
  const int aiLevel = MatchmakingTeamsHelper::CalculateAiLevel(*context_.config, current_rank_, statistics.WinRate(),
                                                               statistics.WinStreak(), statistics.LoseStreak(),
                                                               context_.logger);
  return Create(first, *config, aiLevel, first.Power(), first.AlternativeSkinChance(), {});
}

// --- the choice ---

AiTankCreationDataGenerator::AiTankCreationDataGenerator(
    MatchmakingServices services, const settings::IExternalGameSettingsService& settingsService,
    settings::IBattleStatisticPrefs& statistics, settings::IMatchmakingPrefs& matchmakingPrefs,
    const MatchmakingLogger& logger, const MatchmakingConfig& config, IMatchmakingWeaponsGenerator& weaponsGenerator,
    settings::LevelType levelType)
    : services_(services),
      statistics_(statistics),
      matchmaking_prefs_(matchmakingPrefs),
      logger_(logger),
      config_(config),
      weapons_generator_(weaponsGenerator),
      level_type_(levelType),
      presets_(settingsService.MatchmakingPresetsContainer().Presets()),
      intro_presets_(settingsService.MatchmakingIntroPresetsContainer().Presets()),
      level_overrides_(settingsService.MatchmakingLevelOverridesContainer()) {
  services_.Require();
}

// Built anew for each request. It holds addresses of this object's members, which is sound because
// the generators that receive it are temporaries inside GenerateData.
AiGeneratorContext AiTankCreationDataGenerator::Context() const {
  return AiGeneratorContext{services_, &statistics_, &matchmaking_prefs_, &config_, &logger_, &weapons_generator_,
                            &presets_, &intro_presets_, &level_overrides_};
}

// The order is the precedence: a cheat tank id beats a level override, and both beat the intro,
// even in the first battles. The intro count is inclusive: with a count of 3, battle 3 is still
// intro and battle 4 is normal.
AiTankCreationDataGenerator::Choice AiTankCreationDataGenerator::ChooseGenerator() const {
  const int battle = statistics_.CurrentBattleNumber();
  if (!foundation::OverrideDevContentProperties::RightTankId().empty()) return Choice::Cheat;
  if (level_overrides_.OverrideExists(battle)) return Choice::Override;
  if (config_.IntroBattlesCount() < battle) return Choice::Normal;
  return Choice::Intro;
}

std::shared_ptr<vehicles::TankCreationData> AiTankCreationDataGenerator::GenerateData() {
  const int battle = statistics_.CurrentBattleNumber();
  const int rank = services_.progress->Rank();
  const AiGeneratorContext context = Context();
  // Passed as a callback so that cheat and override battles never compute the player's power, nor
  // meet the exception it throws for an unknown tank.
  auto targetPower = [this] { return GetTargetPower(); };
  switch (ChooseGenerator()) {
    case Choice::Cheat: return CheatMenuAiTankCreationDataDataGenerator(context, rank).GenerateData();
    case Choice::Override: return LevelOverrideAiTankCreationDataDataGenerator(context, rank).GenerateData();
    case Choice::Normal:
      return NormalAiTankCreationDataGenerator(context, rank, targetPower, level_type_).GenerateData();
    case Choice::Intro: break;
  }
  return IntroAiTankCreationDataGenerator(context, rank, battle, targetPower).GenerateData();
}

// Measures the player's selected tank with its real upgrades, weapons and equipment. Without a
// config there is nothing to match against, so it throws instead of guessing a target.
int AiTankCreationDataGenerator::GetTargetPower() const {
  auto& tanks = *services_.tanks;
  const std::string tankId = tanks.CurrentPlayerVehicleId();
  const auto config = tanks.GetTankConfig(tankId);
  if (!config) throw MatchmakingException("No tank config for the player's tank " + tankId);
  // A level of 0 is raised to 1, so both bonus lookups below get at least level 1.
  const int commanderLevel = std::max(1, services_.commanders->GetCommanderLevel(tankId));
  const int promotion = services_.tanksUpgrade->GetTankPromotion(tankId);
  const auto [promotionBonus, commanderBonus] =
      MatchmakingTeamsHelper::GetBaseUpgradeBonuses(*services_.bonuses, promotion, commanderLevel);
  const auto bonusData = services_.bonuses->GetBonusData(commanderLevel, *config, tanks.GetInstalledWeapons(tankId),
                                                         tanks.GetInstalledEquipments(tankId));
  return services_.power->CalculatePower(*config, *promotionBonus, *commanderBonus, bonusData.get());
}

}  // namespace quillmoor::teams
