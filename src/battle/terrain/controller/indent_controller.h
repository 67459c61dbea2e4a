#pragma once
// Answers the terrain hub's explosions: a created explosion is exploded into the ground (crater or
// mound, light-map cut, decal request), in the order the hub raises them; an excluded one is
// released without touching the ground.

#include "battle/terrain/explosion.h"
#include "battle/terrain/terrain_events.h"

namespace quillmoor::terrain {

class IndentController {
 public:
  IndentController() = default;
  IndentController(const IndentController&) = delete;
  IndentController& operator=(const IndentController&) = delete;
  ~IndentController() { Deinitialize(); }

  // The terrain and the events must outlive Deinitialize.
  void Initialize(IExplosionTerrain& terrain, IReadOnlyTerrainEvents& readOnlyTerrainEvents);
  // Unsubscribes both handlers; safe to repeat.
  void Deinitialize();
  bool IsInitialized() const noexcept { return events_ != nullptr; }

  // Explodes at once, without the hub. Throws TerrainException before Initialize.
  void ActivateExplosion(Explosion& explosion);

 private:
  void OnExplosionCreated(Explosion& explosion);
  static void OnExplosionExcluded(Explosion& explosion);

  IExplosionTerrain* terrain_ = nullptr;
  IReadOnlyTerrainEvents* events_ = nullptr;
  int created_token_ = 0;
  int excluded_token_ = 0;
};

}  // namespace quillmoor::terrain
