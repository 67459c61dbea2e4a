#pragma once
// The 2D physics world (Box2D underneath) and its queries.
//
// The world steps in the frame loop's PhysicsStep phase (order kStepHookOrder) by the fixed
// delta time, headless or not: transforms → bodies, the step, bodies → transforms, then the
// contact callbacks of that step (see IContactReceiver2D). Enter/exit pairs are counted per
// collider pair, so a collider of several pieces reports one enter and one exit; a collider
// that leaves the world (disabled) reports its exits at the next step, a destroyed one none.
// The hook is installed when the first collider or body joins (or by Install()).
//
// Queries run SyncTransforms first unless auto sync is off, so a collider moved by its
// transform is found where it now is. Every query reports each collider at most once (its
// nearest piece), sorted nearest first; ties keep a stable order. Casts also report colliders
// that overlap the cast shape at its start, at distance 0. A ray that starts inside a solid
// shape reports it at distance 0 (edges have no inside and are hit only where crossed).
// Layers: a collider's layer is its object's layer; the collision matrix decides which layer
// pairs touch in the step (queries use their filter's mask instead). Main thread only.
//
// A ground chunk's path change (PolygonCollider2D::SetPoints on its own static body) is made into
// fixtures when something could tell: before a step, if a dynamic body could reach it in that step;
// before a query, cast or ChangedAround whose box meets it; before any read of that collider's
// shapes; when it leaves the world. Until then queries elsewhere see the world as it is, and the
// change log counts the change when it is made. Pending changes are made in joining order.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/physics/physics_types.h"

namespace quillmoor::engine {

class PhysicsWorld {
 public:
  static constexpr int kStepHookOrder = 0;
  static constexpr int kLayerCount = 32;

  // Installs the PhysicsStep hook (idempotent).
  static void Install();
  // Drops every body and collider from the world and restores defaults (gravity, matrix,
  // auto sync). Colliders and bodies still enabled in scenes are out of the world until
  // they are enabled again. Tests.
  static void Reset();

  static Vector2 GetGravity();
  static void SetGravity(Vector2 gravity);
  static bool GetAutoSyncTransforms();
  static void SetAutoSyncTransforms(bool autoSync);
  static int GetVelocityIterations();
  static int GetPositionIterations();
  static void SetIterations(int velocityIterations, int positionIterations);

  // Collision matrix: every pair touches by default.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Bit n set when `layer` touches layer n.
  static std::uint32_t GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, std::uint32_t mask);

  // Moves bodies and colliders to their transforms now.
  static void SyncTransforms();
  // One step of `seconds` (the hook calls it with the fixed delta time).
  static void Step(float seconds);

  // --- queries (results cleared first; return the number of results) ---
  // The nearest hit of a ray, if any. `distance` < 0 means unlimited.
  static std::optional<RaycastHit2D> Raycast(Vector2 origin, Vector2 direction, float distance = -1.0f,
                                             const ContactFilter2D& filter = {});
  static int RaycastAll(Vector2 origin, Vector2 direction, float distance, const ContactFilter2D& filter,
                        std::vector<RaycastHit2D>& results);
  // A circle / box (rotated by `angle` degrees) swept from `origin` along `direction`. `ignored`
  // (the caster's own collider, say) is never reported; the other hits are those of a cast without it.
  static int CircleCastAll(Vector2 origin, float radius, Vector2 direction, float distance,
                           const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                           const Collider2D* ignored = nullptr);
  static int BoxCastAll(Vector2 origin, Vector2 size, float angle, Vector2 direction, float distance,
                        const ContactFilter2D& filter, std::vector<RaycastHit2D>& results,
                        const Collider2D* ignored = nullptr);
  static std::optional<RaycastHit2D> CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                                                const ContactFilter2D& filter = {});
  static std::optional<RaycastHit2D> BoxCast(Vector2 origin, Vector2 size, float angle, Vector2 direction,
                                             float distance, const ContactFilter2D& filter = {});

  // Colliders touching the shape, in the order the world holds them (stable).
  static int OverlapCircle(Vector2 center, float radius, const ContactFilter2D& filter,
                           std::vector<Collider2D*>& results);
  static int OverlapBox(Vector2 center, Vector2 size, float angle, const ContactFilter2D& filter,
                        std::vector<Collider2D*>& results);
  // The box from corner `a` to corner `b` (axis aligned).
  static int OverlapArea(Vector2 a, Vector2 b, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
  // Colliders whose solid shapes contain the point (never edges).
  static int OverlapPoint(Vector2 point, const ContactFilter2D& filter, std::vector<Collider2D*>& results);
  static Collider2D* OverlapPoint(Vector2 point, const ContactFilter2D& filter = {});

  // Same as collider.ClosestPoint(point).
  static Vector2 ClosestPoint(Vector2 point, const Collider2D& collider);

  // --- changes, for a query repeated every step ---
  // Every shape made, reshaped or destroyed, every move of a body or collider in the plane (by a sync
  // or a step) and every layer change counts as a change with the box it touched. Read with a query's
  // results (after the query), the count lets the caller ask later whether any change touched the
  // query's box since: if none did, the same query still finds the same colliders, unless its filter
  // reads depths (a change of z alone is no change here). Syncs first, as queries do.
  static std::uint64_t ChangeCount();
  // Whether a change since `count` touched the axis-aligned box (center, size) or may have (the world
  // keeps changes by strips of X only).
  static bool ChangedAround(std::uint64_t count, Vector2 center, Vector2 size);

  // What ChangedAround works out from a box, for a box asked about every step.
  struct ChangeArea {
    float lower[2] = {}, upper[2] = {};  // the box and a slop, where pending changes are made first
    std::int64_t firstColumn = 0, lastColumn = 0;
    bool unbounded = true;  // too wide for the strips (or not numbers): always changed
  };
  static ChangeArea AreaAround(Vector2 center, Vector2 size);
  // The same answer as ChangedAround(count, center, size) for the box the area was made from.
  static bool ChangedAround(std::uint64_t count, const ChangeArea& area);
};

}  // namespace quillmoor::engine
