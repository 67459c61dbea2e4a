// The aim stick, the move joystick and the aim read-out over a real player tank and the battle's
// flow hub: what a drag hands to the vehicle, when a move starts and finishes, the frozen
// joystick, and where the read-out sits.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/motion/vehicle_fuel_controller.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/register_ui_components.h"
#include "hud_test_support.h"
#include "ui/hud/aim_controller.h"
#include "ui/hud/aim_info_overlay.h"
#include "ui/hud/move_controller.h"
#include "ui/hud/register_hud_components.h"

namespace quillmoor::ui::testing {
namespace {

using engine::EventTriggerType;
using engine::Vector2;


// Adds builders for the two sticks to the battle set up by the base fixture. Each builder
// initializes its stick with the flow hub and then shows it. Tests build the stick before starting
// an action, so the stick is already in place when the action begins.
class ControlsTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    engine::RegisterUiComponents();
    RegisterHudComponents();
  }
  // maxDistance is how far the knob may travel from the centre; a test passes a small one to reach
  // the limit with a short drag.
  std::shared_ptr<AimController> MakeAim(float maxDistance = 100.0f) {
    auto object = Build(AimStickJson(maxDistance), *screen_);
    auto aim = object->GetComponent<AimController>();
    aim->Initialize(&flow_);
    aim->OnShow();
    return aim;
  }
  std::shared_ptr<MoveController> MakeMove(float maxDistance = 100.0f) {
    auto object = Build(MoveStickJson(maxDistance), *screen_);
    auto move = object->GetComponent<MoveController>();
    move->Initialize(&flow_);
    move->OnShow();
    return move;
  }
};

TEST(KnobOffsetTest, ClampsToTheLimitAndAZeroOffsetStaysZero) {
  // The offset is 500 long, so it is scaled by 100 / 500 and keeps its direction: (300, 400)
  // becomes (60, 80).
  const Vector2 clamped = ClampKnobOffset({300.0f, 400.0f}, 100.0f);
  EXPECT_NEAR(clamped.x, 60.0f, 1e-4f);
  EXPECT_NEAR(clamped.y, 80.0f, 1e-4f);
  // At length 5 the offset is within the limit and comes back exactly as given.
  EXPECT_EQ(ClampKnobOffset({3.0f, 4.0f}, 100.0f), (Vector2{3.0f, 4.0f}));
  // Scaling by limit over length would divide zero by zero here, so the zero offset needs its own
  // way through.
  const Vector2 zero = ClampKnobOffset({0.0f, 0.0f}, 100.0f);
  EXPECT_FALSE(std::isnan(zero.x) || std::isnan(zero.y));
  EXPECT_EQ(zero, (Vector2{}));
}

TEST_F(ControlsTest, ADragHandsTheFullPixelDeltaToTheVehicleEvenWithTheKnobAtItsLimit) {
  Start();
  auto aim = MakeAim(50.0f);
  auto& tank = Tank(TeamType::Left);
  EXPECT_FALSE(aim->IsControlsEnabled());
  StartAction(TeamType::Left);
  ASSERT_TRUE(aim->IsControlsEnabled());
  // The listeners exist while the controls are enabled; the end of the test finds none left.
  EXPECT_EQ(aim->AimTrigger()->ListenerCount(), 3u);

  // The knob is already at its limit after the first drag; a second drag still aims by its full
  // delta: the vehicle's aim moves as much as when it is handed the delta directly.
  Send(*aim->AimTrigger(), EventTriggerType::Drag, {0.0f, 200.0f});
  // The 200-pixel drag is held to the 50 limit on screen.
  EXPECT_NEAR(aim->ControlStick()->GetAnchoredPosition().Magnitude(), 50.0f, 1e-3f);
  auto* handler = tank.CurrentAimHandler();
  ASSERT_NE(handler, nullptr);
  // Kept so that the same delta can be applied twice from the same start: once through the stick,
  // then directly.
  const engine::Vector3 before = handler->LocalAimVector();
  Send(*aim->AimTrigger(), EventTriggerType::Drag, {-40.0f, 0.0f});
  const engine::Vector3 viaStick = handler->LocalAimVector();
  EXPECT_NEAR(aim->ControlStick()->GetAnchoredPosition().Magnitude(), 50.0f, 1e-3f);
  // Rewinds the aim, so the direct call starts where the stick's drag started.
  handler->SetLocalAimVector(before);
  handler->MoveAim({-40.0f, 0.0f});
  EXPECT_NEAR(viaStick.x, handler->LocalAimVector().x, 1e-5f);
  EXPECT_NEAR(viaStick.y, handler->LocalAimVector().y, 1e-5f);
  // Guards the comparison above, which would also hold if neither path had moved the aim.
  EXPECT_NE(viaStick.x, before.x);

  // Letting go recentres the knob; the aim itself is not checked here.
  Send(*aim->AimTrigger(), EventTriggerType::PointerUp);
  EXPECT_EQ(aim->ControlStick()->GetAnchoredPosition(), (Vector2{}));

  // Ending the action unhooks the listeners and disables the trigger, so a finger still on the
  // stick has nothing left to drive.
  flow_.CompletePlayerAction();
  EXPECT_FALSE(aim->IsControlsEnabled());
  EXPECT_EQ(aim->AimTrigger()->ListenerCount(), 0u);
  EXPECT_FALSE(aim->AimTrigger()->IsEnabled());
}

TEST_F(ControlsTest, AComputerTurnLeavesTheControlsInert) {
  Start();
  auto aim = MakeAim();
  auto move = MakeMove();
  StartAction(TeamType::Right);
  // The stick still follows the acting vehicle on a computer turn. It is the input that stays off,
  // so a vehicle being set does not mean the controls are enabled.
  EXPECT_EQ(aim->ActingVehicleEntity(), &Acting(TeamType::Right));
  EXPECT_FALSE(aim->IsControlsEnabled());
  EXPECT_FALSE(move->Joystick()->IsEnabled());
  // The joystick is off because of whose turn it is, not because of a freeze, so the overlay must
  // stay hidden.
  EXPECT_FALSE(move->FreezeOverlay()->GetGameObject().IsActiveSelf());
}

TEST_F(ControlsTest, AVerticalDragFromTheCentreSendsNothingAndMidDragRepeatsTheDirection) {
  Start();
  auto move = MakeMove();
  StartAction(TeamType::Left);
  auto* joystick = move->Joystick();
  std::vector<float> sent;
  // Records each direction the joystick sends, so the test can count repeats as well as check the
  // sign.
  joystick->OnControlDrag.Subscribe([&](float direction) { sent.push_back(direction); });
  // With no horizontal offset there is no direction to send, and the vertical part is thrown away,
  // so the knob does not leave the centre.
  Send(*joystick->TargetEventTrigger(), EventTriggerType::Drag, {0.0f, 80.0f});
  EXPECT_TRUE(sent.empty());
  EXPECT_EQ(joystick->TargetControl()->GetAnchoredPosition(), (Vector2{}));
  EXPECT_FALSE(move->WasMoveStarted());

  Send(*joystick->TargetEventTrigger(), EventTriggerType::Drag, {30.0f, 0.0f});
  // Adds nothing sideways, but the knob is still 30 to the right, so the direction 1 is sent
  // again. Direction comes from where the knob is, not from the latest delta.
  Send(*joystick->TargetEventTrigger(), EventTriggerType::Drag, {0.0f, 50.0f});
  EXPECT_EQ(sent, (std::vector<float>{1.0f, 1.0f}));
  EXPECT_EQ(joystick->TargetControl()->GetAnchoredPosition(), (Vector2{30.0f, 0.0f}));
}

TEST_F(ControlsTest, RightThenBackLeftFinishesTheMoveAndStartsOneToTheLeft) {
  Start();
  auto move = MakeMove();
  StartAction(TeamType::Left);
  auto& tank = Tank(TeamType::Left);
  auto& trigger = *move->Joystick()->TargetEventTrigger();
  // Offsets add up across drags: +40 puts the knob on the right, and the following -60 would take
  // it to -20, on the other side of the centre.
  Send(trigger, EventTriggerType::Drag, {40.0f, 0.0f});
  EXPECT_TRUE(move->WasMoveStarted());
  EXPECT_EQ(tank.MovementDirection(), vehicles::MovementDirection::Right);
  Send(trigger, EventTriggerType::Drag, {-60.0f, 0.0f});  // across the centre: the move ends
  EXPECT_FALSE(move->WasMoveStarted());
  // The drag that crossed the centre ended the move to the right without starting one to the left.
  // It takes this further drag, with the knob now on the left, to begin the new move.
  Send(trigger, EventTriggerType::Drag, {-10.0f, 0.0f});
  EXPECT_TRUE(move->WasMoveStarted());
  EXPECT_EQ(tank.MovementDirection(), vehicles::MovementDirection::Left);
  Send(trigger, EventTriggerType::PointerUp);
  EXPECT_FALSE(move->WasMoveStarted());
  EXPECT_EQ(move->Joystick()->TargetControl()->GetAnchoredPosition(), (Vector2{}));
}

TEST_F(ControlsTest, EmptyFuelRaisesFuelRanOutOnEveryDrag) {
  Start();
  auto move = MakeMove();
  StartAction(TeamType::Left);
  auto& tank = Tank(TeamType::Left);
  // The tank is emptied after the action has begun, so the start of the action cannot change the
  // amount again before the drags.
  tank.SetCurrentFuelAmount(0.0f);
  int ranOut = 0;
  const int token = tank.ReadOnlyVehicleEvents().SubscribeOnFuelRanOut([&] { ++ranOut; });
  auto& trigger = *move->Joystick()->TargetEventTrigger();
  // No move starts on empty fuel, so each drag is a fresh attempt and raises the event anew: three
  // drags, three events.
  for (int i = 0; i < 3; ++i) Send(trigger, EventTriggerType::Drag, {20.0f, 0.0f});
  EXPECT_EQ(ranOut, 3);
  EXPECT_FALSE(move->WasMoveStarted());
  // The callback refers to a local counter, so it is removed before the counter goes out of scope.
  tank.ReadOnlyVehicleEvents().UnsubscribeOnFuelRanOut(token);
}

TEST_F(ControlsTest, AFrozenVehicleTurnsTheJoystickOffAndTheOverlayOnUntilItThaws) {
  Start();
  auto move = MakeMove();
  StartAction(TeamType::Left);
  auto& tank = Tank(TeamType::Left);
  EXPECT_TRUE(move->Joystick()->IsEnabled());
  EXPECT_FALSE(move->FreezeOverlay()->GetGameObject().IsActiveSelf());
  // The block arrives in the middle of the turn, so the joystick has to react to the change itself
  // and not just check at the start of an action.
  tank.SetIsMovementBlocked(true);
  EXPECT_FALSE(move->Joystick()->IsEnabled());
  EXPECT_EQ(move->Joystick()->TargetEventTrigger()->ListenerCount(), 0u);
  EXPECT_TRUE(move->FreezeOverlay()->GetGameObject().IsActiveSelf());
  tank.SetIsMovementBlocked(false);
  EXPECT_TRUE(move->Joystick()->IsEnabled());
  EXPECT_FALSE(move->FreezeOverlay()->GetGameObject().IsActiveSelf());
  // Hiding forgets the vehicle as well as switching the joystick off.
  move->OnHidden();
  EXPECT_EQ(move->ActingVehicleEntity(), nullptr);
  EXPECT_FALSE(move->Joystick()->IsEnabled());
}

TEST_F(ControlsTest, AnActingEntityChangeOnTheOtherSideIsIgnoredAndNoneDropsTheVehicle) {
  // Three vehicles on the left give the team others besides the acting one to switch to.
  Start(LineUp(3, 1));
  auto aim = MakeAim();
  StartAction(TeamType::Left);
  auto& team = manager_.LeftTeam();
  auto* other = team.VehicleEntities()[0].get();
  // The entity belongs to the left team but is announced for the right. The side given with the
  // event decides, so the stick keeps its vehicle.
  flow_.SendActingEntityChanged(TeamType::Right, other);
  EXPECT_EQ(aim->ActingVehicleEntity(), &Acting(TeamType::Left));
  flow_.SendActingEntityChanged(TeamType::Left, other);
  EXPECT_EQ(aim->ActingVehicleEntity(), other);
  // A null entity is a valid message: it clears the vehicle and disables the controls.
  flow_.SendActingEntityChanged(TeamType::Left, nullptr);
  EXPECT_EQ(aim->ActingVehicleEntity(), nullptr);
  EXPECT_FALSE(aim->IsControlsEnabled());
}

// Adds the aim read-out, with its own camera, over the same battle. Tests call CustomUpdate
// themselves with a zero step, so the read-out moves at a known point and not as frames pass.
class OverlayTest : public ControlsTest {
 protected:
  // The bounds are the box in world space that the read-out has to stay within. The overlay is 100
  // wide, and the 50 used by the tests below is half of that.
  std::shared_ptr<AimInfoOverlay> MakeOverlay(foundation::Bounds bounds) {
    nlohmann::json json = {{"name", "AimInfo"},
                           {"components",
                            {Rect({100, 60}),
                             {{"type", "CanvasGroup"}},
                             {{"type", "AimInfoOverlay"},
                              {"fields",
                               {{"container", {{"ref", ""}, {"component", "CanvasGroup"}}},
                                {"powerText", {{"ref", "Power"}, {"component", "Text"}}},
                                {"angleText", {{"ref", "Angle"}, {"component", "Text"}}}}}}}},
                           {"children",
                            {{{"name", "Power"}, {"components", {Rect(), {{"type", "Text"}}}}},
                             {{"name", "Angle"}, {"components", {Rect(), {{"type", "Text"}}}}}}}};
    auto overlay = Build(json, *screen_)->GetComponent<AimInfoOverlay>();
    camera_ = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    camera_->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    AimInfoOverlaySettings settings;
    settings.TankMotionBounds = bounds;
    settings.LevelMainCamera = camera_;
    settings.LevelFlowEvents = &flow_;
    settings.TeamManager = &manager_;
    settings.Updater = updater_;
    overlay->Initialize(settings, screen_rect_);
    overlay->OnShow();
    // Settles the layout, so the first positions a test maps are not taken from a canvas that has
    // yet to be laid out.
    engine::Canvas::ForceUpdateCanvases();
    return overlay;
  }
  std::shared_ptr<engine::Camera> camera_;
};

TEST(AimInfoShiftTest, NoShiftAimingDownFullShiftLeftAimingUpAndAZeroAimIsNoNaN) {
  EXPECT_FLOAT_EQ(AimInfoShift({0.6f, -0.8f}), 0.0f);
  EXPECT_FLOAT_EQ(AimInfoShift({0.0f, 1.0f}), -1.0f);
  EXPECT_FLOAT_EQ(AimInfoShift({1.0f, 0.0f}), 0.0f);
  // The shift has the size 1 - x² of the normalised aim, and its sign is opposite to the
  // horizontal aim: 0.6 to the left gives +0.64. Straight up counts as the negative side.
  EXPECT_NEAR(AimInfoShift({-0.6f, 0.8f}), 1.0f - 0.36f, 1e-6f);
  // A zero aim normalises to zero (it reads as straight up), never to NaN.
  EXPECT_FLOAT_EQ(AimInfoShift({0.0f, 0.0f}), -1.0f);
  EXPECT_EQ(AimInfoPower({0.0f, 0.0f}), 0);
  // Power is the length of the aim in percent: (0.3, 0.4) is 0.5 long, which gives 50.
  EXPECT_EQ(AimInfoPower({0.3f, 0.4f}), 50);
  EXPECT_EQ(AimInfoPower({0.00125f * 2.0f, 0.0f}), 0);  // 0.25 rounds to even
}

TEST_F(OverlayTest, TheReadOutShiftsNothingAimingDownAndTheFull175LeftAimingUpInsideTheMotionBox) {
  Start();
  // The box is wide enough that neither edge gets in the way, so the shift shows in full.
  auto overlay = MakeOverlay({{-100.0f, -100.0f, 0.0f}, {100.0f, 100.0f, 0.0f}});
  auto& tank = Tank(TeamType::Left);
  StartAction(TeamType::Left);
  EXPECT_TRUE(overlay->IsActive());
  // The tank's place in the space the read-out is anchored in; the expected positions below are
  // offsets from it.
  const Vector2 p = overlay->WorldToParentLocal(tank.GetTransform().GetPosition());
  auto rect = overlay->GetComponent<engine::RectTransform>();

  tank.SetAimVector({0.6f, -0.8f});
  overlay->CustomUpdate(0.0f);
  EXPECT_NEAR(rect->GetAnchoredPosition().x, p.x, 1e-3f);
  // The 175 upwards does not depend on the aim. Aiming down adds no sideways shift, so x stays at
  // the tank.
  EXPECT_NEAR(rect->GetAnchoredPosition().y, p.y + 175.0f, 1e-3f);
  EXPECT_EQ(overlay->PowerText()->GetText(), "100");

  tank.SetAimVector({0.0f, 0.5f});
  overlay->CustomUpdate(0.0f);
  // The aim is half as long as a full one, yet the shift is the whole 175, because the shift uses
  // the direction and the power uses the length.
  EXPECT_NEAR(rect->GetAnchoredPosition().x, p.x - 175.0f, 1e-3f);
  EXPECT_EQ(overlay->PowerText()->GetText(), "50");

  flow_.CompletePlayerAction();
  EXPECT_FALSE(overlay->IsActive());
}

TEST_F(OverlayTest, TheReadOutStaysInsideANarrowMotionBox) {
  Start();
  const float x = Tank(TeamType::Left).GetTransform().GetPosition().x;
  // The left edge lies half a unit from the tank, so the wanted shift of 175 to the left cannot
  // fit.
  auto overlay = MakeOverlay({{x - 0.5f, -100.0f, 0.0f}, {x + 100.0f, 100.0f, 0.0f}});
  StartAction(TeamType::Left);
  auto& tank = Tank(TeamType::Left);
  tank.SetAimVector({0.0f, 1.0f});
  overlay->CustomUpdate(0.0f);
  // The position is that of the read-out's middle, so its left side touches the edge when x is the
  // edge plus half the width.
  const float minX = overlay->WorldToParentLocal({x - 0.5f, 0.0f, 0.0f}).x + 50.0f;
  EXPECT_NEAR(overlay->GetComponent<engine::RectTransform>()->GetAnchoredPosition().x, minX, 1e-3f);
}

// The read-out lands, frame after frame, where mapping the tank and the motion box afresh puts it:
// through camera moves, turns and zooms, a drive, a new aim, another writer moving it, quiet
// frames, and a screen whose canvas stops and starts counting.
TEST_F(OverlayTest, TheReadOutLandsWhereAFreshMappingPutsItAfterEveryChange) {
  Start();
  auto overlay = MakeOverlay({{-300.0f, -100.0f, 0.0f}, {300.0f, 100.0f, 0.0f}});
  auto& tank = Tank(TeamType::Left);
  StartAction(TeamType::Left);
  ASSERT_TRUE(overlay->IsActive());
  auto rect = overlay->GetComponent<engine::RectTransform>();
  camera_->SetOrthographicSize(400.0f);
  // The test's own copy of the motion box. The step that gives the overlay a new box changes this
  // one too, or the expected position would use the old edges.
  foundation::Bounds box{{-300.0f, -100.0f, 0.0f}, {300.0f, 100.0f, 0.0f}};
  // Works the position out from scratch on each call and keeps nothing between steps, so it shows
  // up a value the overlay failed to refresh.
  auto expected = [&] {
    const Vector2 p = overlay->WorldToParentLocal(tank.GetTransform().GetPosition());
    const float minX = overlay->WorldToParentLocal(box.min).x + 50.0f;
    const float maxX = overlay->WorldToParentLocal(box.max).x - 50.0f;
    const float wanted = p.x + overlay->TankPositionOffset().x + AimInfoShift(tank.AimVector()) * overlay->MaxAngleOffsetX();
    // A box narrower than the read-out puts maxX below minX, which std::clamp does not allow, so
    // the left edge wins in that case. Height is not limited.
    return Vector2{maxX >= minX ? std::clamp(wanted, minX, maxX) : minX, p.y + overlay->TankPositionOffset().y};
  };
  // Steps build on one another: a change stays in force for those after it, so their order
  // matters. The quiet ones check that an update with nothing new keeps the right place, also just
  // after another writer has interfered.
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"the first frame", [] {}},
      {"nothing", [] {}},
      {"the camera moved", [&] { camera_->GetTransform().SetPosition({40.0f, -25.0f, -10.0f}); }},
      {"the camera turned", [&] { camera_->GetTransform().SetRotation(-12.5f); }},
      {"the camera zoomed", [&] { camera_->SetOrthographicSize(250.0f); }},
      {"the view letterboxed", [&] { camera_->SetAspect(2.2f); }},
      {"the tank drove", [&] { tank.GetTransform().SetPosition({-70.0f, 12.0f, 0.0f}); }},
      {"a new aim", [&] { tank.SetAimVector({-0.3f, 0.7f}); }},
      {"another writer moved it", [&] { rect->SetAnchoredPosition({5.0f, 5.0f}); }},
      {"nothing again", [] {}},
      {"another writer moved its transform", [&] { rect->GetTransform().SetLocalPosition({-8.0f, 3.0f, 0.0f}); }},
      {"and its text's", [&] { overlay->PowerText()->GetTransform().SetLocalPosition({2.0f, 2.0f, 0.0f}); }},
      {"another writer changed a text", [&] { overlay->PowerText()->SetText("?"); }},
      {"quiet at last", [] {}},
      {"the screen switched off: no active canvas above", [&] { screen_->SetActive(false); }},
      {"and on again", [&] { screen_->SetActive(true); }},
      {"the tank went and came back",
       [&] {
         // Two writes that end where they began: the position has been touched, but the correct
         // result is the same as before.
         const engine::Vector3 at = tank.GetTransform().GetPosition();
         tank.GetTransform().SetPosition(at + engine::Vector3{9.0f, 0.0f, 0.0f});
         tank.GetTransform().SetPosition(at);
       }},
      {"the screen's rectangle moved", [&] { screen_rect_->GetTransform().SetLocalPosition({15.0f, -9.0f, 0.0f}); }},
      {"the canvas's reference width changed", [&] { canvas_->SetReferenceResolution({1280.0f, 1920.0f}); }},
      {"its reference height changed", [&] { canvas_->SetReferenceResolution({1280.0f, 600.0f}); }},
      {"its match changed", [&] { canvas_->SetMatchWidthOrHeight(0.9f); }},
      {"the canvas at a constant scale", [&] {
         // The canvas stays in this mode for the remaining steps, so the next one changes just the
         // factor.
         canvas_->SetScaleMode(engine::CanvasScaleMode::ConstantPixelSize);
         canvas_->SetScaleFactor(1.5f);
       }},
      {"its factor changed", [&] { canvas_->SetScaleFactor(0.75f); }},
      {"the screen resized", [&] { engine::Input::SetScreenSize(1280, 720); }},
      {"quiet before the box", [] {}},
      {"a new motion box",
       [&] {
         // Well to the tank's right: the read-out is held at the box's left edge.
         const float x = tank.GetTransform().GetPosition().x;
         box = {{x + 600.0f, -100.0f, 0.0f}, {x + 1200.0f, 100.0f, 0.0f}};
         // Initializes an overlay that is already in use, so whatever it kept from the old box has
         // to be replaced.
         AimInfoOverlaySettings settings;
         settings.TankMotionBounds = box;
         settings.LevelMainCamera = camera_;
         settings.LevelFlowEvents = &flow_;
         settings.TeamManager = &manager_;
         settings.Updater = updater_;
         overlay->Initialize(settings, screen_rect_);
         // The action is started again, so the newly initialized overlay has an acting vehicle to
         // follow when the loop updates it.
         StartAction(TeamType::Left);
       }},
      {"quiet in the end", [] {}},
  };
  // Where a full layout puts an element, bit for bit.
  const auto expectLaidOut = [](const engine::RectTransform& element) {
    // Compares the transform's actual position with the one the rectangle asks for; they differ
    // when an anchored position was set but not yet carried through.
    const Vector2 placed = element.GetTransform().GetLocalPosition().XY(), wanted = element.GetLocalPivotPosition();
    EXPECT_EQ(placed.x, wanted.x) << element.GetGameObject().GetName();
    EXPECT_EQ(placed.y, wanted.y) << element.GetGameObject().GetName();
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    // Runs before any canvas pass, so the overlay has to cope with the step's change by itself.
    overlay->CustomUpdate(0.0f);
    const Vector2 want = expected();
    // Equality is exact, not within a tolerance: a shortcut in the overlay has to give the same
    // bits as the full mapping.
    EXPECT_EQ(rect->GetAnchoredPosition().x, want.x);
    EXPECT_EQ(rect->GetAnchoredPosition().y, want.y);
    EXPECT_EQ(overlay->PowerText()->GetText(), std::to_string(AimInfoPower(tank.AimVector())));
    EXPECT_EQ(overlay->AngleText()->GetText(), std::to_string(AimInfoAngle(tank)));
    // The read-out's own rectangle is checked before the forced canvas pass, which shows that
    // CustomUpdate places it at once. The two texts are checked after the pass.
    expectLaidOut(*rect);
    engine::Canvas::ForceUpdateCanvases();
    for (const engine::Text* text : {overlay->PowerText(), overlay->AngleText()})
      expectLaidOut(*text->GetComponent<engine::RectTransform>());
  }
}

TEST_F(OverlayTest, AComputerTurnKeepsTheReadOutFadedOut) {
  Start();
  auto overlay = MakeOverlay({{-100.0f, -100.0f, 0.0f}, {100.0f, 100.0f, 0.0f}});
  // Zero alpha is checked along with the inactive state, since a read-out that merely stopped
  // updating could still be visible.
  StartAction(TeamType::Right);
  EXPECT_FALSE(overlay->IsActive());
  EXPECT_FLOAT_EQ(overlay->Container()->GetAlpha(), 0.0f);
}

}  // namespace
}  // namespace quillmoor::ui::testing
