#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The step timer is ours and reads no clock, while the step itself still runs: a pile of boxes
// that takes Box2D tens of microseconds a step reports a zero profile and still falls.
TEST(Box2dTimerTest, StepsRunButTheirProfileStaysZero) {
  b2World world(b2Vec2(0.0f, -10.0f));
  b2BodyDef groundDef;
  b2Body* ground = world.CreateBody(&groundDef);
  b2PolygonShape floor;
  floor.SetAsBox(50.0f, 1.0f);
  ground->CreateFixture(&floor, 0.0f);
  b2PolygonShape box;
  box.SetAsBox(0.5f, 0.5f);
  b2Body* top = nullptr;
  for (int i = 0; i < 200; ++i) {
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(static_cast<float>(i % 20) * 1.1f - 11.0f, 2.0f + static_cast<float>(i / 20) * 1.1f);
    top = world.CreateBody(&def);
    top->CreateFixture(&box, 1.0f);
  }
  const float startY = top->GetPosition().y;
  float longest = 0.0f;
  for (int step = 0; step < 60; ++step) {
    world.Step(1.0f / 60.0f, 8, 3);
    const b2Profile& profile = world.GetProfile();
    longest = std::max({longest, profile.step, profile.collide, profile.solve, profile.solveInit,
                        profile.solveVelocity, profile.solvePosition, profile.broadphase, profile.solveTOI});
  }
  EXPECT_LT(top->GetPosition().y, startY - 0.5f);
  EXPECT_EQ(longest, 0.0f);
}

}  // namespace
