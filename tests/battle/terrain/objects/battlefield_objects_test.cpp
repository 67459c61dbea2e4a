// Graves, props and debris on a flat test ground, built from the content's own templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "battle/terrain/debris/debris_manager.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/graves/grave_exceptions.h"
#include "battle/terrain/graves/tank_grave.h"
#include "battle/terrain/indent.h"
#include "battle/terrain/animals/animal.h"
#include "battle/terrain/interactables/drone.h"
#include "battle/contracts/weapons/damage.h"
#include "battle/contracts/weapons/animal_interactable.h"
#include "battle/terrain/capsules/tank_capsules.h"
#include "engine/anim/skeleton_animation.h"
#include "battle/terrain/pebbles/pebbles_controller.h"
#include "battle/terrain/interactables/terrain_interactable_object.h"
#include "battle/terrain/objects/terrain_objects_manager.h"
#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/terrain/props/static_terrain_object.h"
#include "engine/anim/animation_event_timeline.h"
#include "engine/core/content.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_systems_manager.h"
#include "objects_test_support.h"
#include "support/log_capture.h"

namespace quillmoor::terrain {
namespace {

using testing::TerrainObjectsTest;
using testing::TestGround;

// Templates name their components by type string, as the JSON in the pebble gap test shows, so the
// registrations come before a test loads its first template. The function runs in SetUp for each
// test, so it has to tolerate being repeated within one process.
void RegisterAll() {
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  foundation::RegisterEffectComponents();
  RegisterTerrainMotionComponents();
  RegisterStaticTerrainObjectComponents();
  RegisterDebrisManagerComponents();
  RegisterGraveComponents();
  RegisterInteractableObjectComponents();
  RegisterPebblesComponents();
  RegisterTankCapsuleComponents();
  RegisterAnimalComponents();
  engine::RegisterAnimComponents();
  engine::ComponentRegistry::RegisterOnce<TerrainObjectsManager>("TerrainObjectsManager");
}

// Common base of the fixtures below: a flat ground from x 0 to 80 at height 0, real templates, and
// a listener that digs the craters. Derived fixtures call this SetUp first and this TearDown last,
// because what they add hangs on ground_ and objects_.
class BattlefieldObjectsTest : public TerrainObjectsTest {
 protected:
  void SetUp() override {
    TerrainObjectsTest::SetUp();
    engine::SetContentRoot(QM_CONTENT_DIR);
    // Cleared on the way in as well as in TearDown, so a template that an earlier test edited in
    // the cache is loaded afresh here.
    engine::ClearTemplateCache();
    RegisterAll();
    ground_ = std::make_unique<TestGround>(std::vector<engine::Vector2>{{0.0f, 0.0f}, {80.0f, 0.0f}});
    // The terrain controller's part: explosions sent on the hub dig the ground.
    ground_->events.SubscribeOnExplosionCreated([this](Explosion& explosion) {
      // The place is noted before the indent is applied, and also for an explosion that has no
      // indent, so explosions_ counts blasts and not craters.
      explosions_.push_back(explosion.GetTransform().GetPosition());
      if (BaseIndent* indent = explosion.Indent()) {
        // The indent is given its ground before it is initialised and applied, since those two
        // steps are what change that ground.
        indent->SetTerrain(ground_.get());
        indent->Initialize();
        indent->Interact(false);
      }
    });
  }
  void TearDown() override {
    // The objects were initialised with references into ground_ (its event hub and resolver), so
    // they are released while ground_ still exists. ground_ itself goes with the fixture, after
    // TearDown.
    objects_.clear();
    TerrainObjectsTest::TearDown();
    // Templates are shared through the cache, and the capsule test edits one in place. Emptying
    // the cache keeps such an edit from reaching the next test.
    engine::ClearTemplateCache();
  }

  // Instantiates a template and returns one component of it. The object goes into objects_, which
  // holds it until TearDown, so a test may drop the returned pointer without ending the object.
  // The newest object is objects_.back(), which the prop-breaking test relies on.
  template <class T>
  std::shared_ptr<T> Make(const char* templateName) {
    auto object = engine::Instantiate(*engine::LoadTemplate(templateName));
    objects_.push_back(object);
    return object->GetComponent<T>();
  }

  // A grave at world x whose death completion is counted.
  std::shared_ptr<TankGrave> MakeGrave(float x, int& completions, std::optional<GraveActorSide> side = GraveActorSide::Ai) {
    // The counter is captured by reference, so it has to live until the last completion can come.
    // Passing std::nullopt as the side is how the refusal test makes Initialize throw. The grave
    // is already in objects_ by then and is released as usual.
    auto grave = Make<TankGrave>("graves/tank_grave");
    TankGraveServices services;
    services.terrainEvents = &ground_->events;
    services.motionResolver = &ground_->resolver;
    TankGraveRequest request;
    request.explosionTemplate = engine::LoadTemplate("graves/grave_explosion");
    request.side = side;
    request.actorTypeName = "None";
    request.completeDeath = [&completions] { ++completions; };
    grave->Initialize(services, std::move(request), ground_->TfAtX(x));
    return grave;
  }
  // Runs whole frames at 60 a second, rounding up: 0.5 s is 30 frames, and 0.01 s (0.6 of a frame)
  // still runs one. Tests therefore leave a margin around the moment they check instead of aiming
  // at the exact frame.
  void Seconds(float seconds) { engine::FrameLoop::StepFrames(static_cast<int>(std::ceil(seconds * 60.0f))); }

  std::unique_ptr<TestGround> ground_;
  std::vector<engine::Vector3> explosions_;
  std::vector<std::shared_ptr<engine::GameObject>> objects_;
};

// ---- Graves

TEST_F(BattlefieldObjectsTest, AGravesShakeDigsItsExplosionFourUnitsAboveItAndItsFinishCompletesTheDeathOnce) {
  int completions = 0;
  auto grave = MakeGrave(40.0f, completions);
  // These two waits bracket the start of the animation: not yet begun after 1.0 s, begun by 1.2 s.
  // The times further down count on from there.
  Seconds(1.0f);
  EXPECT_FALSE(grave->IsAnimationStarted());
  Seconds(0.2f);
  EXPECT_TRUE(grave->IsAnimationStarted());
  EXPECT_EQ(completions, 0);
  Seconds(0.5f);  // the shake at 0.5 s into the animation
  ASSERT_EQ(explosions_.size(), 1u);
  EXPECT_NEAR(explosions_[0].x, 40.0f, 1e-3f);
  // The ground was at height 0 when the grave shook, so a blast four units above the grave is at y
  // = 4. The height is that of the blast and is unaffected by the crater it digs.
  EXPECT_NEAR(explosions_[0].y, 4.0f, 1e-3f);
  EXPECT_LT(ground_->HeightAt(40.0f), -0.5f);
  // Re-seated on the crater's floor while waiting for its finish.
  EXPECT_NEAR(grave->GetTransform().GetPosition().y, ground_->HeightAt(40.0f), 0.05f);
  Seconds(1.5f);
  EXPECT_TRUE(grave->IsFatalityFinished());
  EXPECT_EQ(completions, 1);
  // Tearing down also has to complete a death that is still open, so this checks that one already
  // completed is not reported a second time.
  grave->Deinitialize();
  EXPECT_EQ(completions, 1);
}

TEST_F(BattlefieldObjectsTest, AGraveDestroyedBeforeItsFatalityEndsCompletesItsVehiclesDeathFirst) {
  int completions = 0;
  auto grave = MakeGrave(30.0f, completions);
  int ready = 0;
  // The check sits inside the callback because the order is what matters: by the time an owner
  // hears that the grave may go, the vehicle's death has to be complete. Checking after the damage
  // call could not tell which came first.
  grave->SubscribeOnReadyToDestroy([&](BaseTerrainObject&) {
    EXPECT_EQ(completions, 1);  // the death is complete before the owner removes the grave
    ++ready;
  });
  // Half a second is before the fatality animation has even begun (it starts after 1.0 s in the
  // test above), so the completion cannot come from the animation's own finish.
  Seconds(0.5f);
  grave->damageReceiver.Get()->ApplyFatalDamage();
  EXPECT_EQ(ready, 1);
  EXPECT_EQ(completions, 1);
  grave->Deinitialize();
  // An undisturbed fatality is over within 3.2 s, and this wait takes the total to 3.5 s. A timer
  // or animation event left running after Deinitialize would show up as a second completion.
  Seconds(3.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(BattlefieldObjectsTest, AFatalityWithoutAFinishIsLoggedAfterThirtySecondsAndTheDeathCompletesForEachGrave) {
  ::quillmoor::testing::LogCapture log;
  int first = 0, second = 0;
  // The second grave's animation never reports its end; the first one finishes normally.
  auto graveA = MakeGrave(20.0f, first);
  auto broken = Make<TankGrave>("graves/tank_grave");
  auto* timeline = broken->fatalityAnimation.Get()->Timeline();
  // The event is removed before Initialize starts the grave, so the fatality plays without ever
  // reporting its end and the timeout is the one thing left to complete the death.
  std::erase_if(timeline->events, [](const engine::AnimationEvent& entry) { return entry.event == "Finish"; });
  TankGraveServices services;
  services.terrainEvents = &ground_->events;
  services.motionResolver = &ground_->resolver;
  TankGraveRequest request;
  request.side = GraveActorSide::Player;
  request.completeDeath = [&second] { ++second; };
  broken->Initialize(services, std::move(request), ground_->TfAtX(60.0f));

  // Five seconds is ample for the first grave's normal finish and well short of the timeout. The
  // second counter must still be 0, which shows that the two graves do not share a completion or a
  // guard.
  Seconds(5.0f);
  EXPECT_EQ(first, 1);  // finishing the first grave left the second's guard alone
  EXPECT_EQ(second, 0);
  // The 5 s already run are subtracted, so both graves have lived for the timeout plus 0.2 s,
  // whatever value the constant has.
  Seconds(TankGrave::AnimationEventExceptionTimeout - 5.0f + 0.2f);
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(log.Contains("Tank fatality animation doesn't have finished event set"));
  broken->Deinitialize();
  EXPECT_EQ(second, 1);
}

TEST_F(BattlefieldObjectsTest, AGraveForAnActorWithoutASoundPlayerIsRefusedByName) {
  int completions = 0;
  try {
    // The exception leaves MakeGrave before it returns, so FAIL is reached only if the grave was
    // accepted. Another exception type would not be caught here and would fail the test as well.
    MakeGrave(10.0f, completions, std::nullopt);
    FAIL() << "no exception";
  } catch (const TankGraveException& error) {
    EXPECT_STREQ(error.what(), "No fatality sound player for this actor type: None");
  }
}

// ---- Props

// A vehicle body on the vehicle layer whose ground motion the prop reads.
class TestMotion : public engine::Component, public ITerrainMotion {
 public:
  float SplinePosition() const override { return 0.0f; }
  // Returns the field that DriveInto sets, so a test picks the impact speed directly without
  // anything having to accelerate.
  float Speed() const override { return speed; }
  void SetNearestSplinePosition() override {}
  float speed = 0.0f;
};

// Adds one vehicle that tests place by hand. Contact is made by moving it onto an object and
// stepping, and ended by moving it away and stepping again; without that second step the next
// DriveInto would continue the old contact and not begin a new one.
class PropsTest : public BattlefieldObjectsTest {
 protected:
  void SetUp() override {
    BattlefieldObjectsTest::SetUp();
    vehicle_ = engine::GameObject::Create("Vehicle");
    // The same layer number that DebrisTest gives its manager as the vehicles' layer.
    vehicle_->SetLayer(9);
    vehicle_->AddComponent<engine::BoxCollider2D>()->SetSize({2.0f, 1.0f});
    motion_ = vehicle_->AddComponent<TestMotion>();
    // The reporter links the collider to the motion: whoever touches the vehicle's box reaches
    // motion_, and so its speed, through the reporter's target. The animal tests later swap this
    // target for another component.
    vehicle_->AddComponent<foundation::CollisionReporter2D>()->SetTarget(motion_);
    Away();
  }
  void TearDown() override {
    // The vehicle is released before the base teardown, while the world it was placed in is still
    // set up.
    vehicle_.reset();
    BattlefieldObjectsTest::TearDown();
  }
  std::shared_ptr<StaticTerrainObject> MakeProp(float x, const char* name = "props/bush") {
    auto prop = Make<StaticTerrainObject>(name);
    // The collision part is given the fixture's updater before Initialize, so the contacts that
    // FixedSteps produces reach this prop.
    prop->collision.Get()->SetUpdaterService(updater_);
    prop->Initialize(ground_->TfAtX(x), ground_->events, ground_->resolver, nullptr, 30.0f, nullptr, nullptr);
    // broken_ counts requests to be destroyed from every prop the test has made, so a test with
    // two props reads a sum and one that wants a count per prop resets it.
    prop->SubscribeOnReadyToDestroy([this](BaseTerrainObject&) { ++broken_; });
    return prop;
  }
  // The speed is set before the step because the contact is found during the step and reads the
  // speed then. The box is 1 high, so a centre at y 0.5 puts its underside exactly on the flat
  // ground at 0.
  void DriveInto(float x, float speed) {
    motion_->speed = speed;
    vehicle_->GetTransform().SetPosition({x, 0.5f, 0.0f});
    FixedSteps(1);
  }
  // Only moves the body, far to the left of the ground. The contact is still on record until the
  // next physics step.
  void Away() { vehicle_->GetTransform().SetPosition({-500.0f, 0.5f, 0.0f}); }

  std::shared_ptr<engine::GameObject> vehicle_;
  std::shared_ptr<TestMotion> motion_;
  int broken_ = 0;
};

TEST_F(PropsTest, AVehicleBelowTheThresholdNeverBreaksAPropAndAboveItBreaksItAboutEverySecondContact) {
  // The break is drawn at random, so a fixed seed makes the number of contacts the same on every
  // run.
  engine::Random::Seed(1);
  auto prop = MakeProp(20.0f);
  // If the chance of about one half applied at this speed, 30 contacts without a break would
  // happen about once in 2^30 runs, so a count of 0 shows that speed 9 lies below the threshold.
  for (int i = 0; i < 30; ++i) {
    DriveInto(20.0f, 9.0f);
    Away();
    FixedSteps(1);
  }
  EXPECT_EQ(broken_, 0);
  EXPECT_FALSE(prop->IsBroken());

  int contacts = 0;
  const int props = 200;
  for (int i = 0; i < props; ++i) {
    broken_ = 0;
    auto fresh = MakeProp(40.0f);
    // Stops at the first break, so each prop adds the number of contacts it took. With an even
    // chance, 50 contacts without a break are practically impossible, and the limit only keeps a
    // prop that cannot break from hanging the test.
    for (int attempt = 0; attempt < 50 && broken_ == 0; ++attempt) {
      DriveInto(40.0f, 12.0f);
      Away();
      FixedSteps(1);
      ++contacts;
    }
    ASSERT_EQ(broken_, 1);
    fresh->Deinitialize();
    // The prop just made is the last entry in objects_. It is switched off because the next one
    // stands at the same x, and the vehicle would otherwise touch both.
    objects_.back()->SetActive(false);
  }
  // Each prop breaks exactly once, so breaks per contact is 200 divided by the contacts. An even
  // chance needs about 400 contacts, give or take 20, and the band below accepts 323 to 526.
  const float perContact = static_cast<float>(props) / static_cast<float>(contacts);
  EXPECT_GT(perContact, 0.38f);
  EXPECT_LT(perContact, 0.62f);
}

TEST_F(PropsTest, AnythingThatIsNotAVehicleBreaksItAndSoDoesDamageButAPushOnlyHopsIt) {
  auto prop = MakeProp(20.0f);
  // A push from two units to the left starts a hop and leaves broken_ at 0, unlike the contact and
  // the damage that follow.
  prop->OnPushRequested(30.0f, {18.0f, 0.0f}, 1.0f);
  EXPECT_EQ(broken_, 0);
  EXPECT_TRUE(prop->explosionJumpController.Get()->IsJumping());
  prop->OnCollisionEnter({});  // a projectile's collider: no vehicle behind it
  EXPECT_EQ(broken_, 1);
  auto other = MakeProp(50.0f);
  other->damageReceiver.Get()->ApplyFatalDamage();
  // The counter was not reset, so 2 means that the damage added one break to the earlier one.
  EXPECT_EQ(broken_, 2);
}

TEST_F(PropsTest, AGroundChangeThatLeavesItOnA35DegreeSlopeBreaksItAndAChangeElsewhereDoesNot) {
  auto prop = MakeProp(20.0f);
  auto far = MakeProp(60.0f);
  // Ground from x 10 to 30 turned into a 35° slope through the prop's place.
  auto& points = ground_->Spline()->SplinePoints();
  auto record = TerrainRefreshDataPool::Take(static_cast<int>(points.size()), TerrainRefreshData::SourceType::Indent);
  // About 0.70 of height for each unit of x. With the offsets in the loop the ground runs from y =
  // -20 at x 10 through -13 at x 20, where the prop stands, to -6 at x 30.
  const float slope = std::tan(35.0f * 3.14159265f / 180.0f);
  for (int i = ground_->IndexAtX(10.0f); i <= ground_->IndexAtX(30.0f); ++i) {
    auto& point = points[static_cast<std::size_t>(i)];
    // The old place is copied before the height is overwritten, because the change record needs
    // both ends of each move.
    const engine::Vector2 old{point.Position.x, point.Position.y};
    point.Position.y = (point.Position.x - 10.0f) * slope - 20.0f;
    record->AddControlPoint(i, old, {point.Position.x, point.Position.y});
  }
  // The record is handed over here and must not be used afterwards. The refresh is what announces
  // the change to the props; writing to the samples alone tells them nothing.
  ground_->Refresh(std::move(record));
  // broken_ covers both props, so exactly 1 also says that the one at x 60, thirty units from the
  // change, stayed whole.
  EXPECT_EQ(broken_, 1);
  EXPECT_TRUE(prop->IsBroken());
  EXPECT_FALSE(far->IsBroken());
}

// ---- Debris

class DebrisTest : public BattlefieldObjectsTest {
 protected:
  void SetUp() override {
    BattlefieldObjectsTest::SetUp();
    auto object = engine::Instantiate(*engine::LoadTemplate("level/battlefield_objects"));
    objects_.push_back(object);
    debris_ = object->GetComponent<DebrisManager>();
    // Set before Initialize, because the pair of layers that the manager makes ignore each other
    // includes this one. The drive-over test checks that pair.
    debris_->vehiclesLayer = 9;  // as the battle's objects set it from their tanks
    foundation::Bounds bounds{{-10.0f, -60.0f, -50.0f}, {90.0f, 200.0f, 50.0f}};
    debris_->Initialize(ground_->events, bounds, nullptr);
  }
  void TearDown() override {
    // Deinitialize comes first, while the event hub is alive, and gives back the layer setting,
    // which belongs to the physics world and would otherwise carry over to later tests. One test
    // has already called it by then, so a second call has to do no harm.
    debris_->Deinitialize();
    debris_.reset();
    BattlefieldObjectsTest::TearDown();
  }
  static std::vector<engine::Vector2> Points(int count) {
    std::vector<engine::Vector2> points;
    // Rows of 50 points, 0.4 apart from x 10 to 29.6, each row 0.5 above the last. The division i
    // / 50 is on integers, so 150 points give heights of 2.0, 2.5 and 3.0.
    for (int i = 0; i < count; ++i) points.push_back({10.0f + 0.4f * static_cast<float>(i % 50), 2.0f + 0.5f * (i / 50)});
    return points;
  }
  // A flat ground of many pieces from x 0 to 40, top at 0, as the terrain's colliders are.
  static std::shared_ptr<engine::GameObject> Slab() {
    // The outline runs along the top from left to right in steps of 0.25 and then back through the
    // two lower corners. The many short edges matter: a single long edge would not show stones
    // catching on the joints between pieces.
    std::vector<engine::Vector2> outline;
    for (int i = 0; i <= 160; ++i) outline.push_back({static_cast<float>(i) * 0.25f, 0.0f});
    outline.push_back({40.0f, -4.0f});
    outline.push_back({0.0f, -4.0f});
    auto slab = engine::GameObject::Create("Slab");
    slab->AddComponent<engine::PolygonCollider2D>()->SetPoints(outline);
    return slab;
  }
  std::shared_ptr<DebrisManager> debris_;
};

TEST_F(DebrisTest, A150PointGridThrowsExactly100StonesAndTheyVanishOnTheGround) {
  debris_->GenerateStones(Points(150));
  // One stone is asked for at each of the 150 points, but one call makes no more than the
  // manager's limit, and the points left over get nothing.
  EXPECT_EQ(debris_->LiveDebrisCount(), DebrisManager::MaxStoneDebrisSpawnPerFrame);
  EXPECT_LE(debris_->CurrentPersistentStonesOnScreen(), 7);
  // Temporary stones are stepped by the manager; they come down and touch the ground.
  for (int i = 0; i < 240 && debris_->LiveTemporaryStonesCount() > 0; ++i) debris_->Updater().CustomFixedUpdate(testing::kStep);
  EXPECT_EQ(debris_->LiveTemporaryStonesCount(), 0);
}

TEST_F(DebrisTest, WithTenPersistentStonesAliveEveryStoneIsTemporaryAndTheCounterIsKept) {
  // A zero interval makes the next persistent stone due at once, every time. The manager is
  // initialised a second time so that it starts from the new interval, and then all ten points
  // below yield persistent stones.
  debris_->persistentStonesGenerationInterval = {0.0f, 0.0f};
  debris_->Initialize(ground_->events, {{-10.0f, -60.0f, -50.0f}, {90.0f, 200.0f, 50.0f}}, nullptr);
  debris_->GenerateStones(Points(10));
  ASSERT_EQ(debris_->CurrentPersistentStonesOnScreen(), 10);
  const int counter = debris_->NextPersistentStoneGenerationCounter();
  debris_->GenerateStones(Points(40));
  EXPECT_EQ(debris_->CurrentPersistentStonesOnScreen(), 10);
  // No frame has run since the first call and its ten stones were all persistent, so the 40
  // temporary ones are exactly the second call's.
  EXPECT_EQ(debris_->LiveTemporaryStonesCount(), 40);
  // With the limit reached, stones that would have been persistent do not use up the countdown. It
  // goes on from the same value once there is room again.
  EXPECT_EQ(debris_->NextPersistentStoneGenerationCounter(), counter);
}

// A particle manager that reports spawning as off and counts what it is asked for. The count tells
// apart a caller that asked and received null from one that looked first and did not ask.
class OffParticles final : public foundation::IParticleSystemsManager {
 public:
  bool IsParticlesSpawnEnabled() const override { return false; }
  void SetParticlesSpawnEnabled(bool) override {}
  std::shared_ptr<foundation::ParticleSystemWrapper> Spawn(const std::shared_ptr<foundation::ParticleSystemWrapper>&,
                                                           engine::Transform*, const std::shared_ptr<framework::Pool>&,
                                                           FinishCallback, bool) override {
    ++asked;
    return nullptr;
  }
  void Kill(const std::shared_ptr<foundation::ParticleSystemWrapper>&) override {}
  void Kill(const foundation::ParticleId&) override {}
  int asked = 0;
};

TEST_F(DebrisTest, ACraterWithEffectsSwitchedOffThrowsStonesWithoutPuffsOrFailures) {
  auto particles = std::make_shared<OffParticles>();
  debris_->SetParticleSystemsManager(particles);
  EXPECT_NO_THROW(ground_->Crater(40.0f, 0.0f, 4.0f));
  EXPECT_GT(debris_->LiveDebrisCount(), 0);
  EXPECT_EQ(debris_->PuffsMade(), 0);
  EXPECT_EQ(particles->asked, 0);
  // A smoothing refresh throws nothing.
  ground_->Reshape(ground_->IndexAtX(60.0f), ground_->IndexAtX(61.0f), -0.2f, TerrainRefreshData::SourceType::TerrainSmoother);
  // The crater's grid is still there after the smoothing refresh, so that refresh did not replace
  // it with an empty one.
  EXPECT_EQ(debris_->LastGridPoints().empty(), false);
}

TEST_F(DebrisTest, ABreakingPropsSticksAreThrownAndFadeAwayAfterTheirDelay) {
  // A solid ground the stick lands and lies on.
  auto slab = engine::GameObject::Create("Slab");
  slab->GetTransform().SetPosition({40.0f, -1.0f, 0.0f});
  // Two high around a centre at y -1 puts the top at 0, level with the test ground, and 120 wide
  // covers x from -20 to 100.
  slab->AddComponent<engine::BoxCollider2D>()->SetSize({120.0f, 2.0f});
  auto stick = engine::LoadTemplate("debris/stick");
  ground_->events.RequestDebrisSpawn(DebrisSpawnData(stick, {30.0f, 3.0f}, {1.0f, 4.0f}));
  ASSERT_EQ(debris_->LiveDebrisCount(), 1);
  // The two waits bracket the stick's end: still counted after 10.5 s, gone by 11.5 s. The count
  // includes a stick that is already fading.
  Seconds(10.5f);
  EXPECT_EQ(debris_->LiveDebrisCount(), 1);
  Seconds(1.0f);
  EXPECT_EQ(debris_->LiveDebrisCount(), 0);
}

TEST_F(DebrisTest, APersistentStoneStaysOnTheGroundWhileATankDrivesThroughIt) {
  const auto slab = Slab();
  ground_->events.RequestDebrisSpawn(DebrisSpawnData(engine::LoadTemplate("debris/persistent_stone"), {20.0f, 0.5f}, {}));
  ASSERT_EQ(debris_->LiveDebrisCount(), 1);
  Seconds(1.0f);
  // Debris is parented under the manager and just one piece is alive, so child 0 is the stone.
  // Without children the pointer stays null and the assertion stops the test before it is used.
  auto* stone = debris_->GetTransform().GetChildCount() > 0 ? &debris_->GetTransform().GetChild(0) : nullptr;
  ASSERT_NE(stone, nullptr);
  const float resting = stone->GetPosition().y;
  EXPECT_NEAR(resting, 0.18f, 0.02f);  // its radius above the slab's top
  // A tank's collider, placed by hand along the ground, drives over the stone (kept awake, as one
  // still rolling) and on.
  auto body = stone->GetGameObject().GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(body);
  auto tank = engine::GameObject::Create("Tank");
  tank->SetLayer(debris_->vehiclesLayer);
  tank->AddComponent<engine::BoxCollider2D>()->SetSize({2.0f, 1.0f});
  float lowest = resting;
  for (int frame = 0; frame < 240; ++frame) {
    // The tank goes from x 16 to about 28 at 0.05 a frame. Its box reaches 1 to either side, so it
    // overlaps the stone at x 20 from about frame 57 to frame 103, and its underside at y -0.05
    // leaves no gap to slip through. Colliding layers would press the stone into the slab.
    tank->GetTransform().SetPosition({16.0f + 0.05f * static_cast<float>(frame), 0.45f, 0.0f});
    body->WakeUp();
    engine::FrameLoop::StepFrames(1);
    lowest = std::min(lowest, stone->GetPosition().y);
  }
  EXPECT_EQ(debris_->LiveDebrisCount(), 1);
  // The lowest height over the whole drive is tested, not the last one, so a stone pushed down for
  // a moment and back up again would fail. It may sink at most 0.03 below its resting 0.18.
  EXPECT_GT(lowest, 0.15f);
  EXPECT_NEAR(stone->GetPosition().x, 20.0f, 0.05f);

  // The layers collide again once the manager is gone, as they did before it.
  EXPECT_TRUE(engine::PhysicsWorld::GetIgnoreLayerCollision(debris_->debrisLayer, debris_->vehiclesLayer));
  debris_->Deinitialize();
  EXPECT_FALSE(engine::PhysicsWorld::GetIgnoreLayerCollision(debris_->debrisLayer, debris_->vehiclesLayer));
}

TEST_F(DebrisTest, APersistentStoneThrownIntoABowlComesToRestAndSleeps) {
  // A bowl 2 deep and 8 wide in a flat ground of many pieces.
  std::vector<engine::Vector2> outline;
  for (int i = 0; i <= 160; ++i) {
    const float x = static_cast<float>(i) * 0.25f;
    const float d = (x - 20.0f) / 4.0f;
    // A parabola between x 16 and 24: d is -0.5 at x 18, which gives a depth of 1.5, and 0 at x
    // 20, which gives the full 2. Outside that span the ground stays at 0.
    outline.push_back({x, std::fabs(d) < 1.0f ? -2.0f * (1.0f - d * d) : 0.0f});
  }
  outline.push_back({40.0f, -6.0f});
  outline.push_back({0.0f, -6.0f});
  auto ground = engine::GameObject::Create("Ground");
  ground->AddComponent<engine::PolygonCollider2D>()->SetPoints(outline);
  ground_->events.RequestDebrisSpawn(
      DebrisSpawnData(engine::LoadTemplate("debris/persistent_stone"), {17.0f, 1.0f}, {6.0f, 2.0f}));
  ASSERT_EQ(debris_->LiveDebrisCount(), 1);
  auto body = debris_->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Rigidbody2D>();
  ASSERT_TRUE(body);
  // Not rocking from side to side for the rest of the battle: still within a few seconds.
  Seconds(6.0f);
  // Asleep is a stronger demand than slow: a stone that keeps rocking by a hair stays awake and
  // costs physics time for as long as it lives.
  EXPECT_FALSE(body->IsAwake());
  EXPECT_NEAR(body->GetPosition().x, 20.0f, 0.3f);
  // The floor is at -2 and the stone's radius is 0.18, so a stone at rest in the middle has its
  // centre near -1.82.
  EXPECT_LT(body->GetPosition().y, -1.5f);
}

TEST_F(DebrisTest, APersistentStoneThrownOutWithItsCentreInsideTheGroundIsGoneAtItsFirstFrame) {
  // A crater's lowest grid rows lie below its new surface: there a stone fell through the ground's
  // pieces or stuck between them, awake for good.
  const auto slab = Slab();
  const auto stone = engine::LoadTemplate("debris/persistent_stone");
  // The first three depths are smaller than the stone's radius of 0.18, so part of it still shows
  // above the ground. It goes all the same, because the place of its centre decides. The deepest
  // is halfway down the slab, which is 4 thick.
  for (const float depth : {0.02f, 0.09f, 0.15f, 0.3f, 2.0f}) {
    SCOPED_TRACE(depth);
    ground_->events.RequestDebrisSpawn(DebrisSpawnData(stone, {20.1f, -depth}, {0.0f, 3.0f}));
    // The request itself does make the stone, and it is removed in its first frame. That leaves
    // the count at 0 again, so each depth starts from nothing.
    ASSERT_EQ(debris_->LiveDebrisCount(), 1);
    engine::FrameLoop::StepFrames(1);
    EXPECT_EQ(debris_->LiveDebrisCount(), 0);
  }
  // Just above the ground it is thrown and stays.
  ground_->events.RequestDebrisSpawn(DebrisSpawnData(stone, {20.1f, 0.1f}, {0.0f, 3.0f}));
  Seconds(2.0f);
  ASSERT_EQ(debris_->LiveDebrisCount(), 1);
  const auto body = debris_->GetTransform().GetChild(0).GetGameObject().GetComponent<engine::Rigidbody2D>();
  EXPECT_NEAR(body->GetPosition().y, 0.18f, 0.02f);
}

// ---- Interactable objects

class InteractablesTest : public PropsTest {
 protected:
  void SetUp() override {
    PropsTest::SetUp();
    // Mines are recorded by the time they fired, so the delay can be measured. Heal packs are
    // recorded by their collector, which is null when nobody took them.
    hub_.SubscribeOnMineCollided([this](const MineData&, engine::Transform&) { mines_.push_back(engine::Time::GetTime()); });
    hub_.SubscribeOnHealPackCollided(
        [this](const HealPackData&, engine::Transform&, engine::Component* collector) { packs_.push_back(collector); });
  }
  std::shared_ptr<TerrainInteractableObject> MakeObject(const char* name, float x, InteractableDataPtr data) {
    auto object = Make<TerrainInteractableObject>(name);
    object->collision.Get()->SetUpdaterService(updater_);
    // The same hub_ goes to the object and to the data made for it, so the turn starts a test
    // sends and the reactions it listens for run through one place.
    object->Initialize(nullptr, nullptr, ground_->TfAtX(x), ground_->events, ground_->resolver, std::move(data), hub_,
                       nullptr);
    object->SubscribeOnReadyToDestroy([this](BaseTerrainObject&) { ++ready_; });
    return object;
  }
  InteractableDataPtr Mine(float delay, int turns) {
    MineConfig config;
    config.Delay = delay;
    config.TurnsCountToActivation = turns;
    return std::make_shared<MineData>(hub_, config);
  }

  // Objects and their data hold references to this hub. It is a fixture member, so it outlives the
  // base TearDown that releases the objects.
  TerrainInteractableObjectEvents hub_;
  std::vector<double> mines_;
  std::vector<engine::Component*> packs_;
  int ready_ = 0;
};

TEST_F(InteractablesTest, AMineFiresItsDelayAfterTheTouchOnceWhateverTouchesOrTurnsComeMeanwhile) {
  auto mine = MakeObject("interactables/mine", 20.0f, Mine(1.5f, 2));
  // Speed 3 spares a prop but is enough for a mine.
  DriveInto(20.0f, 3.0f);
  const double touched = engine::Time::GetTime();
  Away();
  FixedSteps(1);
  DriveInto(20.0f, 3.0f);  // a second touch meanwhile
  // Well past the limit of two turns, this would set the mine off by itself. With the touch
  // already counting down it must neither fire the mine early nor fire it twice.
  hub_.SendStartTurn(5);   // and its turn limit
  Seconds(1.0f);
  EXPECT_TRUE(mines_.empty());
  Seconds(0.7f);
  ASSERT_EQ(mines_.size(), 1u);
  // The tolerance of 0.05 s is three frames, which covers the rounding of the waits and of the
  // moment of contact.
  EXPECT_NEAR(mines_[0] - touched, 1.5, 0.05);
  EXPECT_EQ(ready_, 1);
  hub_.SendStartTurn(6);
  EXPECT_EQ(mines_.size(), 1u);
}

TEST_F(InteractablesTest, AMineTornDownWhileItsTouchWaitsNeverFires) {
  auto mine = MakeObject("interactables/mine", 20.0f, Mine(1.5f, 2));
  DriveInto(20.0f, 3.0f);
  mine->Deinitialize();
  // Longer than the 1.5 s delay, so a countdown that survived the teardown would have fired by
  // now.
  Seconds(2.0f);
  EXPECT_TRUE(mines_.empty());
  EXPECT_EQ(ready_, 0);
}

TEST_F(InteractablesTest, AHealPackOfThreeTurnsVanishesAtTheThirdTurnStartGivingNothingAndATouchGivesTheCollector) {
  HealPackConfig config;
  config.TurnsCountToActivation = 3;
  auto data = std::make_shared<HealPackData>(hub_, config);
  auto left = MakeObject("interactables/heal_pack", 30.0f, data);
  hub_.SendStartTurn(1);
  hub_.SendStartTurn(2);
  EXPECT_EQ(ready_, 0);
  hub_.SendStartTurn(3);
  EXPECT_EQ(ready_, 1);
  ASSERT_EQ(packs_.size(), 1u);
  // An expired pack goes through the same event as a collected one, so a listener has to expect a
  // null collector and give nothing for it.
  EXPECT_EQ(packs_[0], nullptr);

  // The second pack shares the first one's data, whose three turns have run out. It still waits to
  // be touched, so the turns already counted belong to the object and not to the data.
  auto taken = MakeObject("interactables/heal_pack", 50.0f, data);
  DriveInto(50.0f, 2.0f);
  ASSERT_EQ(packs_.size(), 2u);
  // The collector is the target of the vehicle's reporter, not its collider or its game object.
  EXPECT_EQ(packs_[1], motion_.get());
  EXPECT_EQ(ready_, 2);
}

TEST_F(InteractablesTest, ABarrelHasNoTurnTimerAndAnyDamageHandsItsReactionOver) {
  int damaged = 0;
  hub_.SubscribeOnBarrelDamaged([&](const BarrelData&, engine::Transform&) { ++damaged; });
  auto barrel = MakeObject("interactables/barrel", 40.0f, std::make_shared<BarrelData>(hub_, BarrelConfig{}));
  // A turn number far beyond the limits used above, to show that no turn makes a barrel go.
  hub_.SendStartTurn(100);
  EXPECT_EQ(ready_, 0);
  barrel->damageReceiver.Get()->ApplyFatalDamage();
  EXPECT_EQ(damaged, 1);
  EXPECT_EQ(ready_, 1);
}

// ---- Pebbles

class PebblesTest : public BattlefieldObjectsTest {
 protected:
  void SetUp() override {
    BattlefieldObjectsTest::SetUp();
    auto object = engine::GameObject::Create("Pebbles");
    objects_.push_back(object);
    pebbles_ = object->AddComponent<PebblesController>();
    // The fields are filled here but Initialize is left to Start, so a test can still change the
    // controller before the ground is filled, or leave it unfilled.
    pebbles_->pebbleTemplate = "pebbles/pebble";
    pebbles_->pebbleSprites = {"effects/debris"};
  }
  void Start() {
    pebbles_->Initialize(ground_->resolver, *ground_->Spline(), ground_->events, nullptr, nullptr);
  }
  std::shared_ptr<PebblesController> pebbles_;
};

TEST_F(PebblesTest, TheFilledPartGetsPebblesStrictlyInsideItWithGapsInTheirRangeAndAShortIntervalNone) {
  Start();
  const auto& placed = pebbles_->Pebbles();
  ASSERT_GT(placed.size(), 8u);
  // The filled part is a share of the sampled ground's length (79.75 at 0.25 a sample, not 80), and
  // on this flat ground from x = 0 a place along it is its x.
  const float start = ground_->resolver.GetSplinePosition(pebbles_->terrainFillStartPercentage);
  const float end = ground_->resolver.GetSplinePosition(pebbles_->terrainFillEndPercentage);
  ASSERT_NEAR(start, 7.975f, 1e-4f);
  ASSERT_NEAR(end, 71.775f, 1e-4f);
  std::vector<float> xs;
  for (const auto& pebble : placed) {
    const engine::Vector3 at = pebble->GetTransform().GetPosition();
    EXPECT_GT(at.x, start);
    EXPECT_LT(at.x, end);
    EXPECT_NEAR(at.y, 0.0f, 1e-3f);
    EXPECT_LE(pebble->StartIndex, pebble->EndIndex);
    xs.push_back(at.x);
  }
  // Pebbles are not stored in order of x, so neighbours can be compared only after sorting.
  std::sort(xs.begin(), xs.end());
  for (std::size_t i = 1; i < xs.size(); ++i) {
    EXPECT_GE(xs[i] - xs[i - 1], pebbles_->pebbleMinXInterval - 1e-3f);
    EXPECT_LE(xs[i] - xs[i - 1], pebbles_->pebbleMaxXInterval + 1e-3f);
  }
  // placed refers to the controller's live list and would grow along with it, so the size is
  // copied before the next fill.
  const std::size_t before = placed.size();
  // The interval below is 4 wide. A pebble at least 5 in from the left end would stand at 25, past
  // 24, and one 5 in from the right end at 19, short of 20, so nothing fits.
  pebbles_->pebbleMinXInterval = 5.0f;
  pebbles_->FillInterval(20.0f, 24.0f);  // both first places fall outside
  EXPECT_EQ(pebbles_->Pebbles().size(), before);
}

TEST_F(PebblesTest, AGroundThatGrowsByThreeRebuildsThePebblesThereAndASmallerChangeReseatsThem) {
  Start();
  ground_->Reshape(ground_->IndexAtX(40.0f), ground_->IndexAtX(40.5f), 0.005f, TerrainRefreshData::SourceType::Indent);
  EXPECT_EQ(pebbles_->Rebuilds() + pebbles_->Reseats(), 0);  // no point moved by 0.01
  // Lowering this stretch by 0.5 lengthens the ground only at its two edges, where one step of
  // 0.25 becomes about 0.56. That adds roughly 0.62 in all, far below 3, so the pebbles are only
  // set down again.
  ground_->Reshape(ground_->IndexAtX(20.0f), ground_->IndexAtX(24.0f), -0.5f, TerrainRefreshData::SourceType::Indent);
  EXPECT_EQ(pebbles_->Reseats(), 1);
  EXPECT_EQ(pebbles_->Rebuilds(), 0);
  for (const auto& pebble : pebbles_->Pebbles()) {
    const engine::Vector3 at = pebble->GetTransform().GetPosition();
    // The margin leaves out the edges of the stretch, where the ground slopes and a pebble may
    // rest between the two heights.
    if (at.x > 20.3f && at.x < 23.7f) {
      EXPECT_NEAR(at.y, -0.5f, 1e-3f);
    }
  }
  // At a depth of 2 each edge step grows from 0.25 to about 2.02. The two together add some 3.5,
  // which passes 3 and causes the rebuild.
  ground_->Reshape(ground_->IndexAtX(45.0f), ground_->IndexAtX(55.0f), -2.0f, TerrainRefreshData::SourceType::Indent);
  EXPECT_EQ(pebbles_->Rebuilds(), 1);
}

TEST_F(PebblesTest, AMinimumGapThatIsNotPositiveIsRefusedAtLoad) {
  // Goes through the JSON reader because the check belongs to loading. Setting the field directly,
  // as the fill test does, does not pass through it.
  const auto load = [](float gap) {
    nlohmann::json json = {{"name", "Pebbles"},
                           {"components", {{{"type", "PebblesController"}, {"fields", {{"pebbleMinXInterval", gap}}}}}}};
    return engine::DeserializeObject(json, "pebbles.json");
  };
  EXPECT_NO_THROW(load(1.5f));
  for (const float gap : {0.0f, -1.0f}) {
    try {
      load(gap);
      // Records the failure without leaving the loop, so zero and the negative gap are both tried
      // even if the first is accepted.
      ADD_FAILURE() << "a gap of " << gap << " was taken";
    } catch (const std::exception& error) {
      // The message has to name the field, so that whoever edits the content can find the wrong
      // value.
      EXPECT_NE(std::string(error.what()).find("pebbleMinXInterval"), std::string::npos) << error.what();
    }
  }
}

// ---- Capsules

class CapsulesTest : public BattlefieldObjectsTest {
 protected:
  void SetUp() override {
    BattlefieldObjectsTest::SetUp();
    engine::SkeletonData::ClearCache();
    auto object = engine::GameObject::Create("Capsules");
    objects_.push_back(object);
    manager_ = object->AddComponent<TankCapsulesManager>();
    manager_->tankCapsuleTemplate = "capsules/tank_capsule";
    manager_->capsulesSpawnDelay = 0.5f;
    manager_->Initialize(nullptr, nullptr, &ground_->resolver);
    // Landing and opening are events of the single capsule, so the handlers are attached as each
    // one is created. The lists then hold times in the order things happened.
    manager_->OnCapsuleCreated().Subscribe([this](TankCapsule& capsule) {
      created_.push_back(engine::Time::GetTime());
      capsule.OnLanded().Subscribe([this](TankCapsule&) { landed_.push_back(engine::Time::GetTime()); });
      capsule.OnOpened().Subscribe([this](TankCapsule&) { opened_.push_back(engine::Time::GetTime()); });
    });
    manager_->OnCapsulesOpened().Subscribe([this] { ++all_opened_; });
    manager_->OnCapsulesDestroyed().Subscribe([this] { ++destroyed_; });
  }
  void TearDown() override {
    // Stops a drop that is still running while the resolver it was given is alive. One test has
    // already called it, so the second call has to be harmless.
    manager_->Deinitialize();
    manager_.reset();
    BattlefieldObjectsTest::TearDown();
  }
  std::shared_ptr<TankCapsulesManager> manager_;
  std::vector<double> created_, landed_, opened_;
  int all_opened_ = 0, destroyed_ = 0;
};

TEST_F(CapsulesTest, ThreeCapsulesHalfASecondApartAllOpenOnlyAfterTheThirdLandedThenGo) {
  const double start = engine::Time::GetTime();
  manager_->CreateCapsules({0.3f, 0.5f, 0.7f});
  // The first drop is still running, so another is refused. The counts of exactly three below show
  // that the refused call added nothing.
  EXPECT_THROW(manager_->CreateCapsules({0.4f}), TankCapsuleException);
  Seconds(4.0f);
  ASSERT_EQ(created_.size(), 3u);
  EXPECT_NEAR(created_[0] - start, 0.0, 0.02);
  EXPECT_NEAR(created_[1] - start, 0.5, 0.05);
  EXPECT_NEAR(created_[2] - start, 1.0, 0.05);
  ASSERT_EQ(landed_.size(), 3u);
  ASSERT_EQ(opened_.size(), 3u);
  // landed_ is in time order, so back() is the last landing. The first capsule lands about a
  // second before the third and has to wait closed until then.
  for (const double open : opened_) EXPECT_GE(open, landed_.back());
  EXPECT_EQ(all_opened_, 1);
  EXPECT_EQ(destroyed_, 1);
  EXPECT_TRUE(manager_->CreatedCapsules().empty());
  // Landed on the ground at their places.
  EXPECT_NO_THROW(manager_->CreateCapsules({0.5f}));  // the next drop is taken
}

TEST_F(CapsulesTest, AFallWithoutAUserEventLandsWhenItEndsAndAnEmptyListCompletesAtOnce) {
  manager_->CreateCapsules({});
  // No frame has run yet: with nothing to drop, both closing events are raised inside the call.
  // Code that waits for the drop to end therefore never hangs on an empty list.
  EXPECT_EQ(all_opened_, 1);
  EXPECT_EQ(destroyed_, 1);
  EXPECT_FALSE(manager_->IsDropping());

  // The idle animation has no user event: used as the fall, the capsule lands when it ends.
  auto capsuleTemplate = engine::LoadTemplate("capsules/tank_capsule");
  // This edits the cached template itself, which the manager finds under the same name when it
  // creates the capsule. The name is put back after the drop so that later capsules fall normally.
  capsuleTemplate->GetComponent<TankCapsule>()->fallAnimationName = "idle";
  manager_->CreateCapsules({0.5f});
  Seconds(3.0f);
  capsuleTemplate->GetComponent<TankCapsule>()->fallAnimationName = "fall";
  EXPECT_EQ(landed_.size(), 1u);
  // One from the empty list at the start and one from this drop.
  EXPECT_EQ(destroyed_, 2);
}

TEST_F(CapsulesTest, DeinitializeDuringADropCancelsTheRestAndRaisesNothing) {
  manager_->CreateCapsules({0.3f, 0.5f, 0.7f});
  // At 0.6 s the capsules due at 0 and 0.5 s exist and the third, due at 1.0 s, is still to come.
  // The drop is cut in the middle.
  Seconds(0.6f);
  EXPECT_EQ(created_.size(), 2u);
  manager_->Deinitialize();
  Seconds(3.0f);
  EXPECT_EQ(created_.size(), 2u);
  EXPECT_EQ(all_opened_, 0);
  EXPECT_EQ(destroyed_, 0);
}

TEST_F(InteractablesTest, ADroneBurnsBelowNinetyPercentHoversInItsBoxAndAPushFromItsOwnPlaceAddsNothing) {
  DroneConfig config;
  config.MaxDelay = 0.5f;
  // With a full health of 100, each point of damage is one percent, so the hits below read
  // directly as percentages.
  auto data = std::make_shared<DroneData>(hub_, config, 100);
  auto drone = Make<DroneObject>("interactables/drone");
  const foundation::Bounds box{{30.0f, 10.0f, -1.0f}, {40.0f, 14.0f, 1.0f}};
  drone->Initialize(nullptr, nullptr, box, ground_->events, ground_->resolver, data, hub_, nullptr);
  auto* motion = dynamic_cast<DroneMotionController*>(drone->motion.Get());
  ASSERT_NE(motion, nullptr);
  const auto hit = [](int damage) { return std::make_shared<weapons::DamageData>("cannon", nullptr, damage, damage); };
  drone->damageReceiver.Get()->ApplyDamage(hit(10));
  // Exactly 90 percent does not burn yet; the limit itself is excluded. One more point tips it
  // over.
  EXPECT_FALSE(drone->IsBurning());  // 90 %
  drone->damageReceiver.Get()->ApplyDamage(hit(1));
  EXPECT_TRUE(drone->IsBurning());  // 89 %
  // It steers like a lightly damped spring (damping ratio 1/4): a target at the box's edge is
  // overshot by up to 44 % of the way there, never more.
  for (int i = 0; i < 600; ++i) {
    engine::FrameLoop::StepFrames(1);
    const engine::Vector3 at = drone->GetTransform().GetPosition();
    // A spring with damping ratio 1/4 overshoots by exp(-0.811), about 0.444 of the way. Across
    // the width of 10 that is 4.44, within the 4.5 allowed here, and across the height of 4 it is
    // 1.78, within 1.8.
    ASSERT_GE(at.x, 30.0f - 4.5f);
    ASSERT_LE(at.x, 40.0f + 4.5f);
    ASSERT_GE(at.y, 10.0f - 1.8f);
    ASSERT_LE(at.y, 14.0f + 1.8f);
  }
  const engine::Vector3 velocity = motion->Velocity();
  const engine::Vector3 at = drone->GetTransform().GetPosition();
  // The push has no direction when it starts at the drone's own place. Exact equality also catches
  // a division by the zero distance, since a NaN equals nothing.
  motion->RequestPush(50.0f, {at.x, at.y}, 0.3f);
  EXPECT_EQ(motion->Velocity().x, velocity.x);
  EXPECT_EQ(motion->Velocity().y, velocity.y);
  motion->RequestPush(50.0f, {at.x - 1.0f, at.y}, 0.3f);  // the whole force, fraction or not
  // No frame has run since velocity was read, so the whole difference comes from the push: 50 to
  // the right for a push from one unit to the left. The 0.3 does not scale it.
  EXPECT_NEAR(motion->Velocity().x, velocity.x + 50.0f, 1e-3f);
  drone->Deinitialize();
}

// The drone's skeleton loops its idle the drawn number of times, plays its special idle once and
// loops again; a hit that leaves health plays the damage animation, then the idle; the fall loops.
TEST_F(InteractablesTest, ADronesSkinLoopsItsIdleAroundTheSpecialOneAndPlaysItsHitAndFall) {
  auto data = std::make_shared<DroneData>(hub_, DroneConfig{}, 100);
  auto drone = Make<DroneObject>("interactables/drone");
  DroneSkin* skin = drone->skin.Get();
  ASSERT_NE(skin, nullptr);
  engine::SkeletonAnimation& skeleton = *skin->skeleton.Get();
  // Equal limits leave the draw a single outcome, so the number of loops is certain without a
  // seed. Both are set before Initialize starts the first idle.
  skin->minIdleLoops = 2;
  skin->maxIdleLoops = 2;
  const foundation::Bounds box{{30.0f, 10.0f, -1.0f}, {40.0f, 14.0f, 1.0f}};
  drone->Initialize(nullptr, nullptr, box, ground_->events, ground_->resolver, data, hub_, nullptr);
  const auto playing = [&] { return skeleton.GetCurrent(0)->GetAnimationName(); };
  ASSERT_EQ(playing(), "idle");
  EXPECT_TRUE(skeleton.GetCurrent(0)->loop);
  EXPECT_EQ(skin->LoopsLeft(), 2);
  // Two idle ends, then the special one once, then the idle again.
  std::vector<std::string> seen{playing()};
  for (int i = 0; i < 60 * 5; ++i) {
    Frames(1);
    // Notes a name only when it differs from the last, so repeated idle loops count as one entry
    // and the special animation shows up between two idles.
    if (playing() != seen.back()) seen.push_back(playing());
  }
  ASSERT_GE(seen.size(), 3u);
  EXPECT_EQ(seen[1], "idle_special");
  EXPECT_EQ(seen[2], "idle");

  const auto hit = [](int damage) { return std::make_shared<weapons::DamageData>("cannon", nullptr, damage, damage); };
  drone->damageReceiver.Get()->ApplyDamage(hit(10));
  // Read without running a frame: the hit switches the animation inside the damage call.
  EXPECT_EQ(playing(), "damage");
  Seconds(0.5f);
  EXPECT_EQ(playing(), "idle");
  drone->damageReceiver.Get()->ApplyFatalDamage();
  EXPECT_EQ(playing(), "fall");
  EXPECT_TRUE(skeleton.GetCurrent(0)->loop);
  drone->Deinitialize();
}

// ---- Animals

class StandingTank final : public ITerrainMotion {
 public:
  // A vehicle reduced to its place along the ground, which is what the animal reads to find the
  // gap it may move in.
  explicit StandingTank(float at) : at_(at) {}
  float SplinePosition() const override { return at_; }
  float Speed() const override { return 0.0f; }
  void SetNearestSplinePosition() override {}
  void DriveTo(float at) { at_ = at; }

 private:
  float at_;
};

class AnimalsTest : public PropsTest {
 protected:
  // The animal is handed plain pointers to the vehicles and reads their places while it lives, so
  // a test keeps them alive for as long as it steps or asks the animal.
  std::shared_ptr<AnimalTerrainObject> MakeAnimal(float x, std::vector<const ITerrainMotion*> tanks) {
    auto animal = Make<AnimalTerrainObject>("animals/rabbit");
    animal->motion.Get()->SetUpdaterService(updater_);
    animal->collision.Get()->SetUpdaterService(updater_);
    animal->Initialize(ground_->TfAtX(x), ground_->events, nullptr, ground_->resolver, nullptr, std::move(tanks),
                       nullptr, nullptr);
    animal->SubscribeOnReadyToDestroy([this](BaseTerrainObject&) { ++gone_; });
    return animal;
  }
  int gone_ = 0;
};

TEST_F(AnimalsTest, BoxedBetweenVehiclesFiveApartItCyclesIdleWalkTrappedAndStaysBetweenThem) {
  StandingTank left(20.0f), right(25.0f);
  auto animal = MakeAnimal(22.5f, {&left, &right});
  EXPECT_EQ(animal->AvailableMotionInterval(), (engine::Vector2{20.0f, 25.0f}));
  int trapped = 0, idles = 0;
  AnimalTerrainObject::State last = animal->CurrentState();
  for (int i = 0; i < 600; ++i) {
    Frames(1);
    const auto state = animal->CurrentState();
    if (state != last) {
      // Counted only on the frame a state is entered, so the totals are numbers of visits and not
      // of frames.
      trapped += state == AnimalTerrainObject::State::Trapped;
      idles += state == AnimalTerrainObject::State::Idle;
      EXPECT_NE(state, AnimalTerrainObject::State::Run);
    }
    last = state;
    const float x = animal->GetTransform().GetPosition().x;
    ASSERT_GE(x, 20.0f);
    ASSERT_LE(x, 25.0f);
  }
  EXPECT_GE(trapped, 2);
  EXPECT_GE(idles, 2);
}

TEST_F(AnimalsTest, TheGapFollowsTheVehiclesAsTheyDriveAroundItAskAfterAsk) {
  // One animal asked again and again: every answer comes from where the vehicles and the animal
  // stand now, bit for bit as a fresh look would find it, never from the places an earlier ask read.
  StandingTank a(20.0f), b(25.0f), c(90.0f);
  auto animal = MakeAnimal(22.5f, {&a, &b, &c});
  const float low = ground_->resolver.ClampPosition(0.0f);
  const float high = ground_->resolver.ClampPosition(ground_->resolver.GetSplinePosition(1.0f));
  // The places sorted, then the first span (ends included, within 1e-4) that holds the animal.
  const auto fresh = [&](std::vector<float> stops, float at) {
    std::sort(stops.begin(), stops.end());
    // The high end is added after sorting and left last on purpose. A vehicle beyond it, as in the
    // layout with high + 5, is then met first and closes the span, instead of being cut off at the
    // border.
    stops.push_back(high);
    at = std::clamp(at, low, high);
    float from = low;
    for (const float to : stops) {
      // Spans are tried from the left and include both ends with a slack of 1e-4, so an animal on
      // a vehicle's place gets the span to its left: 25.00005 still falls in 20 to 25, while
      // 25.0002 goes on to 25 to 90.
      if (at >= from - 1e-4f && at <= to + 1e-4f) return engine::Vector2{from, to};
      from = to;
    }
    return engine::Vector2{low, high};
  };
  // The next float above 25, about 0.000002 away. An answer kept from an earlier ask by a tolerant
  // comparison would return 25 itself, which only the check on bits can tell apart.
  const float nudged = std::nextafter(25.0f, 26.0f);
  const struct {
    float a, b, c, at;
    engine::Vector2 gap;
  } layouts[] = {
      {20.0f, 25.0f, 90.0f, 22.5f, {20.0f, 25.0f}},
      {20.0f, 25.0f, 90.0f, 40.0f, {25.0f, 90.0f}},    // only the animal moved
      {25.0f, 20.0f, 90.0f, 22.5f, {20.0f, 25.0f}},    // the same gap, listed the other way round
      {20.0f, nudged, 90.0f, 25.0f, {20.0f, nudged}},  // one place a step of a float away
      {10.0f, 15.0f, 90.0f, 22.5f, {15.0f, 90.0f}},    // both drove off to the left
      {30.0f, 35.0f, 40.0f, 22.5f, {low, 30.0f}},      // all to the right
      {30.0f, 35.0f, 40.0f, 37.0f, {35.0f, 40.0f}},
      {5.0f, 24.0f, 23.0f, 22.5f, {5.0f, 23.0f}},
      {1.0f, 2.0f, 3.0f, 22.5f, {3.0f, high}},
      {20.0f, 20.0f, 90.0f, 22.5f, {20.0f, 90.0f}},             // two in one place
      {20.0f, 22.5f, 90.0f, 22.5f, {20.0f, 22.5f}},             // one where the animal is
      {20.0f, 25.0f, 90.0f, 25.00005f, {20.0f, 25.0f}},         // just past one, within 1e-4
      {20.0f, 25.0f, 90.0f, 25.0002f, {25.0f, 90.0f}},          // past it by more
      {20.0f, 25.0f, high + 5.0f, 40.0f, {25.0f, high + 5.0f}},  // one beyond the high end
      {0.0f, 25.0f, 90.0f, 22.5f, {0.0f, 25.0f}},               // one on zero: the sorted walk
      {-0.0f, 0.0f, 90.0f, 22.5f, {0.0f, 90.0f}},
      {20.0f, 25.0f, 90.0f, 22.5f, {20.0f, 25.0f}},  // back where it began
  };
  for (const auto& layout : layouts) {
    SCOPED_TRACE(::testing::Message() << layout.a << " " << layout.b << " " << layout.c << " at " << layout.at);
    a.DriveTo(layout.a);
    b.DriveTo(layout.b);
    c.DriveTo(layout.c);
    animal->motion.Get()->splinePathMotion.Get()->SetPosition(layout.at);
    // The place is read back from the animal and not taken from the table, so the fresh look works
    // from the same float the animal uses.
    const float at = animal->motion.Get()->SplinePosition();
    // The second ask finds nothing moved and has to give the same bits as the first, whether or
    // not it works them out again.
    for (int ask = 0; ask < 2; ++ask) {
      const engine::Vector2 gap = animal->AvailableMotionInterval();
      EXPECT_NEAR(gap.x, layout.gap.x, 1e-4f);
      EXPECT_NEAR(gap.y, layout.gap.y, 1e-4f);
      const engine::Vector2 expected = fresh({layout.a, layout.b, layout.c}, at);
      // The table above states the gap to within 1e-4; this compares the exact bits with a fresh
      // look, which also separates 0.0 from -0.0.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(gap.x), std::bit_cast<std::uint32_t>(expected.x));
      EXPECT_EQ(std::bit_cast<std::uint32_t>(gap.y), std::bit_cast<std::uint32_t>(expected.y));
    }
  }
}

TEST_F(AnimalsTest, APushFromTheLeftHopsItThenItRunsRightAndASecondPushMeanwhileIsIgnored) {
  auto animal = MakeAnimal(30.0f, {});
  animal->OnPushRequested(20.0f, {29.0f, 0.0f}, 1.0f);
  EXPECT_EQ(animal->CurrentState(), AnimalTerrainObject::State::Jump);
  // This push comes from the other side and would turn the animal left if it counted, so the
  // direction of 1 below shows it was ignored during the hop.
  animal->OnPushRequested(20.0f, {31.0f, 0.0f}, 1.0f);
  EXPECT_EQ(animal->CurrentDirection(), 1.0f);
  // The lambda is called on the spot so that the search can stop at the first running frame, and
  // the assertion ends the test if no run begins within 300 frames.
  ASSERT_TRUE([&] {
    for (int i = 0; i < 300; ++i) {
      Frames(1);
      if (animal->CurrentState() == AnimalTerrainObject::State::Run) return true;
    }
    return false;
  }());
  EXPECT_GT(animal->CurrentTargetX(), 30.0f);
  Frames(30);
  EXPECT_GT(animal->GetTransform().GetPosition().x, 30.0f);
}

// Only tracked vehicles flatten the ground as they drive: a walking animal reports its moves with
// smoothing off, so the smoother leaves the ground alone under it.
TEST_F(AnimalsTest, AWalkingAnimalReportsItsMovesWithoutSmoothingTheGround) {
  int moves = 0, smoothing = 0;
  const auto token = ground_->events.SubscribeOnObjectMoved(
      [&](const engine::Vector3&, float, const TerrainSmoothSettings& settings) {
        ++moves;
        smoothing += settings.enableSmoothing ? 1 : 0;
      });
  auto animal = MakeAnimal(30.0f, {});
  animal->OnPushRequested(20.0f, {29.0f, 0.0f}, 1.0f);  // it runs off to the right
  Frames(300);
  // The handler writes to counters local to this test, while the hub lives on with the fixture, so
  // it is taken off before they go.
  ground_->events.UnsubscribeOnObjectMoved(token);
  EXPECT_GT(animal->GetTransform().GetPosition().x, 30.0f);
  // Without at least one reported move the check for no smoothing would pass with nothing tested.
  EXPECT_GT(moves, 0);
  EXPECT_EQ(smoothing, 0);
}

// The skeleton follows the flow: idle at rest, the walk or run loop facing the way it goes, the
// death once, and the animal goes when the death animation ends (its own length, not the
// fallback delay; the fallback without a skeleton).
TEST_F(AnimalsTest, ItsSkeletonPlaysEachStatesAnimationFacingItsWayAndItsDeathDecidesWhenItGoes) {
  // A seeded draw: some run waypoints land within the minimum move, and the animal is trapped instead.
  engine::Random::Seed(1);
  auto animal = MakeAnimal(30.0f, {});
  engine::SkeletonAnimation* skeleton = animal->skeleton.Get();
  ASSERT_NE(skeleton, nullptr);
  const auto playing = [&] { return skeleton->GetCurrent(0)->GetAnimationName(); };
  EXPECT_EQ(animal->CurrentState(), AnimalTerrainObject::State::Idle);
  EXPECT_EQ(playing(), "idle");
  animal->OnPushRequested(20.0f, {31.0f, 0.0f}, 1.0f);  // from the right: it runs left
  // Still hopping: the jump has no animation of its own and keeps the idle until the run begins.
  EXPECT_EQ(playing(), "idle");
  ASSERT_TRUE([&] {
    for (int i = 0; i < 300; ++i) {
      Frames(1);
      if (animal->CurrentState() == AnimalTerrainObject::State::Run) return true;
    }
    return false;
  }());
  EXPECT_EQ(playing(), "run");
  // A negative x scale mirrors the skeleton, which is how it faces left.
  EXPECT_LT(skeleton->GetTransform().GetLocalScale().x, 0.0f);

  const struct {
    bool withSkeleton;
    // The time at which the animal should be gone, checked 0.1 s before and after. Both rounds set
    // deathDuration to 1 s, so going at about 0.4 s with a skeleton shows that the animation's
    // length was used and not the fallback.
    float goneAfter;
  } deaths[] = {{true, 0.4f}, {false, 1.0f}};
  for (const auto& [withSkeleton, goneAfter] : deaths) {
    SCOPED_TRACE(withSkeleton);
    gone_ = 0;
    auto dying = MakeAnimal(50.0f, {});
    dying->deathDuration = 1.0f;
    if (!withSkeleton) dying->skeleton = nullptr;
    dying->damageReceiver.Get()->ApplyFatalDamage();
    if (withSkeleton) {
      EXPECT_EQ(dying->skeleton.Get()->GetCurrent(0)->GetAnimationName(), "death");
    }
    Seconds(goneAfter - 0.1f);
    EXPECT_EQ(gone_, 0);
    Seconds(0.2f);
    EXPECT_EQ(gone_, 1);
  }
}

TEST_F(AnimalsTest, AVehicleInItsPerceptionMakesItFleeAndAnyDamageKillsItEvenWithoutItsDeathSound) {
  ::quillmoor::testing::LogCapture log;
  auto animal = MakeAnimal(40.0f, {});
  vehicle_->GetTransform().SetPosition({38.5f, 0.5f, 0.0f});  // inside its perception, left of it
  Frames(40);
  EXPECT_EQ(animal->CurrentDirection(), 1.0f);
  // Either will do after 40 frames: the animal is still running, or it has already finished a run
  // that took it to the right.
  EXPECT_TRUE(animal->CurrentState() == AnimalTerrainObject::State::Run ||
              animal->GetTransform().GetPosition().x > 40.5f);
  Away();
  // The missing player must cost only the sound. The loss is logged, and the death still runs its
  // course and removes the animal.
  animal->soundsPlayer = nullptr;
  animal->damageReceiver.Get()->ApplyFatalDamage();
  EXPECT_EQ(animal->CurrentState(), AnimalTerrainObject::State::Death);
  EXPECT_EQ(gone_, 0);
  Seconds(0.5f);
  EXPECT_EQ(gone_, 1);
  EXPECT_TRUE(log.Contains("no \"Death\" sound"));
}


// A thing that says whether it harms animals, as a weapon does.
class AnimalInteractable final : public engine::Component, public weapons::IAnimalInteractable {
 public:
  bool CanHarmAnimal() const override { return harms; }
  bool harms = true;
};

TEST_F(AnimalsTest, OnlyWhatMayHarmItIsFledOrKillsItAndWhatCannotSayCountsAsHarmful) {
  // The helper's answers by what the collider carries.
  auto bare = engine::GameObject::Create("Bare");
  auto* bareCollider = bare->AddComponent<engine::BoxCollider2D>().get();
  auto untargeted = engine::GameObject::Create("Untargeted");
  auto* untargetedCollider = untargeted->AddComponent<engine::BoxCollider2D>().get();
  untargeted->AddComponent<foundation::CollisionReporter2D>();
  auto harmless = engine::GameObject::Create("Harmless");
  auto* harmlessCollider = harmless->AddComponent<engine::BoxCollider2D>().get();
  auto harmlessTarget = harmless->AddComponent<AnimalInteractable>();
  // Set before any check, since the component reports itself as harmful by default.
  harmlessTarget->harms = false;
  harmless->AddComponent<foundation::CollisionReporter2D>()->SetTarget(harmlessTarget);
  auto* vehicleCollider = vehicle_->GetComponent<engine::BoxCollider2D>().get();
  struct Case {
    const char* name;
    engine::Collider2D* collider;
    bool harms;
  };
  const Case cases[] = {{"none", nullptr, false},
                        {"no reporter", bareCollider, true},
                        {"a reporter without a target", untargetedCollider, true},
                        {"a target that does not say", vehicleCollider, true},
                        {"a target that may not harm", harmlessCollider, false}};
  // Only a target that says it does no harm is spared. A collider with no reporter, no target or a
  // target that cannot answer counts as harmful, and a null collider does not, since nothing is
  // there.
  for (const auto& c : cases) EXPECT_EQ(AnimalHelper::IsObjectCanHarmAnimal(c.collider), c.harms) << c.name;
  std::vector<engine::Collider2D*> colliders{bareCollider, harmlessCollider, vehicleCollider, harmlessCollider};
  EXPECT_TRUE(AnimalHelper::HasAnyHarmingObject(colliders));
  AnimalHelper::FilterCollisions(colliders);
  // Both entries of the harmless collider are removed, and the others keep their order.
  EXPECT_EQ(colliders, (std::vector<engine::Collider2D*>{bareCollider, vehicleCollider}));
  EXPECT_FALSE(AnimalHelper::HasAnyHarmingObject({harmlessCollider, nullptr}));

  // In the perception zone: a harmless thing is not fled, a harming one is.
  for (const bool harms : {false, true}) {
    SCOPED_TRACE(harms);
    auto target = vehicle_->AddComponent<AnimalInteractable>();
    target->harms = harms;
    // The second round leaves the first component on the vehicle, so it is the reporter's target
    // that decides which one answers.
    vehicle_->GetComponent<foundation::CollisionReporter2D>()->SetTarget(target);
    Away();
    auto animal = MakeAnimal(40.0f, {});
    // A cooldown of 100 s keeps the animal from setting off by itself within the 40 frames, so a
    // run can only mean that it fled.
    animal->randomIdleCooldown = {100.0f, 100.0f};
    vehicle_->GetTransform().SetPosition({38.5f, 0.5f, 0.0f});
    Frames(40);
    EXPECT_EQ(animal->CurrentState() == AnimalTerrainObject::State::Run, harms);
    // A contact with it: only the harming one kills.
    animal->OnCollisionEnter({vehicleCollider});
    EXPECT_EQ(animal->CurrentState() == AnimalTerrainObject::State::Death, harms);
    Away();
    animal->Deinitialize();
    // The animal stays in objects_ until TearDown, so it is moved far off, where the next round's
    // vehicle cannot touch it.
    animal->GetTransform().SetPosition({-900.0f, 0.5f, 0.0f});
  }
}

}  // namespace
}  // namespace quillmoor::terrain
