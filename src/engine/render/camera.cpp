/*
 * Maps between the world and the screen for orthographic cameras and collects what each of them
 * draws. Enabled cameras enter a shared list, from which GetActiveCameras and GetMain answer.
 * GetPixelRect settles which pixels a camera covers, and the point conversions and the projection
 * matrix build on that rectangle so that they agree under letterboxing. BuildDrawList sets the
 * world view, asks the renderers on visible layers for their draws and sorts the result.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {
namespace {

// Holds cameras in enabling order without owning them, so a camera must leave the list before it
// dies.
std::vector<Camera*>& ActiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

// A screen without size (headless before a window, a minimised one) counts as square, so no view
// divides by a zero width.
float Aspect(int width, int height) {
  return width > 0 && height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
}

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
  // Covers a camera destroyed while still enabled, which would otherwise leave a dangling pointer
  // in the list.
  if (registered_) std::erase(ActiveCameras(), this);
}

void Camera::OnEnable() {
  // The flag keeps a repeated enable from listing the camera twice.
  if (!registered_) ActiveCameras().push_back(this);
  registered_ = true;
}

void Camera::OnDisable() {
  if (registered_) std::erase(ActiveCameras(), this);
  registered_ = false;
}

void Camera::FrameRect(float left, float bottom, float width, float height) {
  // Written as a negated comparison so that NaN is rejected along with zero and negative sizes.
  if (!(width > 0.0f) || !(height > 0.0f)) return;
  const Vector3 position = GetTransform().GetPosition();
  GetTransform().SetPosition({left + 0.5f * width, bottom + 0.5f * height, position.z});
  // FrameRect(0, 0, 32, 18) centres the camera on (16, 9) with size 9 and aspect 16:9.
  orthographic_size_ = 0.5f * height;
  aspect_ = width / height;
}

PixelRect Camera::GetPixelRect(int width, int height) const noexcept {
  if (aspect_ <= 0.0f || width <= 0 || height <= 0) return {0, 0, width, height};
  const float screen = Aspect(width, height);
  if (screen > aspect_) {  // wider than the view: bars left and right
    // On 1920 × 1080 with aspect 4:3 the view is 1440 wide and starts at x = 240. At least one
    // pixel is kept, so a narrow view never rounds to nothing.
    const int w = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * aspect_)));
    return {(width - w) / 2, 0, w, height};
  }
  // On 1000 × 1000 with aspect 2 the view is 500 high and starts at y = 250.
  const int h = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) / aspect_)));
  return {0, (height - h) / 2, width, h};
}

Vector4 Camera::GetWorldView(int width, int height) const noexcept {
  const Vector3 centre = GetTransform().GetPosition();
  float aspect = aspect_;
  // A fixed aspect wins, then the screen's own, then 16:9 when no size is given. Size 5 at aspect
  // 2 shows 20 × 10 units.
  if (aspect <= 0.0f) aspect = width > 0 && height > 0 ? Aspect(width, height) : 16.0f / 9.0f;
  const float half_h = orthographic_size_, half_w = orthographic_size_ * aspect;
  return {centre.x - half_w, centre.y - half_h, 2.0f * half_w, 2.0f * half_h};
}

Camera::ScreenMapping Camera::WorldToScreenMapping(int width, int height) const {
  const PixelRect rect = GetPixelRect(width, height);
  const Transform& transform = GetTransform();
  const Vector3 centre = transform.GetPosition();
  // Negative because the world must turn against the camera's rotation to appear in its view.
  const float angle = -transform.GetRotation() * std::numbers::pi_v<float> / 180.0f;
  return {static_cast<float>(rect.x),
          static_cast<float>(rect.y),
          static_cast<float>(rect.width),
          static_cast<float>(rect.height),
          centre.x,
          centre.y,
          std::cos(angle),
          std::sin(angle),
          orthographic_size_ * Aspect(rect.width, rect.height),
          orthographic_size_};
}

Vector2 Camera::WorldToScreenPoint(Vector3 world, int width, int height) const {
  return WorldToScreenMapping(width, height).Map(world);
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen, int width, int height) const {
  const PixelRect rect = GetPixelRect(width, height);
  const Transform& transform = GetTransform();
  const Vector3 centre = transform.GetPosition();
  // Uses the aspect of the rounded pixel rectangle, as WorldToScreenMapping does, so that the two
  // conversions undo each other.
  const float half_h = orthographic_size_, half_w = orthographic_size_ * Aspect(rect.width, rect.height);
  const float sx = screen.x - static_cast<float>(rect.x), sy = screen.y - static_cast<float>(rect.y);
  // Pixels become -1 to 1 across the rectangle and then world units from the centre: on 800 × 600
  // with size 5, x = 600 gives 0.5 · 6.67 = 3.33. A rectangle without size maps to the centre.
  const float vx = (rect.width > 0 ? sx / static_cast<float>(rect.width) * 2.0f - 1.0f : 0.0f) * half_w;
  const float vy = (rect.height > 0 ? sy / static_cast<float>(rect.height) * 2.0f - 1.0f : 0.0f) * half_h;
  const float angle = transform.GetRotation() * std::numbers::pi_v<float> / 180.0f;
  return {centre.x + vx * std::cos(angle) - vy * std::sin(angle),
          centre.y + vx * std::sin(angle) + vy * std::cos(angle), 0.0f};
}

void Camera::GetViewProjection(int width, int height, float out[16]) const {
  const PixelRect rect = GetPixelRect(width, height);
  const Transform& transform = GetTransform();
  const Vector3 centre = transform.GetPosition();
  const float angle = -transform.GetRotation() * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  // The orthographic size is a divisor here and must not be 0.
  const float sx = 1.0f / (orthographic_size_ * Aspect(rect.width, rect.height)), sy = 1.0f / orthographic_size_;
  // clip = S · R(-θ) · (p - centre)
  std::fill(out, out + 16, 0.0f);
  out[0] = sx * c;
  out[1] = sy * s;
  out[4] = -sx * s;
  out[5] = sy * c;
  out[10] = 1.0f;
  // The translation is the centre sent through the rotation and scale just stored, negated, so
  // those four entries must be filled in first. The camera's centre then lands on clip (0, 0).
  out[12] = -(out[0] * centre.x + out[4] * centre.y);
  out[13] = -(out[1] * centre.x + out[5] * centre.y);
  out[15] = 1.0f;
}

void Camera::BuildDrawList(DrawList& list, int width, int height) const {
  list.Clear();
  // Must be set before the loop, because the background and cover renderers size themselves from
  // list.view.
  list.view = GetWorldView(width, height);
  for (const Renderer* renderer : Renderer::GetActiveRenderers()) {
    const GameObject* object = renderer->TryGetGameObject();
    if (object == nullptr || !Sees(object->GetLayer())) continue;
    renderer->CollectDraws(list);
  }
  list.Sort();
}

std::vector<Camera*> Camera::GetActiveCameras() {
  // Sorts a copy: the shared list has to stay in enabling order, which settles equal depths here
  // and the choice in GetMain.
  std::vector<Camera*> cameras = ActiveCameras();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return cameras;
}

Camera* Camera::GetMain() {
  const auto& cameras = ActiveCameras();
  // Searches in enabling order; depth plays no part in which camera is main.
  for (Camera* camera : cameras)
    if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::Describe(ComponentType<Camera>& type) {
  type.Field("orthographicSize", &Camera::orthographic_size_)
      .Field("backgroundColor", &Camera::background_)
      .Field("clear", &Camera::clear_)
      .Field("depth", &Camera::depth_)
      .Field("cullingMask", &Camera::culling_mask_)
      .Field("aspect", &Camera::aspect_)
      .Field("letterboxColor", &Camera::letterbox_);
}

}  // namespace quillmoor::engine
