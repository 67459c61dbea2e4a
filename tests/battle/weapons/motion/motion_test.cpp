/*
 * Flies the weapon motions in a small engine scene and compares where they end up with hand-worked
 * numbers, or with a second motion flown beside them. A flight goes through a fixed life: remote
 * settings, a bonus if there is one, Initialize with the fixture's shared data, Launch with an
 * aim, then fixed steps. MotionTest puts the engine's global scene, clock, frame loop and tweens
 * back to a clean state around a test, and several table tests call its SetUp again between cases.
 * ShiftedArcTest drives its flights through the frame loop instead of stepping by hand, because
 * the shift is a tween that advances per frame.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/level/wind_power_calculator.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/motion/arc_motion.h"
#include "battle/weapons/motion/arc_trajectory.h"
#include "battle/weapons/motion/backflip_motion.h"
#include "battle/weapons/motion/register_motion_components.h"
#include "battle/weapons/motion/shifted_arc_motion.h"
#include "battle/weapons/motion/sin_motion.h"
#include "battle/weapons/motion/straight_motion.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "motion_test_support.h"
#include "settings/conventions/settings_conventions.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

using engine::Vector2;
using engine::Vector3;

// Step and frame counts below rely on this being 0.02 s: 50 steps at speed 18 are expected to
// cover 18 units. Another step length would need new counts.
constexpr float kDt = testing::kStep;

// An empty optional stands for a value absent from the remote record, which differs from a zero:
// absent values end in the record's own exception, a zero speed in a WeaponException. The
// activation distance is what StraightMotion reports as its MaxDistance.
settings::ExternalWeaponSettings Settings(std::optional<float> gravity, std::optional<float> maxSpeed,
                                          std::optional<float> speed = std::nullopt,
                                          std::optional<float> activationDistance = std::nullopt) {
  settings::ExternalWeaponSettings s;
  s.SetId("shell");
  s.GravityJson = gravity;
  s.MaxSpeedJson = maxSpeed;
  s.SpeedJson = speed;
  s.ActivationDistanceJson = activationDistance;
  return s;
}

// The multiplier is a share added to the base value: 0.1 turns 50 into 55, and −1 cancels it to 0.
// The id is the same "shell" that Settings gives its record.
WeaponBonus DistanceBonus(float multiplier) {
  WeaponBonus bonus("shell");
  bonus.SetShotDistanceRangeBonusMultiplier(multiplier);
  return bonus;
}

// Make has to stay public: the table in UnusableRemoteSpeedsAreRefused calls it through a
// MotionTest&, and C++ does not let a derived test reach protected members through a reference to
// its base.
class MotionTest : public ::testing::Test {
 public:
  // Also called by hand in the middle of table tests, so it must bear being run repeatedly. It
  // renews the engine's globals but not the fixture's members: wind_ keeps its last setting and
  // data_ keeps all but the wind pointer written here.
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(kDt);
    engine::FrameLoop::ResetAccumulator();
    engine::Tweens::KillAll();
    // Templates name their components by type, so the types must be registered before a test
    // deserializes one.
    RegisterMotionComponents();
    data_.WindPowerCalculator = &wind_;
  }
  void TearDown() override {
    // Tweens go first, while the components they write to are still in the scene.
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }

  // Returns just the component; its object is reached through GetTransform. The position is set
  // before the component is added, so the motion starts out already in place.
  template <class T>
  std::shared_ptr<T> Make(Vector2 at = {}) {
    auto object = engine::GameObject::Create("Weapon");
    object->GetTransform().SetPosition({at.x, at.y, 0.0f});
    return object->AddComponent<T>();
  }

  // One fixed step as the weapon's holder runs it for a single motion.
  static void Step(IMotion& motion, int steps = 1) {
    for (int i = 0; i < steps; ++i) {
      // The order matters: translation is worked out from the velocity just updated, position
      // moves by that translation, and rotation comes last so that it can follow the new velocity.
      motion.UpdateVelocity(kDt);
      motion.UpdateTranslation(kDt);
      motion.UpdatePosition(kDt);
      motion.UpdateRotation(kDt);
    }
  }

  static Vector2 PositionOf(const engine::Component& component) { return component.GetTransform().GetPosition().XY(); }

  // Owned by the fixture and handed to the motions as a plain pointer in data_, so a test changes
  // the wind by changing this object.
  level::WindPowerCalculator wind_;
  WeaponComponentData data_;
};

// Gravity −20, maximum speed 50, aim (0.6, 0.8): the offsets at t = 1 and t = 2, with and without
// wind. A simulated flight must land within one step's travel of the closed form.
TEST_F(MotionTest, ArcFlightFollowsGravityAndWind) {
  struct Case {
    bool hasWind;
    float seconds;
    Vector2 offset;
  };
  // The start velocity is 50 · (0.6, 0.8) = (30, 40). After 2 s without wind, x is 30 · 2 = 60 and
  // y is 40 · 2 − ½ · 20 · 2² = 40; the wind then adds 1.5 · 2² = 6, giving 66.
  const Case cases[] = {
      {false, 1.0f, {30, 30}},
      {false, 2.0f, {60, 40}},
      // Wind power 3 drifts the arc by 1.5 t² to the right.
      {true, 1.0f, {31.5f, 30}},
      {true, 2.0f, {66, 40}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.seconds) + (c.hasWind ? " s, windy" : " s, calm"));
    SetUp();
    // Set in every case, calm ones included, because SetUp does not clear the wind left by the
    // case before.
    wind_.SetWind(c.hasWind, 3.0f);
    auto arc = Make<ArcMotion>({5, 7});
    arc->SetExternalSettings(Settings(-20.0f, 50.0f));
    arc->Initialize(data_);
    arc->Launch({0.6f, 0.8f});
    // Rounded, not truncated: the float quotient may fall just under a whole number, and a cast
    // alone would then drop a step.
    Step(*arc, static_cast<int>(std::lround(c.seconds / kDt)));

    const Vector2 flown = PositionOf(*arc) - Vector2{5, 7};
    // One step at full speed covers 50 · 0.02 = 1 unit. Advancing the velocity once per step can
    // put the flight about ½ · 20 · 2 · 0.02 = 0.4 off the closed form after 2 s, which fits
    // within this.
    const float stepTravel = 50.0f * kDt;
    EXPECT_LT((flown - c.offset).Magnitude(), stepTravel) << flown.x << ", " << flown.y;

    // The prediction leaves the wind out unless it is passed as the additional force.
    const Vector3 calm = arc->PredictTrajectoryAtTime(c.seconds, {0.6f, 0.8f}, {});
    const Vector3 windy = arc->PredictTrajectoryAtTime(c.seconds, {0.6f, 0.8f}, arc->WindVector());
    const Vector3 expected = c.hasWind ? windy : calm;
    EXPECT_NEAR(expected.x, c.offset.x, 1e-3f);
    EXPECT_NEAR(expected.y, c.offset.y, 1e-3f);
    // The calm prediction must stay free of wind even while the wind blows: at 2 s it gives 66 − 6
    // = 60, not 66.
    EXPECT_NEAR(calm.x, c.offset.x - (c.hasWind ? 1.5f * c.seconds * c.seconds : 0.0f), 1e-3f);
  }
}

TEST_F(MotionTest, ArcTurnsUpAlongItsVelocityAndReportsItsContract) {
  auto arc = Make<ArcMotion>();
  arc->SetExternalSettings(Settings(-20.0f, 50.0f));
  arc->Initialize(data_);
  int launches = 0;
  arc->OnLaunch().AddListener([&] { ++launches; });
  arc->Launch({0.6f, 0.8f});
  EXPECT_EQ(launches, 1);
  EXPECT_EQ(arc->TrajectoryViewType(), TrajectoryViewType::Dotty);
  EXPECT_FLOAT_EQ(arc->InitialSpeed(), 50.0f);
  EXPECT_FLOAT_EQ(arc->Gravity().y, -20.0f);
  EXPECT_TRUE(arc->IsRequireAiming());
  EXPECT_NEAR(arc->VelocityAngle(), std::atan2(0.8f, 0.6f) * 180.0f / 3.14159265f, 1e-3f);

  // 150 steps are 3 s, so the vertical speed goes from 40 to 40 − 20 · 3 = −20. The up axis must
  // follow the velocity downwards too, not just at launch.
  Step(*arc, 150);  // past the top at t = 1.6 s
  const Vector2 v = arc->Velocity();
  const Vector3 up = arc->GetTransform().GetUp();
  EXPECT_LT(v.y, 0.0f);  // falling by now
  EXPECT_NEAR(up.x, v.x / v.Magnitude(), 1e-4f);
  EXPECT_NEAR(up.y, v.y / v.Magnitude(), 1e-4f);
  // Translation still holds the last step's move, which is the current velocity times the step
  // length.
  EXPECT_FLOAT_EQ(arc->Translation().x, v.x * kDt);

  arc->ResetRotation();
  EXPECT_FLOAT_EQ(arc->GetTransform().GetRotation(), 0.0f);
}

TEST_F(MotionTest, StraightMotionKeepsItsVelocityAndLaunchRotation) {
  auto straight = Make<StraightMotion>({1, 2});
  straight->SetExternalSettings(Settings(std::nullopt, std::nullopt, 30.0f, 40.0f));
  straight->Initialize(data_);
  // (3, 4) has length 5, so the direction is (0.6, 0.8) and speed 30 gives (18, 24). Without
  // normalizing, the shot would fly five times too fast.
  straight->Launch({3.0f, 4.0f});  // not a unit vector: only its direction counts
  EXPECT_FLOAT_EQ(straight->Velocity().x, 18.0f);
  EXPECT_FLOAT_EQ(straight->Velocity().y, 24.0f);
  const float launchRotation = straight->GetTransform().GetRotation();
  EXPECT_NEAR(straight->GetTransform().GetUp().x, 0.6f, 1e-5f);

  Step(*straight, 50);
  EXPECT_FLOAT_EQ(straight->Velocity().x, 18.0f);
  EXPECT_FLOAT_EQ(straight->Velocity().y, 24.0f);
  EXPECT_FLOAT_EQ(straight->Gravity().y, 0.0f);
  EXPECT_NEAR(PositionOf(*straight).x, 1.0f + 18.0f, 1e-3f);
  EXPECT_NEAR(PositionOf(*straight).y, 2.0f + 24.0f, 1e-3f);
  EXPECT_FLOAT_EQ(straight->GetTransform().GetRotation(), launchRotation);

  EXPECT_EQ(straight->TrajectoryViewType(), TrajectoryViewType::Linear);
  EXPECT_FLOAT_EQ(straight->InitialSpeed(), 30.0f);
  // The straight preview treats time as a share of the distance, not as seconds at Speed: 0.6 · 40
  // · 0.5 = 12. The large added force must leave no trace in the result.
  const Vector3 predicted = straight->PredictTrajectoryAtTime(0.5f, {0.6f, 0.8f}, {100.0f, 100.0f});
  EXPECT_FLOAT_EQ(predicted.x, 12.0f);  // aim × MaxDistance × t
  EXPECT_FLOAT_EQ(predicted.y, 16.0f);
  EXPECT_FLOAT_EQ(straight->CalculateTranslation({10.0f, 0.0f}).x, 10.0f * kDt);
}

TEST_F(MotionTest, DistanceBonusGrowsAFreshRemoteValueAtEveryUse) {
  auto arc = Make<ArcMotion>();
  auto straight = Make<StraightMotion>();
  const WeaponBonus bonus = DistanceBonus(0.1f);
  // The second round repeats what a reused weapon goes through. Applying the settings must replace
  // the earlier boosted value; if the bonus built up, the arc would launch at 50 · 1.1 · 1.1 =
  // 60.5 instead of 55.
  for (int use = 0; use < 2; ++use) {
    arc->SetExternalSettings(Settings(-20.0f, 50.0f));
    arc->ApplyBonus(bonus);
    straight->SetExternalSettings(Settings(std::nullopt, std::nullopt, 30.0f, 40.0f));
    straight->ApplyBonus(bonus);
  }
  arc->Initialize(data_);
  arc->Launch({1.0f, 0.0f});
  EXPECT_FLOAT_EQ(arc->Velocity().x, 55.0f);
  EXPECT_FLOAT_EQ(straight->MaxDistance(), 44.0f);
  EXPECT_FLOAT_EQ(straight->Speed(), 30.0f);
}

// A motion's preview answers a run of times with the very points it gives one time at a time, with
// and without an added force, for every motion that makes one.
TEST_F(MotionTest, APreviewsRunOfPointsIsItsPointsOneByOne) {
  // Speed is left out on purpose of the table: the straight preview has to be built from the
  // activation distance without it.
  const settings::ExternalWeaponSettings settings = Settings(-9.81f, 37.5f, std::nullopt, 14.0f);
  const WeaponBonus bonus = DistanceBonus(0.2f);
  struct Case {
    const char* name;
    std::shared_ptr<const ITrajectoryPredictable> preview;
  };
  const Case cases[] = {
      {"arc", Make<ArcMotion>()->PreviewWith(settings, bonus)},
      {"sine", Make<SinMotion>()->PreviewWith(settings, bonus)},
      {"straight", Make<StraightMotion>()->PreviewWith(settings, bonus)},
  };
  // Times need not be in order or positive: the last one lies before the launch.
  const float times[] = {0.0f, 0.0125f, 0.05f, 0.3333f, 0.8f, 1.7f, -0.02f};
  // Compares bit patterns, because EXPECT_FLOAT_EQ forgives a few units in the last place and
  // treats 0 and −0 as equal. The run and the single call must agree exactly.
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(c.preview, nullptr);
    for (const Vector2 force : {Vector2{}, Vector2{2.5f, -0.75f}}) {
      Vector3 run[std::size(times)];
      c.preview->PredictTrajectoryAtTimes(times, {0.6f, 0.8f}, force, run);
      for (std::size_t i = 0; i < std::size(times); ++i) {
        SCOPED_TRACE(i);
        const Vector3 one = c.preview->PredictTrajectoryAtTime(times[i], {0.6f, 0.8f}, force);
        EXPECT_EQ(bits(run[i].x), bits(one.x));
        EXPECT_EQ(bits(run[i].y), bits(one.y));
        EXPECT_EQ(bits(run[i].z), bits(one.z));
      }
    }
  }
}

// Remote numbers that flight times divide by are refused when applied.
TEST_F(MotionTest, UnusableRemoteSpeedsAreRefused) {
  struct Case {
    std::string name;
    std::function<void(MotionTest&)> apply;
    std::string member;  // named in the message
  };
  // NaN has its own row because it compares false with everything, so a check for "zero or less"
  // alone would let it through. The bonus row starts from a good 50 and reaches 50 · (1 − 1) = 0,
  // which shows that ApplyBonus checks its result as well.
  const std::vector<Case> cases = {
      {"ZeroMaxSpeed", [](auto& t) { t.template Make<ArcMotion>()->SetExternalSettings(Settings(-20, 0)); },
       "MaxSpeed"},
      {"NegativeMaxSpeed", [](auto& t) { t.template Make<ArcMotion>()->SetExternalSettings(Settings(-20, -3)); },
       "MaxSpeed"},
      {"NanMaxSpeed", [](auto& t) { t.template Make<ArcMotion>()->SetExternalSettings(Settings(-20, std::nanf(""))); },
       "MaxSpeed"},
      {"BonusCancellingMaxSpeed",
       [](auto& t) {
         auto arc = t.template Make<ArcMotion>();
         arc->SetExternalSettings(Settings(-20, 50));
         arc->ApplyBonus(DistanceBonus(-1.0f));
       },
       "MaxSpeed"},
      {"ZeroSpeed",
       [](auto& t) { t.template Make<StraightMotion>()->SetExternalSettings(Settings({}, {}, 0.0f, 40.0f)); }, "Speed"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Just WeaponException is caught, so another exception type escapes and fails the test. The
    // message must name both the weapon's id and the offending member, so that a bad remote record
    // can be traced.
    try {
      c.apply(*this);
      ADD_FAILURE() << "accepted";
    } catch (const WeaponException& error) {
      const std::string message = error.what();
      EXPECT_NE(message.find("'shell'"), std::string::npos) << message;
      EXPECT_NE(message.find(c.member + " must be a positive number"), std::string::npos) << message;
    }
  }
}

// A missing value must surface as the settings record's exception, not as the "must be a positive
// number" refusal that a present but unusable value gets.
TEST_F(MotionTest, MissingRemoteMembersFailWithTheSettingsRecordsError) {
  EXPECT_THROW(Make<ArcMotion>()->SetExternalSettings(Settings(std::nullopt, 50.0f)),
               settings::ExternalSettingsException);
  EXPECT_THROW(Make<ArcMotion>()->SetExternalSettings(Settings(-20.0f, std::nullopt)),
               settings::ExternalSettingsException);
  EXPECT_THROW(Make<StraightMotion>()->SetExternalSettings(Settings({}, {}, 30.0f, std::nullopt)),
               settings::ExternalSettingsException);
}

// Velocity and rotation need an active, awake motion; translation and position also need
// translation enabled.
TEST_F(MotionTest, UpdateGates) {
  struct Case {
    bool active;
    bool asleep;
    bool translation;
    bool velocityRuns;
    bool positionRuns;
  };
  // The second row separates the gates: with translation off, gravity still changes the velocity
  // while the position stays put.
  const Case cases[] = {
      {true, false, true, true, true},
      {true, false, false, true, false},
      {false, false, true, false, false},
      {true, true, true, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.active) + std::to_string(c.asleep) + std::to_string(c.translation));
    SetUp();
    auto arc = Make<ArcMotion>({0, 0});
    arc->SetExternalSettings(Settings(-20.0f, 50.0f));
    arc->Initialize(data_);
    arc->Launch({1.0f, 0.0f});
    arc->SetIsActive(c.active);
    arc->SetEnableTranslation(c.translation);
    if (c.asleep) arc->Sleep();
    // Read after Sleep, which zeroes the velocity. Read earlier, that drop would look like an
    // update that ran and the sleeping row would fail.
    const Vector2 velocity = arc->Velocity();
    const float rotation = arc->GetTransform().GetRotation();
    Step(*arc, 5);
    EXPECT_EQ(arc->Velocity() != velocity, c.velocityRuns);
    EXPECT_EQ(PositionOf(*arc) != Vector2{}, c.positionRuns);
    // The arc's own rotation rule also asks for translation.
    EXPECT_EQ(arc->GetTransform().GetRotation() != rotation, c.velocityRuns && c.translation);
  }
}

TEST_F(MotionTest, SleepStopsOnceAndDeinitializeRestoresTheAuthoredState) {
  // Authored inactive: an activator switches it on during a use.
  const nlohmann::json json = {
      {"name", "Shell"},
      {"components", {{{"type", "ArcMotion"}, {"fields", {{"isActive", false}, {"enableVelocityRotation", false}}}}}}};
  const auto authored = engine::DeserializeObject(json, "test");
  auto object = engine::Instantiate(*authored);
  auto arc = object->GetComponent<ArcMotion>();
  ASSERT_TRUE(arc);
  EXPECT_FALSE(arc->EnableVelocityRotation());

  // Two rounds on the same instance show that a finished use leaves nothing behind: the second
  // Launch must wake the motion again, and the switch to active made in the first must be gone.
  for (int use = 0; use < 2; ++use) {
    SCOPED_TRACE(use);
    arc->SetExternalSettings(Settings(-20.0f, 50.0f));
    arc->Initialize(data_);
    EXPECT_FALSE(arc->IsActive());
    arc->Launch({1.0f, 0.0f});
    EXPECT_FALSE(arc->IsSleeping());
    arc->SetIsActive(true);

    int sleeps = 0;
    const int id = arc->OnSleep().AddListener([&] { ++sleeps; });
    arc->Sleep();
    arc->Sleep();
    EXPECT_EQ(sleeps, 1);
    EXPECT_EQ(arc->Velocity(), Vector2{});
    // The listener holds a reference to this round's counter, so it has to go before the counter's
    // scope ends; the next round's Sleep would otherwise write to a dead variable.
    arc->OnSleep().RemoveListener(id);

    arc->Deinitialize();
    EXPECT_FALSE(arc->IsActive());
    EXPECT_TRUE(arc->IsSleeping());
  }
}

TEST_F(MotionTest, QueuedVelocityAndCorrectedTranslationAreUsed) {
  auto arc = Make<ArcMotion>();
  arc->SetExternalSettings(Settings(0.0f, 10.0f));
  arc->Initialize(data_);
  arc->Launch({1.0f, 0.0f});
  // The level launch has no vertical speed, so a vertical translation of 5 · 0.02 = 0.1 can come
  // only from the queued change.
  arc->QueueVelocityChange({0.0f, 5.0f});
  arc->UpdateVelocity(kDt);
  arc->UpdateTranslation(kDt);
  EXPECT_FLOAT_EQ(arc->Translation().y, 5.0f * kDt);
  // A correction belongs between UpdateTranslation, which would overwrite it, and UpdatePosition,
  // which uses it up. It replaces both components, so the 0.1 of rise is lost as well.
  arc->CorrectTranslation({2.0f, 0.0f});  // a resolver shortened or replaced the step
  arc->UpdatePosition(kDt);
  EXPECT_FLOAT_EQ(PositionOf(*arc).x, 2.0f);
  EXPECT_FLOAT_EQ(PositionOf(*arc).y, 0.0f);
}

// The solver's aim, flown by the real motion over the same ground, passes the target.
TEST_F(MotionTest, ArcMotionFliesTheAimItSolves) {
  // The hill, 15 high at x = 40, rules out the flat solution. At speed 40 without wind two arcs
  // reach the target: the low one passes x = 40 at a height of about 6, the steep one at about 40,
  // so only the steep one gets across.
  testing::Ground ground({{0, 0}, {35, 0}, {40, 15}, {45, 0}, {200, 0}});
  const Vector2 start{20, 3};
  const Vector2 target{60, 4};
  auto arc = Make<ArcMotion>(start);
  arc->SetExternalSettings(Settings(-20.0f, 40.0f));
  arc->Initialize(data_);

  struct NoTeam final : ITeamMember {
    std::int32_t TeamId() const override { return 1; }
    std::int32_t OrderInTeam() const override { return 0; }
  } shooter;
  Vector2 aim;
  float length = 0.0f;
  ASSERT_TRUE(arc->TryGetAimVector(shooter, {0, 1}, start, target, ground.spline, std::nullopt,
                                   wind_.GetWindPowerVector(), aim, length));
  arc->Launch(aim);
  float closest = 1e9f;
  for (int i = 0; i < 1000; ++i) {
    Step(*arc);
    const Vector2 p = PositionOf(*arc);
    // Measured before the ground test below, so the step that lands still counts. A step covers
    // about 40 · 0.02 = 0.8 units, hence a tolerance of 1.5 for a path seen only at its steps.
    closest = std::min(closest, (p - target).Magnitude());
    if (p.y < ground.HeightAt(p.x)) {
      EXPECT_GT(p.x, target.x - 1.5f) << "hit the hill";
      break;
    }
  }
  EXPECT_LT(closest, 1.5f);
}

// Flies a plain arc as a twin with the same start, settings and aim, so the gap between the two
// positions is the shift alone.
class ShiftedArcTest : public MotionTest {
 protected:
  std::shared_ptr<ShiftedArcMotion> Launched(PayloadPtr payload) {
    auto shot = std::make_shared<ShotData>(nullptr, "shell", 1, nullptr, 10, std::nullopt, std::nullopt, false);
    shot->AddIteration(std::make_shared<ShotIterationData>(nullptr, Vector2{}, Vector2{0.6f, 0.8f},
                                                           ShotIterationData::FirstIterationNumber,
                                                           ShotIterationData::FirstCameraPriority, payload));
    // The payload travels inside the shot data, so it must be in data_ before Initialize and
    // Launch run below.
    data_.ShotData = shot;
    auto twin = Make<ArcMotion>({3, 4});
    auto shifted = Make<ShiftedArcMotion>({3, 4});
    // The cast gives both entries of the braced list one type; without it the list's element type
    // could not be deduced.
    for (ArcMotion* motion : {twin.get(), static_cast<ArcMotion*>(shifted.get())}) {
      motion->SetExternalSettings(Settings(-20.0f, 50.0f));
      motion->Initialize(data_);
      motion->Launch({0.6f, 0.8f});
    }
    twin_ = twin;
    // The tween runs per frame, the motions per fixed step, as in a battle.
    hook_ = engine::FrameLoop::AddHook(engine::FramePhase::FixedUpdate, 0, [this, shifted] {
      Step(*twin_);
      Step(*shifted);
    });
    return shifted;
  }
  void TearDown() override {
    // The hook sits in the global frame loop and captures this fixture, so it must be removed
    // before the fixture dies, or a later test's frames would call into it. Its copy of the
    // shifted motion's pointer keeps that motion alive until then.
    engine::FrameLoop::RemoveHook(hook_);
    MotionTest::TearDown();
  }
  static void Frames(int count) {
    // A frame is exactly one fixed step long and the accumulator starts empty, so each frame is
    // meant to run the hook once and to advance tweens by the same time.
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(kDt);
  }

  std::shared_ptr<ArcMotion> twin_;
  int hook_ = 0;
};

TEST_F(ShiftedArcTest, SlidesToTheFullShiftAlongItsRightAxisAndStaysThere) {
  // The payload asks for a shift of 4 units over 0.5 s. Ten frames are 0.2 s, so the slide is
  // under way; the checks after it come at 0.6 s and 1.2 s, when it must have ended and must hold.
  auto shifted = Launched(std::make_shared<ShiftPayload>(4.0f, 0.5f));
  Frames(10);
  EXPECT_GT(shifted->Shift(), 0.0f);
  EXPECT_LT(shifted->Shift(), 4.0f);
  for (const int frames : {20, 30}) {  // past 0.5 s, then later still
    Frames(frames);
    const Vector2 offset = PositionOf(*shifted) - PositionOf(*twin_);
    const Vector3 right = shifted->GetTransform().GetRight();
    EXPECT_FLOAT_EQ(shifted->Shift(), 4.0f);
    EXPECT_NEAR(offset.Magnitude(), 4.0f, 1e-3f);
    // Along the right axis of the step's start (the arc turns a little within a step).
    EXPECT_NEAR(offset.x, right.x * 4.0f, 0.05f);
    EXPECT_NEAR(offset.y, right.y * 4.0f, 0.05f);
    // The arc underneath is kept apart from the shift. If the shift were fed back into it, the
    // offset would grow with each step instead of staying at 4.
    EXPECT_NEAR(shifted->UnshiftedPosition().x, PositionOf(*twin_).x, 1e-3f);
  }
}

TEST_F(ShiftedArcTest, WithoutAShiftPayloadItFliesTheArc) {
  auto shifted = Launched(std::make_shared<PositionPayload>(Vector2{1, 1}));
  Frames(30);
  EXPECT_FLOAT_EQ(shifted->Shift(), 0.0f);
  EXPECT_NEAR((PositionOf(*shifted) - PositionOf(*twin_)).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(ShiftedArcTest, DeinitializeKillsTheShiftTween) {
  auto shifted = Launched(std::make_shared<ShiftPayload>(4.0f, 0.5f));
  Frames(5);
  shifted->Deinitialize();
  // Five frames are 0.1 s of the 0.5 s slide, so a tween still running would visibly change the
  // value during the 30 frames below. This checks the kill by its effect as well as by the lookup.
  const float frozen = shifted->Shift();
  EXPECT_FALSE(engine::Tweens::IsTweening(static_cast<const void*>(shifted.get())));
  Frames(30);
  EXPECT_FLOAT_EQ(shifted->Shift(), frozen);
}

// The loop: constant speed, turning towards the circle beside and above the launch point, the
// same with or without gravity.
TEST_F(MotionTest, BackflipLoopsAtConstantSpeedRegardlessOfGravity) {
  struct Case {
    Vector2 direction;
    bool clockwise;
  };
  // Launched to the right from the origin, the shot meets the circle around (5, 5) at its lowest
  // point (5, 0) with the centre above it, so it turns anticlockwise. The launch to the left is
  // the mirror image and turns clockwise.
  for (const Case c : {Case{{1, 0}, false}, Case{{-1, 0}, true}}) {
    SCOPED_TRACE(c.direction.x);
    std::vector<Vector2> paths[2];
    for (int g = 0; g < 2; ++g) {
      SetUp();
      auto flip = Make<BackflipMotion>({0, 0});
      flip->SetRadius(5.0f);
      flip->SetExternalSettings(Settings(g == 0 ? 0.0f : -20.0f, 20.0f));
      flip->Initialize(data_);
      flip->Launch(c.direction);
      EXPECT_EQ(flip->RotateClockwise(), c.clockwise);
      EXPECT_FLOAT_EQ(flip->Center().x, 5.0f * c.direction.x);
      EXPECT_FLOAT_EQ(flip->Center().y, 5.0f);

      bool turnedBack = false;
      // 200 steps are 4 s, or 80 units at speed 20. The circle is about 31 units round, so there
      // is time for more than one loop.
      for (int i = 0; i < 200; ++i) {
        Step(*flip);
        EXPECT_NEAR(flip->Velocity().Magnitude(), 20.0f, 1e-3f);
        paths[g].push_back(PositionOf(*flip));
        // Heading back against the launch direction means it went over the top.
        if (flip->Velocity().x * c.direction.x < 0.0f && PositionOf(*flip).y > 5.0f) turnedBack = true;
      }
      EXPECT_TRUE(turnedBack);
    }
    // Exact equality is intended: gravity must not enter the calculation at all, so not even
    // rounding may differ between the two paths.
    for (std::size_t i = 0; i < paths[0].size(); ++i) ASSERT_EQ(paths[0][i], paths[1][i]) << i;
  }
}

TEST_F(MotionTest, BackflipSleepStopsTheLoop) {
  auto flip = Make<BackflipMotion>();
  flip->SetExternalSettings(Settings(-20.0f, 20.0f));
  flip->Initialize(data_);
  flip->Launch({1, 0});
  flip->QueueVelocityChange({0, 7});
  // Here the queued velocity shows at once, before any step, and replaces the launch velocity of
  // (20, 0) instead of adding to it.
  EXPECT_EQ(flip->Velocity(), (Vector2{0, 7}));
  flip->Sleep();
  EXPECT_EQ(flip->Velocity(), Vector2{});
  Step(*flip, 3);
  EXPECT_EQ(PositionOf(*flip), Vector2{});
}

TEST_F(MotionTest, MotionTypesLoadFromTemplatesWithTheirFields) {
  const nlohmann::json json = {
      {"name", "Weapon"},
      {"components",
       {{{"type", "StraightMotion"}, {"fields", {{"enableTranslation", false}}}},
        {{"type", "ShiftedArcMotion"}, {"fields", {{"enableVelocityRotation", false}}}},
        {{"type", "BackflipMotion"},
         {"fields", {{"radius", 3.5}, {"centerOffset", {1, 2}}, {"rotationConfig", {{"maxSpeed", 100}}}}}}}}};
  const auto authored = engine::DeserializeObject(json, "test");
  const auto object = engine::Instantiate(*authored);
  ASSERT_TRUE(object->GetComponent<StraightMotion>());
  EXPECT_FALSE(object->GetComponent<StraightMotion>()->EnableTranslation());
  EXPECT_FALSE(object->GetComponent<ShiftedArcMotion>()->EnableVelocityRotation());
  auto flip = object->GetComponent<BackflipMotion>();
  ASSERT_TRUE(flip);
  EXPECT_FLOAT_EQ(flip->Radius(), 3.5f);
  flip->SetExternalSettings(Settings(-20.0f, 20.0f));
  flip->Initialize(data_);
  flip->Launch({1, 0});
  // The centre is the launch point plus centerOffset plus the radius, ahead and up: 0 + 1 + 3.5 =
  // 4.5 and 0 + 2 + 3.5 = 5.5.
  EXPECT_FLOAT_EQ(flip->Center().x, 4.5f);
  EXPECT_FLOAT_EQ(flip->Center().y, 5.5f);
  // Every motion is found through the contract the holder collects.
  EXPECT_EQ(object->GetComponents<IMotion>().size(), 3u);
}

}  // namespace
}  // namespace quillmoor::weapons
