// A battle tank as the duel builds it, on a flat ground with the battle's real affect manager: cold
// slowing its drive, frost locking its movement, fire burning it, and the per-frame reports of a
// moving tank that let zones act as soon as it drives into them.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "battle/vehicles/affects/affect_controller.h"
#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "teams/duel/duel_tank_builder.h"
#include "teams/duel/tank_duel.h"
#include "battle/vehicles/motion/vehicle_motion_controller.h"
#include "battle/weapons/affects/affect_spawners.h"
#include "settings/boosters/booster_settings_container.h"
#include "support/tank_fixture.h"

namespace quillmoor::vehicles {
namespace {

using weapons::AffectType;

constexpr float kTankX = -10.0f;

weapons::MinMaxFloatList Range(float min, float max) { return {std::make_shared<foundation::MinMaxFloat>(min, max)}; }

class VehicleAffectsTest : public testing::TankFixture {
 protected:
  void SetUp() override {
    TankFixture::SetUp();
    RegisterDuelComponents();
    DuelTankServices services = DuelServices();
    services.deathExplosion = MakeDeathExplosion(1.5f);
    DuelTankSpec look;
    look.id = "tank";
    look.skinTemplate = "vehicles/skins/tank_vask_skin";
    look.startPosition = StartPosition(kTankX);
    look.health = 300;
    look.weaponTemplates = {"weapons/arc_shell"};
    tank_ = BuildDuelTank(look, services);
    tank_->SetIsInfiniteFuel(true);
    affects_controller_ = tank_->AffectableComponent();
    ASSERT_NE(affects_controller_, nullptr);
    affect_events_.AddAffectable(*affects_controller_);
    tank_->ReadOnlyVehicleEvents().SubscribeOnMovementBlockingChanged([this] { ++blocking_changes_; });
    tank_->ReadOnlyVehicleEvents().SubscribeOnVehicleDamaged(
        [this](const weapons::DamageData& hit) { hits_.push_back(hit.ClampedDamage()); });
  }

  void TearDown() override {
    if (tank_) {
      affect_events_.RemoveAffectable(*affects_controller_);
      tank_->Deinitialize();
      tank_.reset();
    }
    TankFixture::TearDown();
  }

  float TankX() const { return tank_->GetTransform().GetPosition().x; }
  VehicleMotionController& Motion() const { return *tank_->motionController.Get(); }

  void SpawnCold(float multiplier) {
    weapons::ColdAffectSpawner spawner(1, 3, Range(TankX() - 2.0f, TankX() + 2.0f), multiplier);
    affect_events_.SpawnAffect(spawner);
  }
  void SpawnFire(weapons::MinMaxFloatList ranges, int damage) {
    weapons::FireAffectSpawner spawner(1, 3, std::move(ranges), damage, nullptr);
    affect_events_.SpawnAffect(spawner);
  }
  // A frost explosion at the tank's seat; answers the affect it made.
  weapons::IFrostAffect* SpawnFrost(int rounds) {
    const engine::Vector3 at = tank_->CenterPosition();
    weapons::FrostAffectSpawner spawner({at.x, at.y}, 1.5f, 1, rounds, engine::ContactFilter2D::NoFilter(),
                                        std::nullopt);
    affect_events_.SpawnAffect(spawner);
    return dynamic_cast<weapons::IFrostAffect*>(affects_->ActiveAffects().back().get());
  }
  // Forces every active affect of the type out at the next act, and acts.
  void ExpireAndAct(AffectType type) {
    affects_->ExpireAffects(type);
    affect_events_.ActAffects();
  }

  std::shared_ptr<TankController> tank_;
  AffectController* affects_controller_ = nullptr;
  int blocking_changes_ = 0;
  std::vector<int> hits_;
};

// The cold scales the multiplier the drive had and leaving it puts that value back exactly, even
// for a zone that stops the tank (0) or a multiplier that is no number at all.
TEST_F(VehicleAffectsTest, ColdScalesTheDrivesSpeedMultiplierAndLeavingRestoresIt) {
  struct Case {
    float before;
    float zone;
    float during;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (const Case c : {Case{1.2f, 0.5f, 0.6f}, Case{1.2f, 0.0f, 0.0f}, Case{1.0f, 0.3f, 0.3f}, Case{1.2f, nan, 1.2f},
                       Case{1.2f, inf, 1.2f}}) {
    SCOPED_TRACE(c.zone);
    Motion().SetDynamicSpeedMultiplier(c.before);
    for (int round = 0; round < 3; ++round) {
      SpawnCold(c.zone);
      affect_events_.ActAffects();
      ASSERT_TRUE(affects_controller_->IsColdAffected());
      EXPECT_TRUE(affects_controller_->IsAffectingByType(AffectType::ColdZone));
      EXPECT_FLOAT_EQ(Motion().DynamicSpeedMultiplier(), c.during);
      EXPECT_TRUE(std::isfinite(Motion().DynamicSpeedMultiplier()));
      ExpireAndAct(AffectType::ColdZone);
      EXPECT_FALSE(affects_controller_->IsColdAffected());
      EXPECT_FALSE(affects_controller_->IsAffectingByType(AffectType::ColdZone));
      EXPECT_EQ(Motion().DynamicSpeedMultiplier(), c.before) << "no drift after " << round + 1 << " colds";
      EXPECT_EQ(affects_controller_->CurrentSpeedMultiplier(), 1.0f);
    }
  }
  // Stopping without a held cold leaves the drive alone.
  Motion().SetDynamicSpeedMultiplier(0.8f);
  affects_controller_->StopCurrentColdAffect();
  EXPECT_FLOAT_EQ(Motion().DynamicSpeedMultiplier(), 0.8f);
}

// A frost explosion locks the tank's movement; a second one held for no longer changes nothing,
// a longer one takes over by first letting go of the old one; when the frost goes the tank drives.
TEST_F(VehicleAffectsTest, FrostLocksTheTanksMovementUntilItGoes) {
  int moves = 0;
  tank_->ReadOnlyVehicleEvents().SubscribeOnMoveStarted([&moves] { ++moves; });

  weapons::IFrostAffect* first = SpawnFrost(2);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(affects_controller_->CurrentFrostAffect(), first);
  EXPECT_TRUE(tank_->IsMovementBlocked());
  EXPECT_EQ(blocking_changes_, 1);
  EXPECT_FALSE(tank_->TryToStartMove(1.0f));
  EXPECT_EQ(moves, 0);

  weapons::IFrostAffect* same = SpawnFrost(2);
  affects_controller_->SetFrostAffected(*same);  // offered directly while one is held
  EXPECT_EQ(affects_controller_->CurrentFrostAffect(), first);
  EXPECT_EQ(blocking_changes_, 1);

  weapons::IFrostAffect* longer = SpawnFrost(5);
  EXPECT_EQ(affects_controller_->CurrentFrostAffect(), longer);
  EXPECT_TRUE(tank_->IsMovementBlocked());
  EXPECT_EQ(blocking_changes_, 3) << "unlocked by the old frost, locked by the new one";

  affect_events_.ActAffects();  // an act keeps it frozen
  EXPECT_TRUE(tank_->IsMovementBlocked());
  EXPECT_FALSE(tank_->TryToStartMove(-1.0f));

  ExpireAndAct(AffectType::FrostExplosion);
  EXPECT_FALSE(affects_controller_->IsFrostAffected());
  EXPECT_FALSE(tank_->IsMovementBlocked());
  EXPECT_TRUE(tank_->TryToStartMove(1.0f));
  EXPECT_EQ(moves, 1);
  tank_->FinishMove();
}

// A standing tank asks for nothing; a moving one asks to be processed once per frame, and stops
// asking however its drive ends: the controller answers the frame's question from its own copy of
// the move state, which every way out of that state must clear.
TEST_F(VehicleAffectsTest, OnlyAMovingTankReportsItsStateEveryFrame) {
  int reports = 0;
  const int token = affects_controller_->SubscribeOnAffectStateChanged([&](weapons::IAffectable& changed) {
    EXPECT_EQ(&changed, static_cast<weapons::IAffectable*>(affects_controller_));
    ++reports;
  });
  Frames(5);
  EXPECT_EQ(reports, 0);
  const IVehicleFlow& flow = *tank_->Flow();
  struct Case {
    const char* name;
    std::function<void()> end;
  };
  const Case cases[] = {
      {"told to stop", [&] { tank_->FinishMove(); }},
      {"the fuel runs out",
       [&] {
         tank_->SetIsInfiniteFuel(false);
         tank_->SetCurrentFuelAmount(0.05f);
         for (int frame = 0; frame < 600 && flow.IsMoving(); ++frame) Frames(1);
         tank_->SetIsInfiniteFuel(true);
         tank_->RefreshFuel();
       }},
      {"killed", [&] { tank_->Kill(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(tank_->TryToStartMove(1.0f));
    const int before = reports;
    Frames(4);
    EXPECT_EQ(reports, before + 4);
    c.end();
    ASSERT_FALSE(flow.IsMoving());
    const int ended = reports;
    Frames(5);
    EXPECT_EQ(reports, ended);
  }
  affects_controller_->UnsubscribeOnAffectStateChanged(token);
}

// A fire zone burns the tank through its damage receiver once per act and lets go when it expires;
// dropping a damage type the tank is not held by changes nothing.
TEST_F(VehicleAffectsTest, AFireZoneBurnsTheTankEachActUntilItExpires) {
  SpawnFire(Range(TankX() - 2.0f, TankX() + 2.0f), 10);
  affect_events_.ActAffects();
  EXPECT_EQ(tank_->CurrentHealthPoints(), 290);
  EXPECT_EQ(hits_, std::vector<int>{10});
  ASSERT_EQ(affects_controller_->CurrentDamageAffects().size(), 1u);
  EXPECT_TRUE(affects_controller_->IsAffectingByType(AffectType::FireZone));

  affects_controller_->StopCurrentDamageAffect(AffectType::RadiationZone);
  EXPECT_EQ(affects_controller_->CurrentDamageAffects().size(), 1u);

  affect_events_.ActAffects();
  EXPECT_EQ(tank_->CurrentHealthPoints(), 280);

  ExpireAndAct(AffectType::FireZone);
  EXPECT_EQ(tank_->CurrentHealthPoints(), 280);
  EXPECT_TRUE(affects_controller_->CurrentDamageAffects().empty());
  EXPECT_FALSE(affects_controller_->IsAffectingByType(AffectType::FireZone));
  affects_controller_->StopCurrentDamageAffect(AffectType::FireZone);  // nothing held: nothing happens
  EXPECT_TRUE(affects_controller_->CurrentDamageAffects().empty());
}

// Between acts a zone catches the tank the moment it drives in, and burns it once however long it
// drives inside.
TEST_F(VehicleAffectsTest, ADrivingTankBurnsAsSoonAsItEntersAZone) {
  const float start = TankX();
  SpawnFire(Range(start + 0.3f, start + 20.0f), 10);
  EXPECT_TRUE(hits_.empty());
  ASSERT_TRUE(tank_->TryToStartMove(1.0f));
  int frames = 0;
  while (hits_.empty() && frames < 200) {
    Frames(1);
    ++frames;
  }
  ASSERT_EQ(hits_, std::vector<int>{10}) << "never burned while driving in";
  EXPECT_GT(TankX(), start + 0.3f);
  EXPECT_LT(TankX(), start + 1.0f) << "burned only well after entering";
  Frames(20);
  EXPECT_EQ(hits_, std::vector<int>{10});
  tank_->FinishMove();
}

// The flag a per-frame reader polls to skip its work while no tank stands in a zone: on while any
// living controller holds a type, whichever of them lets go, is reset or is destroyed first.
TEST_F(VehicleAffectsTest, AnyAffectingStaysOnWhileAnyLivingControllerHoldsAType) {
  ASSERT_FALSE(AffectController::AnyAffecting());
  SpawnFire(Range(TankX() - 2.0f, TankX() + 2.0f), 10);
  affect_events_.ActAffects();
  ASSERT_TRUE(affects_controller_->IsAffectingByType(AffectType::FireZone));
  EXPECT_TRUE(AffectController::AnyAffecting());

  auto other = std::make_shared<AffectController>();
  other->SetIsAffectingByType(AffectType::ColdZone, true);
  other->SetIsAffectingByType(AffectType::ColdZone, true);
  other->SetIsAffectingByType(AffectType::RadiationZone, false);
  ExpireAndAct(AffectType::FireZone);
  ASSERT_FALSE(affects_controller_->IsAffectingByType(AffectType::FireZone));
  EXPECT_TRUE(AffectController::AnyAffecting()) << "the other controller still holds the cold";
  other->SetIsAffectingByType(AffectType::ColdZone, false);
  EXPECT_FALSE(AffectController::AnyAffecting()) << "a type held twice over lets go once";

  other->SetIsAffectingByType(AffectType::ColdZone, true);
  other->Initialize({}, {}, nullptr);
  EXPECT_FALSE(AffectController::AnyAffecting()) << "a reset controller holds nothing";

  other->SetIsAffectingByType(AffectType::ColdZone, true);
  other->SetIsAffectingByType(AffectType::FireZone, true);
  auto holder = std::make_shared<AffectController>();
  holder->SetIsAffectingByType(AffectType::RadiationZone, true);
  other.reset();
  EXPECT_TRUE(AffectController::AnyAffecting()) << "a destroyed controller takes only its own types along";
  holder->SetIsAffectingByType(AffectType::RadiationZone, false);
  EXPECT_FALSE(AffectController::AnyAffecting());
  holder->SetIsAffectingByType(AffectType::ElectricityZone, true);
  holder.reset();
  EXPECT_FALSE(AffectController::AnyAffecting()) << "a destroyed holder lets go";
}

// Deinitializing forgets the act and the damage zones but keeps which types hold the tank.
TEST_F(VehicleAffectsTest, DeinitializeForgetsTheActAndTheDamageZones) {
  SpawnFire(Range(TankX() - 2.0f, TankX() + 2.0f), 10);
  affect_events_.ActAffects();
  ASSERT_TRUE(affects_controller_->IsAffectedInCurrentActByType(AffectType::FireZone));
  affects_controller_->Deinitialize();
  EXPECT_FALSE(affects_controller_->IsAffectedInCurrentActByType(AffectType::FireZone));
  EXPECT_TRUE(affects_controller_->CurrentDamageAffects().empty());
  EXPECT_TRUE(affects_controller_->IsAffectingByType(AffectType::FireZone));
}

// The duel's tank carries both parts: the affect controller sits at the tank's position as a point
// with the tank's damage receiver, and boosters reach the damage receiver through the implementor.
TEST_F(VehicleAffectsTest, TheTankWiresItsAffectAndBoosterParts) {
  EXPECT_EQ(affects_controller_->DamageReceiver(), static_cast<weapons::IDamageReceiver*>(tank_->damageReceiver.Get()));
  EXPECT_FLOAT_EQ(affects_controller_->WorldPosition2D().x, TankX());
  EXPECT_EQ(affects_controller_->SizeX(), 0.0f);
  EXPECT_TRUE(affects_controller_->CanBeAffected());

  BoosterComponentsImplementor* boosters = tank_->BoosterImplementor();
  ASSERT_NE(boosters, nullptr);
  tank_->damageReceiver.Get()->applicableHealBoosterIds = {"heal_booster"};
  tank_->ApplyFatalDamage();
  settings::ExternalBoosterSettings heal;
  heal.SetId("heal_booster");
  heal.MultiplierJson = 0.5f;
  boosters->ActivateBooster(heal, nullptr);
  EXPECT_EQ(tank_->CurrentHealthPoints(), 150);
}

}  // namespace
}  // namespace quillmoor::vehicles
