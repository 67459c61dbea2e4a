#pragma once
// The blast's particle effect. Wired in explosion templates (usually on OnExploded); no code calls
// Spawn directly. The effect is placed at the spawner and sunk to its anchor layer's depth. The
// effect is `vfxTemplate` (a wrapper in the same file), else the wrapper on the root of the
// template named `vfxTemplateName` (a content name such as "effects/blast", loaded once), so many
// weapons share one blast.

#include <memory>
#include <string>

#include "battle/level/anchors.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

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

  // Without anchors the effect keeps the spawner's Z; without a manager the game's is used.
  void SetAnchors(const level::AnchorsContainer* anchors) noexcept { anchors_ = anchors; }
  void SetParticleSystemsManager(std::shared_ptr<foundation::IParticleSystemsManager> manager) {
    manager_ = std::move(manager);
  }

  // The spawned effect; null without a template, a manager, or while spawning is off.
  std::shared_ptr<foundation::ParticleSystemWrapper> Spawn();
  void SpawnWired() { Spawn(); }

  // The effect Spawn copies: vfxTemplate, else the named template's root wrapper; null when
  // neither gives one (a named template that cannot load or has no wrapper is logged once).
  std::shared_ptr<foundation::ParticleSystemWrapper> ResolveTemplate();

  // File fields "vfxTemplate", "vfxTemplateName", "anchorType"; wired operation "Spawn".
  static void Describe(engine::ComponentType<ExplosionVfxSpawner>& type);

 private:
  const level::AnchorsContainer* anchors_ = nullptr;
  std::shared_ptr<foundation::IParticleSystemsManager> manager_;
  std::string failed_name_;  // the name last logged as unusable
};

// Registers "ExplosionVfxSpawner"; safe to call again.
void RegisterExplosionVfxSpawner();

}  // namespace quillmoor::terrain
