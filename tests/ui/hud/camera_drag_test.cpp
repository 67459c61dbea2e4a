// The live tank camera under the shipped battle screen, driven through the engine's input as the
// game drives it: a mouse drag over the battle moves the camera and the wheel zooms it, but a drag
// that starts on a control (joystick, aim stick, fire button, weapon cell) stays the control's,
// and the wheel over the controls zooms nothing.

#include "screen_test_support.h"

#include <functional>
#include <optional>

#include "battle/flow/camera/camera_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "engine/core/frame_loop.h"
#include "engine/render/register_render_components.h"
#include "engine/ui/event_system.h"
#include "foundation/touch/touch_service.h"
#include "framework/container/service_container.h"

namespace quillmoor::ui::testing {
namespace {

using engine::Vector2;

// The object itself counts as being under the ancestor. A null object gives false, so a raycast
// that hits nothing never matches a control.
bool IsUnder(const engine::GameObject* object, const engine::GameObject& ancestor) {
  for (const engine::Transform* t = object ? &object->GetTransform() : nullptr; t != nullptr; t = t->GetParent())
    if (&t->GetGameObject() == &ancestor) return true;
  return false;
}

// Puts a live vehicle camera under the battle screen and feeds it mouse input through the touch
// service. The touch and pinch sources are static, so they are saved in SetUp and put back in
// TearDown for the tests that follow.
class CameraDragTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    engine::RegisterRenderComponents();
    level::CameraController::Register();
    foundation::TouchService::Register();
    previous_source_ = foundation::TouchesHandler::GetTouchSource();
    previous_pinch_ = foundation::TouchesHandler::GetPinchSource();
    foundation::TouchesHandler::SetTouchSource(&engine::Input::GetTouches);
    // The wheel stands in for a pinch: its vertical turn is the amount and the mouse position is
    // the centre.
    foundation::TouchesHandler::SetPinchSource([] {
      return foundation::TouchesHandler::PinchSample{engine::Input::GetMouseScrollDelta().y,
                                                     engine::Input::GetMousePosition()};
    });
    auto touch = engine::GameObject::Create("TouchService");
    touches_ = touch->AddComponent<foundation::TouchService>();
    touches_->touchesHandler =
        engine::GameObject::Create("TouchCanvas", &touch->GetTransform())->AddComponent<foundation::TouchesHandler>();
    framework::ServiceContainer unused;
    // Success needs no action here; the second callback turns a failed start into a test failure.
    touches_->InitializeService(unused, [] {}, [](framework::IInitializableService*, framework::InitializationStatus) {
      ADD_FAILURE() << "the touch service failed to start";
    });
    touch_object_ = touch;

    Start();
    ShowScreen();
    StartAction(TeamType::Left);
    rig_ = engine::InstantiateTemplate("level/camera_rig");
    camera_ = rig_->GetComponent<level::CameraController>();
    camera_->SetTouchService(touches_.get());
    camera_->Initialize(nullptr, foundation::Bounds{{-75, -40, -50}, {75, 200, 50}});
    // The rig starts on the intro camera, gets its tank viewpoint, and then switches to the
    // vehicle camera. The frame below lets the switch take effect.
    camera_->ResetCamera(level::InGameCameraType::Intro_Level);
    camera_->SetupTankViewpoint({0, 20, 0});
    camera_->ActivateCamera(level::InGameCameraType::Vehicle_Main);
    Frame();
    // Without a live tank camera, the checks that a drag or the wheel changes nothing would pass
    // for the wrong reason.
    ASSERT_TRUE(Tank().IsCameraLive());
  }
  void TearDown() override {
    // The camera was given a raw pointer to the touch service, so it is shut down while that
    // service still exists. The null check covers a SetUp that stopped before the camera was made.
    if (camera_) camera_->Deinitialize();
    rig_.reset();
    touch_object_.reset();
    foundation::TouchesHandler::SetTouchSource(previous_source_);
    foundation::TouchesHandler::SetPinchSource(previous_pinch_);
    ScreenTest::TearDown();
  }

  static void Frame() { engine::FrameLoop::Step(1.0 / 60.0); }
  level::TankCameraController& Tank() { return *camera_->MainVehicleCameraController(); }
  engine::Vector3 Viewpoint() { return Tank().Viewpoint()->GetPosition(); }

  // A screen point whose topmost UI hit lies under `control`, or with no UI hit at all (null).
  std::optional<Vector2> PointOn(const engine::GameObject* control) {
    const int width = engine::Input::GetScreenWidth(), height = engine::Input::GetScreenHeight();
    // Probes every 20 pixels, row by row from (10, 10), and returns the first match. A control
    // that falls between the probes yields no point, which is why callers assert on the result.
    for (int y = 10; y < height; y += 20)
      for (int x = 10; x < width; x += 20) {
        const Vector2 point{static_cast<float>(x), static_cast<float>(y)};
        engine::GameObject* hit = engine::EventSystem::Raycast(point);
        // The hit is the topmost one, so a spot where something else covers the control does not
        // count.
        if (control == nullptr ? hit == nullptr : IsUnder(hit, *control)) return point;
      }
    return std::nullopt;
  }

  // A left-button drag of the mouse, one move a frame.
  void MouseDrag(Vector2 from, Vector2 by, int steps = 5) {
    engine::Input::InjectMouseMove(from);
    engine::Input::InjectMouseButtonDown(engine::MouseButton::Left, from);
    // The press gets a frame of its own, so it is seen at the starting point before any movement.
    Frame();
    for (int i = 1; i <= steps; ++i) {
      // Positions are computed from the start rather than added up, so the last step lands on from
      // + by. A drag of (300, 150) in 5 steps moves (60, 30) a frame.
      engine::Input::InjectMouseMove(from + by * (static_cast<float>(i) / steps));
      Frame();
    }
    engine::Input::InjectMouseButtonUp(engine::MouseButton::Left, from + by);
    Frame();
    Frame();
  }

  void Wheel(Vector2 at, float turn) {
    engine::Input::InjectMouseMove(at);
    // The pointer settles at the new place for a frame before the wheel turns, so the turn is
    // judged by what lies under that place.
    Frame();
    engine::Input::InjectMouseScroll({0.0f, turn});
    Frame();
  }

  foundation::TouchesHandler::TouchSource previous_source_ = nullptr;
  foundation::TouchesHandler::PinchSource previous_pinch_ = nullptr;
  std::shared_ptr<engine::GameObject> touch_object_;
  std::shared_ptr<foundation::TouchService> touches_;
  std::shared_ptr<engine::GameObject> rig_;
  std::shared_ptr<level::CameraController> camera_;
};

TEST_F(CameraDragTest, ADragStartingOnAControlNeverMovesTheCameraAndOneOverTheBattleDoes) {
  auto& screen = *screen_item_;
  struct Control {
    const char* name;
    const engine::GameObject* object;
  };
  const Control controls[] = {
      {"move joystick", &screen.GetMoveController()->GetGameObject()},
      {"aim stick", &screen.GetAimController()->GetGameObject()},
      {"fire button", &Bar(TeamType::Left).ShootButton()->GetGameObject()},
      {"weapon bar", &Bar(TeamType::Left).GetGameObject()},
  };
  for (const auto& control : controls) {
    const auto point = PointOn(control.object);
    ASSERT_TRUE(point) << "no screen point on the " << control.name;
    // Read again for each control, so a failure on one does not carry over to the next.
    const auto before = Viewpoint();
    // Out over the battle and beyond: the finger stays the control's.
    MouseDrag(*point, {300.0f, 150.0f});
    EXPECT_EQ(Viewpoint(), before) << "a drag from the " << control.name << " moved the camera";
    // The release has been processed by now, so a touch still counted here would be one left
    // behind by the control's drag.
    EXPECT_EQ(touches_->TouchesCount(), 0) << control.name;
  }

  const auto free = PointOn(nullptr);
  ASSERT_TRUE(free) << "no screen point clear of the battle screen";
  const auto before = Viewpoint();
  // The margin of 5 units rules out a drift too small to be a real pan.
  MouseDrag(*free, {-100.0f, 0.0f});
  // The view goes with the hand: dragging left shows more of the right.
  EXPECT_GT(Viewpoint().x, before.x + 5.0f);
}

TEST_F(CameraDragTest, TheWheelZoomsOverTheBattleButNotOverTheControls) {
  const auto fire = PointOn(&Bar(TeamType::Left).ShootButton()->GetGameObject());
  ASSERT_TRUE(fire);
  const float size = Tank().CameraSize();
  Wheel(*fire, 3.0f);
  EXPECT_FLOAT_EQ(Tank().CameraSize(), size) << "the wheel over the fire button zoomed";

  const auto free = PointOn(nullptr);
  ASSERT_TRUE(free);
  Wheel(*free, 3.0f);
  // A smaller camera size shows less of the level, which is a closer view.
  EXPECT_LT(Tank().CameraSize(), size) << "turning the wheel up zooms in";
}

}  // namespace
}  // namespace quillmoor::ui::testing
