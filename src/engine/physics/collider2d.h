#pragma once
// 2D colliders. A collider joins the physics world while it is enabled on an active object in
// a scene. It sits on the body of the nearest enabled Rigidbody2D on its object or an
// ancestor; without one it gets a static body of its own that follows its transform (moved
// at SyncTransforms, which every step and every query runs first). The transform's world
// scale (and its placement under the rigidbody) is applied to the shape. The collider's layer
// is its object's layer; its depth is its world z.
//
// Shapes: circle (radius, offset), box (size, offset), polygon (one simple polygon, convex or
// concave, split into convex pieces of at most 8 vertices) and edge (an open polyline,
// two-sided segments). Edges have no inside: a point or a shape wholly inside a closed edge
// loop is not found by overlap queries. Polygon pieces do have one.
// Main thread only.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

namespace physics_detail {
struct ShapeList;
struct Access;
struct Internals;
// The world's body and fixture, opaque: only the physics sources see what they are.
struct Body;
struct Fixture;
}  // namespace physics_detail

class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool IsTrigger() const noexcept { return is_trigger_; }
  void SetIsTrigger(bool trigger);
  Vector2 GetOffset() const noexcept { return offset_; }
  void SetOffset(Vector2 offset);
  float GetFriction() const noexcept { return friction_; }
  void SetFriction(float friction);
  float GetBounciness() const noexcept { return bounciness_; }
  void SetBounciness(float bounciness);

  int GetLayer() const;
  float GetDepth() const;
  // In the world (enabled on an active object of a scene).
  bool IsInWorld() const noexcept { return in_world_; }
  // The rigidbody the collider sits on, or null.
  Rigidbody2D* GetAttachedRigidbody() const noexcept { return rigidbody_; }
  // Convex pieces (fixtures) the collider is made of in the world; 0 when not in the world.
  int GetShapeCount() const;

  // World axis-aligned bounds of the shapes (no skin); empty bounds at the transform's
  // position when the collider has no shape in the world.
  Bounds2D GetBounds() const;
  // The point of the collider nearest to `point`; `point` itself when it is inside a solid
  // shape. Not in the world: `point`.
  Vector2 ClosestPoint(Vector2 point) const;
  bool OverlapPoint(Vector2 point) const;
  // Colliders of the world (not this one, not others on the same rigidbody) that overlap this
  // one's shapes, each once, into `results` (cleared first). Returns the count.
  int Overlap(const ContactFilter2D& filter, std::vector<Collider2D*>& results) const;

  // Shapes again from the current fields (after changing fields directly).
  void Rebuild();

  // Fields of every collider type in files: "isTrigger", "offset", "friction", "bounciness".
  template <class T>
  static void DescribeCommon(ComponentType<T>& type) {
    type.Field("isTrigger", &Collider2D::is_trigger_)
        .Field("offset", &Collider2D::offset_)
        .Field("friction", &Collider2D::friction_)
        .Field("bounciness", &Collider2D::bounciness_);
  }

 protected:
  Collider2D() = default;
  Collider2D(const Collider2D& other);

  void OnEnable() override;
  void OnDisable() override;

  // The shapes in the collider's own space (before the transform), offset included.
  virtual void BuildShapes(physics_detail::ShapeList& shapes) const = 0;

  bool is_trigger_ = false;
  Vector2 offset_;
  float friction_ = 0.4f;
  float bounciness_ = 0.0f;

 private:
  friend struct physics_detail::Access;
  friend struct physics_detail::Internals;

  bool in_world_ = false;
  Rigidbody2D* rigidbody_ = nullptr;
  physics_detail::Body* own_body_ = nullptr;
  physics_detail::Body* body_ = nullptr;
  std::vector<physics_detail::Fixture*> fixtures_;
  // Per fixture, the body-space points its polygon was made from (none for other shapes): a rebuild
  // keeps a fixture whose points come again without making its shape first.
  std::vector<Vector2> source_points_;
  std::vector<std::size_t> source_ends_;
  float signature_[6] = {};  // collider space → body space, to spot moves and scale changes
  // A path change whose fixtures are not made yet (a polygon on its own static body): points
  // [pending_first_, pending_last_] moved since they were made, and what making them will touch lies
  // inside pending_box_ (body space: lower x, y, upper x, y). The world makes them before anything
  // could tell (see PhysicsWorld).
  bool pending_ = false;
  std::size_t pending_first_ = 0;
  std::size_t pending_last_ = 0;
  float pending_box_[4] = {};
  // pending_box_ in the world as last worked out, with the body transform it was worked out at
  // (p, q as Box2D holds them): every query asks it of every pending change, the body seldom moves.
  mutable float pending_world_[4] = {};
  mutable float pending_world_at_[4] = {};
  mutable bool pending_world_kept_ = false;
  std::uint64_t join_order_ = 0;  // when it joined the world: pending changes are made in this order
};

class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() = default;
  float GetRadius() const noexcept { return radius_; }
  void SetRadius(float radius);
  std::shared_ptr<Component> Clone() const override { return std::make_shared<CircleCollider2D>(*this); }
  static void Describe(ComponentType<CircleCollider2D>& type);
  CircleCollider2D(const CircleCollider2D&) = default;

 protected:
  void BuildShapes(physics_detail::ShapeList& shapes) const override;

 private:
  float radius_ = 0.5f;
};

class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() = default;
  Vector2 GetSize() const noexcept { return size_; }
  void SetSize(Vector2 size);
  std::shared_ptr<Component> Clone() const override { return std::make_shared<BoxCollider2D>(*this); }
  static void Describe(ComponentType<BoxCollider2D>& type);
  BoxCollider2D(const BoxCollider2D&) = default;

 protected:
  void BuildShapes(physics_detail::ShapeList& shapes) const override;

 private:
  Vector2 size_ = Vector2::One();
};

// One closed outline (the last point joins the first). Points that are repeated or closer
// than the physics tolerance are merged; an outline with less than 3 distinct points, or a
// degenerate (zero-area) one, gives no shape. A self-intersecting outline is split as far as
// possible and the rest dropped with a logged warning.
class PolygonCollider2D final : public Collider2D {
 public:
  PolygonCollider2D() = default;
  const std::vector<Vector2>& GetPoints() const noexcept { return points_; }
  // A height field (see DecomposeHeightField) whose top samples alone moved makes again only the
  // pieces over them, with the same fixtures kept, reshaped, made and destroyed as a whole rebuild.
  // On the collider's own static body (the ground's chunks) that is left until something could tell:
  // several changes between two steps (the ground smoothed under each of a side's driving tanks) are
  // made into fixtures once, with the fixtures the last change alone would have given them.
  void SetPoints(std::span<const Vector2> points);
  // The same, from a caller that knows only points [first, last] can differ from the ones held (the
  // others must be equal to them): only that span is read and copied.
  // `topsRiseInX`: the caller knows the top samples' X rise whenever the outline is a height field
  // (the ground's chunks).
  void SetPoints(std::span<const Vector2> points, std::size_t first, std::size_t last, bool topsRiseInX = false);
  // The same for the collider's one path (index 0; other indices are refused with a warning).
  void SetPath(int index, std::span<const Vector2> points);
  int GetPathCount() const noexcept { return 1; }
  std::shared_ptr<Component> Clone() const override { return std::make_shared<PolygonCollider2D>(*this); }
  static void Describe(ComponentType<PolygonCollider2D>& type);
  PolygonCollider2D(const PolygonCollider2D&) = default;

 protected:
  void BuildShapes(physics_detail::ShapeList& shapes) const override;

 private:
  friend struct physics_detail::Internals;
  // The pieces around points [first, last] and the collider-space X span they replace; false when
  // the shapes in the world were not made from a height field with this offset, or are no longer one.
  bool BuildShapesAround(physics_detail::ShapeList& shapes, std::size_t first, std::size_t last, float& fromX,
                         float& toX) const;

  std::vector<Vector2> points_;
  // What the last shapes were made from.
  mutable bool height_field_ = false;
  mutable Vector2 built_offset_;
  // The mapping a deferred path change worked out, with the transform and its chain stamp it read:
  // a ground chunk changes many times between two moves of its transform, mostly never moved at all.
  const Transform* kept_mapping_at_ = nullptr;
  std::uint64_t kept_mapping_chain_ = 0;
  float kept_mapping_[6] = {};
};

// An open polyline of two-sided segments (2 points or more). Repeated points are dropped.
class EdgeCollider2D final : public Collider2D {
 public:
  EdgeCollider2D() = default;
  const std::vector<Vector2>& GetPoints() const noexcept { return points_; }
  void SetPoints(std::span<const Vector2> points);
  std::shared_ptr<Component> Clone() const override { return std::make_shared<EdgeCollider2D>(*this); }
  static void Describe(ComponentType<EdgeCollider2D>& type);
  EdgeCollider2D(const EdgeCollider2D&) = default;

 protected:
  void BuildShapes(physics_detail::ShapeList& shapes) const override;

 private:
  std::vector<Vector2> points_;
};

}  // namespace quillmoor::engine
