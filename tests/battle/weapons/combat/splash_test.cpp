/*
 * Checks the area damage of WeaponDamageDealer: who is hit, how hard, and with what push. Start
 * fills and initializes the dealer as a weapon would, the test places targets at known distances,
 * and the dealer is then fired at a contact point or at its own position. Results are read from
 * the records and pushes the targets collected. With radius 4 and border 50 %, damage is 100 *
 * lerp(1, 0.5, (distance / 4) ^ power), rounded up.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "battle/weapons/combat/collision_resolvers.h"
#include "battle/weapons/combat/weapon_damage_dealer.h"
#include "combat_test_support.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

using testing::TestVehicle;

// A splash of radius 4 at the origin, border 50 %, linear fall-off, push force 10; the shot's
// base damage is 100 and the shooter is on team 1.
class SplashTest : public testing::CombatTest {
 protected:
  void SetUp() override {
    CombatTest::SetUp();
    // Far outside the radius of 4, so the shooter stays out of the results unless a test moves it
    // closer.
    shooter_ = MakeVehicle("Shooter", {-20.0f, 0.0f}, 1);
    dealer_ = engine::GameObject::Create("Shell")->AddComponent<WeaponDamageDealer>();
  }

  void Start(std::map<int, float> splash = {{1, 4.0f}}, std::map<int, float> push = {{1, 10.0f}},
             float powerFactor = 1.0f) {
    settings::ExternalWeaponSettings s;
    s.BorderPercentJson = 50.0f;
    s.PowerFactorJson = powerFactor;
    s.BaseDamageMultiplierJson = 1.0f;
    s.SplashRadiusJson = std::move(splash);
    s.PushForceJson = std::move(push);
    // The order of one use: prepare, settings, bonus, then Initialize, which needs the tables.
    // Preferences such as friendly fire are set before this call.
    dealer_->Prepare();
    dealer_->SetExternalSettings(s);
    dealer_->ApplyBonus(WeaponBonus("cannon"));
    context_ = MakeContext(MakeShot(shooter_));
    dealer_->Initialize(context_);
  }

  // A 1 × 1 target whose nearest edge is `distance` from the origin along +x.
  std::shared_ptr<TestVehicle> TargetAt(float distance, int team = 2) {
    // Adds half the width to get the centre, so the distance holds for zero and positive values. A
    // negative one names the far edge: -3 puts the centre at -2.5 and the near edge at -2.
    return MakeVehicle("Target " + std::to_string(distance), {distance + 0.5f, 0.0f}, team);
  }

  // Sums over the records, so a target that was wrongly hit twice shows up as too much damage.
  static int Taken(const TestVehicle& target) {
    int sum = 0;
    for (const auto& record : target.records) sum += record->ClampedDamage();
    return sum;
  }

  std::shared_ptr<TestVehicle> shooter_;
  std::shared_ptr<WeaponDamageDealer> dealer_;
  WeaponComponentData context_;
};

TEST_F(SplashTest, DamageAndPushFallOffWithTheDistanceToTheClosestPoint) {
  Start();
  auto centre = MakeVehicle("Centre", {0.0f, 0.0f}, 2);  // contains the point: distance 0
  auto half = TargetAt(2.0f);
  // Just inside the radius: 1 - 0.5 * 3.999 / 4 = 0.500125, which gives 50.0125 points.
  auto border = TargetAt(3.999f);
  auto outside = TargetAt(4.5f);
  dealer_->ApplyDamageAtContact(ContactData({0.0f, 0.0f}));

  EXPECT_EQ(Taken(*centre), 100);
  EXPECT_EQ(Taken(*half), 75);
  EXPECT_EQ(Taken(*border), 51);  // ceil(50.0125)
  EXPECT_TRUE(outside->records.empty());

  const auto* record = dynamic_cast<const ShotDamageData*>(half->records.at(0).get());
  ASSERT_NE(record, nullptr);
  EXPECT_FLOAT_EQ(record->DistanceFraction(), 0.5f);
  EXPECT_EQ(record->DamageSourceId(), "cannon");
  EXPECT_EQ(record->Shooter(), shooter_.get());

  ASSERT_EQ(half->pushes.size(), 1u);
  // The force stays the full table value at any distance; the fall-off is passed separately as the
  // fraction, 1 at the centre and 1 - 2 / 4 = 0.5 here.
  EXPECT_FLOAT_EQ(half->pushes[0].force, 10.0f);
  EXPECT_NEAR(half->pushes[0].point.x, 2.0f, 1e-4f);
  EXPECT_NEAR(half->pushes[0].point.y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(half->pushes[0].fraction, 0.5f);
  ASSERT_EQ(centre->pushes.size(), 1u);
  EXPECT_FLOAT_EQ(centre->pushes[0].fraction, 1.0f);
}

TEST_F(SplashTest, PowerFactorShapesTheCurve) {
  Start({{1, 4.0f}}, {{1, 10.0f}}, 2.0f);
  auto half = TargetAt(2.0f);
  dealer_->ApplyDamage();       // at the dealer's own position, the origin
  // Half the radius squared by the power factor is 0.25, so 87.5 points are rounded up to 88,
  // against 75 with a linear curve.
  EXPECT_EQ(Taken(*half), 88);  // lerp(1, 0.5, 0.25) = 0.875
}

TEST_F(SplashTest, ArmourIsTakenOffAndAKilledTargetIsNotPushed) {
  Start();
  auto armored = TargetAt(0.0f);
  armored->armor = 0.25f;
  auto fragile = TargetAt(-3.0f);  // on the left, 2.5 away
  // The splash offers far more than 10 here, so the clamp empties the health and the push is
  // dropped.
  fragile->health = 10;
  dealer_->ApplyDamageAtContact(ContactData({0.0f, 0.0f}));
  EXPECT_EQ(Taken(*armored), 75);
  EXPECT_EQ(armored->pushes.size(), 1u);
  ASSERT_EQ(fragile->records.size(), 1u);
  EXPECT_EQ(fragile->records[0]->ClampedDamage(), 10);
  EXPECT_TRUE(fragile->pushes.empty());
}

TEST_F(SplashTest, FriendlyFireDecidesWhetherTheShootersTeamIsSpared) {
  for (const bool friendlyFire : {false, true}) {
    SCOPED_TRACE(friendlyFire);
    SetFriendlyFire(friendlyFire);
    // Brings the shooter into the splash, with its near edge at 0.5, so that sparing it is due to
    // its team and not to distance.
    shooter_->GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
    auto mate = TargetAt(1.0f, 1);
    auto opponent = TargetAt(2.0f, 2);
    Start();
    EXPECT_EQ(dealer_->IgnoreShooterTeam(), !friendlyFire);
    dealer_->ApplyDamageAtContact(ContactData({0.0f, 0.0f}));
    EXPECT_EQ(Taken(*opponent), 75);
    EXPECT_EQ(opponent->pushes.size(), 1u);
    EXPECT_EQ(mate->records.empty(), !friendlyFire);
    EXPECT_EQ(mate->pushes.empty(), !friendlyFire);
    EXPECT_EQ(shooter_->records.empty(), !friendlyFire);
    // Removed at once, so the second pass does not find the first pass's targets in the same
    // places. The shooter is kept through both passes, and so only its records are cleared.
    engine::DestroyImmediate(mate->GetGameObject());
    engine::DestroyImmediate(opponent->GetGameObject());
    shooter_->records.clear();
    dealer_->Deinitialize();
  }
}

TEST_F(SplashTest, AReceiverWithSeveralCollidersIsHitOnceAtItsNearest) {
  Start();
  auto tank = MakeVehicle("Tank", {3.5f, 0.0f}, 2);  // body edge 3 away
  // The nearest collider is neither the first nor the last added, so picking by order would give a
  // different damage. At distance 1 the factor is 1 - 0.5 * 0.25 = 0.875.
  AddCollider(*tank, {1.5f, 0.0f}, {1.0f, 1.0f});    // turret edge 1 away
  AddCollider(*tank, {2.5f, 0.0f}, {1.0f, 1.0f});
  dealer_->ApplyDamageAtContact(ContactData({0.0f, 0.0f}));
  ASSERT_EQ(tank->records.size(), 1u);
  EXPECT_EQ(tank->records[0]->ClampedDamage(), 88);  // ceil(87.5): at distance 1
  ASSERT_EQ(tank->pushes.size(), 1u);
  EXPECT_NEAR(tank->pushes[0].point.x, 1.0f, 1e-4f);
}

TEST_F(SplashTest, NothingHappensWhenSwitchedOff) {
  struct Case {
    const char* name;
    std::map<int, float> splash;
    bool active;
  };
  for (const Case& c : {Case{"splash -1 at the level", {{1, -1.0f}}, true}, Case{"inactive", {{1, 4.0f}}, false}}) {
    SCOPED_TRACE(c.name);
    auto target = TargetAt(0.5f);
    Start(c.splash, {{1, 10.0f}});
    // Follows Start because the flag belongs to the running use: Deinitialize sets it back to
    // true, as checked below.
    dealer_->SetIsActive(c.active);
    dealer_->ApplyDamageAtContact(ContactData({0.0f, 0.0f}));
    EXPECT_TRUE(target->records.empty());
    EXPECT_TRUE(target->pushes.empty());
    dealer_->Deinitialize();
    EXPECT_TRUE(dealer_->IsActive());
    engine::DestroyImmediate(target->GetGameObject());
  }
}

TEST_F(SplashTest, CollidersWithoutReporterAreSkippedAndPushOnlyTargetsArePushed) {
  Start();
  auto bare = engine::GameObject::Create("Rock");
  // Sits at the origin, in the middle of the splash, so the dealer does meet it and has to cope
  // with finding no target behind it.
  bare->AddComponent<engine::CircleCollider2D>();

  // A ground object that only takes push.
  class Crate : public engine::Component, public IPushReceiver {
   public:
    void RequestPush(float, engine::Vector2, float fraction) override { fractions.push_back(fraction); }
    std::vector<float> fractions;
  };
  auto crateObject = engine::GameObject::Create("Crate");
  crateObject->GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
  crateObject->AddComponent<engine::CircleCollider2D>()->SetRadius(0.5f);
  auto crate = crateObject->AddComponent<Crate>();
  crateObject->AddComponent<foundation::CollisionReporter2D>()->SetTarget(crate);

  dealer_->ApplyDamageAtContact(ContactData({0.0f, 0.0f}));
  ASSERT_EQ(crate->fractions.size(), 1u);
  // The circle's nearest point is 2 - 0.5 = 1.5 away, so the fraction is 1 - 1.5 / 4.
  EXPECT_NEAR(crate->fractions[0], 0.625f, 1e-4f);  // 1.5 from the centre
}

// The template wiring: a resolver's collided event drives the dealer's contact form.
TEST_F(SplashTest, ACollidedEventWiredToApplyDamageSplashesAtTheContact) {
  Start();
  auto target = TargetAt(9.0f);  // near x = 10, far from the origin
  auto resolver = dealer_->GetGameObject().AddComponent<BasicCollisionResolver>();
  // The listener is bound by name. The contact must come through with the event: splashing at the
  // dealer's own position would leave the target 9 away, out of reach.
  resolver->OnCollided().AddWiredListener(dealer_, "ApplyDamage");
  engine::RaycastHit2D hit;
  hit.point = {9.0f, 0.0f};
  // CollisionData gets the address of this list, so it must outlive the call.
  const std::vector<engine::RaycastHit2D> hits{hit};
  resolver->ResolveCollisions(CollisionData{&hits});
  // The contact lies on the target's near edge, distance 0, hence the full damage.
  EXPECT_EQ(Taken(*target), 100);
}

}  // namespace
}  // namespace quillmoor::weapons
