#pragma once
// A behaviour attached to a GameObject.
//
// Life-cycle, called by the engine on the main thread:
// - Awake: once, when the component is first on an object that is in a scene and active in
//   the hierarchy (at AddComponent, at Instantiate, at scene load, or later at activation).
//   Called whether or not the component is enabled.
// - OnEnable / OnDisable: each time the component starts / stops being enabled on an object
//   that is active in the hierarchy of a scene (OnEnable follows Awake directly).
// - Start: once, before the component's first Update, FixedUpdate or LateUpdate, and only
//   while it is enabled.
// - Update / FixedUpdate / LateUpdate: every frame (FixedUpdate every fixed step) for
//   started, enabled components on active objects, in the frame loop's phases.
// - OnDestroy: once, when the component or its object is destroyed, after OnDisable; only
//   for components that were awoken.
// Objects outside every scene (templates) never get these calls. An exception thrown by one
// of them is logged and the engine goes on with the next component.

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/component_steps.h"

namespace quillmoor::engine {

class GameObject;
class Transform;
class CloneContext;
struct SceneAccess;

class Component : public Object {
 public:
  Component();
  ~Component() override;
  Component& operator=(const Component&) = delete;

  // The object the component is on. Throws std::logic_error when the component was removed
  // from its object (destroyed) and the object is gone.
  GameObject& GetGameObject() const;
  std::shared_ptr<GameObject> GetGameObjectPtr() const;
  // Inline (game_object.h): most components read it every frame.
  inline Transform& GetTransform() const;
  // Null once the component is off its object.
  GameObject* TryGetGameObject() const noexcept { return game_object_; }

  bool IsEnabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled, awoken and on an object active in the hierarchy of a scene (OnEnable was called).
  bool IsActiveAndEnabled() const noexcept { return live_enabled_; }
  // The frame steps (FrameSteps bits) the component rests in (see RestIn).
  std::uint8_t GetRestingSteps() const noexcept { return resting_steps_; }

  // Lookups on the component's own object (see GameObject).
  template <class T>
  std::shared_ptr<T> GetComponent() const;
  template <class T>
  std::shared_ptr<T> GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::shared_ptr<T> GetComponentInParent(bool includeInactive = false) const;

  // Cloning for Instantiate. The default uses the component registry: a new instance of the
  // registered type with every registered field copied. A type that is not registered
  // overrides Clone, typically as `return std::make_shared<Mine>(*this);` (the protected copy
  // constructor below copies the enabled flag and the name).
  virtual std::shared_ptr<Component> Clone() const;
  // Called on each clone once the whole cloned tree exists: references to objects and
  // components of the original tree are to be redirected to their clones. The default does
  // it for registered reference fields.
  virtual void RemapReferences(const CloneContext& context);

 protected:
  Component(const Component& other);

  // A component whose step would do nothing until something changes rests in it: that step's
  // passes skip it, which is only right while a call would change nothing. It wakes (WakeIn)
  // before anything that gives the step work again, and then comes back in its old place in the
  // order, also in a pass under way. Resting and waking leave the other components' calls alone.
  void RestIn(std::uint8_t steps) noexcept {
    resting_steps_ |= steps;
    if (tick_slot_ >= 0) Rested();
  }
  void WakeIn(std::uint8_t steps) {
    if ((resting_steps_ & steps) != 0) Wake(steps);
  }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend struct SceneAccess;
  template <class T>
  friend constexpr std::uint8_t FrameStepsOf() noexcept;
  friend void SetFrameSteps(Component& component, std::uint8_t steps) noexcept;
  friend std::uint32_t component_cast::KindOf(const Component& component);

  void Wake(std::uint8_t steps);
  void Rested() noexcept;

  // The flags first: they fill the padding after Object's fields, so the transform costs no size.
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool live_enabled_ = false;
  bool destroying_ = false;
  bool ticks_ = true;  // false for Transform: it has no per-frame work
  GameObject* game_object_ = nullptr;
  // The object's transform while it is on one (set with game_object_): a frame reads it without
  // loading the object, which is often out of cache.
  Transform* transform_ = nullptr;
  int tick_slot_ = -1;
  std::uint8_t frame_steps_ = FrameSteps::kAll;
  std::uint8_t resting_steps_ = 0;  // a copy starts awake
  // The concrete type's lookup number, found on the first lookup (a copy finds its own).
  mutable std::atomic<std::uint32_t> kind_{0};
};

inline std::uint32_t component_cast::KindOf(const Component& component) {
  std::uint32_t kind = component.kind_.load(std::memory_order_relaxed);
  if (kind == 0) {
    kind = KindOf(typeid(component));
    component.kind_.store(kind, std::memory_order_relaxed);
  }
  return kind;
}

template <class T>
constexpr std::uint8_t FrameStepsOf() noexcept {
  std::uint8_t steps = FrameSteps::kAll;
  using Empty = void (Component::*)();
  if constexpr (requires { &T::Update; })
    if constexpr (std::is_same_v<decltype(&T::Update), Empty>) steps &= ~FrameSteps::kUpdate;
  if constexpr (requires { &T::FixedUpdate; })
    if constexpr (std::is_same_v<decltype(&T::FixedUpdate), Empty>) steps &= ~FrameSteps::kFixedUpdate;
  if constexpr (requires { &T::LateUpdate; })
    if constexpr (std::is_same_v<decltype(&T::LateUpdate), Empty>) steps &= ~FrameSteps::kLateUpdate;
  return steps;
}

inline void SetFrameSteps(Component& component, std::uint8_t steps) noexcept { component.frame_steps_ = steps; }

}  // namespace quillmoor::engine

// Component's lookup templates need the complete GameObject.
#include "engine/scene/game_object.h"
