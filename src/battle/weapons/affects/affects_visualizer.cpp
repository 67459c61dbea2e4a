#include "battle/weapons/affects/affects_visualizer.h"

#include <cmath>
#include <stdexcept>

#include "battle/terrain/motion_resolver.h"
#include "battle/terrain/terrain_events.h"
#include "engine/core/format.h"
#include "engine/core/object.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "foundation/particles/particle_system_batcher.h"

namespace quillmoor::weapons {

namespace {
bool Usable(const engine::GameObject& object) { return engine::IsAlive(&object); }

// A radius of zero would space the units zero apart and never finish a range.
constexpr engine::ValueRange kPositiveRadius{1e-3, engine::kUnbounded};
}  // namespace

std::vector<float> AffectUnitSplinePositions(float s1, float s2, float unitRadius) {
  if (!std::isfinite(unitRadius) || unitRadius < kPositiveRadius.min)
    throw std::invalid_argument(engine::Format("unitRadius must be a positive number (got {0})", unitRadius));
  const float d = 2.0f * unitRadius;
  if (s2 < s1 + d) return {0.5f * (s1 + s2)};
  const int n = static_cast<int>(std::floor((s2 - s1) / d));
  const float start = s1 + ((s2 - s1) - d * static_cast<float>(n)) / 2.0f;
  std::vector<float> positions;
  positions.reserve(static_cast<std::size_t>(n) + 1);
  for (int k = 0; k <= n; ++k) positions.push_back(start + static_cast<float>(k) * d);
  return positions;
}

void AffectUnitsController::Describe(engine::ComponentType<AffectUnitsController>& type) {
  type.Field("affectType", &AffectUnitsController::affectType)
      .Field("unitRadius", &AffectUnitsController::unitRadius, kPositiveRadius)
      .Field("unitsCapacity", &AffectUnitsController::unitsCapacity, engine::kNonNegative)
      .Field("vfxBatcherTemplate", &AffectUnitsController::vfxBatcherTemplate)
      .Field("vfxEmitterAnchorType", &AffectUnitsController::vfxEmitterAnchorType);
}

void AffectUnitsController::Initialize(const level::AnchorsContainer* anchors) {
  if (initialized_) Deinitialize();
  if (!std::isfinite(unitRadius) || unitRadius < kPositiveRadius.min)
    throw std::invalid_argument(engine::Format("Affect units controller '{0}': unitRadius must be a positive number (got {1})",
                                               GetGameObject().GetName(), unitRadius));
  anchors_ = anchors;
  if (batcher_template_ || !vfxBatcherTemplate.empty()) {
    auto source = batcher_template_ ? batcher_template_ : engine::LoadTemplate(vfxBatcherTemplate);
    auto made = engine::Instantiate(*source, &GetTransform());
    batcher_ = made ? made->GetComponent<foundation::ParticleSystemBatcher>() : nullptr;
    if (!batcher_)
      throw std::runtime_error(engine::Format("Affect units controller '{0}': template '{1}' has no ParticleSystemBatcher",
                                              GetGameObject().GetName(), vfxBatcherTemplate));
  }
  spawned_units_.clear();
  spawned_units_.reserve(static_cast<std::size_t>(std::max<std::int32_t>(unitsCapacity, 0)));
  initialized_ = true;
}

void AffectUnitsController::Deinitialize() {
  if (!initialized_) return;
  ClearUnits();
  if (batcher_ && Usable(batcher_->GetGameObject())) engine::Destroy(batcher_->GetGameObject());
  batcher_.reset();
  anchors_ = nullptr;
  initialized_ = false;
}

void AffectUnitsController::OnDisable() {
  // The emitters and the batch are children of this object: they go (or sleep) with it, and a
  // pool cannot take back an object that is being destroyed.
  spawned_units_.clear();
}

void AffectUnitsController::ClearUnits() {
  // At a scene's end the batch and the emitters may already be gone with their parents.
  const bool batcherAlive = batcher_ && Usable(batcher_->GetGameObject());
  for (const Unit& unit : spawned_units_) {
    if (batcherAlive && unit.emitter && Usable(unit.emitter->GetGameObject()))
      batcher_->ReturnEmitter(unit.emitter);
  }
  spawned_units_.clear();
}

void AffectUnitsController::PlaceOnGround(foundation::BatchedParticleSystemEmitter& emitter, float positionX,
                                          const terrain::IMotionResolver& motionResolver) const {
  const engine::Vector2 ground = motionResolver.GetPositionOnSplineFromPositionX(positionX);
  float z = 0.0f;
  if (anchors_ != nullptr && anchors_->Contains(vfxEmitterAnchorType)) z = anchors_->GetPositionZ(vfxEmitterAnchorType);
  emitter.GetTransform().SetPosition({ground.x, ground.y, z});
}

void AffectUnitsController::RefreshZones(const AffectList& activeAffects,
                                         const terrain::IMotionResolver& motionResolver) {
  if (!initialized_) return;
  ClearUnits();
  if (!batcher_) return;
  for (const auto& affect : activeAffects) {
    if (!affect || affect->AffectType() != affectType) continue;
    const auto* zone = dynamic_cast<const IAffectZone*>(affect.get());
    if (zone == nullptr) continue;
    for (const auto& range : zone->RangesX()) {
      if (!range) continue;
      const float s1 = motionResolver.GetSplinePositionFromPositionX(range->MinValue() + unitRadius);
      const float s2 = motionResolver.GetSplinePositionFromPositionX(range->MaxValue() - unitRadius);
      for (const float s : AffectUnitSplinePositions(s1, s2, unitRadius)) {
        auto emitter = batcher_->GetEmitter();
        if (!emitter) continue;
        emitter->GetTransform().SetParent(&GetTransform());
        const engine::Vector3 world = motionResolver.ResolvePosition(s);
        PlaceOnGround(*emitter, world.x, motionResolver);
        spawned_units_.push_back({emitter});
      }
    }
  }
}

void AffectUnitsController::RefreshPositions(const terrain::IMotionResolver& motionResolver) {
  for (const Unit& unit : spawned_units_) {
    if (unit.emitter) PlaceOnGround(*unit.emitter, unit.emitter->GetTransform().GetPosition().x, motionResolver);
  }
}

void AffectsVisualizer::Describe(engine::ComponentType<AffectsVisualizer>& type) {
  type.Field("affectUnitControllers", &AffectsVisualizer::affectUnitControllers);
}

void AffectsVisualizer::Initialize(terrain::IReadOnlyTerrainEvents& terrainEvents,
                                   const terrain::IMotionResolver& motionResolver, terrain::TerrainFxController*) {
  Deinitialize();
  terrain_events_ = &terrainEvents;
  motion_resolver_ = &motionResolver;
  refreshed_token_ = terrainEvents.SubscribeOnTerrainRefreshed([this](terrain::TerrainRefreshData&) { RefreshPositions(); });
  for (const auto& controller : affectUnitControllers) {
    if (controller) controller->Initialize(anchors_);
  }
}

void AffectsVisualizer::Deinitialize() {
  if (terrain_events_ != nullptr) terrain_events_->UnsubscribeOnTerrainRefreshed(refreshed_token_);
  terrain_events_ = nullptr;
  motion_resolver_ = nullptr;
  for (const auto& controller : affectUnitControllers) {
    if (controller) controller->Deinitialize();
  }
}

void AffectsVisualizer::Refresh(const AffectList& activeAffects) {
  if (motion_resolver_ == nullptr) return;
  for (const auto& controller : affectUnitControllers) {
    if (controller) controller->RefreshZones(activeAffects, *motion_resolver_);
  }
}

void AffectsVisualizer::RefreshPositions() {
  if (motion_resolver_ == nullptr) return;
  for (const auto& controller : affectUnitControllers) {
    if (controller) controller->RefreshPositions(*motion_resolver_);
  }
}

void AffectsVisualizer::OnDestroy() {
  // The hub outlives the scene object only when the level forgot to deinitialize.
  if (terrain_events_ != nullptr) terrain_events_->UnsubscribeOnTerrainRefreshed(refreshed_token_);
  terrain_events_ = nullptr;
}

void RegisterAffectsVisualizerComponents() {
  engine::ComponentRegistry::RegisterOnce<AffectUnitsController>("AffectUnitsController");
  engine::ComponentRegistry::RegisterOnce<AffectsVisualizer>("AffectsVisualizer");
}

}  // namespace quillmoor::weapons
