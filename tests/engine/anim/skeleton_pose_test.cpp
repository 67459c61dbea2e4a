#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

class SkeletonPoseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    SetContentRoot(QM_CONTENT_DIR);
    SkeletonData::ClearCache();
    object_ = GameObject::Create("Tank");
    skeleton_ = object_->AddComponent<SkeletonAnimation>();
    skeleton_->SetSkeletonData(SkeletonData::Load("tank_vask"));
  }
  void TearDown() override {
    SceneManager::Reset();
    SkeletonData::ClearCache();
  }

  // A second tank of the same skeleton, to pose from scratch beside the one under test.
  std::shared_ptr<SkeletonAnimation> Reference() {
    reference_object_ = GameObject::Create("Reference");
    auto reference = reference_object_->AddComponent<SkeletonAnimation>();
    reference->SetSkeletonData(SkeletonData::Load("tank_vask"));
    return reference;
  }
  // The bones' world matrices by their bits.
  static std::vector<std::uint32_t> Bits(const std::vector<BoneWorld>& worlds) {
    std::vector<std::uint32_t> out;
    for (const BoneWorld& world : worlds)
      for (float value : {world.a, world.b, world.c, world.d, world.x, world.y})
        out.push_back(std::bit_cast<std::uint32_t>(value));
    return out;
  }

  // The kept skeleton's bones and slots are what the fresh one made.
  static void ExpectSamePose(SkeletonAnimation& kept, SkeletonAnimation& fresh) {
    EXPECT_EQ(Bits(kept.GetBoneWorlds()), Bits(fresh.GetBoneWorlds()));
    const auto& keptSlots = kept.GetSlotPoses();
    const auto& freshSlots = fresh.GetSlotPoses();
    ASSERT_EQ(keptSlots.size(), freshSlots.size());
    for (std::size_t i = 0; i < keptSlots.size(); ++i) {
      EXPECT_EQ(keptSlots[i].region, freshSlots[i].region) << i;
      EXPECT_EQ(keptSlots[i].visible, freshSlots[i].visible) << i;
      EXPECT_EQ(keptSlots[i].color, freshSlots[i].color) << i;
    }
  }

  static std::vector<std::uint32_t> BitsOf(std::initializer_list<float> values) {
    std::vector<std::uint32_t> out;
    for (float value : values) out.push_back(std::bit_cast<std::uint32_t>(value));
    return out;
  }

  std::shared_ptr<GameObject> object_;
  std::shared_ptr<GameObject> reference_object_;
  std::shared_ptr<SkeletonAnimation> skeleton_;
};

TEST_F(SkeletonPoseTest, TankSkeletonsOfferWhatTheSkinPlays) {
  for (const char* name : {"tank_vask", "tank_stinger", "tank_bruno", "tank_goliath"}) {
    SCOPED_TRACE(name);
    auto data = SkeletonData::Load(name);
    for (const char* animation : {"idle", "move", "stop", "stop_back", "shoot"})
      EXPECT_NE(data->FindAnimation(animation), nullptr) << animation;
    for (const char* bone : {"gun", "muzzle", "pointer", "death_explosion"})
      EXPECT_NE(data->FindBone(bone), nullptr) << bone;
    ASSERT_FALSE(data->GetSkins().empty());
    EXPECT_FALSE(data->FindSkin(data->GetSkins().front())->attachments.empty());
  }
  EXPECT_THROW(
      SkeletonData::FromJson("bad", nlohmann::json::parse(R"({"bones": [{"name": "gun", "parent": "turret"}]})")),
      std::runtime_error);
}

TEST_F(SkeletonPoseTest, SkinsChooseTheirAttachments) {
  skeleton_->SetSkin("vask_desert");
  EXPECT_EQ(skeleton_->GetSkinAttachment("gun"), "vask_desert_gun");
  EXPECT_EQ(skeleton_->GetSkinAttachment("wheel"), "");
}

TEST_F(SkeletonPoseTest, AimBoneTurnsTheBonesItCarries) {
  struct Case {
    const char* name;
    float scaleX;
    float objectRotation;
    Vector2 right;
  };
  const float gunLength = skeleton_->FindBone("muzzle")->position.x;
  for (const Case& c :
       {Case{"facing right", 1.0f, 0.0f, {0.6f, 0.8f}}, Case{"tilted", 1.0f, 30.0f, {0.0f, 2.0f}},
        Case{"mirrored", -1.0f, 0.0f, {-0.6f, -0.8f}}, Case{"mirrored tilted", -1.0f, -20.0f, {-1.0f, 0.5f}}}) {
    SCOPED_TRACE(c.name);
    object_->GetTransform().SetPosition({3.0f, -1.0f, 0.0f});
    object_->GetTransform().SetLocalScale({c.scaleX, 1.0f, 1.0f});
    object_->GetTransform().SetRotation(c.objectRotation);
    skeleton_->SetBoneRight("gun", c.right);
    const Vector2 unit = c.right / c.right.Magnitude();
    ExpectNear(*skeleton_->GetBoneRight("gun"), unit);
    // The muzzle sits one gun length along the gun as drawn, mirroring included.
    const Vector3 gun = *skeleton_->GetBoneWorldPosition("gun");
    const Vector3 muzzle = *skeleton_->GetBoneWorldPosition("muzzle");
    const Vector2 drawn = *skeleton_->GetBoneWorldDirection("gun");
    ExpectNear({muzzle.x - gun.x, muzzle.y - gun.y}, drawn * gunLength);
    if (c.scaleX > 0) ExpectNear(drawn, unit);
  }
  // A zero aim leaves the bone alone; unknown bones are refused.
  const float before = *skeleton_->GetBoneRotation("gun");
  skeleton_->SetBoneRight("gun", {0.0f, 0.0f});
  EXPECT_FLOAT_EQ(*skeleton_->GetBoneRotation("gun"), before);
  EXPECT_THROW(skeleton_->SetBoneRight("tail", {1.0f, 0.0f}), SkeletalAnimationError);
  EXPECT_FALSE(skeleton_->GetBoneRight("tail").has_value());
  skeleton_->ResetPose();
  EXPECT_FLOAT_EQ(*skeleton_->GetBoneRotation("gun"), 0.0f);
}

TEST_F(SkeletonPoseTest, AGunSweptRoundAndBackPointsAlongEachAim) {
  // Many more angles than bones, each met twice and in an order that never repeats the last one:
  // a posing that kept a turn under the wrong angle would point the gun elsewhere.
  constexpr int kSteps = 720;
  const auto aim = [](int step) {
    const float radians = static_cast<float>(step) * 2.0f * std::numbers::pi_v<float> / kSteps;
    return Vector2{std::cos(radians), std::sin(radians)};
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (int i = 0; i < kSteps; ++i) {
      const int step = pass == 0 ? i : (i * 7) % kSteps;
      skeleton_->SetBoneWorldDirection("gun", aim(step));
      ExpectNear(*skeleton_->GetBoneWorldDirection("gun"), aim(step));
      if (HasFailure()) FAIL() << "pass " << pass << ", step " << step;
    }
  }
}

TEST_F(SkeletonPoseTest, AimingPosesTheBonesAsAWholeNewPoseDoes) {
  // A second tank posed from scratch after every aim: each of its reads follows a change that
  // poses every bone again (showing a slot that is already shown).
  auto reference = Reference();
  const std::string slot = skeleton_->GetSkeletonData()->GetSlots().front().name;
  struct Aim {
    const char* bone;
    Vector2 direction;
    // Read right after this aim (null: nothing): a single bone's read poses its chain alone and
    // leaves the rest of the pose to a later read.
    const char* read = nullptr;
  };
  struct Case {
    const char* name;
    const char* animation;  // empty: no track
    float played;
    float scaleX;
    std::vector<Aim> aims;  // read after all of them
  };
  const Case cases[] = {
      {"resting, the gun", "", 0.0f, 1.0f, {{"gun", {0.6f, 0.8f}}}},
      {"resting mirrored, the gun twice", "idle", 0.3f, -1.0f, {{"gun", {0.6f, 0.8f}}, {"gun", {-0.2f, 0.9f}}}},
      {"keyed shot, the turret then the gun", "shoot", 0.2f, 1.0f, {{"turret", {1.0f, 0.3f}}, {"gun", {0.5f, 0.5f}}}},
      {"keyed drive still mixing in from the shot, the gun then the turret", "move", 0.05f, -1.0f,
       {{"gun", {0.1f, 1.0f}}, {"turret", {0.9f, -0.2f}}}},
      {"keyed shot, the muzzle read between the turret and the gun", "shoot", 0.2f, 1.0f,
       {{"turret", {1.0f, 0.3f}, "muzzle"}, {"gun", {0.5f, 0.5f}, "death_explosion"}}},
      {"keyed drive, a side bone read between the gun and the turret", "move", 0.3f, -1.0f,
       {{"gun", {0.1f, 1.0f}, "death_explosion"}, {"turret", {0.9f, -0.2f}, "gun"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* tank : {skeleton_.get(), reference.get()}) {
      tank->ResetPose();
      tank->GetGameObject().GetTransform().SetLocalScale({c.scaleX, 1.0f, 1.0f});
      tank->GetGameObject().GetTransform().SetRotation(12.0f);
      if (*c.animation != 0) {
        tank->SetAnimation(0, c.animation, true);
        tank->Advance(c.played);
      } else {
        tank->ClearTrack(0);
      }
      tank->GetBoneWorlds();
    }
    for (int round = 0; round < 3; ++round) {
      for (const Aim& aim : c.aims) {
        const Vector2 turned = Vector2{aim.direction.x, aim.direction.y + 0.1f * static_cast<float>(round)};
        skeleton_->SetBoneWorldDirection(aim.bone, turned);
        reference->SetBoneWorldDirection(aim.bone, turned);
        if (aim.read == nullptr) continue;
        reference->SetSlotVisible(slot, true);
        EXPECT_EQ(*skeleton_->GetBoneWorldPosition(aim.read), *reference->GetBoneWorldPosition(aim.read))
            << aim.read << " after " << aim.bone << ", round " << round;
        EXPECT_EQ(*skeleton_->GetBoneWorldDirection(aim.read), *reference->GetBoneWorldDirection(aim.read))
            << aim.read << " after " << aim.bone << ", round " << round;
      }
      reference->SetSlotVisible(slot, true);
      EXPECT_EQ(Bits(skeleton_->GetBoneWorlds()), Bits(reference->GetBoneWorlds())) << "round " << round;
      EXPECT_EQ(*skeleton_->GetBoneWorldPosition("muzzle"), *reference->GetBoneWorldPosition("muzzle"));
    }
  }
}

// A bone looked up once and then reached by its index is the same bone as by its name: the same
// aim leaves the same pose, bit for bit, and the same reads come back; an index outside the bones
// answers as an unknown name.
TEST_F(SkeletonPoseTest, ABoneReachedByIndexAnswersAsByName) {
  auto reference = Reference();
  for (auto* tank : {skeleton_.get(), reference.get()}) {
    tank->GetGameObject().GetTransform().SetPosition({2.0f, 1.5f, 0.0f});
    tank->GetGameObject().GetTransform().SetLocalScale({-1.0f, 1.0f, 1.0f});
    tank->GetGameObject().GetTransform().SetRotation(-17.0f);
    tank->SetAnimation(0, "move", true);
    tank->Advance(0.2f);
  }
  const auto& bones = skeleton_->GetSkeletonData()->GetBones();
  for (std::size_t i = 0; i < bones.size(); ++i) {
    const std::string& name = bones[i].name;
    SCOPED_TRACE(name);
    const int index = skeleton_->GetBoneIndex(name);
    ASSERT_EQ(index, static_cast<int>(i));
    skeleton_->SetBoneWorldDirection(index, {0.3f, 0.9f});
    reference->SetBoneWorldDirection(name, {0.3f, 0.9f});
    EXPECT_EQ(skeleton_->GetBoneWorldPosition(index), reference->GetBoneWorldPosition(name));
    EXPECT_EQ(skeleton_->GetBoneWorldDirection(index), reference->GetBoneWorldDirection(name));
    // Both at once, read before either alone on a bone just turned, is each alone bit for bit.
    skeleton_->SetBoneWorldDirection(index, {0.9f, -0.2f});
    reference->SetBoneWorldDirection(name, {0.9f, -0.2f});
    const auto pose = skeleton_->GetBoneWorldPose(index);
    ASSERT_TRUE(pose.has_value());
    const Vector3 position = *reference->GetBoneWorldPosition(name);
    const Vector2 direction = *reference->GetBoneWorldDirection(name);
    EXPECT_EQ(BitsOf({pose->position.x, pose->position.y, pose->position.z, pose->direction.x, pose->direction.y}),
              BitsOf({position.x, position.y, position.z, direction.x, direction.y}));
  }
  for (const int outside : {-1, static_cast<int>(bones.size())}) {
    EXPECT_FALSE(skeleton_->GetBoneWorldPosition(outside).has_value()) << outside;
    EXPECT_FALSE(skeleton_->GetBoneWorldDirection(outside).has_value()) << outside;
    EXPECT_FALSE(skeleton_->GetBoneWorldPose(outside).has_value()) << outside;
    EXPECT_THROW(skeleton_->SetBoneWorldDirection(outside, {1.0f, 0.0f}), SkeletalAnimationError) << outside;
  }
  EXPECT_EQ(skeleton_->GetBoneIndex("tail"), -1);
}

// A bone's stamp stands only while the bone does: after each change, every bone whose stamp still
// reads as before stands bit for bit where it stood, and the bones the change moved took new stamps.
// A step of a keyed entry's time alone leaves the stamps of the bones it cannot move.
TEST_F(SkeletonPoseTest, ABoneStampStandsOnlyWhileItsBoneDoes) {
  auto& transform = skeleton_->GetGameObject().GetTransform();
  transform.SetRotation(-17.0f);
  const auto& bones = skeleton_->GetSkeletonData()->GetBones();
  const auto index = [&](const char* name) { return skeleton_->GetBoneIndex(name); };
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<const char*> moved;  // bones that must take a new stamp
    std::vector<const char*> kept = {};  // bones whose stamps must stand
  };
  const std::vector<const char*> driven = {"body", "turret", "gun", "muzzle", "death_explosion"};
  const auto with = [&](std::initializer_list<const char*> extra) {
    std::vector<const char*> bones = driven;
    bones.insert(bones.end(), extra);
    return bones;
  };
  const Step steps[] = {
      {"posed at rest", [] {}, {}},
      {"the gun aimed", [&] { skeleton_->SetBoneWorldDirection(index("gun"), {0.3f, 0.9f}); }, {"gun", "muzzle"}},
      {"the same aim again", [&] { skeleton_->SetBoneWorldDirection(index("gun"), {0.3f, 0.9f}); }, {}},
      {"the gun aimed before the last aim was posed",
       [&] {
         skeleton_->SetBoneWorldDirection(index("gun"), {0.9f, 0.3f});
         skeleton_->SetBoneWorldDirection(index("gun"), {0.5f, 0.5f});
       },
       {"gun", "muzzle"}},
      {"the turret aimed", [&] { skeleton_->SetBoneWorldDirection(index("turret"), {1.0f, 0.2f}); },
       {"turret", "gun", "muzzle"}},
      {"a keyed drive steps", [&] { skeleton_->SetAnimation(0, "move", true); skeleton_->Advance(0.1f); },
       {"body", "turret", "gun", "muzzle", "death_explosion"}},
      {"the drive steps on", [&] { skeleton_->Advance(0.1f); }, driven, {"root", "pointer"}},
      {"a side bone aimed, then the drive steps",
       [&] {
         skeleton_->SetBoneWorldDirection(index("pointer"), {0.2f, 1.0f});
         skeleton_->Advance(0.1f);
       },
       with({"pointer"}), {"root"}},
      {"the drive steps, then the root aimed before a read",
       [&] {
         skeleton_->Advance(0.1f);
         skeleton_->SetBoneWorldDirection(index("root"), {1.0f, 0.1f});
       },
       with({"root", "pointer"})},
      {"a side bone turned, then the drive steps before a read",
       [&] {
         skeleton_->SetBoneRotation("pointer", 12.0f);
         skeleton_->Advance(0.1f);
       },
       with({"pointer"})},
      {"a stop blending in from the drive steps",
       [&] {
         skeleton_->SetAnimation(0, "stop", false);
         skeleton_->Advance(0.05f);
       },
       driven},
      {"the stop steps out of the blend", [&] { skeleton_->Advance(0.2f); }, driven},
      {"the stop steps on its own", [&] { skeleton_->Advance(0.05f); }, driven},
      {"the stop steps on again", [&] { skeleton_->Advance(0.05f); }, driven, {"root", "pointer"}},
      {"a rotation set", [&] { skeleton_->SetBoneRotation("body", 5.0f); }, {"body", "death_explosion"}},
      {"the pose reset", [&] { skeleton_->ResetPose(); }, {"gun"}},
      {"the object turned (not the pose)", [&] { transform.SetRotation(40.0f); }, {}},
  };
  std::vector<std::uint64_t> stamps;
  std::vector<std::uint32_t> worlds;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    std::vector<std::uint64_t> now;
    for (std::size_t i = 0; i < bones.size(); ++i) now.push_back(skeleton_->BoneStamp(static_cast<int>(i)));
    const std::vector<std::uint32_t> posed = Bits(skeleton_->GetBoneWorlds());
    // Posing takes no new stamp.
    for (std::size_t i = 0; i < bones.size(); ++i) EXPECT_EQ(skeleton_->BoneStamp(static_cast<int>(i)), now[i]);
    if (!stamps.empty()) {
      for (std::size_t i = 0; i < bones.size(); ++i) {
        SCOPED_TRACE(bones[i].name);
        if (now[i] != stamps[i]) continue;
        for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(posed[i * 6 + k], worlds[i * 6 + k]);
      }
      for (const char* name : step.moved) {
        const auto moved = static_cast<std::size_t>(index(name));
        EXPECT_NE(now[moved], stamps[moved]) << name;
      }
      for (const char* name : step.kept) {
        const auto kept = static_cast<std::size_t>(index(name));
        EXPECT_EQ(now[kept], stamps[kept]) << name;
      }
    }
    stamps = now;
    worlds = posed;
  }
}

// A bone read alone poses its chain from the first clean bone down, however long the chain: it and
// every bone above it stand as a fresh skeleton posed whole leaves them, before and after an aim in
// the middle of the chain and while a keyed root turns under it.
TEST_F(SkeletonPoseTest, ABoneReadAlonePosesItsChainAsTheWholePose) {
  const auto chainOf = [](int length) {
    nlohmann::json bones = nlohmann::json::array({{{"name", "b0"}}});
    for (int i = 1; i < length; ++i)
      bones.push_back({{"name", "b" + std::to_string(i)}, {"parent", "b" + std::to_string(i - 1)}, {"x", 0.7},
                       {"y", 0.1 * i}, {"rotation", 7.0 * i - 40.0}, {"scaleX", 1.0 + 0.01 * i}});
    nlohmann::json json = {{"bones", bones}};
    json["animations"]["sway"] = {{"duration", 1.0},
                                  {"bones", {{"b0", {{"rotate", {{{"time", 0}, {"value", 0}}, {{"time", 1}, {"value", 30}}}}}}}}};
    return SkeletonData::FromJson("chain" + std::to_string(length), json);
  };
  struct Case {
    int length;
    int read;  // the bone read alone
    int aimed;
  };
  // Short and long chains, read at the tip or partway, aimed above or below the read bone.
  const Case cases[] = {{3, 2, 1}, {17, 16, 1}, {40, 39, 20}, {40, 25, 30}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "length " << c.length << ", read " << c.read);
    const auto data = chainOf(c.length);
    skeleton_->SetSkeletonData(data);
    auto fresh = Reference();
    fresh->SetSkeletonData(data);
    const std::string read = "b" + std::to_string(c.read), aimed = "b" + std::to_string(c.aimed);
    for (int round = 0; round < 3; ++round) {
      SCOPED_TRACE(round);
      for (auto* tank : {skeleton_.get(), fresh.get()}) {
        if (round == 1) tank->SetBoneWorldDirection(aimed, {0.3f, -0.8f});
        if (round == 2) {
          tank->SetAnimation(0, "sway", true);
          tank->Advance(0.4f);
        }
      }
      const auto position = skeleton_->GetBoneWorldPosition(read);
      const auto direction = skeleton_->GetBoneWorldDirection(read);
      const auto& posed = fresh->GetBoneWorlds();
      EXPECT_EQ(*position, *fresh->GetBoneWorldPosition(read));
      EXPECT_EQ(*direction, *fresh->GetBoneWorldDirection(read));
      EXPECT_EQ(Bits(skeleton_->GetBoneWorlds()), Bits(posed));
    }
  }
}

// A skeleton whose data changes poses as a fresh skeleton of the new data: through data of the same
// sizes, smaller and larger ones, and none at all between two of the same.
TEST_F(SkeletonPoseTest, ADataChangePosesAsAFreshSkeletonOfThatData) {
  struct Step {
    const char* data;       // null: none
    const char* animation;  // played for 0.2 s
  };
  const Step steps[] = {
      {"tank_goliath", "move"}, {"commander", "salute"}, {nullptr, nullptr}, {"tank_vask", "move"},
      {"bonus_box", "fall"},    {"tank_vask", "shoot"},  {nullptr, nullptr}, {"tank_vask", "move"},
  };
  skeleton_->SetAnimation(0, "move", true);
  skeleton_->Advance(0.1f);
  skeleton_->GetBoneWorlds();
  skeleton_->GetSlotPoses();
  for (const Step& step : steps) {
    SCOPED_TRACE(step.data != nullptr ? step.data : "none");
    auto data = step.data != nullptr ? SkeletonData::Load(step.data) : nullptr;
    reference_object_ = GameObject::Create("Reference");
    auto reference = reference_object_->AddComponent<SkeletonAnimation>();
    for (auto* tank : {skeleton_.get(), reference.get()}) {
      tank->SetSkeletonData(data);
      if (step.animation != nullptr) {
        tank->SetAnimation(0, step.animation, true);
        tank->Advance(0.2f);
      }
    }
    ExpectSamePose(*skeleton_, *reference);
  }
}

// A pose kept from step to step is the pose made afresh: through the step that reaches a single
// entry's end and the ones resting after it, loops wrapping round, a blend, and a held entry. While
// time cannot move the keys, the pose stamp stands.
TEST_F(SkeletonPoseTest, StepsLeaveThePoseAFreshPoseWouldMake) {
  auto reference = Reference();
  const std::string slot = skeleton_->GetSkeletonData()->GetSlots().front().name;
  struct Case {
    const char* name;
    const char* before;  // played first for 0.1 s (null: nothing), so the entry may blend in
    const char* animation;
    bool loop;
    float timeScale;
    float step;
    int steps;
    int restingFrom;  // the first step after which the stamp stands (steps: never)
  };
  const Case cases[] = {
      {"single entry reaching its end and resting", nullptr, "stop", false, 1.0f, 0.15f, 6, 3},
      {"shot blending in from the drive", "move", "shoot", false, 1.0f, 0.2f, 5, 3},
      {"looping drive wrapping round", nullptr, "move", true, 1.0f, 0.3f, 5, 5},
      {"held entry", nullptr, "move", true, 0.0f, 0.3f, 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (auto* tank : {skeleton_.get(), reference.get()}) {
      tank->ResetPose();
      tank->ClearTrack(0);
      if (c.before != nullptr) {
        tank->SetAnimation(0, c.before, true);
        tank->Advance(0.1f);
      }
      tank->SetAnimation(0, c.animation, c.loop).timeScale = c.timeScale;
    }
    skeleton_->SetBoneWorldDirection("gun", {0.6f, 0.8f});
    reference->SetBoneWorldDirection("gun", {0.6f, 0.8f});
    skeleton_->GetBoneWorlds();
    for (int step = 0; step < c.steps; ++step) {
      SCOPED_TRACE(step);
      const std::uint64_t stamp = skeleton_->PoseStamp();
      skeleton_->Advance(c.step);
      reference->Advance(c.step);
      // One bone read before the rest, as an aimed gun's anchors read it.
      skeleton_->GetBoneWorldPosition("muzzle");
      reference->SetSlotVisible(slot, true);
      ExpectSamePose(*skeleton_, *reference);
      if (step >= c.restingFrom) {
        EXPECT_EQ(skeleton_->PoseStamp(), stamp);
      }
    }
  }
}

// A skeleton read after every change poses, at each point, as a new skeleton put through the same
// changes and read only there: whatever an earlier animation keyed (rotation, translation, scale,
// colour) is gone once another plays, cut or blended in, or the track is cleared.
TEST_F(SkeletonPoseTest, KeyedValuesOfAnEarlierAnimationLeaveNoTrace) {
  const auto data = SkeletonData::FromJson("keyed", nlohmann::json::parse(R"({
    "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1, "rotation": 10},
              {"name": "hand", "parent": "arm", "x": 0.5}, {"name": "tail", "parent": "root", "y": -1}],
    "slots": [{"name": "arm", "bone": "arm"}, {"name": "tail", "bone": "tail", "color": [1, 0.5, 0.5, 1]}],
    "skins": [{"name": "plain", "attachments": {"arm": "arm", "tail": "tail"}}],
    "animations": {
      "turn": {"duration": 1, "bones": {"arm": {"rotate": [{"time": 0, "value": 0}, {"time": 1, "value": 40}]}},
               "slots": {"tail": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1, "color": [0, 1, 0, 0.5]}]}}},
      "slide": {"duration": 1, "bones": {"hand": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0.3, "y": 0.7}]}}},
      "grow": {"duration": 1, "bones": {"tail": {"scale": [{"time": 0, "x": 1, "y": 1}, {"time": 1, "x": 2, "y": 0.5}]},
                                        "arm": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": -1, "y": 1}]}}},
      "still": {"duration": 1}
    }})"));
  using Change = std::function<void(SkeletonAnimation&)>;
  auto play = [](const char* animation, float mix) {
    return
        [animation, mix](SkeletonAnimation& skeleton) { skeleton.SetAnimation(0, animation, true).mixDuration = mix; };
  };
  auto advance = [](float seconds) { return [seconds](SkeletonAnimation& skeleton) { skeleton.Advance(seconds); }; };
  struct Step {
    const char* what;
    std::vector<Change> changes;
  };
  const Step steps[] = {
      {"turning", {play("turn", 0.0f), advance(0.3f)}},
      {"cut to a slide", {play("slide", 0.0f), advance(0.2f)}},
      {"a growth blends in", {play("grow", 0.5f), advance(0.2f)}},
      {"the blend is done", {advance(0.4f)}},
      {"cut back to turning", {play("turn", 0.0f), advance(0.1f)}},
      {"cut to nothing keyed", {play("still", 0.0f), advance(0.1f)}},
      {"turning again", {play("turn", 0.0f), advance(0.6f)}},
      {"the track cleared", {[](SkeletonAnimation& skeleton) { skeleton.ClearTrack(0); }}},
      {"sliding from rest", {play("slide", 0.0f), advance(0.5f)}},
      {"the data set again", {[&](SkeletonAnimation& skeleton) { skeleton.SetSkeletonData(data); }}},
      {"growing after it", {play("grow", 0.0f), advance(0.25f)}},
  };
  skeleton_->SetSkeletonData(data);
  std::vector<Change> done;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    for (const Change& change : step.changes) {
      change(*skeleton_);
      done.push_back(change);
      // One bone read alone first, as an anchor reads it, then the rest.
      skeleton_->GetBoneWorldPosition("hand");
      skeleton_->GetBoneWorlds();
      skeleton_->GetSlotPoses();
    }
    reference_object_ = GameObject::Create("Reference");
    auto fresh = reference_object_->AddComponent<SkeletonAnimation>();
    fresh->SetSkeletonData(data);
    for (const Change& change : done) change(*fresh);
    ExpectSamePose(*skeleton_, *fresh);
  }
}

TEST_F(SkeletonPoseTest, EntryCompletionIsCalledOnceForThatEntryOnly) {
  std::vector<std::string> log;
  skeleton_->AddOnComplete([&](const TrackEntry& entry) {
    if (entry.GetAnimationName() == "stop") skeleton_->SetAnimation(0, "idle", true);
  });
  TrackEntry& shoot = skeleton_->SetAnimation(0, "shoot", false);
  skeleton_->AddOnEntryComplete(shoot.id, [&](const TrackEntry& entry) { log.push_back(entry.GetAnimationName()); });
  skeleton_->Advance(5.0f);
  skeleton_->Advance(5.0f);
  EXPECT_EQ(log, (std::vector<std::string>{"shoot"}));

  // Replaced before its end: never called.
  const auto moveId = skeleton_->SetAnimation(0, "move", true).id;
  skeleton_->AddOnEntryComplete(moveId, [&](const TrackEntry&) { log.push_back("move"); });
  skeleton_->SetAnimation(0, "shoot", false);
  skeleton_->Advance(5.0f);
  EXPECT_EQ(log.size(), 1u);

  // A general handler that starts the next animation does not swallow it.
  const auto stopId = skeleton_->SetAnimation(0, "stop", false).id;
  skeleton_->AddOnEntryComplete(stopId, [&](const TrackEntry&) { log.push_back("stop"); });
  skeleton_->Advance(1.0f);
  EXPECT_EQ(log.back(), "stop");
  EXPECT_EQ(skeleton_->GetCurrent(0)->GetAnimationName(), "idle");
  EXPECT_NE(skeleton_->GetCurrent(0)->id, stopId);
}

TEST_F(SkeletonPoseTest, EntryTimeScaleAndTrackTime) {
  std::vector<std::string> events;
  int completions = 0;
  skeleton_->AddOnEvent([&](const TrackEntry&, const SkeletonEventData& event) { events.push_back(event.name); });
  skeleton_->AddOnComplete([&](const TrackEntry&) { ++completions; });

  TrackEntry& move = skeleton_->SetAnimation(0, "move", true);  // 0.8 s, event at 0.4
  move.timeScale = 2.0f;
  skeleton_->Advance(0.5f);
  EXPECT_FLOAT_EQ(skeleton_->GetCurrent(0)->trackTime, 1.0f);
  EXPECT_NEAR(skeleton_->GetCurrent(0)->GetAnimationTime(), 0.2f, 1e-5f);
  EXPECT_EQ(completions, 1);
  skeleton_->GetCurrent(0)->timeScale = 0.0f;
  skeleton_->Advance(10.0f);
  EXPECT_FLOAT_EQ(skeleton_->GetCurrent(0)->trackTime, 1.0f);

  // Jumping skips the events on the way; a single entry moved past its end completes next step.
  events.clear();
  completions = 0;
  skeleton_->SetAnimation(0, "shoot", false);  // 0.5 s, events at 0.1 and 0.4
  skeleton_->SetTrackTime(0, 3.0f);
  EXPECT_FLOAT_EQ(skeleton_->GetCurrent(0)->GetAnimationTime(), 0.5f);
  EXPECT_EQ(completions, 0);
  skeleton_->Advance(0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(events.empty());
  skeleton_->SetTrackTime(0, 0.2f);
  skeleton_->Advance(0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"recoil_end"}));
  EXPECT_EQ(completions, 2);
}

// Angles and times are wrapped with fmod; one already inside its range is left as fmod would leave
// it, bit for bit: an aimed root bone keeps the wrapped arc tangent of its aim round the whole circle
// (a turn below the x axis comes back as 360 less its size), and a looping entry's time in its first
// cycle, at its end and in later cycles reads as the track time's remainder.
TEST_F(SkeletonPoseTest, WrappedAnglesAndTimesAreWhatFmodLeaves) {
  const auto wrapped = [](float degrees) {
    float value = std::fmod(degrees, 360.0f);
    if (value < 0.0f) value += 360.0f;
    return std::bit_cast<std::uint32_t>(value);
  };
  const Vector2 aims[] = {{1.0f, 0.0f},   {0.6f, 0.8f},   {0.0f, 1.0f},    {-0.3f, 0.9f}, {-1.0f, 0.0f},
                          {-0.8f, -0.6f}, {0.0f, -1.0f},  {0.7f, -0.7f},   {1.0f, -1e-7f}, {-1.0f, 1e-7f},
                          {-1.0f, -1e-7f}, {3.0f, -2.0f}, {-1e-3f, -5.0f}};
  for (const Vector2 aim : aims) {
    SCOPED_TRACE(::testing::Message() << "aim " << aim.x << ", " << aim.y);
    // The object stands unturned and unscaled, so the root's angle is the aim's own arc tangent.
    skeleton_->SetBoneWorldDirection("root", aim);
    const float degrees = std::atan2(aim.y, aim.x) / (std::numbers::pi_v<float> / 180.0f);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(*skeleton_->GetBoneRotation("root")), wrapped(degrees));
  }

  TrackEntry& move = skeleton_->SetAnimation(0, "move", true);
  const float duration = move.GetDuration();
  for (const float time : {0.0f, 0.1f, duration * 0.5f, std::nextafter(duration, 0.0f), duration,
                           std::nextafter(duration, 2.0f * duration), duration * 2.5f, duration * 40.0f + 0.01f}) {
    SCOPED_TRACE(time);
    skeleton_->SetTrackTime(0, time);
    const TrackEntry& entry = *skeleton_->GetCurrent(0);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(entry.GetAnimationTime()),
              std::bit_cast<std::uint32_t>(std::fmod(entry.trackTime, duration)));
  }

  // A looping time of any cycle, beside every whole number of cycles, with remainders tiny and within
  // a hair of the duration, and cycles counted past 2^29, for durations a float holds exactly or not.
  const auto timesFor = [](float length) {
    std::vector<float> times;
    for (const double cycles : {1.0, 2.0, 3.0, 7.0, 10.0, 1000.0, 123456.0, 0x1p24, 0x1p29 - 1.0, 0x1p29, 0x1p30}) {
      const float whole = static_cast<float>(cycles * length);
      for (float time : {whole, std::nextafter(whole, 0.0f), std::nextafter(whole, HUGE_VALF), whole + length * 0.5f,
                         whole + length * 1e-6f, whole + std::nextafter(length, 0.0f)})
        times.push_back(time);
    }
    std::uint32_t seed = 12345u;
    for (int i = 0; i < 2000; ++i) {
      seed = seed * 1664525u + 1013904223u;
      const float scale = std::ldexp(1.0f, static_cast<int>(seed >> 27));  // up to 2^31 durations
      seed = seed * 1664525u + 1013904223u;
      times.push_back(length * scale * (1.0f + static_cast<float>(seed >> 8) * 0x1p-24f));
    }
    times.push_back(std::numeric_limits<float>::max());
    times.push_back(-3.5f * length);
    return times;
  };
  for (const float length : {1.0f, 0.1f, 1.0f / 3.0f, 0.6f, 7.3e-3f, 2.5f, 1e-6f, 40000.5f}) {
    SCOPED_TRACE(length);
    const SkeletonAnimationData looped{.name = "looped", .duration = length};
    for (const float time : timesFor(length)) {
      const TrackEntry entry{.animation = &looped, .loop = true, .trackTime = time};
      const float expected = std::fabs(time) < length ? time : std::fmod(time, length);
      ASSERT_EQ(std::bit_cast<std::uint32_t>(entry.GetAnimationTime()), std::bit_cast<std::uint32_t>(expected))
          << "time " << time;
    }
  }
}

// A step's event handlers are shown the entry as it stood when the step began, for every event the
// step crosses, whatever an earlier handler of the step changed of the entry; a step crossing no
// event calls no handler.
TEST_F(SkeletonPoseTest, EventHandlersSeeTheEntryAsTheStepFoundIt) {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  struct Seen {
    std::string event;
    std::uint64_t entry;
    std::uint32_t timeScale, trackTime;
  };
  std::vector<Seen> seen;
  skeleton_->AddOnEvent([&](const TrackEntry& entry, const SkeletonEventData& event) {
    seen.push_back({event.name, entry.id, bits(entry.timeScale), bits(entry.trackTime)});
    skeleton_->GetCurrent(0)->timeScale = 3.0f;  // changes the entry without replacing it
  });
  skeleton_->SetAnimation(0, "shoot", false);  // 0.5 s, events at 0.1 and 0.4
  skeleton_->Advance(0.05f);
  EXPECT_TRUE(seen.empty());
  skeleton_->Advance(0.5f);
  const TrackEntry& now = *skeleton_->GetCurrent(0);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].event, "shot");
  EXPECT_EQ(seen[1].event, "recoil_end");
  for (const Seen& each : seen) {
    SCOPED_TRACE(each.event);
    EXPECT_EQ(each.entry, now.id);
    EXPECT_EQ(each.timeScale, bits(1.0f));
    EXPECT_EQ(each.trackTime, bits(now.trackTime));
  }
  EXPECT_EQ(now.timeScale, 3.0f);
}

TEST_F(SkeletonPoseTest, EventHandlerMayStartTheNextAnimation) {
  skeleton_->SetSkeletonData(SkeletonData::Load("commander"));
  std::vector<std::string> events;
  skeleton_->AddOnEvent([&](const TrackEntry&, const SkeletonEventData& event) {
    events.push_back(event.name);
    if (event.name == "hand_up") skeleton_->SetAnimation(0, "idle", true);  // idle blinks at 0.75
  });
  skeleton_->SetAnimation(0, "salute", false);
  skeleton_->Advance(0.5f);  // the rest of this step belongs to salute
  ASSERT_EQ(skeleton_->GetCurrent(0)->GetAnimationName(), "idle");
  skeleton_->Advance(0.5f);
  EXPECT_EQ(events, (std::vector<std::string>{"hand_up"}));
  skeleton_->Advance(0.3f);
  EXPECT_EQ(events, (std::vector<std::string>{"hand_up", "blink"}));
}

}  // namespace
}  // namespace quillmoor::engine
