#pragma once
// Aim handlers turn finger drags or a given world vector into the vehicle's aim. The aim lives in
// the handler's own frame as LocalAimVector, whose length runs from magnitudeToMinStrength
// (weakest shot) to magnitudeToMaxStrength (strongest); the world aim vector is that local vector
// over the maximum length, through the handler's transform (rotation and scale), so the longest aim
// has length 1 in an unscaled handler. Each change ends in the kind's CorrectAim, which reports to
// the aim source:
// - DottyAimHandler: the length is clamped to the limits; the direction is free (downwards too).
// - LinearAimHandler: always the maximum length.
// - SideAimHandler: reports only left or right along the handler's x axis.
//
// Template types "DottyAimHandler", "LinearAimHandler", "SideAimHandler", fields
// "defaultLocalAimVector", "defaultAimStrength", "sensitivity", "magnitudeToMinStrength",
// "magnitudeToMaxStrength". Main thread only.

#include "battle/vehicles/aiming/aim_source.h"
#include "battle/vehicles/data/vehicle_enums.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class BaseAimHandler : public engine::Component {
 public:
  // The screen width in pixels the sensitivity is tuned for.
  static constexpr float BaseScreenWidth = 2280.0f;

  virtual engine::Vector2 WorldAimVector() const;
  virtual void CorrectAim() = 0;
  // The default aim for the direction, and whom to report to.
  virtual void Configure(VehicleDirection vehicleDirection, IAimSource* aimSource);
  // A screen drag in pixels; the same travel measured against the screen width turns the aim by
  // the same amount on every screen.
  virtual void MoveAim(engine::Vector2 moveDelta);

  void SetAim(engine::Vector2 worldAimVector);
  void SetMaxLocalAim();
  void ClampLocalAimVector();
  engine::Vector3 GetDefaultLocalAimVector(VehicleDirection direction) const;

  // The width MoveAim measures drags against: the screen's, or BaseScreenWidth while the screen
  // reports none (headless), so a drag never divides by zero.
  static float EffectiveScreenWidth();

  engine::Vector3 LocalAimVector() const noexcept { return local_aim_vector_; }
  void SetLocalAimVector(engine::Vector3 value) noexcept { local_aim_vector_ = value; }
  IAimSource* AimSource() const noexcept { return aim_source_; }
  void SetAimSource(IAimSource* source) noexcept { aim_source_ = source; }

  engine::Vector3 DefaultLocalAimVector() const noexcept { return default_local_aim_vector_; }
  void SetDefaultLocalAimVector(engine::Vector3 value) noexcept { default_local_aim_vector_ = value; }
  float DefaultAimStrength() const noexcept { return default_aim_strength_; }
  void SetDefaultAimStrength(float value) noexcept { default_aim_strength_ = value; }
  float Sensitivity() const noexcept { return sensitivity_; }
  void SetSensitivity(float value) noexcept { sensitivity_ = value; }
  float MagnitudeToMinStrength() const noexcept { return magnitude_to_min_strength_; }
  float MagnitudeToMaxStrength() const noexcept { return magnitude_to_max_strength_; }
  void SetStrengthMagnitudes(float toMin, float toMax) noexcept {
    magnitude_to_min_strength_ = toMin;
    magnitude_to_max_strength_ = toMax;
  }

 protected:
  template <class T>
  static void DescribeHandler(engine::ComponentType<T>& type) {
    type.Field("defaultLocalAimVector", &BaseAimHandler::default_local_aim_vector_)
        .Field("defaultAimStrength", &BaseAimHandler::default_aim_strength_, engine::kUnitInterval)
        .Field("sensitivity", &BaseAimHandler::sensitivity_)
        .Field("magnitudeToMinStrength", &BaseAimHandler::magnitude_to_min_strength_, engine::kNonNegative)
        .Field("magnitudeToMaxStrength", &BaseAimHandler::magnitude_to_max_strength_, engine::kNonNegative);
  }
  void ReportAim();

 private:
  engine::Vector3 default_local_aim_vector_{15.0f, 8.0f, 0.0f};
  float default_aim_strength_ = 1.0f;
  float sensitivity_ = 10.0f;
  float magnitude_to_min_strength_ = 5.0f;
  float magnitude_to_max_strength_ = 30.0f;
  engine::Vector3 local_aim_vector_;
  IAimSource* aim_source_ = nullptr;
};

class DottyAimHandler final : public BaseAimHandler {
 public:
  static void Describe(engine::ComponentType<DottyAimHandler>& type) { DescribeHandler(type); }
  void CorrectAim() override;
};

class LinearAimHandler final : public BaseAimHandler {
 public:
  static void Describe(engine::ComponentType<LinearAimHandler>& type) { DescribeHandler(type); }
  void Configure(VehicleDirection vehicleDirection, IAimSource* aimSource) override;
  void CorrectAim() override;
};

class SideAimHandler final : public BaseAimHandler {
 public:
  static void Describe(engine::ComponentType<SideAimHandler>& type) { DescribeHandler(type); }
  // The handler's world x axis, negated when the local aim points left (x below 0).
  engine::Vector2 WorldAimVector() const override;
  void CorrectAim() override;
};

}  // namespace quillmoor::vehicles
