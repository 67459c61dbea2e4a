#pragma once
// Virtual cameras: each wants the view somewhere (following one transform, or framing a group of
// them), with an integer priority, a framing body that damps the follow per axis, an optional lens
// size and an optional confiner (a box, or a 2D polygon shape through a VirtualCameraConfiner2D on
// the same object); the enabled one with the highest priority is live, and a VirtualCameraBrain on
// the main camera moves that camera there after every frame's updates (keeping its depth),
// blending over `defaultBlend` seconds when the live camera changes and adding the impulse shakes;
// with none live the camera goes back to where it stood before. Equal priorities: the one enabled
// or given a new priority last wins. After each update the brain raises its updated notice.
// Headless runs keep the same choice and positions (tests read them). Main thread only.
//
// Scene file types "VirtualCamera" (fields "priority", "follow", "confinerMin", "confinerMax",
// "useConfiner", "body": {"xDamping", "yDamping", "zDamping"}, "orthographicSize"),
// "VirtualCameraBrain" ("defaultBlend"), "VirtualCameraConfiner2D" ("boundingShape"),
// "ConfinerShape2D" ("paths": [[[x, y], ...], ...]),
// "CameraImpulseSource" ("signal": {"amplitude": [x, y], "frequency", "duration"}).

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {

class Camera;

// Damping of the follow, per axis: roughly the seconds the view takes to catch its target
// (0: at once).
struct FramingBody {
  float xDamping = 0.0f;
  float yDamping = 0.0f;
  float zDamping = 0.0f;
  bool operator==(const FramingBody&) const = default;
};
void to_json(nlohmann::json& json, const FramingBody& body);
void from_json(const nlohmann::json& json, FramingBody& body);

// A polygon used only as geometry (the confiner's bounds): closed paths of world points.
class ConfinerShape2D : public Component {
 public:
  static void Describe(ComponentType<ConfinerShape2D>& type);
  void SetPath(int index, std::vector<Vector2> points);
  const std::vector<Vector2>& GetPath(int index) const;
  int PathCount() const noexcept { return static_cast<int>(paths_.size()); }
  // The box holding every point (false without points).
  bool GetBounds(Vector2& min, Vector2& max) const;
  // Bumped by every path change, so confiners know their cache is stale.
  int Version() const noexcept { return version_; }

 private:
  std::vector<std::vector<Vector2>> paths_;
  int version_ = 0;
};

// Keeps its virtual camera's whole view inside a ConfinerShape2D; a view larger than the shape
// in one axis is centred on it in that axis.
class VirtualCameraConfiner2D : public Component {
 public:
  static void Describe(ComponentType<VirtualCameraConfiner2D>& type);
  Handle<ConfinerShape2D> boundingShape;
  // Forget the cached outline (after the shape's path changed).
  void InvalidateCache() noexcept { cached_version_ = -1; }
  // Where a view of half extents `halfExtents` centred at `at` may stand.
  Vector2 Confine(Vector2 at, Vector2 halfExtents);
  bool HasCache() const noexcept { return cached_version_ >= 0; }

 private:
  void Rebuild();
  int cached_version_ = -1;
  bool has_bounds_ = false;
  bool is_box_ = true;
  Vector2 min_, max_;
  std::vector<Vector2> outline_;
};

// A noise profile of a shake: amplitude per axis (world units at strength 1), frequency (Hz)
// and how long an impulse lasts (it fades out linearly).
struct CameraNoiseSettings {
  Vector2 amplitude{1.0f, 1.0f};
  float frequency = 12.0f;
  float duration = 0.35f;
  bool operator==(const CameraNoiseSettings&) const = default;
};
void to_json(nlohmann::json& json, const CameraNoiseSettings& settings);
void from_json(const nlohmann::json& json, CameraNoiseSettings& settings);

// Sends shakes to every brain: GenerateImpulse starts one of its current signal.
class CameraImpulseSource : public Component {
 public:
  static void Describe(ComponentType<CameraImpulseSource>& type);
  CameraNoiseSettings signal;
  void SetSignal(const CameraNoiseSettings& settings) { signal = settings; }
  void GenerateImpulse(float strength);
  // The summed offset of the impulses running at game time `time` (expired ones dropped).
  static Vector2 ActiveOffset(double time);
  static int ActiveImpulseCount() noexcept;
  // Forgets every impulse (tests, scene resets).
  static void ClearImpulses() noexcept;
};

class VirtualCamera : public Component {
 public:
  static void Describe(ComponentType<VirtualCamera>& type);

  int priority = 0;
  Handle<Transform> follow;
  bool useConfiner = false;
  Vector2 confinerMin;
  Vector2 confinerMax;
  FramingBody body;
  // The view's half height while live; 0 keeps the size the view had when it took over.
  float orthographicSize = 0.0f;

  struct GroupMember {
    Handle<Transform> target;
    float weight = 1.0f;
    float radius = 0.0f;
  };
  // Framed by the centre of their weighted box (members with weight 0 count for nothing).
  std::vector<GroupMember> group;

  FramingBody& GetFramingBody() noexcept { return body; }
  // Where the view goes: the group's centre, else the followed transform, else this object; held
  // inside the box confiner.
  Vector2 DesiredPosition() const;
  // Where the view stands after damping and confining (the desired position before the camera's
  // first live frame).
  Vector2 StatePosition() const noexcept { return has_state_ ? state_ : DesiredPosition(); }
  // The view jumps to its target on the next update instead of damping towards it.
  void SnapToTarget() noexcept { has_state_ = false; }
  bool IsLive() const;
  // The live camera: the highest priority among the enabled ones; null for none.
  static VirtualCamera* Live();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class VirtualCameraBrain;
  // One frame of the follow: damped towards the target, then confined for a view of that size.
  void UpdateState(float deltaTime, Vector2 viewHalfExtents);

  long long enable_order_ = 0;
  int seen_priority_ = 0;
  bool has_state_ = false;
  Vector2 state_;
};

class VirtualCameraBrain : public Component {
 public:
  static void Describe(ComponentType<VirtualCameraBrain>& type);

  // Seconds of the blend when the live camera changes (0: a cut).
  float defaultBlend = 0.0f;

  // The last live camera it followed (null before any).
  const VirtualCamera* LastLive() const noexcept { return last_live_; }
  bool IsLive(const VirtualCamera& camera) const noexcept { return last_live_ == &camera; }
  bool IsBlending() const noexcept { return blend_duration_ > 0.0f && blend_elapsed_ < blend_duration_; }
  float ActiveBlendDuration() const noexcept { return IsBlending() ? blend_duration_ : 0.0f; }
  float ActiveBlendElapsed() const noexcept { return IsBlending() ? blend_elapsed_ : 0.0f; }
  // The output camera on this object (null for none).
  Camera* OutputCamera() const;

  // The updated notice: called after every update of this brain. Add returns a token.
  int AddUpdatedListener(std::function<void()> listener);
  void RemoveUpdatedListener(int token);
  int UpdatedListenerCount() const noexcept { return static_cast<int>(listeners_.size()); }

  // Runs one update now (LateUpdate does it every frame).
  void ManualUpdate(float deltaTime);

  // Screen height / width in pixels; 1 while the screen has no size (headless before a window).
  static float ScreenHeightToWidthRatio();

 protected:
  void LateUpdate() override;

 private:
  const VirtualCamera* last_live_ = nullptr;
  // Where the camera stood before a virtual camera took it.
  std::optional<Vector3> rest_;
  std::optional<float> rest_size_;
  Vector2 output_;
  float output_size_ = 0.0f;
  Vector2 blend_from_;
  float blend_from_size_ = 0.0f;
  float blend_duration_ = 0.0f;
  float blend_elapsed_ = 0.0f;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int next_token_ = 1;
  bool notifying_ = false;
};

}  // namespace quillmoor::engine
