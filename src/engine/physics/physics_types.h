#pragma once
// Value types of the 2D physics module: query filters, hits, bounds and the data handed to
// contact callbacks. Main thread only.

#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace quillmoor::engine {

class Collider2D;
class Rigidbody2D;
class GameObject;
class Component;

// What a query may report. A collider's layer is its GameObject's layer; its depth is the z
// of its transform's world position.
struct ContactFilter2D {
  bool useTriggers = true;
  bool useLayerMask = false;
  std::uint32_t layerMask = 0xFFFFFFFFu;
  bool useDepth = false;
  bool useOutsideDepth = false;  // keep depths outside [minDepth, maxDepth] instead
  float minDepth = 0.0f;
  float maxDepth = 0.0f;
  // Casts only: the angle of the hit normal in degrees, measured like a rotation from +x.
  bool useNormalAngle = false;
  bool useOutsideNormalAngle = false;
  float minNormalAngle = 0.0f;
  float maxNormalAngle = 0.0f;

  bool operator==(const ContactFilter2D&) const = default;

  // Triggers included, nothing else limited.
  static ContactFilter2D NoFilter() { return {}; }
  // Only colliders on the layers of `mask` (bit n = layer n).
  static ContactFilter2D Layers(std::uint32_t mask, bool useTriggers = true) {
    ContactFilter2D filter;
    filter.useLayerMask = true;
    filter.layerMask = mask;
    filter.useTriggers = useTriggers;
    return filter;
  }
  ContactFilter2D& SetLayerMask(std::uint32_t mask) {
    useLayerMask = true;
    layerMask = mask;
    return *this;
  }
  ContactFilter2D& SetDepth(float minimum, float maximum) {
    useDepth = true;
    minDepth = minimum;
    maxDepth = maximum;
    return *this;
  }
  ContactFilter2D& SetNormalAngle(float minimum, float maximum) {
    useNormalAngle = true;
    minNormalAngle = minimum;
    maxNormalAngle = maximum;
    return *this;
  }

  // Layer, trigger and depth tests (the normal angle belongs to hits).
  bool Accepts(const Collider2D& collider) const;
  bool AcceptsNormal(Vector2 normal) const;
};

// Scene files: {"useTriggers": true, "useLayerMask": true, "layerMask": 5, ...}; missing keys
// keep their defaults.
void to_json(nlohmann::json& json, const ContactFilter2D& filter);
void from_json(const nlohmann::json& json, ContactFilter2D& filter);

// One hit of a ray or shape cast. A shape that already overlaps the cast at its start is a
// hit at distance 0 whose normal opposes the cast direction.
struct RaycastHit2D {
  Collider2D* collider = nullptr;
  Vector2 point;     // on the hit collider's surface (for start overlaps: its closest point)
  Vector2 normal;    // of the hit surface, pointing back toward the caster
  Vector2 centroid;  // where the cast shape's centre is at the hit
  float distance = 0.0f;
  float fraction = 0.0f;  // distance / cast distance (0 for a zero-length cast)

  explicit operator bool() const noexcept { return collider != nullptr; }
};

// An axis-aligned box in world space.
struct Bounds2D {
  Vector2 center;
  Vector2 size;

  Vector2 GetMin() const noexcept { return center - size * 0.5f; }
  Vector2 GetMax() const noexcept { return center + size * 0.5f; }
  Vector2 GetExtents() const noexcept { return size * 0.5f; }
  bool Contains(Vector2 point) const noexcept {
    const Vector2 lo = GetMin(), hi = GetMax();
    return point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y;
  }
};

struct ContactPoint2D {
  Vector2 point;
  Vector2 normal;  // from the other collider toward the receiving one
  float separation = 0.0f;
};

// The data of a collision enter or exit callback, as seen by the receiving collider. Named
// as the callbacks of the usual engine API name them: `collider` is the OTHER (incoming)
// collider, `otherCollider` the receiver's own. Valid only during the call.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;       // of `collider`, or null
  Rigidbody2D* otherRigidbody = nullptr;  // of `otherCollider`, or null
  GameObject* gameObject = nullptr;       // `collider`'s object
  std::vector<ContactPoint2D> contacts;   // empty in exit callbacks
  Vector2 relativeVelocity;               // velocity of `collider` minus the receiver's, at the contact
  int GetContactCount() const noexcept { return static_cast<int>(contacts.size()); }
};

// Components implementing this on a collider's object (or on the object of the collider's
// rigidbody) receive contact callbacks after each physics step. Disabled components receive
// them too, as in the usual engine. A trigger contact (either collider a trigger) raises only
// the trigger calls; bodies that are both static or kinematic never touch.
class IContactReceiver2D {
 public:
  virtual ~IContactReceiver2D() = default;
  virtual void OnCollisionEnter2D(const Collision2D* /*collision*/) {}
  virtual void OnCollisionExit2D(const Collision2D* /*collision*/) {}
  virtual void OnTriggerEnter2D(Collider2D* /*other*/) {}
  virtual void OnTriggerExit2D(Collider2D* /*other*/) {}
};

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D { Force = 0, Impulse = 1 };

}  // namespace quillmoor::engine
