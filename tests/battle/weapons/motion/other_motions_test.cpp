/*
 * Drives weapon motions and activators by hand in fixed steps of 0.02 s over a flat ground and
 * checks where, when and how fast they go. The fixture resets the engine's global state around
 * each test and keeps the ground, resolver, wind and shot behind the shared component data. A test
 * makes its components, gives them settings and bonuses, calls Initialize with that data, then
 * Launch for a motion, and only then steps them. Results are read from the component itself, its
 * transform or the listeners a test adds.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "battle/level/wind_power_calculator.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/weapons/activators/activators.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/motion/arc_motion.h"
#include "battle/weapons/motion/homing_motion.h"
#include "battle/weapons/motion/instant_motions.h"
#include "battle/weapons/motion/register_motion_components.h"
#include "battle/weapons/motion/sin_motion.h"
#include "battle/weapons/motion/spline_motions.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/tween/tween.h"
#include "motion_test_support.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;

constexpr float kDt = testing::kStep;

// Leaves the activation distance empty unless a test passes one, as the distance activator tests
// do. A gravity of 0 keeps a level launch level, so that distance is simply speed times time.
settings::ExternalWeaponSettings Remote(float gravity, float maxSpeed, std::optional<float> activation = {}) {
  settings::ExternalWeaponSettings s;
  s.SetId("shell");
  s.GravityJson = gravity;
  s.MaxSpeedJson = maxSpeed;
  s.ActivationDistanceJson = activation;
  return s;
}

WeaponBonus DistanceBonus(float multiplier) {
  WeaponBonus bonus("shell");
  bonus.SetShotDistanceRangeBonusMultiplier(multiplier);
  return bonus;
}

// data_ takes the addresses of wind_ and resolver_, so both have to live as long as a component
// initialised with it is in use.
class OtherMotionsTest : public ::testing::Test {
 public:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(kDt);
    engine::FrameLoop::ResetAccumulator();
    engine::Tweens::KillAll();
    RegisterMotionComponents();
    resolver_.Initialize(ground_.spline, foundation::Bounds{{-100, -50, -10}, {100, 50, 10}});
    data_.WindPowerCalculator = &wind_;
    data_.MotionResolver = &resolver_;
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
  }

  template <class T>
  std::shared_ptr<T> Make(Vector2 at = {}) {
    auto object = engine::GameObject::Create("Weapon");
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    return object->AddComponent<T>();
  }

  // The shot whose current iteration carries `payload`.
  void ShotWith(PayloadPtr payload) {
    // Replaces the shot in data_, so it has to come before the Initialize that is meant to see the
    // payload. A null payload is allowed and gives a shot without a target.
    auto shot = std::make_shared<ShotData>(nullptr, "shell", 1, nullptr, 100, std::nullopt, std::nullopt, false);
    shot->AddIteration(std::make_shared<ShotIterationData>(nullptr, Vector2{}, Vector2{0, 1}, 1, 2000, payload));
    data_.ShotData = shot;
  }

  // One fixed step in the order a motion needs: the new velocity gives the translation, and the
  // translation moves the position. Moving first would use the translation of the step before.
  static void Step(IMotion& motion) {
    motion.UpdateVelocity(kDt);
    motion.UpdateTranslation(kDt);
    motion.UpdatePosition(kDt);
    motion.UpdateRotation(kDt);
  }

  testing::Ground ground_{{{-100, 0}, {100, 0}}};
  terrain::MotionResolver resolver_;
  level::WindPowerCalculator wind_;
  WeaponComponentData data_;
};

// Launched straight up at a point to its right, the missile turns right over several steps and
// keeps flying at the point; a plain arc launched alike never leaves x = 0.
TEST_F(OtherMotionsTest, HomingLaunchedUpTurnsTowardATargetOnItsRight) {
  ShotWith(std::make_shared<PositionPayload>(Vector2{40, 20}));
  auto homing = Make<HomingMotion>({0, 1});
  homing->SetExternalSettings(Remote(0.0f, 20.0f));
  homing->Initialize(data_);
  homing->Launch({0, 1});
  float previousAngle = 90.0f;
  int turningSteps = 0;
  // 60 steps are 1.2 s, or 24 units at speed 20, while the target is about 44 units away, so the
  // missile is still on its way when it is checked.
  for (int i = 0; i < 60; ++i) {
    Step(*homing);
    const float angle = homing->VelocityAngle();
    if (angle < previousAngle - 1e-4f) ++turningSteps;
    previousAngle = angle;
  }
  EXPECT_GT(turningSteps, 5);
  const Vector2 at = homing->GetTransform().GetPosition().XY();
  EXPECT_GT(at.x, 1.0f);
  const Vector2 toTarget = Vector2{40, 20} - at;
  const Vector2 v = homing->Velocity();
  const float cosine = (v.x * toTarget.x + v.y * toTarget.y) / (v.Magnitude() * toTarget.Magnitude());
  EXPECT_GT(cosine, 0.95f);
  // Gravity off: the turn keeps the speed.
  EXPECT_NEAR(v.Magnitude(), 20.0f, 1e-3f);
}

// The payload decides the target: a destroyed collider or no payload is refused at Initialize.
TEST_F(OtherMotionsTest, HomingRefusesAPayloadWithoutTarget) {
  auto target = engine::GameObject::Create("Target");
  auto collider = target->AddComponent<engine::CircleCollider2D>();
  ShotWith(std::make_shared<ColliderPayload>(collider));
  // The test still holds the collider's shared pointer, so the refusal has to come from the
  // destroyed state and not from a null pointer.
  engine::DestroyImmediate(*target);
  auto homing = Make<HomingMotion>();
  homing->SetExternalSettings(Remote(-10.0f, 20.0f));
  EXPECT_THROW(homing->Initialize(data_), WeaponException);
  ShotWith(nullptr);
  EXPECT_THROW(homing->Initialize(data_), WeaponException);
  EXPECT_THROW((void)homing->TrajectoryViewType(), WeaponException);
}

// A crawler of distance 20 at speed 10 reaches its distance after a little over 2 s; a distance
// bonus of 0.5 makes it 30 units (a little over 3 s).
TEST_F(OtherMotionsTest, CrawlerReachesItsDistance) {
  for (const float bonus : {0.0f, 0.5f}) {
    SCOPED_TRACE(bonus);
    auto crawler = Make<SplineMotion>({-50, 3});
    crawler->SetSpeed(10.0f);
    crawler->SetDistance(20.0f);
    crawler->SetExternalSettings(Remote(-10, 10));
    crawler->ApplyBonus(DistanceBonus(bonus));
    crawler->Initialize(data_);
    std::optional<float> reachedAt;
    std::optional<Vector2> reachedPoint;
    crawler->OnDistanceReached().AddListener([&](const ContactData& contact) {
      if (!reachedPoint) reachedPoint = contact.Point();
    });
    crawler->Launch({1, 0});
    // 400 steps are 8 s, far beyond the 3 s expected at most, so a crawler that never arrives ends
    // the loop and fails the assertion below.
    for (int i = 1; i <= 400 && !reachedPoint; ++i) {
      Step(*crawler);
      if (reachedPoint) reachedAt = i * kDt;
    }
    ASSERT_TRUE(reachedAt.has_value());
    // Distance over speed: 20 / 10 = 2 s, or 30 / 10 = 3 s with the bonus. The event must come
    // after that time but within 0.05 s, which is two and a half steps.
    const float expected = 2.0f * (1.0f + bonus);
    EXPECT_GT(*reachedAt, expected);
    EXPECT_LT(*reachedAt, expected + 0.05f);
    // On the flat ground, the distance travelled along it.
    EXPECT_NEAR(reachedPoint->x, -50.0f + 20.0f * (1.0f + bonus), 0.3f);
    EXPECT_NEAR(reachedPoint->y, 0.0f, 1e-3f);
    crawler->Deinitialize();
  }
}

// Legs of 5 and 10: five units one way, ten back, then the completion and on it goes.
TEST_F(OtherMotionsTest, CyclicCrawlerTurnsAtTheEndOfEachLeg) {
  auto crawler = Make<CyclicSplineMotion>({0, 0});
  crawler->SetIterationDistances({5.0f, 10.0f});
  crawler->SetSpeed(10.0f);
  crawler->Initialize(data_);
  const float start = crawler->SplinePosition();
  int completed = 0;
  crawler->OnMotionCompleted().AddListener([&]() { ++completed; });
  crawler->Launch({1, 0});
  float furthest = start;
  // 1.2 s at speed 10 is 12 units: 5 out and 7 back. The furthest point is then 5 from the start
  // and the speed is already negative, with 3 units of the second leg left.
  for (int i = 0; i < 60; ++i) {
    Step(*crawler);
    furthest = std::max(furthest, crawler->SplinePosition());
  }
  EXPECT_NEAR(furthest - start, 5.0f, 0.3f);
  EXPECT_LT(crawler->DirectionalSpeed(), 0.0f);
  for (int i = 0; i < 120 && completed == 0; ++i) Step(*crawler);
  EXPECT_EQ(completed, 1);
  // 5 - 10 = -5: the second leg is measured from the turn, not from the start.
  EXPECT_NEAR(crawler->SplinePosition() - start, -5.0f, 0.4f);
  const float afterCompletion = crawler->SplinePosition();
  for (int i = 0; i < 10; ++i) Step(*crawler);
  EXPECT_LT(crawler->SplinePosition(), afterCompletion);
  EXPECT_EQ(completed, 1);
  crawler->SetIterationDistances({});
  EXPECT_THROW(crawler->Initialize(data_), WeaponException);
}

// Placed at its contact target at launch and never moved; its translation is refused.
TEST_F(OtherMotionsTest, TeleportAppearsAtItsTarget) {
  auto teleport = Make<TeleportMotion>({1, 1});
  teleport->Initialize(data_);
  // Has to be set before Launch, which is the call that moves the object there.
  teleport->SetContactTarget(ContactData({12, 3}));
  int launched = 0;
  teleport->OnLaunch().AddListener([&]() { ++launched; });
  teleport->Launch({1, 0});
  EXPECT_EQ(launched, 1);
  for (int i = 0; i < 10; ++i) Step(*teleport);
  EXPECT_EQ(teleport->GetTransform().GetPosition().XY(), (Vector2{12, 3}));
  EXPECT_EQ(teleport->Velocity(), Vector2{});
  EXPECT_THROW(teleport->CalculateTranslation({1, 1}), WeaponException);
}

// The weave crosses the arc and differs between launches (random phase); aiming ignores it.
TEST_F(OtherMotionsTest, SineWeavesAroundItsArc) {
  auto sine = Make<SinMotion>();
  sine->SetExternalSettings(Remote(0.0f, 1.0f));
  sine->ApplyBonus(DistanceBonus(0.0f));
  sine->Initialize(data_);
  sine->Launch({1, 0});
  // Launch draws a random phase, so the seed is fixed after it to make the count below repeatable.
  sine->SetSineSeed(0.0f);
  int crossings = 0;
  float previous = 0.0f;
  for (int i = 0; i < 200; ++i) {
    Step(*sine);
    const float sideways = sine->SineVelocity().y;
    if (i > 0 && (sideways > 0) != (previous > 0)) ++crossings;
    previous = sideways;
    EXPECT_NEAR(sine->SineVelocity().x, 0.0f, 1e-3f);  // perpendicular to a level arc
  }
  // 4 s at a period of 2π / 5 ≈ 1.26 s: about six sign changes.
  EXPECT_GE(crossings, 5);
  EXPECT_LE(crossings, 8);
  EXPECT_FLOAT_EQ(sine->InitialSpeed(), 150.0f);
}

// An arc at 30 u/s with an activation distance of 60 raises after about 2 s and in every step on.
TEST_F(OtherMotionsTest, DistanceActivatorRaisesAfterItsDistance) {
  auto arc = Make<ArcMotion>();
  arc->SetExternalSettings(Remote(0.0f, 30.0f));
  arc->Initialize(data_);
  auto activator = arc->GetGameObject().AddComponent<DistanceActivator>();
  activator->SetMotion(arc);
  activator->SetExternalSettings(Remote(0.0f, 30.0f, 60.0f));
  activator->ApplyBonus(DistanceBonus(0.0f));
  activator->Initialize(data_);
  std::vector<int> raisedAt;
  activator->OnActivatedWithContactData().AddListener([&](const ContactData&) { raisedAt.push_back(0); });
  arc->Launch({1, 0});
  int first = -1;
  // Each step covers 30 * 0.02 = 0.6 units, so 60 units take about 100 steps, and 110 leave about
  // ten more in which it has to raise again.
  for (int i = 1; i <= 110; ++i) {
    arc->UpdateVelocity(kDt);
    arc->UpdateTranslation(kDt);
    const std::size_t before = raisedAt.size();
    // Runs once the step's velocity and translation are known but before the position moves, which
    // is why the fixture's Step is not used here.
    activator->CustomFixedUpdate(kDt);
    if (first < 0 && raisedAt.size() > before) first = i;
    arc->UpdatePosition(kDt);
  }
  EXPECT_NEAR(first * kDt, 2.0f, 0.03f);
  // Counts both ends: with a first raise in step 100, steps 100 to 110 give 11.
  EXPECT_EQ(static_cast<int>(raisedAt.size()), 110 - first + 1);
  activator->SetIsActive(false);
  activator->CustomFixedUpdate(kDt);
  EXPECT_EQ(static_cast<int>(raisedAt.size()), 110 - first + 1);
}

// A distance activator measures whichever motion it is given, as it is given: another motion, a
// component that is no motion, and a motion destroyed each read as they would on their own.
TEST_F(OtherMotionsTest, DistanceActivatorFollowsTheMotionItIsGiven) {
  auto slow = Make<ArcMotion>();
  slow->SetExternalSettings(Remote(0.0f, 30.0f));
  slow->Initialize(data_);
  slow->Launch({1, 0});
  auto fast = Make<ArcMotion>();
  fast->SetExternalSettings(Remote(0.0f, 60.0f));
  fast->Initialize(data_);
  fast->Launch({0, 1});
  auto activator = slow->GetGameObject().AddComponent<DistanceActivator>();
  // The steps below add up to 10.8 units, so the activation distance of 1000 is never reached.
  activator->SetExternalSettings(Remote(0.0f, 30.0f, 1000.0f));
  activator->ApplyBonus(DistanceBonus(0.0f));
  activator->Initialize(data_);
  const std::shared_ptr<engine::Component> notAMotion = activator;
  // Hides the fixture's Step in this test. The motions are launched but not stepped, so each keeps
  // the velocity read into the table.
  struct Step {
    const char* name;
    std::shared_ptr<engine::Component> motion;
    float speed;
  };
  const Step steps[] = {
      {"slow", slow, slow->Velocity().Magnitude()},   {"fast", fast, fast->Velocity().Magnitude()},
      {"not a motion", notAMotion, 0.0f},             {"slow again", slow, slow->Velocity().Magnitude()},
      {"none", nullptr, 0.0f},                        {"fast again", fast, fast->Velocity().Magnitude()},
  };
  float expected = 0.0f;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    activator->SetMotion(step.motion);
    for (int i = 0; i < 3; ++i) {
      activator->CustomFixedUpdate(kDt);
      // The sum runs on across the table because a new motion does not reset the distance: slow
      // adds 3 * 30 * 0.02 = 1.8, fast adds 3.6, and null or a component that is no motion adds 0.
      expected += step.speed * kDt;
      EXPECT_FLOAT_EQ(activator->DistanceCovered(), expected);
    }
  }
  // fast is the motion in use at this point; once destroyed it adds nothing, even though the test
  // still holds its pointer.
  engine::DestroyImmediate(fast->GetGameObject());
  activator->CustomFixedUpdate(kDt);
  EXPECT_FLOAT_EQ(activator->DistanceCovered(), expected);
}

// The authored ignore list survives Deinitialize: the second use of a pooled weapon ignores the
// same collider as the first.
TEST_F(OtherMotionsTest, HomingActivatorKeepsItsAuthoredIgnoreList) {
  // The decoy is nearer, 2 units against 8, and both lie within the radius of 20, so only the
  // ignore list keeps it from being chosen.
  auto decoy = engine::GameObject::Create("Decoy");
  decoy->GetTransform().SetPosition({2, 0, 0});
  auto decoyCollider = decoy->AddComponent<engine::CircleCollider2D>();
  auto target = engine::GameObject::Create("Target");
  target->GetTransform().SetPosition({8, 0, 0});
  auto targetCollider = target->AddComponent<engine::CircleCollider2D>();
  engine::PhysicsWorld::SyncTransforms();
  auto activator = Make<HomingActivator>({0, 0});
  activator->SetSelection(HomingTargetSelectionType::Any);
  activator->SetActivationRadius(20.0f);
  activator->AddAuthoredIgnoredCollider(decoyCollider);
  ShotWith(nullptr);
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    activator->Initialize(data_);
    engine::Collider2D* found = nullptr;
    const int id = activator->OnActivated().AddListener([&](const ContactData& contact) {
      auto* payload = dynamic_cast<const ColliderPayload*>(contact.Payload().get());
      found = payload != nullptr ? payload->TargetCollider() : nullptr;
    });
    activator->CustomFixedUpdate(kDt);
    EXPECT_EQ(found, targetCollider.get());
    // The listener refers to found, which ends with this pass of the loop, so it must be removed
    // before the next use.
    activator->OnActivated().RemoveListener(id);
    activator->Deinitialize();
  }
}

// A periodic activator with a repeat time that is not positive is refused instead of looping.
TEST_F(OtherMotionsTest, PeriodicActivatorRefusesANonPositiveRepeatTime) {
  auto periodic = Make<PeriodicActivator>();
  EXPECT_THROW(periodic->SetRepeatTime(0.0f), std::invalid_argument);
  EXPECT_THROW(periodic->SetRepeatTime(-1.0f), std::invalid_argument);
  periodic->SetRepeatTime(0.1f);
  periodic->SetStartTimerOnInitialization(true);
  int fired = 0;
  periodic->OnActivated().AddListener([&]() { ++fired; });
  periodic->Initialize(data_);
  // 26 steps are 0.52 s, enough for five repeats of 0.1 s; four are accepted too, as rounding may
  // push the last one out.
  for (int i = 0; i < 26; ++i) engine::FrameLoop::Step(kDt);
  EXPECT_GE(fired, 4);
  EXPECT_LE(fired, 5);
  periodic->Deinitialize();
  const int afterTeardown = fired;
  for (int i = 0; i < 20; ++i) engine::FrameLoop::Step(kDt);
  EXPECT_EQ(fired, afterTeardown);
}

}  // namespace
}  // namespace quillmoor::weapons
