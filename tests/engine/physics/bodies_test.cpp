#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/detail/physics_internal.h"
#include "physics_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

std::vector<std::string>& Calls() {
  static std::vector<std::string> calls;
  return calls;
}

// Through the interface.
class Listener : public Component, public IContactReceiver2D {
 public:
  Vector2 normal;
  Vector2 relative_velocity;
  int contacts = 0;
  void OnCollisionEnter2D(const Collision2D* collision) override {
    Calls().push_back(Own() + " enter " + collision->gameObject->GetName());
    EXPECT_EQ(&collision->otherCollider->GetGameObject(), &GetGameObject());
    normal = collision->contacts.empty() ? Vector2{} : collision->contacts[0].normal;
    relative_velocity = collision->relativeVelocity;
    contacts = collision->GetContactCount();
  }
  void OnCollisionExit2D(const Collision2D* collision) override {
    Calls().push_back(Own() + " exit " + collision->collider->GetGameObject().GetName());
  }
  void OnTriggerEnter2D(Collider2D* other) override {
    Calls().push_back(Own() + " trigger enter " + other->GetGameObject().GetName());
  }
  void OnTriggerExit2D(Collider2D* other) override {
    Calls().push_back(Own() + " trigger exit " + other->GetGameObject().GetName());
  }

 private:
  std::string Own() const { return GetGameObject().GetName(); }
};

// Plain member functions, registered as a receiver type (as a reporter component is).
class PlainReporter : public Component {
 public:
  void OnCollisionEnter2D(const Collision2D* collision) {
    Calls().push_back("reporter enter " + collision->gameObject->GetName());
  }
  void OnTriggerEnter2D(Collider2D*) { Calls().push_back("reporter trigger"); }
};

class BodiesTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Calls().clear();
    RegisterContactReceiver2D<PlainReporter>();
  }
  // A flat ground of pieces 0.25 wide from x -half to half, top at 0, 6 deep.
  static std::vector<Vector2> FlatOutline(float half) {
    std::vector<Vector2> outline;
    for (float x = -half; x <= half + 0.01f; x += 0.25f) outline.push_back({x, 0.0f});
    outline.push_back({half, -6});
    outline.push_back({-half, -6});
    return outline;
  }
  // A dynamic ball of radius 0.5 centred at `at`.
  std::shared_ptr<Rigidbody2D> Ball(const std::string& name, Vector2 at) {
    auto body = Make<Rigidbody2D>(name, at);
    body->GetGameObject().AddComponent<CircleCollider2D>()->SetRadius(0.5f);
    return body;
  }
};

TEST_F(BodiesTest, FallingBodyLandsOnABoxAndBothSidesGetOneEnter) {
  auto ground = Box("Ground", {0, 0}, {20, 1});
  ground->GetGameObject().AddComponent<Listener>();
  ground->GetGameObject().AddComponent<PlainReporter>();
  auto ball = Ball("Ball", {0, 5});
  auto listener = ball->GetGameObject().AddComponent<Listener>();

  Frames(30);
  EXPECT_LT(ball->GetGameObject().GetTransform().GetPosition().y, 5.0f);  // the transform follows the body
  EXPECT_THAT(Calls(), IsEmpty());
  Frames(90);
  EXPECT_THAT(Calls(), ElementsAre("Ground enter Ball", "reporter enter Ball", "Ball enter Ground"));
  EXPECT_NEAR(ball->GetTransform().GetPosition().y, 1.0f, 0.02f);  // resting on the top face
  EXPECT_NEAR(listener->normal.y, 1.0f, 1e-3f);                    // from the ground toward the ball
  EXPECT_GT(listener->relative_velocity.y, 1.0f);                  // the ground comes up at the falling ball
  EXPECT_GE(listener->contacts, 1);

  // Lifted away: one exit each.
  Calls().clear();
  ball->GetTransform().SetPosition({0, 10, 0});
  ball->SetVelocity({0, 0});
  Frame();
  EXPECT_THAT(Calls(), ElementsAre("Ground exit Ball", "Ball exit Ground"));

  // Landed again, then the ground leaves the world: the exits come with the next step.
  Frames(150);
  Calls().clear();
  ground->SetEnabled(false);
  EXPECT_THAT(Calls(), IsEmpty());
  Frame();
  EXPECT_THAT(Calls(), ElementsAre("Ground exit Ball", "Ball exit Ground"));
}

TEST_F(BodiesTest, PolygonGroundOfManyPiecesGivesOneEnterAndTriggersReportTriggerCalls) {
  auto ground = Make<PolygonCollider2D>("Ground", {0, 0});
  ground->SetPoints(std::vector<Vector2>{{-5, 0}, {-1, 0}, {0, -0.5f}, {1, 0}, {5, 0}, {5, -3}, {-5, -3}});
  ASSERT_GT(ground->GetShapeCount(), 1);
  auto zone = Circle("Zone", {0, 2}, 0.6f);
  zone->SetIsTrigger(true);
  zone->GetGameObject().AddComponent<PlainReporter>();
  auto ball = Ball("Ball", {0, 3});
  ball->GetGameObject().AddComponent<Listener>();
  Frames(120);
  EXPECT_THAT(Calls(), ElementsAre("reporter trigger", "Ball trigger enter Zone", "Ball trigger exit Zone",
                                   "Ball enter Ground"));
}

TEST_F(BodiesTest, CollisionMatrixAndDisabledCollidersStopContacts) {
  auto ground = Box("Ground", {0, 0}, {20, 1});
  ground->GetGameObject().SetLayer(8);
  auto ghost = Ball("Ghost", {0, 3});
  ghost->GetGameObject().SetLayer(9);
  auto solid = Ball("Solid", {3, 3});
  PhysicsWorld::IgnoreLayerCollision(8, 9);
  EXPECT_TRUE(PhysicsWorld::GetIgnoreLayerCollision(9, 8));
  EXPECT_EQ(PhysicsWorld::GetLayerCollisionMask(8) >> 9 & 1u, 0u);
  Frames(120);
  EXPECT_LT(ghost->GetPosition().y, -5.0f);  // fell through
  EXPECT_NEAR(solid->GetPosition().y, 1.0f, 0.02f);

  // Disabling the ground drops the resting ball.
  ground->SetEnabled(false);
  Frames(30);
  EXPECT_LT(solid->GetPosition().y, 0.5f);
}

TEST_F(BodiesTest, VelocityImpulseGravityScaleAndKinematicBodies) {
  auto still = Ball("Still", {0, 0});
  still->SetGravityScale(0);
  auto pushed = Ball("Pushed", {10, 0});
  pushed->SetGravityScale(0);
  pushed->SetMass(2);
  pushed->AddForce({4, 0}, ForceMode2D::Impulse);  // 4 / 2 = 2 units per second
  EXPECT_NEAR(pushed->GetVelocity().x, 2.0f, 1e-4f);
  auto mover = Ball("Mover", {20, 0});
  mover->SetBodyType(RigidbodyType2D::Kinematic);
  mover->SetVelocity({0, 1});
  Frames(60);
  EXPECT_EQ(still->GetTransform().GetPosition(), Vector3(0, 0, 0));
  EXPECT_NEAR(pushed->GetTransform().GetPosition().x, 12.0f, 0.05f);
  EXPECT_NEAR(mover->GetTransform().GetPosition().y, 1.0f, 0.05f);
  EXPECT_NEAR(mover->GetTransform().GetPosition().x, 20.0f, 1e-5f);

  // A body set before it joins keeps its values.
  auto later = GameObject::Create("Later");
  later->SetActive(false);
  auto body = later->AddComponent<Rigidbody2D>();
  body->SetVelocity({1, 0});
  body->SetGravityScale(0);
  later->SetActive(true);
  EXPECT_NEAR(body->GetVelocity().x, 1.0f, 1e-6f);
}

TEST_F(BodiesTest, ChildCollidersRideOnTheParentBody) {
  auto body = Make<Rigidbody2D>("Vehicle", {0, 5});
  body->SetGravityScale(0);
  auto child = GameObject::Create("Turret", &body->GetTransform());
  child->GetTransform().SetLocalPosition({2, 0, 0});
  auto turret = child->AddComponent<BoxCollider2D>();
  EXPECT_EQ(turret->GetAttachedRigidbody(), body.get());
  body->SetVelocity({1, 0});
  Frames(60);
  EXPECT_NEAR(child->GetTransform().GetPosition().x, 3.0f, 0.05f);
  EXPECT_NEAR(turret->GetBounds().center.x, 3.0f, 0.05f);
  // The body leaves: the collider goes on alone, where its transform is.
  body->SetEnabled(false);
  EXPECT_EQ(turret->GetAttachedRigidbody(), nullptr);
  EXPECT_EQ(PhysicsWorld::OverlapPoint(child->GetTransform().GetPosition().XY()), turret.get());
}

// The ground's chunks change shape under bodies at rest (smoothing raises, craters cut down): a body
// asleep on a piece must wake and follow the ground either way.
TEST_F(BodiesTest, BodyAtRestFollowsTheGroundRaisedOrCutAwayUnderIt) {
  std::vector<Vector2> outline = FlatOutline(5.0f);
  auto ground = Make<PolygonCollider2D>("Ground", {0, 0});
  ground->SetPoints(outline);
  auto ball = Ball("Ball", {0, 0.6f});
  ball->GetGameObject().AddComponent<Listener>();
  for (int i = 0; i < 600 && ball->IsAwake(); ++i) Frame();
  ASSERT_FALSE(ball->IsAwake());
  EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.5f, 0.02f);
  Calls().clear();

  // The ground comes up past its old top (the pieces outgrow their place in the world).
  for (auto& point : outline)
    if (point.y > -6.0f) point.y = 0.2f;
  ground->SetPoints(outline);
  Frames(60);
  EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.7f, 0.02f);
  EXPECT_THAT(Calls(), IsEmpty());

  // Asleep again, then a bowl 2 deep is cut under it (the pieces shrink in place).
  for (int i = 0; i < 600 && ball->IsAwake(); ++i) Frame();
  ASSERT_FALSE(ball->IsAwake());
  for (auto& point : outline)
    if (point.y > -6.0f) point.y = 0.2f - 2.0f * std::max(0.0f, 1.0f - point.x * point.x / 4.0f);
  ground->SetPoints(outline);
  Frames(120);
  EXPECT_NEAR(ball->GetTransform().GetPosition().y, -1.3f, 0.05f);
  EXPECT_THAT(Calls(), ElementsAre("Ball exit Ground", "Ball enter Ground"));
}

// A rebuild that shrinks several ground polygons in place wakes every body resting on one of them,
// each reshape by its own contacts, and leaves a body asleep on a polygon left as it was.
TEST_F(BodiesTest, PolygonsShrunkInPlaceWakeTheBodiesOnThemAndNoOther) {
  std::vector<Vector2> outline = FlatOutline(20.0f);
  auto ground = Make<PolygonCollider2D>("Ground", {0, 0});
  ground->SetPoints(outline);
  auto far = Ball("Far", {-10, 0.6f});
  auto west = Ball("West", {3.5f, 0.6f});
  auto east = Ball("East", {6.5f, 0.6f});
  auto beside = Ball("Beside", {9.0f, 0.6f});
  const auto anyAwake = [&] { return far->IsAwake() || west->IsAwake() || east->IsAwake() || beside->IsAwake(); };
  for (int i = 0; i < 600 && anyAwake(); ++i) Frame();
  ASSERT_FALSE(anyAwake());

  // A flat dip from 3 to 7: the polygons under both balls shrink, the ones at 9 and -10 stay.
  for (auto& point : outline)
    if (point.y > -6.0f && point.x >= 3.0f && point.x <= 7.0f) point.y = -0.5f;
  ground->SetPoints(outline);
  Frame();
  EXPECT_TRUE(west->IsAwake());
  EXPECT_TRUE(east->IsAwake());
  EXPECT_FALSE(far->IsAwake());
  EXPECT_FALSE(beside->IsAwake());
  Frames(60);
  EXPECT_NEAR(west->GetTransform().GetPosition().y, 0.0f, 0.05f);
  EXPECT_NEAR(east->GetTransform().GetPosition().y, 0.0f, 0.05f);
  EXPECT_NEAR(beside->GetTransform().GetPosition().y, 0.5f, 0.02f);
}

// A ground change waits until something may meet it: a body asleep only if the change lies on its
// leaves (a piece it rests on), an awake one anywhere it could reach in the step.
TEST_F(BodiesTest, AGroundChangeAwayFromABodyAsleepWaitsUntilAnAwakeBodyMayReachIt) {
  std::vector<Vector2> outline = FlatOutline(20.0f);
  auto ground = Make<PolygonCollider2D>("Ground", {0, 0});
  ground->SetPoints(outline);
  auto ball = Ball("Ball", {0, 0.6f});
  for (int i = 0; i < 600 && ball->IsAwake(); ++i) Frame();
  ASSERT_FALSE(ball->IsAwake());
  const auto raise = [&](float from, float to, float dy) {
    for (auto& point : outline)
      if (point.y > -6.0f && point.x >= from && point.x <= to) point.y += dy;
    ground->SetPoints(outline);
  };
  // A bump 5 away: the ball asleep never meets it.
  raise(5.0f, 6.0f, 0.3f);
  ASSERT_NE(physics_detail::Access::PendingBoxOf(*ground), nullptr);
  Frames(30);
  EXPECT_NE(physics_detail::Access::PendingBoxOf(*ground), nullptr);
  // A ball thrown towards it: made before the step that may bring it there.
  auto thrown = Ball("Thrown", {2, 0.6f});
  thrown->SetVelocity({3, 0});
  Frame();
  EXPECT_EQ(physics_detail::Access::PendingBoxOf(*ground), nullptr);
  // A dip under the one asleep: made, and it wakes and drops into it.
  raise(-0.5f, 0.5f, -0.4f);
  Frames(60);
  EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.1f, 0.05f);

  // An arm joins the ball, reaching out over the ground: once the ball sleeps again, a bump under
  // the arm's far end lies on its leaves only, and the step must know the arm's leaf to make it.
  DestroyImmediate(thrown->GetGameObject());
  Frame();
  auto arm = GameObject::Create("Arm", &ball->GetTransform());
  arm->GetTransform().SetLocalPosition({12, 0, 0});
  arm->AddComponent<BoxCollider2D>()->SetSize({2, 0.2f});
  for (int i = 0; i < 600 && ball->IsAwake(); ++i) Frame();
  ASSERT_FALSE(ball->IsAwake());
  const float armX = arm->GetTransform().GetPosition().x;
  raise(armX - 0.5f, armX + 0.5f, 0.3f);
  ASSERT_NE(physics_detail::Access::PendingBoxOf(*ground), nullptr);
  Frame();
  EXPECT_EQ(physics_detail::Access::PendingBoxOf(*ground), nullptr);
}

// With every body asleep a step may pass Box2D by, but not what a step of a resting world must still
// do: end a contact filtered out, move a body woken, pair a collider moved beside a sleeping body.
TEST_F(BodiesTest, ARestingWorldStillEndsFilteredContactsMovesWokenBodiesAndPairsMovedColliders) {
  auto ground = Box("Ground", {0, 0}, {20, 1});
  ground->GetGameObject().SetLayer(8);
  auto ball = Ball("Ball", {0, 1.2f});
  ball->GetGameObject().SetLayer(9);
  ball->GetGameObject().AddComponent<Listener>();
  auto other = Ball("Other", {5, 1.2f});
  other->GetGameObject().AddComponent<Listener>();
  auto lid = Box("Lid", {5, 10}, {1, 1});
  for (int i = 0; i < 600 && (ball->IsAwake() || other->IsAwake()); ++i) Frame();
  ASSERT_FALSE(ball->IsAwake());
  ASSERT_FALSE(other->IsAwake());
  const Vector3 resting = ball->GetTransform().GetPosition();
  Frames(30);
  EXPECT_EQ(ball->GetTransform().GetPosition(), resting);
  Calls().clear();

  // The layers stop meeting: the resting contact ends with the next step, also when a collider moved
  // meanwhile has the step search for pairs first.
  lid->GetTransform().SetPosition({5, 12, 0});
  PhysicsWorld::IgnoreLayerCollision(8, 9);
  Frame();
  EXPECT_THAT(Calls(), ElementsAre("Ball exit Ground"));
  // Woken, it falls through.
  ball->WakeUp();
  Frames(30);
  EXPECT_LT(ball->GetTransform().GetPosition().y, resting.y - 0.5f);
  Calls().clear();

  // A collider moved onto the other ball, asleep, makes their pair in the next step though the ball
  // sleeps on; once it wakes, the two meet.
  lid->GetTransform().SetPosition({5, 1.9f, 0});
  Frame();
  EXPECT_THAT(Calls(), IsEmpty());
  other->WakeUp();
  Frame();
  EXPECT_THAT(Calls(), ElementsAre("Other enter Lid"));

  // A body joining without a collider has no proxy to wait in the move buffer: the step must still
  // see it awake once everything else sleeps again.
  DestroyImmediate(ball->GetGameObject());  // still falling through the ground
  lid->GetTransform().SetPosition({5, 12, 0});
  for (int i = 0; i < 600 && other->IsAwake(); ++i) Frame();
  ASSERT_FALSE(other->IsAwake());
  auto bare = Make<Rigidbody2D>("Bare", {-5, 5});
  Frames(30);
  EXPECT_LT(bare->GetTransform().GetPosition().y, 4.5f);
}

TEST_F(BodiesTest, SteppedRunsRepeatExactly) {
  auto run = [&] {
    SceneManager::Reset();
    PhysicsWorld::Reset();
    Time::Reset();
    FrameLoop::ResetAccumulator();
    Box("Ground", {0, 0}, {30, 1});
    Box("Ramp", {-4, 2}, {6, 0.3f})->GetTransform().SetRotation(-20);
    std::vector<std::shared_ptr<Rigidbody2D>> bodies;
    for (int i = 0; i < 6; ++i) {
      bodies.push_back(Ball("Ball" + std::to_string(i), {-6.0f + i * 0.7f, 4.0f + i * 1.1f}));
      bodies.back()->AddTorque(static_cast<float>(i), ForceMode2D::Impulse);
    }
    Frames(240);
    std::vector<float> placements;
    for (const auto& body : bodies) {
      placements.push_back(body->GetTransform().GetPosition().x);
      placements.push_back(body->GetTransform().GetPosition().y);
      placements.push_back(body->GetTransform().GetRotation());
    }
    return placements;
  };
  const auto first = run();
  const auto second = run();
  EXPECT_EQ(first, second);
}

// The step leaves out the moved static colliders that can meet no dynamic body: a run with that on is
// the same, bit for bit and event for event, as one where the world sees every move, also while the
// dynamic bodies and their fixtures change (a ball comes and goes, one turns kinematic and back, one
// gains a second collider), which the step reads from its kept list of the bodies' leaves.
TEST_F(BodiesTest, MovedStaticCollidersGiveTheSameRunWhetherOrNotFarMovesAreLeftOut) {
  struct Run {
    std::vector<float> placements;
    std::vector<std::string> calls;
  };
  auto run = [&](bool drop) {
    SceneManager::Reset();
    PhysicsWorld::Reset();
    Time::Reset();
    FrameLoop::ResetAccumulator();
    Calls().clear();
    physics_detail::Access::SetDropStaticMoves(drop);
    Box("Ground", {0, 0}, {40, 1});
    std::vector<std::shared_ptr<Rigidbody2D>> balls;
    for (int i = 0; i < 4; ++i) {
      balls.push_back(Ball("Ball" + std::to_string(i), {-6.0f + 4.0f * i, 2.0f + 0.5f * i}));
      balls.back()->GetGameObject().AddComponent<Listener>();
    }
    // A blade that sweeps along the ground through the balls (the first two kept awake, the others
    // left to sleep), a box that swings far from them, and a lid that drops now and then onto the
    // third ball.
    auto blade = Box("Blade", {-14, 0.9f}, {0.4f, 0.8f});
    auto far = Box("Far", {0, 12}, {1, 1});
    auto lid = Box("Lid", {2, 6}, {1.2f, 0.3f});
    lid->GetGameObject().AddComponent<Listener>();
    Run out;
    std::shared_ptr<Rigidbody2D> late;
    for (int frame = 0; frame < 600; ++frame) {
      if (frame == 150) late = Ball("Late", {0.0f, 1.0f});  // on the ground at once, far from the others
      if (frame == 250) balls[3]->SetBodyType(RigidbodyType2D::Kinematic);
      if (frame == 300) balls[2]->GetGameObject().AddComponent<BoxCollider2D>()->SetSize({1.2f, 1.2f});
      if (frame == 350) balls[3]->SetBodyType(RigidbodyType2D::Dynamic);
      if (frame == 420) {
        out.placements.push_back(late->GetTransform().GetPosition().x);
        DestroyImmediate(late->GetGameObject());
      }
      blade->GetTransform().SetPosition({-14.0f + 0.05f * frame, 0.9f, 0});
      far->GetTransform().SetPositionAndRotation({8.0f * std::sin(frame * 0.1f), 12.0f, 0}, frame * 3.0f);
      const bool down = frame % 120 >= 100;
      lid->GetTransform().SetPosition({2, down ? 1.55f : 6.0f, 0});
      balls[0]->WakeUp();
      balls[1]->WakeUp();
      Frame();
      if (frame % 10 == 0)
        for (const auto& ball : balls) {
          out.placements.push_back(ball->GetTransform().GetPosition().x);
          out.placements.push_back(ball->GetTransform().GetPosition().y);
          out.placements.push_back(ball->GetTransform().GetRotation());
          out.placements.push_back(ball->IsAwake() ? 1.0f : 0.0f);
        }
    }
    out.calls = Calls();
    physics_detail::Access::SetDropStaticMoves(true);
    return out;
  };
  const Run seen = run(false);
  const Run dropped = run(true);
  // The scene does what it is for: the blade meets and pushes balls, and some sleep.
  EXPECT_NE(std::find(seen.calls.begin(), seen.calls.end(), "Ball0 enter Blade"), seen.calls.end());
  EXPECT_NE(std::find(seen.placements.begin(), seen.placements.end(), 0.0f), seen.placements.end());
  EXPECT_EQ(dropped.placements, seen.placements);
  EXPECT_EQ(dropped.calls, seen.calls);
}

// A collider without a body that its transform moves a little every frame (a shell, a tank driving):
// its broad-phase leaf reaches ahead along its moves, so it is put back in the tree only now and then,
// never where it would leave the collider outside its leaf; a jump gets no room ahead.
TEST_F(BodiesTest, AColliderMovedByItsTransformKeepsItsLeafAheadOfItAndIsFoundWhereItIs) {
  auto shell = Box("Shell", {0, 5}, {0.6f, 0.6f});
  const auto leaf = [&] {
    const b2Fixture* fixture = *physics_detail::Access::FixturesOf(*shell).begin();
    const auto& proxy = *reinterpret_cast<const b2FixtureProxy*>(&fixture->GetAABB(0));
    return physics_detail::Access::BodyOf(*shell)->GetWorld()->GetContactManager().m_broadPhase.GetFatAABB(
        proxy.proxyId);
  };
  Frame();
  int replaced = 0;
  b2AABB last = leaf();
  for (const float step : {0.05f, 0.5f}) {
    SCOPED_TRACE(step);
    replaced = 0;
    for (int move = 1; move <= 40; ++move) {
      const float x = shell->GetTransform().GetPosition().x + step;
      shell->GetTransform().SetPosition({x, 5, 0});
      Frame();
      EXPECT_EQ(PhysicsWorld::OverlapPoint({x + 0.25f, 5.0f}), shell.get());
      EXPECT_EQ(PhysicsWorld::OverlapPoint({x - 0.35f, 5.0f}), nullptr);
      const b2AABB now = leaf();
      ASSERT_LE(now.lowerBound.x, x - 0.3f);
      ASSERT_GE(now.upperBound.x, x + 0.3f);
      if (now.lowerBound.x != last.lowerBound.x || now.upperBound.x != last.upperBound.x) ++replaced;
      last = now;
    }
    // About every fourth move at most; Box2D's own moves put it back at every third move of 0.05 and at
    // every move of 0.5.
    EXPECT_LE(replaced, 10);
  }
  // A jump: the leaf is the box (with the polygon's skin) and its margin, with no room ahead.
  shell->GetTransform().SetPosition({60, 5, 0});
  Frame();
  const float reach = 0.3f + b2_polygonRadius + b2_aabbExtension;
  EXPECT_NEAR(leaf().upperBound.x, 60.0f + reach, 1e-4f);
  EXPECT_NEAR(leaf().lowerBound.x, 60.0f - reach, 1e-4f);
}

// A platform slid under a falling ball by its transform catches it, and leaves it to fall once it slides
// away again.
TEST_F(BodiesTest, APlatformItsTransformSlidesUnderAFallingBallCatchesIt) {
  PhysicsWorld::SetGravity({0, -10});
  auto ball = Ball("Ball", {0, 4});
  auto platform = Box("Platform", {-4, 0}, {3, 0.5f});
  for (int frame = 0; frame < 120; ++frame) {
    platform->GetTransform().SetPosition({std::min(-4.0f + 0.1f * frame, 0.0f), 0, 0});
    Frame();
  }
  EXPECT_NEAR(ball->GetTransform().GetPosition().y, 0.75f, 0.05f);
  EXPECT_NEAR(ball->GetTransform().GetPosition().x, 0.0f, 0.05f);
  for (int frame = 0; frame < 120; ++frame) {
    platform->GetTransform().SetPosition({0.1f * frame, 0, 0});
    ball->WakeUp();
    Frame();
  }
  EXPECT_LT(ball->GetTransform().GetPosition().y, -2.0f);
}

}  // namespace
}  // namespace quillmoor::engine::testing
