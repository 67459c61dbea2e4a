/*
 * Readies a dying vehicle's explosion by finding it, handing it the completion callback and
 * placing it in the world.
 */
#include "battle/vehicles/parts/explosion_controller.h"

#include <utility>

#include "battle/vehicles/data/vehicle_exceptions.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {

terrain::Explosion* ExplosionController::Explosion() const {
  if (auto* wired = explosion.Get()) return wired;
  return GetGameObject().GetComponentInChildren<terrain::Explosion>(true).get();
}

void ExplosionController::Initialize(engine::Vector2 tankPosition, engine::Vector2 explosionOffset,
                                     std::function<void()> callback) {
  terrain::Explosion* blast = Explosion();
  // Checked before anything is changed; on the throw the callback is not run.
  if (blast == nullptr) throw VehicleException("Explosion controller has no explosion");
  blast->Initialize(terrain::ExplosionData{}, std::move(callback));
  // The offset is added as given, not mirrored: (3, 1) plus (0.5, −0.2) gives (3.5, 0.8).
  blast->GetTransform().SetPosition({tankPosition.x + explosionOffset.x, tankPosition.y + explosionOffset.y, 0.0f});
}

void ExplosionController::Describe(engine::ComponentType<ExplosionController>& type) {
  type.Field("explosion", &ExplosionController::explosion);
}

}  // namespace quillmoor::vehicles
