/*
 * Checks the record of one shot: the iterations it gathers as weapons are chained, the shooter
 * behind it and its bonus. Most tests take a shot with one iteration, clone it and extend the
 * clone with AddIteration, so the source stays as a reference to compare with. A chained iteration
 * is built from the one before it, which gives it its number and camera priority. The fixture
 * resets the scene around each test and supplies two templates, one of which can deal damage.
 */
#include "battle/weapons/core/shot_data.h"

#include <gtest/gtest.h>

#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/scene/scene.h"
#include "weapons_test_kit.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;

// A shooter that stands still and is no team member.
class StandingShooter : public IShooter {
 public:
  bool IsDead() const override { return false; }
  bool IsReadyToDie() const override { return false; }
  // The return type is a reference, so there is no null to hand back; a test that came to need the
  // shooter's position would stop on this exception.
  engine::Transform& Transform() const override { throw std::logic_error("no transform"); }
  std::vector<engine::Collider2D*> Colliders() const override { return {}; }
  terrain::ITerrainMotion* Motion() const override { return nullptr; }
  weapons::ActorType ActorType() const override { return ActorType::Ai; }
  void PlayShootAnimation() override {}
  void Kill() override {}
};

class ShotDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    testkit::RegisterTestComponents();
    harmless_ = testkit::MakeTemplate("Carrier");
    damaging_ = testkit::MakeTemplate("Bomblet");
    // The marker component is the difference between the two templates, and CanDealDamage turns on
    // it.
    damaging_->GetGameObject().AddComponent<testkit::DamageMarker>();
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  ShotIterationPtr Chain(const std::shared_ptr<Weapon>& weaponTemplate, const ShotIterationData& previous) {
    // The previous iteration sets the new one's number, so callers pass the one their clone ends
    // with at that moment: after iteration 1 this gives 2.
    return std::make_shared<ShotIterationData>(weaponTemplate, Vector2{}, Vector2{0, 1}, previous, nullptr);
  }

  std::shared_ptr<Weapon> harmless_;
  std::shared_ptr<Weapon> damaging_;
};

TEST_F(ShotDataTest, FirstDamagingIterationIsTheFirstTemplateThatCanDealDamage) {
  EXPECT_FALSE(harmless_->CanDealDamage());
  EXPECT_TRUE(damaging_->CanDealDamage());

  auto shot = testkit::MakeShot(harmless_);
  EXPECT_FALSE(shot->IsCurrentIterationFirstDamaging());
  EXPECT_FALSE(shot->FirstDamagingShotIteration().has_value());

  auto second = shot->Clone();
  // The clone now ends in a damaging iteration while shot keeps its harmless one, so only the
  // clone's current iteration is the first damaging one.
  second->AddIteration(Chain(damaging_, shot->CurrentIteration()));
  EXPECT_TRUE(second->IsCurrentIterationFirstDamaging());

  // A later damaging generation never takes the mark over.
  auto third = second->Clone();
  third->AddIteration(Chain(damaging_, second->CurrentIteration()));
  EXPECT_EQ(third->CurrentIteration().IterationNumber(), 3);
  EXPECT_FALSE(third->IsCurrentIterationFirstDamaging());
  // Clone returns a type without this reader, hence the cast. The value is an iteration number,
  // not a list index: 1 is harmless, 2 and 3 do damage, so it stays 2.
  EXPECT_EQ(dynamic_cast<ShotData&>(*third).FirstDamagingShotIteration(), 2);
}

TEST_F(ShotDataTest, ClonesShareRecordsButNotTheList) {
  auto shot = testkit::MakeShot(harmless_);
  auto left = shot->Clone();
  auto right = shot->Clone();
  // Both clones grow from the same single record, so a list shared between them would show up as a
  // size of 3 instead of 2.
  left->AddIteration(Chain(damaging_, shot->CurrentIteration()));
  right->AddIteration(Chain(harmless_, shot->CurrentIteration()));

  EXPECT_EQ(shot->Iterations().size(), 1u);
  ASSERT_EQ(left->Iterations().size(), 2u);
  ASSERT_EQ(right->Iterations().size(), 2u);
  EXPECT_EQ(left->Iterations()[0], right->Iterations()[0]);  // the same record
  EXPECT_NE(left->Iterations()[1], right->Iterations()[1]);
  EXPECT_EQ(left->WeaponId(), "gun");
  EXPECT_EQ(right->BaseVehicleDamage(), 100);
}

TEST_F(ShotDataTest, ChainedIterationFollowsItsPrevious) {
  // Number 3 and priority 1990 differ from the 1 and 2000 that an iteration without a previous one
  // gets below, so an inherited value cannot be mistaken for a default.
  ShotIterationData third(harmless_, Vector2{}, Vector2{1, 0}, 3, 1990, nullptr);
  for (const PayloadPtr& payload : {PayloadPtr{}, PayloadPtr(std::make_shared<ShiftPayload>(2.0f, 0.5f))}) {
    ShotIterationData fourth(harmless_, Vector2{4, 5}, Vector2{0, 1}, third, payload);
    EXPECT_EQ(fourth.IterationNumber(), 4);
    EXPECT_EQ(fourth.CameraPriority(), 1990);
    EXPECT_EQ(fourth.Payload(), payload);
  }
  ShotIterationData first(harmless_, Vector2{}, Vector2{});
  EXPECT_EQ(first.IterationNumber(), 1);
  EXPECT_EQ(first.CameraPriority(), 2000);
  EXPECT_EQ(first.Payload(), nullptr);
}

TEST_F(ShotDataTest, EmptyShotFailsWithItsWeaponId) {
  ShotData shot(nullptr, "mortar", 1, nullptr, 0, std::nullopt, std::nullopt, false);
  // The unary plus turns each lambda into a plain function pointer; without it the three would
  // have different types and the list could not be deduced.
  for (auto read :
       {+[](const ShotData& s) { (void)s.CurrentIteration(); }, +[](const ShotData& s) { (void)s.Iterations(); },
        +[](const ShotData& s) { (void)s.IsCurrentIterationFirstDamaging(); }}) {
    try {
      read(shot);
      ADD_FAILURE() << "expected a failure";
    } catch (const WeaponDataException& error) {
      EXPECT_STREQ(error.what(), "mortar shot data has no iterations");
    }
  }
  // A shot without bonus carries an empty one for its weapon.
  EXPECT_EQ(shot.WeaponBonus().WeaponId(), "mortar");
  EXPECT_EQ(shot.WeaponBonus().ShotDistanceRangeBonusMultiplier(), 0.0f);
}

TEST_F(ShotDataTest, ShooterIsHeldWeakly) {
  auto shooter = std::make_shared<StandingShooter>();
  ShotData shot(shooter, "gun", 1, nullptr, 0, std::nullopt, std::nullopt, true);
  auto clone = shot.Clone();
  EXPECT_EQ(clone->Shooter(), shooter.get());
  // This drops the one strong reference the test holds. If the shot or its clone owned the
  // shooter, it would live on and Shooter would still return it.
  shooter.reset();
  EXPECT_EQ(shot.Shooter(), nullptr);
  EXPECT_EQ(clone->Shooter(), nullptr);
}

// A shooter's team member is what the cross-cast finds: none for a shooter that is no member, the
// member itself for one that is, whichever base of it asks.
TEST_F(ShotDataTest, AShootersTeamMemberIsWhatTheCrossCastFinds) {
  // AsTeamMember is left as inherited, so the lookup has to get from the IShooter part to
  // ITeamMember, a sibling base of the same object.
  class Member final : public ITeamMember, public StandingShooter {
   public:
    std::int32_t TeamId() const override { return 3; }
    std::int32_t OrderInTeam() const override { return 1; }
  };
  // Here the bases come in the other order and the member answers for itself: returning this
  // converts to its ITeamMember part, which must be the pointer the cast gives.
  class Told final : public StandingShooter, public ITeamMember {
   public:
    std::int32_t TeamId() const override { return 4; }
    std::int32_t OrderInTeam() const override { return 2; }
    const ITeamMember* AsTeamMember() const override { return this; }
  };
  const StandingShooter lone;
  const Member member;
  const Told told;
  for (const IShooter* shooter : {static_cast<const IShooter*>(&lone), static_cast<const IShooter*>(&member),
                                  static_cast<const IShooter*>(&told)}) {
    EXPECT_EQ(shooter->AsTeamMember(), dynamic_cast<const ITeamMember*>(shooter));
  }
  EXPECT_EQ(lone.AsTeamMember(), nullptr);
  EXPECT_EQ(member.AsTeamMember()->TeamId(), 3);
  EXPECT_EQ(told.AsTeamMember()->TeamId(), 4);
}

}  // namespace
}  // namespace quillmoor::weapons
