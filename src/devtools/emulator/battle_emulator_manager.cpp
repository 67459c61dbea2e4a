/*
 * Keeps the books for emulated tank battles, turning event callbacks into round, shot and damage
 * figures that go to the log. Initialize has to come first, since it stores the services and
 * builds both sides' figures; a battle then goes through BeginBattle and StartBattle and ends in
 * FinishBattle or FailBattle. Meanwhile the turn event picks the acting side, the shot events
 * frame each damage sum and the post-turn event counts rounds. Averages carry over between
 * battles, while StartBattle resets the round count and the shot state.
 */
#include "devtools/emulator/battle_emulator_manager.h"

#include <cstdio>
#include <stdexcept>

#include "battle/flow/levels/level.h"
#include "battle/level/level_flow_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/vehicle_config.h"
#include "battle/vehicles/data/vehicle_events.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/core/shot_data.h"
#include "contracts/flow/service_interfaces.h"
#include "contracts/teams/service_interfaces.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/storage/preferences_store.h"
#include "settings/saved/garage/inventory_records.h"
#include "teams/team_manager.h"

namespace quillmoor::devtools {

namespace {

// The format must take exactly one double. Text beyond 63 characters is cut off, so a huge value
// is shortened.
std::string Fixed(const char* format, double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

std::tm LocalNow() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

// An unknown id gets a zeroed entry, so a weapon that was not installed is counted too. The
// reference points into the vector and may dangle once another new id is added, so use it at once.
BattleEmulatorManager::WeaponStats& BattleEmulatorManager::TankStats::Weapon(const std::string& weaponId) {
  for (auto& [id, stats] : Weapons)
    if (id == weaponId) return stats;
  Weapons.emplace_back(weaponId, WeaponStats{});
  return Weapons.back().second;
}

std::string BattleEmulatorManager::TankStats::ToString(int totalBattlesCount) const {
  // The divisor is the configured number of battles, so draws and failed battles lower the rate: 4
  // wins of 10 give 0.40. Without the cast the division would drop the fraction.
  const double winRate = totalBattlesCount > 0 ? static_cast<double>(BattlesWon) / totalBattlesCount : 0.0;
  std::string text = TankName + ": " + TankId + ", HP " + std::to_string(MaxHP) + ", Difficulty " +
                     std::to_string(AiDifficulty) + "\n";
  text += "AvgWin " + Fixed("%.2f", winRate) + "\n";
  text += "AvgHP " + Fixed("%.0f", AverageHpWhenWon) + "\n";
  text += "AvgShot " + Fixed("%.2f", AverageShotsToWin) + "\n";
  for (const auto& [id, stats] : Weapons)
    text += id + ": ShotsCount " + std::to_string(stats.ShotsCount) + ", AvgDmg " + Fixed("%.0f", stats.AverageDamage) +
            "\n";
  return text;
}

BattleEmulatorManager::BattleEmulatorManager() = default;

BattleEmulatorManager::~BattleEmulatorManager() { Unsubscribe(); }

BattleEmulatorManager::TankStats BattleEmulatorManager::MakeStats(const char* name, const std::string& tankId,
                                                                  int aiDifficulty, int promotion,
                                                                  int commanderLevel) const {
  TankStats stats;
  stats.TankName = name;
  stats.TankId = tankId;
  stats.AiDifficulty = aiDifficulty;
  const auto config = tanks_->GetTankConfig(tankId);
  if (!config) throw std::runtime_error("Battle emulator: no tank config for '" + tankId + "'");
  const auto promotionBonus = bonuses_->GetTankPromotionBonus(promotion);
  const auto commanderBonus = bonuses_->GetCommanderLevelBonus(commanderLevel);
  stats.MaxHP = power_->CalculateHealth(*config, *promotionBonus, *commanderBonus, nullptr);
  // Called for its side effect: each installed weapon gets a row with zero shots and so shows in
  // the summary even if never fired.
  for (const auto& weapon : tanks_->GetInstalledWeapons(tankId)) stats.Weapon(weapon.weaponId);
  return stats;
}

void BattleEmulatorManager::Initialize(teams::ITanksService& tanks, teams::IPowerService& power,
                                       teams::IBonusesService& bonuses, flow::ILevelManager* levelManager,
                                       const BattleEmulatorConfig& config) {
  // MakeStats reads these three services, so they are stored before it runs. The pointers are
  // borrowed, and level_manager_ is needed again whenever a battle reaches the round limit.
  tanks_ = &tanks;
  power_ = &power;
  bonuses_ = &bonuses;
  level_manager_ = levelManager;
  total_battles_count_ = config.battlesCount;
  max_rounds_in_battle_ = config.maxRoundsInBattle;
  std::filesystem::path folder = data_folder_;
  if (folder.empty()) {
    const auto prefsFile = engine::PreferencesStore::Instance().GetFilePath();
    folder = prefsFile.empty() ? engine::DefaultDataDirectory() : prefsFile.parent_path();
  }
  logger_.CreateLogFile(config, folder, clock_ ? clock_() : LocalNow());
  left_tank_stats_ = MakeStats("Tank1", config.leftTankId, config.leftAiDifficulty, config.leftTankPromotion,
                               config.leftCommanderLevel);
  right_tank_stats_ = MakeStats("Tank2", config.rightTankId, config.rightAiDifficulty, config.rightTankPromotion,
                                config.rightCommanderLevel);
}

// Overwrites the slot without unsubscribing what it held, which is why StartBattle calls
// Unsubscribe first. A null controller leaves the slot empty, and Unsubscribe then skips it.
void BattleEmulatorManager::SubscribeDamage(DamageSubscription& subscription, vehicles::VehicleController* controller,
                                            bool left) {
  subscription = {};
  if (controller == nullptr) return;
  subscription.controller =
      engine::Handle<vehicles::VehicleController>(std::static_pointer_cast<vehicles::VehicleController>(
          controller->shared_from_this()));
  // The callback captures this, so it must be removed before the manager dies; the destructor does
  // so through Unsubscribe.
  subscription.token =
      controller->ReadOnlyVehicleEvents().SubscribeOnVehicleDamaged([this, left](const weapons::DamageData& damage) {
        OnVehicleDamaged(left, static_cast<float>(damage.FullDamage()), damage.DamageSourceId());
      });
}

void BattleEmulatorManager::StartBattle(teams::TeamManager& teamManager, level::ILevelFlowEvents& levelFlowEvents) {
  Unsubscribe();  // a battle left by the exit request kept its subscriptions
  team_manager_ = &teamManager;
  level_flow_events_ = &levelFlowEvents;
  rounds_counter_ = 0;
  is_shoot_in_progress_ = false;
  acting_tank_stats_ = nullptr;
  logger_.LogLevelStart(battle_counter_);
  turn_token_ = levelFlowEvents.SubscribeOnTurnStarted([this](vehicles::VehicleEntity&) {
    acting_tank_stats_ = team_manager_->LeftTeamIsActive() ? &left_tank_stats_ : &right_tank_stats_;
  });
  // The sum restarts with every shot, and a shot without data is booked under an empty weapon id.
  shot_token_ = levelFlowEvents.SubscribeOnShotStarted([this](const level::ShotDataPtr& shot) {
    is_shoot_in_progress_ = true;
    damage_counter_ = 0.0f;
    used_weapon_id_ = shot ? shot->WeaponId() : std::string();
  });
  shoot_completed_token_ = levelFlowEvents.SubscribeOnShootCompleted([this] { OnShootCompleted(); });
  post_turn_token_ = levelFlowEvents.SubscribeOnPostTurnStarted([this](vehicles::VehicleEntity&) { OnPostTurnStarted(); });
  auto* left = teamManager.LeftTeamEntity();
  auto* right = teamManager.RightTeamEntity();
  SubscribeDamage(left_damage_, left ? left->Controller() : nullptr, true);
  SubscribeDamage(right_damage_, right ? right->Controller() : nullptr, false);
}

// Damage during a shot is summed and logged once by OnShootCompleted. Damage outside a shot, by
// contrast, is logged straight away with its source and enters no average.
void BattleEmulatorManager::OnVehicleDamaged(bool left, float fullDamage, const std::string& damageSourceId) {
  TankStats& damaged = left ? left_tank_stats_ : right_tank_stats_;
  if (!is_shoot_in_progress_) {
    logger_.LogDamage(damaged.TankName, damageSourceId, fullDamage);
    return;
  }
  // A shooter's damage to itself is neither counted nor logged.
  if (&damaged != acting_tank_stats_) damage_counter_ += fullDamage;
}

void BattleEmulatorManager::OnShootCompleted() {
  if (acting_tank_stats_ == nullptr) {
    engine::LogWarning("Battle emulator: a shot completed before any turn started; not counted.");
    is_shoot_in_progress_ = false;
    return;
  }
  WeaponStats& weapon = acting_tank_stats_->Weapon(used_weapon_id_);
  // Running mean over the old count, so the count rises only afterwards: 3 shots averaging 100 and
  // a new one of 200 give (200 + 300) / 4 = 125. A miss counts as 0.
  weapon.AverageDamage = (damage_counter_ + weapon.AverageDamage * static_cast<float>(weapon.ShotsCount)) /
                         static_cast<float>(weapon.ShotsCount + 1);
  ++weapon.ShotsCount;
  logger_.LogShoot(acting_tank_stats_->TankName, used_weapon_id_, damage_counter_);
  is_shoot_in_progress_ = false;
}

void BattleEmulatorManager::OnPostTurnStarted() {
  ++rounds_counter_;
  // Testing for equality sends the request once: with a limit of 20, the 20th post-turn event asks
  // for the draw and later ones do nothing. A limit of 0 is never met, as the counter rises first.
  if (rounds_counter_ != max_rounds_in_battle_) return;
  const auto level = level_manager_ != nullptr ? level_manager_->CurrentLevel() : nullptr;
  auto* events = level ? level->BaseLevelFlowEvents() : nullptr;
  if (events == nullptr) {
    engine::LogError("Battle emulator: the round limit was reached with no current level to finish.");
    return;
  }
  // Not inside the hub's raise: finishing tears the level down, which must not happen under its own
  // post-turn event.
  std::weak_ptr<level::ILevel> weak = level;
  // The task holds the level weakly, so waiting in the queue does not prolong its life; a level
  // already gone is skipped.
  engine::MainThreadDispatcher::Post([weak] {
    if (auto alive = weak.lock())
      if (auto* finish = alive->BaseLevelFlowEvents()) finish->FinishLevel(settings::LevelResultType::Draw);
  });
}

// A second call finds nothing to do, because the hub pointer and both slots are cleared. The hub
// is a raw pointer and must still be alive here, while the controllers are held weakly and may be
// gone.
void BattleEmulatorManager::Unsubscribe() {
  if (level_flow_events_ != nullptr) {
    level_flow_events_->UnsubscribeOnTurnStarted(turn_token_);
    level_flow_events_->UnsubscribeOnShotStarted(shot_token_);
    level_flow_events_->UnsubscribeOnShootCompleted(shoot_completed_token_);
    level_flow_events_->UnsubscribeOnPostTurnStarted(post_turn_token_);
    level_flow_events_ = nullptr;
  }
  for (auto* subscription : {&left_damage_, &right_damage_}) {
    if (auto* controller = subscription->controller.Get())
      controller->ReadOnlyVehicleEvents().UnsubscribeOnVehicleDamaged(subscription->token);
    *subscription = {};
  }
}

void BattleEmulatorManager::BeginBattle() {
  battle_in_progress_ = true;
  battle_begin_game_time_ = engine::Time::GetTime();
  battle_begin_wall_time_ = std::chrono::steady_clock::now();
}

void BattleEmulatorManager::LogBattleDuration(const char* outcome) const {
  const double game = engine::Time::GetTime() - battle_begin_game_time_;
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - battle_begin_wall_time_).count();
  // Both callers have already raised battle_counter_, so the first battle reads 1.
  engine::LogInfo("Battle emulator: battle " + std::to_string(battle_counter_) + " " + outcome + " after " +
                  Fixed("%.3f", game) + " s of game time in " + Fixed("%.3f", wall) + " s of wall time");
}

void BattleEmulatorManager::FinishBattle(settings::LevelResultType result) {
  ++battle_counter_;
  if (battle_in_progress_) LogBattleDuration(result == settings::LevelResultType::Draw ? "drawn" : "won");
  battle_in_progress_ = false;
  teams::TeamManager* teamManager = team_manager_;
  Unsubscribe();
  if (result == settings::LevelResultType::Draw) {
    logger_.LogDrawResult();
    return;
  }
  // Draw has returned above, so any result other than Success is a win for the right side.
  const bool leftWon = result == settings::LevelResultType::Success;
  TankStats& winner = leftWon ? left_tank_stats_ : right_tank_stats_;
  vehicles::VehicleEntity* entity = nullptr;
  if (teamManager != nullptr) entity = leftWon ? teamManager->LeftTeamEntity() : teamManager->RightTeamEntity();
  vehicles::VehicleController* controller = entity ? entity->Controller() : nullptr;
  // Without a controller there is no remaining health to read, so the win enters no figure.
  if (controller == nullptr) return;
  // The old win count is saved because BattlesWon changes before the second average is worked out.
  // With 2 wins averaging 300 health and 600 left now, the mean becomes (600 + 600) / 3 = 400.
  const int n = winner.BattlesWon;
  const float hp = static_cast<float>(controller->CurrentHealthPoints());
  // The halving drops the remainder and a left win adds one: 5 rounds give 2 + 1 = 3 shots for the
  // left side, 6 rounds give 3 for the right.
  const int shots = rounds_counter_ / 2 + (leftWon ? 1 : 0);
  winner.AverageHpWhenWon = (winner.AverageHpWhenWon * static_cast<float>(n) + hp) / static_cast<float>(n + 1);
  winner.BattlesWon = n + 1;
  winner.AverageShotsToWin =
      (winner.AverageShotsToWin * static_cast<float>(n) + static_cast<float>(shots)) / static_cast<float>(n + 1);
  logger_.LogLevelResult(winner.TankName, hp);
}

// A failed battle still raises battle_counter_, so it counts towards IsBattleCountReached.
void BattleEmulatorManager::FailBattle(const std::string& cause) {
  ++battle_counter_;
  ++failed_battles_;
  if (battle_in_progress_) LogBattleDuration("failed");
  battle_in_progress_ = false;
  Unsubscribe();
  logger_.AddLogLine("Battle failed: \"" + cause + "\"\n-------");
}

void BattleEmulatorManager::RecordFlowError(const std::string& cause) {
  ++flow_errors_;
  logger_.AddLogLine("Flow error: \"" + cause + "\"");
}

void BattleEmulatorManager::LogAggregatedStats() {
  logger_.LogAggregatedStats(total_battles_count_, left_tank_stats_.ToString(total_battles_count_),
                             right_tank_stats_.ToString(total_battles_count_));
}

}  // namespace quillmoor::devtools
