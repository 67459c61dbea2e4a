#pragma once
// Turns a map's permanent affect settings into the affect system's spawners and asks the battle's
// affect hub to spawn each: cold zones over x ranges (Movement, ColdZone), the frost blast at a
// point (Explosion, FrostExplosion), fire, radiation and electricity zones over x ranges (Damage);
// level 0, no shooter. A kind and type that do not go together log "AffectType : <type> is not
// supported!" and spawn nothing; the next entries still spawn. Main thread only.

#include "battle/terrain/affects/permanent_affect_spawner.h"
#include "battle/weapons/affects/affect_events.h"

namespace quillmoor::weapons {

class PermanentAffectAlgorithm final : public terrain::IPermanentAffectAlgorithm {
 public:
  void Initialize(IExternalAffectEvents& affectEvents) { affect_events_ = &affectEvents; }
  void Spawn(const terrain::PermanentAffectSettings& settings) override;
  int Spawned() const noexcept { return spawned_; }

 private:
  IExternalAffectEvents* affect_events_ = nullptr;
  int spawned_ = 0;
};

}  // namespace quillmoor::weapons
