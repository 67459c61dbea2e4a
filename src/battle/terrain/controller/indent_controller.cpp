/*
 * Subscribes to the terrain hub's created and excluded explosions and passes the created ones to
 * the ground.
 */
#include "battle/terrain/controller/indent_controller.h"

#include "battle/terrain/terrain_exceptions.h"

namespace quillmoor::terrain {

void IndentController::Initialize(IExplosionTerrain& terrain, IReadOnlyTerrainEvents& readOnlyTerrainEvents) {
  // Drops earlier subscriptions first, so a second Initialize does not make each explosion dig
  // twice.
  Deinitialize();
  terrain_ = &terrain;
  events_ = &readOnlyTerrainEvents;
  created_token_ =
      events_->SubscribeOnExplosionCreated([this](Explosion& explosion) { OnExplosionCreated(explosion); });
  excluded_token_ = events_->SubscribeOnExplosionExcluded(&IndentController::OnExplosionExcluded);
}

void IndentController::Deinitialize() {
  if (events_ == nullptr) return;
  events_->UnsubscribeOnExplosionCreated(created_token_);
  events_->UnsubscribeOnExplosionExcluded(excluded_token_);
  // A null events_ marks the controller as uninitialized and makes a repeated call return early.
  events_ = nullptr;
  terrain_ = nullptr;
  created_token_ = excluded_token_ = 0;
}

void IndentController::ActivateExplosion(Explosion& explosion) {
  if (terrain_ == nullptr) throw TerrainException("Indent controller is not initialized.");
  explosion.Explode(*terrain_);
}

// Needs no null check: the subscription exists just while terrain_ is set.
void IndentController::OnExplosionCreated(Explosion& explosion) { explosion.Explode(*terrain_); }

void IndentController::OnExplosionExcluded(Explosion& explosion) {
  explosion.PrepareToDestroy();
  explosion.Deinitialize();
}

}  // namespace quillmoor::terrain
