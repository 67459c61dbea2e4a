// Virtual cameras and their brain headless: choice by priority, damped follow, the 2D confiner,
// blends, impulse shakes and the updated notice.

#include "engine/render/virtual_camera.h"

#include <climits>
#include <cmath>
#include <string>
#include <utility>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"

namespace quillmoor::engine {
namespace {

// Sixty steps make one second, so the frame counts below read as time: Frames(30) is half a second
// of blending or damping.
constexpr float kDt = 1.0f / 60.0f;

// Each test drives one output camera through its brain by hand. Virtual cameras and their targets
// are scene objects, so a test picks the live camera by priority or activity and then reads the
// result from the brain's own transform.
class VirtualCameraTest : public ::testing::Test {
 protected:
  // Scene, time, input and impulses are static state that outlives a test, so they are reset
  // before the objects are made. Position (0, 0, -10) and size 5 are the rest values that the view
  // must return to when no virtual camera is live.
  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    Input::Reset();
    Input::SetScreenSize(1000, 500);  // aspect 2
    CameraImpulseSource::ClearImpulses();
    auto output = GameObject::Create("Main Camera");
    output->GetTransform().SetPosition({0, 0, -10});
    camera_ = output->AddComponent<Camera>();
    camera_->SetOrthographicSize(5);
    brain_ = output->AddComponent<VirtualCameraBrain>();
  }
  void TearDown() override {
    CameraImpulseSource::ClearImpulses();
    SceneManager::Reset();
  }
  // The priority is set after AddComponent, so the camera already exists when it gets its rank.
  // Without a follow target the handle keeps its default.
  std::shared_ptr<VirtualCamera> Make(const char* name, int priority, std::shared_ptr<Transform> follow = nullptr) {
    auto camera = GameObject::Create(name)->AddComponent<VirtualCamera>();
    camera->priority = priority;
    if (follow) camera->follow = Handle<Transform>(follow);
    return camera;
  }
  std::shared_ptr<Transform> Target(Vector3 at) {
    auto object = GameObject::Create("Target");
    object->GetTransform().SetPosition(at);
    return object->GetComponent<Transform>();
  }
  Vector3 Output() const { return brain_->GetTransform().GetPosition(); }
  // Steps only the brain; the global clock stands still. A test that depends on Time must call
  // Time::AdvanceFrame itself.
  void Frames(int n, float dt = kDt) {
    for (int i = 0; i < n; ++i) brain_->ManualUpdate(dt);
  }

  std::shared_ptr<Camera> camera_;
  std::shared_ptr<VirtualCameraBrain> brain_;
};

TEST_F(VirtualCameraTest, ARaisedCameraWinsItsTieAndTheHighestPriorityIsLive) {
  auto a = Make("A", 10);
  auto b = Make("B", 5);
  EXPECT_EQ(VirtualCamera::Live(), a.get());
  b->priority = 10;  // raised to the same priority later: the newer one wins, as enabled ones do
  EXPECT_EQ(VirtualCamera::Live(), b.get());
  a->priority = 11;
  EXPECT_EQ(VirtualCamera::Live(), a.get());
  // INT_MIN is the lowest priority there is, so a search that used it as its "none found" start
  // with a strict comparison would miss all three cameras.
  a->priority = INT_MIN;
  b->priority = INT_MIN;
  auto c = Make("C", INT_MIN);
  EXPECT_EQ(VirtualCamera::Live(), c.get()) << "dropped cameras are still live when nothing is above them";
  b->GetGameObject().SetActive(false);
  c->GetGameObject().SetActive(false);
  a->GetGameObject().SetActive(false);
  EXPECT_EQ(VirtualCamera::Live(), nullptr);
}

TEST_F(VirtualCameraTest, TheFramingBodyDampsEachAxisAndZeroFollowsAtOnce) {
  auto target = Target({0, 0, 0});
  auto camera = Make("Follow", 1, target);
  camera->body = {1.0f, 0.0f, 0.0f};
  // The first frame puts the view on the target before it moves, so the damping below is measured
  // from x = 0.
  Frames(1);
  EXPECT_EQ(Output(), Vector3(0, 0, -10));
  target->SetPosition({10, 10, 0});
  Frames(1);
  EXPECT_GT(Output().x, 0.0f);
  EXPECT_LT(Output().x, 2.0f) << "x damped";
  EXPECT_FLOAT_EQ(Output().y, 10.0f) << "y at once";
  // With 99% of the gap closed in one second, each frame leaves about 0.926 of it: the first step
  // moves x by about 0.74, and after 60 frames 0.1 of the 10 units remains, just within the
  // tolerance.
  Frames(59);
  EXPECT_NEAR(Output().x, 10.0f, 0.11f) << "99% of the way in the damping time";
  EXPECT_EQ(camera->GetTransform().GetPosition().XY(), Output().XY()) << "the camera stands where its view is";
  // The target gone, the view stays where it ended.
  DestroyImmediate(target->GetGameObject());
  // The local pointer still owns the transform, so the camera must notice that its target was
  // destroyed, not merely that its memory was freed.
  Frames(10);
  EXPECT_NEAR(Output().x, 10.0f, 0.11f);
}

TEST_F(VirtualCameraTest, TheConfinerKeepsTheWholeViewInsideItsShape) {
  auto shape_object = GameObject::Create("Shape");
  auto shape = shape_object->AddComponent<ConfinerShape2D>();
  shape->SetPath(0, {{-50, -20}, {-50, 20}, {50, 20}, {50, -20}});
  auto target = Target({100, 100, 0});
  auto camera = Make("Confined", 1, target);
  auto confiner = camera->GetGameObject().AddComponent<VirtualCameraConfiner2D>();
  confiner->boundingShape = Handle<ConfinerShape2D>(shape);
  camera->orthographicSize = 10;  // half extents 20 x 10 on the 2:1 screen
  Frames(1);
  // The target lies outside, so the view stops where its edges touch the shape: 50 - 20 = 30 and
  // 20 - 10 = 10.
  EXPECT_EQ(Output().XY(), Vector2(30, 10));

  // A view taller than the shape sits on its centre in that axis.
  camera->orthographicSize = 30;
  // The half height of 30 exceeds the shape's 20, so no y keeps the view inside, and the target's
  // y of 100 must have no effect.
  target->SetPosition({0, 100, 0});
  Frames(1);
  EXPECT_FLOAT_EQ(Output().y, 0.0f);
  EXPECT_FLOAT_EQ(camera_->GetOrthographicSize(), 30.0f) << "the lens size reaches the output camera";

  // A new outline reaches the confiner once its cache is rebuilt (the shape's version moves on).
  camera->orthographicSize = 10;
  shape->SetPath(0, {{-50, -20}, {-50, 60}, {50, 60}, {50, -20}});
  confiner->InvalidateCache();
  Frames(1);
  // The top edge rose from 20 to 60, so the centre may reach 60 - 10 = 50.
  EXPECT_FLOAT_EQ(Output().y, 50.0f);

  // A triangle: the view's centre stays on it.
  shape->SetPath(0, {{0, 0}, {100, 0}, {0, 100}});
  camera->orthographicSize = 1;
  target->SetPosition({90, 90, 0});
  Frames(1);
  // The target (90, 90) lies beyond the slanted edge x + y = 100, so a centre held on that edge
  // has coordinates summing to 100. The old rectangle would give a larger sum.
  EXPECT_NEAR(Output().x + Output().y, 100.0f, 1e-3f);
}

TEST_F(VirtualCameraTest, ALiveChangeBlendsOverTheDefaultBlendAndACutWithout) {
  auto a = Make("A", 10, Target({0, 0, 0}));
  auto b = Make("B", 5, Target({100, 0, 0}));
  // A must be live for a frame first, so that raising B is a change between two cameras.
  Frames(1);
  brain_->defaultBlend = 1.0f;
  b->priority = 20;
  Frames(30);
  EXPECT_TRUE(brain_->IsBlending());
  EXPECT_FLOAT_EQ(brain_->ActiveBlendDuration(), 1.0f);
  EXPECT_NEAR(brain_->ActiveBlendElapsed(), 0.5f, 1e-4f);
  EXPECT_NEAR(Output().x, 50.0f, 0.5f) << "halfway at half the blend";
  // One frame more than the remaining half second, since sixty float steps of 1/60 may add up to
  // slightly less than 1.
  Frames(31);
  EXPECT_FALSE(brain_->IsBlending());
  EXPECT_FLOAT_EQ(Output().x, 100.0f);

  brain_->defaultBlend = 0.0f;
  b->priority = 0;
  Frames(1);
  EXPECT_FLOAT_EQ(Output().x, 0.0f) << "a cut";
  EXPECT_TRUE(brain_->IsLive(*a));
}

TEST_F(VirtualCameraTest, WithNoCameraLiveTheOutputGoesBackToItsRestAndSize) {
  auto camera = Make("A", 1, Target({40, 7, 0}));
  camera->orthographicSize = 12;
  Frames(1);
  EXPECT_EQ(Output(), Vector3(40, 7, -10));
  EXPECT_FLOAT_EQ(camera_->GetOrthographicSize(), 12.0f);
  // A camera without a lens size keeps the view's size.
  auto sizeless = Make("B", 2, Target({0, 7, 0}));
  Frames(1);
  // 12 is what the previous camera left, not the rest size of 5.
  EXPECT_FLOAT_EQ(camera_->GetOrthographicSize(), 12.0f);
  sizeless->GetGameObject().SetActive(false);
  camera->GetGameObject().SetActive(false);
  Frames(1);
  // The brain has to remember the rest pose from before the first camera took over, as two cameras
  // have moved the view since.
  EXPECT_EQ(Output(), Vector3(0, 0, -10));
  EXPECT_FLOAT_EQ(camera_->GetOrthographicSize(), 5.0f);
  EXPECT_EQ(brain_->LastLive(), nullptr);
}

TEST_F(VirtualCameraTest, ImpulsesShakeAlongTheirAmplitudeAndFadeOut) {
  Make("A", 1, Target({0, 0, 0}));
  auto source = GameObject::Create("Impulse")->AddComponent<CameraImpulseSource>();
  source->SetSignal({{0.0f, 2.0f}, 10.0f, 0.5f});
  source->GenerateImpulse(1.0f);
  source->GenerateImpulse(0.0f);  // nothing to shake
  EXPECT_EQ(CameraImpulseSource::ActiveImpulseCount(), 1);
  float highest = 0.0f;
  for (int i = 0; i < 20; ++i) {
    // The clock moves before the brain updates, so each update sees a new impulse age. Twenty
    // frames last a third of a second, within the 0.5 second duration.
    Time::AdvanceFrame(kDt);
    Frames(1);
    EXPECT_FLOAT_EQ(Output().x, 0.0f);
    highest = std::max(highest, std::abs(Output().y));
  }
  EXPECT_GT(highest, 0.3f);
  EXPECT_LE(highest, 2.0f);
  Time::AdvanceFrame(1.0);
  Frames(1);
  EXPECT_EQ(CameraImpulseSource::ActiveImpulseCount(), 0);
  // An exact match shows that the shake is an offset on each frame's view and leaves no drift
  // behind.
  EXPECT_EQ(Output(), Vector3(0, 0, -10));
}

TEST_F(VirtualCameraTest, EveryUpdateTellsItsListenersUntilRemoved) {
  int told = 0;
  const int token = brain_->AddUpdatedListener([&told] { ++told; });
  brain_->AddUpdatedListener([] { throw std::runtime_error("listener fault"); });  // logged, others still told
  // An exception leaving ManualUpdate would fail the test here, so both updates must contain the
  // throwing listener.
  Frames(2);
  EXPECT_EQ(told, 2);
  brain_->RemoveUpdatedListener(token);
  Frames(1);
  EXPECT_EQ(told, 2);
}

TEST_F(VirtualCameraTest, ZeroSizedScreensCountAsSquare) {
  Input::SetScreenSize(0, 0);
  EXPECT_FLOAT_EQ(VirtualCameraBrain::ScreenHeightToWidthRatio(), 1.0f);
  Input::SetScreenSize(1920, 1080);
  EXPECT_FLOAT_EQ(VirtualCameraBrain::ScreenHeightToWidthRatio(), 0.5625f);

  // The output camera's conversions on a screen without width stay finite.
  for (const auto& [width, height] : {std::pair{0, 600}, std::pair{800, 0}, std::pair{0, 0}}) {
    SCOPED_TRACE(std::to_string(width) + " x " + std::to_string(height));
    // The three sizes cover a zero width, a zero height and both, since an aspect ratio or its
    // inverse could divide by either.
    const Vector2 screen = camera_->WorldToScreenPoint({3, 4, 0}, width, height);
    EXPECT_TRUE(std::isfinite(screen.x) && std::isfinite(screen.y));
    float matrix[16];
    camera_->GetViewProjection(width, height, matrix);
    for (float value : matrix) EXPECT_TRUE(std::isfinite(value));
  }
}

TEST(CameraNoiseSettingsTest, ReadsItsFieldsAndRefusesUnknownOrNegativeOnes) {
  CameraNoiseSettings settings = nlohmann::json{{"amplitude", {0, 1.5}}, {"frequency", 9}, {"duration", 0.2}};
  // The outer parentheses keep the macro from splitting its argument at the commas inside the
  // braces.
  EXPECT_EQ(settings, (CameraNoiseSettings{{0.0f, 1.5f}, 9.0f, 0.2f}));
  EXPECT_THROW((void)nlohmann::json({{"frequency", -1}}).get<CameraNoiseSettings>(), std::invalid_argument);
  EXPECT_THROW((void)nlohmann::json({{"strength", 1}}).get<CameraNoiseSettings>(), std::invalid_argument);
  FramingBody body = nlohmann::json{{"xDamping", 0.5}};
  // Keys left out read as zero, which means no damping on those axes.
  EXPECT_EQ(body, (FramingBody{0.5f, 0.0f, 0.0f}));
  EXPECT_THROW((void)nlohmann::json({{"wDamping", 1}}).get<FramingBody>(), std::invalid_argument);
}

}  // namespace
}  // namespace quillmoor::engine
