#pragma once
// Virtual cameras: each wants the view somewhere (following one transform, or framing a group of
// them), with an integer priority and an optional confiner box; the enabled one with the highest
// priority is live, and a VirtualCameraBrain on the main camera moves that camera there after
// every frame's updates (keeping its depth); with none live the camera goes back to where it
// stood before. Equal priorities: the one enabled last wins.
// Headless runs keep the same choice and positions (tests read them). Main thread only.
//
// Scene file types "VirtualCamera" (fields "priority", "follow", "confinerMin", "confinerMax",
// "useConfiner") and "VirtualCameraBrain".

#include <optional>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {

class VirtualCamera : public Component {
 public:
  static void Describe(ComponentType<VirtualCamera>& type);

  int priority = 0;
  Handle<Transform> follow;
  bool useConfiner = false;
  Vector2 confinerMin;
  Vector2 confinerMax;

  struct GroupMember {
    Handle<Transform> target;
    float weight = 1.0f;
    float radius = 0.0f;
  };
  // Framed by the centre of their weighted box (members with weight 0 count for nothing).
  std::vector<GroupMember> group;

  // Where the view goes: the group's centre, else the followed transform, else this object; held
  // inside the confiner.
  Vector2 DesiredPosition() const;
  // The live camera: the highest priority among the enabled ones; null for none.
  static VirtualCamera* Live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  long long enable_order_ = 0;
};

class VirtualCameraBrain : public Component {
 public:
  static void Describe(ComponentType<VirtualCameraBrain>&) {}
  // The last live camera it followed (null before any).
  const VirtualCamera* LastLive() const noexcept { return last_live_; }

 protected:
  void LateUpdate() override;

 private:
  const VirtualCamera* last_live_ = nullptr;
  // Where the camera stood before a virtual camera took it.
  std::optional<Vector3> rest_;
};

}  // namespace quillmoor::engine
