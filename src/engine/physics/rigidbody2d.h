#pragma once
// A 2D body: the colliders on its object and below it (down to the next Rigidbody2D) move
// with it. Dynamic bodies are moved by the world step and write their placement back to the
// transform; kinematic bodies move by their velocity; static bodies do not move. Setting the
// transform moves the body at the next SyncTransforms (each step and query runs one).
// The body exists while the component is enabled on an active object of a scene; values set
// before that are applied when it joins. Angles in degrees. Main thread only.

#include <memory>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

namespace physics_detail {
struct Access;
struct Internals;
struct Body;  // the world's body, opaque outside the physics sources
}  // namespace physics_detail

class Rigidbody2D final : public Component {
 public:
  Rigidbody2D() = default;
  Rigidbody2D(const Rigidbody2D& other);
  ~Rigidbody2D() override;

  RigidbodyType2D GetBodyType() const noexcept { return body_type_; }
  void SetBodyType(RigidbodyType2D type);
  // Total mass of a dynamic body (its colliders' shapes set the centre and inertia).
  float GetMass() const noexcept { return mass_; }
  void SetMass(float mass);
  float GetGravityScale() const noexcept { return gravity_scale_; }
  void SetGravityScale(float scale);
  float GetLinearDamping() const noexcept { return linear_damping_; }
  void SetLinearDamping(float damping);
  float GetAngularDamping() const noexcept { return angular_damping_; }
  void SetAngularDamping(float damping);
  bool GetFixedRotation() const noexcept { return fixed_rotation_; }
  void SetFixedRotation(bool fixed);

  Vector2 GetVelocity() const;
  void SetVelocity(Vector2 velocity);
  // Degrees per second, counter-clockwise.
  float GetAngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);

  // Force: applied over the next step. Impulse: changes the velocity at once.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  // The body's placement in the world (the transform's before it joins).
  Vector2 GetPosition() const;
  float GetRotation() const;
  bool IsAwake() const;
  void WakeUp();
  bool IsInWorld() const noexcept { return body_ != nullptr; }

  std::shared_ptr<Component> Clone() const override { return std::make_shared<Rigidbody2D>(*this); }
  static void Describe(ComponentType<Rigidbody2D>& type);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend struct physics_detail::Access;
  friend struct physics_detail::Internals;
  void ApplyMass();

  RigidbodyType2D body_type_ = RigidbodyType2D::Dynamic;
  float mass_ = 1.0f;
  float gravity_scale_ = 1.0f;
  float linear_damping_ = 0.0f;
  float angular_damping_ = 0.05f;
  bool fixed_rotation_ = false;
  Vector2 velocity_;
  float angular_velocity_ = 0.0f;

  physics_detail::Body* body_ = nullptr;
  Vector2 synced_position_;  // placement last exchanged with the transform
  float synced_rotation_ = 0.0f;
};

}  // namespace quillmoor::engine
