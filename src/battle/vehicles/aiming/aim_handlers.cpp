/*
 * Keeps an aim vector in the handler's local frame and converts it to and from world space. Drags
 * and set aims change that vector, then the virtual CorrectAim applies the kind's own length rule
 * and passes the world aim to the aim source. Configure sets the starting aim and the source
 * without reporting, so the source first hears of the aim at the next correction.
 */
#include "battle/vehicles/aiming/aim_handlers.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {
namespace {

float Length(engine::Vector3 v) { return std::sqrt(v.SqrMagnitude()); }

// Zero stays zero: a vector with no direction is not given one.
engine::Vector3 Unit(engine::Vector3 v) {
  const float length = Length(v);
  return length > 1e-5f ? v / length : engine::Vector3::Zero();
}

}  // namespace

engine::Vector2 BaseAimHandler::WorldAimVector() const {
  return GetTransform().TransformVector(local_aim_vector_ / magnitude_to_max_strength_).XY();
}

void BaseAimHandler::Configure(VehicleDirection vehicleDirection, IAimSource* aimSource) {
  local_aim_vector_ = GetDefaultLocalAimVector(vehicleDirection);
  aim_source_ = aimSource;
}

engine::Vector3 BaseAimHandler::GetDefaultLocalAimVector(VehicleDirection direction) const {
  const float strength = std::clamp(default_aim_strength_, 0.0f, 1.0f);
  const float magnitude =
      std::clamp(magnitude_to_max_strength_ * strength, magnitude_to_min_strength_, magnitude_to_max_strength_);
  // With the field defaults, (15, 8, 0) has length 17 and full strength gives 30, so the result is
  // about (26.5, 14.1, 0), with x = -26.5 for Left.
  engine::Vector3 vector = Unit(default_local_aim_vector_) * magnitude;
  if (direction == VehicleDirection::Left) vector.x = -vector.x;
  return vector;
}

float BaseAimHandler::EffectiveScreenWidth() {
  const int width = engine::Input::GetScreenWidth();
  return width > 0 ? static_cast<float>(width) : BaseScreenWidth;
}

void BaseAimHandler::MoveAim(engine::Vector2 moveDelta) {
  const engine::Vector3 delta = GetTransform().InverseTransformVector(engine::Vector3(moveDelta));
  // With sensitivity 10, a local drag of 100 on a screen 1140 pixels wide adds 100 / 10 * 2280 /
  // 1140 = 20 units.
  local_aim_vector_ += delta / sensitivity_ * BaseScreenWidth / EffectiveScreenWidth();
  CorrectAim();
}

void BaseAimHandler::SetAim(engine::Vector2 worldAimVector) {
  local_aim_vector_ =
      GetTransform().InverseTransformVector(engine::Vector3(worldAimVector * magnitude_to_max_strength_));
  CorrectAim();
}

void BaseAimHandler::SetMaxLocalAim() { local_aim_vector_ = Unit(local_aim_vector_) * magnitude_to_max_strength_; }

void BaseAimHandler::ClampLocalAimVector() {
  const float magnitude = Length(local_aim_vector_);
  // With limits 5 and 30, length 2 grows to 5 and length 45 shrinks to 30, but a zero vector stays
  // zero.
  if (magnitude < magnitude_to_min_strength_ || magnitude > magnitude_to_max_strength_)
    local_aim_vector_ =
        Unit(local_aim_vector_) * std::clamp(magnitude, magnitude_to_min_strength_, magnitude_to_max_strength_);
}

void BaseAimHandler::ReportAim() {
  if (aim_source_ != nullptr) aim_source_->UpdateAim(WorldAimVector());
}

void DottyAimHandler::CorrectAim() {
  ClampLocalAimVector();
  ReportAim();
}

void LinearAimHandler::Configure(VehicleDirection vehicleDirection, IAimSource* aimSource) {
  BaseAimHandler::Configure(vehicleDirection, aimSource);
  SetMaxLocalAim();
}

void LinearAimHandler::CorrectAim() {
  SetMaxLocalAim();
  ClampLocalAimVector();
  ReportAim();
}

engine::Vector2 SideAimHandler::WorldAimVector() const {
  const float sign = LocalAimVector().x >= 0.0f ? 1.0f : -1.0f;
  return (GetTransform().GetRight() * sign).XY();
}

// The length needs no limit here, since WorldAimVector reads only the sign of x.
void SideAimHandler::CorrectAim() { ReportAim(); }

}  // namespace quillmoor::vehicles
