#pragma once
// The blast's particle effect. Wired in explosion templates (usually on OnExploded); no code calls
// Spawn directly. The effect is placed at the spawner and sunk to its anchor layer's depth. The
// effect is `vfxTemplate` (a wrapper in the same file), else the wrapper on the root of the
// template named `vfxTemplateName` (a content name such as "effects/blast", loaded once), so many
// weapons share one blast.
//
// Two optional after-effects share one object per scene across all blasts ("Blast Effects"):
// - embers (`embersBatcherName`, a template whose root is a ParticleSystemBatcher): one light
//   emitter of the shared batch glows at the blast for `embersSeconds`, then a routine chain
//   on the batch hands it back;
// - sparks pulled back into the crater (`gravityVfxTemplateName`, a gravity effect template):
//   a burst whose size follows `gravityAbundance`, drawn to a force field at the blast that
//   absorbs them; the field goes when the burst is over.

#include <memory>
#include <string>

#include "battle/level/anchors.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/vector.h"

namespace quillmoor::foundation {
class IParticleSystemsManager;
class ParticleSystemWrapper;
}  // namespace quillmoor::foundation

namespace quillmoor::terrain {

class ExplosionVfxSpawner : public engine::Component {
 public:
  // Template values.
  std::shared_ptr<foundation::ParticleSystemWrapper> vfxTemplate;
  level::AnchorType anchorType = level::AnchorType::OverTerrain;
  std::string vfxTemplateName;
  std::string embersBatcherName;
  float embersSeconds = 1.5f;
  std::string gravityVfxTemplateName;
  float gravityAbundance = 0.5f;

  // Without anchors the effect keeps the spawner's Z; without a manager the game's is used.
  void SetAnchors(const level::AnchorsContainer* anchors) noexcept { anchors_ = anchors; }
  void SetParticleSystemsManager(std::shared_ptr<foundation::IParticleSystemsManager> manager) {
    manager_ = std::move(manager);
  }

  // The spawned effect; null without a template, a manager, or while spawning is off. The
  // after-effects follow the blast effect (and are skipped with it).
  std::shared_ptr<foundation::ParticleSystemWrapper> Spawn();
  void SpawnWired() { Spawn(); }

  // The effect Spawn copies: vfxTemplate, else the named template's root wrapper; null when
  // neither gives one (a named template that cannot load or has no wrapper is logged once).
  std::shared_ptr<foundation::ParticleSystemWrapper> ResolveTemplate();

  // Ends the after-effects still playing (the shared embers' and sparks' host goes with its lent
  // emitters; the next blast makes it again). A battle's teardown calls it: its blasts end with
  // it. The blasts themselves are copies of the gameplay pool, which the game clears after a battle.
  static void ReleaseBlastEffects();

  // File fields "vfxTemplate", "vfxTemplateName", "anchorType", "embersBatcherName",
  // "embersSeconds", "gravityVfxTemplateName", "gravityAbundance"; wired operation "Spawn".
  static void Describe(engine::ComponentType<ExplosionVfxSpawner>& type);

 private:
  const level::AnchorsContainer* anchors_ = nullptr;
  std::shared_ptr<foundation::IParticleSystemsManager> manager_;
  void SpawnEmbers(engine::Vector3 position);
  void SpawnSparks(engine::Vector3 position);

  std::string failed_name_;  // the name last logged as unusable
};

// Registers "ExplosionVfxSpawner"; safe to call again.
void RegisterExplosionVfxSpawner();

}  // namespace quillmoor::terrain
