/*
 * Shows the power and angle of the acting vehicle's aim beside it and follows it while active.
 * Flow events subscribed in OnShow drive SetActive, which registers with the updater and starts
 * the fade; CustomUpdate then calls Refresh, which passes the acting vehicle's controller to
 * PlaceAndFill. Two caches spare repeated work: found_ keeps component lookups until the scene
 * structure changes, and mapped_ keeps mapped points while the mapping key stays equal. Initialize
 * must run before OnShow, since it supplies the events, the parent rectangle and the motion box,
 * and it clears both caches.
 */
#include "ui/hud/aim_info_overlay.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <string>

#include "battle/vehicles/aiming/aim_source.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/core/same_bits.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_changes.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui_space.h"
#include "foundation/services/cached_services.h"
#include "teams/team_manager.h"

namespace quillmoor::ui {
namespace {

// Half to even, as the read-out rounds.
int RoundHalfToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

engine::Vector2 Normalized(engine::Vector2 v) {
  const float length = v.Magnitude();
  if (!(length > 0.0f) || !std::isfinite(length)) return {};
  return {v.x / length, v.y / length};
}

}  // namespace

// For n = (0.6, 0.8), t is 0.4, eased is 0.64 and the result -0.64, a shift of 112 to the left at
// the default maxAngleOffsetX of 175. A zero aim normalises to (0, 0) and so gets the straight-up
// value, -1.
float AimInfoShift(engine::Vector2 aimVector) {
  const engine::Vector2 n = Normalized(aimVector);
  if (n.y < 0.0f) return 0.0f;
  const float t = 1.0f - std::fabs(n.x);
  const float eased = 1.0f - (1.0f - t) * (1.0f - t);
  return n.x >= 0.0f ? -eased : eased;
}

// An aim of (0.3, 0.4) reads 50; lengths above 1 read above 100, as nothing caps them. A
// non-finite length gives 0 because casting it to int is undefined.
int AimInfoPower(engine::Vector2 aimVector) {
  const float length = aimVector.Magnitude();
  return std::isfinite(length) ? RoundHalfToEven(length * 100.0f) : 0;
}

int AimInfoAngle(const vehicles::IAimSource& source) {
  const engine::Vector2 aim = source.AimVector();
  if (!(aim.SqrMagnitude() > 0.0f)) return 0;
  const engine::Vector3 right3 = source.Transform().GetRight();
  engine::Vector2 from{right3.x, right3.y};
  const bool facingRight = source.Direction() == vehicles::VehicleDirection::Right;
  // Facing left, the forward axis is the negated right vector, and the sign is flipped at the end
  // so a raised barrel reads positive on both sides. With right (1, 0) and aim (-1, 1), from is
  // (-1, 0), the signed angle -45 and the result 45.
  if (!facingRight) from = {-from.x, -from.y};
  const float signedAngle =
      std::atan2(from.x * aim.y - from.y * aim.x, from.x * aim.x + from.y * aim.y) * 180.0f / std::numbers::pi_v<float>;
  return RoundHalfToEven(facingRight ? signedAngle : -signedAngle);
}

std::shared_ptr<foundation::IUpdaterService> AimInfoOverlay::Updater() const {
  return settings_.Updater ? settings_.Updater : foundation::CachedServices::Updater();
}

void AimInfoOverlay::Initialize(AimInfoOverlaySettings settings, std::shared_ptr<engine::RectTransform> parentRectTransform) {
  settings_ = std::move(settings);
  parent_rect_ = std::move(parentRectTransform);
  found_ = {};
  mapped_ = {};
  // Half the overlay's width, measured once here; PlaceAndFill keeps the overlay's x this far
  // inside both ends of the motion box.
  if (auto own = GetComponent<engine::RectTransform>()) overlay_extents_x_ = own->GetSize().x * 0.5f;
  SetActive(false, true);
}

void AimInfoOverlay::OnShow() {
  if (settings_.LevelFlowEvents == nullptr || subscribed_) return;
  subscribed_ = true;
  started_token_ = settings_.LevelFlowEvents->SubscribeOnPlayerActionStarted(
      [this](teams::Team&, vehicles::VehicleEntity& entity) {
        if (!entity.PresentationSettings().IsAimInfoVisible) {
          SetActive(false, false);
          return;
        }
        SetActive(true, false);
        // Filling at once keeps the fade-in from starting with the previous action's place and
        // numbers.
        Refresh();
      });
  completed_token_ = settings_.LevelFlowEvents->SubscribeOnPlayerActionCompleted([this] { SetActive(false, false); });
}

void AimInfoOverlay::OnHidden() {
  if (subscribed_ && settings_.LevelFlowEvents != nullptr) {
    settings_.LevelFlowEvents->UnsubscribeOnPlayerActionStarted(started_token_);
    settings_.LevelFlowEvents->UnsubscribeOnPlayerActionCompleted(completed_token_);
  }
  subscribed_ = false;
  SetActive(false, true);
}

void AimInfoOverlay::SetActive(bool active, bool instantly) {
  // An instant call goes on even when the state is unchanged, to end a running fade and set the
  // alpha outright.
  if (!instantly && active == is_active_) return;
  is_active_ = active;
  auto self = std::dynamic_pointer_cast<AimInfoOverlay>(shared_from_this());
  if (active) {
    if (auto updater = Updater()) {
      updater->Register(self);
      // Kept so that Unregister goes to the same updater even if Updater() would by then return
      // another.
      registered_with_ = updater;
    }
  } else if (registered_with_) {
    registered_with_->Unregister(self);
    registered_with_.reset();
  }
  // A fade still running would go on writing alpha against the new one; the tweens carry this
  // overlay as their id.
  engine::Tweens::Kill(static_cast<const void*>(this));
  auto container = container_.Lock();
  if (!container) return;
  const float target = active ? 1.0f : 0.0f;
  if (instantly || fade_duration_ <= 0.0f) {
    container->SetAlpha(target);
    return;
  }
  // The tween holds the group weakly, so it neither keeps it alive nor writes to it once gone.
  // Starting from the current alpha lets a fade reversed midway continue without a jump.
  std::weak_ptr<engine::CanvasGroup> weak = container;
  engine::Tweens::Float(container->GetAlpha(), target, fade_duration_,
                        [weak](float alpha) {
                          if (auto group = weak.lock()) group->SetAlpha(alpha);
                        })
      .SetId(static_cast<const void*>(this));
}

void AimInfoOverlay::CustomUpdate(float) {
  if (is_active_) Refresh();
}

// With no team manager, acting vehicle or controller, the overlay keeps its last place and
// numbers.
void AimInfoOverlay::Refresh() {
  if (settings_.TeamManager == nullptr) return;
  auto* entity = settings_.TeamManager->ActingVehicleEntity();
  auto* controller = entity != nullptr ? entity->Controller() : nullptr;
  if (controller != nullptr) PlaceAndFill(*controller);
}

engine::Vector2 AimInfoOverlay::WorldToParentLocal(engine::Vector3 world) const {
  if (!parent_rect_) return {world.x, world.y};
  const auto canvas = parent_rect_->GetComponentInParent<engine::Canvas>();
  return WorldToParentLocal(world, canvas.get());
}

// Goes from world to screen pixels with the level camera, then to the canvas's world, then into
// the parent. Without a canvas the world point goes straight to the parent; without a camera its x
// and y stand in for pixels.
engine::Vector2 AimInfoOverlay::WorldToParentLocal(engine::Vector3 world, engine::Canvas* canvas) const {
  if (!parent_rect_) return {world.x, world.y};
  if (canvas == nullptr) return parent_rect_->WorldToLocal(world);
  const engine::Vector2 screenSize = canvas->GetRootCanvas().GetScreenSize();
  const engine::Vector2 screen =
      settings_.LevelMainCamera
          ? settings_.LevelMainCamera->WorldToScreenPoint(world, static_cast<int>(screenSize.x), static_cast<int>(screenSize.y))
          : engine::Vector2{world.x, world.y};
  return parent_rect_->WorldToLocal(canvas->ScreenToWorldPoint(screen));
}

const AimInfoOverlay::Found& AimInfoOverlay::Lookups() {
  // What GetComponentInParent and GetComponent find reads only parents, components and whether
  // objects are active, all counted by StructureChanges().
  const std::uint64_t now = engine::StructureChanges();
  if (found_.seen != now) {
    found_.seen = now;
    found_.canvas = parent_rect_ ? parent_rect_->GetComponentInParent<engine::Canvas>().get() : nullptr;
    found_.root = found_.canvas != nullptr ? &found_.canvas->GetRootCanvas() : nullptr;
    found_.own = GetComponent<engine::RectTransform>().get();
  }
  return found_;
}

using engine::SameBits;

void AimInfoOverlay::PlaceAndFill(const vehicles::IAimSource& source) {
  const engine::Vector3 position = source.Transform().GetPosition();
  // The canvas once for the three points: finding it walks the parents. Read, not held: placing
  // and filling call out to no one that could end them.
  const Found& found = Lookups();
  engine::Canvas* canvas = found.canvas;
  // Under a screen-space root, ScreenToWorldPoint is the canvas's own mapping, which a mapper makes
  // with the camera's view and the canvas's scale read once. It is kept, with the points mapped
  // through it, while the mapping's key stays: the motion box and a resting vehicle map once.
  const engine::UiSpace::Mapper* mapper = nullptr;
  if (canvas != nullptr && found.root->GetRenderMode() == engine::CanvasRenderMode::ScreenSpace) {
    engine::Canvas& root = *found.root;
    const engine::UiSpace::RectangleSpace space{parent_rect_.get(), &root, root.GetScreenSize()};
    engine::UiSpace::MappingKey key = engine::UiSpace::KeyOf(space, settings_.LevelMainCamera.get(), nullptr);
    // Invalid keys never compare equal: then nothing is kept from an earlier placing.
    if (!(key == mapped_.key)) {
      mapped_ = {};
      mapped_.key = key;
      // With an invalid key the mapper is rebuilt here on each placing but still serves that one.
      mapped_.mapper.emplace(space, settings_.LevelMainCamera.get(), nullptr);
    }
    mapper = &*mapped_.mapper;
  } else {
    mapped_ = {};
  }
  auto toLocal = [&](engine::Vector3 world) {
    engine::Vector2 local;
    if (mapper != nullptr && mapper->Map(world, local)) return local;
    // Reached without a mapper or when the mapper cannot map the point.
    return WorldToParentLocal(world, canvas);
  };
  const bool keyed = mapped_.key.valid;
  engine::Vector2 p;
  if (keyed && mapped_.world && SameBits(*mapped_.world, position)) {
    p = mapped_.local;
  } else {
    p = toLocal(position);
    if (keyed) {
      mapped_.world = position;
      mapped_.local = p;
    }
  }
  // The box is the settings' (Initialize forgets what was mapped).
  if (!keyed || !mapped_.box) {
    mapped_.minX = toLocal(settings_.TankMotionBounds.min).x;
    mapped_.maxX = toLocal(settings_.TankMotionBounds.max).x;
    // An unkeyed span serves this placing only: box stays false, so the next one maps it again.
    mapped_.box = keyed;
  }
  // With a span of -500 to 500 and a half width of 100, x may run from -400 to 400; a wanted x of
  // -462 then becomes -400.
  const float minX = mapped_.minX + overlay_extents_x_;
  const float maxX = mapped_.maxX - overlay_extents_x_;
  const float wanted = p.x + tank_position_offset_.x + AimInfoShift(source.AimVector()) * max_angle_offset_x_;
  // A motion box narrower than the overlay keeps it at the box's left edge.
  const float x = maxX >= minX ? std::clamp(wanted, minX, maxX) : minX;
  // Most frames the vehicle and the view stay: the overlay stays where it is.
  if (engine::RectTransform* own = found.own) own->SetAnchoredPositionIfMoved({x, p.y + tank_position_offset_.y});
  if (auto power = power_text_.Lock()) ShowNumber(*power, AimInfoPower(source.AimVector()), shown_power_);
  if (auto angle = angle_text_.Lock()) ShowNumber(*angle, AimInfoAngle(source), shown_angle_);
}

// Comparing the label's own text as well as the number means a text changed elsewhere is written
// again even when the value is the same. The empty optional marks a label not yet written, so a
// first value of 0 is not mistaken for the default.
void AimInfoOverlay::ShowNumber(engine::Text& text, int value, Shown& shown) {
  // Most frames the number stays: the text is written only when it would read otherwise.
  if (shown.text && shown.value == value && text.GetText() == *shown.text) return;
  shown.value = value;
  shown.text = std::to_string(value);
  text.SetText(*shown.text);
}

void AimInfoOverlay::Describe(engine::ComponentType<AimInfoOverlay>& type) {
  type.Field("container", &AimInfoOverlay::container_)
      .Field("powerText", &AimInfoOverlay::power_text_)
      .Field("angleText", &AimInfoOverlay::angle_text_)
      .Field("tankPositionOffset", &AimInfoOverlay::tank_position_offset_)
      .Field("maxAngleOffsetX", &AimInfoOverlay::max_angle_offset_x_)
      .Field("fadeDuration", &AimInfoOverlay::fade_duration_);
}

}  // namespace quillmoor::ui
