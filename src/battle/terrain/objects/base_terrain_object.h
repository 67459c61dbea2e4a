#pragma once
// What every object standing on the ground (and not a vehicle) shares: its renderers, lit by the
// terrain lighting while the object is in use, its depth layers, its destruction effect and the
// request to be removed. An object never destroys itself: it raises OnReadyToDestroy and its owner
// deinitialises it and gives it back to the gameplay pool.
//
// Concrete objects call Initialize first from their own start and Deinitialize from their own
// teardown. File fields (DescribeTerrainObject): "destroyVfxTemplate", "mainAnchor", "vfxAnchor",
// "materials", "renderers". Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include "battle/level/anchors.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "foundation/flow/callback_list.h"

namespace quillmoor::foundation {
class IParticleSystemsManager;
class ParticleSystemWrapper;
}  // namespace quillmoor::foundation

namespace quillmoor::terrain {

class TerrainFxController;

class BaseTerrainObject : public engine::Component {
 public:
  using ReadyToDestroyCallback = std::function<void(BaseTerrainObject&)>;

  static constexpr const char* DefaultSpriteMaterialName = "Sprites-Default";
  static constexpr const char* DefaultSpriteShader = "Sprites/Default";
  static constexpr const char* LitShader = "Custom/Terrain FX Skeleton";

  // Template values.
  std::shared_ptr<foundation::ParticleSystemWrapper> destroyVfxTemplate;
  level::AnchorType mainAnchor = level::AnchorType::UnderVehicle;
  level::AnchorType vfxAnchor = level::AnchorType::UnderVehicle;
  std::vector<std::shared_ptr<engine::Material>> materials;
  std::vector<std::shared_ptr<engine::Renderer>> renderers;

  // The size the objects manager keeps other objects away by.
  virtual engine::Vector2 BoundsSize() const = 0;

  // Keeps both and registers every renderer of `renderers` with the lighting (null skipped; a
  // null controller registers nothing). Concrete objects call it first.
  void Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController);
  // Unregisters the renderers this object registered. Overrides call it.
  virtual void Deinitialize();
  // The base does nothing.
  virtual void PerformDestroyActions(engine::Vector2 position);

  // The destruction effect from the gameplay pool under VfxRoot, at (x, y) and the depth of
  // vfxAnchor (the effect keeps its Z without anchors). Null without a template, a manager, or
  // while effects are off.
  std::shared_ptr<foundation::ParticleSystemWrapper> CreateDestroyVfx(engine::Vector2 position);
  // Raises OnReadyToDestroy(this).
  void DispatchOnReadyToDestroy();
  // Authoring: takes every renderer below the object that has a shared material into `renderers`
  // and their materials into `materials`, giving each material the default sprite shader when it
  // is the default sprite material and the lit terrain-object shader otherwise.
  void FillMaterials();

  int SubscribeOnReadyToDestroy(ReadyToDestroyCallback callback) {
    return on_ready_to_destroy_.Subscribe(std::move(callback));
  }
  void UnsubscribeOnReadyToDestroy(int token) { on_ready_to_destroy_.Unsubscribe(token); }

  level::AnchorType MainAnchor() const noexcept { return mainAnchor; }
  level::AnchorType VfxAnchor() const noexcept { return vfxAnchor; }
  engine::Transform* VfxRoot() const noexcept { return vfx_root_.Get(); }
  TerrainFxController* FxController() const noexcept { return fx_controller_; }

  // The level's depth layers (may be null) and the effects service (the game's when unset).
  void SetAnchors(const level::AnchorsContainer* anchors) noexcept { anchors_ = anchors; }
  const level::AnchorsContainer* Anchors() const noexcept { return anchors_; }
  void SetParticleSystemsManager(std::shared_ptr<foundation::IParticleSystemsManager> manager);

  template <class T>
  static void DescribeTerrainObject(engine::ComponentType<T>& type) {
    type.Field("destroyVfxTemplate", &BaseTerrainObject::destroyVfxTemplate)
        .Field("mainAnchor", &BaseTerrainObject::mainAnchor)
        .Field("vfxAnchor", &BaseTerrainObject::vfxAnchor)
        .Field("materials", &BaseTerrainObject::materials)
        .Field("renderers", &BaseTerrainObject::renderers);
  }

 private:
  void UnregisterRenderers();

  engine::Handle<engine::Transform> vfx_root_;
  TerrainFxController* fx_controller_ = nullptr;
  std::vector<engine::Handle<engine::Renderer>> registered_;
  const level::AnchorsContainer* anchors_ = nullptr;
  std::shared_ptr<foundation::IParticleSystemsManager> particles_;
  foundation::CallbackList<BaseTerrainObject&> on_ready_to_destroy_;
};

}  // namespace quillmoor::terrain
