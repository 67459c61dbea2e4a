#pragma once
// Rates the shots of vehicles whose presentation shows perfects: "perfect_shot", "critical_hit" or
// "hit" by how many opposing vehicles the shot damaged and how close to the blast's centre, a
// combo when one vehicle took several hits, "tough_nut" at the start of a watched action while the
// left (player's) side is nearly destroyed, and "no_fuel" when the watched vehicle runs dry. The
// ratings go to the battle's perfect hub. Main thread only.
//
// Level-object component "PerfectObserver", field "config" (PerfectObserverConfig as an object:
// "minDamageFractionForPerfectShot", "maxHealthMultiplierForToughNut",
// "minVehicleDamagesCountForCombo", and the three vehicle-count ranges "perfectShotRange",
// "criticalHitRange", "hitRange", each {"min": n, "max": n}, both ends included).

#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "battle/level/perfect_events.h"
#include "engine/scene/component.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::vehicles {
class VehicleController;
class VehicleEntity;
}  // namespace quillmoor::vehicles
namespace quillmoor::weapons {
class DamageData;
class ShotDamageData;
}  // namespace quillmoor::weapons
namespace quillmoor::teams {
class Team;
class TeamManager;
}  // namespace quillmoor::teams

namespace quillmoor::level {

class IReadOnlyLevelFlowEvents;

class PerfectAnnouncerException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A range of damaged-vehicle counts, both ends included.
struct VehicleCountRange {
  int min = 0;
  int max = 0;
  bool Contains(int count) const noexcept { return count >= min && count <= max; }
};

struct PerfectObserverConfig {
  float minDamageFractionForPerfectShot = 0.9f;
  float maxHealthMultiplierForToughNut = 0.15f;
  int minVehicleDamagesCountForCombo = 2;
  // One centred opponent or a centred pair is perfect, several opponents a critical hit, one a hit.
  VehicleCountRange damagedVehiclesRangeForPerfectShot{1, 5};
  VehicleCountRange damagedVehiclesRangeForCriticalHit{2, 5};
  VehicleCountRange damagedVehiclesRangeForHit{1, 1};
};
void to_json(nlohmann::json& json, const PerfectObserverConfig& config);
// Throws engine::ContentError naming the field for a range whose min exceeds its max.
void from_json(const nlohmann::json& json, PerfectObserverConfig& config);

using ShotDamages = std::vector<std::shared_ptr<const weapons::ShotDamageData>>;
// The counted damages of one shot per damaged opposing vehicle.
using DamagesByVehicle = std::map<const vehicles::VehicleController*, ShotDamages>;

struct PerfectObserverHelper {
  // The largest number of damages of one vehicle, when it reaches the combo count.
  static bool TryGetComboPerfect(const PerfectObserverConfig& config, const DamagesByVehicle& damagesByVehicle,
                                 int& combo);
  // The first of perfect shot, critical hit and hit whose rule holds.
  static bool TryGetDamagePerfect(const PerfectObserverConfig& config, const DamagesByVehicle& damagesByVehicle,
                                  std::string& perfectId);
  // Every damaged vehicle has a hit at least minDamageFractionForPerfectShot near the centre.
  static bool PerfectShotPredicate(const PerfectObserverConfig& config, const DamagesByVehicle& damagesByVehicle);
};

class PerfectObserver : public engine::Component {
 public:
  PerfectObserverConfig config;

  PerfectObserver();
  ~PerfectObserver() override;

  // All borrowed, outliving Deinitialize. Initializing again first tears the earlier run down.
  void Initialize(IReadOnlyLevelFlowEvents& levelFlowEvents, IPerfectEvents& perfectEvents,
                  teams::TeamManager& teamManager);
  void Deinitialize();
  bool IsInitialized() const noexcept { return level_flow_events_ != nullptr; }

  // The vehicle being watched, or null.
  vehicles::VehicleEntity* WatchedVehicle() const noexcept { return acting_vehicle_entity_; }
  // The damages counted for the shot in flight (empty once it completed).
  const DamagesByVehicle& CountedDamages() const noexcept;

  static void Describe(engine::ComponentType<PerfectObserver>& type);

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  void OnPlayerActionStarted(teams::Team& team, vehicles::VehicleEntity& entity);
  void OnShootCompleted();
  void Watch(vehicles::VehicleEntity& entity);
  void StopWatching();
  void CheckToughNut();
  void CountDamage(const vehicles::VehicleController* vehicle, const weapons::DamageData& damage);
  void RateShot();

  struct Subscription {
    vehicles::VehicleController* vehicle = nullptr;
    std::weak_ptr<engine::Object> life;
    int token = 0;
  };

  IReadOnlyLevelFlowEvents* level_flow_events_ = nullptr;
  IPerfectEvents* perfect_events_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  int action_started_token_ = 0;
  int shoot_completed_token_ = 0;
  vehicles::VehicleEntity* acting_vehicle_entity_ = nullptr;
  Subscription fuel_subscription_;
  std::optional<DamagesByVehicle> damages_by_vehicle_;
  std::vector<Subscription> event_handlers_by_vehicle_;
};

}  // namespace quillmoor::level
