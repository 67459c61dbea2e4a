#pragma once
// Inside the physics module only (included by its .cpp files, never by a public header): the
// Box2D side of the opaque body and fixture handles, collider shapes and the access that the
// components and the world have to each other.

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <bit>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace quillmoor::engine::physics_detail {

struct CircleShape {
  Vector2 center;
  float radius = 0.0f;
};

// Shapes in a collider's own space. Polygons (convex, at most 8 vertices) lie one after another in
// one array, so a list that is cleared and filled again allocates nothing.
struct ShapeList {
  std::vector<CircleShape> circles;
  std::vector<Vector2> polygon_points;
  std::vector<std::size_t> polygon_ends;  // polygon k ends before polygon_ends[k]
  std::vector<std::pair<Vector2, Vector2>> edges;

  void AddPolygon(std::span<const Vector2> points) {
    polygon_points.insert(polygon_points.end(), points.begin(), points.end());
    polygon_ends.push_back(polygon_points.size());
  }
  std::size_t PolygonCount() const noexcept { return polygon_ends.size(); }
  std::span<const Vector2> Polygon(std::size_t k) const {
    const std::size_t from = k == 0 ? 0 : polygon_ends[k - 1];
    return std::span<const Vector2>(polygon_points).subspan(from, polygon_ends[k] - from);
  }
  void Clear() noexcept {
    circles.clear();
    polygon_points.clear();
    polygon_ends.clear();
    edges.clear();
  }
};

inline b2Vec2 ToB2(Vector2 v) { return {v.x, v.y}; }
inline Vector2 FromB2(const b2Vec2& v) { return {v.x, v.y}; }

// b2Transform::Set without the sine and cosine for no turn at all: the bits Set gives for +0 (sin +0
// is +0, cos +0 is 1). Most casts and overlaps do not turn; -0 goes through Set (its sine is -0).
inline b2Transform PoseAt(b2Vec2 position, float radians) {
  b2Transform transform;
  if (std::bit_cast<std::uint32_t>(radians) == 0u) {
    transform.p = position;
    transform.q.SetIdentity();
  } else {
    transform.Set(position, radians);
  }
  return transform;
}

// The opaque handles of the public headers are Box2D's own objects under engine names.
inline b2Body* ToB2(Body* body) { return reinterpret_cast<b2Body*>(body); }
inline b2Fixture* ToB2(Fixture* fixture) { return reinterpret_cast<b2Fixture*>(fixture); }
inline Body* FromB2(b2Body* body) { return reinterpret_cast<Body*>(body); }
inline Fixture* FromB2(b2Fixture* fixture) { return reinterpret_cast<Fixture*>(fixture); }
// The handles seen as Box2D fixtures, for range-for. Written out because clang 14 cannot build
// std::views::transform over libstdc++ 12 (the fuzz build).
class B2Fixtures {
 public:
  struct Iterator {
    std::vector<Fixture*>::const_iterator at;
    b2Fixture* operator*() const { return ToB2(*at); }
    Iterator& operator++() {
      ++at;
      return *this;
    }
    bool operator!=(const Iterator& other) const { return at != other.at; }
  };
  explicit B2Fixtures(const std::vector<Fixture*>& fixtures) : fixtures_(&fixtures) {}
  Iterator begin() const { return {fixtures_->begin()}; }
  Iterator end() const { return {fixtures_->end()}; }

 private:
  const std::vector<Fixture*>* fixtures_;
};
inline B2Fixtures ToB2(const std::vector<Fixture*>& fixtures) { return B2Fixtures(fixtures); }
inline Collider2D* ColliderOf(const b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(fixture)->GetUserData().pointer);
}

constexpr float kDegToRad = 0.017453292519943295f;
constexpr float kRadToDeg = 57.29577951308232f;

struct Access {
  // World side, called by the components.
  static void AddCollider(Collider2D& collider);
  static void RemoveCollider(Collider2D& collider);
  static void RebuildCollider(Collider2D& collider);
  // After points [first, last] of the outline moved (first > last: none did).
  static void RebuildColliderPoints(PolygonCollider2D& collider, std::size_t first, std::size_t last);
  // Before the collider's points become `points`, of which [first, last] moved: true when the world
  // took the change to make later (the caller then only stores the points), false when the fixtures
  // must follow now.
  // `topsRiseInX`: the caller knows the top samples' X rise whenever the outline is a height field
  // (the box's X ends then need no walk).
  static bool DeferColliderPoints(PolygonCollider2D& collider, std::span<const Vector2> points, std::size_t first,
                                  std::size_t last, bool topsRiseInX = false);
  // The collider's fixtures made now if a change of its path is pending.
  static void Flush(const Collider2D& collider);
  // A pending change dropped unmade (the collider is going, its points may be gone already).
  static void DropPending(Collider2D& collider);
  // The pending changes that could wake the body (it may rest on a piece they change) made now.
  static void FlushAround(const Rigidbody2D& body);
  static void AddBody(Rigidbody2D& body);
  static void RemoveBody(Rigidbody2D& body);
  static void RefreshBody(Rigidbody2D& body);
  // Sync when auto sync is on.
  static void AutoSync();
  // Tests: the next sync visits every body and collider, as their first one did.
  static void ForgetSyncs();
  // Tests: whether a step drops the moved proxies that can meet no dynamic body (on by default); off,
  // the step sees every moved proxy, as the world alone would.
  static void SetDropStaticMoves(bool on);

  static b2Body* BodyOf(const Collider2D& collider) { return ToB2(collider.body_); }
  static auto FixturesOf(const Collider2D& collider) {
    Flush(collider);
    return ToB2(collider.fixtures_);
  }
  // As they are, pending changes or not: for a caller that knows none lies where it looks.
  static auto BuiltFixturesOf(const Collider2D& collider) { return ToB2(collider.fixtures_); }
  // Tests: what the pending path change will touch (body space: lower x, y, upper x, y), or null.
  static const float* PendingBoxOf(const Collider2D& collider) {
    return collider.pending_ ? collider.pending_box_ : nullptr;
  }
  static b2Body* BodyOf(const Rigidbody2D& body) { return ToB2(body.body_); }
};

}  // namespace quillmoor::engine::physics_detail
