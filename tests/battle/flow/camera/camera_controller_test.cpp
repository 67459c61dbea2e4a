// The battle camera on its content rig: which camera is live when, the tank cameras' touch
// handling, the projectile cameras' priorities and the failures.

#include <climits>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "battle/flow/camera/camera_controller.h"
#include "battle/flow/camera/camera_dev_overrides.h"
#include "battle/flow/camera/confiner_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "battle/level/feedback_events.h"
#include "battle/weapons/utility/weapon_camera_wrapper.h"
#include "engine/core/content.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "foundation/touch/touch_service.h"

namespace quillmoor::level {
namespace {

using engine::Vector2;
using engine::Vector3;

// Drives a real camera rig, loaded from content, through frames stepped by hand. Touches and
// feedback requests go in; viewpoints, camera priorities and the brain's output transform are read
// back. Priorities decide which virtual camera the brain shows, so a test activates or resets
// cameras first and then updates the brain before it looks at the result. Nothing moves between
// explicit updates, which lets a test see a state before it is clamped or blended. The step below
// is one sixtieth of a second, so 120 frames make two simulated seconds.
constexpr float kDt = 1.0f / 60.0f;

// Builds the rig but leaves the controller uninitialised, so that a test can still change the
// screen size, the camera list or the developer colour before it calls Initialize().
class CameraControllerTest : public ::testing::Test {
 protected:
  // Scene, time, input and impulses are static state that outlives a test, so they are reset
  // first. The content root and the component registrations must be in place before the rig's
  // template is instantiated.
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(1600, 900);
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::RegisterRenderComponents();
    CameraController::Register();
    engine::CameraImpulseSource::ClearImpulses();
    rig_ = engine::InstantiateTemplate("level/camera_rig");
    controller_ = rig_->GetComponent<CameraController>();
    touches_ = engine::GameObject::Create("Touch")->AddComponent<foundation::TouchService>();
    controller_->SetTouchService(touches_.get());
  }
  void TearDown() override {
    // Some tests end with the controller already deinitialised, or with an Initialize() that
    // threw, hence the check. It runs here while feedback_, which the controller was given by
    // pointer, still exists.
    if (controller_ && controller_->IsInitialized()) controller_->Deinitialize();
    engine::CameraImpulseSource::ClearImpulses();
    engine::SceneManager::Reset();
  }

  void Initialize() { controller_->Initialize(&feedback_, bounds_); }
  engine::VirtualCamera& Camera(InGameCameraType type) { return *controller_->GetVirtualCameraByType(type); }
  TankCameraController& Main() { return *controller_->MainVehicleCameraController(); }
  TankCameraController& Additional() { return *controller_->AdditionalVehicleCameraController(); }
  // One frame: the tank controllers, then the brain.
  void Frame(float dt = kDt) {
    // The brain comes last so that its output is computed from this step's viewpoint and size
    // instead of the previous step's.
    Main().CustomUpdate(dt);
    Additional().CustomUpdate(dt);
    controller_->CameraBrain()->ManualUpdate(dt);
  }
  // A whole one-finger gesture in screen pixels with no frame inside it, so the viewpoint can end
  // up outside the bounds until the next CustomUpdate().
  void Drag(Vector2 from, Vector2 to) {
    touches_->TouchBegan(0, from);
    touches_->TouchMoved(0, to);
    touches_->TouchEnded(0);
  }
  // The target the tank camera follows, not the output position: damping, blending and the
  // confiner do not show in it.
  Vector3 MainViewpoint() { return Main().Viewpoint()->GetPosition(); }

  std::shared_ptr<engine::GameObject> rig_;
  std::shared_ptr<CameraController> controller_;
  std::shared_ptr<foundation::TouchService> touches_;
  FeedbackEvents feedback_;
  // The expected limits in the tests come from these numbers: 200 for the right edge, 140 for the
  // top.
  foundation::Bounds bounds_{{-200, -60, -50}, {200, 140, 50}};
};

TEST_F(CameraControllerTest, AtStartOnlyTheIntroCameraIsRaisedAndTheMainTankCameraIsNext) {
  Initialize();
  const auto& cameras = controller_->VirtualCameras();
  ASSERT_EQ(cameras.size(), 7u) << "one camera per type of the rig";
  for (const auto& [type, camera] : cameras) {
    ASSERT_NE(camera, nullptr) << engine::EnumToString(type);
    // INT_MIN marks a camera that is not raised. The intro is the only one expected above it.
    if (type == InGameCameraType::Intro_Level) {
      EXPECT_EQ(camera->priority, controller_->ActivatedPriority(type));
      // Without this check the equality above would also hold if the activated priority were
      // itself INT_MIN.
      EXPECT_GT(camera->priority, INT_MIN);
    } else {
      EXPECT_EQ(camera->priority, INT_MIN) << engine::EnumToString(type);
    }
  }
  EXPECT_EQ(controller_->CurrentTankCameraType(), InGameCameraType::Vehicle_Main);
  controller_->CameraBrain()->ManualUpdate(kDt);
  EXPECT_EQ(controller_->CameraBrain()->LastLive(), &Camera(InGameCameraType::Intro_Level));
  EXPECT_EQ(controller_->MainCamera(), rig_->GetTransform().Find("Main Camera")->GetGameObject().GetComponent<engine::Camera>().get());
  // The config asset's values: the intro's height is set for our ground's scale, not the default.
  EXPECT_FLOAT_EQ(controller_->GetCameraConfig().introStartCameraHeight, 40.0f);
  // Compared with the default to prove that the 40 above was read from the asset: a config that
  // failed to load its value would show 88.
  EXPECT_FLOAT_EQ(CameraConfig{}.introStartCameraHeight, 88.0f);
  EXPECT_FLOAT_EQ(controller_->GetCameraConfig().introEndDelay, 2.2f);
}

// CurrentTankCameraType() names the camera that receives the next viewpoint, not the live one.
// Raising one tank camera hands the turn to the other, so a new view can be prepared without
// moving the picture on screen.
TEST_F(CameraControllerTest, TankCamerasTakeTurnsForTheNextViewpoint) {
  Initialize();
  controller_->SetupTankViewpoint({10, 20, 0});
  EXPECT_EQ(MainViewpoint(), Vector3(10, 20, 0)) << "the first viewpoint goes to the main camera";

  controller_->ActivateCamera(InGameCameraType::Vehicle_Main);
  EXPECT_EQ(controller_->CurrentTankCameraType(), InGameCameraType::Vehicle_Additional);
  controller_->SetupTankViewpoint({-30, 5, 0});
  EXPECT_EQ(Additional().Viewpoint()->GetPosition(), Vector3(-30, 5, 0));
  EXPECT_EQ(MainViewpoint(), Vector3(10, 20, 0)) << "the live camera keeps its view";

  controller_->ActivateCamera(InGameCameraType::Vehicle_Additional);
  EXPECT_EQ(controller_->CurrentTankCameraType(), InGameCameraType::Vehicle_Main);
  controller_->SetupTankViewpoint({40, 0, 0});
  // The turn has come back to the main camera, so its old viewpoint of (10, 20, 0) is overwritten.
  EXPECT_EQ(MainViewpoint(), Vector3(40, 0, 0));

  // Other types leave the turn as it is.
  controller_->ActivateCamera(InGameCameraType::Death);
  EXPECT_EQ(controller_->CurrentTankCameraType(), InGameCameraType::Vehicle_Main);
}

TEST_F(CameraControllerTest, SwitchingTankCamerasBlendsTheOutputBetweenTheViewpoints) {
  Initialize();
  // The intro camera is raised by Initialize() and is lowered here so that it does not compete
  // with the tank camera.
  controller_->ResetCamera(InGameCameraType::Intro_Level);
  controller_->SetupTankViewpoint({-50, 20, 0});
  controller_->ActivateCamera(InGameCameraType::Vehicle_Main);
  // Two seconds let the blend from the start and the camera's damping settle, so that the next
  // blend begins from a known x of about -50.
  for (int i = 0; i < 120; ++i) Frame();
  auto* brain = controller_->CameraBrain();
  const Vector3 start = brain->GetTransform().GetPosition();
  EXPECT_NEAR(start.x, -50.0f, 0.5f);

  // The main camera is live, so this viewpoint goes to the additional one and the picture stays at
  // -50.
  controller_->SetupTankViewpoint({50, 20, 0});
  // No brain update happens between lowering one camera and raising the other, so the brain sees
  // only the finished switch.
  controller_->ResetCamera(InGameCameraType::Vehicle_Main);
  controller_->ActivateCamera(InGameCameraType::Vehicle_Additional);
  Frame();
  EXPECT_TRUE(brain->IsBlending());
  EXPECT_GT(brain->ActiveBlendDuration(), 0.0f);
  const float early = brain->GetTransform().GetPosition().x;
  // After a single step x must lie between -50 and 0. A cut would already be near 50, and a switch
  // that had not begun would still be at -50.
  EXPECT_GT(early, -50.0f);
  EXPECT_LT(early, 0.0f) << "a blend, not a cut";
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_FALSE(brain->IsBlending());
  EXPECT_NEAR(brain->GetTransform().GetPosition().x, 50.0f, 0.5f);
  EXPECT_FLOAT_EQ(brain->GetTransform().GetPosition().z, -10.0f) << "depth kept";
}

TEST_F(CameraControllerTest, ProjectileCamerasOfOneShotKeepTheFirstInViewThenStayAt500UntilReturned) {
  Initialize();
  // Makes a projectile's camera in the shape the wrapper needs: a virtual camera on a child
  // object, with its own confiner, starting at INT_MIN so that only the wrapper's Initialize() can
  // raise it.
  auto make = [](const char* name) {
    auto wrapper = engine::GameObject::Create(name)->AddComponent<weapons::WeaponCameraWrapper>();
    auto camera = engine::GameObject::Create("Camera", &wrapper->GetTransform())->AddComponent<engine::VirtualCamera>();
    camera->GetGameObject().AddComponent<engine::VirtualCameraConfiner2D>();
    camera->priority = INT_MIN;
    wrapper->SetVirtualCamera(camera);
    return std::pair{wrapper, camera};
  };
  auto [first, first_camera] = make("Shell A");
  auto [second, second_camera] = make("Shell B");
  weapons::WeaponComponentData data;
  data.WeaponCameraController = &controller_->GetWeaponCameraController();
  first->Initialize(data);
  second->Initialize(data);
  EXPECT_EQ(first_camera->priority, 2000);
  // A later camera of the same shot gets one less than the one before it, 1999 after 2000, so the
  // first projectile stays in view.
  EXPECT_EQ(second_camera->priority, 1999);
  controller_->CameraBrain()->ManualUpdate(kDt);
  EXPECT_EQ(controller_->CameraBrain()->LastLive(), first_camera.get());
  // Confined by the level's polygon.
  EXPECT_EQ(first_camera->GetGameObject().GetComponent<engine::VirtualCameraConfiner2D>()->boundingShape.Get(),
            controller_->GetConfinerController()->Polygon());

  first->Deinitialize();
  second->Deinitialize();
  // The projectile's end lowers its camera to 500 but does not retire it. It stays above the
  // cameras at INT_MIN until ReturnAllCameras() runs.
  EXPECT_EQ(first_camera->priority, 500);
  EXPECT_EQ(second_camera->priority, 500);

  controller_->GetWeaponCameraController().ReturnAllCameras();
  EXPECT_EQ(first_camera->priority, INT_MIN);
  EXPECT_EQ(second_camera->priority, INT_MIN);
  // A returned camera's object is switched off as well as lowered.
  EXPECT_FALSE(first_camera->GetGameObject().IsActiveSelf());
  EXPECT_FALSE(controller_->GetWeaponCameraController().HasActiveCameras());
}

TEST_F(CameraControllerTest, APinchBeyondTheLimitsHoldsThereThenSpringsBackInsideTheSoftRange) {
  Initialize();
  controller_->ActivateCamera(InGameCameraType::Vehicle_Main);
  controller_->ResetCamera(InGameCameraType::Intro_Level);
  controller_->CameraBrain()->ManualUpdate(kDt);
  TankCameraController& tank = Main();
  // Height over width, here 0.5625. The rig's sizes are scaled by twice this ratio, so the same
  // setting gives a smaller orthographic size on a wider screen.
  const float ratio = 900.0f / 1600.0f;
  EXPECT_FLOAT_EQ(tank.ScreenAspectRatio(), ratio);
  EXPECT_FLOAT_EQ(tank.MinCameraSizeCorrected(), 2.0f * tank.minCameraSize * ratio);
  EXPECT_FLOAT_EQ(tank.CameraSize(), 2.0f * tank.baseCameraSize * ratio);

  struct Case {
    const char* name;
    float spread;  // pixels the fingers move apart (negative: together)
    bool zoomIn;
  };
  // The fingers start 400 pixels apart. The first case ends with a gap of 4400; the second ends
  // with 20, at 790 and 810, so the fingers never cross.
  for (const Case& c : {Case{"spread far", 4000.0f, true}, Case{"pinch far", -380.0f, false}}) {
    SCOPED_TRACE(c.name);
    touches_->TouchBegan(1, {600, 450});
    touches_->TouchBegan(2, {1000, 450});
    // Many small moves, as fingers report them.
    for (int step = 1; step <= 20; ++step) {
      // Each finger takes half of the change. In the first case step 1 gives 100, which puts the
      // fingers at 500 and 1100.
      const float half = 0.5f * c.spread * static_cast<float>(step) / 20.0f;
      touches_->TouchMoved(1, {600 - half, 450});
      touches_->TouchMoved(2, {1000 + half, 450});
    }
    // Zooming in makes the orthographic size smaller, so a spread runs into the minimum and a
    // pinch into the maximum.
    const float limit = c.zoomIn ? tank.MinCameraSizeCorrected() : tank.MaxCameraSizeCorrected();
    EXPECT_FLOAT_EQ(tank.CameraSize(), limit) << "held at the hard limit under the fingers";
    touches_->TouchEnded(1);
    touches_->TouchEnded(2);
    // The spring back is checked only after both fingers are lifted, with four simulated seconds
    // to finish it.
    for (int i = 0; i < 240; ++i) Frame();
    // The soft limit lies inside the hard one: above the minimum after zooming in, below the
    // maximum after zooming out.
    const float soft = c.zoomIn ? limit + tank.softSizeRange : limit - tank.softSizeRange;
    EXPECT_NEAR(tank.CameraSize(), soft, 0.01f) << "sprung back within the soft range";
    EXPECT_NEAR(controller_->MainCamera()->GetOrthographicSize(), soft, 0.05f) << "the output camera shows it";
  }
}

TEST_F(CameraControllerTest, ADragBeyondTheBoundsClampsToTheHardBoundsWithoutDampingThenDriftsBack) {
  Initialize();
  controller_->ResetCamera(InGameCameraType::Intro_Level);
  controller_->SetupTankViewpoint({0, 40, 0});
  controller_->ActivateCamera(InGameCameraType::Vehicle_Main);
  controller_->CameraBrain()->ManualUpdate(kDt);
  TankCameraController& tank = Main();
  // Kept for comparison when the damping comes back. The assertion below matters because a rig
  // without damping would pass the "damping off" check for no reason.
  const engine::FramingBody damping = Camera(InGameCameraType::Vehicle_Main).GetFramingBody();
  ASSERT_GT(damping.xDamping, 0.0f) << "the rig damps the tank camera";

  // The view follows the finger: dragging right moves the viewpoint left, far past the bounds.
  Drag({1500, 450}, {1500 - 10000, 450});
  // The finger went 10000 pixels left, so the viewpoint went 1000 units right, a tenth of a unit
  // per pixel. No frame has run yet, so nothing is clamped.
  EXPECT_NEAR(MainViewpoint().x, 1000.0f, 1e-3f);

  // The camera size is half the view's height, so dividing by height over width gives half its
  // width: at 0.5625 a size of 9 gives 16.
  const float half_width = tank.CameraSize() / tank.ScreenAspectRatio();
  // The furthest right the view's centre can go before its right edge passes the bounds.
  const float hard_max_x = bounds_.max.x - half_width;
  const float soft_max_x = hard_max_x - tank.softBoundRange;
  Frame();
  // The share of the way eased in one step. The cap at 1 keeps a large factor from overshooting
  // the soft bound.
  const float t = std::clamp(tank.softBoundLerpFactor * kDt, 0.0f, 1.0f);
  // Both steps fall in the same update: x drops from 1000 to the hard limit, then moves the share
  // t towards the soft one.
  EXPECT_NEAR(MainViewpoint().x, hard_max_x + (soft_max_x - hard_max_x) * t, 1e-3f) << "clamped, then eased";
  // A default FramingBody stands for no damping. With damping on, the camera would lag behind the
  // clamped viewpoint.
  EXPECT_EQ(Camera(InGameCameraType::Vehicle_Main).GetFramingBody(), engine::FramingBody{}) << "damping off";

  for (int i = 0; i < 180; ++i) Frame();
  EXPECT_NEAR(MainViewpoint().x, soft_max_x, 0.05f) << "back inside the soft bounds";
  EXPECT_EQ(Camera(InGameCameraType::Vehicle_Main).GetFramingBody(), damping) << "damping restored";
  EXPECT_LE(controller_->CameraBrain()->GetTransform().GetPosition().x, hard_max_x + 1e-3f);

  // Thrown beyond the bounds, then put straight back inside by a new turn: damped again.
  Drag({1500, 450}, {1500 - 10000, 450});
  Frame();
  EXPECT_EQ(Camera(InGameCameraType::Vehicle_Main).GetFramingBody(), engine::FramingBody{});
  // Raising the additional camera gives the next viewpoint to the main one, so the call below
  // moves the main viewpoint straight back inside the bounds.
  controller_->ActivateCamera(InGameCameraType::Vehicle_Additional);
  controller_->SetupTankViewpoint({0, 40, 0});
  Frame();
  // Damping must return here too, although the viewpoint never drifted back over the soft bound by
  // itself.
  EXPECT_EQ(Camera(InGameCameraType::Vehicle_Main).GetFramingBody(), damping);
}

TEST_F(CameraControllerTest, TouchesWhileAProjectileOrDeathCameraIsLiveLeaveTheTankViewpoint) {
  Initialize();
  controller_->ResetCamera(InGameCameraType::Intro_Level);
  controller_->SetupTankViewpoint({0, 40, 0});
  controller_->ActivateCamera(InGameCameraType::Vehicle_Main);
  controller_->CameraBrain()->ManualUpdate(kDt);
  Drag({800, 450}, {780, 450});
  // 20 pixels to the left at a tenth of a unit per pixel. The later checks expect this same 2, so
  // a touch that leaks through would show.
  EXPECT_NEAR(MainViewpoint().x, 2.0f, 1e-4f) << "the live tank camera moves";

  controller_->ActivateCamera(InGameCameraType::Death);
  // The update makes the death camera live before the touches arrive.
  controller_->CameraBrain()->ManualUpdate(kDt);
  Drag({800, 450}, {700, 450});
  // Had the 100 pixels counted, x would be about 12.
  EXPECT_NEAR(MainViewpoint().x, 2.0f, 1e-4f) << "death camera live";
  // Lowered so that the next check depends on the projectile camera alone.
  controller_->ResetCamera(InGameCameraType::Death);

  auto wrapper = engine::GameObject::Create("Shell")->AddComponent<weapons::WeaponCameraWrapper>();
  auto camera = engine::GameObject::Create("Camera", &wrapper->GetTransform())->AddComponent<engine::VirtualCamera>();
  wrapper->SetVirtualCamera(camera);
  weapons::WeaponComponentData data;
  data.WeaponCameraController = &controller_->GetWeaponCameraController();
  wrapper->Initialize(data);
  controller_->CameraBrain()->ManualUpdate(kDt);
  // Two fingers spread from 400 to 800 pixels apart and stay down while a third one drags, so both
  // zooming and panning are tried.
  touches_->TouchBegan(1, {500, 400});
  touches_->TouchBegan(2, {900, 400});
  touches_->TouchMoved(1, {300, 400});
  touches_->TouchMoved(2, {1100, 400});
  Drag({800, 450}, {700, 450});
  EXPECT_NEAR(MainViewpoint().x, 2.0f, 1e-4f) << "projectile camera live";
  // No touch has changed the zoom in this test, so the size must still be the starting one.
  EXPECT_FLOAT_EQ(Main().CameraSize(), Main().BaseCameraSizeCorrected()) << "no zoom either";
}

TEST_F(CameraControllerTest, FeedbackRequestsShakeTheViewWithTheirNoiseProfile) {
  Initialize();
  auto* brain = controller_->CameraBrain();
  brain->ManualUpdate(kDt);
  const Vector3 still = brain->GetTransform().GetPosition();

  feedback_.RequestVerticalCameraShake(1.0f);
  EXPECT_EQ(engine::CameraImpulseSource::ActiveImpulseCount(), 1);
  // Impulses follow the engine's clock, not the step given to the brain, so time has to advance
  // before the shake can show.
  engine::Time::AdvanceFrame(0.02);
  brain->ManualUpdate(kDt);
  const Vector3 shaken = brain->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(shaken.x, still.x) << "a vertical shake moves only up and down";
  EXPECT_NE(shaken.y, still.y);

  // Drops what is left of the vertical shake, so that the sideways movement below comes from the
  // second request alone.
  engine::CameraImpulseSource::ClearImpulses();
  feedback_.RequestCameraShake(2.0f);
  engine::Time::AdvanceFrame(0.02);
  brain->ManualUpdate(kDt);
  EXPECT_NE(brain->GetTransform().GetPosition().x, still.x);
  // Once the impulse has faded the view is still again.
  engine::Time::AdvanceFrame(2.0);
  brain->ManualUpdate(kDt);
  EXPECT_EQ(brain->GetTransform().GetPosition(), still);

  // Done in the body so that the subscriptions can be counted afterwards; TearDown() then finds
  // the controller uninitialised and skips it.
  controller_->Deinitialize();
  EXPECT_EQ(feedback_.OnCameraShakeRequestedCount(), 0u);
  EXPECT_EQ(feedback_.OnVerticalCameraShakeRequestedCount(), 0u);
  EXPECT_EQ(brain->UpdatedListenerCount(), 0);
}

TEST_F(CameraControllerTest, EveryBrainUpdateRaisesTheUpdatedNotice) {
  Initialize();
  int raised = 0;
  // The lambda holds a reference to a local counter, so the brain must not be updated after the
  // test body ends.
  controller_->OnCameraUpdated.Subscribe([&raised] { ++raised; });
  controller_->CameraBrain()->ManualUpdate(kDt);
  controller_->CameraBrain()->ManualUpdate(kDt);
  EXPECT_EQ(raised, 2);
}

TEST_F(CameraControllerTest, TheConfinerPolygonIsTheVisibleBoundsAndEveryRigCameraUsesIt) {
  Initialize();
  auto* polygon = controller_->GetConfinerController()->Polygon();
  ASSERT_NE(polygon, nullptr);
  // The corners run from the lower left upwards and round; depth is dropped. The comparison is
  // element by element, so the order counts too.
  const std::vector<Vector2> expected{{-200, -60}, {-200, 140}, {200, 140}, {200, -60}};
  EXPECT_EQ(polygon->GetPath(0), expected);
  for (const auto& [type, camera] : controller_->VirtualCameras()) {
    auto confiner = camera->GetGameObject().GetComponent<engine::VirtualCameraConfiner2D>();
    ASSERT_NE(confiner, nullptr) << engine::EnumToString(type);
    EXPECT_EQ(confiner->boundingShape.Get(), polygon);
  }
  // The intro view far above the level is held inside it.
  controller_->SetupIntroViewport(InGameCameraType::Intro_Level, {0, 5000, 0});
  controller_->CameraBrain()->ManualUpdate(kDt);
  const float size = controller_->MainCamera()->GetOrthographicSize();
  // The size is half the view's height, so the centre stops that far below the top at 140: a size
  // of 45 would hold it at 95.
  EXPECT_NEAR(controller_->CameraBrain()->GetTransform().GetPosition().y, 140.0f - size, 1e-3f);
  EXPECT_EQ(Camera(InGameCameraType::Intro_Level).follow.Get(), controller_->IntroViewport());
  // A null target is allowed and clears the follow.
  controller_->SetVirtualCameraFollowTarget(InGameCameraType::Intro_Level, nullptr);
  EXPECT_EQ(Camera(InGameCameraType::Intro_Level).follow.Get(), nullptr);
}

TEST_F(CameraControllerTest, TheDevelopersCameraColourPaintsTheOutputWhileTheCameraRuns) {
  // The override is static and TearDown() does not reset it, so the test clears it both here and
  // at its end.
  CameraDevOverrides::SetInGameCameraColor(std::nullopt);
  // Read before Initialize(), which may already paint an override over it.
  const engine::Color authored = controller_->MainCamera()->GetBackgroundColor();
  Initialize();
  EXPECT_EQ(controller_->MainCamera()->GetBackgroundColor(), authored) << "unset: the rig's colour";
  CameraDevOverrides::SetInGameCameraColor(engine::Color{1, 0, 1, 1});
  EXPECT_EQ(controller_->MainCamera()->GetBackgroundColor(), (engine::Color{1, 0, 1, 1}));
  controller_->Deinitialize();
  CameraDevOverrides::SetInGameCameraColor(engine::Color{0, 1, 0, 1});
  // Deinitialising stops the listening but does not bring back the rig's colour: the last one
  // painted stays.
  EXPECT_EQ(controller_->MainCamera()->GetBackgroundColor(), (engine::Color{1, 0, 1, 1})) << "no longer listening";
  Initialize();
  EXPECT_EQ(controller_->MainCamera()->GetBackgroundColor(), (engine::Color{0, 1, 0, 1})) << "applied at start";
  CameraDevOverrides::SetInGameCameraColor(std::nullopt);
}

TEST_F(CameraControllerTest, GroupCamerasOfOneShotOpenGroupsThatTargetsJoinByPriority) {
  Initialize();
  class Group : public IWeaponGroupCameraWrapper {
   public:
    int CameraPriority() const override { return priority; }
    void SetCameraPriority(int value) override { priority = value; }
    void SetConfiner(Vector2 lo, Vector2 hi) override { confined = {lo, hi}; }
    Vector2 VirtualCameraPosition() const override { return {}; }
    void ReturnCamera() override { priority = INT_MIN; }
    void AddTarget(engine::Transform& target) override { ++targets, last = &target; }
    void RemoveTarget(engine::Transform&) override { --targets; }
    int priority = 2000;
    int targets = 0;
    engine::Transform* last = nullptr;
    std::pair<Vector2, Vector2> confined;
  } first, second;
  class Target : public IWeaponGroupTarget {
   public:
    engine::Transform& TargetTransform() override { return *transform; }
    // Keeps the callback so that the test can play the target's teardown itself, and can see
    // whether the controller cleared it.
    void SetOnDeinitialize(LeaveGroup callback) override { leave = std::move(callback); }
    engine::Transform* transform = nullptr;
    LeaveGroup leave;
  } a, b;
  auto object = engine::GameObject::Create("Bomblet");
  a.transform = b.transform = &object->GetTransform();
  auto& weapons = controller_->GetWeaponCameraController();
  weapons.ActivateGroupCamera(first);
  weapons.ActivateGroupCamera(second);
  EXPECT_EQ(first.priority, 2000);
  // Both groups start at 2000; the second is moved down to 1999, as single projectile cameras are.
  EXPECT_EQ(second.priority, 1999);
  EXPECT_EQ(first.confined.second, Vector2(200, 140)) << "without a 2D confiner: the box of the bounds";
  // The priority is the key that picks the group: 2000 joins the first, 1999 the second.
  weapons.AddToGroupTargets(a, 2000);
  weapons.AddToGroupTargets(b, 1999);
  EXPECT_EQ(first.targets, 1);
  EXPECT_EQ(second.targets, 1);
  a.leave(*a.transform);  // torn down: leaves its group
  EXPECT_EQ(first.targets, 0);
  // Returning the cameras also takes out the targets still inside, here b. The groups and targets
  // are locals, so this has to happen before they go out of scope.
  weapons.ReturnAllCameras();
  EXPECT_EQ(second.targets, 0);
  EXPECT_FALSE(b.leave) << "the teardown callback is cleared";
  EXPECT_EQ(first.priority, INT_MIN);
  EXPECT_EQ(second.priority, INT_MIN);
}

TEST_F(CameraControllerTest, ZeroSizedScreensCountAsSquare) {
  // Set before Initialize(), so that the tank cameras work out their sizes with the fallback
  // ratio.
  engine::Input::SetScreenSize(0, 0);
  EXPECT_FLOAT_EQ(CameraController::ScreenHeightToWidthRatio(), 1.0f);
  Initialize();
  EXPECT_FLOAT_EQ(Main().ScreenAspectRatio(), 1.0f);
  EXPECT_TRUE(std::isfinite(Main().CameraSize()));
  engine::Input::SetScreenSize(800, 0);
  // One zero side is enough for the fallback. Zero height over 800 would give a ratio of 0, and a
  // half width found by dividing by it would not be finite.
  EXPECT_FLOAT_EQ(CameraController::ScreenHeightToWidthRatio(), 1.0f);
  engine::Input::SetScreenSize(800, 600);
  EXPECT_FLOAT_EQ(CameraController::ScreenHeightToWidthRatio(), 0.75f);
}

TEST_F(CameraControllerTest, FailuresNameTheMissingCameraOrGroup) {
  // A rig without a Weapon camera.
  std::erase_if(controller_->virtual_camera_infos_,
                [](const VirtualCameraInfo& info) { return info.CameraType == InGameCameraType::Weapon; });
  Initialize();
  // The unary plus turns each lambda into a plain function pointer; without it the four would have
  // different types and could not share one list.
  for (auto call : {+[](CameraController& c) { c.ActivateCamera(InGameCameraType::Weapon); },
                    +[](CameraController& c) { c.ResetCamera(InGameCameraType::Weapon); },
                    +[](CameraController& c) { c.SetVirtualCameraFollowTarget(InGameCameraType::Weapon, nullptr); },
                    +[](CameraController& c) { c.GetVirtualCameraByType(InGameCameraType::Weapon); }}) {
    try {
      call(*controller_);
      // Reached only if the call returns normally. An exception of another type is not caught here
      // and fails the test by itself.
      ADD_FAILURE() << "expected VirtualCameraNotExistException";
    } catch (const VirtualCameraNotExistException& error) {
      EXPECT_STREQ(error.what(), "VirtualCamera of Weapon type not exist.");
      EXPECT_EQ(error.Type(), InGameCameraType::Weapon);
    }
  }

  class Target : public IWeaponGroupTarget {
   public:
    engine::Transform& TargetTransform() override { return *transform; }
    void SetOnDeinitialize(LeaveGroup) override {}
    // May stay null because no group was opened at 1999 and the call is expected to fail on that
    // lookup.
    engine::Transform* transform = nullptr;
  } target;
  try {
    controller_->GetWeaponCameraController().AddToGroupTargets(target, 1999);
    ADD_FAILURE() << "expected WeaponGroupNotExistException";
  } catch (const WeaponGroupNotExistException& error) {
    EXPECT_STREQ(error.what(), "WeaponGroup with priority 1999 not exist.");
  }
}

TEST_F(CameraControllerTest, ATypeListedTwiceFailsAndSubscribesNothing) {
  // A copy of an existing entry, so that the same camera type appears twice in the list.
  auto duplicate = controller_->virtual_camera_infos_.front();
  controller_->virtual_camera_infos_.push_back(duplicate);
  EXPECT_THROW(Initialize(), std::invalid_argument);
  EXPECT_FALSE(controller_->IsInitialized());
  // The list is checked before anything is subscribed, so a failed start leaves no callback behind
  // in feedback_.
  EXPECT_EQ(feedback_.OnCameraShakeRequestedCount(), 0u);
}

TEST(CameraConfigTest, MissingFieldsKeepTheirDefaultsAndBadOnesNameTheField) {
  // A whole number is accepted for a float field, and the fields left out keep the defaults
  // checked below.
  const auto config = CameraConfig::FromJson(nlohmann::json{{"introEndDelay", 3}}, "cfg.json");
  EXPECT_FLOAT_EQ(config.introEndDelay, 3.0f);
  EXPECT_FLOAT_EQ(config.switchPlayerViewpointPositionLerpCoefficient, 0.2f);
  EXPECT_FLOAT_EQ(config.firstPlayerViewpointPositionLerpCoefficient, 0.5f);

  struct Bad {
    nlohmann::json json;
    const char* field;
  };
  // The four ways to be refused: a value of the wrong type, a coefficient of 1.5, a negative delay
  // and a name that is not a field.
  for (const Bad& bad : {Bad{{{"introStartDelay", "soon"}}, "introStartDelay"},
                         Bad{{{"switchPlayerViewpointPositionLerpCoefficient", 1.5}}, "switchPlayerViewpointPositionLerpCoefficient"},
                         Bad{{{"introStartDelay", -1}}, "introStartDelay"},
                         Bad{{{"introHeight", 1}}, "introHeight"}}) {
    try {
      CameraConfig::FromJson(bad.json, "cfg.json");
      ADD_FAILURE() << bad.field;
    } catch (const engine::ContentError& error) {
      // The message must name both the source file and the field, so that a content author can
      // find the mistake.
      EXPECT_NE(std::string(error.what()).find("cfg.json"), std::string::npos);
      EXPECT_NE(std::string(error.what()).find(bad.field), std::string::npos) << error.what();
    }
  }
}

}  // namespace
}  // namespace quillmoor::level
