#include "battle/weapons/affects/affects_visualizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "battle/terrain/motion_resolver.h"
#include "battle/weapons/affects/affectable_kinds.h"
#include "battle/weapons/affects/affects_sound_player.h"
#include "battle/terrain/terrain_events.h"
#include "engine/core/format.h"
#include "engine/core/object.h"
#include "engine/core/same_bits.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_manager_extensions.h"
#include "foundation/particles/particle_system_batcher.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "framework/pools/pool_manager.h"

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

void AffectDecal::Describe(engine::ComponentType<AffectDecal>& type) { DescribeStillDecal(type); }

void AffectDecal::Initialize(terrain::TerrainFxController* fxController) {
  terrain::Decal::Initialize(fxController);
  const auto& sprites = SpriteRenderers();
  if (!colors_recorded_) {
    colors_recorded_ = true;
    for (const auto& sprite : sprites) default_colors_.push_back(sprite ? sprite->GetColor() : engine::Color::White());
  }
  for (std::size_t i = 0; i < sprites.size() && i < default_colors_.size(); ++i)
    if (sprites[i]) sprites[i]->SetColor(default_colors_[i]);
}

void AffectUnitsController::Describe(engine::ComponentType<AffectUnitsController>& type) {
  type.Field("affectType", &AffectUnitsController::affectType)
      .Field("unitRadius", &AffectUnitsController::unitRadius, kPositiveRadius)
      .Field("unitsCapacity", &AffectUnitsController::unitsCapacity, engine::kNonNegative)
      .Field("vfxBatcherTemplate", &AffectUnitsController::vfxBatcherTemplate)
      .Field("vfxEmitterAnchorType", &AffectUnitsController::vfxEmitterAnchorType)
      .Field("useDecal", &AffectUnitsController::useDecal)
      .Field("decalTemplate", &AffectUnitsController::decalTemplate)
      .Field("decalAnchorType", &AffectUnitsController::decalAnchorType)
      .Field("decalsPoolCapacity", &AffectUnitsController::decalsPoolCapacity, engine::ValueRange{0, 1000});
}

void AffectUnitsController::Initialize(const level::AnchorsContainer* anchors,
                                       terrain::TerrainFxController* fxController) {
  if (initialized_) Deinitialize();
  if (!std::isfinite(unitRadius) || unitRadius < kPositiveRadius.min)
    throw std::invalid_argument(engine::Format("Affect units controller '{0}': unitRadius must be a positive number (got {1})",
                                               GetGameObject().GetName(), unitRadius));
  anchors_ = anchors;
  fx_controller_ = fxController;
  if (useDecal) {
    decal_template_ = terrain::Decal::LoadTemplate(decalTemplate);
    decals_pool_id_ = engine::Format("{0} ({1})", GetGameObject().GetName(), GetInstanceId());
    decals_pool_ = foundation::PoolManagerExtensions::MakePool(
        framework::PoolManager::Instance(), decals_pool_id_, decal_template_->GetGameObjectPtr(),
        std::max<std::int32_t>(decalsPoolCapacity, 0));
  }
  if (batcher_template_ || !vfxBatcherTemplate.empty()) {
    auto source = batcher_template_ ? batcher_template_ : engine::LoadTemplate(vfxBatcherTemplate);
    auto made = engine::Instantiate(*source, &GetTransform());
    batcher_ = made ? made->GetComponent<foundation::ParticleSystemBatcher>() : nullptr;
    if (!batcher_)
      throw std::runtime_error(engine::Format("Affect units controller '{0}': template '{1}' has no ParticleSystemBatcher",
                                              GetGameObject().GetName(), vfxBatcherTemplate));
  }
  spawned_units_.clear();
  quiet_.valid = false;
  spawned_units_.reserve(static_cast<std::size_t>(std::max<std::int32_t>(unitsCapacity, 0)));
  initialized_ = true;
}

void AffectUnitsController::Deinitialize() {
  if (!initialized_) return;
  ClearUnits(true);
  for (const auto& decal : fading_decals_) {
    if (!engine::IsAlive(decal.get())) continue;
    decal->Deinitialize();
    engine::Destroy(decal->GetGameObject());
  }
  fading_decals_.clear();
  if (batcher_ && Usable(batcher_->GetGameObject())) engine::Destroy(batcher_->GetGameObject());
  batcher_.reset();
  if (decals_pool_) {
    framework::PoolManager::Instance().ClearPool(decals_pool_id_, true);
    decals_pool_.reset();
  }
  decal_template_.reset();
  anchors_ = nullptr;
  fx_controller_ = nullptr;
  initialized_ = false;
}

void AffectUnitsController::OnDisable() {
  // The emitters, the batch and the decals are children of this object: they go (or sleep) with
  // it, and a pool cannot take back an object that is being destroyed.
  spawned_units_.clear();
  quiet_.valid = false;
  fading_decals_.clear();
}

void AffectUnitsController::ReturnDecal(const std::shared_ptr<terrain::Decal>& decal) {
  if (!engine::IsAlive(decal.get())) return;
  decal->Deinitialize();
  foundation::ObjectCreator::DestroyObject(decal->GetGameObjectPtr(), decals_pool_);
}

void AffectUnitsController::RetireUnit(const Unit& unit, bool force, bool batcherAlive) {
  if (batcherAlive && unit.emitter && Usable(unit.emitter->GetGameObject())) batcher_->ReturnEmitter(unit.emitter);
  if (!unit.decal || !engine::IsAlive(unit.decal.get())) return;
  if (force) {
    ReturnDecal(unit.decal);
    return;
  }
  fading_decals_.push_back(unit.decal);
  std::weak_ptr<terrain::Decal> fading = unit.decal;
  unit.decal->FadeOut([this, fading] {
    const auto decal = fading.lock();
    if (!decal) return;
    std::erase(fading_decals_, decal);
    ReturnDecal(decal);
  });
}

void AffectUnitsController::ClearUnits(bool force) {
  // At a scene's end the batch and the emitters may already be gone with their parents.
  const bool batcherAlive = batcher_ && Usable(batcher_->GetGameObject());
  for (const Unit& unit : spawned_units_) RetireUnit(unit, force, batcherAlive);
  spawned_units_.clear();
  quiet_.valid = false;
}

float AffectUnitsController::Depth(level::AnchorType anchor) const {
  return anchors_ != nullptr && anchors_->Contains(anchor) ? anchors_->GetPositionZ(anchor) : 0.0f;
}

void AffectUnitsController::PlanUnits(const AffectList& activeAffects,
                                      const terrain::IMotionResolver& motionResolver) {
  planned_.clear();
  for (const auto& affect : activeAffects) {
    if (!affect || affect->AffectType() != affectType) continue;
    const IAffectZone* zone = KeptCast<IAffectZone>(*affect);
    if (zone == nullptr) continue;
    for (const auto& range : zone->RangesX()) {
      if (!range) continue;
      const float s1 = motionResolver.GetSplinePositionFromPositionX(range->MinValue() + unitRadius);
      const float s2 = motionResolver.GetSplinePositionFromPositionX(range->MaxValue() - unitRadius);
      for (const float s : AffectUnitSplinePositions(s1, s2, unitRadius))
        planned_.push_back(motionResolver.GetPositionOnSplineFromPositionX(motionResolver.ResolvePosition(s).x));
    }
  }
}

bool AffectUnitsController::StandingGround(const Unit& unit, bool batcherAlive, float emitterZ, float decalZ,
                                           engine::Vector2& ground) const {
  const engine::Transform& row = GetTransform();
  bool placed = false;
  // Each part that stands must stand on the same point as the other.
  const auto standsAt = [&](const engine::Transform& transform, float z) {
    if (transform.GetParent() != &row) return false;
    const engine::Vector3 at = transform.GetPosition();
    if (!engine::SameBits(at.z, z)) return false;
    if (placed) return engine::SameBits(engine::Vector2{at.x, at.y}, ground);
    ground = {at.x, at.y};
    placed = true;
    return true;
  };
  if (batcher_) {
    if (!batcherAlive || !unit.emitter || !Usable(unit.emitter->GetGameObject()) ||
        !standsAt(unit.emitter->GetTransform(), emitterZ))
      return false;
  } else if (unit.emitter) {
    return false;
  }
  if (useDecal && decal_template_) {
    if (!unit.decal || !engine::IsAlive(unit.decal.get()) || unit.decal->IsFading() ||
        !standsAt(unit.decal->GetTransform(), decalZ))
      return false;
  } else if (unit.decal) {
    return false;
  }
  return placed;
}

void AffectUnitsController::RefreshZones(const AffectList& activeAffects,
                                         const terrain::IMotionResolver& motionResolver) {
  if (!initialized_) return;
  if (!batcher_ && !decal_template_) {
    ClearUnits();
    return;
  }
  try {
    PlanUnits(activeAffects, motionResolver);
  } catch (...) {
    // A bad radius is found at the first range, before anything would have been laid.
    ClearUnits();
    throw;
  }
  const bool batcherAlive = batcher_ && Usable(batcher_->GetGameObject());
  const float emitterZ = Depth(vfxEmitterAnchorType);
  const float decalZ = Depth(decalAnchorType);
  engine::Transform& row = GetTransform();
  constexpr std::size_t kNone = static_cast<std::size_t>(-1);

  // Each planned unit takes the next unit of the last rows, in order, that stands on its point.
  // Most rebuilds add or drop a zone and leave the others' points as they were.
  previous_.swap(spawned_units_);
  spawned_units_.clear();
  kept_.assign(planned_.size(), kNone);
  if (!previous_.empty() && laid_chain_ == row.ChainStamp()) {
    std::size_t next = 0;
    for (std::size_t i = 0; i < planned_.size() && next < previous_.size(); ++i) {
      for (std::size_t k = next; k < previous_.size(); ++k) {
        engine::Vector2 ground;
        if (!StandingGround(previous_[k], batcherAlive, emitterZ, decalZ, ground) ||
            !engine::SameBits(ground, planned_[i]))
          continue;
        kept_[i] = k;
        next = k + 1;
        break;
      }
    }
  }
  // The rest go before any is laid, as a full rebuild lets them go, so the pools hand out the same.
  std::size_t unkept = 0;
  const auto retireUpTo = [&](std::size_t end) {
    for (; unkept < end; ++unkept) RetireUnit(previous_[unkept], false, batcherAlive);
  };
  for (const std::size_t k : kept_) {
    if (k == kNone) continue;
    retireUpTo(k);
    unkept = k + 1;
  }
  retireUpTo(previous_.size());

  for (std::size_t i = 0; i < planned_.size(); ++i) {
    const engine::Vector2 ground = planned_[i];
    if (kept_[i] != kNone) {
      // Set again so the local values are the ones a unit laid now gets; the bits rarely move.
      Unit& unit = previous_[kept_[i]];
      if (unit.emitter) unit.emitter->GetTransform().SetPosition({ground.x, ground.y, emitterZ});
      if (unit.decal) unit.decal->GetTransform().SetPosition({ground.x, ground.y, decalZ});
      spawned_units_.push_back(std::move(unit));
      continue;
    }
    auto emitter = batcher_ ? batcher_->GetEmitter() : nullptr;
    if (emitter) {
      emitter->GetTransform().SetParent(&row);
      emitter->GetTransform().SetPosition({ground.x, ground.y, emitterZ});
    }
    std::shared_ptr<terrain::Decal> decal;
    if (useDecal && decal_template_) {
      decal = foundation::ObjectCreator::CreateObject<terrain::Decal>(decal_template_->GetGameObjectPtr(), &row,
                                                                      decals_pool_, true);
      if (decal) {
        decal->GetTransform().SetPosition({ground.x, ground.y, decalZ});
        decal->Initialize(fx_controller_);
      }
    }
    if (emitter || decal) spawned_units_.push_back({emitter, decal});
  }
  previous_.clear();
  quiet_.valid = false;
  laid_chain_ = row.ChainStamp();
}

void AffectUnitsController::Reseat(engine::Transform& transform, Seat& seat, float z,
                                   const terrain::IMotionResolver& motionResolver, const terrain::UntouchedX& untouched) {
  if (seat.chainStamp != 0 && seat.settled && transform.ChainStamp() <= seat.chainStamp) {
    // The change moved neither sample the X reads, so the ground point is still the one placed.
    if (untouched.Holds(seat.x) && std::memcmp(&seat.placed.z, &z, sizeof z) == 0) return;
    // Nothing moved the chain since a drop that changed nothing: the X read back is the one read
    // then, and the same ground point would set the same local position again.
    const engine::Vector2 ground = motionResolver.GetPositionOnSplineFromPositionX(seat.x);
    const engine::Vector3 target{ground.x, ground.y, z};
    if (std::memcmp(&target, &seat.placed, sizeof target) == 0) return;
  }
  const float x = transform.GetPosition().x;
  const engine::Vector2 ground = motionResolver.GetPositionOnSplineFromPositionX(x);
  const engine::Vector3 target{ground.x, ground.y, z};
  const engine::Vector3 before = transform.GetLocalPosition();
  transform.SetPosition(target);
  const engine::Vector3 after = transform.GetLocalPosition();
  seat = {transform.ChainStamp(), x, target, std::memcmp(&before, &after, sizeof before) == 0};
}

// Inline: asked of every row with units at every ground refresh, and most often it holds.
inline bool AffectUnitsController::Quiet::Holds(const engine::Transform& row, float emitterDepth, float decalDepth,
                                               const terrain::UntouchedX& untouched) const {
  if (!valid || structure != engine::StructureChanges() || chain != row.ChainStamp() ||
      subtree != row.SubtreeStamp() || std::memcmp(&emitterDepth, &emitterZ, sizeof emitterZ) != 0 ||
      std::memcmp(&decalDepth, &decalZ, sizeof decalZ) != 0)
    return false;
  // Every X is untouched when none lies in (left, right] (a NaN bound holds none).
  if (!(untouched.left <= untouched.right)) return xs.empty();
  // No X is a NaN: a change wholly left or right of the row meets none, without a search.
  if (xs.empty() || untouched.right < xs.front() || untouched.left >= xs.back()) return true;
  const auto first = std::upper_bound(xs.begin(), xs.end(), untouched.left);
  return first == xs.end() || *first > untouched.right;
}

void AffectUnitsController::RefreshPositions(const terrain::IMotionResolver& motionResolver,
                                             const terrain::UntouchedX& untouched) {
  // Most controllers have no zone of their type standing: nothing to drop.
  if (spawned_units_.empty()) return;
  // Every unit is dropped onto the ground under its own X; over a smoothing's few samples most of
  // them stay where they are. The depths are the anchors' settings, which no unit's move touches.
  const float emitterZ = Depth(vfxEmitterAnchorType);
  const float decalZ = Depth(decalAnchorType);
  // The whole row stays as the last pass left it: see Quiet. Most refreshes end here, so the
  // unit walk is a call of its own.
  if (quiet_.Holds(GetTransform(), emitterZ, decalZ, untouched)) return;
  DropUnits(motionResolver, untouched, emitterZ, decalZ);
}

void AffectUnitsController::DropUnits(const terrain::IMotionResolver& motionResolver,
                                      const terrain::UntouchedX& untouched, float emitterZ, float decalZ) {
  const engine::Transform& row = GetTransform();
  // Most seats are left as they are: that test is made here, without a call per unit. It reads the
  // chain stamp in the same cases as Reseat's own first test, so the kept chain values are the same.
  const auto stays = [&untouched](const engine::Transform& transform, const Seat& seat, float z) {
    return seat.chainStamp != 0 && seat.settled && untouched.Holds(seat.x) &&
           std::memcmp(&seat.placed.z, &z, sizeof z) == 0 && transform.ChainStamp() <= seat.chainStamp;
  };
  // The unit's transform read inline; a unit off its object takes the checked call.
  const auto transformOf = [](const engine::Component& unit) -> engine::Transform& {
    engine::GameObject* object = unit.TryGetGameObject();
    return object != nullptr ? object->GetTransform() : unit.GetTransform();
  };
  // Whether the row will be quiet after this pass: every unit a direct child of the row, its seat
  // settled at its depth, its X a number.
  bool quiet = true;
  quiet_.xs.clear();
  const auto settles = [&](const engine::Transform& transform, const Seat& seat, float z) {
    quiet = quiet && transform.GetParent() == &row && seat.chainStamp != 0 && seat.settled && seat.x == seat.x &&
            std::memcmp(&seat.placed.z, &z, sizeof z) == 0 && transform.ChainStamp() <= seat.chainStamp;
    if (quiet) quiet_.xs.push_back(seat.x);
  };
  for (Unit& unit : spawned_units_) {
    if (unit.emitter) {
      engine::Transform& transform = transformOf(*unit.emitter);
      if (!stays(transform, unit.emitterSeat, emitterZ))
        Reseat(transform, unit.emitterSeat, emitterZ, motionResolver, untouched);
      settles(transform, unit.emitterSeat, emitterZ);
    }
    if (unit.decal && engine::IsAlive(unit.decal.get())) {
      engine::Transform& transform = transformOf(*unit.decal);
      if (!stays(transform, unit.decalSeat, decalZ)) Reseat(transform, unit.decalSeat, decalZ, motionResolver, untouched);
      settles(transform, unit.decalSeat, decalZ);
    }
  }
  quiet_.valid = quiet;
  if (!quiet) return;
  std::sort(quiet_.xs.begin(), quiet_.xs.end());
  quiet_.structure = engine::StructureChanges();
  quiet_.chain = row.ChainStamp();
  quiet_.subtree = row.SubtreeStamp();
  quiet_.emitterZ = emitterZ;
  quiet_.decalZ = decalZ;
}

void AffectsVisualizer::Describe(engine::ComponentType<AffectsVisualizer>& type) {
  type.Field("affectUnitControllers", &AffectsVisualizer::affectUnitControllers);
}

void AffectsVisualizer::Initialize(terrain::IReadOnlyTerrainEvents& terrainEvents,
                                   const terrain::IMotionResolver& motionResolver,
                                   terrain::TerrainFxController* fxController) {
  Deinitialize();
  terrain_events_ = &terrainEvents;
  motion_resolver_ = &motionResolver;
  refreshed_token_ = terrainEvents.SubscribeOnTerrainRefreshed(
      [this](terrain::TerrainRefreshData& change) { RefreshPositions(change); });
  for (const auto& controller : affectUnitControllers) {
    if (controller) controller->Initialize(anchors_, fxController);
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

void AffectsVisualizer::RefreshPositions(const terrain::TerrainRefreshData& change) {
  if (motion_resolver_ == nullptr) return;
  // Most refreshes find no zone standing: then what the change left untouched is not asked. A row
  // without units would drop nothing, so it is not called; the first row with units asks.
  terrain::UntouchedX untouched;
  bool asked = false;
  for (const auto& controller : affectUnitControllers) {
    if (!controller || controller->SpawnedUnits().empty()) continue;
    if (!asked) {
      untouched = motion_resolver_->UntouchedByChange(change);
      asked = true;
    }
    controller->RefreshPositions(*motion_resolver_, untouched);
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
  engine::ComponentRegistry::RegisterOnce<AffectDecal>("AffectDecal");
  engine::ComponentRegistry::RegisterOnce<AffectsSoundPlayer>("AffectsSoundPlayer");
}

}  // namespace quillmoor::weapons
