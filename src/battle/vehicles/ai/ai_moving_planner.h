#pragma once
// Where the computer opponent drives before it fires: a line of candidate places along the ground,
// StepLength apart, centred on the vehicle and reaching as far as its fuel allows each way. Each
// place is scored (a hit from there, mines, status zones, barrels and mines on the way, boxes and
// packs on the way, a side by tank class, closeness to the target, staying put once hurt) one
// place per frame, so the aim solver runs at most once a frame; then a place is drawn uniformly
// among those within PointSelectionAccuracy of the best. Built per plan. Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

#include "battle/vehicles/ai/ai_aiming_planner.h"
#include "battle/vehicles/ai/ai_behaviour.h"
#include "contracts/settings/enums.h"
#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "foundation/ranges/min_max_value.h"

namespace quillmoor::vehicles {

struct AiPositionWeightsSettings;

struct AiMovePosition {
  engine::Vector2 position;
  float splinePosition = 0;
  float weight = 0;
};

// One status zone as the map sees it: its type and its own X ranges.
struct AiZoneRanges {
  settings::AffectType type = settings::AffectType::None;
  std::vector<foundation::MinMaxFloat> rangesX;
};

// The grid's arithmetic, apart from any vehicle (tests and benchmarks use it directly).
struct AiMoveGrid {
  float start = 0;
  float stepLength = 2;
  int maxIndent = 0;

  // RoundToInt(maxDistance / stepLength), halves to even; 0 for no distance.
  static int MaxIndentFor(float maxSplineMoveDistance, float stepLength);
  int Count() const noexcept { return 2 * maxIndent + 1; }
  float DistanceOf(int cell) const noexcept { return start + stepLength * static_cast<float>(cell - maxIndent); }
  // Away from the centre; may lie outside [0, Count()).
  int IndexOf(float splinePosition) const;
  bool InRange(int index) const noexcept { return index >= 0 && index < Count(); }

  // Per cell: the items between the vehicle and that place, both ends included.
  std::vector<std::int32_t> ItemsMap(const std::vector<float>& itemDistances) const;
  // 1 on the places that can only be reached through a zone not of an ignored type; `distanceAtX`
  // turns a world x into a ground distance.
  template <class DistanceAtX>
  std::vector<std::int32_t> AffectsMap(const std::vector<AiZoneRanges>& zones,
                                       const std::vector<settings::AffectType>& ignored,
                                       DistanceAtX distanceAtX) const;
  // Light: the centre and every place right of it; heavy: the centre and every place left of it.
  std::vector<std::int32_t> DistancePriorityMap(settings::TankType tankType) const;
};

// The score of one place from its inputs (FillPoint's sum).
struct AiCellInputs {
  bool hit = false;
  float healthModifier = 1;
  std::int32_t mines = 0, zones = 0, boxes = 0, priority = 0, barrels = 0, interactableMines = 0, resourcesPacks = 0,
               healPacks = 0;
};
float ScoreCell(const AiPositionWeightsSettings& weights, const AiCellInputs& inputs);
// WeightModifiersHealth[CeilToInt(health / max × n) − 1], the index kept inside the array.
float HealthModifier(const std::vector<float>& modifiers, int currentHealth, int maxHealth);

class AiMovingPlanner {
 public:
  // All borrowed for the plan; the holder and the aiming planner may be null.
  AiMovingPlanner(const AiBehaviourParameters& parameters, IWeaponHolder* weaponHolder, IAiming* aiming,
                  VehicleController& target);

  // (canAim, position); one place per frame; cancelled through the token.
  engine::Task<std::pair<bool, engine::Vector2>> SelectWeightedMovePosition(engine::CancellationToken token,
                                                                            bool forceCalculateResult);
  // As close to the target as the fuel allows.
  engine::Vector2 SelectClosestMovePosition();

  float MaxSplineMoveDistance() const noexcept { return max_spline_move_distance_; }
  float MoveFraction() const noexcept { return move_fraction_; }
  void SetMoveFraction(float value) noexcept { move_fraction_ = value; }

  // The search's steps, for tests and benchmarks: the maps of the current ground, then one place.
  void PrepareSearch();
  std::pair<float, bool> FillPoint(int cell);
  const AiMoveGrid& Grid() const noexcept { return grid_; }
  const std::vector<AiMovePosition>& Positions() const noexcept { return positions_; }
  // Places scored by the weighted searches so far, over every weapon tried.
  int EvaluatedPlaces() const noexcept { return evaluated_places_; }

 private:
  std::vector<float> MineDistances() const;
  std::vector<AiZoneRanges> Zones() const;
  std::vector<float> Items(AiMapItemKind kind) const;
  float NearEnemyWeight() const;

  const AiBehaviourParameters& parameters_;
  const AiConfig& ai_config_;
  IWeaponHolder* weapon_holder_;
  IAiming* aiming_;
  VehicleController& target_;
  float max_spline_move_distance_ = 0;
  int initial_hp_ = 0;
  float move_fraction_ = 0;

  AiMoveGrid grid_;
  float health_modifier_ = 1;
  float min_x_ = 0, max_x_ = 0;
  std::vector<std::int32_t> mines_, zones_, boxes_, barrels_, interactable_mines_, resources_packs_, heal_packs_,
      priority_;
  std::vector<AiMovePosition> positions_;
  int evaluated_places_ = 0;
};

template <class DistanceAtX>
std::vector<std::int32_t> AiMoveGrid::AffectsMap(const std::vector<AiZoneRanges>& zones,
                                                 const std::vector<settings::AffectType>& ignored,
                                                 DistanceAtX distanceAtX) const {
  struct Merged {
    settings::AffectType type;
    float min, max;
  };
  std::vector<Merged> merged;
  for (const auto& zone : zones) {
    bool skip = false;
    for (const auto type : ignored) skip = skip || type == zone.type;
    if (skip) continue;
    // Each zone with its own ranges, so a zone of two ranges or a range-less affect before it
    // cannot give a range another zone's type.
    for (const auto& range : zone.rangesX) {
      if (!merged.empty() && merged.back().type == zone.type && range.minValue <= merged.back().max &&
          range.maxValue >= merged.back().min) {
        merged.back().min = std::min(merged.back().min, range.minValue);
        merged.back().max = std::max(merged.back().max, range.maxValue);
      } else {
        merged.push_back({zone.type, range.minValue, range.maxValue});
      }
    }
  }
  std::vector<std::int32_t> map(static_cast<std::size_t>(Count()), 0);
  const int last = Count() - 1;
  for (const auto& range : merged) {
    const int g1 = IndexOf(distanceAtX(range.min)), g2 = IndexOf(distanceAtX(range.max));
    if (g1 < 0 && g2 < 0) continue;
    if (g1 < Count() || g2 < Count()) {
      int first = g2 < maxIndent ? 0 : g1;
      int end = first > maxIndent ? last : g2;
      first = std::max(first, 0);
      end = std::min(end, last);
      for (int cell = first; cell <= end; ++cell) map[static_cast<std::size_t>(cell)] = 1;
    }
  }
  return map;
}

}  // namespace quillmoor::vehicles
