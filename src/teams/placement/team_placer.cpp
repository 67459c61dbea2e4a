/*
 * Spaces a row of vehicles around one anchor and picks the living vehicle that stands on it.
 * Offsets come from GetPositionDeltas, called with the normalised spacing for spawning and with
 * the ground distance for following. Its zero entry sits at index count / 2, the index
 * GetActingVehicleIndex returns, so the two must change together.
 */
#include "teams/placement/team_placer.h"

#include "battle/terrain/motion_resolver.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"

namespace quillmoor::teams {

namespace {
bool IsAlive(const VehicleEntityPtr& entity) {
  const auto* controller = entity ? entity->Controller() : nullptr;
  return controller != nullptr && controller->IsAlive();
}
}  // namespace

TeamPlacer::TeamPlacer(const terrain::IMotionResolver* motionResolver, float splinePositionDelta,
                       float actingTankNormalizedPosition, vehicles::VehicleDirection direction)
    : direction_(direction),
      acting_position_(actingTankNormalizedPosition),
      spline_delta_(splinePositionDelta),
      normalized_delta_(motionResolver != nullptr ? motionResolver->GetSplineTF(splinePositionDelta)
                                                  : splinePositionDelta) {}

// With count 4, positionDelta 2 and Right, half is 2 and the entries are 4, 2, 0, -2; any other
// direction flips the signs. A count of zero gives an empty list.
std::vector<float> TeamPlacer::GetPositionDeltas(int count, float positionDelta) const {
  std::vector<float> deltas;
  const int half = count / 2;
  for (int i = 0; i < count; ++i)
    deltas.push_back(static_cast<float>(half - i) * positionDelta * DirectionMultiplier());
  return deltas;
}

float TeamPlacer::GetVehiclePosition(const vehicles::VehicleCreationData&, int vehicleIndex, int vehiclesCount) const {
  // vehicleIndex must lie in 0 to vehiclesCount - 1, since the element access is unchecked.
  return acting_position_ + GetPositionDeltas(vehiclesCount, normalized_delta_)[static_cast<std::size_t>(vehicleIndex)];
}

std::map<const vehicles::VehicleEntity*, float> TeamPlacer::GetFollowSplinePositionDeltas(
    const std::vector<VehicleEntityPtr>& entities) const {
  std::vector<const vehicles::VehicleEntity*> alive;
  for (const auto& entity : entities)
    if (IsAlive(entity)) alive.push_back(entity.get());
  // Sized by the living only, so the row closes up: if one of five is dead, the other four get 2,
  // 1, 0 and -1 spacings when facing Right.
  const auto deltas = GetPositionDeltas(static_cast<int>(alive.size()), spline_delta_);
  std::map<const vehicles::VehicleEntity*, float> offsets;
  for (std::size_t i = 0; i < alive.size(); ++i) offsets[alive[i]] = deltas[i];
  return offsets;
}

vehicles::VehicleEntity* TeamPlacer::GetActingEntity(const std::vector<VehicleEntityPtr>& entities) const {
  std::vector<vehicles::VehicleEntity*> alive;
  for (const auto& entity : entities)
    if (IsAlive(entity)) alive.push_back(entity.get());
  if (alive.empty()) return nullptr;
  return alive[static_cast<std::size_t>(GetActingVehicleIndex(static_cast<int>(alive.size())))];
}

float CampaignTeamPlacer::GetVehiclePosition(const vehicles::VehicleCreationData& data, int vehicleIndex,
                                             int vehiclesCount) const {
  // A fort still counts in vehiclesCount, so the slot of its index in the row stays empty.
  if (data.VehicleType() == settings::VehicleType::Fort) return fort_position_;
  return TeamPlacer::GetVehiclePosition(data, vehicleIndex, vehiclesCount);
}

}  // namespace quillmoor::teams
