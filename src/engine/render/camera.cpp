#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {
namespace {

std::vector<Camera*>& ActiveCameras() {
  static std::vector<Camera*> cameras;
  return cameras;
}

float Aspect(int width, int height) { return height > 0 ? static_cast<float>(width) / height : 1.0f; }

}  // namespace

Camera::Camera() = default;

Camera::~Camera() {
  if (registered_) std::erase(ActiveCameras(), this);
}

void Camera::OnEnable() {
  if (!registered_) ActiveCameras().push_back(this);
  registered_ = true;
}

void Camera::OnDisable() {
  if (registered_) std::erase(ActiveCameras(), this);
  registered_ = false;
}

Vector2 Camera::WorldToScreenPoint(Vector3 world, int width, int height) const {
  const Transform& transform = GetTransform();
  const Vector3 centre = transform.GetPosition();
  const float angle = -transform.GetRotation() * std::numbers::pi_v<float> / 180.0f;
  const float dx = world.x - centre.x, dy = world.y - centre.y;
  const float vx = dx * std::cos(angle) - dy * std::sin(angle);
  const float vy = dx * std::sin(angle) + dy * std::cos(angle);
  const float half_h = orthographic_size_, half_w = orthographic_size_ * Aspect(width, height);
  return {(vx / half_w + 1.0f) * 0.5f * static_cast<float>(width),
          (vy / half_h + 1.0f) * 0.5f * static_cast<float>(height)};
}

Vector3 Camera::ScreenToWorldPoint(Vector2 screen, int width, int height) const {
  const Transform& transform = GetTransform();
  const Vector3 centre = transform.GetPosition();
  const float half_h = orthographic_size_, half_w = orthographic_size_ * Aspect(width, height);
  const float vx = (width > 0 ? screen.x / static_cast<float>(width) * 2.0f - 1.0f : 0.0f) * half_w;
  const float vy = (height > 0 ? screen.y / static_cast<float>(height) * 2.0f - 1.0f : 0.0f) * half_h;
  const float angle = transform.GetRotation() * std::numbers::pi_v<float> / 180.0f;
  return {centre.x + vx * std::cos(angle) - vy * std::sin(angle),
          centre.y + vx * std::sin(angle) + vy * std::cos(angle), 0.0f};
}

void Camera::GetViewProjection(int width, int height, float out[16]) const {
  const Transform& transform = GetTransform();
  const Vector3 centre = transform.GetPosition();
  const float angle = -transform.GetRotation() * std::numbers::pi_v<float> / 180.0f;
  const float c = std::cos(angle), s = std::sin(angle);
  const float sx = 1.0f / (orthographic_size_ * Aspect(width, height)), sy = 1.0f / orthographic_size_;
  // clip = S · R(-θ) · (p - centre)
  std::fill(out, out + 16, 0.0f);
  out[0] = sx * c;
  out[1] = sy * s;
  out[4] = -sx * s;
  out[5] = sy * c;
  out[10] = 1.0f;
  out[12] = -(out[0] * centre.x + out[4] * centre.y);
  out[13] = -(out[1] * centre.x + out[5] * centre.y);
  out[15] = 1.0f;
}

void Camera::BuildDrawList(DrawList& list) const {
  list.Clear();
  for (const Renderer* renderer : Renderer::GetActiveRenderers()) {
    const GameObject* object = renderer->TryGetGameObject();
    if (object == nullptr || !Sees(object->GetLayer())) continue;
    renderer->CollectDraws(list);
  }
  list.Sort();
}

std::vector<Camera*> Camera::GetActiveCameras() {
  std::vector<Camera*> cameras = ActiveCameras();
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return cameras;
}

Camera* Camera::GetMain() {
  const auto& cameras = ActiveCameras();
  for (Camera* camera : cameras)
    if (camera->GetGameObject().CompareTag("MainCamera")) return camera;
  return cameras.empty() ? nullptr : cameras.front();
}

void Camera::Describe(ComponentType<Camera>& type) {
  type.Field("orthographicSize", &Camera::orthographic_size_)
      .Field("backgroundColor", &Camera::background_)
      .Field("clear", &Camera::clear_)
      .Field("depth", &Camera::depth_)
      .Field("cullingMask", &Camera::culling_mask_);
}

}  // namespace quillmoor::engine
