#include "battle/vehicles/skin/vehicle_skin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "battle/vehicles/effects/register_effects_components.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/effects/register_effect_components.h"
#include "support/skin_world.h"

namespace quillmoor::vehicles {
namespace {

using engine::Vector2;
using engine::Vector3;

class VehicleSkinTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::ResetSkinWorld();
    skin_ = Make("tank_bruno");
  }
  void TearDown() override { testing::ClearSkinWorld(); }

  std::shared_ptr<VehicleSkinBase> Make(const std::string& tank) {
    auto object = engine::InstantiateTemplate("vehicles/skins/" + tank + "_skin");
    auto skin = object->GetComponent<VehicleSkinBase>();
    if (skin) skin->Initialize(3, nullptr, nullptr, nullptr);
    return skin;
  }
  void Steps(int frames, double seconds = 0.05) {
    for (int i = 0; i < frames; ++i) engine::FrameLoop::Step(seconds);
  }
  std::string Current() const {
    const engine::TrackEntry* entry = skin_->Skeleton()->GetCurrent(0);
    return entry != nullptr ? entry->GetAnimationName() : "";
  }
  float ScaleY() const { return skin_->GetTransform().GetLocalScale().y; }

  std::shared_ptr<VehicleSkinBase> skin_;
};

TEST_F(VehicleSkinTest, EveryTankSkinTemplateIsWired) {
  for (const char* tank : {"tank_bruno", "tank_goliath", "tank_stinger", "tank_vask"}) {
    SCOPED_TRACE(tank);
    auto skin = Make(tank);
    ASSERT_NE(skin, nullptr);
    ASSERT_NE(skin->Skeleton(), nullptr);
    EXPECT_EQ(skin->Skeleton()->GetSkeletonData()->GetName(), tank);
    for (const auto& name :
         {skin->moveAnimationName, skin->stopAnimationName, skin->stopBackAnimationName, skin->shootAnimationName})
      EXPECT_NE(skin->Skeleton()->GetSkeletonData()->FindAnimation(name), nullptr) << name;
    EXPECT_NE(skin->Skeleton()->FindBone(skin->aimBone), nullptr);
    ASSERT_NE(skin->Collider(), nullptr);
    EXPECT_EQ(skin->Collider()->GetGameObject().GetLayer(), 3);
    EXPECT_NE(skin->WeaponSpawnAnchor(), nullptr);
    EXPECT_NE(skin->PointerAnchor(), nullptr);
    EXPECT_NE(skin->DeathExplosionAnchor(), nullptr);
    EXPECT_NE(skin->Shaker(), nullptr);
    EXPECT_NE(skin->EffectsController(), nullptr);
    EXPECT_FALSE(skin->bounceSettings.settings.empty());
    // The collider reports hits to whatever the controller names.
    auto target = engine::GameObject::Create("Controller")->AddComponent<foundation::CollisionReporter2D>();
    skin->SetCollisionReporterTarget(target);
    EXPECT_EQ(skin->CollisionReporter()->Target(), target.get());
  }
}

TEST_F(VehicleSkinTest, AnimationsPlayOnTrackZeroWithEventsAndOneCompletion) {
  std::vector<std::string> events;
  skin_->Skeleton()->AddOnEvent(
      [&](const engine::TrackEntry&, const engine::SkeletonEventData& event) { events.push_back(event.name); });
  skin_->Move(true, {});
  EXPECT_EQ(Current(), "move");
  EXPECT_TRUE(skin_->Skeleton()->GetCurrent(0)->loop);

  int shots = 0;
  skin_->Shoot(false, [&] { ++shots; });
  EXPECT_EQ(Current(), "shoot");
  Steps(20);  // 1 s: past the 0.6 s shot
  EXPECT_EQ(events, (std::vector<std::string>{"shot", "recoil_end"}));
  EXPECT_EQ(shots, 1);

  // A callback whose animation is replaced before it ends is never called, nor one left at teardown.
  int moves = 0;
  skin_->Shoot(false, [&] { ++shots; });
  skin_->Move(false, [&] { ++moves; });
  Steps(30);
  EXPECT_EQ(shots, 1);
  EXPECT_EQ(moves, 1);
  skin_->Shoot(false, [&] { ++shots; });
  skin_->Deinitialize();
  Steps(30);
  EXPECT_EQ(shots, 1);

  // Idle plays nothing on a tank.
  skin_->Move(true, {});
  skin_->Idle(true, [&] { ++moves; });
  EXPECT_EQ(Current(), "move");
  EXPECT_THROW(skin_->PlayAnimation("missing", false), engine::SkeletalAnimationError);
}

TEST_F(VehicleSkinTest, StopPlaysForwardOrBackFromFacingAndMovement) {
  struct Case {
    VehicleDirection facing;
    MovementDirection moved;
    const char* animation;
  };
  for (const Case& c : {Case{VehicleDirection::Right, MovementDirection::Right, "stop"},
                        Case{VehicleDirection::Left, MovementDirection::Left, "stop"},
                        Case{VehicleDirection::Right, MovementDirection::Left, "stop_back"},
                        Case{VehicleDirection::Left, MovementDirection::Right, "stop_back"},
                        Case{VehicleDirection::Right, MovementDirection::Still, "stop_back"}}) {
    skin_->SetVehicleDirection(c.facing);
    int done = 0;
    skin_->Stop(c.moved, false, [&] { ++done; });
    EXPECT_EQ(Current(), c.animation);
    Steps(10);
    EXPECT_EQ(done, 1);
  }
}

TEST_F(VehicleSkinTest, FacingMirrorsOnlyTheXScale) {
  skin_->GetTransform().SetLocalScale({1.5f, 0.8f, 1.0f});
  for (VehicleDirection direction : {VehicleDirection::Left, VehicleDirection::Left, VehicleDirection::Right}) {
    skin_->SetVehicleDirection(direction);
    EXPECT_EQ(skin_->GetVehicleDirection(), direction);
    const Vector3 scale = skin_->GetTransform().GetLocalScale();
    EXPECT_FLOAT_EQ(scale.x, direction == VehicleDirection::Left ? -1.5f : 1.5f);
    EXPECT_FLOAT_EQ(scale.y, 0.8f);
    EXPECT_FLOAT_EQ(scale.z, 1.0f);
  }
}

// The gun as drawn points along the aim whichever way the (mirrored, unevenly scaled) skin faces.
TEST_F(VehicleSkinTest, AimBoneFollowsTheAimAsDrawnAndCarriesTheSpawnAnchor) {
  struct Case {
    VehicleDirection facing;
    Vector2 aim;
  };
  for (const Case& c : {Case{VehicleDirection::Right, {3.0f, 3.0f}}, Case{VehicleDirection::Left, {-3.0f, 3.0f}},
                        Case{VehicleDirection::Left, {-2.0f, 0.0f}}, Case{VehicleDirection::Left, {1.0f, 2.0f}},
                        Case{VehicleDirection::Right, {0.0f, -0.5f}}}) {
    SCOPED_TRACE(::testing::Message() << "aim " << c.aim.x << ", " << c.aim.y);
    skin_->SetVehicleDirection(c.facing);
    skin_->SetMuzzleAngle(c.aim);
    const auto drawn = skin_->Skeleton()->GetBoneWorldDirection("gun");
    ASSERT_TRUE(drawn.has_value());
    const Vector2 unit = c.aim / c.aim.Magnitude();
    EXPECT_NEAR(drawn->x, unit.x, 1e-4f);
    EXPECT_NEAR(drawn->y, unit.y, 1e-4f);
    const auto muzzle = skin_->Skeleton()->GetBoneWorldPosition("muzzle");
    ASSERT_TRUE(muzzle.has_value());
    EXPECT_NEAR(skin_->WeaponSpawnAnchor()->GetPosition().x, muzzle->x, 1e-4f);
    EXPECT_NEAR(skin_->WeaponSpawnAnchor()->GetPosition().y, muzzle->y, 1e-4f);
  }
  // A zero aim keeps the last one.
  skin_->SetMuzzleAngle({0.0f, 0.0f});
  EXPECT_NEAR(skin_->Skeleton()->GetBoneWorldDirection("gun")->y, -1.0f, 1e-4f);
}

// The duel re-aims every tank of the acting side with the same aim every frame. Whatever moves the
// bones meanwhile (a keyed animation, the tank, the anchor itself, another bone named) still
// carries the anchors: after each re-aim they stand on their bones, the gun along the aim.
TEST_F(VehicleSkinTest, AHeldAimKeepsTheAnchorsOnTheirBonesWhileTheyMove) {
  const Vector2 aim{2.0f, 1.0f};
  engine::Transform& spawn = *skin_->WeaponSpawnAnchor();
  engine::Transform& death = *skin_->DeathExplosionAnchor();
  auto expectOnBones = [&](const char* muzzleBone) {
    const auto muzzle = skin_->Skeleton()->GetBoneWorldPosition(muzzleBone);
    const auto blast = skin_->Skeleton()->GetBoneWorldPosition("death_explosion");
    ASSERT_TRUE(muzzle.has_value());
    ASSERT_TRUE(blast.has_value());
    EXPECT_NEAR(spawn.GetPosition().x, muzzle->x, 1e-4f);
    EXPECT_NEAR(spawn.GetPosition().y, muzzle->y, 1e-4f);
    EXPECT_NEAR(death.GetPosition().x, blast->x, 1e-4f);
    EXPECT_NEAR(death.GetPosition().y, blast->y, 1e-4f);
    const auto drawn = skin_->Skeleton()->GetBoneWorldDirection("gun");
    ASSERT_TRUE(drawn.has_value());
    EXPECT_NEAR(drawn->x, aim.x / aim.Magnitude(), 1e-4f);
    EXPECT_NEAR(drawn->y, aim.y / aim.Magnitude(), 1e-4f);
  };
  skin_->SetVehicleDirection(VehicleDirection::Right);
  skin_->SetMuzzleAngle(aim);
  expectOnBones("muzzle");

  // The stop animation sways the body under the aimed gun: the muzzle moves frame by frame.
  skin_->Stop(MovementDirection::Right, false, [] {});
  ASSERT_EQ(Current(), "stop");
  const Vector3 before = spawn.GetPosition();
  float travelled = 0.0f;
  for (int frame = 0; frame < 8; ++frame) {
    SCOPED_TRACE(frame);
    Steps(1);
    skin_->SetVehicleDirection(VehicleDirection::Right);
    skin_->SetMuzzleAngle(aim);
    expectOnBones("muzzle");
    travelled = std::max(travelled, (spawn.GetPosition() - before).Magnitude());
  }
  EXPECT_GT(travelled, 1e-3f) << "the animation never moved the muzzle";

  struct Case {
    const char* what;
    std::function<void()> change;
    const char* muzzleBone;
  };
  const Case cases[] = {
      {"the tank moves",
       [&] {
         skin_->GetTransform().SetPosition(skin_->GetTransform().GetPosition() + Vector3{1.5f, -0.5f, 0.0f});
       },
       "muzzle"},
      {"the tank tilts", [&] { skin_->GetTransform().SetRotation(12.0f); }, "muzzle"},
      {"the anchors are pushed",
       [&] {
         spawn.SetPosition(spawn.GetPosition() + Vector3{0.0f, 3.0f, 0.0f});
         death.SetPosition(death.GetPosition() + Vector3{-2.0f, 0.0f, 0.0f});
       },
       "muzzle"},
      {"the gun bone carries the spawn anchor instead", [&] { skin_->muzzleBone = "gun"; }, "gun"},
      {"the pose is reset", [&] { skin_->Skeleton()->ResetPose(); }, "gun"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Steps(1);
    skin_->SetMuzzleAngle(aim);
    c.change();
    skin_->SetMuzzleAngle(aim);
    expectOnBones(c.muzzleBone);
  }
}

// Facing and aiming in one call leaves the skin as the two calls one after the other do, bit for
// bit: a mirror with a zero aim (the gun left alone) still carries the anchors with the mirrored
// bones, and so do a moved tank and a swaying animation.
TEST_F(VehicleSkinTest, FacingAndAimingInOneCallPlacesWhatTheTwoCallsDo) {
  auto twin = Make("tank_bruno");
  ASSERT_TRUE(twin);
  struct Step {
    VehicleDirection facing;
    Vector2 aim;
    Vector3 move;
    int frames;
  };
  const Step steps[] = {
      {VehicleDirection::Right, {2.0f, 1.0f}, {}, 0},
      {VehicleDirection::Left, {0.0f, 0.0f}, {}, 0},
      {VehicleDirection::Left, {-3.0f, 1.0f}, {1.5f, -0.5f, 0.0f}, 0},
      {VehicleDirection::Right, {0.0f, 0.0f}, {-0.25f, 0.0f, 0.0f}, 1},
      {VehicleDirection::Right, {1.0f, 2.0f}, {}, 2},
      {VehicleDirection::Right, {1.0f, 2.0f}, {}, 0},
      {VehicleDirection::Left, {1.0f, 2.0f}, {0.0f, 0.75f, 0.0f}, 1},
  };
  skin_->Stop(MovementDirection::Right, false, [] {});
  twin->Stop(MovementDirection::Right, false, [] {});
  int index = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(index++);
    Steps(step.frames);
    for (auto* each : {skin_.get(), twin.get()})
      each->GetTransform().SetPosition(each->GetTransform().GetPosition() + step.move);
    skin_->Face(step.facing, step.aim);
    twin->SetVehicleDirection(step.facing);
    twin->SetMuzzleAngle(step.aim);
    EXPECT_EQ(skin_->GetVehicleDirection(), twin->GetVehicleDirection());
    EXPECT_EQ(skin_->GetTransform().GetLocalScale(), twin->GetTransform().GetLocalScale());
    EXPECT_EQ(skin_->WeaponSpawnAnchor()->GetPosition(), twin->WeaponSpawnAnchor()->GetPosition());
    EXPECT_EQ(skin_->WeaponSpawnAnchor()->GetRotation(), twin->WeaponSpawnAnchor()->GetRotation());
    EXPECT_EQ(skin_->DeathExplosionAnchor()->GetPosition(), twin->DeathExplosionAnchor()->GetPosition());
    EXPECT_EQ(skin_->Skeleton()->GetBoneWorldDirection("gun"), twin->Skeleton()->GetBoneWorldDirection("gun"));
    const auto muzzle = skin_->Skeleton()->GetBoneWorldPosition("muzzle");
    ASSERT_TRUE(muzzle.has_value());
    EXPECT_NEAR(skin_->WeaponSpawnAnchor()->GetPosition().x, muzzle->x, 1e-4f);
    EXPECT_NEAR(skin_->WeaponSpawnAnchor()->GetPosition().y, muzzle->y, 1e-4f);
  }
}

// Where a placement from scratch puts an anchor on a bone now, as local bits: a stand-in under the
// anchor's parent starts where the anchor stands and is put on the bone the way the skin puts anchors.
using Placement = std::array<std::uint32_t, 4>;  // local x, y, z and rotation
Placement Of(const engine::Transform& anchor) {
  const Vector3 local = anchor.GetLocalPosition();
  return {std::bit_cast<std::uint32_t>(local.x), std::bit_cast<std::uint32_t>(local.y),
          std::bit_cast<std::uint32_t>(local.z), std::bit_cast<std::uint32_t>(anchor.GetLocalRotation())};
}
Placement FreshPlacement(const engine::SkeletonAnimation& skeleton, const engine::Transform& anchor,
                         const std::string& bone, bool turn) {
  auto standIn = engine::GameObject::Create("Stand-in", anchor.GetParent());
  engine::Transform& placed = standIn->GetTransform();
  placed.SetLocalPosition(anchor.GetLocalPosition());
  placed.SetLocalRotation(anchor.GetLocalRotation());
  const auto position = skeleton.GetBoneWorldPosition(bone);
  const auto direction = skeleton.GetBoneWorldDirection(bone);
  if (position && direction && turn) {
    placed.SetPositionAndRotation(*position,
                                  std::atan2(direction->y, direction->x) * 180.0f / std::numbers::pi_v<float>);
  } else if (position) {
    placed.SetPosition({position->x, position->y, placed.GetPosition().z});
  }
  const Placement fresh = Of(placed);
  engine::DestroyImmediate(*standIn);
  return fresh;
}

// An anchor left where the last placement put it (its bone, the tank and the anchor all as they were)
// stands where a placement from scratch puts it, bit for bit, through re-aims, animation frames,
// moves, facings and other bones named (an unknown or unnamed bone leaves the anchor where it is).
TEST_F(VehicleSkinTest, AnchorsLeftInPlaceStandWhereAFreshPlacementPutsThem) {
  engine::Transform& spawn = *skin_->WeaponSpawnAnchor();
  engine::Transform& death = *skin_->DeathExplosionAnchor();
  engine::Transform& tank = skin_->GetTransform();
  auto carrier = engine::GameObject::Create("Carrier");
  struct Step {
    const char* what;
    std::function<void()> change;
    VehicleDirection facing;
    Vector2 aim;
  };
  const auto right = VehicleDirection::Right, left = VehicleDirection::Left;
  const Step steps[] = {
      {"as authored", [] {}, right, {2.0f, 1.0f}},
      {"held", [] {}, right, {2.0f, 1.0f}},
      {"the gun turns", [] {}, right, {1.0f, 2.0f}},
      {"the gun turns again at once", [] {}, right, {1.0f, 2.5f}},
      {"the stop animation sways the body", [&] { skin_->Stop(MovementDirection::Right, false, [] {}); Steps(1); },
       right, {1.0f, 2.5f}},
      {"it sways on under a held gun", [&] { Steps(1); }, right, {1.0f, 2.5f}},
      {"the tank moves", [&] { tank.SetPosition(tank.GetPosition() + Vector3{1.5f, -0.5f, 0.0f}); }, right,
       {1.0f, 2.5f}},
      {"the tank tilts", [&] { tank.SetRotation(12.0f); }, right, {1.0f, 2.5f}},
      {"the tank faces the other way", [] {}, left, {-2.0f, 1.0f}},
      {"the anchors are pushed",
       [&] {
         spawn.SetPosition(spawn.GetPosition() + Vector3{0.0f, 3.0f, 0.0f});
         death.SetPosition(death.GetPosition() + Vector3{-2.0f, 0.0f, 0.0f});
       },
       left, {-2.0f, 1.0f}},
      {"the spawn anchor on the gun", [&] { skin_->muzzleBone = "gun"; }, left, {-2.0f, 1.0f}},
      {"the death anchor on the turret", [&] { skin_->deathExplosionBone = "turret"; }, left, {-2.0f, 1.0f}},
      {"the death anchor on an unknown bone", [&] { skin_->deathExplosionBone = "tail"; }, left, {-1.0f, 1.0f}},
      {"the death anchor on no bone", [&] { skin_->deathExplosionBone = ""; }, left, {-1.0f, 2.0f}},
      {"both back on their own bones",
       [&] {
         skin_->muzzleBone = "muzzle";
         skin_->deathExplosionBone = "death_explosion";
       },
       left, {-1.0f, 2.0f}},
      // The fort's skeleton numbers its gun, muzzle and death bones one lower than a tank's.
      {"the skeleton takes the fort's data",
       [&] { skin_->Skeleton()->SetSkeletonData(engine::SkeletonData::Load("fort")); }, left, {-1.0f, 2.0f}},
      {"and the tank's again", [&] { skin_->Skeleton()->SetSkeletonData(engine::SkeletonData::Load("tank_bruno")); },
       left, {-1.0f, 2.0f}},
      {"the spawn anchor on the turret, a name as long as the last", [&] { skin_->muzzleBone = "turret"; }, left,
       {-1.0f, 2.0f}},
      {"the spawn anchor on the death bone", [&] { skin_->muzzleBone = "death_explosion"; }, left, {-1.0f, 2.0f}},
      {"the pose is reset", [&] { skin_->Skeleton()->ResetPose(); }, left, {-1.0f, 2.0f}},
      {"the tank shakes in place", [&] { tank.SetLocalPosition(tank.GetLocalPosition() + Vector3{0.0f, 0.01f, 0.0f}); },
       left, {-1.0f, 2.0f}},
      // In a battle the skin rides under its vehicle: a move of the vehicle alone moves both anchors.
      {"the tank rides a carrier", [&] { tank.SetParent(&carrier->GetTransform(), true); }, left, {-1.0f, 2.0f}},
      {"the carrier moves", [&] { carrier->GetTransform().SetPosition(Vector3{0.5f, 1.25f, 0.0f}); }, left,
       {-1.0f, 2.0f}},
      {"the carrier tilts under a held gun", [&] { carrier->GetTransform().SetRotation(-7.0f); }, left,
       {-1.0f, 2.0f}},
      {"the tank leaves the carrier", [&] { tank.SetParent(nullptr, true); }, left, {-1.0f, 2.0f}},
      // A code-built skin may keep an anchor outside the skeleton's object: the tank still carries it.
      {"the spawn anchor taken out of the tank", [&] { spawn.SetParent(nullptr, true); }, left, {-1.0f, 2.0f}},
      {"the tank moves away from it", [&] { tank.SetPosition(tank.GetPosition() + Vector3{2.0f, 0.5f, 0.0f}); }, left,
       {-1.0f, 2.0f}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    const Placement spawnBefore = Of(spawn), deathBefore = Of(death);
    skin_->Face(step.facing, step.aim);
    const auto& skeleton = *skin_->Skeleton();
    const bool spawnOnBone = skeleton.GetBoneIndex(skin_->muzzleBone) >= 0;
    const bool deathOnBone = skeleton.GetBoneIndex(skin_->deathExplosionBone) >= 0;
    EXPECT_EQ(Of(spawn), spawnOnBone ? FreshPlacement(skeleton, spawn, skin_->muzzleBone, true) : spawnBefore);
    EXPECT_EQ(Of(death),
              deathOnBone ? FreshPlacement(skeleton, death, skin_->deathExplosionBone, false) : deathBefore);
  }
}

// A bone name changed to another of its length is looked up anew whichever byte differs, for names
// as short as the gun's and longer than any word: the gun turns, and the anchors stand, where a
// placement from scratch on the new bone puts them.
TEST_F(VehicleSkinTest, ARenamedBoneIsLookedUpAnewWhicheverByteChanged) {
  const std::string letters = "abcdefghijklmnopq";
  struct Rename {
    std::string from, to;
  };
  std::vector<Rename> renames;
  for (const std::size_t length : {1u, 3u, 5u, 8u, 12u, 16u, 17u})
    for (const std::size_t at : {std::size_t{0}, length / 2, length - 1}) {
      Rename rename{letters.substr(0, length), letters.substr(0, length)};
      rename.to[at] = 'Z';
      if (std::none_of(renames.begin(), renames.end(), [&](const Rename& r) { return r.to == rename.to; }))
        renames.push_back(rename);
    }
  // Every bone straight under the root, each in a place of its own, so no bone moves another.
  nlohmann::json bones = nlohmann::json::array({{{"name", "root"}}});
  auto add = [&](const std::string& name) {
    for (const auto& bone : bones)
      if (bone["name"] == name) return;
    const float n = static_cast<float>(bones.size());
    bones.push_back({{"name", name}, {"parent", "root"}, {"x", n}, {"y", 0.5f * n}, {"rotation", 0.0f}});
  };
  for (const char* name : {"gun", "muzzle", "death_explosion"}) add(name);
  for (const Rename& rename : renames) {
    add(rename.from);
    add(rename.to);
  }
  auto& skeleton = *skin_->Skeleton();
  skeleton.SetSkeletonData(engine::SkeletonData::FromJson(
      "renamed", {{"bones", bones}, {"skins", nlohmann::json::array({skeleton.GetSkin()})}}));
  engine::Transform& spawn = *skin_->WeaponSpawnAnchor();
  engine::Transform& death = *skin_->DeathExplosionAnchor();
  const Vector2 aim{0.0f, 1.0f};
  for (const Rename& rename : renames) {
    SCOPED_TRACE(rename.from + " to " + rename.to);
    for (std::string* field : {&skin_->aimBone, &skin_->muzzleBone, &skin_->deathExplosionBone}) {
      skin_->aimBone = "gun";
      skin_->muzzleBone = "muzzle";
      skin_->deathExplosionBone = "death_explosion";
      *field = rename.from;
      skin_->Face(VehicleDirection::Right, aim);
      *field = rename.to;
      skin_->Face(VehicleDirection::Right, aim);
      const auto turned = skeleton.GetBoneWorldDirection(skin_->aimBone);
      ASSERT_TRUE(turned.has_value());
      EXPECT_NEAR(turned->x, aim.x, 1e-5f);
      EXPECT_NEAR(turned->y, aim.y, 1e-5f);
      EXPECT_EQ(Of(spawn), FreshPlacement(skeleton, spawn, skin_->muzzleBone, true));
      EXPECT_EQ(Of(death), FreshPlacement(skeleton, death, skin_->deathExplosionBone, false));
    }
  }
}

// A tank faced through aims, flips, moves, tilts, animation frames and cuts to other animations
// (several facings between reads included) holds every bone, its gun's rotation and both anchors bit
// for bit where a new skin standing the same way, at the same time of the same animation, puts them
// when faced once.
TEST_F(VehicleSkinTest, FacingStepByStepLeavesWhatOneFacingOfANewSkinLeaves) {
  using Bits = std::array<std::uint32_t, 6>;
  auto bonesOf = [](const VehicleSkinBase& skin) {
    std::vector<Bits> bones;
    for (const engine::BoneWorld& w : skin.Skeleton()->GetBoneWorlds())
      bones.push_back({std::bit_cast<std::uint32_t>(w.a), std::bit_cast<std::uint32_t>(w.b),
                       std::bit_cast<std::uint32_t>(w.c), std::bit_cast<std::uint32_t>(w.d),
                       std::bit_cast<std::uint32_t>(w.x), std::bit_cast<std::uint32_t>(w.y)});
    return bones;
  };
  auto gunRotation = [](const VehicleSkinBase& skin) {
    return std::bit_cast<std::uint32_t>(*skin.Skeleton()->GetBoneRotation("gun"));
  };
  struct Step {
    const char* what;
    int frames;
    Vector3 move;
    float tilt;  // NaN: as it stands
    std::vector<std::pair<VehicleDirection, Vector2>> facings;  // in turn, read after the last
    const char* cut = nullptr;  // an animation cut to, without a blend, before the frames
  };
  const float held = std::numeric_limits<float>::quiet_NaN();
  const auto right = VehicleDirection::Right, left = VehicleDirection::Left;
  const Step steps[] = {
      {"first aim", 0, {}, held, {{right, {2.0f, 1.0f}}}},
      {"held", 0, {}, held, {{right, {2.0f, 1.0f}}}},
      {"the same way, longer", 0, {}, held, {{right, {4.0f, 2.0f}}}},
      {"a hair off", 0, {}, held, {{right, {2.0f, 1.0000001f}}, {right, {2.0f, 1.0000002f}}}},
      {"a sweep between reads", 0, {}, held, {{right, {1.0f, 1.0f}}, {right, {1.0f, 2.0f}}, {right, {0.5f, 3.0f}}}},
      {"the body bobs under a held gun", 1, {}, held, {{right, {0.5f, 3.0f}}}},
      {"and on, re-aimed twice", 2, {}, held, {{right, {0.5f, 3.0f}}, {right, {1.0f, 3.0f}}}},
      {"the tank drives", 1, {0.75f, 0.0f, 0.0f}, held, {{right, {1.0f, 3.0f}}}},
      {"it drives on, held", 0, {0.75f, 0.0f, 0.0f}, held, {{right, {1.0f, 3.0f}}}},
      {"it tilts up a slope", 1, {0.5f, 0.25f, 0.0f}, 14.0f, {{right, {1.0f, 3.0f}}}},
      {"it flips to aim back", 0, {}, held, {{left, {-2.0f, 1.0f}}}},
      {"flipped, it sweeps", 1, {}, held, {{left, {-2.0f, 0.5f}}, {left, {-3.0f, 0.25f}}}},
      {"it tilts down flipped", 0, {-0.5f, -0.25f, 0.0f}, -9.0f, {{left, {-3.0f, 0.25f}}}},
      {"it flips back at once, aiming down", 1, {}, held, {{right, {3.0f, -1.0f}}}},
      {"back and forth between reads", 0, {}, held, {{left, {-3.0f, -1.0f}}, {right, {3.0f, -1.0f}}}},
      {"level again, straight up", 2, {0.1f, 0.0f, 0.0f}, 0.0f, {{right, {0.0f, 1.0f}}}},
      // The shot pushes the gun and turret back and turns the body, the drive only lifts the body and
      // the stop turns it: whatever the last animation keyed must go with it.
      {"it shoots", 3, {}, held, {{right, {1.0f, 1.0f}}}, "shoot"},
      {"and drives off at once", 1, {0.25f, 0.0f, 0.0f}, held, {{right, {1.0f, 1.0f}}}, "move"},
      {"it stops, flipped", 2, {}, held, {{left, {-1.0f, 1.0f}}}, "stop"},
      {"and drives again", 1, {-0.25f, 0.0f, 0.0f}, held, {{left, {-1.0f, 1.0f}}}, "move"},
      {"it shoots again, tilted", 4, {}, 6.0f, {{left, {-1.0f, 2.0f}}}, "shoot"},
      {"and idles", 1, {}, held, {{left, {-1.0f, 2.0f}}}, "idle"},
  };
  skin_->Move(true, {});
  Steps(3);  // past the blend from the skin's first animation
  engine::Transform& tank = skin_->GetTransform();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    if (step.cut != nullptr) skin_->PlayAnimation(step.cut, true)->mixDuration = 0.0f;
    Steps(step.frames);
    tank.SetPosition(tank.GetPosition() + step.move);
    if (!std::isnan(step.tilt)) tank.SetRotation(step.tilt);
    for (const auto& [facing, aim] : step.facings) skin_->Face(facing, aim);
    auto twin = Make("tank_bruno");
    ASSERT_TRUE(twin);
    engine::Transform& still = twin->GetTransform();
    still.SetLocalPosition(tank.GetLocalPosition());
    still.SetLocalRotation(tank.GetLocalRotation());
    still.SetLocalScale(tank.GetLocalScale());
    const engine::TrackEntry& playing = *skin_->Skeleton()->GetCurrent(0);
    twin->PlayAnimation(playing.GetAnimationName(), playing.loop)->mixDuration = 0.0f;
    twin->Skeleton()->SetTrackTime(0, playing.trackTime);
    twin->Face(step.facings.back().first, step.facings.back().second);
    EXPECT_EQ(Of(*skin_->WeaponSpawnAnchor()), Of(*twin->WeaponSpawnAnchor()));
    EXPECT_EQ(Of(*skin_->DeathExplosionAnchor()), Of(*twin->DeathExplosionAnchor()));
    EXPECT_EQ(gunRotation(*skin_), gunRotation(*twin));
    EXPECT_EQ(bonesOf(*skin_), bonesOf(*twin));
    engine::DestroyImmediate(twin->GetGameObject());
  }
}

TEST_F(VehicleSkinTest, BounceSquashesAndRestartsFromTheRestScale) {
  skin_->bounceSettings.settings = {{0.5f, 0.2f}};
  skin_->Bounce();
  Steps(3);  // into the squash
  const float squashed = ScaleY();
  EXPECT_LT(squashed, 0.99f);
  EXPECT_GE(squashed, 0.5f);

  // A second bounce first completes the first: it starts again from 1, not the squashed scale.
  skin_->Bounce();
  EXPECT_FLOAT_EQ(ScaleY(), 1.0f);
  Steps(3);
  EXPECT_LT(ScaleY(), 0.99f);
  Steps(20);
  EXPECT_FLOAT_EQ(ScaleY(), 1.0f);
  EXPECT_FALSE(engine::Tweens::IsTweening(static_cast<const void*>(skin_.get())));

  // An empty list still ends the running bounce.
  skin_->Bounce();
  Steps(3);
  skin_->bounceSettings.settings.clear();
  skin_->Bounce();
  EXPECT_FLOAT_EQ(ScaleY(), 1.0f);
  Steps(2);
  EXPECT_FLOAT_EQ(ScaleY(), 1.0f);
}

TEST_F(VehicleSkinTest, DeathShakeRunsOnlyWithoutHealthUntilReset) {
  auto& transform = skin_->GetTransform();
  transform.SetLocalPosition({2.0f, 1.0f, 0.0f});
  const auto* shaker = static_cast<const void*>(skin_->Shaker().get());
  struct Case {
    int maxHealth, health;
    bool shakes;
  };
  for (const Case& c : {Case{100, 1, false}, Case{100, 0, true}, Case{100, -20, true}, Case{0, 0, false}}) {
    skin_->TryShake(c.maxHealth, c.health);
    EXPECT_EQ(skin_->Shaker()->IsShaking(), c.shakes) << c.maxHealth << " " << c.health;
    skin_->ResetShake();
  }

  skin_->TryShake(100, 0);
  float farthest = 0.0f;
  for (int frame = 0; frame < 90; ++frame) {  // past the 1 s loop: endless
    engine::FrameLoop::Step(1.0 / 60.0);
    const Vector3 offset = transform.GetLocalPosition() - Vector3{2.0f, 1.0f, 0.0f};
    EXPECT_LE(std::fabs(offset.x), 0.5f + 1e-4f);
    EXPECT_LE(std::fabs(offset.y), 0.25f + 1e-4f);
    farthest = std::fmax(farthest, std::fabs(offset.x) + std::fabs(offset.y));
  }
  EXPECT_GT(farthest, 0.05f);
  EXPECT_TRUE(engine::Tweens::IsTweening(shaker));
  skin_->ResetShake();
  EXPECT_FALSE(engine::Tweens::IsTweening(shaker));
  EXPECT_FLOAT_EQ(transform.GetLocalPosition().x, 2.0f);
  EXPECT_FLOAT_EQ(transform.GetLocalPosition().y, 1.0f);
}

TEST_F(VehicleSkinTest, TeardownKillsBounceAndShakeTweens) {
  skin_->Bounce();
  skin_->TryShake(10, 0);
  Steps(2);
  const auto* self = static_cast<const void*>(skin_.get());
  const auto* shaker = static_cast<const void*>(skin_->Shaker().get());
  ASSERT_TRUE(engine::Tweens::IsTweening(self));
  ASSERT_TRUE(engine::Tweens::IsTweening(shaker));
  skin_->Deinitialize();
  EXPECT_FALSE(engine::Tweens::IsTweening(self));
  EXPECT_FALSE(engine::Tweens::IsTweening(shaker));
  const Vector3 scale = skin_->GetTransform().GetLocalScale();
  Steps(20);
  EXPECT_FLOAT_EQ(skin_->GetTransform().GetLocalScale().y, scale.y);
}

}  // namespace
}  // namespace quillmoor::vehicles
