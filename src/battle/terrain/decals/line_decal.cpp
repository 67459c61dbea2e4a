/*
 * Runs the life of a line decal: Initialize collapses the line onto the decal's position and joins
 * the updater, StartBuilding gives it a target, and CustomUpdate then drags the last point along
 * and adds points by distance travelled. StopBuilding freezes the shape, FadeOut tweens the
 * colours, and Deinitialize undoes the registration, the tween and the colour changes so that the
 * same object can be initialised again. The renderer is optional throughout; without it the
 * distance and point count are still tracked.
 */
#include "battle/terrain/decals/line_decal.h"

#include <algorithm>

#include "battle/terrain/decals/decal_line_renderer.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_types.h"
#include "engine/scene/serialization.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::terrain {

using engine::Color;
using engine::Vector3;

namespace {

constexpr const char* kMainTexProperty = "_MainTex";

}  // namespace

// Loading errors are rethrown as TerrainException with the template's name in the message; a null
// object is reported like a missing component.
std::shared_ptr<LineDecal> LineDecal::LoadTemplate(std::string_view name) {
  std::shared_ptr<engine::GameObject> object;
  try {
    object = engine::LoadTemplate(name);
  } catch (const std::exception& error) {
    throw TerrainException(std::string("Decal template '") + std::string(name) + "' cannot be loaded: " + error.what());
  }
  auto component = object ? object->GetComponent<LineDecal>() : nullptr;
  if (!component) throw TerrainException(std::string("Decal template '") + std::string(name) + "' has no LineDecal");
  return component;
}

void LineDecal::Describe(engine::ComponentType<LineDecal>& type) {
  DescribeDecal(type);
  type.Field("lineTexture", &LineDecal::line_texture_)
      .Field("lineRenderer", &LineDecal::line_renderer_)
      .Field("newPointDistanceDelta", &LineDecal::new_point_distance_delta_);
}

// The transform must already be in place: its position seeds the points and the first distance
// measurement.
void LineDecal::Initialize(TerrainFxController* fxController) {
  const Vector3 position = GetTransform().GetPosition();
  if (line_renderer_) {
    // Taken once per object, so a later Initialize cannot mistake faded colours for the authored
    // ones.
    if (!authored_colors_taken_) {
      authored_colors_taken_ = true;
      authored_start_color_ = line_renderer_->GetStartColor();
      authored_end_color_ = line_renderer_->GetEndColor();
    }
    if (!line_renderer_property_block_)
      line_renderer_property_block_ = std::make_unique<engine::MaterialPropertyBlock>();
    // The renderer's current block is fetched first, so that setting the texture keeps its other
    // properties.
    line_renderer_->GetPropertyBlock(*line_renderer_property_block_);
    line_renderer_property_block_->SetTexture(kMainTexProperty, line_texture_);
    line_renderer_->SetPropertyBlock(*line_renderer_property_block_);
    line_renderer_->SetPositionCount(DefaultPointsCount);
    for (int i = 0; i < DefaultPointsCount; ++i) line_renderer_->SetPosition(i, position);
  }
  points_count_ = DefaultPointsCount;
  last_target_position_ = position;
  current_distance_to_create_point_ = new_point_distance_delta_;
  overlap_results_.reserve(1);
  // A service set beforehand wins. Do not swap it while registered, because Deinitialize
  // unregisters from whichever service is held at that time.
  if (!updater_service_) updater_service_ = foundation::CachedServices::Updater();
  if (updater_service_ && !registered_for_updates_) {
    updater_service_->Register(std::dynamic_pointer_cast<LineDecal>(shared_from_this()));
    registered_for_updates_ = true;
  }
  BaseDecal::Initialize(fxController);
}

void LineDecal::Deinitialize() {
  BaseDecal::Deinitialize();
  StopBuilding();
  // Both kinds of fade carry this object as their id, so one call ends either. It comes before the
  // colours are restored, or a later fade step could overwrite them.
  engine::Tweens::Kill(static_cast<const void*>(this));
  if (updater_service_ && registered_for_updates_)
    updater_service_->Unregister(std::dynamic_pointer_cast<LineDecal>(shared_from_this()));
  registered_for_updates_ = false;
  if (line_renderer_ && authored_colors_taken_) {
    line_renderer_->SetStartColor(authored_start_color_);
    line_renderer_->SetEndColor(authored_end_color_);
  }
  fade_tween_ = engine::Tween();
  fading_ = false;
}

// The fade's step function holds a raw pointer to this object, so the tween must not outlive it.
void LineDecal::OnDestroy() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  registered_for_updates_ = false;  // the updater drops released listeners on its own
}

// Only the target changes: the points and the distance left carry on from their present state, so
// a fresh line needs Initialize first.
void LineDecal::StartBuilding(engine::Handle<engine::Transform> target) {
  follow_transform_ = target;
  is_following_target_ = true;
}

void LineDecal::StopBuilding() {
  follow_transform_.Reset();
  is_following_target_ = false;
}

void LineDecal::CustomUpdate(float /*deltaTime*/) {
  if (!is_following_target_) return;
  auto target = follow_transform_.Lock();
  if (!target) {
    // The followed object is gone: the line ends where it was last seen.
    StopBuilding();
    return;
  }
  const Vector3 p = target->GetPosition();
  // With a delta of 100 and a target moving 60 per call from 0, the distance left goes 100, 40,
  // -20. The third call adds a point: the old end stays at 120 and the new one goes to 180.
  // last_target_position_ is left at 120 there, so the step of that call is counted in the next
  // one. A delta of zero or less adds a point at every call.
  if (current_distance_to_create_point_ > 0) {
    current_distance_to_create_point_ -= (p - last_target_position_).Magnitude();
    last_target_position_ = p;
  } else {
    current_distance_to_create_point_ = new_point_distance_delta_;
    ++points_count_;
    if (line_renderer_) line_renderer_->SetPositionCount(points_count_);
  }
  if (line_renderer_ && line_renderer_->GetPositionCount() > 0)
    line_renderer_->SetPosition(line_renderer_->GetPositionCount() - 1, p);
}

int LineDecal::GetIntersectingObjectsCount(const engine::ContactFilter2D& contactFilter) {
  int found = 0;
  if (line_renderer_ && line_renderer_->GetPositionCount() > 1) {
    // Only the two ends span the box; the points between them have no influence on it.
    const Vector3 first = line_renderer_->GetPosition(0);
    const Vector3 last = line_renderer_->GetPosition(line_renderer_->GetPositionCount() - 1);
    found = engine::PhysicsWorld::OverlapArea({first.x, first.y}, {last.x, last.y}, contactFilter, overlap_results_);
  } else {
    const Vector3 position = GetTransform().GetPosition();
    found = engine::PhysicsWorld::OverlapPoint({position.x, position.y}, contactFilter, overlap_results_);
  }
  return std::min(found, 1);
}

void LineDecal::FadeOut(FadeCallback onComplete) {
  // A repeated call neither restarts the fade nor keeps its callback. The flag stays set after the
  // fade ends, until Deinitialize clears it.
  if (fading_) return;
  fading_ = true;
  if (!line_renderer_) {
    // Nothing to fade: finish after the fade's duration all the same.
    fade_tween_ = engine::Tweens::DelayedCall(
                      fade_duration_,
                      [onComplete = std::move(onComplete)] {
                        if (onComplete) onComplete();
                      },
                      false)
                      .SetId(static_cast<const void*>(this));
    return;
  }
  const Color fromStart = line_renderer_->GetStartColor();
  const Color fromEnd = line_renderer_->GetEndColor();
  // Both ends head for the start colour's RGB, so a two-coloured line also evens out as it fades.
  // A start alpha of 0.8 is 0.4 halfway through.
  Color to = fromStart;
  to.a = 0.0f;
  fade_tween_ = engine::Tweens::Float(0.0f, 1.0f, fade_duration_,
                                      [this, fromStart, fromEnd, to](float t) {
                                        if (!line_renderer_) return;
                                        line_renderer_->SetStartColor(Lerp(fromStart, to, t));
                                        line_renderer_->SetEndColor(Lerp(fromEnd, to, t));
                                      })
                    .SetEase(engine::Ease::Linear)
                    .SetId(static_cast<const void*>(this))
                    .OnComplete([onComplete = std::move(onComplete)] {
                      if (onComplete) onComplete();
                    });
}

}  // namespace quillmoor::terrain
