#include "battle/vehicles/aiming/aim_handlers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "aim_test_support.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"

namespace quillmoor::vehicles {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::RecordingAimSource;

constexpr float kTolerance = 1e-4f;

float Length(Vector3 v) { return std::sqrt(v.SqrMagnitude()); }

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, kTolerance);
  EXPECT_NEAR(actual.y, expected.y, kTolerance);
}

class AimHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Input::Reset();
    engine::Input::SetScreenSize(0, 0);
    object_ = engine::GameObject::Create("Aim");
  }
  void TearDown() override {
    engine::Input::SetScreenSize(0, 0);
    engine::SceneManager::Reset();
  }

  template <class T>
  std::shared_ptr<T> Make(VehicleDirection direction = VehicleDirection::Right) {
    auto handler = object_->AddComponent<T>();
    handler->Configure(direction, &source_);
    return handler;
  }

  std::shared_ptr<engine::GameObject> object_;
  RecordingAimSource source_;
};

TEST_F(AimHandlerTest, DefaultAimIsTheAuthoredDirectionAtFullStrengthMirroredForLeft) {
  auto right = Make<DottyAimHandler>(VehicleDirection::Right);
  const Vector3 local = right->LocalAimVector();
  EXPECT_NEAR(local.x, 30.0f * 15.0f / 17.0f, kTolerance);  // (15, 8) has length 17
  EXPECT_NEAR(local.y, 30.0f * 8.0f / 17.0f, kTolerance);
  EXPECT_NEAR(right->WorldAimVector().Magnitude(), 1.0f, kTolerance);
  EXPECT_TRUE(source_.reported.empty());  // configuring does not report

  right->Configure(VehicleDirection::Left, &source_);
  EXPECT_NEAR(right->LocalAimVector().x, -local.x, kTolerance);
  EXPECT_NEAR(right->LocalAimVector().y, local.y, kTolerance);

  // A default strength below the weakest shot still starts at the weakest shot.
  right->SetDefaultAimStrength(0.05f);
  right->Configure(VehicleDirection::Right, &source_);
  EXPECT_NEAR(Length(right->LocalAimVector()), 5.0f, kTolerance);
}

// Aiming by value: the length is held within the strength limits, the direction is free.
TEST_F(AimHandlerTest, DottySetAimClampsTheStrengthButNotTheDirection) {
  auto handler = Make<DottyAimHandler>();
  struct Case {
    Vector2 world;
    Vector2 expected;
  };
  const Case cases[] = {
      {{0.5f, 0.5f}, {0.5f, 0.5f}},           // inside the limits: unchanged
      {{2.0f, 0.0f}, {1.0f, 0.0f}},           // too strong: full strength
      {{0.0f, 0.05f}, {0.0f, 5.0f / 30.0f}},  // too weak: weakest shot
      {{-0.3f, -0.4f}, {-0.3f, -0.4f}},       // downwards is allowed
      {{-3.0f, -4.0f}, {-0.6f, -0.8f}},       // downwards, clamped along its direction
      {{0.0f, 0.0f}, {0.0f, 0.0f}},           // no direction: stays zero
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.world.x << ", " << c.world.y);
    handler->SetAim(c.world);
    ExpectNear(handler->WorldAimVector(), c.expected);
    ASSERT_FALSE(source_.reported.empty());
    ExpectNear(source_.reported.back(), c.expected);
  }
}

TEST_F(AimHandlerTest, LinearAlwaysShootsAtFullStrengthAndSideOnlyKnowsLeftOrRight) {
  auto linear = Make<LinearAimHandler>();
  EXPECT_NEAR(Length(linear->LocalAimVector()), 30.0f, kTolerance);
  linear->SetAim({0.06f, 0.08f});
  ExpectNear(source_.reported.back(), {0.6f, 0.8f});
  linear->MoveAim({-400.0f, 0.0f});  // a drag towards the centre still ends at full length
  EXPECT_NEAR(Length(linear->LocalAimVector()), 30.0f, kTolerance);

  object_->GetTransform().SetLocalScale({2.0f, 2.0f, 1.0f});  // the side aim ignores the scale
  auto side = Make<SideAimHandler>();
  struct Case {
    Vector2 world;
    Vector2 expected;
  };
  const Case cases[] = {{{0.3f, 0.9f}, {1, 0}}, {{-0.1f, 0.9f}, {-1, 0}}, {{0.0f, 1.0f}, {1, 0}}};
  for (const auto& c : cases) {
    side->SetAim(c.world);
    ExpectNear(source_.reported.back(), c.expected);
  }
}

// A drag is divided by the sensitivity and measured against the screen width; headless (no width)
// it counts as the tuned width, never as a division by zero.
TEST_F(AimHandlerTest, DragMovesTheLocalAimAgainstTheScreenWidth) {
  auto handler = Make<DottyAimHandler>();
  struct Case {
    int screenWidth;
    float handlerRotation;
    Vector2 drag;
    Vector3 expectedShift;
  };
  const Case cases[] = {
      {0, 0.0f, {-50.0f, 20.0f}, {-5.0f, 2.0f, 0.0f}},      // headless
      {2280, 0.0f, {-50.0f, 20.0f}, {-5.0f, 2.0f, 0.0f}},   // the tuned width
      {1140, 0.0f, {-50.0f, 20.0f}, {-10.0f, 4.0f, 0.0f}},  // half as wide: twice the turn
      {0, 90.0f, {0.0f, 30.0f}, {3.0f, 0.0f, 0.0f}},        // a turned handler takes the drag in its frame
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.screenWidth);
    engine::Input::SetScreenSize(c.screenWidth, 1080);
    object_->GetTransform().SetLocalRotation(c.handlerRotation);
    handler->SetLocalAimVector({10.0f, 10.0f, 0.0f});
    handler->MoveAim(c.drag);
    const Vector3 local = handler->LocalAimVector();
    EXPECT_NEAR(local.x, 10.0f + c.expectedShift.x, 1e-3f);
    EXPECT_NEAR(local.y, 10.0f + c.expectedShift.y, 1e-3f);
    EXPECT_TRUE(std::isfinite(source_.reported.back().x));
    ExpectNear(source_.reported.back(), handler->WorldAimVector());
  }
}

TEST_F(AimHandlerTest, DragBelowTheWeakestShotStopsAtItInTheSameDirection) {
  auto handler = Make<DottyAimHandler>();
  handler->SetLocalAimVector({6.0f, 8.0f, 0.0f});
  handler->MoveAim({-48.0f, -64.0f});  // shift (-4.8, -6.4): length 2 left, same direction
  const Vector3 local = handler->LocalAimVector();
  EXPECT_NEAR(Length(local), 5.0f, kTolerance);
  EXPECT_NEAR(local.x, 3.0f, kTolerance);
  EXPECT_NEAR(local.y, 4.0f, kTolerance);
  // The angle of the drag is the angle of the aim.
  const Vector2 world = source_.reported.back();
  EXPECT_NEAR(std::atan2(world.y, world.x), std::atan2(8.0f, 6.0f), kTolerance);
  EXPECT_NEAR(world.Magnitude(), 5.0f / 30.0f, kTolerance);
}

}  // namespace
}  // namespace quillmoor::vehicles
