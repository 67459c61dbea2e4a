/*
 * Digs or heaps the ground for one blast, tells listeners, and for the decalled kind requests a
 * scorch mark. The owner calls Initialize before Explode, because ExplodeGround refuses to run
 * without data. ExplodeGround sets up the indent, lets it work on the terrain and then raises the
 * two events. DecalledExplosion reuses that pass and adds a decal whose depth comes from one
 * offset shared by all its instances.
 */
#include "battle/terrain/explosion.h"

#include <typeindex>
#include <utility>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/explosion_vfx_spawner.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/scene/game_object.h"

namespace quillmoor::terrain {

namespace {
float g_decal_z_offset = 0.0f;
}  // namespace

void Explosion::Initialize(ExplosionData data, std::function<void()> destroyCallback) {
  data_ = std::move(data);
  destroy_callback_ = std::move(destroyCallback);
}

void Explosion::Deinitialize() {
  data_.reset();
  destroy_callback_ = nullptr;
}

// The callback stays set after it runs, so a second call runs it again until Deinitialize clears
// it.
void Explosion::PrepareToDestroy() {
  if (destroy_callback_) destroy_callback_();
}

engine::Vector2 Explosion::WorldPosition() const {
  if (TryGetGameObject() == nullptr) return {};
  const engine::Vector3 position = GetTransform().GetPosition();
  return {position.x, position.y};
}

void Explosion::Explode(IExplosionTerrain& terrain) { ExplodeGround(terrain); }

void Explosion::ExplodeGround(IExplosionTerrain& terrain) {
  // Both checks come before any change, so a throw here leaves the indent and the ground
  // untouched.
  if (!data_) throw TerrainException("Explosion data is null.");
  if (!indent) throw TerrainException("Explosion has no indent.");
  if (indent->ReceivesUpgradeData() && data_->UpgradeData) indent->SetUpgradeData(*data_->UpgradeData);
  // Upgrade data and terrain are handed over before Initialize, and Interact follows last.
  // Listeners therefore hear of the blast once the ground pass has returned.
  indent->SetTerrain(&terrain);
  indent->Initialize();
  indent->Interact(raise);
  OnExploded.Invoke(WorldPosition());
  OnExplodedWired.Invoke();
}

void Explosion::Describe(engine::ComponentType<Explosion>& type) {
  type.Field("indent", &Explosion::indent)
      .Field("raise", &Explosion::raise)
      .Field("OnExploded", &Explosion::OnExplodedWired);
}

float DecalledExplosion::ZOffset() noexcept { return g_decal_z_offset; }
void DecalledExplosion::ResetZOffset() noexcept { g_decal_z_offset = 0.0f; }

std::string DecalledExplosion::ResolveDecalTemplate(const ColorScheme* colorScheme) const {
  return colorScheme != nullptr ? colorScheme->TryGetOverridenDecal(decalTemplate) : decalTemplate;
}

void DecalledExplosion::Explode(IExplosionTerrain& terrain) {
  ExplodeGround(terrain);
  const float zOffset = g_decal_z_offset;
  // The offset is read before it steps down: the first decal after a reset gets 0, the second
  // -0.001, the third -0.002. If ExplodeGround throws, no step is used.
  g_decal_z_offset -= SmallDelta;
  const engine::Vector3 scale = indent ? indent->DecalScale() : engine::Vector3{1.0f, 1.0f, 1.0f};
  terrain.RequestExplosionDecal(ResolveDecalTemplate(terrain.GetColorScheme()), WorldPosition(), zOffset, scale);
}

void DecalledExplosion::Describe(engine::ComponentType<DecalledExplosion>& type) {
  type.Inherit<Explosion>().Field("decalTemplate", &DecalledExplosion::decalTemplate);
}

void RegisterExplosionComponents() {
  RegisterIndentComponents();
  RegisterExplosionVfxSpawner();
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<Explosion>("Explosion");
  ComponentRegistry::RegisterOnce<DecalledExplosion>("DecalledExplosion");
}

}  // namespace quillmoor::terrain
