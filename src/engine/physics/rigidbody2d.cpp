/*
 * Keeps a component's physics settings in its own members and mirrors them to a Box2D body while
 * one exists. Setters store the value first and pass it on only if body_ is set, while the
 * velocity and placement getters prefer the live body, which the simulation changes. Forces and
 * torques are not stored, so without a body they are dropped. Box2D derives mass from the shapes,
 * so ApplyMass has to put mass_ back after calls that make it recompute.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/physics/detail/physics_internal.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {

using physics_detail::Access;
using physics_detail::FromB2;
using physics_detail::kDegToRad;
using physics_detail::kRadToDeg;
using physics_detail::ToB2;

// Velocities come through the getters, so a copy of a simulated body starts with its current
// motion, not the last value set. body_ is left null: the copy needs a body of its own.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      body_type_(other.body_type_),
      mass_(other.mass_),
      gravity_scale_(other.gravity_scale_),
      linear_damping_(other.linear_damping_),
      angular_damping_(other.angular_damping_),
      fixed_rotation_(other.fixed_rotation_),
      velocity_(other.GetVelocity()),
      angular_velocity_(other.GetAngularVelocity()) {}

Rigidbody2D::~Rigidbody2D() = default;

void Rigidbody2D::OnEnable() { Access::AddBody(*this); }
void Rigidbody2D::OnDisable() { Access::RemoveBody(*this); }

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
  if (body_type_ == type) return;
  body_type_ = type;
  if (body_ != nullptr) {
    // SetType makes Box2D recompute the mass from the shapes' densities, so ApplyMass has to come
    // after it.
    ToB2(body_)->SetType(type == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                   : type == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                        : b2_staticBody);
    ApplyMass();
  }
}

void Rigidbody2D::SetMass(float mass) {
  // Zero, negative and NaN all fail the comparison and become 0.0001.
  mass_ = mass > 0.0f ? mass : 0.0001f;
  ApplyMass();
}

void Rigidbody2D::ApplyMass() {
  if (body_ == nullptr || ToB2(body_)->GetType() != b2_dynamicBody) return;
  // Starts again from the shapes' own mass, centre and inertia, dropping what an earlier call set.
  ToB2(body_)->ResetMassData();
  b2MassData data;
  ToB2(body_)->GetMassData(&data);
  if (data.mass > 0.0f && ToB2(body_)->GetFixtureList() != nullptr) {
    // For the same shapes inertia grows in proportion to mass: shapes weighing 4 with inertia 2
    // and a mass_ of 1 give 2 × 1/4 = 0.5.
    data.I *= mass_ / data.mass;
  } else {
    // With no shape mass to scale from, the body acts as a point at its origin, and zero inertia
    // means torque does not turn it.
    data.center.SetZero();
    data.I = 0.0f;
  }
  data.mass = mass_;
  ToB2(body_)->SetMassData(&data);
}

void Rigidbody2D::SetGravityScale(float scale) {
  gravity_scale_ = scale;
  if (body_ != nullptr) ToB2(body_)->SetGravityScale(scale);
}
void Rigidbody2D::SetLinearDamping(float damping) {
  linear_damping_ = damping;
  if (body_ != nullptr) ToB2(body_)->SetLinearDamping(damping);
}
void Rigidbody2D::SetAngularDamping(float damping) {
  angular_damping_ = damping;
  if (body_ != nullptr) ToB2(body_)->SetAngularDamping(damping);
}
void Rigidbody2D::SetFixedRotation(bool fixed) {
  fixed_rotation_ = fixed;
  if (body_ != nullptr) {
    // Changing this flag makes Box2D stop the spin and recompute the mass, hence the ApplyMass
    // after it.
    ToB2(body_)->SetFixedRotation(fixed);
    ApplyMass();
  }
}

Vector2 Rigidbody2D::GetVelocity() const { return body_ != nullptr ? FromB2(ToB2(body_)->GetLinearVelocity()) : velocity_; }
void Rigidbody2D::SetVelocity(Vector2 velocity) {
  velocity_ = velocity;
  if (body_ != nullptr) ToB2(body_)->SetLinearVelocity(ToB2(velocity));
}
float Rigidbody2D::GetAngularVelocity() const {
  return body_ != nullptr ? ToB2(body_)->GetAngularVelocity() * kRadToDeg : angular_velocity_;
}
void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
  angular_velocity_ = degreesPerSecond;
  if (body_ != nullptr) ToB2(body_)->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
  if (body_ == nullptr) return;
  Access::AutoSync();
  if (mode == ForceMode2D::Impulse) {
    ToB2(body_)->ApplyLinearImpulseToCenter(ToB2(force), true);
  } else {
    ToB2(body_)->ApplyForceToCenter(ToB2(force), true);
  }
}
void Rigidbody2D::AddForceAtPosition(Vector2 force, Vector2 worldPoint, ForceMode2D mode) {
  if (body_ == nullptr) return;
  // The torque comes from worldPoint's offset from the centre of mass, so the body's placement at
  // this moment matters.
  Access::AutoSync();
  if (mode == ForceMode2D::Impulse) {
    ToB2(body_)->ApplyLinearImpulse(ToB2(force), ToB2(worldPoint), true);
  } else {
    ToB2(body_)->ApplyForce(ToB2(force), ToB2(worldPoint), true);
  }
}
void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
  if (body_ == nullptr) return;
  if (mode == ForceMode2D::Impulse) {
    ToB2(body_)->ApplyAngularImpulse(torque, true);
  } else {
    ToB2(body_)->ApplyTorque(torque, true);
  }
}

Vector2 Rigidbody2D::GetPosition() const {
  if (body_ != nullptr) return FromB2(ToB2(body_)->GetPosition());
  return TryGetGameObject() != nullptr ? GetTransform().GetPosition().XY() : Vector2{};
}
float Rigidbody2D::GetRotation() const {
  if (body_ != nullptr) return ToB2(body_)->GetAngle() * kRadToDeg;
  return TryGetGameObject() != nullptr ? GetTransform().GetRotation() : 0.0f;
}
bool Rigidbody2D::IsAwake() const {
  if (body_ == nullptr) return false;
  // A body at rest wakes when a piece it rests on is made again: such changes still pending are made.
  if (!ToB2(body_)->IsAwake()) Access::FlushAround(*this);
  // Read again, since the flush may have woken the body.
  return ToB2(body_)->IsAwake();
}
void Rigidbody2D::WakeUp() {
  if (body_ != nullptr) ToB2(body_)->SetAwake(true);
}

void Rigidbody2D::Describe(ComponentType<Rigidbody2D>& type) {
  type.Field("bodyType", &Rigidbody2D::body_type_)
      .Field("mass", &Rigidbody2D::mass_)
      .Field("gravityScale", &Rigidbody2D::gravity_scale_)
      .Field("linearDamping", &Rigidbody2D::linear_damping_)
      .Field("angularDamping", &Rigidbody2D::angular_damping_)
      .Field("fixedRotation", &Rigidbody2D::fixed_rotation_)
      .Field("velocity", &Rigidbody2D::velocity_)
      .Field("angularVelocity", &Rigidbody2D::angular_velocity_);
}

}  // namespace quillmoor::engine
