/*
 * Drives the terrain-object collision components against a real physics world and checks which
 * colliders they report, step by step. The collisions run off the updater: a test subscribes
 * listeners, calls Initialize, moves transforms, then calls FixedSteps, and the enter and exit
 * events arrive inside that call. The first fixture keeps a prop and a vehicle overlapping at the
 * origin and records the events, so its tests cover the life cycle, the ignoring of single
 * colliders and the vehicle extractor. The later tests use the bare scene fixture and build their
 * own objects to compare box, polygon and circle shapes. The last one walks a long chain of
 * changes and compares each step with a direct query of the world.
 */
#include "battle/terrain/objects/terrain_object_collision.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics.h"
#include "foundation/effects/collision_reporters.h"
#include "objects_test_support.h"

namespace quillmoor::terrain {
namespace {

using testing::TerrainObjectsTest;
using testing::TransformPtr;

// What drove into an object, as the extractor sees it.
class TestVehicleController : public engine::Component {};

// A prop at the origin with a box collision of 2 × 2, and a vehicle (box 1 × 1, reporter naming
// its root, controller on a child of the root) that the tests move around.
class TerrainObjectCollisionTest : public TerrainObjectsTest {
 protected:
  // The base set-up must run first: it resets the scene and physics world and creates the updater
  // handed to the collision here. Initialize is left to the tests, so that they can look at the
  // time before it and subscribe further listeners.
  void SetUp() override {
    TerrainObjectsTest::SetUp();
    prop_ = engine::GameObject::Create("Prop");
    auto box = prop_->AddComponent<engine::BoxCollider2D>();
    box->SetSize({2.0f, 2.0f});
    box->SetIsTrigger(true);
    collision_ = prop_->AddComponent<TerrainObjectBoxCollision>();
    collision_->boxCollider = box;
    collision_->SetUpdaterService(updater_);
    // Recording is subscribed here, ahead of whatever listener a test adds later.
    Record(*collision_);

    vehicle_ = engine::GameObject::Create("Vehicle");
    vehicle_collider_ = vehicle_->AddComponent<engine::BoxCollider2D>().get();
    auto controllerObject = engine::GameObject::Create("Controller", &vehicle_->GetTransform());
    controller_ = controllerObject->AddComponent<TestVehicleController>();
    // The reporter names the root's transform while the controller sits on a child, so finding the
    // controller takes a step from the named target down into its children.
    vehicle_->AddComponent<foundation::CollisionReporter2D>()->SetTarget(
        std::static_pointer_cast<engine::Component>(TransformPtr(vehicle_->GetTransform())));
    // Starts in contact: the vehicle covers x from 0 to 1 and the prop's box covers -1 to 1. The
    // tests part them by moving the vehicle to x = 5, where it begins at 4.5.
    PlaceVehicle(0.5f, 0.0f);
  }

  // Stores a copy of each enter list and each exit pointer, so the tests can look at them after
  // the step that raised them has ended.
  void Record(TerrainObjectCollision& collision) {
    collision.SubscribeOnCollisionEnter(
        [this](const std::vector<engine::Collider2D*>& colliders) { enters_.push_back(colliders); });
    collision.SubscribeOnCollisionExit([this](engine::Collider2D* collider) { exits_.push_back(collider); });
  }
  void PlaceVehicle(float x, float y) { vehicle_->GetTransform().SetPosition({x, y, 0.0f}); }
  // Whether the last step's enter event named the vehicle.
  bool EnteredVehicle() const {
    // A step that finds nothing raises no event and adds no entry, so back() is the latest event
    // recorded and may stem from an earlier step. The empty check comes first because back() on an
    // empty vector is undefined.
    return !enters_.empty() &&
           std::find(enters_.back().begin(), enters_.back().end(), vehicle_collider_) != enters_.back().end();
  }
  void ClearEvents() {
    enters_.clear();
    exits_.clear();
  }

  std::shared_ptr<engine::GameObject> prop_;
  std::shared_ptr<TerrainObjectBoxCollision> collision_;
  std::shared_ptr<engine::GameObject> vehicle_;
  // A plain pointer used mainly for identity: it is what the event lists are compared with. The
  // vehicle's game object owns the collider.
  engine::Collider2D* vehicle_collider_ = nullptr;
  std::shared_ptr<TestVehicleController> controller_;
  // One inner list per enter event, so the outer size counts the steps that reported something.
  std::vector<std::vector<engine::Collider2D*>> enters_;
  std::vector<engine::Collider2D*> exits_;
};

// The recording listeners are in place from SetUp on and the vehicle touches the prop from the
// start, so the silence of the first two steps can only come from the missing Initialize.
TEST_F(TerrainObjectCollisionTest, ReportsEveryStepOnlyBetweenInitializeAndDeinitialize) {
  FixedSteps(2);
  EXPECT_TRUE(enters_.empty());  // not started

  collision_->Initialize();
  FixedSteps(3);
  ASSERT_EQ(enters_.size(), 3u);  // every step, not only the first contact
  EXPECT_EQ(enters_.back(), std::vector<engine::Collider2D*>{vehicle_collider_});  // never its own collider

  PlaceVehicle(5.0f, 0.0f);
  FixedSteps();
  EXPECT_EQ(enters_.size(), 3u);  // nothing overlaps: no event at all
  EXPECT_TRUE(exits_.empty());    // exits belong to ignored colliders only

  // Back in contact before Deinitialize, so that the count staying at 3 shows the stop itself and
  // not just the distance.
  PlaceVehicle(0.5f, 0.0f);
  collision_->Deinitialize();
  FixedSteps(2);
  EXPECT_EQ(enters_.size(), 3u);
}

TEST_F(TerrainObjectCollisionTest, AnIgnoredColliderIsSilentUntilItsContactBreaks) {
  collision_->Initialize();
  // Marked before the first step, while the two already touch, so no enter event for the vehicle
  // gets out at all.
  collision_->IgnoreColliderUntilContactBreak(vehicle_collider_);
  FixedSteps(5);
  EXPECT_TRUE(enters_.empty());
  EXPECT_TRUE(exits_.empty());
  EXPECT_TRUE(collision_->IsIgnored(vehicle_collider_));

  PlaceVehicle(5.0f, 0.0f);  // one step apart breaks the contact
  FixedSteps();
  EXPECT_EQ(exits_, std::vector<engine::Collider2D*>{vehicle_collider_});
  EXPECT_FALSE(collision_->IsIgnored(vehicle_collider_));
  // The exit also ends the ignoring, so further steps apart have nothing left to announce.
  FixedSteps(3);
  EXPECT_EQ(exits_.size(), 1u);  // once

  PlaceVehicle(0.5f, 0.0f);  // a new contact is heard again
  // No enter event was recorded up to here, so a hit below has to come from this step.
  FixedSteps();
  EXPECT_TRUE(EnteredVehicle());
}

// Two colliders lie inside the prop's box, one of them ignored. The event still fires for the
// other, and CollisionResults gives the same filtered list as the event.
TEST_F(TerrainObjectCollisionTest, OnlyTheIgnoredColliderIsFilteredOut) {
  auto other = engine::GameObject::Create("Other");
  other->GetTransform().SetPosition({-0.5f, 0.0f, 0.0f});
  auto* otherCollider = other->AddComponent<engine::CircleCollider2D>().get();
  collision_->Initialize();
  collision_->IgnoreColliderUntilContactBreak(vehicle_collider_);
  FixedSteps();
  ASSERT_EQ(enters_.size(), 1u);
  EXPECT_EQ(enters_[0], std::vector<engine::Collider2D*>{otherCollider});
  EXPECT_EQ(collision_->CollisionResults(), std::vector<engine::Collider2D*>{otherCollider});
}

// The other way out of being ignored: the vehicle never moves, so the contact never breaks. After
// the reset the next step simply reports it again, and no exit is raised since exits stand for a
// broken contact.
TEST_F(TerrainObjectCollisionTest, ResetBringsATouchingColliderBackWithoutAnExit) {
  collision_->Initialize();
  collision_->IgnoreColliderUntilContactBreak(vehicle_collider_);
  FixedSteps();
  collision_->ResetIgnoredColliders();
  FixedSteps();
  EXPECT_TRUE(EnteredVehicle());
  EXPECT_TRUE(exits_.empty());
}

TEST_F(TerrainObjectCollisionTest, AColliderDestroyedWhileIgnoredLeavesWithASafeExit) {
  collision_->Initialize();
  collision_->IgnoreColliderUntilContactBreak(vehicle_collider_);
  FixedSteps();
  // Destroyed while still in place, so the contact ends by the collider's disappearance and not by
  // a move. The next step has to notice that and raise the exit.
  engine::DestroyImmediate(*vehicle_);
  FixedSteps();
  ASSERT_EQ(exits_.size(), 1u);
  EXPECT_EQ(exits_[0], vehicle_collider_);
  EXPECT_TRUE(exits_[0]->IsDestroyed());  // still a live object to look at
}

TEST_F(TerrainObjectCollisionTest, AListenerMayTearTheObjectDownInsideTheEvent) {
  collision_->Initialize();
  // Adds up the colliders seen over all events: one vehicle in one event gives 1. A second event
  // after the tear-down would make it 2.
  std::size_t seen = 0;
  collision_->SubscribeOnCollisionEnter([&](const std::vector<engine::Collider2D*>& colliders) {
    collision_->Deinitialize();  // the owner removes the object while others still listen
    // Runs after Deinitialize on purpose: the list passed to the listener has to stay readable
    // until the listener returns, even when the collision is shut down halfway through.
    for (auto* collider : colliders) seen += collider != nullptr ? 1 : 0;
  });
  FixedSteps(2);
  EXPECT_EQ(seen, 1u);
  EXPECT_FALSE(collision_->IsInitialized());
}

TEST_F(TerrainObjectCollisionTest, TheExtractorFindsTheVehicleAndIgnoresItsCollider) {
  // Touches the prop like the vehicle does but carries no collision reporter, so the extractor
  // must pass over it and leave it unignored.
  auto bystander = engine::GameObject::Create("Rock");
  bystander->GetTransform().SetPosition({-0.5f, 0.0f, 0.0f});
  auto* rock = bystander->AddComponent<engine::CircleCollider2D>().get();
  collision_->Initialize();

  std::shared_ptr<TestVehicleController> found;
  collision_->SubscribeOnCollisionEnter([&](const std::vector<engine::Collider2D*>& colliders) {
    // The collision is passed along because the extractor also marks the collider that led to the
    // vehicle as ignored on it. This happens inside the enter event, so ignoring has to work while
    // the listeners are being called.
    found = VehicleControllerExtractor::ExtractVehicleController<TestVehicleController>(colliders, *collision_);
  });
  FixedSteps();
  EXPECT_EQ(found, controller_);
  EXPECT_TRUE(collision_->IsIgnored(vehicle_collider_));
  EXPECT_FALSE(collision_->IsIgnored(rock));

  // Cleared so that the null below cannot be confused with the first step's result. In the second
  // step the vehicle's collider is ignored and the rock alone is reported.
  found.reset();
  FixedSteps();
  EXPECT_EQ(found, nullptr);  // only the rock is left: no reporter, no vehicle
}

// The same 4 × 0.5 bar under each shape, turned by 90 degrees; a probe sits straight above the
// object's centre, inside the turned bar but outside the unturned one.
TEST_F(TerrainObjectsTest, TheBoxIgnoresTheObjectsRotationThePolygonFollowsIt) {
  // foundWhenTurned tells whether the first step should find the probe above the centre;
  // boundsTurned is the BoundsSize expected of the turned object.
  struct Case {
    std::string shape;
    bool foundWhenTurned;
    engine::Vector2 boundsTurned;
  };
  const std::vector<Case> cases{
      {"box", false, {4.0f, 0.5f}},
      {"polygon", true, {0.5f, 4.0f}},
      {"circle", false, {1.0f, 1.0f}},  // radius 0.5: a circle has no turn
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shape);
    auto object = engine::GameObject::Create("Bar " + c.shape);
    object->GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    object->GetTransform().SetLocalRotation(90.0f);
    std::shared_ptr<TerrainObjectCollision> collision;
    if (c.shape == "box") {
      auto box = object->AddComponent<engine::BoxCollider2D>();
      box->SetSize({4.0f, 0.5f});
      auto shape = object->AddComponent<TerrainObjectBoxCollision>();
      shape->boxCollider = box;
      collision = shape;
    } else if (c.shape == "polygon") {
      auto polygon = object->AddComponent<engine::PolygonCollider2D>();
      // The same bar as the box case written as corners: 2 to each side and 0.25 up and down give
      // 4 × 0.5.
      const std::vector<engine::Vector2> points{{-2.0f, -0.25f}, {2.0f, -0.25f}, {2.0f, 0.25f}, {-2.0f, 0.25f}};
      polygon->SetPoints(points);
      auto shape = object->AddComponent<TerrainObjectPolygonCollision>();
      shape->SetPolygonCollider(polygon);
      collision = shape;
    } else {
      auto circle = object->AddComponent<engine::CircleCollider2D>();
      circle->SetRadius(0.5f);
      auto shape = object->AddComponent<CircleTerrainObjectCollision>();
      shape->circleCollider = circle;
      collision = shape;
    }
    auto probe = engine::GameObject::Create("Probe " + c.shape);
    // The probe covers y from 1.3 to 1.7. The turned bar reaches up to 2 and takes it in, the
    // unturned one ends at 0.25 and the circle at 0.5.
    probe->GetTransform().SetPosition({20.0f, 1.5f, 0.0f});
    auto* probeCollider = probe->AddComponent<engine::CircleCollider2D>().get();
    probeCollider->SetRadius(0.2f);

    collision->SetUpdaterService(updater_);
    int enters = 0;
    collision->SubscribeOnCollisionEnter([&](const std::vector<engine::Collider2D*>& colliders) {
      EXPECT_EQ(colliders, std::vector<engine::Collider2D*>{probeCollider});
      ++enters;
    });
    collision->Initialize();
    FixedSteps();
    // Whether there was an event decides the case; the listener itself checks that the probe alone
    // is named, never the object's own collider.
    EXPECT_EQ(enters > 0, c.foundWhenTurned);
    // The tolerance takes up the rounding of the polygon's turned corners.
    EXPECT_NEAR(collision->BoundsSize().x, c.boundsTurned.x, 1e-3f);
    EXPECT_NEAR(collision->BoundsSize().y, c.boundsTurned.y, 1e-3f);

    // Moved onto the centre, every shape finds it.
    probe->GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    // For the box and the circle the count was still 0, so a hit now shows that the first miss
    // came from the probe's place and not from a collision that reports nothing.
    FixedSteps();
    EXPECT_GT(enters, 0);
    // The listener refers to variables of this loop pass while the updater lives on, so the
    // collision is stopped before they go out of scope.
    collision->Deinitialize();
    // The next case builds at the same spot. A bar or probe left behind would turn up in its list,
    // which must hold the new probe alone.
    engine::DestroyImmediate(*object);
    engine::DestroyImmediate(*probe);
  }
}

TEST_F(TerrainObjectsTest, BoxAndCircleQueriesAreCentredAtTheObjectPlusTheOffsetAndUseTheFilter) {
  auto object = engine::GameObject::Create("Prop");
  object->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  auto circle = object->AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(0.5f);
  // Puts the query centre at (10, 3), right on the high collider. The low one sits at the object's
  // own position and would be found if the offset were left out.
  circle->SetOffset({0.0f, 3.0f});
  auto collision = object->AddComponent<CircleTerrainObjectCollision>();
  collision->circleCollider = circle;
  collision->SetUpdaterService(updater_);

  auto high = engine::GameObject::Create("High");
  high->GetTransform().SetPosition({10.0f, 3.0f, 0.0f});
  high->SetLayer(3);
  auto* highCollider = high->AddComponent<engine::CircleCollider2D>().get();
  auto low = engine::GameObject::Create("Low");
  low->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
  low->AddComponent<engine::CircleCollider2D>();

  std::vector<engine::Collider2D*> last;
  collision->SubscribeOnCollisionEnter([&](const std::vector<engine::Collider2D*>& colliders) { last = colliders; });
  collision->Initialize();
  FixedSteps();
  EXPECT_EQ(last, std::vector<engine::Collider2D*>{highCollider});

  // With nothing found the listener is not called, so the old list would stay in place if it were
  // not emptied first.
  last.clear();
  // Swapped while running: the high collider is on layer 3 and the filter now takes layer 5 alone,
  // so the next step must already come out empty.
  collision->contactFilter = engine::ContactFilter2D::Layers(1u << 5);
  FixedSteps();
  EXPECT_TRUE(last.empty());
}

// A step may reuse the last test's results while no shape change touched the tested box: after each
// change below the results and the enter event are those of a fresh test minus the ignored
// colliders, for the box and for the circle.
TEST_F(TerrainObjectsTest, EveryStepReportsWhatAFreshTestFindsWhateverChangedSince) {
  for (const bool circular : {false, true}) {
    SCOPED_TRACE(circular ? "circle" : "box");
    // Both passes build at the same coordinates, so the second starts from a reset world.
    engine::PhysicsWorld::Reset();
    // Under a holder, so that a move above the object moves it too.
    auto holder = engine::GameObject::Create("Holder");
    auto object = engine::GameObject::Create("Prop", &holder->GetTransform());
    object->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    std::shared_ptr<TerrainObjectCollision> collision;
    engine::Collider2D* own = nullptr;
    // The yardstick: asks the physics world directly and so bypasses whatever results the
    // collision has kept.
    std::function<std::vector<engine::Collider2D*>()> fresh;
    if (circular) {
      auto circle = object->AddComponent<engine::CircleCollider2D>();
      circle->SetRadius(1.0f);
      auto made = object->AddComponent<CircleTerrainObjectCollision>();
      made->circleCollider = circle;
      collision = made;
      own = circle.get();
      // Position, offset and filter are read at each call, so the query follows the changes made
      // below. The radius is fixed and must match the one set on the collider. The own collider is
      // taken out because the collision never reports it either.
      fresh = [made, circle] {
        std::vector<engine::Collider2D*> found;
        const engine::Vector3 at = made->GetTransform().GetPosition();
        const engine::Vector2 offset = circle->GetOffset();
        engine::PhysicsWorld::OverlapCircle({at.x + offset.x, at.y + offset.y}, 1.0f, made->contactFilter, found);
        std::erase(found, circle.get());
        return found;
      };
    } else {
      auto box = object->AddComponent<engine::BoxCollider2D>();
      box->SetSize({2.0f, 2.0f});
      auto made = object->AddComponent<TerrainObjectBoxCollision>();
      made->boxCollider = box;
      collision = made;
      own = box.get();
      fresh = [made, box] {
        std::vector<engine::Collider2D*> found;
        const engine::Vector3 at = made->GetTransform().GetPosition();
        const engine::Vector2 offset = box->GetOffset();
        // The angle is 0 because the box collision does not follow the object's rotation. The size
        // repeats the one set on the collider and must be changed along with it.
        engine::PhysicsWorld::OverlapBox({at.x + offset.x, at.y + offset.y}, {2.0f, 2.0f}, 0.0f, made->contactFilter,
                                         found);
        std::erase(found, box.get());
        return found;
      };
    }
    collision->SetUpdaterService(updater_);
    // Layer 0 alone to begin with, which leaves out the ground on layer 4 until a later change
    // adds it.
    collision->contactFilter = engine::ContactFilter2D::Layers(1u << 0);
    auto other = engine::GameObject::Create("Other");
    auto otherBox = other->AddComponent<engine::BoxCollider2D>();
    otherBox->SetSize({0.5f, 0.5f});
    auto far = engine::GameObject::Create("Far");
    far->AddComponent<engine::BoxCollider2D>();
    far->GetTransform().SetPosition({-30.0f, 0.0f, 0.0f});
    // A chunk of ground under the prop, on a layer the filter leaves out until it takes it in.
    auto ground = engine::GameObject::Create("Ground");
    ground->SetLayer(4);
    auto groundCollider = ground->AddComponent<engine::PolygonCollider2D>();
    std::vector<engine::Vector2> outline;
    // Point i of the surface lies at x = i * 0.5, so 41 points run from 0 to 20 at height -2. The
    // two corners pushed after them close the chunk at the bottom, and bump relies on the surface
    // points coming first.
    for (int i = 0; i <= 40; ++i) outline.push_back({i * 0.5f, -2.0f});
    outline.push_back({20.0f, -5.0f});
    outline.push_back({0.0f, -5.0f});
    groundCollider->SetPoints(outline);
    auto faller = engine::GameObject::Create("Faller");
    // Well above the tested shape: the body's lower edge is at 3.75 and the shape's top at 1. The
    // last two changes let it fall.
    faller->GetTransform().SetPosition({10.5f, 4.0f, 0.0f});
    faller->AddComponent<engine::Rigidbody2D>();
    faller->AddComponent<engine::CircleCollider2D>()->SetRadius(0.25f);

    std::vector<engine::Collider2D*> last;
    collision->SubscribeOnCollisionEnter([&](const std::vector<engine::Collider2D*>& colliders) { last = colliders; });
    collision->Initialize();
    // Shifts the surface points from `from` to `to`, both included, and keeps the result, so bumps
    // add up. Points 18 to 22 span x from 9 to 11: raised by 1.5 they stand at -0.5, above the
    // shape's bottom at -1, and lowered by 1.2 they end at -1.7, clear of it again.
    const auto bump = [&](int from, int to, float dy) {
      for (int i = from; i <= to; ++i) outline[static_cast<std::size_t>(i)].y += dy;
      groundCollider->SetPoints(outline);
    };
    // The changes run in order on one scene and each starts from what the earlier ones left, so
    // moving, adding or removing an entry alters what the later ones test.
    const struct {
      const char* name;
      std::function<void()> change;
    } changes[] = {
        {"nothing", [] {}},
        {"moved in", [&] { other->GetTransform().SetPosition({10.2f, 0.3f, 0.0f}); }},
        {"moved within", [&] { other->GetTransform().SetPosition({9.8f, -0.2f, 0.0f}); }},
        // Ignoring filters the kept results, and stops filtering them once reset.
        {"ignored", [&] { collision->IgnoreColliderUntilContactBreak(otherBox.get()); }},
        {"ignored, nothing else", [] {}},
        {"no longer ignored", [&] { collision->ResetIgnoredColliders(); }},
        {"nothing again", [] {}},
        {"the collider's offset took the box away", [&] { own->SetOffset({-5.0f, 0.0f}); }},
        {"moved in from far where the offset put the box", [&] {
           // The offset of -5 has put the tested shape round x = 5 although the object is still at
           // 10, so a move to 5.2 has to count as a change inside it.
           far->GetTransform().SetPosition({5.2f, 0.3f, 0.0f});
         }},
        {"the offset back", [&] { own->SetOffset({0.0f, 0.0f}); }},
        {"far again", [&] { far->GetTransform().SetPosition({-30.0f, 0.0f, 0.0f}); }},
        {"something far moved", [&] { far->GetTransform().SetPosition({-31.0f, 2.0f, 0.0f}); }},
        {"the holder moved", [&] { holder->GetTransform().SetPosition({3.0f, 0.0f, 0.0f}); }},
        {"the holder moved back", [&] { holder->GetTransform().SetPosition({0.0f, 0.0f, 0.0f}); }},
        {"layer left the filter", [&] { other->SetLayer(2); }},
        // Changes of the filter alone, which the world does not count.
        {"the filter limited to no layer", [&] { collision->contactFilter.useLayerMask = false; }},
        {"the filter limited to layers again", [&] { collision->contactFilter.useLayerMask = true; }},
        {"the filter takes that layer", [&] { collision->contactFilter.layerMask = 1u << 2; }},
        {"the filter takes layer 0 again", [&] { collision->contactFilter.layerMask = 1u << 0; }},
        {"layer back", [&] { other->SetLayer(0); }},
        {"a trigger", [&] { otherBox->SetIsTrigger(true); }},
        {"the filter leaves triggers out", [&] { collision->contactFilter.useTriggers = false; }},
        {"the filter takes triggers again", [&] { collision->contactFilter.useTriggers = true; }},
        {"a trigger the filter leaves out", [&] {
           collision->contactFilter.useTriggers = false;
           otherBox->SetIsTrigger(true);
         }},
        {"no trigger again", [&] { otherBox->SetIsTrigger(false); }},
        {"the filter limited to a depth", [&] {
           // The other box is at depth 0 and so inside this range. The next change moves it to
           // depth 3 with x and y unchanged, which makes depth alone decide.
           collision->contactFilter.useDepth = true;
           collision->contactFilter.minDepth = -1.0f;
           collision->contactFilter.maxDepth = 1.0f;
         }},
        {"moved out of that depth", [&] { other->GetTransform().SetPosition({9.8f, -0.2f, 3.0f}); }},
        {"back in depth", [&] { other->GetTransform().SetPosition({9.8f, -0.2f, 0.0f}); }},
        {"the filter reads no depth again", [&] { collision->contactFilter.useDepth = false; }},
        {"grown into from outside", [&] {
           // Just outside: with a width of 0.5 it begins at 12.25 and the tested shape ends at 11.
           // Grown to a width of 4 it begins at 10.5 and reaches in without its transform having
           // moved.
           other->GetTransform().SetPosition({12.5f, 0.0f, 0.0f});
         }},
        {"grown", [&] { otherBox->SetSize({4.0f, 0.5f}); }},
        {"disabled", [&] { other->SetActive(false); }},
        {"enabled", [&] { other->SetActive(true); }},
        {"the object moved away", [&] { object->GetTransform().SetPosition({5.0f, 0.0f, 0.0f}); }},
        {"moved in from far where the object is now", [&] {
           // The object now stands at x = 5, so this spot is inside its shape, while a test box
           // kept from x = 10 would miss the move.
           far->GetTransform().SetPosition({5.2f, 0.3f, 0.0f});
         }},
        {"the object moved back", [&] { object->GetTransform().SetPosition({10.0f, 0.0f, 0.0f}); }},
        {"destroyed", [&] { engine::DestroyImmediate(*other); }},
        {"the ground taken in, far below", [&] { collision->contactFilter.layerMask |= 1u << 4; }},
        {"the ground raised far away", [&] { bump(0, 4, 0.5f); }},
        {"the ground raised under the object", [&] { bump(18, 22, 1.5f); }},
        {"the ground dug again", [&] { bump(18, 22, -1.2f); }},
        {"a body falls in", [&] {
           // About 0.83 seconds of simulation pass before the collision is stepped again, so here
           // the physics moves the collider and not a call on its transform.
           for (int i = 0; i < 50; ++i) engine::PhysicsWorld::Step(1.0f / 60.0f);
         }},
        {"and comes to rest", [&] {
           for (int i = 0; i < 120; ++i) engine::PhysicsWorld::Step(1.0f / 60.0f);
         }},
    };
    for (const auto& [name, change] : changes) {
      SCOPED_TRACE(name);
      change();
      // A step that finds nothing calls no listener; emptied beforehand, the list then matches an
      // empty expectation.
      last.clear();
      FixedSteps();
      // Queried after the step and not before it: a query brings moved transforms up to date, and
      // the collision's own step has to cope without that help.
      std::vector<engine::Collider2D*> expected = fresh();
      std::erase_if(expected, [&](const engine::Collider2D* found) { return collision->IsIgnored(found); });
      // Compares whole vectors, so the order of the colliders has to agree with the direct query
      // as well as their number.
      EXPECT_EQ(last, expected);
      EXPECT_EQ(collision->CollisionResults(), expected);
    }
    // Ends the reports before `last`, which the listener writes to, goes out of scope; the updater
    // is shared by both passes.
    collision->Deinitialize();
  }
}

}  // namespace
}  // namespace quillmoor::terrain
