#include "engine/physics/collider2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/physics/detail/physics_internal.h"
#include "engine/physics/polygon_decomposition.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {

using physics_detail::Access;

Collider2D::Collider2D(const Collider2D& other)
    : Component(other),
      is_trigger_(other.is_trigger_),
      offset_(other.offset_),
      friction_(other.friction_),
      bounciness_(other.bounciness_) {}

Collider2D::~Collider2D() {
  // Normally OnDisable has taken it out already. A polygon's points are gone by now: a change of
  // them still pending goes unmade.
  Access::DropPending(*this);
  if (in_world_) Access::RemoveCollider(*this);
}

void Collider2D::OnEnable() { Access::AddCollider(*this); }
void Collider2D::OnDisable() { Access::RemoveCollider(*this); }
void Collider2D::Rebuild() { Access::RebuildCollider(*this); }

void Collider2D::SetIsTrigger(bool trigger) {
  if (is_trigger_ == trigger) return;
  is_trigger_ = trigger;
  Rebuild();
}
void Collider2D::SetOffset(Vector2 offset) {
  offset_ = offset;
  Rebuild();
}
void Collider2D::SetFriction(float friction) {
  Access::Flush(*this);
  friction_ = friction;
  for (b2Fixture* fixture : ToB2(fixtures_)) fixture->SetFriction(friction);
}
void Collider2D::SetBounciness(float bounciness) {
  Access::Flush(*this);
  bounciness_ = bounciness;
  for (b2Fixture* fixture : ToB2(fixtures_)) fixture->SetRestitution(bounciness);
}

int Collider2D::GetLayer() const {
  const GameObject* object = TryGetGameObject();
  return object != nullptr ? object->GetLayer() : 0;
}
float Collider2D::GetDepth() const { return TryGetGameObject() != nullptr ? GetTransform().GetPosition().z : 0.0f; }

// --- circle ---

void CircleCollider2D::SetRadius(float radius) {
  radius_ = radius;
  Rebuild();
}
void CircleCollider2D::BuildShapes(physics_detail::ShapeList& shapes) const {
  shapes.circles.push_back({offset_, std::fabs(radius_)});
}
void CircleCollider2D::Describe(ComponentType<CircleCollider2D>& type) {
  DescribeCommon(type);
  type.Field("radius", &CircleCollider2D::radius_);
}

// --- box ---

void BoxCollider2D::SetSize(Vector2 size) {
  size_ = size;
  Rebuild();
}
void BoxCollider2D::BuildShapes(physics_detail::ShapeList& shapes) const {
  const float hx = std::fabs(size_.x) * 0.5f, hy = std::fabs(size_.y) * 0.5f;
  const Vector2 corners[] = {offset_ + Vector2{-hx, -hy}, offset_ + Vector2{hx, -hy}, offset_ + Vector2{hx, hy},
                             offset_ + Vector2{-hx, hy}};
  shapes.AddPolygon(corners);
}
void BoxCollider2D::Describe(ComponentType<BoxCollider2D>& type) {
  DescribeCommon(type);
  type.Field("size", &BoxCollider2D::size_);
}

// --- polygon ---

void PolygonCollider2D::SetPoints(std::span<const Vector2> points) {
  const bool inPlace = height_field_ && IsInWorld() && points.size() == points_.size();
  std::size_t first = points.size(), last = 0;
  if (inPlace) {
    // The first and the last point that moved, read from either end: a smoothing pass moves a few.
    std::size_t at = 0;
    while (at < points.size() && points[at] == points_[at]) ++at;
    if (at < points.size()) {
      first = at;
      last = points.size() - 1;
      while (points[last] == points_[last]) --last;
    }
  }
  if (inPlace && first <= last && Access::DeferColliderPoints(*this, points, first, last)) {
    points_.assign(points.begin(), points.end());
    return;
  }
  // A change left for later is made first: the one below starts from the fixtures it gives.
  if (inPlace) Access::Flush(*this);
  points_.assign(points.begin(), points.end());
  if (inPlace)
    Access::RebuildColliderPoints(*this, first, last);
  else
    Rebuild();
}
void PolygonCollider2D::SetPoints(std::span<const Vector2> points, std::size_t first, std::size_t last,
                                  bool topsRiseInX) {
  const bool inPlace = height_field_ && IsInWorld() && points.size() == points_.size() && first <= last &&
                       last < points.size();
  // The first and the last point that moved, read inside the span only.
  std::size_t from = first;
  while (inPlace && from <= last && points[from] == points_[from]) ++from;
  // Nothing moved, or no rebuild in place: the whole path as SetPoints takes it.
  if (!inPlace || from > last) {
    SetPoints(points);
    return;
  }
  std::size_t to = last;
  while (points[to] == points_[to]) --to;
  // The points outside the span are the ones held already: the span alone is copied.
  const auto copySpan = [&] { std::copy(points.begin() + first, points.begin() + last + 1, points_.begin() + first); };
  if (Access::DeferColliderPoints(*this, points, from, to, topsRiseInX)) {
    copySpan();
    return;
  }
  Access::Flush(*this);
  copySpan();
  Access::RebuildColliderPoints(*this, from, to);
}
void PolygonCollider2D::SetPath(int index, std::span<const Vector2> points) {
  if (index != 0) {
    LogWarning(Format("PolygonCollider2D.SetPath: only path 0 exists (asked for {0})", index));
    return;
  }
  SetPoints(points);
}
namespace {

// Kept between calls (main thread only): a crater rebuilds a chunk without allocating.
std::vector<Vector2>& Outline(const std::vector<Vector2>& points, Vector2 offset) {
  static std::vector<Vector2> outline;
  outline.clear();
  for (const Vector2& p : points) outline.push_back(p + offset);
  return outline;
}

}  // namespace

void PolygonCollider2D::BuildShapes(physics_detail::ShapeList& shapes) const {
  const std::vector<Vector2>& outline = Outline(points_, offset_);
  // The ground's chunks are height fields: one linear pass instead of ear clipping.
  const std::size_t before = shapes.PolygonCount();
  height_field_ = DecomposeHeightField(outline, shapes.polygon_points, shapes.polygon_ends, b2_maxPolygonVertices);
  built_offset_ = offset_;
  if (!height_field_)
    for (const auto& piece : DecomposePolygon(outline, b2_maxPolygonVertices, 0.5f * b2_linearSlop))
      shapes.AddPolygon(piece);
  if (shapes.PolygonCount() == before && outline.size() >= 3 && std::fabs(SignedDoubleArea(outline)) > 0.0f &&
      TryGetGameObject())
    LogWarning(Format("PolygonCollider2D on '{0}': the outline gives no shape", GetGameObject().GetName()));
}
bool PolygonCollider2D::BuildShapesAround(physics_detail::ShapeList& shapes, std::size_t first, std::size_t last,
                                          float& fromX, float& toX) const {
  if (!height_field_ || built_offset_ != offset_) return false;
  // The shapes were made from a height field at this offset, and only [first, last] moved since.
  return DecomposeMovedHeightFieldAround(points_, offset_, first, last, shapes.polygon_points, shapes.polygon_ends,
                                         fromX, toX, b2_maxPolygonVertices) ||
         DecomposeHeightFieldAround(Outline(points_, offset_), first, last, shapes.polygon_points,
                                    shapes.polygon_ends, fromX, toX, b2_maxPolygonVertices);
}
void PolygonCollider2D::Describe(ComponentType<PolygonCollider2D>& type) {
  DescribeCommon(type);
  type.Field("points", &PolygonCollider2D::points_);
}

// --- edge ---

void EdgeCollider2D::SetPoints(std::span<const Vector2> points) {
  points_.assign(points.begin(), points.end());
  Rebuild();
}
void EdgeCollider2D::BuildShapes(physics_detail::ShapeList& shapes) const {
  for (std::size_t i = 1; i < points_.size(); ++i)
    if (points_[i] != points_[i - 1]) shapes.edges.emplace_back(points_[i - 1] + offset_, points_[i] + offset_);
}
void EdgeCollider2D::Describe(ComponentType<EdgeCollider2D>& type) {
  DescribeCommon(type);
  type.Field("points", &EdgeCollider2D::points_);
}

}  // namespace quillmoor::engine
