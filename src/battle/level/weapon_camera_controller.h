#pragma once
// The battle's keeper of the weapon cameras: a weapon hands its camera wrapper over when the
// camera goes live; the controller lowers its priority by its decrement (so a later iteration's
// camera of the same priority takes over), confines it to the level and tracks it until it
// returns every weapon camera at the end of the player's action phase and at teardown.
// Main thread only.

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace quillmoor::engine {
class Transform;
class VirtualCamera;
}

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
  // Its virtual camera, for the level's confiner (null: only the box confiner is set).
  virtual engine::VirtualCamera* GetVirtualCamera() const { return nullptr; }
};

// A camera that frames a group of weapons (the sub-weapons of one spawn).
class IWeaponGroupCameraWrapper : public IWeaponCameraWrapper {
 public:
  virtual void AddTarget(engine::Transform& target) = 0;
  virtual void RemoveTarget(engine::Transform& target) = 0;
};

// A weapon framed by the group camera of its iteration's priority. The controller hands it the
// callback by which it leaves the group when torn down (empty: it is in no group).
class IWeaponGroupTarget {
 public:
  using LeaveGroup = std::function<void(engine::Transform&)>;
  virtual ~IWeaponGroupTarget() = default;
  virtual engine::Transform& TargetTransform() = 0;
  virtual void SetOnDeinitialize(LeaveGroup callback) = 0;
};

class WeaponGroupNotExistException : public std::runtime_error {
 public:
  explicit WeaponGroupNotExistException(int priority)
      : std::runtime_error("WeaponGroup with priority " + std::to_string(priority) + " not exist.") {}
};

class WeaponCameraController {
 public:
  using ConfinerSetupAction = std::function<void(IWeaponCameraWrapper&)>;
  static constexpr int BaseWeaponCameraPriority = 2000;
  static constexpr int MinWeaponCameraPriority = 500;

  WeaponCameraController() = default;
  WeaponCameraController(engine::Vector2 confinerMin, engine::Vector2 confinerMax, int priorityDecrement = 1)
      : confiner_min_(confinerMin), confiner_max_(confinerMax), priority_decrement_(priorityDecrement) {}

  // The battle camera's form: each camera is lowered by the number of projectile cameras already
  // active (the first keeps the view) and confined by `confinerSetupAction`.
  void Initialize(ConfinerSetupAction confinerSetupAction);
  // Returns every camera and forgets the set-up.
  void Deinitialize();
  bool IsInitialized() const noexcept { return static_cast<bool>(confiner_setup_action_); }
  int CameraPriorityDecrement() const noexcept {
    return confiner_setup_action_ ? static_cast<int>(active_.size()) : priority_decrement_;
  }
  int CameraGroupPriorityDecrement() const noexcept { return static_cast<int>(groups_.size()); }

  void ActivateCamera(IWeaponCameraWrapper& wrapper);
  // Lowered by the number of groups already open, so the first group keeps the view; opens a group
  // of the resulting priority. A wrapper already open is left as it is.
  void ActivateGroupCamera(IWeaponGroupCameraWrapper& wrapper);
  // Adds the target to the open group of that priority; throws WeaponGroupNotExistException.
  void AddToGroupTargets(IWeaponGroupTarget& target, int cameraPriority);
  // A wrapper going away without being returned (its weapon destroyed).
  void Forget(IWeaponCameraWrapper& wrapper);
  // Every tracked camera back to its wrapper, in activation order, then every group's (its members
  // leave it and lose their callback).
  void ReturnAllCameras();

  bool HasActiveCameras() const noexcept { return !active_.empty() || !groups_.empty(); }
  std::size_t ActiveGroupsCount() const noexcept { return groups_.size(); }
  // The members of the open group of that priority (0 with none).
  std::size_t GroupTargetsCount(int priority) const;
  const std::vector<IWeaponCameraWrapper*>& ActiveCameras() const noexcept { return active_; }
  // The last active camera's position (zero with none).
  engine::Vector2 LastActiveCameraPosition() const;
  void SetConfiner(engine::Vector2 min, engine::Vector2 max) noexcept {
    confiner_min_ = min;
    confiner_max_ = max;
  }

 private:
  struct WeaponGroup {
    int Priority = 0;
    IWeaponGroupCameraWrapper* GroupWrapper = nullptr;
    std::vector<IWeaponGroupTarget*> Targets;
  };
  void LeaveGroup(IWeaponGroupTarget& target, engine::Transform& transform);

  std::vector<IWeaponCameraWrapper*> active_;
  std::vector<WeaponGroup> groups_;
  engine::Vector2 confiner_min_{-1e6f, -1e6f};
  engine::Vector2 confiner_max_{1e6f, 1e6f};
  int priority_decrement_ = 1;
  ConfinerSetupAction confiner_setup_action_;
};

}  // namespace quillmoor::level
