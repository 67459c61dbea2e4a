#pragma once
// Small components on or near effect objects:
// - VfxSpawner ("VfxSpawner": "vfxWrapperTemplates", "rootTransform", "poolId"; operations
//   "SpawnFX", "SpawnFxAll", "SpawnFxRandom"): plays effects of its list through the particle
//   systems manager, tagged with itself, and kills them when it is destroyed.
// - ParticleSystemRestarter ("ParticleSystemRestarter": "particleSystemWrapper"): replays the
//   effect each time its object is enabled.
// - VfxScaleRectFitter ("VfxScaleRectFitter": "wrapper", "targetRectTransform",
//   "referenceRectSize"): scales the effect once by the ratio of the rectangle's diagonal to
//   the one it was authored for.
// - VfxScaler ("VfxScaler": "fxRootName", "newScale"; operation "Rescale") and
//   VfxSortingLayerFixer ("VfxSortingLayerFixer": "sortingLayerName", "orderInLayer";
//   operation "Fix"): authoring actions over a whole effect.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "engine/ui/rect_transform.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"

namespace quillmoor::foundation {

class VfxSpawner : public engine::Component {
 public:
  static constexpr std::string_view kNoPool = "None";
  static void Describe(engine::ComponentType<VfxSpawner>& type);

  // Nothing for an index outside the list or an empty entry.
  void SpawnFX(int vfxIndex);
  void SpawnFxAll();
  void SpawnFxRandom();
  // "None", then the shared pools' ids.
  static const std::vector<std::string>& AllIds();

  // Without one the game's manager is used.
  void SetParticleSystemsManager(std::shared_ptr<IParticleSystemsManager> manager) { manager_ = std::move(manager); }

  std::vector<std::shared_ptr<ParticleSystemWrapper>> vfxWrapperTemplates;
  engine::Handle<engine::Transform> rootTransform;
  std::string poolId{kNoPool};

 protected:
  void OnDestroy() override;

 private:
  void Spawn(const std::shared_ptr<ParticleSystemWrapper>& vfxTemplate);
  std::shared_ptr<IParticleSystemsManager> Manager() const;

  std::shared_ptr<IParticleSystemsManager> manager_;
};

class ParticleSystemRestarter : public engine::Component {
 public:
  static void Describe(engine::ComponentType<ParticleSystemRestarter>& type);
  std::shared_ptr<ParticleSystemWrapper> particleSystemWrapper;

 protected:
  void OnEnable() override;
};

class VfxScaleRectFitter : public engine::Component {
 public:
  static void Describe(engine::ComponentType<VfxScaleRectFitter>& type);
  bool IsNotValid() const;
  // Scales the wrapper's root by the ratio of the diagonals, unless not valid.
  void Fit();

  std::shared_ptr<ParticleSystemWrapper> wrapper;
  std::shared_ptr<engine::RectTransform> targetRectTransform;
  engine::Vector2 referenceRectSize{100, 100};

 protected:
  void Awake() override;
};

class VfxScaler : public engine::Component {
 public:
  static void Describe(engine::ComponentType<VfxScaler>& type);
  // std::runtime_error "Couldn't find fxRoot!" when no child is named fxRootName.
  void Rescale();

  std::string fxRootName = "FX_root";
  float newScale = 1.0f;
};

class VfxSortingLayerFixer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<VfxSortingLayerFixer>& type);
  void Fix();

  std::string sortingLayerName = "Default";
  std::int32_t orderInLayer = 0;
};

// Registers the effect support components; safe to call again.
void RegisterEffectSupportComponents();

}  // namespace quillmoor::foundation
