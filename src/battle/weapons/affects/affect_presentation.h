#pragma once
// What the affect manager asks of the level's affect visuals and affect sound (built by their own
// components and wired to the manager; either may be absent, e.g. headless tests).

#include "battle/contracts/weapons/affect_contracts.h"

namespace quillmoor::device {
class ISoundManager;
}
namespace quillmoor::terrain {
class IReadOnlyTerrainEvents;
class TerrainFxController;
}  // namespace quillmoor::terrain

namespace quillmoor::weapons {

class IAffectsVisualizer {
 public:
  virtual ~IAffectsVisualizer() = default;
  virtual void Initialize(terrain::IReadOnlyTerrainEvents& terrainEvents,
                          const terrain::IMotionResolver& motionResolver,
                          terrain::TerrainFxController* fxController) = 0;
  virtual void Deinitialize() = 0;
  // The active affects after every spawn and every act.
  virtual void Refresh(const AffectList& activeAffects) = 0;
};

class IAffectsSoundPlayer {
 public:
  virtual ~IAffectsSoundPlayer() = default;
  virtual void Initialize(device::ISoundManager* soundManager) = 0;
  virtual void Deinitialize() = 0;
  // May throw when the affect has no sound; the manager logs that and goes on.
  virtual void PlaySoundForAffect(const IAffect& affect) = 0;
};

}  // namespace quillmoor::weapons
