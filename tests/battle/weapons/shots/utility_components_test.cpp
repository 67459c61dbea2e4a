// The weapon's small single-purpose parts: group cameras, turning, towing, moving, aiming, spinning,
// scaling, counting, trails, haptics, the shooter's animation and colour schemes, and the parts a
// weapon leaves behind (component holders, screen-centred effects).

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "battle/level/weapon_camera_controller.h"
#include "battle/terrain/color_scheme.h"
#include "battle/terrain/decals/color_scheme_changers.h"
#include "battle/terrain/decals/decal_data.h"
#include "battle/terrain/motion/terrain_motion.h"
#include "battle/weapons/core/weapon_components_holder.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/shots/shots_test_support.h"
#include "battle/weapons/utility/weapon_camera_wrapper.h"
#include "battle/weapons/utility/weapon_group_camera.h"
#include "battle/weapons/utility/weapon_holder_spawner.h"
#include "battle/weapons/utility/weapon_motion_helpers.h"
#include "battle/weapons/utility/weapon_starters.h"
#include "battle/weapons/utility/weapon_vfx_spawner.h"
#include "contracts/device/game_service_interfaces.h"
#include "engine/core/frame_loop.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/virtual_camera.h"
#include "engine/tween/tween.h"

namespace quillmoor::weapons {
namespace {

using testing::ShotPipelineTest;
using testing::TestVehicle;

// An angle read back from a transform (0 … 360) as −180 … 180.
float Signed(float degrees) {
  // fmod keeps the sign of its input, so `a` lies strictly between −360 and 360 and one correction
  // either way is enough. A transform reading of 270 becomes −90, and 350 becomes −10.
  float a = std::fmod(degrees, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  // The `<=` gives a half turn a single value: −180 comes back as 180, so the result lies in
  // (−180, 180].
  if (a <= -180.0f) a += 360.0f;
  return a;
}

// A shot of one iteration from `at` aimed along `aim`, fired by `shooter`.
ShotDataPtr MakeShot(engine::Vector2 at, engine::Vector2 aim, const std::shared_ptr<IShooter>& shooter = nullptr,
                     int cameraPriority = ShotIterationData::FirstCameraPriority) {
  // The iteration carries no weapon template, which is enough for parts that read only the start
  // point, the aim, the shooter or the camera priority. A test that needs a template appends an
  // iteration of its own.
  auto shot = std::make_shared<ShotData>(shooter, "arc_shell", 1, nullptr, 100, std::nullopt, std::nullopt, true);
  shot->AddIteration(std::make_shared<ShotIterationData>(nullptr, at, aim, 1, cameraPriority));
  return shot;
}

// Runs single components without a weapon around them. Each test fills in the fields of data_ that
// its component reads, then drives Initialize, the steps and Deinitialize by hand. A change to
// data_ lasts for the rest of the test, so a later Initialize sees the shot or events set earlier.
class UtilityComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetWorld();
    // Tweens are global, so one left over from another test would run on during this test's
    // StepFrames. They are killed before and after each test.
    engine::Tweens::KillAll();
    // The context holds plain pointers to the fixture's members; cameras_ and updater_ are
    // declared before data_ and so outlive it.
    data_.WeaponCameraController = &cameras_;
    data_.Updater = updater_.get();
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }

  // Puts the component on an object of its own. The position is set before the component is added,
  // so it is already in place if the component reads its transform then.
  template <class T>
  std::shared_ptr<T> Make(const std::string& name = "Part", engine::Vector3 at = {}) {
    auto object = engine::GameObject::Create(name);
    object->GetTransform().SetPosition(at);
    return object->AddComponent<T>();
  }
  // A virtual camera on a child of `parent`, at the lowest priority.
  static std::shared_ptr<engine::VirtualCamera> MakeCamera(engine::Transform& parent) {
    auto camera = engine::GameObject::Create("Camera", &parent)->AddComponent<engine::VirtualCamera>();
    // INT_MIN is also the value ReturnAllCameras gives back, so the tests can tell an idle camera
    // from one in use by its priority alone.
    camera->priority = INT_MIN;
    return camera;
  }
  // Advances only what is subscribed to the updater. Tweens and delays need FrameLoop::StepFrames
  // instead, and some tests rely on that split to show which of the two clocks moves a part.
  void Steps(int n, float dt = testing::kStep) {
    for (int i = 0; i < n; ++i) updater_->CustomFixedUpdate(dt);
  }

  level::WeaponCameraController cameras_;
  std::shared_ptr<foundation::UpdaterService> updater_ = std::make_shared<foundation::UpdaterService>();
  WeaponComponentData data_;
};

// --- cameras ---

TEST_F(UtilityComponentsTest, AGroupCameraOpensOneGroupThatItsSubWeaponsJoinAndLeave) {
  // The order follows a carrier's life: initialise, ask for the camera, let the sub-weapons join
  // and leave, end the weapon, return the cameras. Groups are looked up by camera priority, here
  // the 2000 that MakeShot's default gives.
  auto wrapper = Make<WeaponGroupCameraWrapper>("Carrier");
  auto camera = MakeCamera(wrapper->GetTransform());
  wrapper->SetVirtualCamera(camera);
  data_.ShotData = MakeShot({0, 10}, {1, 0});
  // Initialize opens no group; it leaves the camera's object switched off until ActivateCamera is
  // called.
  wrapper->Initialize(data_);
  EXPECT_EQ(camera->priority, INT_MIN) << "idle until an algorithm asks";
  EXPECT_FALSE(camera->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(wrapper->CanReturnToPool());

  // Two algorithms of the weapon ask for it: one group.
  static_cast<IGroupCameraWrapper&>(*wrapper).ActivateCamera();
  // The first request goes through the interface and the second through the class itself. Both
  // must reach the same group, so a repeated request changes nothing.
  wrapper->ActivateCamera();
  EXPECT_EQ(cameras_.ActiveGroupsCount(), 1u);
  EXPECT_EQ(camera->priority, 2000) << "the first group keeps the iteration's priority";
  EXPECT_TRUE(camera->GetGameObject().IsActiveSelf());
  EXPECT_FALSE(wrapper->CanReturnToPool()) << "a live camera holds its weapon out of the pool";

  // Two sub-weapons of the next iteration (same priority) join; their centre is framed.
  WeaponComponentData subData = data_;
  // The context is copied so that data_ keeps the carrier's shot. The new shot takes the same
  // default priority, which is what lets the targets find the carrier's group.
  subData.ShotData = MakeShot({4, 10}, {1, 0});
  auto a = Make<WeaponGroupTarget>("A", {2, 10, 0});
  auto b = Make<WeaponGroupTarget>("B", {6, 14, 0});
  a->Initialize(subData);
  b->Initialize(subData);
  EXPECT_EQ(cameras_.GroupTargetsCount(2000), 2u);
  ASSERT_EQ(camera->group.size(), 2u);
  EXPECT_FLOAT_EQ(camera->group[0].weight, WeaponGroupCameraWrapper::DefaultTargetWeight);
  EXPECT_FLOAT_EQ(camera->group[0].radius, WeaponGroupCameraWrapper::DefaultTargetRadius);
  // The centre of the two targets at x 2 and 6 is (2 + 6) / 2 = 4.
  EXPECT_NEAR(camera->DesiredPosition().x, 4.0f, 1e-4f);
  a->Deinitialize();
  EXPECT_EQ(cameras_.GroupTargetsCount(2000), 1u);
  ASSERT_EQ(camera->group.size(), 1u);
  EXPECT_EQ(camera->group[0].target.Get(), &b->GetTransform());

  // A sub-weapon of a priority with no group is refused, naming the priority.
  subData.ShotData = MakeShot({4, 10}, {1, 0}, nullptr, 1234);
  auto stray = Make<WeaponGroupTarget>("Stray");
  try {
    // Caught by hand rather than with EXPECT_THROW because the message is checked too. FAIL
    // returns from the test if nothing is thrown.
    stray->Initialize(subData);
    FAIL() << "no group of priority 1234";
  } catch (const level::WeaponGroupNotExistException& error) {
    EXPECT_STREQ(error.what(), "WeaponGroup with priority 1234 not exist.");
  }

  // The turn's end returns it: off, lowest priority, empty, and the weapon may go to its pool.
  wrapper->Deinitialize();
  // Ending the weapon does not hand the camera back: its priority drops from 2000 to 500, still
  // far above INT_MIN. ReturnAllCameras does the full reset.
  EXPECT_EQ(camera->priority, 500) << "after its weapon ends the view rests where it was";
  cameras_.ReturnAllCameras();
  EXPECT_EQ(camera->priority, INT_MIN);
  EXPECT_FALSE(camera->GetGameObject().IsActiveSelf());
  EXPECT_TRUE(camera->group.empty());
  EXPECT_TRUE(wrapper->CanReturnToPool());
  EXPECT_FALSE(b->IsInGroup()) << "the returned group forgets its members";
  // ReturnAllCameras has already emptied the group, so a target must be able to end without a
  // group to leave.
  b->Deinitialize();  // nothing left to leave
  EXPECT_FALSE(cameras_.HasActiveCameras());
}

TEST_F(UtilityComponentsTest, AScreenCentredEffectMovesToTheLiveWeaponCamerasView) {
  auto spawner = Make<ScreenCenteredVfxSpawner>("Flash");
  spawner->SetSpawnOnInit(false);
  // The first flag centres vertically and the second horizontally, as the expected points below
  // show: (true, false) takes only y from the camera, (true, true) takes both.
  spawner->SetCentering(true, false);
  spawner->Initialize(data_);
  EXPECT_EQ(spawner->CenteredPoint({3, 4}), (engine::Vector2{3, 4})) << "no weapon camera: the spawn point";

  auto wrapper = Make<WeaponCameraWrapper>("Shell", {10, 20, 0});
  wrapper->SetVirtualCamera(MakeCamera(wrapper->GetTransform()));
  data_.ShotData = MakeShot({0, 0}, {1, 0});
  // Unlike the group camera, a weapon's own camera goes live on Initialize. The spawner was
  // initialised earlier, so it has to look for the live camera when CenteredPoint is called and
  // not keep an answer from its own start.
  wrapper->Initialize(data_);
  ASSERT_TRUE(cameras_.HasActiveCameras());
  // The spawn point is (3, 4) and the camera's weapon stands at (10, 20): x stays 3, y becomes 20.
  EXPECT_EQ(spawner->CenteredPoint({3, 4}), (engine::Vector2{3, 20})) << "vertically centred only";
  spawner->SetCentering(true, true);
  EXPECT_EQ(spawner->CenteredPoint({3, 4}), (engine::Vector2{10, 20}));
  cameras_.ReturnAllCameras();
  spawner->Deinitialize();
}

// --- turning and moving ---

TEST_F(UtilityComponentsTest, AMuzzleFacesItsTargetAndTheHullFlipsToItsSide) {
  auto target = Make<engine::BoxCollider2D>("Target", {10, 0, 0});
  auto rotator = Make<MuzzleRotator>("Turret");
  auto muzzle = engine::GameObject::Create("Muzzle", &rotator->GetTransform())->GetComponent<engine::Transform>();
  auto hull = engine::GameObject::Create("Hull", &rotator->GetTransform())->GetComponent<engine::Transform>();
  rotator->SetMuzzle(muzzle);
  rotator->SetHull(hull, true);
  // The payload names the collider, not a point, so the same contact data keeps working as the
  // test moves the target about.
  const ContactData toTarget({}, std::make_shared<ColliderPayload>(target));

  // Tracking: a little of the way every physics step, the whole way in time.
  rotator->SetTracking(true, 0.75f);
  rotator->Initialize(data_);
  rotator->SetTarget(toTarget);
  EXPECT_EQ(rotator->Target(), target.get());
  Steps(1);
  // A muzzle at rotation 0 points up, so a target to the right needs −90 and one to the left +90.
  const float facingRight = -90.0f;
  EXPECT_LT(Signed(muzzle->GetRotation()), 0.0f);
  EXPECT_GT(Signed(muzzle->GetRotation()), facingRight) << "only part of the way in one step";
  Steps(400);
  EXPECT_NEAR(Signed(muzzle->GetRotation()), facingRight, 0.5f);
  EXPECT_FLOAT_EQ(hull->GetLocalScale().x, 1.0f) << "target to the right";
  target->GetTransform().SetPosition({-10, 0, 0});
  Steps(400);
  EXPECT_NEAR(Signed(muzzle->GetRotation()), 90.0f, 0.5f);
  EXPECT_FLOAT_EQ(hull->GetLocalScale().x, -1.0f) << "mirrored for a target to the left";
  // The target then goes straight overhead, which would call for an angle of 0. Staying at 90
  // shows that the flag, not the geometry, holds the muzzle.
  rotator->SetIsActive(false);
  target->GetTransform().SetPosition({0, 10, 0});
  Steps(50);
  EXPECT_NEAR(Signed(muzzle->GetRotation()), 90.0f, 0.5f) << "switched off it stays";
  rotator->Deinitialize();
  EXPECT_EQ(rotator->Target(), nullptr);

  // Not tracking: one tween when the target is set.
  rotator->SetTracking(false, 0.75f);
  // In this mode the turn takes a set time, 0.2 s, instead of closing part of the gap on each
  // physics step.
  rotator->SetRotationDuration(0.2f);
  // Gives the tween a known start, since the tracking run above left the muzzle near 90.
  muzzle->SetRotation(0.0f);
  rotator->Initialize(data_);
  // The target is moved before SetTarget, because the one tween is started by that call.
  target->GetTransform().SetPosition({10, 0, 0});
  rotator->SetTarget(toTarget);
  // Runs the updater alone. The muzzle must stay at exactly 0 here and turn only when frames are
  // stepped below.
  Steps(50);
  EXPECT_FLOAT_EQ(Signed(muzzle->GetRotation()), 0.0f) << "physics steps do not turn it";
  engine::FrameLoop::StepFrames(30);
  EXPECT_NEAR(Signed(muzzle->GetRotation()), facingRight, 0.5f);
  rotator->Deinitialize();
}

// A vehicle with a drive a tow can drag, counting what is asked of it.
class TowedVehicle : public TestVehicle, public ITowableShooter, public IForcedMoveReceiver {
 public:
  // Records the two things a tow does to a drive: marking it as towed and seating it on the spline
  // again. It reports no position and no speed of its own.
  class Drive : public terrain::ITerrainMotion, public ITowableMotion {
   public:
    float SplinePosition() const override { return 0.0f; }
    float Speed() const override { return 0.0f; }
    void SetNearestSplinePosition() override { ++reseated; }
    void SetIsTowed(bool value) override { towed = value; }
    bool towed = false;
    int reseated = 0;
  };
  // With has_drive off the vehicle is still a towable shooter but has no motion, which leads to
  // the second of the tow's two errors.
  terrain::ITerrainMotion* Motion() const override { return has_drive ? &drive : nullptr; }
  void StartMovementSound() override { sound = true; }
  void StopMovementSound() override { sound = false; }
  void RemoveMovementBlock() override { blocked = false; }
  // Keeps the bare address, which the tests only compare and never follow.
  void StartForcedMove(engine::Handle<engine::Transform> destination) override { forced_to = destination.Get(); }
  void FinishForcedMove() override { forced_to = nullptr; }
  void PlayShootAnimation() override { ++shoot_animations; }

  // Mutable because Motion() is const yet hands out a pointer through which the tow changes the
  // drive.
  mutable Drive drive;
  bool has_drive = true;
  bool sound = false;
  // Starts as true so that lifting the block is a change the test can see.
  bool blocked = true;
  engine::Transform* forced_to = nullptr;
  int shoot_animations = 0;
};

TEST_F(UtilityComponentsTest, ATowDragsAFrozenShooterAlongItsMotionAndLetsGoAtTheEnd) {
  auto vehicle = Make<TowedVehicle>("Tank");
  auto tow = Make<TankTow>("Hook");
  // The active motion here is just a component on a child object. What the test follows is the
  // tow's own transform, which it moves by hand.
  auto motion = engine::GameObject::Create("Motion", &tow->GetTransform())->AddComponent<engine::VirtualCamera>();
  tow->SetActiveMotion(motion);
  data_.ShotData = MakeShot({0, 0}, {1, 0}, vehicle);
  tow->Initialize(data_);
  EXPECT_TRUE(vehicle->drive.towed);
  EXPECT_TRUE(vehicle->sound);
  EXPECT_FALSE(vehicle->blocked) << "a frozen vehicle's lock is lifted";
  // The vehicle takes the tow's position outright, with no easing: one step brings it to (5, 2,
  // 0), and the drive is seated once for that step.
  tow->GetTransform().SetPosition({5, 2, 0});
  Steps(1);
  EXPECT_EQ(vehicle->GetTransform().GetPosition(), (engine::Vector3{5, 2, 0}));
  EXPECT_EQ(vehicle->drive.reseated, 1) << "snapped onto the ground under it";
  // Switching the tow off silences the movement sound at once, without waiting for Deinitialize.
  tow->SetIsActive(false);
  EXPECT_FALSE(vehicle->sound);
  tow->GetTransform().SetPosition({9, 2, 0});
  Steps(1);
  EXPECT_EQ(vehicle->GetTransform().GetPosition().x, 5.0f) << "inactive, it does not drag";
  tow->Deinitialize();
  EXPECT_FALSE(vehicle->drive.towed);
  EXPECT_FALSE(vehicle->sound);
  // Deinitialize turns the tow active again, so a reused weapon starts its next flight able to
  // drag.
  EXPECT_TRUE(tow->IsActive());
  // The tow is active again and still stands at x 9, so the vehicle staying at 5 shows that
  // Deinitialize ended the physics steps too.
  Steps(1);
  EXPECT_EQ(vehicle->GetTransform().GetPosition().x, 5.0f) << "no step after the end";

  // A shot with no shooter gives one message, a shooter whose Motion() is null another. Both are
  // raised by Initialize, before any step runs.
  data_.ShotData = MakeShot({0, 0}, {1, 0});
  EXPECT_THROW(
      {
        try {
          tow->Initialize(data_);
        } catch (const WeaponException& error) {
          EXPECT_STREQ(error.what(), "No tank for tow");
          // Rethrown after its message is checked, so that the surrounding EXPECT_THROW still sees
          // the exception.
          throw;
        }
      },
      WeaponException);
  vehicle->has_drive = false;
  data_.ShotData = MakeShot({0, 0}, {1, 0}, vehicle);
  try {
    tow->Initialize(data_);
    FAIL();
  } catch (const WeaponException& error) {
    EXPECT_STREQ(error.what(), "Wrong controller type at TankTow");
  }
}

TEST_F(UtilityComponentsTest, AMoverDrivesTheReportedVehiclesToItselfAndStopsThem) {
  auto vehicle = Make<TowedVehicle>("Tank");
  auto reporter = engine::GameObject::Create("Body")->AddComponent<foundation::CollisionReporter2D>();
  // The reporter sits on a separate object and leads to the vehicle through its target, which is
  // how the mover gets from a touched body to the vehicle to move.
  reporter->SetTarget(vehicle);
  auto stranger = engine::GameObject::Create("Rock")->AddComponent<foundation::CollisionReporter2D>();
  auto mover = Make<TankMover>("Magnet", {3, 0, 0});
  // The list mixes a reporter of a vehicle, one with no target and a null. The last two must be
  // passed over without stopping the call.
  mover->MoveTanks({reporter, stranger, nullptr});
  EXPECT_EQ(vehicle->forced_to, &mover->GetTransform());
  // Stopping arrives at the vehicle as FinishForcedMove, which clears the destination recorded
  // above.
  mover->StopTanks({reporter});
  EXPECT_EQ(vehicle->forced_to, nullptr);
}

// A motion of a fixed velocity that records the velocity it is told to take.
class RecordingVelocityMotion : public engine::Component, public IMotion {
 public:
  float InitialSpeed() const override { return 0.0f; }
  engine::Vector2 Gravity() const override { return {}; }
  engine::Vector2 Velocity() const override { return velocity; }
  float VelocityAngle() const override { return 0.0f; }
  engine::Vector2 Translation() const override { return {}; }
  // The return type is qualified because the method has the same name as the type. In the body the
  // name stands before `::`, where lookup skips functions, so it needs no qualifier.
  weapons::TrajectoryViewType TrajectoryViewType() const override { return TrajectoryViewType::None; }
  engine::WiredEvent& OnSleep() override { return on_sleep; }
  bool IsRequireAiming() const override { return false; }
  void Launch(engine::Vector2 direction) override { velocity = direction; }
  // Kept apart from `velocity`, so several aims can be tried in one test and each is worked out
  // from the same starting speed.
  void QueueVelocityChange(engine::Vector2 newVelocity) override { queued = newVelocity; }
  void CorrectTranslation(engine::Vector2) override {}
  engine::Vector2 CalculateTranslation(engine::Vector2 targetVelocity) override { return targetVelocity; }
  void Sleep() override {}
  void UpdateVelocity(float) override {}
  void UpdateTranslation(float) override {}
  void UpdatePosition(float) override {}
  void UpdateRotation(float) override {}
  void ResetRotation() override {}
  bool TryGetAimVector(const ITeamMember&, engine::Vector2, engine::Vector2, engine::Vector2, terrain::TerrainSpline&,
                       std::optional<float>, engine::Vector2, engine::Vector2&, float&) override {
    return false;
  }
  engine::Vector2 velocity;
  // Empty until a change is queued, which tells "never asked" apart from a queued velocity of
  // zero.
  std::optional<engine::Vector2> queued;
  engine::WiredEvent on_sleep;
};

TEST_F(UtilityComponentsTest, AnAimerKeepsTheSpeedAndTurnsTowardsThePayload) {
  auto aimer = Make<ContactDataAimer>("Aimer");
  auto motion = aimer->GetGameObject().AddComponent<RecordingVelocityMotion>();
  // The speed is √(3² + 4²) = 5. Aiming from the origin at (10, 0) must give (5, 0), and at the
  // collider at (0, −2) it must give (0, −5): the direction is replaced, the length kept.
  motion->velocity = {3, 4};
  aimer->SetMotion(motion);
  aimer->SetVelocityTowards(ContactData({}, std::make_shared<PositionPayload>(engine::Vector2{10, 0})));
  ASSERT_TRUE(motion->queued.has_value());
  EXPECT_NEAR(motion->queued->x, 5.0f, 1e-5f);
  EXPECT_NEAR(motion->queued->y, 0.0f, 1e-5f);
  auto target = Make<engine::BoxCollider2D>("Target", {0, -2, 0});
  aimer->SetVelocityTowards(ContactData({}, std::make_shared<ColliderPayload>(target)));
  EXPECT_NEAR(motion->queued->x, 0.0f, 1e-5f);
  EXPECT_NEAR(motion->queued->y, -5.0f, 1e-5f);
  try {
    // A shift payload holds no position to aim at. Only the start of the message is compared, as
    // the text goes on after it.
    aimer->SetVelocityTowards(ContactData({}, std::make_shared<ShiftPayload>(1.0f, 1.0f)));
    FAIL() << "a shift names no point";
  } catch (const WeaponException& error) {
    EXPECT_NE(std::string(error.what()).find("Can't process passed payload: "), std::string::npos);
  }
  // Contact data without a payload is refused as well: the aimer does not fall back on the contact
  // point.
  EXPECT_THROW(aimer->SetVelocityTowards(ContactData(engine::Vector2{})), WeaponException);
}

TEST_F(UtilityComponentsTest, ShooterPartsMoveAndKillTheShooterAndPlayItsShootAnimationLate) {
  auto vehicle = Make<TowedVehicle>("Tank");
  data_.ShotData = MakeShot({0, 0}, {1, 0}, vehicle);
  auto mover = Make<ShooterMover>("Seat", {7, 3, 0});
  mover->Initialize(data_);
  // Stepped directly rather than through the updater; one step puts the shooter at the mover's own
  // position.
  mover->CustomFixedUpdate(testing::kStep);
  EXPECT_EQ(vehicle->GetTransform().GetPosition(), (engine::Vector3{7, 3, 0}));
  mover->Deinitialize();

  auto trigger = Make<TankShootAnimationTrigger>("Recoil");
  trigger->SetDelayTime(0.05f);
  trigger->Initialize(data_);
  EXPECT_EQ(vehicle->shoot_animations, 0) << "after its delay";
  engine::FrameLoop::StepFrames(6);
  EXPECT_EQ(vehicle->shoot_animations, 1);
  trigger->Deinitialize();
  trigger->Initialize(data_);
  // Ends the part before any frame has run, so the pending animation must be cancelled. The 12
  // frames that follow are twice the number that was enough to play it above.
  trigger->Deinitialize();
  engine::FrameLoop::StepFrames(12);
  EXPECT_EQ(vehicle->shoot_animations, 1) << "ended before its delay: never";

  auto killer = Make<ShooterKiller>("Fuse");
  killer->Initialize(data_);
  killer->KillShooter();
  EXPECT_TRUE(vehicle->IsDead());
}

TEST_F(UtilityComponentsTest, ARotatorSpinsWithTheShotsSideAndAScalerGrowsOnce) {
  struct Case {
    float aimX;
    float turned;
  };
  // At 90 degrees a second, five steps of 0.02 s turn 90 × 0.1 = 9 degrees. A shot to the right
  // turns it clockwise (−9) and one to the left the other way; an aim with x of exactly 0 counts
  // as left.
  for (const Case c : {Case{1.0f, -9.0f}, Case{-1.0f, 9.0f}, Case{0.0f, 9.0f}}) {
    auto rotator = Make<TransformRotator>("Blade");
    rotator->SetRotationAngle(90.0f);
    data_.ShotData = MakeShot({0, 0}, {c.aimX, 1});
    rotator->Initialize(data_);
    for (int i = 0; i < 5; ++i) rotator->CustomFixedUpdate(0.02f);
    EXPECT_NEAR(Signed(rotator->GetTransform().GetRotation()), c.turned, 1e-3f) << "aim x " << c.aimX;
    rotator->SetIsActive(false);
    rotator->CustomFixedUpdate(0.02f);
    EXPECT_NEAR(Signed(rotator->GetTransform().GetRotation()), c.turned, 1e-3f);
    rotator->Deinitialize();
    EXPECT_TRUE(rotator->IsActive()) << "back to its authored state";
  }

  auto scaler = Make<ObjectScaler>("Bubble");
  scaler->SetScales({0.2f, 0.2f, 1}, {2, 2, 1}, 0.2f);
  scaler->Initialize(data_);
  // The starting scale is applied by Initialize itself, before the first frame, so the object is
  // never seen at its old size.
  EXPECT_FLOAT_EQ(scaler->GetTransform().GetLocalScale().x, 0.2f);
  engine::FrameLoop::StepFrames(30);
  EXPECT_FLOAT_EQ(scaler->GetTransform().GetLocalScale().x, 2.0f);
  // A second use starts from the small scale again. Two frames leave the tween unfinished, and
  // Deinitialize then stops it where it is: the scale is neither finished nor reset.
  scaler->Initialize(data_);
  engine::FrameLoop::StepFrames(2);
  scaler->Deinitialize();
  const float stopped = scaler->GetTransform().GetLocalScale().x;
  EXPECT_LT(stopped, 2.0f);
  engine::FrameLoop::StepFrames(30);
  EXPECT_FLOAT_EQ(scaler->GetTransform().GetLocalScale().x, stopped) << "ended: the tween is gone";

  auto visuals = Make<SpriteVisuals>("Shell");
  auto sprite = engine::GameObject::Create("Body", &visuals->GetTransform())->AddComponent<engine::SpriteRenderer>();
  visuals->SetSpriteRenderer(sprite);
  // This switches the sprite's object and not the one that carries the component. Deinitialize
  // switches it back on.
  visuals->SetIsActive(false);
  EXPECT_FALSE(visuals->IsActive());
  EXPECT_FALSE(sprite->GetGameObject().IsActiveSelf());
  visuals->Deinitialize();
  EXPECT_TRUE(visuals->IsActive()) << "shown again for the next use";
}

// --- counters and starters ---

TEST_F(UtilityComponentsTest, ABeaconWaitsForTheLastOfItsFilteredSubWeapons) {
  WeaponEvents events;
  data_.WeaponEvents = &events;
  auto beacon = Make<BeaconDestructor>("Beacon");
  beacon->SetWeaponFilter("bomblet");
  int ready = 0;
  beacon->OnReadyToDestroy().AddListener([&] { ++ready; });
  beacon->Initialize(data_);
  auto bomblet = engine::LoadTemplate("weapons/bomblet")->GetComponent<Weapon>();
  auto shell = engine::LoadTemplate("weapons/arc_shell")->GetComponent<Weapon>();
  auto request = [&](const std::shared_ptr<Weapon>& weaponTemplate) {
    auto shot = MakeShot({0, 0}, {1, 0});
    // MakeShot's own iteration has no weapon template, so a second one is added with the template
    // that the beacon's filter is matched against.
    shot->AddIteration(std::make_shared<ShotIterationData>(weaponTemplate, engine::Vector2{}, engine::Vector2{1, 0}));
    events.RequestWeaponCreation(shot);
  };
  request(bomblet);
  request(shell);
  request(bomblet);
  // Three requests, of which two pass the "bomblet" filter; the shell is not counted, and its
  // exclusion below must not lower the count either.
  EXPECT_EQ(beacon->ActiveWeaponsCount(), 2);
  events.RequestWeaponExclusionFromShot(*shell);
  events.RequestWeaponExclusionFromShot(*bomblet);
  EXPECT_EQ(ready, 0) << "one of two left";
  // The same template object is excluded twice, and this second time takes the count from one to
  // zero. What matters is how many matching exclusions arrive, not which instance they name.
  events.RequestWeaponExclusionFromShot(*bomblet);
  EXPECT_EQ(ready, 1);
  // An exclusion more than was counted must not raise the event again.
  events.RequestWeaponExclusionFromShot(*bomblet);
  EXPECT_EQ(ready, 1) << "raised once";
  beacon->Deinitialize();
  // `events` is a local of this test, so the beacon has to give up both subscriptions in
  // Deinitialize before it goes out of scope.
  EXPECT_EQ(events.OnCreateWeaponRequestedCount(), 0u);
  EXPECT_EQ(events.OnExcludeFromShotRequestedCount(), 0u);
}

TEST_F(UtilityComponentsTest, ATrailLineFollowsTheWeaponUntilItEnds) {
  terrain::TerrainEvents terrain;
  level::AnchorsContainer anchors;
  // This anchor supplies the line's depth: the follower stands at z 0, but the decal starts at z
  // −0.5.
  anchors.Register(level::AnchorType::OverTerrain, -0.5f);
  data_.TerrainEvents = &terrain;
  data_.Anchors = &anchors;
  std::vector<std::string> seen;
  std::optional<terrain::LineDecalStartData> started;
  terrain.SubscribeOnLineDecalStarted([&](const terrain::LineDecalStartData& d) {
    started.emplace(d);
    seen.push_back("start " + std::to_string(d.Id()));
  });
  terrain.SubscribeOnLineDecalEnded(
      [&](const terrain::LineDecalEndData& d) { seen.push_back("end " + std::to_string(d.Id())); });
  auto follower = Make<LineDecalFollower>("Crawler", {4, 1, 0});
  follower->SetLineDecalTemplate("decals/LineDecal_Track");
  follower->Initialize(data_);
  ASSERT_TRUE(started.has_value());
  EXPECT_EQ(started->Position(), (engine::Vector3{4, 1, -0.5f})) << "at the anchor's depth";
  EXPECT_EQ(started->FollowTarget().Get(), &follower->GetTransform());
  // The line is identified by the follower's instance id, so its start and end can be paired, and
  // a later flight of the same object uses the same id.
  const std::string id = std::to_string(follower->InstanceId());
  // An early end followed by Deinitialize must give a single end event. In the second flight below
  // no early end is called, and Deinitialize ends the line itself.
  follower->EndLineDecal();
  follower->Deinitialize();
  EXPECT_EQ(seen, (std::vector<std::string>{"start " + id, "end " + id})) << "ended once";
  follower->Initialize(data_);
  follower->Deinitialize();
  EXPECT_EQ(seen.back(), "end " + id) << "a pooled weapon's line does not follow it into its next flight";
}

class RecordingTaptics final : public device::ITapticService {
 public:
  bool IsTapticEnabled() const override { return true; }
  void SetTapticEnabled(bool) override {}
  // Copies the id into a string, because a string_view is not sure to outlive the call. The
  // overload that takes a HapticKind records nothing.
  void Play(std::string_view id) override { played.emplace_back(id); }
  void Play(device::HapticKind) override {}
  void SetBlocked(bool) override {}
  std::vector<std::string> played;
};

class CountingChanger final : public terrain::BaseColorSchemeChanger {
 public:
  // Keeps the address of the last scheme received, so a test can check that the very object it
  // passed has arrived.
  void ApplyColorScheme(const terrain::ColorScheme& scheme) override { last = &scheme; }
  const terrain::ColorScheme* last = nullptr;
};

TEST_F(UtilityComponentsTest, HapticsAndColourSchemesReachTheirServices) {
  RecordingTaptics taptics;
  auto taptic = Make<WeaponTaptic>("Shell");
  taptic->SetTapticService(&taptics);
  taptic->Initialize(data_);
  taptic->SetTapticId("weapon_medium_explosion");
  taptic->PlayTaptics();
  // One call to PlayTaptics, yet two ids are expected: "item_click", which the test never sets,
  // and after it the id given to SetTapticId.
  EXPECT_EQ(taptics.played, (std::vector<std::string>{"item_click", "weapon_medium_explosion"}));

  terrain::ColorScheme scheme;
  auto switcher = Make<WeaponColorSchemeSwitcher>("Shell");
  auto single = switcher->GetGameObject().AddComponent<CountingChanger>();
  switcher->SetColorSchemeChanger(single);
  switcher->ApplyColorScheme(scheme);
  EXPECT_EQ(single->last, &scheme);
  // The switcher takes either a changer or a controller that passes the scheme on to its list.
  // `listed` is fresh, so its `last` can only come from the controller.
  auto listed = switcher->GetGameObject().AddComponent<CountingChanger>();
  auto controller = switcher->GetGameObject().AddComponent<terrain::ColorSchemeChangersController>();
  controller->SetChangers({listed});
  switcher->SetColorSchemeChanger(controller);
  switcher->ApplyColorScheme(scheme);
  EXPECT_EQ(listed->last, &scheme);
}

// --- parts left behind ---

// Every weapon of the content, copied as the pool copies it: the holder's lists, made in one walk,
// are what each interface's own search of the subtree (inactive objects too) gives, in its order,
// less the Weapon and the holder (the splash dealers keep them).
TEST_F(UtilityComponentsTest, AHolderCollectsWhatEachInterfacesOwnSearchFinds) {
  // `kind` is a typed null pointer that is never followed; it only tells the generic lambda which
  // interface to search for.
  const auto alone = [](const engine::GameObject& root, auto* kind, bool filtered) {
    using T = std::remove_pointer_t<decltype(kind)>;
    auto found = root.GetComponentsInChildren<T>(true);
    return filtered ? ComponentHolderExtensions::GetFilteredComponents(found) : found;
  };
  int weapons = 0;
  const auto folder = std::filesystem::path(QM_CONTENT_DIR) / "templates/weapons";
  // The iterator does not go into subfolders, so parts kept below this folder are not taken for
  // weapons.
  for (const auto& file : std::filesystem::directory_iterator(folder)) {
    if (file.path().extension() != ".json") continue;
    const std::string name = file.path().stem().string();
    SCOPED_TRACE(name);
    auto copy = engine::Instantiate(*engine::LoadTemplate("weapons/" + name));
    auto holder = copy->GetComponent<WeaponComponentsHolder>();
    // A template without a holder on its root is skipped. The count checked after the loop keeps
    // the test from passing when no holder was compared.
    if (!holder) continue;
    ++weapons;
    const auto& lists = holder->AuthoredLists();
    // Comparing the vectors checks the order as well as the contents, so a holder that finds the
    // right parts in another sequence fails too.
    EXPECT_EQ(lists.preparables, alone(*copy, static_cast<IPreparable*>(nullptr), true));
    EXPECT_EQ(lists.externalSettingsReceivers, alone(*copy, static_cast<IExternalSettingsReceiver*>(nullptr), true));
    EXPECT_EQ(lists.initables, alone(*copy, static_cast<IInitializable*>(nullptr), true));
    EXPECT_EQ(lists.deinitializables, alone(*copy, static_cast<IDeinitializable*>(nullptr), true));
    EXPECT_EQ(lists.fixedUpdatables, alone(*copy, static_cast<IFixedUpdatable*>(nullptr), true));
    EXPECT_EQ(lists.motions, alone(*copy, static_cast<IMotion*>(nullptr), true));
    EXPECT_EQ(lists.colorSchemeChangers, alone(*copy, static_cast<IColorSchemeChanger*>(nullptr), true));
    EXPECT_EQ(lists.poolBlockers, alone(*copy, static_cast<IPoolBlockerComponent*>(nullptr), true));
    // The one list compared unfiltered: a holder or weapon that deals splash damage must stay in
    // it.
    EXPECT_EQ(lists.damageDealers, alone(*copy, static_cast<ISplashDamageDealer*>(nullptr), false));
    EXPECT_EQ(lists.bonusAppliers, alone(*copy, static_cast<IBonusApplier<IWeaponBonus>*>(nullptr), true));
    // These last two are single components looked up on the root object alone, not in the subtree.
    EXPECT_EQ(lists.aiAimCorrection, copy->GetComponent<IAiAimCorrection>());
    EXPECT_EQ(lists.castCollisionDetection, copy->GetComponent<ICastCollisionDetection>());
  }
  EXPECT_GT(weapons, 0) << "no weapon template found";
}

TEST_F(UtilityComponentsTest, AHolderSpawnerMakesItsPartAtTheShotsStartAndTearsItDownAtTheEnd) {
  auto parent = engine::GameObject::Create("Weapons");
  data_.WeaponParent = &parent->GetTransform();
  data_.ShotData = MakeShot({3, 5}, {1, 0});
  auto spawner = Make<WeaponComponentsHolderSpawner>("Missile");
  spawner->SetHolderTemplate("weapons/parts/homing_exhaust");
  // Spawning on Initialize is still on at this point. The spawner itself stands at the origin, so
  // a holder at (3, 5) shows that the place comes from the shot.
  spawner->Initialize(data_);
  const auto holder = spawner->Holder();
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetTransform().GetParent(), &parent->GetTransform());
  EXPECT_EQ(holder->GetTransform().GetPosition().XY(), (engine::Vector2{3, 5}));
  const auto scaler = holder->GetGameObject().GetComponentInChildren<ObjectScaler>(true);
  ASSERT_NE(scaler, nullptr) << "the part's own components are initialised";
  EXPECT_LT(scaler->GetTransform().GetLocalScale().x, 1.0f);
  spawner->Deinitialize();
  EXPECT_EQ(spawner->Holder(), nullptr);
  // The spawner lets go of the holder at once, but a frame is run before its destruction is
  // checked. The local shared pointer keeps the memory valid for that check.
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(engine::IsAlive(holder.get())) << "destroyed with the weapon's end";

  // Left behind: it lives on under the weapon parent with a context of its own.
  spawner->SetDeinitializeHolder(false);
  // With spawning on Initialize off, the holder appears only when Spawn is called, and takes the
  // contact's point (8, 1) instead of the shot's start.
  spawner->SetSpawnOnInit(false);
  spawner->Initialize(data_);
  spawner->Spawn(ContactData({8, 1}));
  const auto kept = spawner->Holder();
  ASSERT_NE(kept, nullptr);
  spawner->Deinitialize();
  EXPECT_TRUE(engine::IsAlive(&kept->GetGameObject()));
  EXPECT_EQ(kept->GetTransform().GetPosition().XY(), (engine::Vector2{8, 1}));
  engine::FrameLoop::StepFrames(30);  // its tweens run on without the spawner
  // The spawner was told not to end this holder, so the test does it.
  kept->Deinitialize();

  // Delayed: nothing before the delay; ended first, never.
  spawner->SetDeinitializeHolder(true);
  spawner->SetStartDelay(0.1f);
  spawner->Initialize(data_);
  // Starts the delay and returns with nothing made yet. Ending the spawner must drop the pending
  // spawn, so the 20 frames below create nothing.
  spawner->Spawn();
  EXPECT_EQ(spawner->Holder(), nullptr);
  spawner->Deinitialize();
  engine::FrameLoop::StepFrames(20);
  EXPECT_EQ(spawner->Holder(), nullptr);

  // Without a delay the template is made inside Spawn itself, so the error reaches the caller.
  // Naming the wrong template and initialising with it do not throw.
  spawner->SetStartDelay(0.0f);
  spawner->SetHolderTemplate("effects/blast");
  spawner->Initialize(data_);
  EXPECT_THROW(spawner->Spawn(), WeaponException) << "not a components holder";
  spawner->Deinitialize();
}

// --- in the shot pipeline, with the shipped templates ---

class ClusterCameraTest : public ShotPipelineTest {
 protected:
  void SetUp() override {
    ShotPipelineTest::SetUp();
    // Drops any part of a step left over from an earlier test, so the frame loop starts from the
    // same point each time.
    engine::FrameLoop::ResetAccumulator();
    engine::Tweens::KillAll();
    WeaponsManagerServices services;
    services.WeaponBounds = terrain_->BoundsHolder()->LevelBounds();
    // The manager gets this fixture's own controller, which lets the test count the groups and
    // targets of weapons fired through the whole pipeline.
    services.WeaponCameraController = &cameras_;
    services.LevelFlowEvents = &flow_;
    services.WeaponEvents = &weapon_events_;
    services.AffectEvents = &affect_events_;
    services.TerrainEvents = &terrain_events_;
    services.MotionResolver = &terrain_->GetMotionResolver();
    services.ExternalGameSettingsService = settings_.get();
    services.ColorScheme = &scheme_;
    services.WindPowerCalculator = &wind_;
    services.Updater = updater_;
    manager_->Initialize(services);
  }
  void TearDown() override {
    // The cameras go back before the base class takes the rest of the pipeline down, the reverse
    // of the order in SetUp.
    cameras_.ReturnAllCameras();
    engine::Tweens::KillAll();
    ShotPipelineTest::TearDown();
  }
  level::WeaponCameraController cameras_;
};

TEST_F(ClusterCameraTest, TheClusterBombsGroupCameraFramesItsBombletsUntilTheTurnsEnd) {
  Fire(Template("cluster_bomb"), {-20, 2}, {0.6f, 0.8f});
  std::size_t most = 0;
  engine::VirtualCamera* group = nullptr;
  // Ends when the shot completes; the limit of 1500 steps keeps a shot that never completes from
  // hanging the test, and the check on completed_ then fails.
  for (int i = 0; i < 1500 && completed_ == 0; ++i) {
    // Two clocks run side by side by the same amount: the frame loop for timed sequences and Step
    // for the shot's physics. Without the first, the bomblets' spawn sequence would not advance.
    engine::FrameLoop::Step(testing::kStep);  // the spawn's timed sequence
    Step();
    // The carrier is looked for on every step, because its camera goes live partway through the
    // flight and the carrier may no longer be among the active weapons at the end.
    for (const auto& weapon : manager_->ActiveWeapons())
      if (auto wrapper = weapon->GetGameObject().GetComponent<WeaponGroupCameraWrapper>())
        if (wrapper->IsActivated()) group = wrapper->VirtualCamera();
    // The highest count is kept because the bomblets leave the group as they burst, so a count
    // taken after the shot would be 0.
    most = std::max(most, cameras_.GroupTargetsCount(2000));
  }
  ASSERT_EQ(completed_, 1);
  // A few steps past completion, so the checks below describe what remains after the shot and not
  // the moment it ended.
  for (int i = 0; i < 5; ++i) {
    engine::FrameLoop::Step(testing::kStep);
    Step();
  }
  ASSERT_NE(group, nullptr) << "the split opened the group";
  EXPECT_EQ(cameras_.ActiveGroupsCount(), 1u);
  EXPECT_GE(most, 2u) << "the bomblets joined it";
  EXPECT_EQ(cameras_.GroupTargetsCount(2000), 0u) << "each left it when it burst";
  EXPECT_GE(manager_->PoolBlockersCount(), 1) << "the carrier waits for its cameras";
  // The group outlives the shot and stays open until this call, which stands for the end of the
  // turn.
  cameras_.ReturnAllCameras();
  EXPECT_EQ(group->priority, INT_MIN);
  EXPECT_FALSE(cameras_.HasActiveCameras());
}

}  // namespace
}  // namespace quillmoor::weapons
