#pragma once
// Contacts of a ground object, found by an overlap query every physics step rather than by the
// physics engine's contact callbacks (the objects have no bodies of their own that the engine
// would report). OnCollisionEnter is raised in every step in which something that is not ignored
// overlaps the object; a listener that must react once per contact ignores the collider it handled
// (IgnoreColliderUntilContactBreak) and hears of it again only after it has stopped overlapping for
// a step, which raises OnCollisionExit with it.
//
// Ignored colliders are held alive until their contact breaks, so the exit event never carries a
// dangling collider (one destroyed meanwhile comes with IsDestroyed set). The step runs between
// Initialize and Deinitialize through the updater service. File field "contactFilter" plus the
// shape's collider field. Main thread only.

#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/component.h"
#include "engine/scene/transform.h"
#include "engine/scene/component_registry.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/flow/callback_list.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::terrain {

class TerrainObjectCollision : public engine::Component, public foundation::IFixedUpdatable {
 public:
  using CollisionEnterCallback = std::function<void(const std::vector<engine::Collider2D*>&)>;
  using CollisionExitCallback = std::function<void(engine::Collider2D*)>;

  // Template value: triggers included, nothing else limited.
  engine::ContactFilter2D contactFilter;

  // The physics-step calls come from this service (the game's updater when none is set).
  void SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updaterService) {
    updater_ = std::move(updaterService);
  }

  // Starts empty result and ignore lists and joins the physics step.
  virtual void Initialize();
  // Leaves the physics step and forgets every result and ignored collider.
  virtual void Deinitialize();
  bool IsInitialized() const noexcept { return initialized_; }

  // One overlap test: results, minus the ignored colliders; ignored colliders no longer found get
  // their exit event; what is left, if anything, is raised as one enter event.
  void CustomFixedUpdate(float fixedDeltaTime) override;

  virtual engine::Vector2 BoundsSize() const = 0;

  // Null is ignored.
  void IgnoreColliderUntilContactBreak(engine::Collider2D* collider);
  // Forgets every ignored collider without exit events: a collider still touching is reported
  // again at the next step.
  void ResetIgnoredColliders();
  bool IsIgnored(const engine::Collider2D* collider) const { return ignored_.contains(collider); }

  int SubscribeOnCollisionEnter(CollisionEnterCallback callback) { return on_enter_.Subscribe(std::move(callback)); }
  void UnsubscribeOnCollisionEnter(int token) { on_enter_.Unsubscribe(token); }
  int SubscribeOnCollisionExit(CollisionExitCallback callback) { return on_exit_.Subscribe(std::move(callback)); }
  void UnsubscribeOnCollisionExit(int token) { on_exit_.Unsubscribe(token); }

  // The results of the last step, ignored colliders removed.
  const std::vector<engine::Collider2D*>& CollisionResults() const noexcept { return results_; }

 protected:
  // Fills `results` (cleared first) with every collider overlapping the object; returns the count.
  virtual int CheckCollisions(const engine::ContactFilter2D& filter, std::vector<engine::Collider2D*>& results) = 0;
  // The axis-aligned box that holds every shape CheckCollisions can find, for a test that depends on
  // nothing but the world's shapes and `contactFilter`: a step skips the test while no shape change
  // touched that box (see PhysicsWorld::ChangedAround) and the filter reads no depth. False: the test
  // runs every step.
  virtual bool TestedBox(engine::Vector2& center, engine::Vector2& size) const;
  // The object's position plus an offset (box and circle queries are centred there).
  engine::Vector2 CenterWithOffset(engine::Vector2 offset) const;
  // Sets `center` to CenterWithOffset for the tested box, asked every step: kept while the
  // transform, its chain stamp and the offset's bits stay. True.
  bool TestedCenter(engine::Vector2 offset, engine::Vector2& center) const;
  // Drops `own` from `results`: a shape never reports itself.
  static int WithoutOwn(const engine::Collider2D* own, std::vector<engine::Collider2D*>& results);
  // For a class whose results must also pass a check that reads more than shapes: kept results are
  // found by TestedBox as for the others, and this check runs on every step's list, before the
  // ignored colliders are taken out. Called only after SetChecksFound(true); false drops `collider`.
  virtual bool KeepsFound(engine::Collider2D* collider) const;
  void SetChecksFound(bool checks) noexcept { checks_found_ = checks; }

  template <class T>
  static void DescribeCollision(engine::ComponentType<T>& type) {
    type.Field("contactFilter", &TerrainObjectCollision::contactFilter)
        .Operation("ResetIgnoredColliders", &TerrainObjectCollision::ResetIgnoredColliders);
  }

 private:
  void FilterResults();
  // What an overlap test reads of a filter that reads no depth (normal angles are for casts).
  static bool SameOverlapFilter(const engine::ContactFilter2D& a, const engine::ContactFilter2D& b);

  std::shared_ptr<foundation::IUpdaterService> updater_;
  bool initialized_ = false;
  // The object's world position, read again only after its transform chain changed.
  mutable engine::KeptWorldPosition position_;
  // TestedCenter's last answer and what it was made from.
  mutable const engine::Transform* center_transform_ = nullptr;
  mutable std::uint64_t center_chain_ = 0;
  mutable std::uint64_t center_offset_bits_ = 0;
  mutable engine::Vector2 center_;
  bool FreshTestedCenter(engine::Vector2 offset, engine::Vector2& center) const;
  std::vector<engine::Collider2D*> results_;
  // The last test's results and what it looked at: kept while no change touched its box.
  std::vector<engine::Collider2D*> found_;
  bool found_valid_ = false;  // boxed, with at most one collider (so in no order that could change)
  std::uint64_t found_at_ = 0;
  engine::Vector2 found_center_, found_size_;
  engine::ContactFilter2D found_filter_;
  engine::PhysicsWorld::ChangeArea found_area_;  // of found_center_ and found_size_, once asked
  bool found_area_kept_ = false;
  bool results_are_found_ = false;  // results_ holds found_ as it is, nothing filtered out
  bool checks_found_ = false;
  // Keyed by address, holding the collider alive until its contact breaks.
  std::unordered_map<const engine::Collider2D*, std::shared_ptr<engine::Collider2D>> ignored_;
  std::unordered_set<const engine::Collider2D*> last_ignored_;
  std::vector<std::shared_ptr<engine::Collider2D>> exits_;
  std::vector<engine::Collider2D*> raised_;  // what the enter listeners see, untouched by Deinitialize
  foundation::CallbackList<const std::vector<engine::Collider2D*>&> on_enter_;
  foundation::CallbackList<engine::Collider2D*> on_exit_;
};

// Inline here: the bonus boxes' tested box asks it every step too.
inline bool TerrainObjectCollision::TestedCenter(engine::Vector2 offset, engine::Vector2& center) const {
  // Bits, not values: a sum with -0 and with +0 can differ.
  const auto offsetBits = std::bit_cast<std::uint64_t>(offset);
  if (const engine::GameObject* object = TryGetGameObject(); object != nullptr) {
    const engine::Transform& transform = object->GetTransform();
    if (&transform == center_transform_ && offsetBits == center_offset_bits_ &&
        transform.ChainStamp() == center_chain_) {
      center = center_;
      return true;
    }
  }
  return FreshTestedCenter(offset, center);
}

// An unrotated box of the collider's size at the object's position plus the collider's offset.
class TerrainObjectBoxCollision final : public TerrainObjectCollision {
 public:
  static void Describe(engine::ComponentType<TerrainObjectBoxCollision>& type);

  std::shared_ptr<engine::BoxCollider2D> boxCollider;

  // The collider's size; zero without one.
  engine::Vector2 BoundsSize() const override;

 protected:
  int CheckCollisions(const engine::ContactFilter2D& filter, std::vector<engine::Collider2D*>& results) override;
  bool TestedBox(engine::Vector2& center, engine::Vector2& size) const override;
};

// The polygon collider itself, so the test follows the object's rotation.
class TerrainObjectPolygonCollision final : public TerrainObjectCollision {
 public:
  static void Describe(engine::ComponentType<TerrainObjectPolygonCollision>& type);

  std::shared_ptr<engine::PolygonCollider2D> polygonCollider;

  const std::shared_ptr<engine::PolygonCollider2D>& PolygonCollider() const noexcept { return polygonCollider; }
  void SetPolygonCollider(std::shared_ptr<engine::PolygonCollider2D> collider) {
    polygonCollider = std::move(collider);
  }

  // Width and height of the collider's world bounds; zero without one.
  engine::Vector2 BoundsSize() const override;

 protected:
  int CheckCollisions(const engine::ContactFilter2D& filter, std::vector<engine::Collider2D*>& results) override;
};

// A circle of the collider's radius at the object's position plus the collider's offset.
class CircleTerrainObjectCollision final : public TerrainObjectCollision {
 public:
  static void Describe(engine::ComponentType<CircleTerrainObjectCollision>& type);

  std::shared_ptr<engine::CircleCollider2D> circleCollider;

  // Twice the radius in X and in Y; zero without a collider.
  engine::Vector2 BoundsSize() const override;

 protected:
  int CheckCollisions(const engine::ContactFilter2D& filter, std::vector<engine::Collider2D*>& results) override;
  bool TestedBox(engine::Vector2& center, engine::Vector2& size) const override;
};

// Finds the vehicle that drove into an object. Templated on the vehicle's controller type so the
// ground objects need not link the vehicles.
class VehicleControllerExtractor {
 public:
  // The first collider, in order, whose collision reporter's target object has a TVehicle on it
  // or below it: that collider is ignored by `collision` until its contact breaks and the vehicle
  // is returned. Null when none.
  template <class TVehicle>
  static std::shared_ptr<TVehicle> ExtractVehicleController(const std::vector<engine::Collider2D*>& collisionResults,
                                                            TerrainObjectCollision& collision) {
    for (engine::Collider2D* collider : collisionResults) {
      if (collider == nullptr || collider->IsDestroyed() || collider->TryGetGameObject() == nullptr) continue;
      const auto reporter = collider->GetGameObject().GetComponent<foundation::CollisionReporter2D>();
      if (!reporter) continue;
      engine::Component* target = reporter->Target();
      if (!engine::IsAlive(target) || target->TryGetGameObject() == nullptr) continue;
      if (auto vehicle = target->GetGameObject().GetComponentInChildren<TVehicle>()) {
        collision.IgnoreColliderUntilContactBreak(collider);
        return vehicle;
      }
    }
    return nullptr;
  }
};

}  // namespace quillmoor::terrain
