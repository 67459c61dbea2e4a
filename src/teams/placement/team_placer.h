#pragma once
// Where a side's vehicles stand: the middle vehicle at the side's acting position, the others at
// a fixed spacing on either side (lower indices towards the facing when it is Right), the same
// spacing for the followers' offsets from the acting vehicle, and which vehicle acts (the middle
// alive one). Positions are normalised ground parameters, offsets distances along the ground.

#include <map>
#include <memory>
#include <vector>

#include "battle/vehicles/data/vehicle_enums.h"

namespace quillmoor::terrain {
class IMotionResolver;
}
namespace quillmoor::vehicles {
class VehicleCreationData;
class VehicleEntity;
}  // namespace quillmoor::vehicles

namespace quillmoor::teams {

using VehicleEntityPtr = std::shared_ptr<vehicles::VehicleEntity>;

class TeamPlacer {
 public:
  // The resolver converts the spacing into a normalised delta; null takes the spacing as it is.
  TeamPlacer(const terrain::IMotionResolver* motionResolver, float splinePositionDelta,
             float actingTankNormalizedPosition, vehicles::VehicleDirection direction);
  virtual ~TeamPlacer() = default;

  vehicles::VehicleDirection Direction() const noexcept { return direction_; }
  float ActingTankNormalizedPosition() const noexcept { return acting_position_; }
  float SplinePositionDelta() const noexcept { return spline_delta_; }
  float NormalizedPositionDelta() const noexcept { return normalized_delta_; }
  float DirectionMultiplier() const noexcept { return direction_ == vehicles::VehicleDirection::Right ? 1.0f : -1.0f; }

  // Entry i is (count/2 − i) × delta × the direction multiplier.
  std::vector<float> GetPositionDeltas(int count, float positionDelta) const;
  virtual float GetVehiclePosition(const vehicles::VehicleCreationData& data, int vehicleIndex, int vehiclesCount) const;
  std::vector<float> GetSpawnNormalizedPositionDeltas(int count) const {
    return GetPositionDeltas(count, NormalizedPositionDelta());
  }
  // The alive entities' offsets along the ground, in list order.
  std::map<const vehicles::VehicleEntity*, float> GetFollowSplinePositionDeltas(
      const std::vector<VehicleEntityPtr>& entities) const;
  // The middle alive entity (index alive/2), or null.
  vehicles::VehicleEntity* GetActingEntity(const std::vector<VehicleEntityPtr>& entities) const;
  static int GetActingVehicleIndex(int count) { return count / 2; }

 private:
  vehicles::VehicleDirection direction_;
  float acting_position_;
  float spline_delta_;
  float normalized_delta_;
};

// A campaign side: a fort stands at the level's fort position.
class CampaignTeamPlacer final : public TeamPlacer {
 public:
  CampaignTeamPlacer(const terrain::IMotionResolver* motionResolver, float splinePositionDelta,
                     float actingTankNormalizedPosition, vehicles::VehicleDirection direction, float fortPosition)
      : TeamPlacer(motionResolver, splinePositionDelta, actingTankNormalizedPosition, direction),
        fort_position_(fortPosition) {}
  float GetVehiclePosition(const vehicles::VehicleCreationData& data, int vehicleIndex,
                           int vehiclesCount) const override;

 private:
  float fort_position_;
};

}  // namespace quillmoor::teams
