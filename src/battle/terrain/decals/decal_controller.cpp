/*
 * Creates decals when terrain events ask for them and removes them again by fading. Spawn puts
 * each decal at the end of active_decals_, so the list runs from oldest to newest, and the
 * clean-up passes rely on that order. A new decal fades its close neighbours; a turn start fades
 * decals with nothing under them and then the oldest above the limit. A fading decal stays in the
 * list until its completion callback reaches DestroyDecal, which resets it and pools or destroys
 * its object. Lines still being drawn are also held by id in active_line_decals_.
 */
#include "battle/terrain/decals/decal_controller.h"

#include <algorithm>
#include <iterator>

#include "battle/level/level_flow_events.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"

namespace quillmoor::terrain {

using engine::Vector3;

void DecalController::Describe(engine::ComponentType<DecalController>& type) {
  type.Field("maxDecalsCount", &DecalController::max_decals_count_)
      .Field("contactFilter", &DecalController::contact_filter_)
      .Field("nearbyDecalsCleanUpThreshold", &DecalController::nearby_decals_clean_up_threshold_);
}

// Keeps plain pointers to both event sources, the colour scheme and the lighting controller, so
// these must outlive the controller's use of them, up to Deinitialize or OnDestroy.
void DecalController::Initialize(level::IReadOnlyLevelFlowEvents& levelFlowEvents,
                                 IReadOnlyTerrainEvents& terrainEvents, const ColorScheme* colorScheme,
                                 TerrainFxController* fxController,
                                 std::shared_ptr<foundation::IUpdaterService> updaterService) {
  // Starting again drops the old subscriptions and destroys the old decals first. It has to happen
  // before pool_ is assigned, so that those decals go back to the pool they came from.
  Deinitialize();
  level_flow_events_ = &levelFlowEvents;
  terrain_events_ = &terrainEvents;
  color_scheme_ = colorScheme;
  fx_controller_ = fxController;
  updater_service_ = std::move(updaterService);
  pool_ = UsePooling ? foundation::PoolHolder::GameplayPool() : nullptr;
  active_decals_.clear();
  active_line_decals_.clear();
  decal_created_token_ =
      terrain_events_->SubscribeOnDecalCreated([this](const DecalData& data) { OnDecalCreated(data); });
  line_started_token_ = terrain_events_->SubscribeOnLineDecalStarted(
      [this](const LineDecalStartData& data) { OnLineDecalStarted(data); });
  line_ended_token_ =
      terrain_events_->SubscribeOnLineDecalEnded([this](const LineDecalEndData& data) { OnLineDecalEnded(data); });
  turn_started_token_ = level_flow_events_->SubscribeOnTurnStarted([this](vehicles::VehicleEntity&) { OnTurnStarted(); });
}

void DecalController::Deinitialize() {
  // Comes first so that no event can create a decal while the existing ones are being destroyed.
  Unsubscribe();
  DestroyAllDecals();
  engine::Tweens::Kill(static_cast<const void*>(this));
  color_scheme_ = nullptr;
  fx_controller_ = nullptr;
}

void DecalController::Unsubscribe() {
  if (terrain_events_ != nullptr) {
    terrain_events_->UnsubscribeOnDecalCreated(decal_created_token_);
    terrain_events_->UnsubscribeOnLineDecalStarted(line_started_token_);
    terrain_events_->UnsubscribeOnLineDecalEnded(line_ended_token_);
  }
  if (level_flow_events_ != nullptr) level_flow_events_->UnsubscribeOnTurnStarted(turn_started_token_);
  // Clearing the pointers makes a second call do nothing, as when OnDestroy follows Deinitialize.
  terrain_events_ = nullptr;
  level_flow_events_ = nullptr;
}

void DecalController::OnDestroy() {
  // Torn down without Deinitialize: the decals, our children, go with us, so they are only let go
  // of (the pool drops destroyed copies by itself).
  Unsubscribe();
  auto decals = std::move(active_decals_);
  active_decals_.clear();
  active_line_decals_.clear();
  for (const auto& decal : decals) decal->Deinitialize();
  engine::Tweens::Kill(static_cast<const void*>(this));
}

// The one path by which decals are created. It throws on a null template or a failed creation,
// before anything has been added to the list.
template <class T>
std::shared_ptr<T> DecalController::Spawn(const std::shared_ptr<T>& decalTemplate, Vector3 position, Vector3 scale) {
  if (!decalTemplate) throw TerrainException("Decal template is null.");
  auto decal =
      foundation::ObjectCreator::CreateObject<T>(decalTemplate->GetGameObjectPtr(), &GetTransform(), pool_, true);
  if (!decal) throw TerrainException("Decal could not be created from its template.");
  engine::Transform& transform = decal->GetTransform();
  // Placed and scaled before Initialize, which may spawn a particle effect on this transform.
  transform.SetPosition(position);
  transform.SetLocalScale(scale * DefaultScaleCoefficient);
  if constexpr (std::is_same_v<T, LineDecal>) decal->SetUpdaterService(updater_service_);
  // Initialize must precede ApplyColorScheme: a Decal records its authored colours here, and after
  // tinting it would record the scheme's colours instead and restore those later.
  decal->Initialize(fx_controller_);
  decal->ApplyColorScheme(color_scheme_);
  active_decals_.push_back(decal);
  return decal;
}

std::shared_ptr<Decal> DecalController::CreateDecal(const std::shared_ptr<Decal>& decalTemplate, Vector3 position,
                                                    Vector3 scale) {
  return Spawn(decalTemplate, position, scale);
}

std::shared_ptr<LineDecal> DecalController::CreateLineDecal(const std::shared_ptr<LineDecal>& decalTemplate,
                                                            Vector3 position, Vector3 scale) {
  return Spawn(decalTemplate, position, scale);
}

// Pass a pointer the caller holds itself, not a reference to an element of active_decals_: the
// erase shifts that list, and `target` is still used afterwards.
void DecalController::DestroyDecal(const std::shared_ptr<BaseDecal>& target, bool removeFromList) {
  if (!target) return;
  if (removeFromList) std::erase(active_decals_, target);
  // A line faded while still being drawn must not be found by its end request once pooled.
  std::erase_if(active_line_decals_, [&](const auto& entry) { return entry.second == target; });
  // Resets the decal before its object is handed to the pool, so no fade or tint carries over to
  // the next use.
  target->Deinitialize();
  engine::GameObject* object = target->TryGetGameObject();
  if (!engine::IsAlive(object)) return;
  // A decal that is off (its scene tearing down around it, or the terrain switched off) cannot
  // be moved back into the pool, so it goes for good.
  if (target->IsActiveAndEnabled())
    foundation::ObjectCreator::DestroyObject(target->GetGameObjectPtr(), pool_);
  else
    engine::Destroy(*object);
}

void DecalController::DestroyAllDecals() {
  auto decals = std::move(active_decals_);
  active_decals_.clear();
  // The list has already been moved out, so there is nothing to remove from it and the loop is not
  // disturbed by erasures.
  for (const auto& decal : decals) DestroyDecal(decal, false);
  active_line_decals_.clear();
}

void DecalController::FadeOutDecal(const std::shared_ptr<BaseDecal>& target) {
  if (!target || target->IsFading()) return;
  // The callback holds the decal weakly, because the decal's own tween stores it and a shared
  // pointer would let the decal keep itself alive. If the decal is gone by then, nothing happens.
  target->FadeOut([this, weak = std::weak_ptr<BaseDecal>(target)] {
    if (auto decal = weak.lock()) DestroyDecal(decal, true);
  });
}

// A decal waiting out its delay does not count as fading, so a clean-up pass can still fade it
// sooner. Destroying it then cancels the waiting call, since Decal::Deinitialize kills the tweens
// under its id.
void DecalController::FadeOutDecalWithDelay(const std::shared_ptr<BaseDecal>& target, float delay) {
  if (!target || target->IsFading()) return;
  target->FadeOutWithDelay(delay, [this, weak = std::weak_ptr<BaseDecal>(target)] {
    if (auto decal = weak.lock()) DestroyDecal(decal, true);
  });
}

void DecalController::OnDecalCreated(const DecalData& data) {
  auto decal = CreateDecal(data.DecalTemplate(), data.Position(), data.Scale());
  CleanUpNearbyDecals(*decal);
  // Without a delay the decal stays until a clean-up pass or teardown removes it.
  if (data.DelayToDestroy()) FadeOutDecalWithDelay(decal, *data.DelayToDestroy());
}

void DecalController::OnLineDecalStarted(const LineDecalStartData& data) {
  auto line = CreateLineDecal(data.DecalTemplate(), data.Position(), Vector3::One());
  // Ids are unique among running lines; a reused one ends the line that had it.
  if (auto previous = active_line_decals_.find(data.Id()); previous != active_line_decals_.end())
    previous->second->StopBuilding();
  active_line_decals_[data.Id()] = line;
  line->StartBuilding(data.FollowTarget());
}

void DecalController::OnLineDecalEnded(const LineDecalEndData& data) {
  auto found = active_line_decals_.find(data.Id());
  // An unknown id is normal here: the line may have been destroyed already, which removes its
  // entry.
  if (found == active_line_decals_.end()) return;
  found->second->StopBuilding();
  active_line_decals_.erase(found);
}

void DecalController::OnTurnStarted() {
  CleanUpRedundantDecals();
  CleanUpExcessiveDecals();
}

void DecalController::CleanUpNearbyDecals(const BaseDecal& newDecal) {
  const Vector3 centre = newDecal.GetTransform().GetPosition();
  // The near ones first, newest first: a fade may end a decal, so none starts during the walk
  // (and the list is not copied for every crater).
  std::vector<std::shared_ptr<BaseDecal>> nearby;
  for (auto it = active_decals_.rbegin(); it != active_decals_.rend(); ++it) {
    // The new decal is already in the list, because Spawn added it, so it has to be skipped or it
    // would fade itself.
    const auto& decal = *it;
    // One already fading would ignore the request: its place need not be looked up.
    if (decal.get() == &newDecal || !decal->EnableCleanupByNearbyDecals() || decal->IsFading()) continue;
    // The limit is inclusive and the distance counts all three axes: an offset of (3, 4, 0) is 5
    // long and still fades at a threshold of 5.
    if ((decal->GetTransform().GetPosition() - centre).Magnitude() <= nearby_decals_clean_up_threshold_)
      nearby.push_back(decal);
  }
  for (const auto& decal : nearby) FadeOutDecal(decal);
}

void DecalController::CleanUpRedundantDecals() {
  // Works on a copy, since a fade that ends at once would erase from active_decals_ during the
  // walk.
  const auto decals = active_decals_;
  for (auto it = decals.rbegin(); it != decals.rend(); ++it)
    if ((*it)->GetIntersectingObjectsCount(contact_filter_) == 0) FadeOutDecal(*it);
}

// Fades the oldest decals above the limit: with 12 in the list and a limit of 10, the first 2.
// Decals already fading still count, so when those 2 are fading already, the requests are ignored
// and no others are taken in their place.
void DecalController::CleanUpExcessiveDecals() {
  const auto count = static_cast<std::int64_t>(active_decals_.size());
  // Signed arithmetic lets the difference go below zero when there is room left. A negative limit
  // is treated as 0, which fades every decal.
  const std::int64_t excess = count - std::max<std::int64_t>(max_decals_count_, 0);
  if (excess <= 0) return;
  const std::vector<std::shared_ptr<BaseDecal>> oldest(active_decals_.begin(), active_decals_.begin() + excess);
  for (const auto& decal : oldest) FadeOutDecal(decal);
}

}  // namespace quillmoor::terrain
