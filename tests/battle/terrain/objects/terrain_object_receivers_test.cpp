/*
 * Exercises the three components through which weapons and zones act on a terrain object: the one
 * that keeps hit points, the one that passes pushes on and the one that holds affects. The
 * receivers are first tested alone and then under a real damage dealer, whose splash finds a
 * prop's collider, reaches the object through the collision reporter, takes hit points and
 * requests a push if any are left. None of this destroys the object; the components only announce
 * what happened. The dealer relies on a process-wide preferences store, which the splash fixture
 * installs and removes again.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/terrain/objects/affectable_terrain_object.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/terrain/objects/terrain_object_push_receiver.h"
#include "battle/weapons/combat/weapon_damage_dealer.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "engine/storage/preferences_store.h"
#include "foundation/effects/collision_reporters.h"
#include "framework/prefs/custom_player_prefs.h"
#include "objects_test_support.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::terrain {
namespace {

using testing::TerrainObjectsTest;
using testing::TestProp;

// Gives both damage amounts the same value, so a case has to state only one number.
weapons::DamageDataPtr Hit(int clamped) {
  return std::make_shared<weapons::DamageData>("cannon", nullptr, clamped, clamped);
}

TEST(TerrainObjectDamageReceiverTest, HitsLowerTheHitPointsAndAnnounceThemselves) {
  struct Case {
    const char* name;
    int max;
    std::vector<int> hits;  // clamped damages; -1 is a fatal hit
    int expectedHealth;
    int expectedEvents;
    bool expectedEmpty;
  };
  // In the row that goes down to nothing, 5 falls to 2 and then to 0, with one event for each hit.
  // In the row after a fatal one, the first hit of 5 empties the object and the fatal hit at 0
  // still adds a second event. The last row skips Initialize and shows the starting value of 1, so
  // such an object does not count as empty.
  const std::vector<Case> cases{
      {"a zero hit is no hit", 5, {0}, 5, 0, false},
      {"partial", 5, {3}, 2, 1, false},
      {"down to nothing", 5, {3, 2}, 0, 2, true},
      {"fatal", 5, {-1}, 0, 1, true},
      {"fatal again at 0 still announces", 5, {5, -1}, 0, 2, true},
      {"an object never started has 1", 0, {}, 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Created without a game object: the receiver's counting and its events need no scene.
    auto receiver = std::make_shared<TerrainObjectDamageReceiver>();
    if (c.max > 0) receiver->Initialize(c.max);
    int events = 0;
    receiver->SubscribeOnDamaged([&] { ++events; });
    // A negative entry is only a marker that selects the fatal call; it is never passed on as a
    // damage amount.
    for (int hit : c.hits) hit < 0 ? receiver->ApplyFatalDamage() : receiver->ApplyDamage(Hit(hit));
    EXPECT_EQ(receiver->CurrentHealthPoints(), c.expectedHealth);
    EXPECT_EQ(events, c.expectedEvents);
    EXPECT_EQ(receiver->IsEmptyHealthPoints(), c.expectedEmpty);
    // Without Initialize no maximum was given, so there is nothing to compare in that case.
    if (c.max > 0) {
      EXPECT_EQ(receiver->MaxHealthPoints(), c.max);
    }
  }
}

TEST(TerrainObjectDamageReceiverTest, ProcessDamageOnlyAnnouncesAndAMissingRecordIsNoHit) {
  auto receiver = std::make_shared<TerrainObjectDamageReceiver>();
  receiver->Initialize(4);
  int events = 0;
  receiver->SubscribeOnDamaged([&] { ++events; });
  receiver->ProcessDamage();
  receiver->ApplyDamage(nullptr);
  // The single event comes from ProcessDamage, which leaves the hit points alone. The null record
  // neither announces nor subtracts.
  EXPECT_EQ(events, 1);
  EXPECT_EQ(receiver->CurrentHealthPoints(), 4);
}

// A shooter far away on its own team.
class TestShooter : public engine::Component, public weapons::IShooter, public weapons::ITeamMember {
 public:
  // The answers are fixed: always alive, with no colliders and no motion. Only its transform,
  // which the fixture places at x = -40, comes from the scene.
  bool IsDead() const override { return false; }
  bool IsReadyToDie() const override { return false; }
  engine::Transform& Transform() const override { return GetTransform(); }
  std::vector<engine::Collider2D*> Colliders() const override { return {}; }
  ITerrainMotion* Motion() const override { return nullptr; }
  weapons::ActorType ActorType() const override { return weapons::ActorType::Player; }
  void PlayShootAnimation() override {}
  void Kill() override {}
  std::int32_t TeamId() const override { return 1; }
  std::int32_t OrderInTeam() const override { return 0; }
};

// A weapon's splash of radius 4 (border 50 %, push force 10, base damage 100) at the origin, and
// props whose collider reports to their object, the way ground objects are built.
class SplashOnObjectsTest : public TerrainObjectsTest {
 protected:
  // What a test needs to know about one prop: its components, the number of damage events and the
  // fraction of each push, in order of arrival.
  struct Prop {
    std::shared_ptr<TestProp> object;
    std::shared_ptr<TerrainObjectDamageReceiver> damage;
    std::shared_ptr<TerrainObjectPushReceiver> push;
    int damaged = 0;
    std::vector<float> fractions;
  };

  void SetUp() override {
    TerrainObjectsTest::SetUp();
    // Installed before the dealer is created and set up. The setting is static and keeps pointing
    // at this fixture's store until TearDown clears it.
    framework::CustomPlayerPrefs::SetStore(&store_);
    auto shooterObject = engine::GameObject::Create("Shooter");
    shooterObject->GetTransform().SetPosition({-40.0f, 0.0f, 0.0f});
    shooter_ = shooterObject->AddComponent<TestShooter>();
    dealer_ = engine::GameObject::Create("Shell")->AddComponent<weapons::WeaponDamageDealer>();
    settings::ExternalWeaponSettings s;
    s.BorderPercentJson = 50.0f;
    s.PowerFactorJson = 1.0f;
    s.BaseDamageMultiplierJson = 1.0f;
    // The tables for radius and push force have an entry for key 1 alone, and the shot and upgrade
    // data below carry a 1 as well.
    s.SplashRadiusJson = std::map<int, float>{{1, 4.0f}};
    s.PushForceJson = std::map<int, float>{{1, 10.0f}};
    dealer_->Prepare();
    dealer_->SetExternalSettings(s);
    dealer_->ApplyBonus(weapons::WeaponBonus("cannon"));
    weapons::WeaponComponentData data;
    data.ShotData =
        std::make_shared<weapons::ShotData>(shooter_, "cannon", 1, nullptr, 100, std::nullopt, std::nullopt, false);
    data.UpgradeData = level::UpgradeData{"cannon", 1, 5, 1};
    dealer_->Initialize(data);
  }
  void TearDown() override {
    // Lets go of the props' components before the base class takes the scene down.
    props_.clear();
    TerrainObjectsTest::TearDown();
    // The store is a member and dies with the fixture, so the static pointer has to be cleared or
    // the next user would reach a destroyed store.
    framework::CustomPlayerPrefs::SetStore(nullptr);
  }

  // A 1 × 1 prop whose nearest edge is `distance` from the origin along +x.
  Prop& MakeProp(float distance, int health, bool pushable = true) {
    auto object = engine::GameObject::Create("Prop " + std::to_string(distance));
    // Half of the width is added because the position is the centre: for a distance of 2 the
    // centre is at 2.5 and the near edge at 2.
    object->GetTransform().SetPosition({distance + 0.5f, 0.0f, 0.0f});
    auto prop = std::make_unique<Prop>();
    prop->object = object->AddComponent<TestProp>();
    prop->damage = object->AddComponent<TerrainObjectDamageReceiver>();
    prop->damage->Initialize(health);
    // With pushable off, push stays null, which is why the subscription further down has the same
    // condition.
    if (pushable) prop->push = object->AddComponent<TerrainObjectPushReceiver>();
    // The collider sits on a child and reports to the object's root component.
    auto body = engine::GameObject::Create("Body", &object->GetTransform());
    body->AddComponent<engine::BoxCollider2D>();
    body->AddComponent<foundation::CollisionReporter2D>()->SetTarget(prop->object);
    // The listeners keep this plain pointer. It stays valid when props_ grows because the vector
    // moves the unique_ptr and not the Prop itself, and for the same reason a returned reference
    // survives later calls.
    Prop* raw = prop.get();
    prop->damage->SubscribeOnDamaged([raw] { ++raw->damaged; });
    if (pushable)
      prop->push->SubscribeOnPushRequested([raw](float force, engine::Vector2, float fraction) {
        // The force arrives unscaled, the same for each prop; the weakening with distance is
        // carried by the fraction alone.
        EXPECT_FLOAT_EQ(force, 10.0f);
        raw->fractions.push_back(fraction);
      });
    props_.push_back(std::move(prop));
    return *props_.back();
  }

  engine::PreferencesStore store_;
  std::shared_ptr<TestShooter> shooter_;
  std::shared_ptr<weapons::WeaponDamageDealer> dealer_;
  std::vector<std::unique_ptr<Prop>> props_;
};

TEST_F(SplashOnObjectsTest, ASplashDamagesAndPushesTheObjectsItReaches) {
  Prop& near = MakeProp(2.0f, 500);
  Prop& broken = MakeProp(1.0f, 10);  // does not survive: not pushed
  Prop& far = MakeProp(4.5f, 500);
  // The splash is centred on the origin, from which the props' distances are measured.
  dealer_->ApplyDamageAtContact(weapons::ContactData({0.0f, 0.0f}));

  // The edge at 2 is halfway along the radius of 4. Damage falls from 100 at the centre to 50
  // percent at the border, so halfway it is 100 - 50 / 2 = 75.
  EXPECT_EQ(near.damage->CurrentHealthPoints(), 500 - 75);
  EXPECT_EQ(near.damaged, 1);
  ASSERT_EQ(near.fractions.size(), 1u);
  // The push fraction falls to zero at the border: 1 - 2 / 4 = 0.5. Measured to the prop's centre
  // at 2.5 it would be 0.375, so this also shows that the nearest edge counts.
  EXPECT_FLOAT_EQ(near.fractions[0], 0.5f);

  // At distance 1 the damage is about 87, far more than its 10 hit points. It still announces the
  // hit, but an emptied object gets no push.
  EXPECT_TRUE(broken.damage->IsEmptyHealthPoints());
  EXPECT_EQ(broken.damaged, 1);
  EXPECT_TRUE(broken.fractions.empty());

  // Its nearest edge at 4.5 lies beyond the radius of 4, so neither damage nor push arrives.
  EXPECT_EQ(far.damaged, 0);
  EXPECT_TRUE(far.fractions.empty());
  // Hits never destroy the object: that is its owner's call.
  EXPECT_FALSE(near.object->IsDestroyed());
  EXPECT_FALSE(broken.object->IsDestroyed());
}

TEST(TerrainObjectPushReceiverTest, PassesThePushOnUnchanged) {
  auto receiver = std::make_shared<TerrainObjectPushReceiver>();
  receiver->RequestPush(1.0f, {}, 0.0f);  // nobody listens: nothing happens
  std::vector<std::tuple<float, engine::Vector2, float>> pushes;
  receiver->SubscribeOnPushRequested(
      [&](float force, engine::Vector2 point, float fraction) { pushes.emplace_back(force, point, fraction); });
  // Called through the interface, as a weapon would, to show that such a call reaches the same
  // listeners.
  weapons::IPushReceiver& asWeaponsSeeIt = *receiver;
  asWeaponsSeeIt.RequestPush(12.0f, {3.0f, -1.0f}, 0.25f);
  // One entry only: the push sent before anyone subscribed is not stored and delivered later.
  ASSERT_EQ(pushes.size(), 1u);
  EXPECT_EQ(std::get<0>(pushes[0]), 12.0f);
  EXPECT_EQ(std::get<1>(pushes[0]), (engine::Vector2{3.0f, -1.0f}));
  EXPECT_EQ(std::get<2>(pushes[0]), 0.25f);
}

// Minimal affects: only their type matters to an affectable. `Kind` is the affect interface.
template <class Kind>
class TestAffect : public Kind {
 public:
  explicit TestAffect(weapons::AffectType type) : type_(type) {}
  weapons::AffectType AffectType() const override { return type_; }
  const weapons::MinMaxFloatList& SpawnRangesX() const override { return ranges_; }
  int Level() const override { return 1; }
  int LifetimeRounds() const override { return 1; }
  int RemainingRounds() const override { return 1; }
  bool IsExpired() const override { return false; }
  std::vector<weapons::IntersectionData> GetAllDestroyingIntersections(const weapons::AffectList&) override {
    return {};
  }
  bool Contains(weapons::IAffectable&) const override { return true; }
  void PreprocessAffecting(weapons::IAffectable&) override {}
  bool ProcessAffecting(weapons::IAffectable&) override { return false; }
  void ProcessActing() override {}
  void PostProcessActing() override {}
  void Terminate(const std::vector<weapons::IAffectable*>&) override {}
  void ExpireForced() override {}
  std::string ToString() const override { return "test"; }
  const weapons::MinMaxFloatList& RangesX() const override { return ranges_; }
  void SubtractRanges(const weapons::MinMaxFloatList&) override {}

 private:
  weapons::AffectType type_;
  // Stays empty and serves both range getters. They return references, so the list has to be a
  // member and not a temporary.
  weapons::MinMaxFloatList ranges_;
};

using TestFire = TestAffect<weapons::IFireAffect>;

// The cold interface also asks for a speed multiplier, so the shared template is not enough for
// it.
class TestCold final : public TestAffect<weapons::IColdAffect> {
 public:
  TestCold() : TestAffect(weapons::AffectType::ColdZone) {}
  float AffectSpeedMultiplier() const override { return 0.5f; }
};

TEST_F(TerrainObjectsTest, AnAffectableObjectHoldsDamageZonesButIsNeverSlowedOrFrozen) {
  auto object = engine::GameObject::Create("Bush");
  object->GetTransform().SetPosition({7.0f, 2.0f, 0.0f});
  auto damage = object->AddComponent<TerrainObjectDamageReceiver>();
  damage->Initialize(3);
  auto affectable = object->AddComponent<AffectableTerrainObject>();
  // The first argument is half the width: 1.5 gives the SizeX of 3 checked below.
  affectable->Initialize(1.5f, damage.get());
  int contacts = 0;
  affectable->SubscribeOnAffectContacted([&] { ++contacts; });
  int changes = 0;
  affectable->SubscribeOnAffectStateChanged([&](weapons::IAffectable& which) {
    // Compared as interface pointers because that is the type the event hands out.
    EXPECT_EQ(&which, static_cast<weapons::IAffectable*>(affectable.get()));
    ++changes;
  });

  EXPECT_EQ(affectable->WorldPosition2D(), (engine::Vector2{7.0f, 2.0f}));
  EXPECT_EQ(affectable->SizeX(), 3.0f);
  EXPECT_TRUE(affectable->CanBeAffected());
  EXPECT_EQ(affectable->DamageReceiver(), damage.get());

  TestFire fire(weapons::AffectType::FireZone);
  TestFire radiation(weapons::AffectType::RadiationZone);
  TestFire fireAgain(weapons::AffectType::FireZone);
  affectable->SetDamageAffected(fire);
  affectable->SetDamageAffected(radiation);
  affectable->SetDamageAffected(fireAgain);
  // Two fires are held at this point. Stopping by type takes out the earliest match and leaves the
  // later one in place.
  affectable->StopCurrentDamageAffect(weapons::AffectType::FireZone);  // the first fire only
  // No affect of this type is held, so the call must leave the list as it is.
  affectable->StopCurrentDamageAffect(weapons::AffectType::ElectricityZone);
  // The list holds plain pointers in the order of adding, so the radiation now comes before the
  // second fire.
  EXPECT_EQ(affectable->CurrentDamageAffects(), (std::vector<weapons::IDamageAffect*>{&radiation, &fireAgain}));

  TestCold cold;
  affectable->SetColdAffected(cold);
  // Three damage affects and one cold one make 4 contacts; the stop calls add none.
  EXPECT_EQ(contacts, 4);
  EXPECT_FALSE(affectable->IsColdAffected());
  EXPECT_FALSE(affectable->IsFrostAffected());
  // The cold affect is remembered as the current one although the object does not report itself as
  // slowed by it.
  EXPECT_EQ(affectable->CurrentColdAffect(), &cold);
  affectable->StopCurrentColdAffect();
  EXPECT_EQ(affectable->CurrentColdAffect(), nullptr);

  // No memory of the act: a zone acts again every time.
  affectable->SetAffectedInCurrentActByType(weapons::AffectType::FireZone);
  affectable->SetIsAffectingByType(weapons::AffectType::FireZone, true);
  // Both setters above are accepted but store nothing, so the answers stay false even directly
  // after being set to true.
  EXPECT_FALSE(affectable->IsAffectedInCurrentActByType(weapons::AffectType::FireZone));
  EXPECT_FALSE(affectable->IsAffectingByType(weapons::AffectType::FireZone));

  affectable->UpdateState();
  // A total of 1 also shows that none of the earlier calls announced a state change, only
  // UpdateState.
  EXPECT_EQ(changes, 1);

  // Set once more so that Deinitialize has a cold affect to clear as well as the two damage
  // affects still held.
  affectable->SetColdAffected(cold);
  affectable->Deinitialize();
  EXPECT_TRUE(affectable->CurrentDamageAffects().empty());
  EXPECT_EQ(affectable->CurrentColdAffect(), nullptr);
}

}  // namespace
}  // namespace quillmoor::terrain
