// The duel's battlefield objects as the game plays them: a dead tank's grave with its fatality,
// the crater it digs and the death it completes; the colour scheme's foliage; debris from craters.

#include "teams/duel/duel_objects.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "battle/terrain/animals/animal.h"
#include "battle/terrain/capsules/tank_capsules.h"
#include "battle/terrain/color_scheme.h"
#include "battle/terrain/debris/debris_debug_drawer.h"
#include "engine/input/input.h"
#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "battle/terrain/objects/terrain_objects_manager_extension.h"
#include "battle/vehicles/ai/tank_ai_behaviour.h"
#include "teams/ai/ai_manager.h"
#include "teams/duel/duel_ai.h"
#include "battle/terrain/graves/tank_grave.h"
#include "battle/weapons/affects/affect_spawners.h"
#include "battle/weapons/affects/permanent_affect_algorithm.h"
#include "battle/terrain/interactables/drone.h"
#include "battle/terrain/interactables/terrain_interactable_object.h"
#include "teams/interactables/terrain_interactable_objects_manager.h"
#include "battle/terrain/props/static_terrain_object.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "engine/physics/physics_world.h"
#include "battle/vehicles/graves/grave_module.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "support/duel_scene.h"
#include "support/frame_capture.h"
#include "support/log_capture.h"
#include "engine/render/camera.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/texture.h"

namespace quillmoor::vehicles {
namespace {

using ::quillmoor::testing::DuelScene;

// Walks the live object list afresh on each call, so the answer turns null as soon as the manager
// drops the grave. That lets it serve both as a polling condition and as the check that a grave is
// gone. A duel without battlefield objects, or without a manager, also gives null.
std::shared_ptr<terrain::TankGrave> FindGrave(TankDuel& duel) {
  auto* objects = duel.BattlefieldObjects();
  if (objects == nullptr || objects->Manager() == nullptr) return nullptr;
  for (const auto& object : objects->Manager()->ActiveObjects())
    if (auto grave = std::dynamic_pointer_cast<terrain::TankGrave>(object)) return grave;
  return nullptr;
}

// Checks before it steps, so a condition that already holds costs no frame and the caller sees the
// state of the very frame in which it came true. With maxFrames 400 at most 400 frames run and the
// condition is tried up to 401 times.
template <class Predicate>
bool StepUntil(Predicate done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    engine::FrameLoop::StepFrames(1);
  }
  // The last step's outcome still has to be looked at: without this check a condition met on frame
  // maxFrames would be reported as a failure.
  return done();
}

TEST(DuelGraveTest, ADeadTanksGravePlaysItsFatalityDigsItsCraterAndThenCompletesTheDeath) {
  ::quillmoor::testing::LogCapture log;
  // With 5 health a single landed shot is enough to kill, which the IsDead assertion below depends
  // on.
  DuelScene scene([](TankDuel& duel) { duel.health = 5; });
  TankDuel& duel = scene.Duel();
  VehicleController& right = *duel.Tank(1);
  // Empty optionals stand for "not yet", which a plain time of 0 could not. The two callbacks fill
  // them with the game clock while StepUntil runs the frames.
  std::optional<double> completedAt, zoomAt;
  right.ReadOnlyVehicleEvents().SubscribeOnVehicleDeathCompleted(
      [&](VehicleController&) { completedAt = engine::Time::GetTime(); });
  // Both subscriptions are made before the shot is fired, so neither event can slip by before the
  // test listens.
  duel.Feedback().SubscribeOnCameraFatalityZoomRequested([&] { zoomAt = engine::Time::GetTime(); });

  ASSERT_TRUE(scene.FireAtOther());
  ASSERT_TRUE(scene.StepUntilLanded());
  ASSERT_TRUE(right.IsDead());
  ASSERT_TRUE(StepUntil([&] { return FindGrave(duel) != nullptr; }, 400)) << "no grave was made";
  // The zero point for the timings below. StepUntil looks between single frames, so it lies within
  // a frame of the moment the grave joined the active objects.
  const double madeAt = engine::Time::GetTime();
  auto grave = FindGrave(duel);
  // Copies taken before the fatality digs: the grave's own position sinks with the ground later,
  // while seat.x goes on naming the spot where the surface is measured before and after.
  const engine::Vector3 seat = grave->GetTransform().GetPosition();
  const float rotation = grave->GetTransform().GetRotation();
  const float groundBefore = scene.Surface(seat.x);
  // In the frame the grave appears neither its animation nor the end of the death may have
  // happened; both are waited for below.
  EXPECT_FALSE(grave->IsAnimationStarted());
  EXPECT_FALSE(completedAt);

  ASSERT_TRUE(StepUntil([&] { return grave->IsAnimationStarted(); }, 200));
  // The grave stands for 1.1 seconds before its animation starts; the 0.05 leaves room for the
  // clock moving in whole frames.
  EXPECT_NEAR(engine::Time::GetTime() - madeAt, 1.1, 0.05);
  ASSERT_TRUE(StepUntil([&] { return zoomAt.has_value(); }, 200));
  // Measured from the grave's making as well, so the zoom request falls about one second after the
  // animation's start: 2.1 - 1.1.
  EXPECT_NEAR(*zoomAt - madeAt, 2.1, 0.05);
  ASSERT_TRUE(StepUntil([&] { return completedAt.has_value(); }, 400));
  EXPECT_TRUE(grave->IsFatalityFinished());
  // Only a lower bound, 2.6 seconds after the grave was made; the upper one is the 400 frames
  // allowed to StepUntil.
  EXPECT_GT(*completedAt - madeAt, 1.1 + 1.5);

  // The shake's explosion, 4 units above the grave, dug into the ground under it; the grave sits
  // on the new ground without having tilted while it played.
  EXPECT_LT(scene.Surface(seat.x), groundBefore - 0.5f);
  // The surface is read again here, after the digging, so this fails if the grave stays hanging at
  // its old height.
  EXPECT_NEAR(grave->GetTransform().GetPosition().y, scene.Surface(seat.x), 0.3f);
  // Compared almost to the bit, unlike the height: the slope of the fresh crater must not turn the
  // grave even slightly.
  EXPECT_FLOAT_EQ(grave->GetTransform().GetRotation(), rotation);
  EXPECT_FALSE(log.Contains("Vehicle death has no grave module"));
  EXPECT_EQ(duel.BattlefieldObjects()->Graves()->GravesMade(), 1);

  // Any later damage removes it, and graves are not counted as destroyed objects.
  const int destroyedBefore = duel.BattlefieldObjects()->Manager()->TotalTerrainObjectsDestroyed();
  // No frame is stepped between the damage and the checks, so the grave has to leave the active
  // list within this call.
  grave->damageReceiver.Get()->ApplyFatalDamage();
  EXPECT_EQ(FindGrave(duel), nullptr);
  EXPECT_EQ(duel.BattlefieldObjects()->Manager()->TotalTerrainObjectsDestroyed(), destroyedBefore);
}

TEST(DuelObjectsTest, TheSchemesFoliageStandsOnTheGroundAwayFromTheTanksAndCratersThrowStones) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  auto* objects = duel.BattlefieldObjects();
  ASSERT_NE(objects, nullptr);
  int props = 0;
  for (const auto& object : objects->Manager()->ActiveObjects()) {
    // The active list mixes kinds of objects; the cast picks out the static ones and the rest are
    // skipped.
    auto prop = std::dynamic_pointer_cast<terrain::StaticTerrainObject>(object);
    if (!prop) continue;
    ++props;
    const engine::Vector3 at = prop->GetTransform().GetPosition();
    // Height is compared with the surface under the prop's own x, so foliage on a slope is held to
    // the ground where it stands.
    EXPECT_NEAR(at.y, scene.Surface(at.x), 0.3f);
    for (int tank = 0; tank < 2; ++tank) EXPECT_GT(std::fabs(at.x - scene.Position(tank).x), 3.0f);
  }
  // Without this the loop would pass on a battlefield that had no foliage at all.
  EXPECT_GT(props, 0);

  ASSERT_NE(objects->Debris(), nullptr);
  // The rigid-body debris keeps out of the tanks' way, on whatever layer the tanks were made.
  ASSERT_NE(duel.Tank(0), nullptr);
  // Read from a live tank instead of being written as a number, so the test follows whichever
  // layer the tanks are put on.
  const int tanksLayer = duel.Tank(0)->GetGameObject().GetLayer();
  EXPECT_EQ(objects->Debris()->vehiclesLayer, tanksLayer);
  // Asks the physics world itself whether the pair of layers is ignored; a right vehiclesLayer
  // value alone would not keep the stones off the tanks.
  EXPECT_TRUE(engine::PhysicsWorld::GetIgnoreLayerCollision(objects->Debris()->debrisLayer, tanksLayer));
  EXPECT_EQ(objects->Debris()->LiveDebrisCount(), 0);
  // The blast is set on the surface 15 units right of the first tank. The counts that follow are
  // read without a step, so the stones must be thrown inside this call.
  duel.Ground()->ExplodeAt({scene.Position(0).x + 15.0f, scene.Surface(scene.Position(0).x + 15.0f)});
  EXPECT_GT(objects->Debris()->LiveDebrisCount(), 0);
  // One explosion within one frame cannot exceed the per-frame limit, and the count was zero
  // before it, so the limit bounds the live count here.
  EXPECT_LE(objects->Debris()->LiveDebrisCount(), terrain::DebrisManager::MaxStoneDebrisSpawnPerFrame);
  // The temporary stones fall back and vanish on the ground.
  ASSERT_TRUE(StepUntil([&] { return objects->Debris()->LiveTemporaryStonesCount() == 0; }, 600));
}

}  // namespace
}  // namespace quillmoor::vehicles

namespace quillmoor::vehicles {
namespace {

// Collects the live interactable objects of one type in the order of the active list; the
// computer's map is compared with that order later. The shared pointers keep an object alive for
// the test after the manager has let it go.
std::vector<std::shared_ptr<terrain::TerrainInteractableObject>> Interactables(TankDuel& duel,
                                                                               terrain::TerrainInteractableObjectType type) {
  std::vector<std::shared_ptr<terrain::TerrainInteractableObject>> found;
  for (const auto& object : duel.BattlefieldObjects()->Manager()->ActiveObjects())
    if (auto typed = std::dynamic_pointer_cast<terrain::TerrainInteractableObject>(object); typed && typed->Type() == type)
      found.push_back(typed);
  return found;
}

TEST(DuelInteractablesTest, TheMapsPresetBarrelFiresItsWeaponWhenHitAndTheShotEndsWithoutEndingTheTurn) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  auto barrels = Interactables(duel, terrain::TerrainInteractableObjectType::Barrel);
  ASSERT_FALSE(barrels.empty());
  // Remembered before the barrel is hit, to show afterwards that the turn stayed with the same
  // side.
  const int acting = duel.ActingIndex();
  barrels.front()->damageReceiver.Get()->ApplyFatalDamage();
  EXPECT_EQ(duel.BattlefieldObjects()->Interactables()->ShotsFired(), 1);
  // The barrel's weapon is active, yet the duel must not take it for a player's shot; otherwise
  // its end would count as the end of a turn.
  EXPECT_FALSE(duel.IsShotInFlight());
  ASSERT_TRUE(StepUntil([&] { return duel.Manager()->ActiveWeapons().empty(); }, 600)) << "the barrel's shot never ended";
  // Two more frames after the last weapon is gone give the duel the chance to react to the shot's
  // end, so a wrongly changed turn would show in the checks below.
  engine::FrameLoop::StepFrames(2);
  EXPECT_EQ(duel.ActingIndex(), acting);
  EXPECT_EQ(duel.CompletedShots(), 0);
}

TEST(DuelInteractablesTest, AHitHealPackFiresItsWeaponAndTheShotEnds) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  auto packs = Interactables(duel, terrain::TerrainInteractableObjectType::HealPack);
  ASSERT_FALSE(packs.empty());
  packs.front()->damageReceiver.Get()->ApplyFatalDamage();
  // Counted straight after the damage, with no frame in between: the hit itself must launch the
  // weapon.
  EXPECT_EQ(duel.BattlefieldObjects()->Interactables()->ShotsFired(), 1);
  ASSERT_TRUE(StepUntil([&] { return duel.Manager()->ActiveWeapons().empty(); }, 900)) << "the pack's shot never ended";
}

TEST(DuelPermanentAffectsTest, TheMapsZonesActFromTheBattlesStart) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  // No frame has been stepped yet, so the zones have to be in place once the scene is set up.
  EXPECT_EQ(duel.BattlefieldObjects()->PermanentAffectsSpawned(), 2);
  bool radiation = false, electricity = false;
  // Each zone is known by the stretch it must cover: -49 to -45 on the left, 45 to 49 on the
  // right. A range from -50 to -44 would count as the left one, since -50 <= -49 and -44 >= -45.
  // The or-assignment keeps a match when a later range does not fit.
  for (const auto& range : duel.Affects()->ActiveAffectsRanges()) {
    radiation |= range->MinValue() <= -49.0f && range->MaxValue() >= -45.0f;
    electricity |= range->MinValue() <= 45.0f && range->MaxValue() >= 49.0f;
  }
  EXPECT_TRUE(radiation);
  EXPECT_TRUE(electricity);
}

TEST(PermanentAffectAlgorithmTest, AKindAndTypeThatDoNotGoTogetherAreLoggedAndSkippedAndTheRestSpawn) {
  ::quillmoor::testing::LogCapture log;
  // The hub is used alone, without a duel: the subscriber below only writes down which spawner was
  // asked for, so no zone has to exist.
  weapons::AffectEvents hub;
  std::vector<std::string> spawned;
  hub.SubscribeOnSpawnRequested([&](weapons::IAffectSpawner& spawner) {
    if (dynamic_cast<weapons::FireAffectSpawner*>(&spawner) != nullptr) spawned.push_back("fire");
    // The multiplier becomes part of the record: 0.5 is printed as "0.500000", and its first three
    // characters make the entry "cold 0.5".
    if (auto* cold = dynamic_cast<weapons::ColdAffectSpawner*>(&spawner))
      spawned.push_back("cold " + std::to_string(cold->SpeedMultiplier()).substr(0, 3));
  });
  weapons::PermanentAffectAlgorithm algorithm;
  algorithm.Initialize(hub);

  // A spawner without settings is a valid case: it must neither request a spawn nor write a log
  // line.
  terrain::PermanentAffectSpawner empty;
  empty.Initialize(algorithm);
  EXPECT_TRUE(spawned.empty());
  EXPECT_TRUE(log.Lines().empty());

  terrain::PermanentAffectSpawner spawner;
  // The mismatched entry: a cold zone slows movement, so it does not go with the Damage kind. It
  // stands first in the list, which shows that a rejected entry does not stop those after it.
  terrain::PermanentAffectSettings cold;
  cold.SettingsKind = terrain::PermanentAffectSettings::Kind::Damage;
  cold.AffectType = settings::AffectType::ColdZone;
  cold.Ranges = {{0.0f, 5.0f}};
  // A copy of the cold entry, so the Damage kind and the range stay and only the type and the
  // damage change; this pair does go together.
  terrain::PermanentAffectSettings fire = cold;
  fire.AffectType = settings::AffectType::FireZone;
  fire.Damage = 7;
  // Copied from the cold entry too, keeping ColdZone but changing the kind to Movement. Next to
  // the rejected entry it shows that the pairing is at fault and not the type.
  terrain::PermanentAffectSettings slow = cold;
  slow.SettingsKind = terrain::PermanentAffectSettings::Kind::Movement;
  slow.SpeedMultiplier = 0.5f;
  spawner.affectSettings = {cold, fire, slow};
  spawner.Initialize(algorithm);
  EXPECT_TRUE(log.Contains("AffectType : ColdZone is not supported!"));
  // Compares order as well as content: the spawns follow the order of the settings, with the
  // rejected one left out.
  EXPECT_EQ(spawned, (std::vector<std::string>{"fire", "cold 0.5"}));
  EXPECT_EQ(algorithm.Spawned(), 2);
}

// What a player sees of the battlefield's objects (needs OpenGL: the CTest entry
// "DuelObjectsPixelTest.UnderXvfb" runs it under a virtual X server): the dead tank's grave standing
// in the crater its fatality dug, the foliage at the ground's end and a crater's stones in the air.
TEST(DuelObjectsPixelTest, AGraveOverItsCraterStonesFlyingAndTheFoliage) {
  std::string whyNot;
  // The context comes before the scene so that OpenGL is there when the scene's objects are drawn.
  // If none can be made the test is skipped with the reason and does not fail.
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    // The inner block ends the scene's life before the texture cache is cleared and the context
    // released below.
    DuelScene scene([](TankDuel& duel) { duel.health = 5; });
    TankDuel& duel = scene.Duel();
    ASSERT_TRUE(scene.FireAtOther());
    ASSERT_TRUE(scene.StepUntilLanded());
    ASSERT_TRUE(StepUntil([&] { return FindGrave(duel) != nullptr; }, 400));
    auto grave = FindGrave(duel);
    ASSERT_TRUE(StepUntil([&] { return grave->IsFatalityFinished(); }, 600));
    // Read only after the fatality has finished, so it is the grave's settled place on the dug
    // ground, from which the camera and the pixel checks are measured.
    const engine::Vector3 seat = grave->GetTransform().GetPosition();

    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    ASSERT_NE(duel.Ground()->Background(), nullptr);
    // The sky checks below need empty air to look different from drawn things, so the backdrop is
    // hidden first.
    duel.Ground()->Background()->SetActive(false);
    // The foliage stands at random places near the ground's end: the view reaches the nearest
    // piece right of the grave (the view is about 46 units wide).
    float viewX = seat.x + 14.0f;
    // Stands in when no foliage is found to the right: the view's centre then lies 20 units right
    // of the grave.
    float nearestProp = seat.x + 40.0f;
    for (const auto& object : duel.BattlefieldObjects()->Manager()->ActiveObjects())
      if (auto prop = std::dynamic_pointer_cast<terrain::StaticTerrainObject>(object)) {
        const float x = prop->GetTransform().GetPosition().x;
        // Props nearer than 12 units are passed over, which leaves room for the crater dug 9 units
        // from the grave.
        if (x > seat.x + 12.0f && x < nearestProp) nearestProp = x;
      }
    // The midpoint keeps both the grave and the prop in view. A prop at +36 gives a centre at +18,
    // and with about 23 units to each side the view runs from -5 to +41. A prop at +20 would give
    // +10, so the minimum of +14 is kept.
    viewX = std::max(viewX, (seat.x + nearestProp) / 2.0f);
    camera->GetTransform().SetPosition({viewX, seat.y + 5.0f, -10.0f});
    // This is half the view's height. At the capture's 16:9 shape the half width is 13 * 16 / 9,
    // about 23.1 units, the figure used again for the left and right limits below.
    camera->SetOrthographicSize(13.0f);
    // A crater between the grave and the foliage throws its stones.
    const float craterX = seat.x + 9.0f;
    duel.Ground()->ExplodeAt({craterX, scene.Surface(craterX)});
    // Long enough for the stones to leave the ground, short enough that some are still in the air
    // when the picture is taken.
    engine::FrameLoop::StepFrames(6);

    const ::quillmoor::testing::FrameCapture frames(*camera, 640, 360);
    auto image = frames.Shot("duel_objects.png");
    ASSERT_TRUE(image.has_value());
    const auto isSky = [&](engine::Vector2 at) { return frames.IsSky(frames.Pixel(*image, at)); };
    // The two probes bracket the grave's height: something is drawn 1.2 above its foot and nothing
    // at 3.5, so ground or a stray object filling the picture would not pass.
    EXPECT_FALSE(isSky({seat.x, seat.y + 1.2f})) << "no grave stone drawn";
    EXPECT_TRUE(isSky({seat.x, seat.y + 3.5f}));

    int propsSeen = 0, stonesSeen = 0, stonesInView = 0;
    // The view's side edges drawn in by one unit, so that an object cut off by the picture's
    // border is not probed.
    const float left = viewX - 13.0f * 16.0f / 9.0f + 1.0f, right = viewX + 13.0f * 16.0f / 9.0f - 1.0f;
    for (const auto& object : duel.BattlefieldObjects()->Manager()->ActiveObjects()) {
      auto prop = std::dynamic_pointer_cast<terrain::StaticTerrainObject>(object);
      if (!prop) continue;
      const engine::Vector3 at = prop->GetTransform().GetPosition();
      if (at.x < left || at.x > right) continue;
      // The probe sits half a unit above the prop's foot, clear of the ground line, which would
      // otherwise count as foliage.
      propsSeen += isSky({at.x, at.y + 0.5f}) ? 0 : 1;
    }
    // The stones hang as children under the debris manager's transform, so they are found by
    // walking its children.
    const engine::Transform& debris = duel.BattlefieldObjects()->Debris()->GetTransform();
    for (int i = 0; i < debris.GetChildCount(); ++i) {
      auto* stone = debris.GetChild(i).GetGameObject().GetComponent<terrain::TemporaryStone>().get();
      // Children without the stone component, and stones that are not initialized, are not flying
      // and would spoil the count.
      if (stone == nullptr || !stone->IsInitialized()) continue;
      const engine::Vector3 at = stone->GetTransform().GetPosition();
      // Stones close to the ground are left out because the ground's own pixels would pass for
      // them. The upper limit is the top of the view less one unit: the centre is at seat.y + 5
      // and half the height is 13, which makes 18.
      if (at.x < left || at.x > right || at.y < scene.Surface(at.x) + 0.5f || at.y > seat.y + 17.0f) continue;
      ++stonesInView;
      stonesSeen += isSky({at.x, at.y}) ? 0 : 1;
    }
    EXPECT_GT(stonesInView, 0) << "no stone in the air";
    // At least half of the stones in view must show at their centre pixel. Doubling avoids a
    // rounded division: 3 of 5 passes with 6 >= 5, while 2 of 5 fails with 4.
    EXPECT_GE(stonesSeen * 2, stonesInView) << "stones in the air are not drawn";
    EXPECT_GT(propsSeen, 0) << "no foliage drawn at the ground's end";
  }
  // The order matters: the scene that uses the textures is gone, but the context they belong to
  // still exists, and it goes last.
  engine::Texture::ClearCache();
  context.reset();
}

// Three capsules half a second apart, one second in: the first stands landed on the ground, the
// second is still high in its fall, none has opened ("docs/tank_capsules.png").
TEST(DuelObjectsPixelTest, CapsulesDropOneAfterAnotherAndStandClosedOnTheGround) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    DuelScene scene;
    TankDuel& duel = scene.Duel();
    // Makes the capsule's component types known before any capsule is built from its template.
    terrain::RegisterTankCapsuleComponents();
    auto object = engine::GameObject::Create("Tank Capsules");
    auto capsules = object->AddComponent<terrain::TankCapsulesManager>();
    capsules->tankCapsuleTemplate = "capsules/tank_capsule";
    capsules->capsulesSpawnDelay = 0.5f;
    const auto& resolver = duel.Ground()->Terrain()->GetMotionResolver();
    // Only the motion resolver is passed, by pointer, and it belongs to the duel's terrain. The
    // scene therefore has to outlive the manager's work.
    capsules->Initialize(nullptr, nullptr, &resolver);
    // Counted through each capsule's own event. The subscription to new capsules is made before
    // CreateCapsules, so the first one is listened to as well.
    int opened = 0;
    capsules->OnCapsuleCreated().Subscribe(
        [&](terrain::TankCapsule& capsule) { capsule.OnOpened().Subscribe([&](terrain::TankCapsule&) { ++opened; }); });
    // Between the two sides, away from the foliage of the ground's ends.
    capsules->CreateCapsules({0.45f, 0.5f, 0.55f});
    // The world x of the middle capsule's spot: 0.5 is turned into a spline position and then into
    // a point on the ground. The camera is centred on it.
    const float secondX = resolver.ResolvePosition(resolver.GetSplinePosition(0.5f)).x;
    const double start = engine::Time::GetTime();
    // Waits by the game clock and not by a number of frames. With drops at 0, 0.5 and 1.0 seconds
    // the first has had a full second, the second half of one, and the third is only just due,
    // which is why its state is not checked.
    ASSERT_TRUE(StepUntil([&] { return engine::Time::GetTime() - start >= 1.0; }, 400));
    ASSERT_EQ(capsules->CreatedCapsules().size(), 3u);
    EXPECT_EQ(capsules->CreatedCapsules()[0]->CurrentState(), terrain::TankCapsule::State::Idle);
    EXPECT_EQ(capsules->CreatedCapsules()[1]->CurrentState(), terrain::TankCapsule::State::Falling);
    EXPECT_EQ(opened, 0);

    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    duel.Ground()->Background()->SetActive(false);
    const float ground = scene.Surface(secondX);
    // Centred 9 above the ground with a half height of 12, the view spans from 3 below the ground
    // to 21 above it and so holds both the landed capsule and the falling one.
    camera->GetTransform().SetPosition({secondX, ground + 9.0f, -10.0f});
    camera->SetOrthographicSize(12.0f);
    engine::FrameLoop::StepFrames(1);
    const ::quillmoor::testing::FrameCapture frames(*camera, 640, 360);
    auto image = frames.Shot("tank_capsules.png");
    ASSERT_TRUE(image.has_value());
    const auto isSky = [&](engine::Vector2 at) { return frames.IsSky(frames.Pixel(*image, at)); };
    const engine::Vector3 first = capsules->CreatedCapsules()[0]->GetTransform().GetPosition();
    const engine::Vector3 second = capsules->CreatedCapsules()[1]->GetTransform().GetPosition();
    EXPECT_FALSE(isSky({first.x, first.y + 1.4f})) << "the landed capsule is not drawn on the ground";
    EXPECT_TRUE(isSky({first.x, first.y + 5.0f}));
    // The capsule's transform marks the spot where it will stand while its drawn body is still
    // above, so the place just over the transform must show sky.
    EXPECT_TRUE(isSky({second.x, second.y + 1.4f})) << "the second capsule already stands";
    // Halfway through its fall it hangs about 12 above its spot.
    int drawnAbove = 0;
    // Probes 17 points, from 8 to 16 above the spot in half units, because the exact height
    // depends on the frame. One hit is enough.
    for (float y = 8.0f; y <= 16.0f; y += 0.5f) drawnAbove += isSky({second.x, second.y + y}) ? 0 : 1;
    EXPECT_GT(drawnAbove, 0) << "the falling capsule is not drawn in the air";
    // Ends the manager's work while the terrain and its resolver still exist; both go with the
    // scene at the end of this block.
    capsules->Deinitialize();
  }
  engine::Texture::ClearCache();
  context.reset();
}

TEST(DuelInteractablesTest, ADroneHoversInItsBoxWithAQuarterOfTheLeftTanksHealthAndFallsWhenKilled) {
  EXPECT_EQ(terrain::DroneData::HealthFor(0.25f, 1000), 250);
  // A quarter of 1003 is 250.75 and the result is 250: the fraction is cut off, not rounded. The
  // integer division by 4 further down expects the same.
  EXPECT_EQ(terrain::DroneData::HealthFor(0.25f, 1003), 250);
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  std::shared_ptr<terrain::DroneObject> drone;
  for (const auto& object : duel.BattlefieldObjects()->Manager()->ActiveObjects())
    if (auto typed = std::dynamic_pointer_cast<terrain::DroneObject>(object)) drone = typed;
  ASSERT_TRUE(drone) << "no drone in the map's box";
  EXPECT_EQ(drone->damageReceiver.Get()->MaxHealthPoints(), duel.Tank(0)->MaxHealthPoints() / 4);
  const engine::Vector3 start = drone->GetTransform().GetPosition();
  // The drone starts inside the map's box, x from -76 to -58 and y from 16 to 22.
  EXPECT_GE(start.x, -76.0f);
  EXPECT_LE(start.x, -58.0f);
  EXPECT_GE(start.y, 16.0f);
  EXPECT_LE(start.y, 22.0f);
  engine::FrameLoop::StepFrames(300);
  const engine::Vector3 later = drone->GetTransform().GetPosition();
  EXPECT_GE(later.x, -76.0f - 8.0f);  // a spring's overshoot of under half the box
  EXPECT_LE(later.x, -58.0f + 8.0f);
  EXPECT_NE(later.x + later.y, start.x + start.y) << "the drone never moved";

  // Taken just before the kill, so the check sees the one shot that the drone's death adds,
  // whatever was fired during the 300 frames.
  const int shots = duel.BattlefieldObjects()->Interactables()->ShotsFired();
  drone->damageReceiver.Get()->ApplyFatalDamage();
  EXPECT_EQ(duel.BattlefieldObjects()->Interactables()->ShotsFired(), shots + 1);
  // The drone stays in the active list while it falls, so its landing is seen as its disappearance
  // from that list. The test's own shared pointer keeps the object alive, so no new object can
  // take its address and be mistaken for it.
  const bool gone = StepUntil(
      [&] {
        for (const auto& object : duel.BattlefieldObjects()->Manager()->ActiveObjects())
          if (object == drone) return false;
        return true;
      },
      600);
  EXPECT_TRUE(gone) << "the killed drone never came down";
}

TEST(DuelAnimalsTest, TheSchemesAnimalsWanderAreReportedWhenKilledAndAreToppedUpAfterTheTurn) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  auto* manager = duel.BattlefieldObjects()->Manager();
  ASSERT_GE(manager->ActiveAnimalsCount(), 1);
  std::optional<engine::Vector2> reported;
  // The place of death is stored in an optional, so an animal killed at the origin would still
  // count as reported.
  duel.BattlefieldObjects()->ObjectEvents().SubscribeOnAnimalDestroyed([&](engine::Vector2 at) { reported = at; });
  std::shared_ptr<terrain::AnimalTerrainObject> animal;
  for (const auto& object : manager->ActiveObjects())
    if (auto typed = std::dynamic_pointer_cast<terrain::AnimalTerrainObject>(object)) animal = typed;
  ASSERT_TRUE(animal);
  const int before = manager->ActiveAnimalsCount();
  animal->damageReceiver.Get()->ApplyFatalDamage();
  // The report may come some frames after the damage, so the count is read only once it has
  // arrived.
  ASSERT_TRUE(StepUntil([&] { return reported.has_value(); }, 120));
  EXPECT_EQ(manager->ActiveAnimalsCount(), before - 1);
  // No shot has been fired yet, so the killed animal must be the single destroyed object. Unlike a
  // grave, an animal is counted.
  EXPECT_EQ(manager->TotalTerrainObjectsDestroyed(), 1);
  // The turn's end tops the animals up to at least the config's minimum.
  ASSERT_TRUE(scene.FireAtOther());
  // The landed shot ends the turn; the two frames after it leave time for the new animals to be
  // placed.
  ASSERT_TRUE(scene.StepUntilLanded());
  engine::FrameLoop::StepFrames(2);
  EXPECT_GE(manager->ActiveAnimalsCount(), 1);
}

// ---- What the computer steers by, and where new objects may stand

std::vector<float> SplinePositions(const std::vector<std::shared_ptr<terrain::TerrainInteractableObject>>& objects) {
  // Keeps the order of the objects, so the result can be compared element by element with what the
  // computer's map returns.
  std::vector<float> at;
  for (const auto& object : objects) at.push_back(object->SplinePosition());
  return at;
}

TEST(DuelAiMapTest, TheComputersMapHoldsTheLiveBarrelsMinesAndPacksOfTheGroundWhereTheyStand) {
  using Type = terrain::TerrainInteractableObjectType;
  testing::DuelSceneOptions options;
  // The computer players are kept in this scene because the test reads the planning parameters of
  // one of them.
  options.keepAi = true;
  options.change = [](TankDuel& duel) {
    duel.Ai()->leftDifficulty = 5;
    duel.Ai()->rightDifficulty = 0;
  };
  DuelScene scene(options);
  TankDuel& duel = scene.Duel();
  const auto& vehicles = duel.Ai()->Manager()->TeamAiVehicles(settings::TeamType::Left);
  ASSERT_EQ(vehicles.size(), 1u);
  // Casting to a reference throws if the behaviour is of another class, so the test fails here
  // instead of reading wrong parameters. MapItems is a callable that is asked again for each kind,
  // and it answers from the present state of the ground.
  const auto& mapItems = dynamic_cast<TankAiBehaviour&>(*vehicles[0].AiBehaviour).Parameters().MapItems;
  ASSERT_TRUE(mapItems) << "the computer plans blind to the ground objects";

  // Pairs each kind the computer asks for with the object type on the ground that has to answer
  // it.
  const struct {
    AiMapItemKind kind;
    Type type;
  } kinds[] = {{AiMapItemKind::Barrel, Type::Barrel},
               {AiMapItemKind::InteractableMine, Type::Mine},
               {AiMapItemKind::ResourcesPack, Type::ResourcesPack},
               {AiMapItemKind::HealPack, Type::HealPack}};
  for (const auto& [kind, type] : kinds) {
    SCOPED_TRACE(static_cast<int>(type));
    // Values and order must both agree. Two empty lists agree too, so the barrel, which the map is
    // known to have, is demanded separately below.
    EXPECT_EQ(mapItems(kind), SplinePositions(Interactables(duel, type)));
  }
  // The duel drops no bonus boxes; drones are no map item.
  EXPECT_TRUE(mapItems(AiMapItemKind::BonusBox).empty());

  auto barrels = Interactables(duel, Type::Barrel);
  ASSERT_FALSE(barrels.empty()) << "the map's preset barrel is missing";
  // Noted before the damage; afterwards the same callable must return one position fewer, and not
  // this one, with no frame stepped in between.
  const float hit = barrels.front()->SplinePosition();
  barrels.front()->damageReceiver.Get()->ApplyFatalDamage();
  const std::vector<float> after = mapItems(AiMapItemKind::Barrel);
  EXPECT_EQ(after.size(), barrels.size() - 1);
  EXPECT_EQ(std::count(after.begin(), after.end(), hit), 0) << "a destroyed barrel still scares the computer";
  // Each query takes only its own kind, and nothing once the objects are gone.
  const auto* manager = duel.BattlefieldObjects()->Manager();
  for (const auto* mine : terrain::TerrainObjectsManagerExtension::GetActiveInteractableObjects(manager, Type::Mine))
    EXPECT_EQ(mine->Type(), Type::Mine);
  // The callable outlives the objects it reports on, so after the teardown it has to answer with
  // empty lists. The line after next asks the same of a missing manager.
  duel.BattlefieldObjects()->Teardown();
  for (const auto& [kind, type] : kinds) EXPECT_TRUE(mapItems(kind).empty());
  EXPECT_TRUE(terrain::TerrainObjectsManagerExtension::GetActiveHealPacksSplinePositions(nullptr).empty());
}

// The map's permanent zones stand at both ends of the meadow before anything is placed: no
// candidate ground point for foliage, animals or random objects lies within the config's nearby
// extent of a zone, where a manager that does not know the zones would place them.
TEST(DuelObjectsTest, RandomObjectsKeepTheirNearbyExtentAwayFromTheStatusZones) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  const auto* scheme = duel.Ground()->GetColorScheme();
  ASSERT_NE(scheme, nullptr);
  const auto foliage = terrain::TerrainObjectSpawnConfig::Load(scheme->FoliageSpawnConfig());
  const auto& resolver = duel.Ground()->Terrain()->GetMotionResolver();
  // Turns a world x into a distance along the ground's spline, by way of the ground point at that
  // x. Candidates carry their place as such a distance, so zones and props have to be measured the
  // same way.
  const auto distanceAt = [&](float x) {
    const engine::Vector2 p = resolver.GetPositionOnSplineFromPositionX(x);
    return resolver.GetNearestSplinePosition({p.x, p.y, 0.0f});
  };
  std::vector<std::pair<float, float>> blocked;
  // Each zone is widened on both sides by the foliage's nearby extent. A zone from 10 to 14 with
  // an extent of 3 would block 7 to 17, both ends included.
  for (const auto& range : duel.Affects()->ActiveAffectsRanges())
    blocked.emplace_back(distanceAt(range->MinValue()) - foliage.nearbyNoSpawnExtentsX,
                         distanceAt(range->MaxValue()) + foliage.nearbyNoSpawnExtentsX);
  ASSERT_EQ(blocked.size(), 2u);
  const auto inZone = [&](float d) {
    return std::any_of(blocked.begin(), blocked.end(), [&](const auto& b) { return d >= b.first && d <= b.second; });
  };

  // The control case: this manager gets the ground but no zones. It must offer at least one point
  // inside the blocked stretches, or the real manager's keeping clear of them would prove nothing.
  terrain::TerrainObjectsManagerConfig blind;
  blind.MotionResolver = &resolver;
  auto unaware = engine::GameObject::Create("Unaware")->AddComponent<terrain::TerrainObjectsManager>();
  unaware->Initialize(blind);
  const auto all = unaware->PrepareRandomPositions(foliage, nullptr);
  ASSERT_TRUE(std::any_of(all.begin(), all.end(), [&](const auto& c) { return inZone(c.Distance); }))
      << "the foliage could not stand by the zones anyway";

  auto* manager = duel.BattlefieldObjects()->Manager();
  for (const auto& candidate : manager->PrepareRandomPositions(foliage, nullptr))
    EXPECT_FALSE(inZone(candidate.Distance)) << candidate.Distance;
  // The props already standing are checked as well as the candidates: they were placed with the
  // scene, so the zones had to be known before the foliage was set.
  for (const auto& object : manager->ActiveObjects()) {
    if (auto prop = std::dynamic_pointer_cast<terrain::StaticTerrainObject>(object)) {
      EXPECT_FALSE(inZone(distanceAt(prop->GetTransform().GetPosition().x))) << prop->GetTransform().GetPosition().x;
    }
  }
}

// The map's drone wears the battle's colour scheme's skin on its skeleton, and the meadow's
// rabbits are skeletons too.
TEST(DuelInteractablesTest, TheDroneWearsTheSchemesSkinAndTheAnimalsAreSkeletons) {
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  const auto* scheme = duel.Ground()->GetColorScheme();
  ASSERT_NE(scheme, nullptr);
  int drones = 0, animals = 0;
  for (const auto& object : duel.BattlefieldObjects()->Manager()->ActiveObjects()) {
    if (auto drone = std::dynamic_pointer_cast<terrain::DroneObject>(object)) {
      ++drones;
      ASSERT_NE(drone->skin.Get(), nullptr);
      const engine::SkeletonAnimation* skeleton = drone->skin.Get()->skeleton.Get();
      ASSERT_NE(skeleton, nullptr);
      EXPECT_EQ(skeleton->GetSkin(), scheme->DroneSkinName());
      // A matching name is not enough: the skeleton's data has to contain a skin of that name for
      // the drone to wear it.
      EXPECT_TRUE(skeleton->GetSkeletonData()->HasSkin(scheme->DroneSkinName()));
    }
    if (auto animal = std::dynamic_pointer_cast<terrain::AnimalTerrainObject>(object)) {
      ++animals;
      ASSERT_NE(animal->skeleton.Get(), nullptr);
      // An entry on track 0 means that an animation is set there, so the animal is not a skeleton
      // standing without motion.
      EXPECT_NE(animal->skeleton.Get()->GetCurrent(0), nullptr);
    }
  }
  // The counts also make sure that the checks inside the loop ran for both kinds.
  EXPECT_EQ(drones, 1);
  EXPECT_GE(animals, 1);
}

// What a player sees of the skeletons: the drone's hull in the scheme's green where it hovers, and
// a rabbit's body on the ground.
TEST(DuelObjectsPixelTest, TheDroneAndARabbitAreDrawnFromTheirSkeletons) {
  std::string whyNot;
  auto context = engine::OffscreenContext::Create(whyNot);
  if (!context) GTEST_SKIP() << "No OpenGL for pixel tests: " << whyNot;
  {
    DuelScene scene;
    TankDuel& duel = scene.Duel();
    std::shared_ptr<terrain::DroneObject> drone;
    std::shared_ptr<terrain::AnimalTerrainObject> rabbit;
    for (const auto& object : duel.BattlefieldObjects()->Manager()->ActiveObjects()) {
      if (auto typed = std::dynamic_pointer_cast<terrain::DroneObject>(object)) drone = typed;
      // Keeps the first animal found; the ones after it are ignored.
      if (auto typed = std::dynamic_pointer_cast<terrain::AnimalTerrainObject>(object); typed && !rabbit) rabbit = typed;
    }
    ASSERT_TRUE(drone);
    ASSERT_TRUE(rabbit);
    engine::Camera* camera = engine::Camera::GetMain();
    ASSERT_NE(camera, nullptr);
    duel.Ground()->Background()->SetActive(false);
    // A view only 4 units high: in a picture of 180 rows one unit is 45 pixels, so offsets such as
    // 0.3 fall about 13 pixels from the centre.
    camera->SetOrthographicSize(2.0f);
    // Moves the camera and then runs one frame. The drone and the rabbit move in that frame too,
    // so their positions are read again before the pixels are probed.
    const auto look = [&](engine::Vector3 at) {
      camera->GetTransform().SetPosition({at.x, at.y, -10.0f});
      engine::FrameLoop::StepFrames(1);
    };
    // Takes the skeleton's own transform, which is where the body is drawn, and not that of the
    // object carrying it.
    const auto skeletonAt = [](const engine::SkeletonAnimation* skeleton) { return skeleton->GetTransform().GetPosition(); };
    // The drone: beside the hull's middle (a dark lamp sits there) the scheme's green.
    const engine::SkeletonAnimation* hull = drone->skin.Get()->skeleton.Get();
    look(skeletonAt(hull));
    {
      const ::quillmoor::testing::FrameCapture frames(*camera, 320, 180);
      auto image = frames.Shot("duel_drone.png");
      ASSERT_TRUE(image.has_value());
      const engine::Vector3 at = skeletonAt(hull);
      const auto pixel = frames.Pixel(*image, {at.x + 0.3f, at.y - 0.1f});
      EXPECT_FALSE(frames.IsSky(pixel)) << "no drone drawn";
      // Green has to be stronger than both red and blue. Comparing the channels leaves room for
      // shading, which one exact colour would not.
      EXPECT_GT(pixel.g, pixel.r) << "the hull is not the meadow's green";
      EXPECT_GT(pixel.g, pixel.b);
      EXPECT_TRUE(frames.IsSky(frames.Pixel(*image, {at.x, at.y + 1.2f})));
    }
    // The rabbit: its fawn body stands about 0.3 above its feet.
    const engine::SkeletonAnimation* body = rabbit->skeleton.Get();
    const engine::Vector3 feet = skeletonAt(body);
    look({feet.x, feet.y + 0.3f, feet.z});
    {
      const ::quillmoor::testing::FrameCapture frames(*camera, 320, 180);
      auto image = frames.Shot("duel_rabbit.png");
      ASSERT_TRUE(image.has_value());
      const engine::Vector3 at = skeletonAt(body);
      const auto pixel = frames.Pixel(*image, {at.x, at.y + 0.3f});
      // The fawn is told by a bright red channel and by the order red, green, blue from strong to
      // weak, so green grass or a blue sky would not pass.
      EXPECT_GT(pixel.r, 150) << "no rabbit drawn";
      EXPECT_GE(pixel.r, pixel.g);
      EXPECT_GE(pixel.g, pixel.b);
    }
  }
  engine::Texture::ClearCache();
  context.reset();
}

// ---- The developer's view of the last crater

int VerticesOf(const engine::MeshRenderer& mesh, engine::Color color) {
  // Compares the four channels exactly, alpha included, so the view's parts can be counted apart
  // by the colour constant each is drawn with.
  return static_cast<int>(std::count_if(mesh.GetColors().begin(), mesh.GetColors().end(), [&](engine::Color c) {
    return c.r == color.r && c.g == color.g && c.b == color.b && c.a == color.a;
  }));
}

TEST(DuelDebrisDrawerTest, F9ShowsTheLastCratersGridBoxColumnsAndStonePointsAndFollowsTheNextCrater) {
  using Drawer = terrain::DebrisDebugDrawer;
  DuelScene scene;
  TankDuel& duel = scene.Duel();
  terrain::DebrisManager* debris = duel.BattlefieldObjects()->Debris();
  ASSERT_NE(debris, nullptr);
  auto drawer = debris->GetComponent<Drawer>();
  ASSERT_TRUE(drawer) << "the battlefield objects carry no debris view";
  // Bound once and read again after each change, so the drawer must go on refilling the same mesh.
  const engine::MeshRenderer& mesh = *drawer->Mesh();
  // Off in play; shown before any crater it draws nothing.
  EXPECT_FALSE(drawer->IsShown());
  // A full press and release with a frame after each: the frame after the press lets the drawer
  // see the key, and the release makes the F9 at the end of the test a new press.
  engine::Input::InjectKeyDown(engine::KeyCode::F9);
  engine::FrameLoop::StepFrames(1);
  engine::Input::InjectKeyUp(engine::KeyCode::F9);
  engine::FrameLoop::StepFrames(1);
  ASSERT_TRUE(drawer->IsShown());
  EXPECT_EQ(drawer->BoxesDrawn() + drawer->PointsDrawn(), 0);
  EXPECT_TRUE(mesh.GetVertices().empty());

  const float x = scene.Position(0).x + 15.0f;
  duel.Ground()->ExplodeAt({x, scene.Surface(x)});
  engine::FrameLoop::StepFrames(1);
  // A copy, so the first crater's points stay as they were when compared with the discs below.
  const std::vector<engine::Vector2> points = debris->LastGridPoints();
  ASSERT_FALSE(points.empty());
  EXPECT_EQ(drawer->BoxesDrawn(), 1);
  EXPECT_GT(drawer->ColumnsDrawn(), 0);
  EXPECT_EQ(drawer->PointsDrawn(), static_cast<int>(points.size()));
  // Four box sides and a quad per column, a disc of a centre and eight rim vertices per point.
  EXPECT_EQ(VerticesOf(mesh, Drawer::GridBoxColor), 16);
  EXPECT_EQ(VerticesOf(mesh, Drawer::ColumnColor), 4 * drawer->ColumnsDrawn());
  EXPECT_EQ(VerticesOf(mesh, Drawer::PointColor), 9 * drawer->PointsDrawn());
  // Every point's disc stands where its stone started, the box around the crater.
  const engine::Transform& at = drawer->GetTransform();
  // The discs come last, each its centre first.
  const std::size_t first = mesh.GetVertices().size() - 9 * points.size();
  for (std::size_t k = 0; k < points.size(); ++k) {
    // The mesh stores its vertices relative to the drawer, so they are brought into world space
    // before being compared with the stones' starting points.
    const engine::Vector3 world = at.TransformPoint(mesh.GetVertices()[first + 9 * k]);
    EXPECT_NEAR(world.x, points[k].x, 1e-3f);
    EXPECT_NEAR(world.y, points[k].y, 1e-3f);
  }
  for (std::size_t i = 0; i < mesh.GetVertices().size(); ++i) {
    const engine::Color c = mesh.GetColors()[i];
    // Vertices are picked by the alpha of the grid box's colour; the others are left to the checks
    // above.
    if (c.a != Drawer::GridBoxColor.a) continue;
    EXPECT_NEAR(at.TransformPoint(mesh.GetVertices()[i]).x, x, 8.0f);
  }

  // The next crater replaces the view; with the points switched off only the grid stays.
  drawer->drawPoints = false;
  const float farther = scene.Position(1).x - 15.0f;
  duel.Ground()->ExplodeAt({farther, scene.Surface(farther)});
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(drawer->PointsDrawn(), 0);
  EXPECT_EQ(VerticesOf(mesh, Drawer::PointColor), 0);
  EXPECT_EQ(drawer->BoxesDrawn(), 1);
  // This time every vertex is checked, whatever its colour, so anything left over from a distant
  // earlier crater would be found.
  for (std::size_t i = 0; i < mesh.GetVertices().size(); ++i)
    EXPECT_NEAR(at.TransformPoint(mesh.GetVertices()[i]).x, farther, 8.0f);
  // F9 again hides it all.
  engine::Input::InjectKeyDown(engine::KeyCode::F9);
  // The view goes on the key press itself: one frame is enough, without waiting for the release,
  // and the mesh is emptied as well.
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(drawer->IsShown());
  EXPECT_TRUE(mesh.GetVertices().empty());
}

}  // namespace
}  // namespace quillmoor::vehicles
