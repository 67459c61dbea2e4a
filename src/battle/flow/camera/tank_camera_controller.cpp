/*
 * Turns touches and frame updates into the size of a virtual camera and the position of the
 * viewpoint it follows. Touch moves change both at once, the size within its hard limits and the
 * viewpoint without limits; the next CustomUpdate then eases the size towards its target and
 * brings the viewpoint back towards the level bounds. The two paths meet in camera_size_, which
 * also sets how far the viewpoint may go. Initialize must come first, as it reads the screen
 * ratio, derives the size limits and subscribes; Deinitialize undoes the subscriptions.
 */
#include "battle/flow/camera/tank_camera_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/game_object.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::level {
namespace {

// Used for interpolation weights: a long frame lands exactly on the target instead of overshooting
// it. With a factor of 5, that is any frame of 0.2 s or more.
float Clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// Bounds narrower than the view in an axis hold it at their centre.
float ClampAxis(float value, float lo, float hi) { return lo > hi ? (lo + hi) * 0.5f : std::clamp(value, lo, hi); }

// When lo > hi nothing is inside, so a view too large for the bounds always goes on to the
// centring done by ClampAxis.
bool InsideAxis(float value, float lo, float hi) { return value >= lo && value <= hi; }

float Distance(engine::Vector2 a, engine::Vector2 b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

void TankCameraController::Describe(engine::ComponentType<TankCameraController>& type) {
  // dragSensitivity and zoomSensitivity are divisors, so zero lies outside their declared range.
  // The margins and spring factors may be zero, which means no margin and no spring.
  const engine::ValueRange positive{1e-3, 1e6};
  const engine::ValueRange non_negative{0.0, 1e6};
  type.Field("viewpoint", &TankCameraController::viewpoint)
      .Field("baseCameraSize", &TankCameraController::baseCameraSize, positive)
      .Field("dragSensitivity", &TankCameraController::dragSensitivity, positive)
      .Field("softBoundRange", &TankCameraController::softBoundRange, non_negative)
      .Field("softBoundLerpFactor", &TankCameraController::softBoundLerpFactor, non_negative)
      .Field("zoomSensitivity", &TankCameraController::zoomSensitivity, positive)
      .Field("minCameraSize", &TankCameraController::minCameraSize, positive)
      .Field("maxCameraSize", &TankCameraController::maxCameraSize, positive)
      .Field("softSizeRange", &TankCameraController::softSizeRange, non_negative)
      .Field("softSizeLerpFactor", &TankCameraController::softSizeLerpFactor, non_negative);
}

void TankCameraController::Initialize(engine::VirtualCamera* virtualCamera, const foundation::Bounds& colliderBounds,
                                      engine::VirtualCameraBrain* brain, foundation::ITouchService* touchService,
                                      std::shared_ptr<foundation::IUpdaterService> updater) {
  // Lets Initialize be called again: the earlier touch subscription and updater registration go
  // before new ones are made, so no move or frame is handled twice.
  Deinitialize();
  camera_ = virtualCamera;
  // The handle is what tells later whether the camera still exists; the raw pointer beside it is
  // used after that check. shared_from_this requires the camera to be owned by a shared_ptr
  // already.
  camera_handle_ = engine::Handle<engine::VirtualCamera>(
      virtualCamera != nullptr ? std::static_pointer_cast<engine::VirtualCamera>(virtualCamera->shared_from_this())
                               : nullptr);
  brain_ = brain;
  brain_handle_ = engine::Handle<engine::VirtualCameraBrain>(
      brain != nullptr ? std::static_pointer_cast<engine::VirtualCameraBrain>(brain->shared_from_this()) : nullptr);
  collider_bounds_ = colliderBounds;
  screen_aspect_ratio_ = engine::VirtualCameraBrain::ScreenHeightToWidthRatio();
  // With the ratio height / width, a 16:9 screen gives 0.5625, so a minCameraSize of 15 becomes
  // 16.875, a maxCameraSize of 65 becomes 73.125 and a baseCameraSize of 57 becomes 64.125.
  // Dividing by the ratio again in UpdateViewpoint gives a half width of 114 for the base size,
  // whatever the screen. The ratio is read here only, so a changed screen shape counts from the
  // next Initialize.
  min_camera_size_corrected_ = 2.0f * minCameraSize * screen_aspect_ratio_;
  max_camera_size_corrected_ = 2.0f * maxCameraSize * screen_aspect_ratio_;
  base_camera_size_corrected_ = 2.0f * baseCameraSize * screen_aspect_ratio_;
  // Size and target start equal, so the spring is at rest until the first zoom.
  camera_size_ = desired_camera_size_ = base_camera_size_corrected_;
  if (camera_ != nullptr) {
    // A follow target the camera already has is kept.
    if (camera_->follow.Get() == nullptr) camera_->follow = viewpoint;
    // Must be read before the first update, since UpdateViewpoint overwrites the camera's damping
    // at the hard bounds and restores it from this value.
    base_framing_body_damping_ = camera_->GetFramingBody();
    camera_->orthographicSize = camera_size_;
  }
  if (const auto* point = viewpoint.Get()) viewpoint_desired_position_ = point->GetPosition();

  if (touchService == nullptr) {
    if (const auto service = foundation::CachedServices::TouchService()) touchService = service.get();
  }
  touch_service_ = touchService;
  if (touch_service_ != nullptr)
    touch_move_token_ = touch_service_->AddOnTouchMove(
        [this](int fingerId, const foundation::TouchInfo& touch) { OnTouchMove(fingerId, touch); });
  updater_ = updater ? std::move(updater) : foundation::CachedServices::Updater();
  if (updater_) updater_->Register(std::static_pointer_cast<TankCameraController>(shared_from_this()));
}

void TankCameraController::Deinitialize() {
  // Token 0 stands for no subscription, so this can run before Initialize or twice in a row.
  if (touch_service_ != nullptr && touch_move_token_ != 0) touch_service_->RemoveOnTouchMove(touch_move_token_);
  touch_service_ = nullptr;
  touch_move_token_ = 0;
  if (updater_) {
    updater_->Unregister(std::static_pointer_cast<TankCameraController>(shared_from_this()));
    updater_.reset();
  }
  camera_ = nullptr;
  camera_handle_ = {};
  brain_ = nullptr;
  brain_handle_ = {};
}

// Sets the position without checking the bounds; the next CustomUpdate pulls it in if needed.
void TankCameraController::SetupTankViewpoint(engine::Vector3 position) {
  if (auto* point = viewpoint.Get()) point->SetPosition(position);
}

bool TankCameraController::IsCameraLive() const {
  if (camera_handle_.Get() == nullptr) return false;
  // Without a brain to ask, the camera's own answer counts.
  if (const auto* brain = brain_handle_.Get()) return brain->IsLive(*camera_);
  return camera_->IsLive();
}

// The size goes first because UpdateViewpoint derives its bounds from camera_size_; in the other
// order the viewpoint would be held to the previous frame's view.
void TankCameraController::CustomUpdate(float deltaTime) {
  if (camera_handle_.Get() == nullptr) return;
  UpdateSize(deltaTime);
  UpdateViewpoint(deltaTime);
}

void TankCameraController::UpdateSize(float deltaTime) {
  // Covers a share of the remaining distance each frame. With a factor of 5 and a frame of 0.02 s
  // the share is 0.1, so a size of 73.125 aiming at 68.125 becomes 72.625.
  camera_size_ += (desired_camera_size_ - camera_size_) * Clamp01(softSizeLerpFactor * deltaTime);
  camera_->orthographicSize = camera_size_;
}

void TankCameraController::UpdateViewpoint(float deltaTime) {
  auto* point = viewpoint.Get();
  if (point == nullptr) return;
  const float half_width = camera_size_ / screen_aspect_ratio_;
  const float half_height = camera_size_;
  const engine::Vector3 lo = collider_bounds_.min;
  const engine::Vector3 hi = collider_bounds_.max;
  // The viewpoint is the view's centre, hence the half extent taken off each side. For bounds of
  // -200 to 200, a half width of 114 and a margin of 10, the soft range is -76 to 76 and the hard
  // range below is -86 to 86. For bounds of -100 to 100 the soft ends cross (24 and -24) and the
  // axis is held at 0.
  const float soft_min_x = lo.x + half_width + softBoundRange, soft_max_x = hi.x - half_width - softBoundRange;
  const float soft_min_y = lo.y + half_height + softBoundRange, soft_max_y = hi.y - half_height - softBoundRange;
  engine::Vector3 position = point->GetPosition();
  // Both axes must be inside; one axis outside is enough to start the pull back.
  if (InsideAxis(position.x, soft_min_x, soft_max_x) && InsideAxis(position.y, soft_min_y, soft_max_y)) {
    // A viewpoint put straight back inside (a new turn's) gets its damping back too.
    camera_->GetFramingBody() = base_framing_body_damping_;
    return;
  }

  viewpoint_desired_position_ = {ClampAxis(position.x, soft_min_x, soft_max_x),
                                 ClampAxis(position.y, soft_min_y, soft_max_y), 0.0f};
  // The view's edge on the bounds.
  const float hard_min_x = soft_min_x - softBoundRange, hard_max_x = soft_max_x + softBoundRange;
  const float hard_min_y = soft_min_y - softBoundRange, hard_max_y = soft_max_y + softBoundRange;
  if (InsideAxis(position.x, hard_min_x, hard_max_x) && InsideAxis(position.y, hard_min_y, hard_max_y)) {
    camera_->GetFramingBody() = base_framing_body_damping_;
  } else {
    // Held at the hard edge first, then eased from there in the same frame. With the ranges above,
    // x = 100 becomes 86 and, with a weight of 0.1, ends at 85.
    position = {ClampAxis(position.x, hard_min_x, hard_max_x), ClampAxis(position.y, hard_min_y, hard_max_y), 0.0f};
    // The camera must not lag behind a viewpoint held at the edge.
    camera_->GetFramingBody() = {};
  }
  const float t = Clamp01(softBoundLerpFactor * deltaTime);
  position = position + (viewpoint_desired_position_ - position) * t;
  point->SetPosition(position);
}

void TankCameraController::OnTouchMove(int, const foundation::TouchInfo& touch) {
  if (touch_service_ == nullptr || !IsCameraLive()) return;
  const int count = touch_service_->TouchesCount();
  // The number of fingers down picks the gesture, so a drag turns into a zoom as soon as a second
  // finger counts.
  if (count == 1) {
    Drag(touch);
  } else if (count > 1) {
    Zoom();
  }
}

void TankCameraController::Drag(const foundation::TouchInfo& touch) {
  const auto& track = touch.fingerPositionsInfo;
  auto* point = viewpoint.Get();
  if (track.size() < 2 || point == nullptr) return;
  const engine::Vector2 a = track[track.size() - 1].position;
  const engine::Vector2 b = track[track.size() - 2].position;
  // Previous minus latest: the viewpoint moves against the finger, so the scene appears to go with
  // it. A finger going from x = 100 to 120 with a sensitivity of 10 moves the viewpoint by -2.
  const engine::Vector2 move = (b - a) * (1.0f / dragSensitivity);
  const engine::Vector3 position = point->GetPosition();
  point->SetPosition({position.x + move.x, position.y + move.y, position.z});
}

void TankCameraController::Zoom() {
  const auto touches = touch_service_->TouchInfos();
  if (touches.size() < 2) return;
  const auto& first = touches[0].fingerPositionsInfo;
  const auto& second = touches[1].fingerPositionsInfo;
  if (first.size() < 2 || second.size() < 2) return;
  const float previous = Distance(first[first.size() - 2].position, second[second.size() - 2].position);
  const float current = Distance(first.back().position, second.back().position);
  // Spreading the fingers gives a negative delta and so a smaller view. A gap growing from 300 to
  // 360 with a sensitivity of 30 gives -2.
  ModifyCameraSize((previous - current) / zoomSensitivity);
}

void TankCameraController::ModifyCameraSize(float delta) {
  // std::clamp needs its low end not above its high end; the max keeps that true even if the
  // fields are set with the minimum above the maximum.
  camera_size_ = std::clamp(camera_size_ + delta, min_camera_size_corrected_,
                            std::max(min_camera_size_corrected_, max_camera_size_corrected_));
  // Inside the soft range the target equals the size and nothing springs. With limits of 16.875 to
  // 73.125 and a softSizeRange of 5, a size pushed to 73.125 gets the target 68.125. The margin is
  // applied to corrected sizes and is not itself scaled by the ratio.
  desired_camera_size_ = ClampAxis(camera_size_, min_camera_size_corrected_ + softSizeRange,
                                   max_camera_size_corrected_ - softSizeRange);
}

}  // namespace quillmoor::level
