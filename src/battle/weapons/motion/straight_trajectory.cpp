/*
 * Decides whether a straight shot reaches an enemy by sweeping a circle from the start to the
 * target and judging the first hit that is not the shooter. The sweep covers the layers held in
 * one process-wide set, so SetLayerIndices has to run before aiming if the indices differ from the
 * defaults. The hit buffer is static as well and is shared by all solves.
 */
#include "battle/weapons/motion/straight_trajectory.h"

#include <cmath>

#include "battle/weapons/core/shot_data.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "foundation/effects/collision_reporters.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;

struct LayerIndices {
  int defaultLayer = 0;
  int terrainLayer = 8;
  int shooterLayer = 9;
};

LayerIndices& Layers() {
  static LayerIndices layers;
  return layers;
}

// An index outside the layer range adds no bit, which also avoids an undefined shift. The defaults
// 0, 8 and 9 combine to 0x301.
std::uint32_t Bit(int layer) {
  return layer >= 0 && layer < engine::PhysicsWorld::kLayerCount ? (1u << static_cast<unsigned>(layer)) : 0u;
}

}  // namespace

void StraightTrajectory::SetLayerIndices(int defaultLayer, int terrainLayer, int shooterLayer) {
  Layers() = {defaultLayer, terrainLayer, shooterLayer};
}

std::uint32_t StraightTrajectory::LayerMask() {
  const auto& layers = Layers();
  return Bit(layers.defaultLayer) | Bit(layers.terrainLayer) | Bit(layers.shooterLayer);
}

engine::Vector3 StraightTrajectory::PredictTrajectoryAtTime(float time, Vector2 aim, float speed) {
  const Vector2 offset = aim * (time * speed);
  return engine::Vector3{offset.x, offset.y, 0.0f};
}

// Each solve reuses this vector, so its hits hold only until the next one.
std::vector<engine::RaycastHit2D>& StraightTrajectory::Buffer() {
  static std::vector<engine::RaycastHit2D> buffer;
  return buffer;
}

bool StraightTrajectory::TryGetAimVector(const ITeamMember* shooter, Vector2 /*tankNormal*/, float maxDistance,
                                         Vector2 startPosition, Vector2 targetPosition, Vector2& aimVector,
                                         float& trajectoryLength) {
  const Vector2 toTarget = targetPosition - startPosition;
  const float length = toTarget.Magnitude();
  aimVector = length > 0.0f ? toTarget / length : Vector2{};
  if (maxDistance < length) {
    trajectoryLength = maxDistance;
    return false;
  }
  trajectoryLength = length;

  auto& hits = Buffer();
  const int found = engine::PhysicsWorld::CircleCastAll(startPosition, projectileSizeBias, aimVector, length,
                                                        engine::ContactFilter2D::Layers(LayerMask()), hits);
  // Two hits are enough for the shooter's own collider and whatever comes next. If both belong to
  // the shooter, the solve fails.
  const int kept = found < raycastBufferSize ? found : raycastBufferSize;
  for (int i = 0; i < kept; ++i) {
    const auto& hit = hits[static_cast<std::size_t>(i)];
    if (hit.collider == nullptr) return false;
    const auto reporter = hit.collider->GetComponent<foundation::CollisionReporter2D>();
    if (!reporter || reporter->Target() == nullptr) return false;
    const auto* member = dynamic_cast<const ITeamMember*>(reporter->Target());
    if (member == nullptr) return false;
    // Matched by identity, not team, so a teammate in the way does not get skipped and fails the
    // shot below.
    if (member == shooter) continue;
    return shooter != nullptr && member->TeamId() != shooter->TeamId();
  }
  // Reached when the sweep met nothing but the shooter, or nothing at all: an empty line is not a
  // success.
  return false;
}

}  // namespace quillmoor::weapons
