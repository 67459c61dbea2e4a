/*
 * Ties a ground object's renderers to the terrain lighting for as long as the object is in use,
 * and spawns its destruction effect. Initialize records in registered_ what it added to the
 * controller, and UnregisterRenderers takes back just those entries, from both Initialize and
 * Deinitialize. CreateDestroyVfx relies on the root kept by Initialize and on the anchors and
 * manager set separately.
 */
#include "battle/terrain/objects/base_terrain_object.h"

#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "engine/scene/game_object.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "framework/container/services.h"

namespace quillmoor::terrain {

void BaseTerrainObject::Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController) {
  // A pooled object may come back without its teardown having run; never register twice.
  UnregisterRenderers();
  vfx_root_ =
      vfxRoot != nullptr
          ? engine::Handle<engine::Transform>(std::static_pointer_cast<engine::Transform>(vfxRoot->shared_from_this()))
          : engine::Handle<engine::Transform>();
  // Replaced only after UnregisterRenderers has run, because that call must reach the controller
  // the old registrations were made with.
  fx_controller_ = fxController;
  if (fx_controller_ == nullptr) return;
  for (const auto& renderer : renderers) {
    // A renderer the controller already holds is not recorded in registered_, so this object's
    // teardown leaves that registration alone.
    if (!renderer || fx_controller_->HasRenderer(renderer.get())) continue;
    fx_controller_->AddRenderer(renderer);
    registered_.emplace_back(renderer);
  }
}

void BaseTerrainObject::Deinitialize() { UnregisterRenderers(); }

void BaseTerrainObject::PerformDestroyActions(engine::Vector2 /*position*/) {}

void BaseTerrainObject::UnregisterRenderers() {
  if (fx_controller_ != nullptr) {
    // Only what this object added and the lighting still holds: the lighting may have been torn
    // down (and forgotten its renderers) before the objects on the ground.
    for (const auto& handle : registered_)
      if (auto* renderer = handle.Get(); renderer != nullptr && fx_controller_->HasRenderer(renderer))
        fx_controller_->RemoveRenderer(renderer);
  }
  // Emptied even without a controller, which makes a repeated call do nothing.
  registered_.clear();
}

void BaseTerrainObject::SetParticleSystemsManager(std::shared_ptr<foundation::IParticleSystemsManager> manager) {
  particles_ = std::move(manager);
}

std::shared_ptr<foundation::ParticleSystemWrapper> BaseTerrainObject::CreateDestroyVfx(engine::Vector2 position) {
  if (!destroyVfxTemplate) return nullptr;
  auto manager = particles_ ? particles_ : framework::Services::GetService<foundation::IParticleSystemsManager>();
  if (!manager) return nullptr;
  auto effect = manager->Spawn(destroyVfxTemplate, vfx_root_.Get(), foundation::PoolHolder::GameplayPool());
  if (!effect) return nullptr;
  // The spawned effect's own depth is the fallback, so it is read before SetPosition overwrites
  // it.
  float z = effect->GetTransform().GetPosition().z;
  if (anchors_ != nullptr && anchors_->Contains(vfxAnchor)) z = anchors_->GetPositionZ(vfxAnchor);
  effect->GetTransform().SetPosition({position.x, position.y, z});
  return effect;
}

void BaseTerrainObject::DispatchOnReadyToDestroy() { on_ready_to_destroy_.Raise(*this); }

void BaseTerrainObject::FillMaterials() {
  renderers.clear();
  materials.clear();
  for (const auto& renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
    // Only the first material counts. Skipping the renderer before either push keeps both lists
    // parallel: materials[i] belongs to renderers[i], and a material used by two renderers is
    // listed twice.
    if (renderer->GetSharedMaterials().empty() || !renderer->GetSharedMaterials().front()) continue;
    renderers.push_back(renderer);
    const auto& material = renderer->GetSharedMaterials().front();
    materials.push_back(material);
    // This changes the shared material itself, so the new shader shows on everything else that
    // uses it.
    material->SetShaderName(material->GetName() == DefaultSpriteMaterialName ? DefaultSpriteShader : LitShader);
  }
}

}  // namespace quillmoor::terrain
