/*
 * Runs projectiles through hand-driven fixed steps and checks what detections report and what
 * resolvers make of it. A detection sweeps its shape along the motion's planned translation and
 * raises OnCollided with the results; a resolver wired to that event picks the contact that
 * matters and may change the motion before the move is applied. The remaining tests cover the
 * enter and exit trigger, the detection that uses the shooter's own polygon, and the interface
 * lookup on a hit target, which is compared with plain casts.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "battle/weapons/combat/cast_collision_detection.h"
#include "battle/weapons/combat/circle_enter_exit_trigger.h"
#include "battle/weapons/combat/collision_resolvers.h"
#include "battle/weapons/combat/reporter_lookup.h"
#include "battle/weapons/combat/shooter_collision_detection.h"
#include "combat_test_support.h"

namespace quillmoor::weapons {
namespace {

using testing::TestMineTrigger;
using testing::TestMotion;
using testing::TestVehicle;

// A projectile: motion, cast shape (trigger collider) and detection on one object.
class CastTest : public testing::CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    MakeGround();
  }

  // Both shapes reach 0.25 from their centre, so a test can expect the same stopping height for
  // either. Each call replaces projectile_, motion_ and detection_ but leaves the earlier object
  // in the scene; a test that loops destroys it itself.
  template <class Detection = CircleCastCollisionDetection>
  std::shared_ptr<Detection> MakeProjectile(engine::Vector2 position, engine::Vector2 velocity) {
    projectile_ = engine::GameObject::Create("Shell");
    projectile_->GetTransform().SetPosition({position.x, position.y, 0.0f});
    motion_ = projectile_->AddComponent<TestMotion>();
    motion_->velocity = velocity;
    auto detection = projectile_->AddComponent<Detection>();
    if constexpr (std::is_same_v<Detection, CircleCastCollisionDetection>) {
      auto circle = projectile_->AddComponent<engine::CircleCollider2D>();
      circle->SetRadius(0.25f);
      circle->SetIsTrigger(true);
      detection->SetCircleCollider(circle);
    } else {
      auto box = projectile_->AddComponent<engine::BoxCollider2D>();
      box->SetSize({0.5f, 0.5f});
      box->SetIsTrigger(true);
      detection->SetBoxCollider(box);
    }
    detection->SetMotion(motion_);
    detection_ = detection;
    return detection;
  }

  // One fixed step in the holder's order: motion, detection, move.
  void Step() {
    motion_->UpdateVelocity(kStep);
    motion_->UpdateTranslation(kStep);
    // This must run between the two motion calls: the sweep needs the planned translation, and a
    // resolver can shorten that translation only before UpdatePosition applies it.
    detection_->CustomFixedUpdate(kStep);
    motion_->UpdatePosition(kStep);
  }

  std::shared_ptr<engine::GameObject> projectile_;
  std::shared_ptr<TestMotion> motion_;
  // Held by the base type so that Step drives circle and box detections alike.
  std::shared_ptr<CastCollisionDetection> detection_;
};

// Both cast shapes find the ground; the basic resolver stops the shell at the contact.
TEST_F(CastTest, CastFindsTheGroundAndTheBasicResolverClampsAtTheContact) {
  for (const bool box : {false, true}) {
    SCOPED_TRACE(box ? "box" : "circle");
    if (box) {
      MakeProjectile<BoxCastCollisionDetection>({10.0f, 1.0f}, {0.0f, -120.0f});
    } else {
      MakeProjectile({10.0f, 1.0f}, {0.0f, -120.0f});  // 2 units this step
    }
    auto resolver = projectile_->AddComponent<BasicCollisionResolver>();
    // The resolver shortens the translation of this motion, so it must be the same one that Step
    // moves.
    resolver->SetActiveMotion(motion_);
    detection_->OnCollided().AddWiredListener(resolver, "ResolveCollisions");
    std::vector<engine::Vector2> contacts;
    resolver->OnCollided().AddListener([&](const ContactData& contact) { contacts.push_back(contact.Point()); });
    detection_->Initialize(MakeContext(MakeShot(nullptr)));

    Step();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_TRUE(IsGround(detection_->CollisionResults().front().collider));
    // On the ground under the shape (polygons carry a 0.01 skin; a box meets the flat ground
    // along its whole bottom edge).
    EXPECT_NEAR(contacts[0].x, 10.0f, box ? 0.25f : 0.02f);
    EXPECT_NEAR(contacts[0].y, 0.0f, 0.02f);
    EXPECT_NEAR(motion_->translation.x, 0.0f, 1e-4f);
    EXPECT_NEAR(motion_->translation.y, -0.75f, 1e-3f);  // 1 − the half size of the shape
    // The shell starts at height 1 and wants to fall 2. Its lower edge meets the ground after
    // 0.75, so it comes to rest with its centre at 0.25.
    EXPECT_NEAR(projectile_->GetTransform().GetPosition().y, 0.25f, 1e-3f);
    // Removed at once, so the box pass does not share the scene with the circle projectile.
    engine::DestroyImmediate(*projectile_);
  }
}

// The sweep reads whatever the motion field holds now: another motion, a component that is no
// motion, or none.
TEST_F(CastTest, TheDetectionFollowsItsMotionFieldThroughEverySwap) {
  auto detection = MakeProjectile({0.0f, 5.0f}, {1.0f, 0.0f});
  EXPECT_EQ(detection->Motion(), motion_.get());
  auto other = projectile_->AddComponent<TestMotion>();
  detection->SetMotion(other);
  EXPECT_EQ(detection->Motion(), other.get());
  // The field accepts any component. One that is no motion reads as null instead of failing.
  detection->SetMotion(projectile_->AddComponent<engine::BoxCollider2D>());
  EXPECT_EQ(detection->Motion(), nullptr);
  detection->SetMotion(motion_);
  EXPECT_EQ(detection->Motion(), motion_.get());
  detection->SetMotion(nullptr);
  EXPECT_EQ(detection->Motion(), nullptr);
  // Setting a motion after null must work again, so an earlier empty answer may not stick.
  detection->SetMotion(other);
  EXPECT_EQ(detection->Motion(), other.get());
}

TEST_F(CastTest, ShooterAndTeamCollidersAreIgnoredOpponentsAreNot) {
  for (const bool friendlyFire : {false, true}) {
    SCOPED_TRACE(friendlyFire);
    SetFriendlyFire(friendlyFire);
    auto shooter = MakeVehicle("Shooter", {10.0f, 2.0f}, 1, {2.0f, 2.0f});
    auto mate = MakeVehicle("Mate", {12.0f, 2.0f}, 1);
    auto opponent = MakeVehicle("Opponent", {14.0f, 2.0f}, 2);
    auto detection = MakeProjectile({10.0f, 2.0f}, {60.0f, 0.0f});  // inside the shooter, 1 unit per step
    std::vector<std::string> hits;
    // Only the first result of each colliding step is recorded, so every entry in hits stands for
    // one step.
    detection->OnCollided().AddListener([&](const CollisionData& data) {
      hits.push_back(data.CollisionResults->front().collider->GetGameObject().GetName());
    });
    detection->SetIgnoreShooterCollider(true);  // as the weapon does when the shot asks
    detection->Initialize(MakeContext(MakeShot(shooter), {shooter, mate}));
    // No resolver is attached, so the shell flies on through what it hits. The vehicles are 1 unit
    // wide: step 1 ends at x 11 short of the mate, step 2 enters it, step 3 starts inside it, and
    // step 4 has left it behind and reaches the opponent. With friendly fire on, this gives the
    // mate twice and the opponent once; the shooter stays ignored in both passes.
    for (int i = 0; i < 4; ++i) Step();
    const std::vector<std::string> expected =
        friendlyFire ? std::vector<std::string>{"Mate", "Mate", "Opponent"} : std::vector<std::string>{"Opponent"};
    EXPECT_EQ(hits, expected);
    detection->Deinitialize();
    // The vehicles go too, or the second pass would meet those of the first.
    for (auto* object : {&shooter->GetGameObject(), &mate->GetGameObject(), &opponent->GetGameObject()})
      engine::DestroyImmediate(*object);
    engine::DestroyImmediate(*projectile_);
  }
}

TEST_F(CastTest, ColliderGrazedAtLaunchIsIgnoredUntilTheTimeout) {
  auto post = MakeVehicle("Post", {10.0f, 5.0f}, 2, {0.2f, 4.0f});
  // With no velocity the shell never leaves the post, so only the timeout can end the ignoring.
  auto detection = MakeProjectile({10.0f, 5.0f}, {0.0f, 0.0f});  // sits in the post
  detection->Filter().SetIgnoreOtherOverlappingCollidersAtLaunch(true);
  detection->Filter().SetUseResetTimeout(true);
  detection->Filter().SetResetTimeout(0.1f);
  int collided = 0;
  detection->OnCollided().AddListener([&](const CollisionData&) { ++collided; });
  detection->Initialize(MakeContext(MakeShot(nullptr)));
  for (int i = 0; i < 5; ++i) Step();  // 5/60 s < 0.1 s
  EXPECT_EQ(collided, 0);
  EXPECT_TRUE(detection->Filter().IsIgnored(post->colliders[0]));
  // Six steps add up to about 0.1 s, right at the limit, and seven to about 0.117 s. Taking two
  // more steps and asking for at least one report keeps the test independent of rounding at the
  // sixth.
  for (int i = 0; i < 2; ++i) Step();
  EXPECT_GE(collided, 1);
  EXPECT_FALSE(detection->Filter().IsIgnored(post->colliders[0]));
}

// Covers the difference between the authored setting and changes made during a use: Deinitialize
// drops the changes and empties the ignored set, so one shot's choices do not carry into the next.
TEST_F(CastTest, APooledDetectionStartsItsNextUseWithItsAuthoredState) {
  auto detection = MakeProjectile({10.0f, 5.0f}, {0.0f, -60.0f});
  detection->Filter().SetAuthoredIgnoreShooterCollider(false);
  detection->SetIsActive(true);
  // Set before Initialize, which fills the ignored set; the check below finds the shooter's
  // collider there without a single step.
  detection->SetIgnoreShooterCollider(true);
  auto shooter = MakeVehicle("Shooter", {10.0f, 5.0f}, 1);
  detection->Initialize(MakeContext(MakeShot(shooter), {shooter}));
  EXPECT_TRUE(detection->Filter().IsIgnored(shooter->colliders[0]));
  detection->SetIsActive(false);
  detection->Deinitialize();

  EXPECT_FALSE(detection->IgnoreShooterCollider());
  EXPECT_TRUE(detection->IsActive());
  EXPECT_EQ(detection->Filter().IgnoredCount(), 0u);
  // The same shooter again, but without the override: the authored false now applies and its
  // collider can be hit.
  detection->Initialize(MakeContext(MakeShot(shooter), {shooter}));
  EXPECT_FALSE(detection->Filter().IsIgnored(shooter->colliders[0]));
}

// A bounce resolver fed by real casts of a shell dropping onto the ground.
class BounceTest : public CastTest {
 protected:
  // Wires a full bounce chain and records each resolver event by name, with its contact point at
  // the same index in points_. The caller still has to call Initialize on the detection, after
  // adjusting the bounce settings.
  std::shared_ptr<BounceCollisionResolver> MakeBouncer(engine::Vector2 position, engine::Vector2 velocity) {
    MakeProjectile(position, velocity);
    auto resolver = projectile_->AddComponent<BounceCollisionResolver>();
    resolver->SetActiveMotion(motion_);
    detection_->OnCollided().AddWiredListener(resolver, "ResolveCollisions");
    const auto record = [this](const char* name) {
      return [this, name](const ContactData& contact) {
        events_.push_back(name);
        points_.push_back(contact.Point());
      };
    };
    resolver->OnBounced().AddListener(record("bounced"));
    resolver->OnTargetBouncesReached().AddListener(record("reached"));
    resolver->OnLanded().AddListener(record("landed"));
    return resolver;
  }
  // Steps until at least one new event is recorded. One contact can add two events, as a landing
  // does. The limit of 120 steps, 2 seconds, ends the loop if nothing is met, and the caller's
  // check of events_ then fails.
  void StepUntilContact() {
    const auto before = events_.size();
    for (int i = 0; i < 120 && events_.size() == before; ++i) Step();
  }

  std::vector<std::string> events_;
  std::vector<engine::Vector2> points_;
};

TEST_F(BounceTest, TargetBouncesReachedOnceThenQuietWhileBouncing) {
  auto resolver = MakeBouncer({10.0f, 1.0f}, {0.0f, -30.0f});
  resolver->SetTargetBounces(3);
  // A damping of 1 keeps the full speed, so the shell does not slow down and land before the third
  // contact.
  resolver->Settings().bounceDamping = 1.0f;
  motion_->gravity = {0.0f, -60.0f};
  detection_->Initialize(MakeContext(MakeShot(nullptr)));
  for (int i = 0; i < 3; ++i) StepUntilContact();
  // The contact that reaches the target raises "reached" in place of "bounced", not in addition to
  // it.
  EXPECT_EQ(events_, (std::vector<std::string>{"bounced", "bounced", "reached"}));
  // The new velocity may still be queued or may already have been taken over, so either state
  // counts as bouncing.
  ASSERT_TRUE(motion_->queued || motion_->velocity.y > 0.0f);
  for (int i = 0; i < 60; ++i) Step();
  EXPECT_EQ(events_.size(), 3u);
  // Later contacts may still raise the count, though they raise no event, so the exact number is
  // left open.
  EXPECT_GE(resolver->CurrentBounces(), 3);
  EXPECT_FALSE(motion_->asleep);

  // Clears the count and the last impact point, so the next use starts from zero bounces.
  resolver->Deinitialize();
  EXPECT_EQ(resolver->CurrentBounces(), 0);
  EXPECT_FALSE(resolver->LastImpactPoint());
}

TEST_F(BounceTest, ASlowBounceLandsAtThisContactAndStillCounts) {
  auto resolver = MakeBouncer({10.0f, 1.0f}, {0.0f, -30.0f});
  resolver->SetTargetBounces(5);
  resolver->Settings().bounceDamping = 0.1f;  // 3 after the bounce: 9 ≤ 10
  detection_->Initialize(MakeContext(MakeShot(nullptr)));
  StepUntilContact();
  // Both events come from one contact, the landing first. The target of 5 is far off, so "reached"
  // stays out.
  EXPECT_EQ(events_, (std::vector<std::string>{"landed", "bounced"}));
  EXPECT_TRUE(motion_->asleep);
  ASSERT_EQ(points_.size(), 2u);
  for (const auto& point : points_) {
    EXPECT_NEAR(point.x, 10.0f, 0.02f);
    EXPECT_NEAR(point.y, 0.0f, 0.02f);
  }
  // The bounce that ends in a landing is counted like any other.
  EXPECT_EQ(resolver->CurrentBounces(), 1);
}

TEST(BounceSettingsTest, ResultVectorPerMode) {
  struct Case {
    BounceMode mode;
    bool oppose;
    bool minVertical;
    engine::Vector2 expected;
  };
  const engine::Vector2 velocity{3.0f, -4.0f};
  const engine::Vector2 wallNormal{-1.0f, 0.0f};
  // Traced for velocity (3, -4), a wall facing left and damping 0.5. Reflect mirrors x to (-3, -4)
  // and halves it. With oppose set, the velocity is turned straight back to (-3, 4) and halved.
  // OverrideNormal ignores the wall and mirrors against an upward normal, (3, 4) halved. None
  // applies neither mirror nor damping, and the minimum vertical speed then lifts y from -4 to 1.
  for (const Case& c :
       {Case{BounceMode::Reflect, false, false, {-1.5f, -2.0f}}, Case{BounceMode::Reflect, true, false, {-1.5f, 2.0f}},
        Case{BounceMode::OverrideNormal, false, false, {1.5f, 2.0f}},
        Case{BounceMode::None, false, false, {3.0f, -4.0f}}, Case{BounceMode::None, false, true, {3.0f, 1.0f}}}) {
    BounceSettings settings;
    settings.bounceMode = c.mode;
    settings.bounceDamping = 0.5f;
    settings.useMinVerticalBounceSpeed = c.minVertical;
    settings.minVerticalBounceSpeed = 1.0f;
    const engine::Vector2 result = settings.GetResultVector(c.oppose, velocity, wallNormal);
    EXPECT_NEAR(result.x, c.expected.x, 1e-5f) << static_cast<int>(c.mode) << c.oppose;
    EXPECT_NEAR(result.y, c.expected.y, 1e-5f) << static_cast<int>(c.mode) << c.oppose;
  }
}

TEST_F(CastTest, MineReactsOnlyToItsTriggersAndLeavesTheMotionAlone) {
  auto barrel = engine::GameObject::Create("Barrel");
  barrel->GetTransform().SetPosition({12.0f, 0.5f, 0.0f});
  barrel->AddComponent<engine::BoxCollider2D>();
  barrel->AddComponent<foundation::CollisionReporter2D>()->SetTarget(
      barrel->AddComponent<TestVehicle>());  // a damage receiver, not a trigger
  auto vehicle = engine::GameObject::Create("Vehicle");
  vehicle->GetTransform().SetPosition({14.0f, 0.5f, 0.0f});
  vehicle->AddComponent<engine::BoxCollider2D>();
  vehicle->AddComponent<foundation::CollisionReporter2D>()->SetTarget(vehicle->AddComponent<TestMineTrigger>());

  // The sweep grazes the ground, then meets the barrel and the vehicle.
  auto detection = MakeProjectile({10.0f, 0.2f}, {360.0f, 0.0f});
  auto resolver = projectile_->AddComponent<MineCollisionResolver>();
  detection->OnCollided().AddWiredListener(resolver, "ResolveCollisions");
  std::vector<engine::Vector2> contacts;
  resolver->OnCollided().AddListener([&](const ContactData& contact) { contacts.push_back(contact.Point()); });
  detection->Initialize(MakeContext(MakeShot(nullptr)));
  // The resolver gets its own Initialize here, besides the one for the detection.
  resolver->Initialize(MakeContext(MakeShot(nullptr)));
  Step();
  ASSERT_GE(detection->NumberOfCollisionResults(), 3);
  // The sweep brings at least three results, but only the vehicle's reporter leads to a mine
  // trigger, so there is a single contact.
  ASSERT_EQ(contacts.size(), 1u);
  // This is the vehicle's near face: centre 14 minus half its width of 1. The barrel would have
  // given 11.5.
  EXPECT_NEAR(contacts[0].x, 13.5f, 0.02f);
  // The full step of 360/60 = 6 units remains, where the basic resolver would have cut it at the
  // contact.
  EXPECT_NEAR(motion_->translation.x, 6.0f, 1e-4f);
}

TEST_F(CastTest, ShooterResolverHandsOnTheShootersFirstCollider) {
  auto tank = MakeVehicle("Tank", {14.0f, 3.0f}, 1);
  auto detection = MakeProjectile({10.0f, 3.0f}, {360.0f, 0.0f});
  auto resolver = projectile_->AddComponent<ShooterCollisionResolver>();
  detection->OnCollided().AddWiredListener(resolver, "ResolveCollisions");
  std::vector<ContactData> contacts;
  resolver->OnCollided().AddListener([&](const ContactData& contact) { contacts.push_back(contact); });
  // The shot has no shooter, so the tank is not ignored as the projectile's own and the sweep can
  // meet it.
  detection->Initialize(MakeContext(MakeShot(nullptr)));
  Step();
  ASSERT_EQ(contacts.size(), 1u);
  EXPECT_NEAR(contacts[0].Point().x, 13.5f, 0.02f);
  // The payload is held by a base type; the cast shows that this resolver attaches the kind that
  // carries a collider.
  const auto* payload = dynamic_cast<const ColliderPayload*>(contacts[0].Payload().get());
  ASSERT_NE(payload, nullptr);
  EXPECT_EQ(payload->TargetCollider(), tank->colliders[0]);
}

TEST_F(CastTest, TriggerReportsEnterAndExitOnceAndExitWhenSwitchedOff) {
  auto trigger = engine::GameObject::Create("Mine")->AddComponent<CircleEnterExitTrigger>();
  trigger->SetTriggerRadius(2.0f);
  auto vehicle = MakeVehicle("Vehicle", {5.0f, 3.0f}, 2);
  std::vector<std::string> events;
  const auto record = [&](const char* kind) {
    return [&events, kind](const TriggerReporters& reporters) {
      for (const auto& reporter : reporters)
        events.push_back(std::string(kind) + " " + reporter->Target()->GetGameObject().GetName());
      // An event with an empty list would otherwise leave no trace, and the switch-off check below
      // depends on seeing it.
      if (reporters.empty()) events.push_back(std::string(kind) + " none");
    };
  };
  trigger->OnEnteredTrigger().AddListener(record("entered"));
  trigger->OnExitedTrigger().AddListener(record("exited"));
  trigger->Initialize(MakeContext(MakeShot(nullptr)));

  // With radius 2 around x 0, the vehicle is outside at 5, enters at 1, stays covered through 0.5,
  // 0 and 0.5, and leaves at 5. The repeated 5 shows that staying outside raises no second exit.
  const float path[] = {5.0f, 1.0f, 0.5f, 0.0f, 0.5f, 5.0f, 5.0f};
  for (float x : path) {
    vehicle->GetTransform().SetPosition({x, 3.0f, 0.0f});
    trigger->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
    trigger->CustomFixedUpdate(kStep);
  }
  EXPECT_EQ(events, (std::vector<std::string>{"entered Vehicle", "exited Vehicle"}));

  events.clear();
  vehicle->GetTransform().SetPosition({0.0f, 3.0f, 0.0f});
  trigger->CustomFixedUpdate(kStep);
  // Switching off reports the exit although the vehicle has not moved. The update after the second
  // call adds nothing, since an inactive trigger does not enter the vehicle again.
  trigger->SetIsActive(false);
  trigger->SetIsActive(false);  // nothing covered any more: still reported
  trigger->CustomFixedUpdate(kStep);
  EXPECT_EQ(events, (std::vector<std::string>{"entered Vehicle", "exited Vehicle", "exited none"}));
  trigger->Deinitialize();
  // Deinitialize undoes the switch-off, so the trigger is active for its next use.
  EXPECT_TRUE(trigger->IsActive());
}

TEST_F(CastTest, ShooterDetectionNeedsOnePolygonAndReportsEachTouchingStep) {
  auto weapon = engine::GameObject::Create("Ram")->AddComponent<ShooterCollisionDetection>();
  struct Case {
    int colliders;
    bool polygon;
    const char* message;
  };
  // A shooter with no collider or with two fails on the count; one with a single circle passes the
  // count and fails on the shape.
  for (const Case& c :
       {Case{0, true, "Shooter must have one collider"}, Case{2, true, "Shooter must have one collider"},
        Case{1, false, "Shooter must have polygon collider"}}) {
    auto shooter = engine::GameObject::Create("Shooter")->AddComponent<TestVehicle>();
    for (int i = 0; i < c.colliders; ++i) {
      if (c.polygon) {
        shooter->colliders.push_back(shooter->GetGameObject().AddComponent<engine::PolygonCollider2D>().get());
      } else {
        shooter->colliders.push_back(shooter->GetGameObject().AddComponent<engine::CircleCollider2D>().get());
      }
    }
    try {
      weapon->Initialize(MakeContext(MakeShot(shooter)));
      // Reached only if Initialize did not throw, and it ends the test there. The same weapon goes
      // through all three failures and must still initialize properly below.
      FAIL() << c.message;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }

  auto shooter = engine::GameObject::Create("Tank")->AddComponent<TestVehicle>();
  shooter->GetTransform().SetPosition({10.0f, 3.0f, 0.0f});
  auto polygon = shooter->GetGameObject().AddComponent<engine::PolygonCollider2D>();
  const std::vector<engine::Vector2> square{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  polygon->SetPoints(square);
  shooter->colliders.push_back(polygon.get());
  int touches = 0;
  weapon->OnCollided().AddListener([&] { ++touches; });
  weapon->Initialize(MakeContext(MakeShot(shooter)));
  EXPECT_TRUE(weapon->IsWatching());
  weapon->DetectCollisions();  // in the air
  // The square's lower edge is now at 0.25 - 0.5 = -0.25, below the ground's surface. At height 3
  // it was at 2.5 and touched nothing.
  shooter->GetTransform().SetPosition({10.0f, 0.25f, 0.0f});
  weapon->DetectCollisions();  // on the ground
  weapon->DetectCollisions();
  // Both calls on the ground count: a lasting touch is reported at each call and not only when it
  // begins.
  EXPECT_EQ(touches, 2);
  weapon->Deinitialize();
  // The shooter still stands in the ground, so the unchanged count shows that Deinitialize ended
  // the watching.
  weapon->DetectCollisions();
  EXPECT_EQ(touches, 2);
}

class TargetLookupTest : public testing::CombatTest {
 protected:
  // The lookup as plain casts: the target itself, then its object's components in order.
  template <class I>
  static std::pair<I*, engine::Component*> PlainLookup(engine::Component& target) {
    // The target wins over its siblings, even over one that was added earlier and also fits.
    if (auto* direct = dynamic_cast<I*>(&target)) return {direct, &target};
    for (const auto& component : target.GetGameObject().GetAllComponents())
      if (auto* match = dynamic_cast<I*>(component.get())) return {match, component.get()};
    return {nullptr, nullptr};
  }

  // The kept-cast lookup finds what the plain one finds, owned by the component it found, and that
  // component's kept cast to a team member is the found part's own cross-cast.
  template <class I>
  static void ExpectSameAsPlain(engine::Component& target) {
    const auto plain = PlainLookup<I>(target);
    const auto kept = combat_detail::FindWithComponentOnTarget<I>(target);
    EXPECT_EQ(kept.found.get(), plain.first);
    EXPECT_EQ(kept.component, plain.second);
    EXPECT_EQ(combat_detail::FindOnTarget<I>(target).get(), plain.first);
    // Nothing was found on either side, so there is no component whose ownership could be checked.
    if (kept.component == nullptr) return;
    const auto owner = kept.component->shared_from_this();
    // Neither pointer orders before the other only when both share one owner. The found interface
    // pointer therefore keeps the component itself alive.
    EXPECT_FALSE(kept.found.owner_before(owner) || owner.owner_before(kept.found));
    // Both sides are null when the found component is no team member, so the check holds for those
    // too.
    EXPECT_EQ(engine::component_cast::Cast<ITeamMember>(kept.component), dynamic_cast<ITeamMember*>(kept.found.get()));
  }
};

// Targets that are the interface, that only share an object with it (once or twice, before or
// after themselves), or that have none near: each interface is found where the plain casts find
// it, at the first look and at later ones.
TEST_F(TargetLookupTest, TheKeptCastsFindWhatThePlainCastsFind) {
  auto vehicle = MakeVehicle("Vehicle", {0.0f, 0.0f}, 1);
  // The order of the components matters. The motion sits between two triggers, so a search from it
  // must return the first trigger in the object's order, not the next one after the motion.
  auto mixed = engine::GameObject::Create("Mixed");
  auto reporter = mixed->AddComponent<foundation::CollisionReporter2D>();
  auto firstTrigger = mixed->AddComponent<TestMineTrigger>();
  auto motion = mixed->AddComponent<TestMotion>();
  mixed->AddComponent<TestMineTrigger>();
  auto member = mixed->AddComponent<TestVehicle>();
  auto lone = engine::GameObject::Create("Lone")->AddComponent<TestMotion>();
  struct Case {
    const char* what;
    engine::Component* target;
  };
  const Case cases[] = {
      {"a vehicle", vehicle.get()},
      {"the vehicle's reporter", vehicle->GetGameObject().GetComponent<foundation::CollisionReporter2D>().get()},
      {"a reporter before the parts", reporter.get()},
      {"the first of two triggers", firstTrigger.get()},
      {"a motion between the triggers", motion.get()},
      {"a vehicle after them", member.get()},
      {"a motion alone", lone.get()},
  };
  // The second pass repeats the same lookups, so an answer kept from the first pass is held to the
  // plain result as well.
  for (int look = 0; look < 2; ++look) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << c.what << ", look " << look);
      ExpectSameAsPlain<IDamageReceiver>(*c.target);
      ExpectSameAsPlain<IPushReceiver>(*c.target);
      ExpectSameAsPlain<ITeamMember>(*c.target);
      ExpectSameAsPlain<IShooter>(*c.target);
      ExpectSameAsPlain<IMineTrigger>(*c.target);
      ExpectSameAsPlain<IMotion>(*c.target);
    }
  }
}

}  // namespace
}  // namespace quillmoor::weapons
