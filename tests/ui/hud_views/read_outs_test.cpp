// The wind, turn-timer and fuel read-outs from their content templates, over real hubs and tanks.

#include <gtest/gtest.h>

#include "battle/level/competition_level_flow_events.h"
#include "battle/level/wind_power_calculator.h"
#include "engine/anim/animator.h"
#include "engine/scene/serialization.h"
#include "foundation/timers/realtime_timer.h"
#include "hud_views_fixture.h"
#include "ui/hud_views/battle_read_outs.h"

namespace quillmoor::ui::testing {
namespace {

// Builds the wind, turn-timer and fuel views from their content templates and feeds them through
// the hubs, timers and tanks they listen to, then reads back their text, arrows and values. Make
// instantiates a template under the screen and returns the component asked for; each test
// initializes that component itself. The views that subscribe are deinitialized or hidden at the
// end of their test, while the local hubs they use still exist.
class ReadOutsTest : public HudViewsTest {
 protected:
  template <class T>
  std::shared_ptr<T> Make(const std::string& name) {
    return engine::InstantiateTemplate("ui/hud_views/" + name, &screen_->GetTransform())->GetComponent<T>();
  }
};

TEST_F(ReadOutsTest, WindShowsItsWholeStrengthAndTheArrowOfItsSide) {
  auto view = Make<WindPowerView>("wind_power_view");
  // The content scales the levels' small winds up to whole numbers; the cases below are the bare view's.
  EXPECT_EQ(view->DisplayMultiplier(), 20.0f);
  view->SetDisplayMultiplier(1.0f);
  level::WindPowerCalculator wind;
  foundation::CallbackList<> updated;
  view->Initialize(wind, {[&](std::function<void()> callback) { return updated.Subscribe(std::move(callback)); },
                          [&](int token) { updated.Unsubscribe(token); }});
  // The strength is cut towards zero and shown without its sign, and the arrow follows the cut
  // number: -1.2 gives "1" with the left arrow, while -0.7 gives "0" and no arrow. Without wind
  // the value is ignored, so -30 also reads "0".
  struct Case {
    bool hasWind;
    float value;
    std::string text;
    bool left, right;
  } cases[] = {{true, -0.7f, "0", false, false}, {true, -1.2f, "1", true, false}, {true, 74.9f, "74", false, true},
               {true, 0.99f, "0", false, false},  {false, -30.0f, "0", false, false}, {true, -12.0f, "12", true, false}};
  for (const auto& c : cases) {
    wind.SetWind(c.hasWind, c.value);
    updated.Raise();
    EXPECT_EQ(view->Text(), c.text) << c.value;
    EXPECT_EQ(view->IsLeftArrowShown(), c.left) << c.value;
    EXPECT_EQ(view->IsRightArrowShown(), c.right) << c.value;
  }
  // At the content's scale a level's wind (at most 0.5) reads 0 … 10; under 0.05 it reads calm.
  view->SetDisplayMultiplier(20.0f);
  // Scaling comes before cutting: 0.37 × 20 = 7.4 reads "7", -0.04 × 20 = -0.8 reads "0" with no
  // arrow, and -0.5 × 20 = -10 reads "10" to the left.
  const Case scaled[] = {{true, 0.37f, "7", false, true}, {true, -0.04f, "0", false, false}, {true, -0.5f, "10", true, false}};
  for (const auto& c : scaled) {
    wind.SetWind(c.hasWind, c.value);
    updated.Raise();
    EXPECT_EQ(view->Text(), c.text) << c.value;
    EXPECT_EQ(view->IsLeftArrowShown(), c.left) << c.value;
    EXPECT_EQ(view->IsRightArrowShown(), c.right) << c.value;
  }
  view->Deinitialize();
  EXPECT_EQ(updated.Count(), 0u);
}

TEST_F(ReadOutsTest, AThirtySecondTimerTurnsRunningOutOnAtFiveSecondsLeft) {
  auto timer = Make<TurnTimerController>("turn_timer");
  level::CompetitionLevelFlowEvents competition;
  auto settings = std::make_shared<TurnTimerControllerSettings>();
  settings->CompetitionLevelFlowEvents = &competition;
  settings->UpdaterService = updater_;
  timer->Initialize(settings);
  EXPECT_FALSE(timer->IsShown());
  competition.SendTurnTimerStarted(30);
  EXPECT_TRUE(timer->IsShown());
  EXPECT_EQ(timer->LabelText(), "00:30");
  auto animator = timer->GetGameObject().GetTransform().Find("Container")->GetGameObject().GetComponent<engine::Animator>();
  ASSERT_TRUE(animator);
  // The flag is checked before each one-second tick, and left is the time after it. The first
  // round checks at 30 s and the last at 6 s; 25 ticks then leave 5 s, where the flag must be on.
  for (int left = 29; left >= 5; --left) {
    EXPECT_FALSE(animator->GetBool("TimeAboutToOut")) << left + 1 << " s left";
    timer->Timer()->CustomUpdate(1.0f);
  }
  EXPECT_EQ(timer->LabelText(), "00:05");
  EXPECT_TRUE(animator->GetBool("TimeAboutToOut"));
  competition.SendTurnTimerStopped();
  EXPECT_FALSE(timer->IsShown());
  timer->Deinitialize();
  EXPECT_EQ(competition.OnTurnTimerStartedCount(), 0u);

  // Every other mode: no settings, the timer stays hidden.
  auto hidden = Make<TurnTimerController>("turn_timer");
  hidden->Initialize(nullptr);
  EXPECT_FALSE(hidden->IsShown());
}

TEST_F(ReadOutsTest, FuelWithoutAMaximumShowsEmptyRatherThanNaN) {
  // Plain division would give infinity here and NaN for 0 / 0; both must read as an empty bar.
  EXPECT_EQ(FuelFraction(3.0f, 0.0f), 0.0f);
  EXPECT_EQ(FuelFraction(0.0f, 0.0f), 0.0f);
  EXPECT_EQ(FuelFraction(2.0f, 4.0f), 0.5f);
  EXPECT_EQ(FuelFraction(9.0f, 4.0f), 1.0f);
  // Ordered comparisons with NaN are false, so a clamp built on them alone can let it through.
  EXPECT_EQ(FuelFraction(std::nanf(""), 4.0f), 0.0f);
}

TEST_F(ReadOutsTest, TheFuelBarFollowsThePlayersTankOnlyAndKeepsItsValueAfterAMove) {
  Start(LineUp(1, {1}));
  auto bar = Make<FuelBarController>("fuel_bar");
  bar->Initialize(flow_, updater_);
  bar->OnShow();
  EXPECT_TRUE(bar->IsHidden());
  StartPlayerAction(TeamType::Left);
  EXPECT_FALSE(bar->IsHidden());
  vehicles::VehicleController& tank = Tank(TeamType::Left, 0);
  flow_.StartTurn(Entity(TeamType::Left, 0));
  tank.SetCurrentFuelAmount(tank.MaxFuelAmount() * 0.25f);
  bar->CustomUpdate(0.0f);
  EXPECT_NEAR(bar->Value(), 0.25f, 1e-4f);
  // From here the bar stops following the tank: fuel drops to a tenth, yet the next update still
  // shows the quarter from before.
  tank.Events().FinishMove();
  tank.SetCurrentFuelAmount(tank.MaxFuelAmount() * 0.1f);
  bar->CustomUpdate(0.0f);
  EXPECT_NEAR(bar->Value(), 0.25f, 1e-4f) << "after a move the bar keeps what it showed";
  flow_.CompletePlayerAction();
  EXPECT_TRUE(bar->IsHidden());
  // The computer's turn: hidden, nothing followed.
  StartPlayerAction(TeamType::Right);
  EXPECT_TRUE(bar->IsHidden());
  // The bar must let go of the player's tank, not merely be hidden, or it would go on holding a
  // vehicle whose turn is over.
  EXPECT_EQ(bar->HeldVehicle(), nullptr);
  bar->OnHidden();
}

}  // namespace
}  // namespace quillmoor::ui::testing
