// The shipped battle screen's read-outs over real sides and the battle's own hubs (wind, shot
// rating, bonus boxes): what the screen instances and hands them, and the keyboard shortcuts
// that press its widgets.

#include "screen_test_support.h"

#include "battle/level/bonus_box_events.h"
#include "battle/level/perfect_events.h"
#include "battle/level/wind_power_calculator.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "ui/hud/hud_key_shortcuts.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"
#include "ui/hud_views/register_hud_views.h"

namespace quillmoor::ui::testing {
namespace {

// The particle service the portraits' and zone effects spawn through, as the game provides it.
class ParticleServices : public foundation::CachedServicesContainer {
 public:
  std::shared_ptr<foundation::IParticleSystemsManager> ParticleSystemsManager() override { return particles; }
  std::shared_ptr<foundation::IParticleSystemsManager> particles;
};

class ScreenViewsTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    auto services = std::make_shared<ParticleServices>();
    services->particles = engine::GameObject::Create("Particles")->AddComponent<foundation::ParticleSystemsManager>();
    foundation::CachedServices::OverrideServicesContainer(services);
  }
  void TearDown() override {
    ScreenTest::TearDown();
    wind_.Deinitialize();
    foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
  }
  std::shared_ptr<InGameScreenSettings> ViewSettings(bool withWind = true) {
    auto settings = Settings();
    settings->LevelType = settings::LevelType::Common;
    settings->AffectEvents = &affect_events_;
    settings->Updater = updater_;
    settings->HpOverlaySettings.LevelMainCamera = camera_;
    settings->PointersSettings.LevelMainCamera = camera_.get();
    settings->PointersSettings.LeftVehicles = {&Tank(TeamType::Left)};
    settings->PointersSettings.RightVehicles = {&Tank(TeamType::Right)};
    settings->BonusBoxEvents = &boxes_;
    settings->PerfectSettings.PerfectEvents = {
        EventSource<const std::string&>::Of(static_cast<level::IReadOnlyPerfectEvents&>(perfect_),
                                            &level::IReadOnlyPerfectEvents::SubscribeOnPerfectCreated,
                                            &level::IReadOnlyPerfectEvents::UnsubscribeOnPerfectCreated),
        EventSource<int>::Of(static_cast<level::IReadOnlyPerfectEvents&>(perfect_),
                             &level::IReadOnlyPerfectEvents::SubscribeOnComboPerfectCreated,
                             &level::IReadOnlyPerfectEvents::UnsubscribeOnComboPerfectCreated)};
    wind_.Initialize(flow_, withWind);
    settings->WindPowerCalculator = &wind_;
    return settings;
  }

  level::WindPowerCalculator wind_;
  level::PerfectEvents perfect_;
  level::BonusBoxEvents boxes_;
};

TEST_F(ScreenViewsTest, TheScreenBringsUpEveryReadOutOverTheBattle) {
  Start(LineUp(2, 3));
  auto& screen = ShowScreen(ViewSettings());
  Frames(30);
  // Both sides' bars full, both commanders portrayed, no timer outside the competition.
  ASSERT_NE(screen.GetLeftTeamHealthBar(), nullptr);
  ASSERT_NE(screen.GetRightTeamHealthBar(), nullptr);
  EXPECT_EQ(screen.GetLeftTeamHealthBar()->ShownSegments(), 10);
  EXPECT_EQ(screen.GetRightTeamHealthBar()->ShownSegments(), 10);
  ASSERT_NE(screen.GetPlayerCommanderPortraitLoader(), nullptr);
  EXPECT_NE(screen.GetPlayerCommanderPortraitLoader()->Controller(), nullptr);
  EXPECT_NE(screen.GetEnemyCommanderPortraitLoader()->Controller(), nullptr);
  ASSERT_NE(screen.GetTurnTimerController(), nullptr);
  EXPECT_FALSE(screen.GetTurnTimerController()->IsShown());
  EXPECT_EQ(screen.GetPointersController()->PointersCount(), 2u);

  // The wind rolls at the turn start and the view shows the roll.
  flow_.StartTurn(Acting(TeamType::Left));
  ASSERT_NE(screen.GetWindPowerView(), nullptr);
  EXPECT_TRUE(screen.GetWindPowerView()->GetGameObject().IsActiveInHierarchy());
  const float wind = wind_.WindPowerValue() * screen.GetWindPowerView()->DisplayMultiplier();
  EXPECT_EQ(screen.GetWindPowerView()->Text(), std::to_string(static_cast<int>(std::abs(wind))));
  EXPECT_EQ(screen.GetWindPowerView()->IsRightArrowShown(), wind >= 1.0f);
  EXPECT_EQ(screen.GetWindPowerView()->IsLeftArrowShown(), wind <= -1.0f);

  // The first player action: an overlay over every tank, the fuel bar on the acting tank.
  StartAction(TeamType::Left);
  EXPECT_EQ(screen.GetHpInfoOverlayLayer()->Overlays().size(), 5u);
  EXPECT_EQ(screen.GetFuelBarController()->HeldVehicle(), &Tank(TeamType::Left));
  // The battle's shot rating reaches the callouts.
  perfect_.CreatePerfect(level::PerfectIds::Hit);
  EXPECT_NE(screen.GetPerfectController()->ActivePresenter(level::PerfectIds::Hit), nullptr);

  // A hit on the right side takes segments off its bar.
  const int max = manager_.RightTeam().MaxHealthPoints();
  Tank(TeamType::Right).ApplyDamage(std::make_shared<weapons::DamageData>("test", nullptr, max / 2, max / 2));
  Frames(60);
  EXPECT_EQ(screen.GetRightTeamHealthBar()->ShownSegments(),
            HealthSegmentsCount(manager_.RightTeam().HealthPoints(), max, 10));
  EXPECT_LT(screen.GetRightTeamHealthBar()->ShownSegments(), 10);
  flow_.CompletePlayerAction();
}

TEST_F(ScreenViewsTest, WithoutWindTheWindViewStaysOffAndHidingLeavesNoSubscriptionOnTheHubs) {
  Start();
  const auto perfectBefore = perfect_.OnPerfectCreatedCount();
  const auto healBefore = boxes_.OnHealBonusBoxCollectedCount();
  auto& screen = ShowScreen(ViewSettings(false));
  EXPECT_FALSE(screen.GetWindPowerView()->GetGameObject().IsActiveSelf());
  EXPECT_EQ(wind_.OnUpdatedCount(), 0u);
  EXPECT_GT(perfect_.OnPerfectCreatedCount(), perfectBefore);
  EXPECT_GT(boxes_.OnHealBonusBoxCollectedCount(), healBefore);
  StartAction(TeamType::Left);
  screen.Hide({}, {});
  EXPECT_EQ(perfect_.OnPerfectCreatedCount(), perfectBefore);
  EXPECT_EQ(boxes_.OnHealBonusBoxCollectedCount(), healBefore);
  EXPECT_EQ(screen.ActiveInventory(), nullptr);
}

TEST_F(ScreenViewsTest, KeysPressTheWidgetsOnlyWhileThePlayersControlsAreUp) {
  Start();
  stock_->stock["heal_booster"] = 1;
  auto& screen = ShowScreen(ViewSettings());
  auto keys = screen.GetComponent<HudKeyShortcuts>();
  ASSERT_NE(keys, nullptr);
  auto& tank = Tank(TeamType::Left);

  // Before the player's action nothing is pressed.
  keys->Apply({.fire = true}, 0.1f);
  EXPECT_FALSE(tank.HasShootRequest);

  StartAction(TeamType::Left);
  // Held right: the joystick's knob goes to its limit and the tank drives right; released: it stops.
  keys->Apply({.drive = 1.0f}, 0.1f);
  EXPECT_TRUE(screen.GetMoveController()->WasMoveStarted());
  EXPECT_EQ(tank.MovementDirection(), vehicles::MovementDirection::Right);
  keys->Apply({}, 0.1f);
  EXPECT_FALSE(screen.GetMoveController()->WasMoveStarted());
  EXPECT_EQ(screen.GetMoveController()->Joystick()->TargetControl()->GetAnchoredPosition(), (engine::Vector2{}));
  // Held up: the aim stick's drag moves the aim.
  const engine::Vector2 aim = tank.AimVector();
  keys->Apply({.aim = 1.0f}, 0.25f);
  EXPECT_NE(tank.AimVector(), aim);
  keys->Apply({}, 0.1f);
  // H taps the heal booster button (one owned: it asks the battle for it).
  int healRequests = 0;
  booster_events_.SubscribeOnHealBoosterRequested([&](const std::string&) {
    ++healRequests;
    return true;
  });
  keys->Apply({.booster = 'H'}, 0.1f);
  EXPECT_EQ(healRequests, 1);
  // Space taps the fire button.
  keys->Apply({.fire = true}, 0.1f);
  EXPECT_TRUE(tank.HasShootRequest);
  flow_.CompletePlayerAction();

  // The computer's turn: no key reaches its tank.
  StartAction(TeamType::Right);
  const auto direction = Tank(TeamType::Right).MovementDirection();
  keys->Apply({.fire = true, .drive = -1.0f}, 0.1f);
  EXPECT_FALSE(Tank(TeamType::Right).HasShootRequest);
  EXPECT_EQ(Tank(TeamType::Right).MovementDirection(), direction);
  EXPECT_FALSE(screen.GetMoveController()->WasMoveStarted());
  flow_.CompletePlayerAction();
}

}  // namespace
}  // namespace quillmoor::ui::testing
