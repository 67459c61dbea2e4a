#pragma once
// Watches each emulated battle through its hubs: counts rounds and ends a battle as a draw at the
// configured limit, gathers per-tank and per-weapon figures across the whole emulation and hands
// every line to the log. One manager lives for the whole emulation; a battle's subscriptions last
// from StartBattle to FinishBattle. Averages over zero counts are 0, never NaN. Main thread only.

#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "contracts/settings/enums.h"
#include "engine/core/object.h"
#include "devtools/emulator/battle_emulator_config.h"
#include "devtools/emulator/battle_emulator_logger.h"

namespace quillmoor::teams {
class ITanksService;
class IPowerService;
class IBonusesService;
class TeamManager;
}  // namespace quillmoor::teams
namespace quillmoor::level {
class ILevelFlowEvents;
}
namespace quillmoor::vehicles {
class VehicleController;
}
namespace quillmoor::flow {
class ILevelManager;
}

namespace quillmoor::devtools {

class BattleEmulatorManager {
 public:
  struct WeaponStats {
    int ShotsCount = 0;
    float AverageDamage = 0.0f;
  };

  struct TankStats {
    std::string TankName;
    std::string TankId;
    int AiDifficulty = 0;
    int MaxHP = 0;
    // In insertion order: the garage's installed weapons first, then any other fired.
    std::vector<std::pair<std::string, WeaponStats>> Weapons;
    int BattlesWon = 0;
    float AverageShotsToWin = 0.0f;
    float AverageHpWhenWon = 0.0f;

    WeaponStats& Weapon(const std::string& weaponId);
    // The summary block of the log, with the wins per configured battle.
    std::string ToString(int totalBattlesCount) const;
  };

  BattleEmulatorManager();
  ~BattleEmulatorManager();
  BattleEmulatorManager(const BattleEmulatorManager&) = delete;
  BattleEmulatorManager& operator=(const BattleEmulatorManager&) = delete;

  // The log's folder root (default: the saved-state folder) and clock (default: local time).
  void SetDataFolder(std::filesystem::path folder) { data_folder_ = std::move(folder); }
  void SetClock(std::function<std::tm()> clock) { clock_ = std::move(clock); }

  // Once, by the configure step: creates the log and both sides' figures.
  void Initialize(teams::ITanksService& tanks, teams::IPowerService& power, teams::IBonusesService& bonuses,
                  flow::ILevelManager* levelManager, const BattleEmulatorConfig& config);
  bool IsInitialized() const noexcept { return !logger_.Path().empty(); }
  // A battle begins as its level is created; it is in progress until FinishBattle or FailBattle.
  void BeginBattle();
  bool IsBattleInProgress() const noexcept { return battle_in_progress_; }
  void StartBattle(teams::TeamManager& teamManager, level::ILevelFlowEvents& levelFlowEvents);
  void FinishBattle(settings::LevelResultType result);
  // A battle that ended by neither a side's death nor the round limit (a flow error): counted, its
  // cause logged, no figures changed; the run's exit code then says a battle failed.
  void FailBattle(const std::string& cause);
  // A flow error between battles (tearing one down, clearing its resources): logged with its
  // cause; the run's exit code then says it failed.
  void RecordFlowError(const std::string& cause);
  bool HasFailures() const noexcept { return failed_battles_ > 0 || flow_errors_ > 0; }
  void LogAggregatedStats();

  bool IsBattleCountReached() const noexcept { return battle_counter_ >= total_battles_count_; }
  int BattleCounter() const noexcept { return battle_counter_; }
  int RoundsCounter() const noexcept { return rounds_counter_; }
  int FailedBattles() const noexcept { return failed_battles_; }
  const TankStats& LeftTankStats() const noexcept { return left_tank_stats_; }
  const TankStats& RightTankStats() const noexcept { return right_tank_stats_; }
  const BattleEmulatorLogger& Logger() const noexcept { return logger_; }

 private:
  struct DamageSubscription {
    // Weak: a side's vehicle may be gone before the battle is finished.
    engine::Handle<vehicles::VehicleController> controller;
    int token = 0;
  };

  TankStats MakeStats(const char* name, const std::string& tankId, int aiDifficulty, int promotion,
                      int commanderLevel) const;
  void SubscribeDamage(DamageSubscription& subscription, vehicles::VehicleController* controller, bool left);
  void Unsubscribe();
  void OnVehicleDamaged(bool left, float fullDamage, const std::string& damageSourceId);
  void OnShootCompleted();
  void OnPostTurnStarted();
  // One engine log line per battle: how long it ran in game time and in wall time.
  void LogBattleDuration(const char* outcome) const;

  int battle_counter_ = 0;
  int failed_battles_ = 0;
  int flow_errors_ = 0;
  bool battle_in_progress_ = false;
  double battle_begin_game_time_ = 0.0;
  std::chrono::steady_clock::time_point battle_begin_wall_time_;
  int rounds_counter_ = 0;
  int total_battles_count_ = 0;
  int max_rounds_in_battle_ = 0;
  std::string used_weapon_id_;
  float damage_counter_ = 0.0f;
  bool is_shoot_in_progress_ = false;
  TankStats* acting_tank_stats_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  level::ILevelFlowEvents* level_flow_events_ = nullptr;
  TankStats left_tank_stats_;
  TankStats right_tank_stats_;
  BattleEmulatorLogger logger_;
  flow::ILevelManager* level_manager_ = nullptr;
  teams::ITanksService* tanks_ = nullptr;
  teams::IPowerService* power_ = nullptr;
  teams::IBonusesService* bonuses_ = nullptr;
  std::filesystem::path data_folder_;
  std::function<std::tm()> clock_;
  int turn_token_ = 0, shot_token_ = 0, shoot_completed_token_ = 0, post_turn_token_ = 0;
  DamageSubscription left_damage_, right_damage_;
};

}  // namespace quillmoor::devtools
