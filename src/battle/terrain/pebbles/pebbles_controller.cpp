/*
 * Scatters pooled pebbles along the ground at random gaps and keeps them fitted when the ground
 * changes. Initialize checks the settings, loads the template, fills the configured stretch and
 * then subscribes to terrain refreshes. Each pebble remembers the range of spline points it
 * covers, and a refresh uses that range to find the pebbles it touches. If the ground's total
 * length changed enough, those pebbles are replaced, otherwise they are just set back on the
 * surface. The resolver, spline and event hub are held as plain pointers, so they must outlive the
 * run up to Deinitialize.
 */
#include "battle/terrain/pebbles/pebbles_controller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"

namespace quillmoor::terrain {

// ---- Pebble

void Pebble::Describe(engine::ComponentType<Pebble>& type) {
  type.Field("spriteRenderer", &Pebble::spriteRenderer).Field("resolver", &Pebble::resolver).Field("renderer", &Pebble::renderer);
}

// Has to run before Regenerate, which uses the contour height stored here to set the sprite's
// depth.
void Pebble::Initialize(float splineTf, float worldPositionZ, IMotionResolver& motionResolver,
                        float terrainContourHeight, TerrainFxController* fxController) {
  terrain_contour_height_ = terrainContourHeight;
  if (auto* placing = resolver.Get()) placing->Initialize(splineTf, worldPositionZ, motionResolver);
  fx_controller_ = fxController;
  auto* own = renderer.Get();
  // A renderer is handed to the effects controller only if it has a first material. The flag
  // remembers the outcome, so Deinitialize removes just what was added.
  registered_ = fxController != nullptr && own != nullptr && !own->GetSharedMaterials().empty() &&
                own->GetSharedMaterials().front() != nullptr;
  if (registered_) fxController->AddRenderer(std::static_pointer_cast<engine::Renderer>(own->shared_from_this()));
}

// Clearing the flag makes a second call do nothing.
void Pebble::Deinitialize() {
  if (registered_ && fx_controller_ != nullptr) fx_controller_->RemoveRenderer(renderer.Get());
  registered_ = false;
  fx_controller_ = nullptr;
}

// Moves and turns the pebble on the changed ground but leaves its sprite, scale and point range
// alone. A pebble whose resolver was never initialised is skipped.
void Pebble::RealignToTerrain() {
  if (auto* placing = resolver.Get(); placing != nullptr && placing->IsInitialized()) {
    placing->AutoAdjustPosition();
    placing->AutoAdjustRotation();
  }
}

// Without a sprite the object keeps the texture it already has, be it the template's or one from
// earlier use.
void Pebble::Regenerate(const std::shared_ptr<engine::Texture>& sprite, float scale, engine::Color color) {
  auto* own = spriteRenderer.Get();
  if (own == nullptr) return;
  if (sprite) own->SetTexture(sprite);
  own->SetColor(color);
  // Read after the texture is set, so a size that follows the texture is the new one.
  const engine::Vector2 size = own->GetSize();
  // Half sizes after scaling: a 2 by 1 sprite at scale 0.5 gives 0.5 and 0.25. CreatePebble uses
  // the x value to find the spline points covered.
  SpriteExtents = {0.5f * size.x * scale, 0.5f * size.y * scale};
  engine::Transform& transform = own->GetTransform();
  const engine::Vector3 localScale = transform.GetLocalScale();
  transform.SetLocalScale({scale, scale, localScale.z});
  engine::Vector3 local = transform.GetLocalPosition();
  // Lowers the sprite by its half height plus the contour height. With a half height of 0.25 and a
  // contour of 0.1 the local y is -0.35, which puts the top edge of a centred sprite 0.1 below the
  // parent's origin.
  local.y = -(SpriteExtents.y + terrain_contour_height_);
  transform.SetLocalPosition(local);
}

// ---- Controller

void PebblesController::Describe(engine::ComponentType<PebblesController>& type) {
  // These ranges check one field at a time; that the smallest gap doesn't exceed the largest is
  // checked in Initialize.
  constexpr engine::ValueRange kPositive{1e-6, engine::kUnbounded};
  type.Field("battleGround", &PebblesController::battle_ground_)
      .Field("pebbleTemplate", &PebblesController::pebbleTemplate)
      .Field("pebbleSprites", &PebblesController::pebbleSprites)
      .Field("pebbleColor", &PebblesController::pebbleColor)
      // A gap of 0 or less would never leave the interval.
      .Field("pebbleMinXInterval", &PebblesController::pebbleMinXInterval, kPositive)
      .Field("pebbleMaxXInterval", &PebblesController::pebbleMaxXInterval, kPositive)
      .Field("pebbleMinScale", &PebblesController::pebbleMinScale, engine::kNonNegative)
      .Field("pebbleMaxScale", &PebblesController::pebbleMaxScale, engine::kNonNegative)
      .Field("distanceXToRefreshNearbyPebbles", &PebblesController::distanceXToRefreshNearbyPebbles, engine::kNonNegative)
      .Field("terrainFillStartPercentage", &PebblesController::terrainFillStartPercentage, engine::kUnitInterval)
      .Field("terrainFillEndPercentage", &PebblesController::terrainFillEndPercentage, engine::kUnitInterval)
      .Field("terrainContourHeight", &PebblesController::terrainContourHeight)
      .Field("pebbleAnchorType", &PebblesController::pebbleAnchorType)
      .Field("minTerrainDeltaYToUpdate", &PebblesController::minTerrainDeltaYToUpdate, engine::kNonNegative)
      .Field("minTerrainDeltaDistanceToRebuild", &PebblesController::minTerrainDeltaDistanceToRebuild, engine::kNonNegative)
      .Field("initializeOnStart", &PebblesController::initializeOnStart);
}

void PebblesController::Initialize(IMotionResolver& terrainMotionResolver, TerrainSpline& terrainSpline,
                                   ITerrainEvents& terrainEvents, const ColorScheme* colorScheme,
                                   TerrainFxController* fxController, const level::AnchorsContainer* anchors) {
  if (IsInitialized()) Deinitialize();
  // Written as a negation so that a NaN gap is refused as well. The checks come before the new
  // resolver, spline and hub are stored, so a throw leaves none of them held.
  if (!(pebbleMinXInterval > 0.0f) || pebbleMaxXInterval < pebbleMinXInterval)
    throw std::invalid_argument("Pebbles need 0 < pebbleMinXInterval <= pebbleMaxXInterval");
  template_ = engine::LoadTemplate(pebbleTemplate);
  if (!template_ || !template_->GetComponent<Pebble>())
    throw engine::ContentError(pebbleTemplate, "the pebble template has no Pebble");
  sprites_.clear();
  for (const auto& name : pebbleSprites) sprites_.push_back(engine::Texture::Get(name));
  resolver_ = &terrainMotionResolver;
  spline_ = &terrainSpline;
  terrain_events_ = &terrainEvents;
  fx_controller_ = fxController;
  anchors_ = anchors;
  // A colour scheme overwrites the configured colour, and the new value stays in the field for
  // later runs without a scheme.
  if (colorScheme != nullptr) pebbleColor = colorScheme->PebblesColor();
  const float total = resolver_->TotalSplineDistance();
  FillInterval(resolver_->GetSplinePosition(terrainFillStartPercentage),
               resolver_->GetSplinePosition(terrainFillEndPercentage));
  last_terrain_distance_ = total;
  // Subscribed last, so the first refresh finds the pebbles placed and the length to compare with
  // already set.
  refreshed_token_ =
      terrainEvents.SubscribeOnTerrainRefreshed([this](TerrainRefreshData& data) { OnTerrainRefreshed(data); });
}

// Unsubscribes first, so no refresh can reach pebbles that are being let go. The null hub marks
// this as done, which lets OnDestroy follow an explicit call without unsubscribing twice.
void PebblesController::Deinitialize() {
  if (terrain_events_ != nullptr) terrain_events_->UnsubscribeOnTerrainRefreshed(refreshed_token_);
  terrain_events_ = nullptr;
  refreshed_token_ = 0;
  for (auto& pebble : pebbles_) pebble->Deinitialize();
  pebbles_.clear();
}

void PebblesController::OnDestroy() { Deinitialize(); }

void PebblesController::Start() {
  if (!initializeOnStart) return;
  BattleGround* ground = battle_ground_.Get();
  if (ground == nullptr) {
    engine::LogWarning("Pebbles have no battle ground: none placed");
    return;
  }
  // The ground is built first because the terrain, its spline and its resolver are read from it
  // right after.
  ground->Build();
  TerrainController* terrain = ground->Terrain();
  if (terrain == nullptr || terrain->Spline() == nullptr) return;
  Initialize(terrain->GetMotionResolver(), *terrain->Spline(), ground->GetTerrainEvents(), ground->GetColorScheme(),
             terrain->FxController());
}

float PebblesController::Gap() const { return engine::Random::Range(pebbleMinXInterval, pebbleMaxXInterval); }

// Works outwards from the middle, with a fresh random gap for each side and step. With gaps of 2
// between 0 and 10 the first pair is 4 and 6, then 2 and 8; the next pair, 0 and 10, lies on the
// ends, which are excluded, so the loop stops. If one side runs out first, the other carries on
// alone. An interval narrower than the first gap gets no pebble.
void PebblesController::FillInterval(float start, float end) {
  if (!(pebbleMinXInterval > 0.0f)) return;  // never loop for ever on a bad gap
  const float middle = 0.5f * (start + end);
  const float gap = Gap();
  float left = middle - 0.5f * gap;
  float right = middle + 0.5f * gap;
  while (true) {
    if (left > start) {
      CreatePebble(left);
    } else if (!(right < end)) {
      break;
    }
    if (right < end) CreatePebble(right);
    left -= Gap();
    right += Gap();
  }
}

// The order matters: placing first, then the random look, then the point range, which needs the
// sprite's extents from Regenerate.
void PebblesController::CreatePebble(float distance) {
  auto object = foundation::ObjectCreator::CreateObject(template_, &GetTransform(), foundation::PoolHolder::GameplayPool());
  auto pebble = object ? object->GetComponent<Pebble>() : nullptr;
  if (!pebble) return;
  // Without anchors, or without one of the configured type, pebbles sit at depth 0.
  const float z =
      anchors_ != nullptr && anchors_->Contains(pebbleAnchorType) ? anchors_->GetPositionZ(pebbleAnchorType) : 0.0f;
  pebble->Initialize(resolver_->GetSplineTF(distance), z, *resolver_, terrainContourHeight, fx_controller_);
  const auto& sprite = sprites_.empty()
                           ? std::shared_ptr<engine::Texture>()
                           : sprites_[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(sprites_.size())))];
  pebble->Regenerate(sprite, engine::Random::Range(pebbleMinScale, pebbleMaxScale), pebbleColor);
  const int last = spline_->SplinePointsCount() - 1;
  const float lowDistance = distance - pebble->SpriteExtents.x;
  const float highDistance = distance + pebble->SpriteExtents.x;
  // Takes the outer point on each side, so the range covers the whole sprite. With points 1 apart
  // from 0, a pebble at 5.3 with a half width of 0.5 spans 4.8 to 5.8 and gets points 4 to 6. Ends
  // beyond the ground take the first or last point without a lookup.
  pebble->StartIndex = lowDistance <= 0.0f ? 0 : std::clamp(spline_->GetPointIndicesFromDistance(lowDistance).first, 0, last);
  pebble->EndIndex = highDistance >= spline_->TotalSplineDistance()
                         ? last
                         : std::clamp(spline_->GetPointIndicesFromDistance(highDistance).second, 0, last);
  pebbles_.push_back(std::move(pebble));
}

void PebblesController::RemovePebble(std::size_t index) {
  // The copy keeps the pebble alive once its list entry is gone. It is deinitialised before going
  // back to the pool, so the effects controller doesn't keep the renderer of a pooled object.
  auto pebble = pebbles_[index];
  pebbles_.erase(pebbles_.begin() + static_cast<std::ptrdiff_t>(index));
  pebble->Deinitialize();
  foundation::ObjectCreator::DestroyObject(pebble->GetGameObjectPtr(), foundation::PoolHolder::GameplayPool());
}

void PebblesController::OnTerrainRefreshed(TerrainRefreshData& refreshData) {
  filtered_.clear();
  // Only height changes count; a point that moved sideways alone is ignored.
  for (const auto& point : refreshData.ControlPoints())
    if (std::fabs(point.OldPosition.y - point.NewPosition.y) >= minTerrainDeltaYToUpdate) filtered_.push_back(point);
  // Leaves the remembered length untouched, so a length change seen here still counts at the next
  // refresh that gets past this check.
  if (filtered_.empty()) return;
  const auto& points = spline_->SplinePoints();
  const int count = static_cast<int>(points.size());
  if (count == 0) return;
  // Widen by the search width on either side.
  int first = std::clamp(filtered_.front().Index, 0, count - 1);
  const float leftX = points[static_cast<std::size_t>(first)].Position.x - distanceXToRefreshNearbyPebbles;
  while (first > 0 && std::fabs(points[static_cast<std::size_t>(first - 1)].Position.x - leftX) < distanceXToRefreshNearbyPebbles)
    --first;
  int last = std::clamp(filtered_.back().Index, 0, count - 1);
  const float rightX = points[static_cast<std::size_t>(last)].Position.x + distanceXToRefreshNearbyPebbles;
  while (last + 1 < count &&
         std::fabs(points[static_cast<std::size_t>(last + 1)].Position.x - rightX) < distanceXToRefreshNearbyPebbles)
    ++last;
  if (first > last) std::swap(first, last);

  const float total = spline_->TotalSplineDistance();
  // Both ranges include their ends: a pebble on points 4 to 6 is touched by a change on 6 to 9,
  // one on 4 to 5 is not.
  const auto overlaps = [&](const Pebble& pebble) { return pebble.StartIndex <= last && pebble.EndIndex >= first; };
  // A different length shifts distances along the ground, so the touched pebbles are replaced
  // instead of being realigned where they were.
  if (std::fabs(total - last_terrain_distance_) >= minTerrainDeltaDistanceToRebuild) {
    // Goes from the back because RemovePebble erases: entries still to be visited keep their
    // indices.
    for (std::size_t i = pebbles_.size(); i-- > 0;)
      if (overlaps(*pebbles_[i])) RemovePebble(i);
    // Done after the removal, so new pebbles don't join the ones they replace. They get new random
    // gaps, sprites and scales.
    FillInterval(points[static_cast<std::size_t>(first)].Distance, points[static_cast<std::size_t>(last)].Distance);
    ++rebuilds_;
  } else {
    for (const auto& pebble : pebbles_)
      if (overlaps(*pebble)) pebble->RealignToTerrain();
    ++reseats_;
  }
  // The next comparison is with this length, not with the length at the last rebuild.
  last_terrain_distance_ = total;
}

// Has to run before a controller is initialised, since that loads a template and looks for a
// Pebble on it.
void RegisterPebblesComponents() {
  engine::ComponentRegistry::RegisterOnce<Pebble>("Pebble");
  engine::ComponentRegistry::RegisterOnce<PebblesController>("PebblesController");
}

}  // namespace quillmoor::terrain
