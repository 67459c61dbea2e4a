#include "engine/render/virtual_camera.h"

#include <algorithm>

namespace quillmoor::engine {
namespace {

std::vector<VirtualCamera*>& Enabled() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}

long long& EnableCounter() {
  static long long counter = 0;
  return counter;
}

}  // namespace

void VirtualCamera::Describe(ComponentType<VirtualCamera>& type) {
  type.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("useConfiner", &VirtualCamera::useConfiner)
      .Field("confinerMin", &VirtualCamera::confinerMin)
      .Field("confinerMax", &VirtualCamera::confinerMax);
}

void VirtualCamera::OnEnable() {
  enable_order_ = ++EnableCounter();
  Enabled().push_back(this);
}

void VirtualCamera::OnDisable() { std::erase(Enabled(), this); }

VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : Enabled()) {
    if (best == nullptr || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->enable_order_ > best->enable_order_))
      best = camera;
  }
  return best;
}

Vector2 VirtualCamera::DesiredPosition() const {
  Vector2 at = GetTransform().GetPosition().XY();
  bool framed = false;
  Vector2 lo, hi;
  for (const auto& member : group) {
    const Transform* target = member.target.Get();
    if (target == nullptr || member.weight <= 0.0f) continue;
    const Vector2 p = target->GetPosition().XY();
    const Vector2 r{member.radius, member.radius};
    if (!framed) {
      lo = p - r;
      hi = p + r;
      framed = true;
    } else {
      lo = {std::min(lo.x, p.x - r.x), std::min(lo.y, p.y - r.y)};
      hi = {std::max(hi.x, p.x + r.x), std::max(hi.y, p.y + r.y)};
    }
  }
  if (framed) {
    at = (lo + hi) * 0.5f;
  } else if (const Transform* target = follow.Get()) {
    at = target->GetPosition().XY();
  }
  if (useConfiner) {
    at.x = std::clamp(at.x, std::min(confinerMin.x, confinerMax.x), std::max(confinerMin.x, confinerMax.x));
    at.y = std::clamp(at.y, std::min(confinerMin.y, confinerMax.y), std::max(confinerMin.y, confinerMax.y));
  }
  return at;
}

void VirtualCameraBrain::LateUpdate() {
  const VirtualCamera* live = VirtualCamera::Live();
  Transform& own = GetTransform();
  if (live == nullptr) {
    // No virtual camera: the view goes back to where its owner put it.
    if (rest_) own.SetPosition(*rest_);
    rest_.reset();
    last_live_ = nullptr;
    return;
  }
  if (!rest_) rest_ = own.GetPosition();
  last_live_ = live;
  const Vector2 at = live->DesiredPosition();
  own.SetPosition({at.x, at.y, own.GetPosition().z});
}

}  // namespace quillmoor::engine
