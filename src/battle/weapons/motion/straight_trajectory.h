#pragma once
// Direct-line aiming for straight weapons: the line to the target is accepted when the first thing a
// projectile-sized circle swept along it would hit, the shooter aside, is a member of another team.
// Never throws: a failed solve answers false. Main thread only (it queries the physics world).

#include <cstdint>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/physics_types.h"

namespace quillmoor::weapons {

class ITeamMember;

class StraightTrajectory {
 public:
  static constexpr float projectileSizeBias = 1.0f;
  static constexpr int raycastBufferSize = 2;
  static constexpr const char* DefaultLayerName = "Default";
  static constexpr const char* TerrainLayerName = "Terrain";
  static constexpr const char* ShooterLayerName = "Shooter";

  // The physics layer indices behind the three layer names (defaults: Default 0, Terrain 8,
  // Shooter 9). The battle sets them once from its layer table.
  static void SetLayerIndices(int defaultLayer, int terrainLayer, int shooterLayer);
  static std::uint32_t LayerMask();

  // aim × (time × speed), z = 0.
  static engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aim, float speed);

  // aimVector = the unit direction to the target. A target farther than maxDistance fails with
  // trajectoryLength = maxDistance; otherwise trajectoryLength = the distance to the target and the
  // sweep decides. A hit without a collider, a collision reporter, a reporter target, or a target
  // that is no team member fails; hits on the shooter are passed over.
  static bool TryGetAimVector(const ITeamMember* shooter, engine::Vector2 tankNormal, float maxDistance,
                              engine::Vector2 startPosition, engine::Vector2 targetPosition, engine::Vector2& aimVector,
                              float& trajectoryLength);

 private:
  static std::vector<engine::RaycastHit2D>& Buffer();
};

}  // namespace quillmoor::weapons
