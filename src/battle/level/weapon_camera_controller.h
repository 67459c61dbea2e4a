#pragma once
// The battle's keeper of the weapon cameras: a weapon hands its camera wrapper over when the
// camera goes live; the controller lowers its priority by its decrement (so a later iteration's
// camera of the same priority takes over), confines it to the level and tracks it until it
// returns every weapon camera at the end of the player's action phase and at teardown.
// Main thread only.

#include <vector>

#include "engine/core/math.h"

namespace quillmoor::level {

class IWeaponCameraWrapper {
 public:
  virtual ~IWeaponCameraWrapper() = default;
  virtual int CameraPriority() const = 0;
  virtual void SetCameraPriority(int priority) = 0;
  virtual void SetConfiner(engine::Vector2 min, engine::Vector2 max) = 0;
  virtual engine::Vector2 VirtualCameraPosition() const = 0;
  // The controller takes the camera back.
  virtual void ReturnCamera() = 0;
};

class WeaponCameraController {
 public:
  WeaponCameraController() = default;
  WeaponCameraController(engine::Vector2 confinerMin, engine::Vector2 confinerMax, int priorityDecrement = 1)
      : confiner_min_(confinerMin), confiner_max_(confinerMax), priority_decrement_(priorityDecrement) {}

  void ActivateCamera(IWeaponCameraWrapper& wrapper);
  void ActivateGroupCamera(IWeaponCameraWrapper& wrapper) { ActivateCamera(wrapper); }
  // A wrapper going away without being returned (its weapon destroyed).
  void Forget(IWeaponCameraWrapper& wrapper);
  // Every tracked camera back to its wrapper, in activation order.
  void ReturnAllCameras();

  bool HasActiveCameras() const noexcept { return !active_.empty(); }
  const std::vector<IWeaponCameraWrapper*>& ActiveCameras() const noexcept { return active_; }
  // The last active camera's position (zero with none).
  engine::Vector2 LastActiveCameraPosition() const;
  void SetConfiner(engine::Vector2 min, engine::Vector2 max) noexcept {
    confiner_min_ = min;
    confiner_max_ = max;
  }

 private:
  std::vector<IWeaponCameraWrapper*> active_;
  engine::Vector2 confiner_min_{-1e6f, -1e6f};
  engine::Vector2 confiner_max_{1e6f, 1e6f};
  int priority_decrement_ = 1;
};

}  // namespace quillmoor::level
