/*
 * Turns the ground around the vehicle into a row of scored cells and picks the place to drive to.
 * PrepareSearch lays the grid and condenses mines, zones and map items into one map per kind.
 * FillPoint reads those maps by cell index, so it depends on a prepared search.
 * SelectWeightedMovePosition runs both across frames, while SelectClosestMovePosition is a
 * fallback that needs no grid. When either settles on a place, it leaves the signed share of the
 * fuel distance in move_fraction_. That fuel distance and the starting health are read once, in
 * the constructor, and hold for every search the planner runs.
 */
#include "battle/vehicles/ai/ai_moving_planner.h"

#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "battle/terrain/terrain_spline.h"
#include "battle/vehicles/ai/ai_configs.h"
#include "battle/vehicles/ai/ai_gizmos_drawer.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/weapons/affects/affect_manager.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapons_manager.h"
#include "engine/async/delay.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/tasks/game_time_pacer.h"

namespace quillmoor::vehicles {

namespace {

// The most negative finite float, so any ordinary score beats it; numeric_limits::min() would be a
// tiny positive number instead.
constexpr float kLowest = std::numeric_limits<float>::lowest();

bool NearlyZero(float value) { return engine::Approximately(value, 0.0f); }

int CeilToInt(float value) { return static_cast<int>(std::ceil(value)); }
int FloorToInt(float value) { return static_cast<int>(std::floor(value)); }

}  // namespace

// Cells on one side of the vehicle. The negated comparisons also catch NaN, and a result of 0
// leaves a grid of one cell, the vehicle's own place.
int AiMoveGrid::MaxIndentFor(float maxSplineMoveDistance, float stepLength) {
  if (!(stepLength > 0.0f) || !(maxSplineMoveDistance > 0.0f)) return 0;
  // With a step of 2, a distance of 7 gives 3.5 and so 4 cells a side, while a distance of 5 gives
  // 2.5 and so 2.
  return engine::RoundToInt(maxSplineMoveDistance / stepLength);
}

// Rounds away from the centre so that an item between two cells belongs to the farther one, the
// first that can only be reached by passing it. With a step of 2, an item 3 ahead gives ceil(1.5)
// = 2 cells right, and one 3 behind gives floor(-1.5) = 2 cells left. The result is unchecked, so
// callers test or clamp it.
int AiMoveGrid::IndexOf(float splinePosition) const {
  const float delta = splinePosition - start;
  const float k = delta / stepLength;
  const int m = delta > 0.0f ? CeilToInt(k) : FloorToInt(k);
  return maxIndent + m;
}

// Counts the items per cell first, then turns the counts into running sums outwards from the
// centre. Items beyond the grid's ends are dropped, and an empty list gives all zeros.
std::vector<std::int32_t> AiMoveGrid::ItemsMap(const std::vector<float>& itemDistances) const {
  std::vector<std::int32_t> map(static_cast<std::size_t>(Count()), 0);
  for (const float distance : itemDistances) {
    const int index = IndexOf(distance);
    if (InRange(index)) ++map[static_cast<std::size_t>(index)];
  }
  // Outwards from the centre, each side on its own: the centre's count belongs to both.
  const std::int32_t centre = map[static_cast<std::size_t>(maxIndent)];
  // With maxIndent 2 and one item each in cells 1, 2 and 3, the raw counts 0 1 1 1 0 become 2 2 1
  // 2 2: the end cells see the centre's item and the one on their own side, not the one across.
  std::int32_t sum = 0;
  for (int cell = maxIndent; cell < Count(); ++cell) map[static_cast<std::size_t>(cell)] = sum += map[static_cast<std::size_t>(cell)];
  sum = centre;
  for (int cell = maxIndent - 1; cell >= 0; --cell) map[static_cast<std::size_t>(cell)] = sum += map[static_cast<std::size_t>(cell)];
  return map;
}

// Tank types other than light and heavy get all zeros, so the priority weight has no effect on
// them.
std::vector<std::int32_t> AiMoveGrid::DistancePriorityMap(settings::TankType tankType) const {
  std::vector<std::int32_t> map(static_cast<std::size_t>(Count()), 0);
  if (tankType == settings::TankType::Light)
    for (int cell = maxIndent; cell < Count(); ++cell) map[static_cast<std::size_t>(cell)] = 1;
  if (tankType == settings::TankType::Heavy)
    for (int cell = 0; cell <= maxIndent; ++cell) map[static_cast<std::size_t>(cell)] = 1;
  return map;
}

// The health modifier scales only the dangers: mines, zones, barrels and interactable mines. The
// aim, the boxes, the packs and the priority side count the same at any health. The sign comes
// from the weights: a mine weight of -2 with two mines and a modifier of 1.5 adds -6.
float ScoreCell(const AiPositionWeightsSettings& w, const AiCellInputs& in) {
  const float h = in.healthModifier;
  return (in.hit ? w.PointAimWeight() : 0.0f) + w.MineWeight() * static_cast<float>(in.mines) * h +
         w.AffectWeight() * static_cast<float>(in.zones) * h + w.BonusBoxWeight() * static_cast<float>(in.boxes) +
         w.DistancePriorityWeight() * static_cast<float>(in.priority) +
         w.BarrelWeight() * static_cast<float>(in.barrels) * h +
         w.InteractableMineWeight() * static_cast<float>(in.interactableMines) * h +
         w.ResourcesPackWeight() * static_cast<float>(in.resourcesPacks) +
         w.HealPackWeight() * static_cast<float>(in.healPacks);
}

// Splits health into as many equal bands as there are modifiers, the first entry being for the
// lowest health. An empty list gives the neutral 1.
float HealthModifier(const std::vector<float>& modifiers, int currentHealth, int maxHealth) {
  if (modifiers.empty()) return 1.0f;
  const int n = static_cast<int>(modifiers.size());
  const float fraction = maxHealth > 0 ? static_cast<float>(currentHealth) / static_cast<float>(maxHealth) : 0.0f;
  // With three modifiers, 50 of 100 health gives ceil(1.5) - 1 = 1, and full health gives 2. Zero
  // health gives -1, which the clamp lifts to the first entry.
  const int index = std::clamp(CeilToInt(fraction * static_cast<float>(n)) - 1, 0, n - 1);
  return modifiers[static_cast<std::size_t>(index)];
}

AiMovingPlanner::AiMovingPlanner(const AiBehaviourParameters& parameters, IWeaponHolder* weaponHolder, IAiming* aiming,
                                 VehicleController& target)
    : parameters_(parameters),
      ai_config_(*parameters.aiConfig),
      weapon_holder_(weaponHolder),
      aiming_(aiming),
      target_(target) {
  // Both values are snapshots: the reach stays the same for every weapon tried, and FillPoint
  // compares later health with initial_hp_ to notice damage taken since. Without a vehicle both
  // stay 0. The references kept above must outlive this planner.
  if (const VehicleController* own = parameters_.OwnVehicle.Get()) {
    max_spline_move_distance_ = std::max(0.0f, own->AvailableMoveDistance());
    initial_hp_ = own->CurrentHealthPoints();
  }
}

// Active weapons with a delayed action count as mines here, each placed at the spline point
// nearest to it. Without a weapons manager or a spline the list is empty.
std::vector<float> AiMovingPlanner::MineDistances() const {
  std::vector<float> distances;
  if (parameters_.WeaponsManager == nullptr || parameters_.TerrainSpline == nullptr) return distances;
  for (const auto& weapon : parameters_.WeaponsManager->ActiveWeapons())
    if (weapon && weapon->IsDelayedActionWeapon())
      distances.push_back(parameters_.TerrainSpline->GetNearestSplinePointDistance(weapon->GetTransform().GetPosition()));
  return distances;
}

std::vector<AiZoneRanges> AiMovingPlanner::Zones() const {
  std::vector<AiZoneRanges> zones;
  if (parameters_.AffectManager == nullptr) return zones;
  for (const auto& affect : parameters_.AffectManager->ActiveAffects()) {
    // Only affects that are also zones matter to the map; the others fail the cast and are passed
    // over.
    const auto* zone = dynamic_cast<const weapons::IAffectZone*>(affect.get());
    if (zone == nullptr) continue;
    AiZoneRanges entry{zone->AffectType(), {}};
    for (const auto& range : zone->RangesX())
      if (range) entry.rangesX.push_back(*range);
    // A zone whose ranges are all unset is still added, with an empty list, and marks no cell.
    zones.push_back(std::move(entry));
  }
  return zones;
}

std::vector<float> AiMovingPlanner::Items(AiMapItemKind kind) const {
  return parameters_.MapItems ? parameters_.MapItems(kind) : std::vector<float>{};
}

// A numeric nearEnemyPositionWeight in the current weapon's override wins over the difficulty
// config. A missing key or a value that is not a number falls back to the config.
float AiMovingPlanner::NearEnemyWeight() const {
  if (weapon_holder_ != nullptr && weapon_holder_->CurrentWeapon()) {
    const nlohmann::json& override = weapon_holder_->CurrentWeapon()->OverrideAiConfig();
    if (override.is_object()) {
      auto it = override.find("nearEnemyPositionWeight");
      if (it != override.end() && it->is_number()) return it->get<float>();
    }
  }
  return ai_config_.PositionWeights().NearEnemyPositionWeight();
}

// Needs a live own vehicle and a terrain spline, which SelectWeightedMovePosition checks before
// calling. The maps are a snapshot: whatever moves on the ground during the search is not seen
// until the next call.
void AiMovingPlanner::PrepareSearch() {
  if (parameters_.GizmosDrawer != nullptr) parameters_.GizmosDrawer->ResetGizmos();
  const VehicleController& own = *parameters_.OwnVehicle.Get();
  // The three grid fields come first, since each map below takes its size and its cell indices
  // from them.
  grid_.stepLength = ai_config_.StepLength();
  grid_.start = own.SplinePosition();
  grid_.maxIndent = AiMoveGrid::MaxIndentFor(max_spline_move_distance_, grid_.stepLength);
  health_modifier_ = HealthModifier(ai_config_.WeightModifiersHealth(), own.CurrentHealthPoints(), own.MaxHealthPoints());
  terrain::TerrainSpline& ground = *parameters_.TerrainSpline;
  mines_ = grid_.ItemsMap(MineDistances());
  zones_ = grid_.AffectsMap(Zones(), ai_config_.IgnoredAffectTypes(),
                            [&ground](float x) { return ground.GetDistanceFromPositionX(x); });
  boxes_ = grid_.ItemsMap(Items(AiMapItemKind::BonusBox));
  barrels_ = grid_.ItemsMap(Items(AiMapItemKind::Barrel));
  interactable_mines_ = grid_.ItemsMap(Items(AiMapItemKind::InteractableMine));
  resources_packs_ = grid_.ItemsMap(Items(AiMapItemKind::ResourcesPack));
  heal_packs_ = grid_.ItemsMap(Items(AiMapItemKind::HealPack));
  // Missing vehicle data or config gives the type None, which leaves the priority map at zero.
  const auto& data = own.Data();
  const settings::TankType tankType =
      data && data->Config() ? data->Config()->TankType() : settings::TankType::None;
  priority_ = grid_.DistancePriorityMap(tankType);
  // The motion bounds are drawn in by the same margin at both ends; FillPoint rejects places
  // outside them.
  min_x_ = parameters_.MotionBounds.min.x + ai_config_.MinBoundWorldDistance();
  max_x_ = parameters_.MotionBounds.max.x - ai_config_.MinBoundWorldDistance();
  // Clears the places of the previous weapon's search and sizes the list so FillPoint can write by
  // cell index.
  positions_.assign(static_cast<std::size_t>(grid_.Count()), {});
}

// Scores one cell, stores it in positions_ and returns its score with whether the target can be
// hit from there. The cell must lie within the grid, as no index is checked.
std::pair<float, bool> AiMovingPlanner::FillPoint(int cell) {
  const terrain::TerrainSpline& ground = *parameters_.TerrainSpline;
  const float distance = grid_.DistanceOf(cell);
  const engine::Vector2 point = ground.GetPositionFromDistance(distance);
  AiMovePosition& slot = positions_[static_cast<std::size_t>(cell)];
  // A place outside the bounds gets the lowest score before the aim solver runs, which also spares
  // that cost.
  if (point.x < min_x_ || point.x > max_x_) {
    slot = {point, distance, kLowest};
    return {kLowest, false};
  }
  const auto index = static_cast<std::size_t>(cell);
  AiCellInputs inputs;
  inputs.hit = aiming_ != nullptr && aiming_->IsAimPossibleFromPosition(point, ground.GetNormalFromDistance(distance), false);
  inputs.healthModifier = health_modifier_;
  inputs.mines = mines_[index];
  inputs.zones = zones_[index];
  inputs.boxes = boxes_[index];
  inputs.priority = priority_[index];
  inputs.barrels = barrels_[index];
  inputs.interactableMines = interactable_mines_[index];
  inputs.resourcesPacks = resources_packs_[index];
  inputs.healPacks = heal_packs_[index];
  float score = ScoreCell(ai_config_.PositionWeights(), inputs);
  const VehicleController& own = *parameters_.OwnVehicle.Get();
  // The bonus for staying put counts in cells around the centre: with maxIndent 5 and an indent of
  // 1 it goes to cells 4 to 6, and only once health has dropped below its value at construction.
  const float indent = ai_config_.DamagedTankIndent();
  if (own.CurrentHealthPoints() < initial_hp_ && static_cast<float>(grid_.maxIndent) - indent <= static_cast<float>(cell) &&
      static_cast<float>(cell) <= static_cast<float>(grid_.maxIndent) + indent)
    score += ai_config_.PositionWeights().DamagedTankWeight();
  // Closeness is measured along world x alone, so a target far above or below still counts as
  // near.
  if (weapon_holder_ != nullptr && std::fabs(target_.CenterPosition().x - point.x) < ai_config_.MinTankWorldDistance())
    score += NearEnemyWeight();
  slot = {point, distance, score};
  return {score, inputs.hit};
}

// Returns whether any scored place allows a hit, and the chosen place. That place need not be one
// that allows the hit, since the score alone decides.
engine::Task<std::pair<bool, engine::Vector2>> AiMovingPlanner::SelectWeightedMovePosition(
    engine::CancellationToken token, bool forceCalculateResult) {
  if (parameters_.GizmosDrawer != nullptr) parameters_.GizmosDrawer->ResetGizmos();
  VehicleController* own = parameters_.OwnVehicle.Get();
  // With nothing to search, the vehicle's own position is returned, or a default vector when there
  // is no vehicle; move_fraction_ keeps its old value.
  if (own == nullptr || own->IsDead() || parameters_.TerrainSpline == nullptr)
    co_return std::pair{false, own != nullptr ? own->CenterPosition().XY() : engine::Vector2{}};
  PrepareSearch();
  float best = kLowest;
  bool canAim = false;
  // One place per frame's length of game time: one solver run a frame at time scale 1, and the
  // same game time for the search at a faster clock (counting frames made it last 5x at scale 5).
  foundation::GameTimePacer pacer;
  for (int cell = 0; cell < grid_.Count(); ++cell) {
    const auto [score, hit] = FillPoint(cell);
    best = std::max(best, score);
    canAim = canAim || hit;
    ++evaluated_places_;
    if (pacer.StepDone()) co_await engine::NextFrame(token);
    token.ThrowIfCancellationRequested();
  }
  // With no hit from any cell the search gives up on this weapon and leaves move_fraction_ alone,
  // unless the caller forces a result.
  if (!canAim && !forceCalculateResult) co_return std::pair{false, own->CenterPosition().XY()};
  std::vector<int> candidates;
  const float accuracy = ai_config_.PointSelectionAccuracy();
  for (int cell = 0; cell < grid_.Count(); ++cell) {
    const AiMovePosition& slot = positions_[static_cast<std::size_t>(cell)];
    // With a best score of 10 and an accuracy of 2, places scoring 10 and 8.5 are candidates and
    // one scoring 7 is not.
    const bool candidate = slot.weight >= best - accuracy;
    if (candidate) candidates.push_back(cell);
    if (parameters_.GizmosDrawer != nullptr)
      parameters_.GizmosDrawer->AddGizmo(candidate ? engine::Color{0, 1, 0, 1} : engine::Color{1, 0, 0, 1},
                                         {slot.position.x, slot.position.y, 0.0f}, 1.0f, slot.weight);
  }
  // The pick counts within the candidates, not within the grid, and the index logged below is this
  // one too.
  const int pick = engine::Random::Range(0, static_cast<int>(candidates.size()));
  const AiMovePosition& chosen = positions_[static_cast<std::size_t>(candidates[static_cast<std::size_t>(pick)])];
  engine::LogInfo(engine::Format("AiPlanner selected point at index {0} with weight {1}.", pick, chosen.weight));
  // Signed: with a start of 20, a chosen distance of 14 and a reach of 10 the fraction is -0.6. A
  // vehicle without reach gets 0 instead of a division by zero.
  move_fraction_ =
      NearlyZero(max_spline_move_distance_) ? 0.0f : (chosen.splinePosition - grid_.start) / max_spline_move_distance_;
  if (parameters_.GizmosDrawer != nullptr)
    parameters_.GizmosDrawer->AddGizmo({0, 0, 1, 1}, {chosen.position.x, chosen.position.y, 0.0f}, 2.0f, chosen.weight);
  co_return std::pair{canAim, chosen.position};
}

// Reads the vehicle and the spline without checks, so both must exist.
engine::Vector2 AiMovingPlanner::SelectClosestMovePosition() {
  const VehicleController& own = *parameters_.OwnVehicle.Get();
  const float ownDistance = own.SplinePosition();
  const float targetDistance = target_.SplinePosition();
  // From 10 towards a target at 30 with a reach of 8, d is 8, the place is 18 and the fraction 1.
  // A target at 14 gives d = 4 and a fraction of 0.5, so the drive never passes the target.
  const float d = std::min(max_spline_move_distance_, std::fabs(ownDistance - targetDistance));
  const float side = targetDistance - ownDistance > 0.0f ? 1.0f : -1.0f;
  move_fraction_ = NearlyZero(max_spline_move_distance_) ? 0.0f : side * d / max_spline_move_distance_;
  return parameters_.TerrainSpline->GetPositionFromDistance(ownDistance + side * d);
}

}  // namespace quillmoor::vehicles
