/*
 * Loads the shot range scene from the real content and steps it frame by frame to check how ground
 * props stand, take damage, hop, drive, break and burn. The fixture clears the process-wide engine
 * and pool state, loads the scene and keeps its ShotRange and GroundPropsSpawner. Tests fire,
 * explode and run fire zones through the first, and find or spawn props through the second. Shots
 * and motion are advanced by stepping frames, while zone damage comes from explicit ActAffects
 * calls. The last two tests cover a spawner with no ground under it and the scene's pebbles and
 * capsules.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>

#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/props/ground_prop.h"
#include "battle/terrain/props/ground_props_spawner.h"
#include "battle/terrain/terrain_exceptions.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/weapons/shots/register_weapon_components.h"
#include "battle/weapons/shots/shot_range.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/pool_holder.h"
#include "framework/assets/guid_mapper.h"
#include "framework/pools/pool_manager.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::terrain {
namespace {

// The shot range scene as the game opens it, with its props placed.
class PropsSceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    engine::PhysicsWorld::Install();
    engine::Time::Reset();
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::SetContentRoot(QM_CONTENT_DIR);
    // Component types have to be registered before LoadScene, because content names its components
    // by type and the scene is built from those names.
    engine::RegisterRenderComponents();
    engine::RegisterPhysicsComponents();
    RegisterTerrainControllerComponents();
    weapons::RegisterWeaponComponents();
    RegisterTerrainPropsComponents();
    TerrainRefreshDataPool::Reset();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    framework::GUIDMapper::Reset();
    engine::Input::Reset();
    engine::FrameLoop::ResetAccumulator();
    engine::SceneManager::LoadScene("shot_range", engine::LoadSceneMode::Single);
    engine::FrameLoop::StepFrames(2);
    range_ = engine::GameObject::Find("Shot Range")->GetComponent<weapons::ShotRange>();
    spawner_ = engine::GameObject::Find("Ground Props")->GetComponent<GroundPropsSpawner>();
    // A fatal failure in SetUp keeps googletest from running the test body, so the tests use both
    // pointers without checking them again.
    ASSERT_TRUE(range_ && spawner_);
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::PhysicsWorld::Reset();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
  }

  // Matches by prefix, so "Crate" also finds an instance whose name carries a suffix. The first
  // match in the spawner's order wins; null means there is none, which callers assert against.
  std::shared_ptr<GroundProp> Find(const std::string& name) const {
    for (const auto& prop : spawner_->Props())
      if (prop->GetGameObject().GetName().starts_with(name)) return prop;
    return nullptr;
  }
  const MotionResolver& Resolver() const { return range_->Ground()->Terrain()->GetMotionResolver(); }
  // Takes a world x, not a distance along the spline. The resolver is fetched anew on each call,
  // so a call after an explosion gives the height of the changed ground.
  float Surface(float x) const { return Resolver().GetPositionOnSplineFromPositionX(x).y; }
  static engine::Vector3 Position(const GroundProp& prop) { return prop.GetTransform().GetPosition(); }
  // Returns true at once when no shot is in flight, so assert that FireAt succeeded first. False
  // means the shot was still flying after maxFrames.
  bool StepUntilLanded(int maxFrames = 600) {
    for (int i = 0; i < maxFrames && range_->IsShotInFlight(); ++i) engine::FrameLoop::StepFrames(1);
    return !range_->IsShotInFlight();
  }
  // Tries each index by writing selectedWeapon and reading the template back, so the match is left
  // selected. FAIL returns from this helper only, not from the calling test.
  void Select(const std::string& settingsId) {
    for (int i = 0; i < static_cast<int>(range_->weaponTemplates.size()); ++i) {
      range_->selectedWeapon = i;
      if (range_->SelectedTemplate()->ExternalSettingsId() == settingsId) return;
    }
    FAIL() << "no weapon " << settingsId;
  }

  std::shared_ptr<weapons::ShotRange> range_;
  std::shared_ptr<GroundPropsSpawner> spawner_;
};

TEST_F(PropsSceneTest, TheAuthoredPropsStandOnTheGroundAndAreAffectable) {
  ASSERT_EQ(spawner_->Props().size(), spawner_->props.size());
  // The minimum keeps the loop below from passing on an empty list.
  ASSERT_GE(spawner_->Props().size(), 3u);
  const auto affectables = range_->Affects()->Affectables();
  for (const auto& prop : spawner_->Props()) {
    SCOPED_TRACE(prop->GetGameObject().GetName());
    EXPECT_TRUE(prop->IsInitialized());
    const engine::Vector3 p = Position(*prop);
    EXPECT_NEAR(p.y, Surface(p.x), 0.05f);
    EXPECT_NE(std::find(affectables.begin(), affectables.end(), prop->Affectable()), affectables.end());
  }
}

// A shell on a static prop: splash damage and a hop of its body; then a crater under it lowers it
// onto the new ground, tilted to it.
TEST_F(PropsSceneTest, AShellDamagesAndHopsAStaticPropThatReseatsAfterACraterUnderIt) {
  const auto crate = Find("Crate");
  ASSERT_TRUE(crate);
  auto* receiver = crate->damageReceiver.Get();
  auto* jump = crate->jumpController.Get();
  const float x = Position(*crate).x;
  // The hop moves the body's local position, so it can be measured apart from the crate's own
  // world position, which the crater changes later.
  const float restY = jump->Target().GetLocalPosition().y;

  Select("cannon");
  ASSERT_TRUE(range_->FireAt({x, Surface(x)}));
  float highest = restY;
  // Steps by hand instead of through StepUntilLanded, to sample the height after every frame; a
  // hop may already have begun in the frame in which the shot lands.
  for (int i = 0; i < 600 && range_->IsShotInFlight(); ++i) {
    engine::FrameLoop::StepFrames(1);
    highest = std::max(highest, jump->Target().GetLocalPosition().y);
  }
  ASSERT_FALSE(range_->IsShotInFlight());
  EXPECT_LT(receiver->CurrentHealthPoints(), receiver->MaxHealthPoints());
  // The shell must leave the crate in play, since the crater part below goes on with the same
  // crate.
  EXPECT_FALSE(crate->IsBroken());
  for (int i = 0; i < 120; ++i) {
    engine::FrameLoop::StepFrames(1);
    highest = std::max(highest, jump->Target().GetLocalPosition().y);
  }
  EXPECT_GT(highest, restY + 0.05f) << "the push gave no hop";
  EXPECT_FALSE(jump->IsJumping());
  EXPECT_NEAR(jump->Target().GetLocalPosition().y, restY, 1e-3f) << "the hop did not land at rest";

  const float before = Position(*crate).y;
  range_->Ground()->ExplodeAt({x, before});
  // The crate gets a single frame to settle. Surface below then reads the cratered ground, and x
  // must stay put: the crate sinks without sliding.
  engine::FrameLoop::StepFrames(1);
  const engine::Vector3 after = Position(*crate);
  EXPECT_LT(after.y, before - 0.5f) << "the crate hangs over the crater";
  EXPECT_NEAR(after.y, Surface(after.x), 0.05f);
  EXPECT_NEAR(after.x, x, 0.05f);
}

// The cart drives along the ground, tilted to it, and turns round at each motion bound.
TEST_F(PropsSceneTest, TheMovingPropDrivesTiltsAndTurnsAtTheMotionBounds) {
  const auto cart = Find("Cart");
  ASSERT_TRUE(cart);
  auto* motion = cart->movingMotion->splinePathMotion.Get();
  ASSERT_NE(motion, nullptr);
  // Both bounds are distances along the spline, comparable with SplinePosition but not with a
  // world x.
  const float low = Resolver().MinSplineBorder(), high = Resolver().MaxSplineBorder();
  int turns = 0;
  float lastDirection = motion->SpeedDirection();
  float maxTilt = 0.0f;
  float lastPosition = motion->SplinePosition();
  for (int i = 0; i < 6000 && turns < 2; ++i) {
    engine::FrameLoop::StepFrames(1);
    const float position = motion->SplinePosition();
    ASSERT_GE(position, low - 1e-3f);
    ASSERT_LE(position, high + 1e-3f);
    if (motion->SpeedDirection() != lastDirection) {
      // A turn happens at the bound the cart was driving to.
      EXPECT_NEAR(position, lastDirection > 0.0f ? high : low, 0.5f);
      // Updated only after the check, which needs the direction driven before the turn. If the
      // cart starts with direction 1, the first turn is checked against high; the direction is
      // then -1 and the second turn is checked against low, so two turns cover both ends.
      lastDirection = motion->SpeedDirection();
      ++turns;
    } else if (motion->SpeedScale() >= 1.0f) {
      // Checked only at full speed scale, which leaves out frames where the cart is slowed. Going
      // from 10.0 to 10.1 with direction 1 makes both sides true; going back with direction -1
      // makes both false.
      EXPECT_EQ(position > lastPosition, lastDirection > 0.0f) << "frame " << i;
    }
    // Brings the rotation into -180 to 180, so that a slight tilt the other way does not count as
    // a huge one: 350 gives 890, then 170, then -10, a tilt of 10.
    float angle = std::fmod(cart->GetTransform().GetRotation() + 540.0f, 360.0f) - 180.0f;
    maxTilt = std::max(maxTilt, std::fabs(angle));
    const engine::Vector3 p = Position(*cart);
    EXPECT_NEAR(p.y, Surface(p.x), 1.5f) << "the cart left the ground";
    lastPosition = position;
  }
  EXPECT_EQ(turns, 2) << "the cart did not turn at both bounds";
  EXPECT_GT(maxTilt, 2.0f) << "the cart never tilted on the hills";
}

// A prop that breaks asks to be removed: the spawner takes it out of play and back to the pool;
// the object stays alive for reuse. Hits after that reach nobody.
TEST_F(PropsSceneTest, ABrokenPropIsGivenBackToThePoolNotDestroyed) {
  const auto crate = Find("Crate");
  ASSERT_TRUE(crate);
  const std::size_t count = spawner_->Props().size();
  auto object = crate->GetGameObject().GetPtr();
  int raised = 0;
  crate->SubscribeOnReadyToDestroy([&raised](BaseTerrainObject&) { ++raised; });

  // No frame is stepped before the checks below, so the event, the removal from the spawner and
  // the deactivation must all happen inside this call.
  crate->damageReceiver->ApplyFatalDamage();
  EXPECT_EQ(raised, 1);
  EXPECT_TRUE(crate->IsBroken());
  EXPECT_FALSE(crate->IsInitialized());
  EXPECT_EQ(spawner_->Props().size(), count - 1);
  EXPECT_EQ(spawner_->BrokenCount(), 1);
  EXPECT_FALSE(object->IsDestroyed());
  EXPECT_FALSE(object->IsActiveInHierarchy());
  const auto affectables = range_->Affects()->Affectables();
  EXPECT_EQ(std::find(affectables.begin(), affectables.end(), crate->Affectable()), affectables.end());

  crate->damageReceiver->ApplyFatalDamage();
  // Two frames give a deferred removal or destruction the chance to show up.
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(spawner_->BrokenCount(), 1);
  EXPECT_FALSE(object->IsDestroyed());

  // The pooled copy comes back whole for the next placement.
  const auto again = spawner_->Spawn("props/crate", 0.3f);
  // Equal pointers prove that the same object was reused, so its broken state and lost health must
  // have been reset on the way.
  EXPECT_EQ(again, crate);
  EXPECT_TRUE(again->IsInitialized());
  EXPECT_FALSE(again->IsBroken());
  EXPECT_EQ(again->damageReceiver->CurrentHealthPoints(), again->maxHealthPoints);
}

// A fire zone laid under a prop burns it by the zone's damage at every act, and not in between.
TEST_F(PropsSceneTest, AFireZoneUnderAPropBurnsItOncePerAct) {
  const auto rock = Find("Rock");
  ASSERT_TRUE(rock);
  auto* receiver = rock->damageReceiver.Get();
  const float x = Position(*rock).x;
  Select("napalm");
  const int damage = range_->Settings().GetWeaponSettings("napalm", false).AffectDamage().at(1);
  // With a damage of 0 the checks per act would hold even if nothing burned.
  ASSERT_GT(damage, 0);
  // Aims 1.5 to the right of the rock's position, so the losses below also show that the zone
  // reaches that far.
  ASSERT_TRUE(range_->FireAt({x + 1.5f, Surface(x + 1.5f)}));
  ASSERT_TRUE(StepUntilLanded());
  engine::FrameLoop::StepFrames(2);
  ASSERT_EQ(range_->Affects()->ActiveAffects().size(), 1u);
  ASSERT_FALSE(rock->IsBroken());

  // The zone burns at every act until its last, when it leaves.
  const int lifetime = range_->Settings().GetWeaponSettings("napalm", false).AffectLifetimeRounds().at(1);
  for (int act = 0; act < lifetime; ++act) {
    SCOPED_TRACE(act);
    const bool last = act == lifetime - 1;
    const int before = receiver->CurrentHealthPoints();
    range_->ActAffects();
    // With a lifetime of 3, acts 0 and 1 each cost the full damage, and act 2 costs nothing
    // because the zone leaves in it.
    EXPECT_EQ(before - receiver->CurrentHealthPoints(), last ? 0 : damage);
    const int afterAct = receiver->CurrentHealthPoints();
    engine::FrameLoop::StepFrames(30);
    EXPECT_EQ(receiver->CurrentHealthPoints(), afterAct) << "burned between acts";
  }
  EXPECT_TRUE(range_->Affects()->ActiveAffects().empty());
}

// Does without the fixture because that would load a scene with ground. Here the spawner stands
// alone, so spawning the crate template must throw a TerrainException; another exception type
// fails the test.
TEST(GroundPropsSpawnerTest, RefusesATemplateWithoutAProp) {
  engine::SceneManager::Reset();
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::RegisterRenderComponents();
  engine::RegisterPhysicsComponents();
  RegisterTerrainControllerComponents();
  weapons::RegisterWeaponComponents();
  RegisterTerrainPropsComponents();
  auto object = engine::GameObject::Create("Spawner");
  auto spawner = object->AddComponent<GroundPropsSpawner>();
  EXPECT_THROW(spawner->Spawn("props/crate", 0.5f), TerrainException) << "no battle ground";
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::terrain

#include "battle/terrain/capsules/tank_capsules.h"
#include "battle/terrain/pebbles/pebbles_controller.h"

namespace quillmoor::terrain {
namespace {

// The shot range shows what battles leave out or keep for later: pebbles along its surface, and
// three capsules dropped on the C key.
TEST_F(PropsSceneTest, TheShotRangeShowsPebblesAndDropsThreeCapsulesOnTheCKey) {
  // The fixture lives in an unnamed namespace, so this reopened block can use it only because it
  // is in the same source file.
  auto pebbles = engine::GameObject::Find("Pebbles")->GetComponent<PebblesController>();
  ASSERT_TRUE(pebbles);
  EXPECT_GT(pebbles->Pebbles().size(), 5u);
  auto capsules = engine::GameObject::Find("Capsules")->GetComponent<TankCapsulesManager>();
  ASSERT_TRUE(capsules);
  int destroyed = 0;
  capsules->OnCapsulesDestroyed().Subscribe([&] { ++destroyed; });
  engine::Input::InjectKeyDown(engine::KeyCode::C);
  // The key is released only after this frame, so one frame runs with it held down.
  engine::FrameLoop::StepFrames(1);
  engine::Input::InjectKeyUp(engine::KeyCode::C);
  EXPECT_TRUE(capsules->IsDropping());
  int most = 0;
  for (int i = 0; i < 300 && destroyed == 0; ++i) {
    engine::FrameLoop::StepFrames(1);
    most = std::max(most, static_cast<int>(capsules->CreatedCapsules().size()));
  }
  EXPECT_EQ(most, 3);
  // Counts events, not capsules: the three together raise a single one, which also ends the loop
  // above.
  EXPECT_EQ(destroyed, 1);
}

}  // namespace
}  // namespace quillmoor::terrain
