#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_renderer.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/texture.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "support/log_capture.h"

namespace quillmoor::engine {
namespace {

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// An arm of three bones (a scaled shoulder, an elbow a unit along it, a hand) with two slots
// drawn back to front, two skins and animations that key the elbow.
constexpr const char* kArm = R"({
  "bones": [
    {"name": "shoulder", "x": 1, "y": 2, "rotation": 90, "scaleX": 2},
    {"name": "elbow", "parent": "shoulder", "x": 1, "y": 0},
    {"name": "hand", "parent": "elbow", "x": 1, "y": 0}
  ],
  "slots": [
    {"name": "sleeve", "bone": "elbow"},
    {"name": "glove", "bone": "hand", "color": "#FF000080"}
  ],
  "skins": [
    {"name": "plain", "attachments": {
      "sleeve": {"texture": "shape:solid", "width": 1, "height": 0.5, "pivot": [0, 0.5]},
      "glove": [{"name": "open", "texture": "shape:circle", "width": 0.4, "height": 0.4},
                {"name": "fist", "texture": "shape:checker", "width": 0.2, "height": 0.2}]}},
    {"name": "bare", "attachments": {
      "glove": {"name": "open", "texture": "shape:checker", "width": 0.3, "height": 0.3, "x": 0.5}}}
  ],
  "defaultMix": 0.2,
  "mixes": [{"from": "bend", "to": "cut", "duration": 0}],
  "animations": {
    "bend": {"duration": 1, "bones": {"elbow": {"rotate": [{"time": 0, "value": 90}]}},
             "slots": {"glove": {"attachment": [{"time": 0.5, "name": "fist"}]}}},
    "straight": {"duration": 1, "bones": {"elbow": {"rotate": [{"time": 0, "value": 0}],
                                                   "translate": [{"time": 0, "x": 0, "y": 0},
                                                                 {"time": 1, "x": 0, "y": 2}]}},
                 "slots": {"glove": {"color": [{"time": 0, "color": "#FFFFFFFF"},
                                               {"time": 1, "color": "#FFFFFF00"}]}}},
    "cut": {"duration": 1, "slots": {"glove": {"attachment": [{"time": 0, "name": "glove_of_nobody"}]}}}
  }
})";

class SkeletonDrawTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    SetContentRoot(QM_CONTENT_DIR);
    SkeletonData::ClearCache();
    SkeletonRenderer::ResetMissingLog();
    object_ = GameObject::Create("Arm");
    skeleton_ = object_->AddComponent<SkeletonAnimation>();
    renderer_ = object_->AddComponent<SkeletonRenderer>();
    skeleton_->SetSkeletonData(SkeletonData::FromJson("arm", nlohmann::json::parse(kArm)));
  }
  void TearDown() override {
    SceneManager::Reset();
    SkeletonData::ClearCache();
    SkeletonRenderer::ResetMissingLog();
  }

  Vector2 Bone(const char* name) const {
    const Vector3 p = *skeleton_->GetBoneWorldPosition(name);
    return {p.x, p.y};
  }
  DrawList Draw() const {
    DrawList list;
    renderer_->CollectDraws(list);
    return list;
  }
  // The world centre of an item's quad.
  static Vector2 Centre(const DrawList& list, std::size_t item) {
    Vector2 sum;
    for (std::uint32_t i = 0; i < 6; ++i) {
      const Vertex& v = list.vertices[list.indices[list.items[item].first_index + i]];
      sum = sum + Vector2(v.x, v.y);
    }
    return sum / 6.0f;
  }

  std::shared_ptr<GameObject> object_;
  std::shared_ptr<SkeletonAnimation> skeleton_;
  std::shared_ptr<SkeletonRenderer> renderer_;
};

TEST_F(SkeletonDrawTest, BonesComposeRotationScaleAndTheObjectTransform) {
  // The shoulder points up and is stretched twice along its length: the elbow is two units up.
  ExpectNear(Bone("shoulder"), {1, 2});
  ExpectNear(Bone("elbow"), {1, 4});
  ExpectNear(Bone("hand"), {1, 6});
  skeleton_->SetBoneRotation("elbow", -90.0f);  // now pointing right, still stretched along the shoulder's x
  ExpectNear(Bone("hand"), {2, 4});
  EXPECT_NEAR(skeleton_->GetBoneWorlds()[2].Rotation(), 0.0f, 1e-4f);
  // The object moves, turns and mirrors everything below it.
  object_->GetTransform().SetPosition({10, 0, 0});
  object_->GetTransform().SetLocalScale({-1, 1, 1});
  ExpectNear(Bone("hand"), {8, 4});
  ExpectNear(*skeleton_->GetBoneWorldDirection("hand"), {-1, 0});
}

TEST_F(SkeletonDrawTest, KeyedBonesAndSlotsAndTheMixBetweenAnimations) {
  skeleton_->SetAnimation(0, "bend", true);
  skeleton_->Advance(0.25f);
  ExpectNear(Bone("hand"), {0, 4});  // the elbow keyed 90 degrees on: pointing left
  EXPECT_EQ(skeleton_->GetSlotAttachment("glove"), "open");
  skeleton_->Advance(0.5f);
  EXPECT_EQ(skeleton_->GetSlotAttachment("glove"), "fist");

  // An aimed bone keeps its drawn direction while keyed motion turns its parents.
  skeleton_->SetBoneWorldDirection("hand", {0, -1});
  skeleton_->SetBoneRotation("elbow", 30.0f);
  ExpectNear(*skeleton_->GetBoneWorldDirection("hand"), {0, -1});
  skeleton_->SetBoneRotation("elbow", 0.0f);
  skeleton_->SetBoneRotation("hand", 0.0f);

  // Half way through the default mix of 0.2 s, the elbow stands at 45 degrees and the
  // translation keyed by the new animation has begun: (0, 0.2) at half weight, along the
  // shoulder's y axis (which points left).
  TrackEntry& straight = skeleton_->SetAnimation(0, "straight", false);
  EXPECT_FLOAT_EQ(straight.mixDuration, 0.2f);
  skeleton_->Advance(0.1f);
  ASSERT_NE(skeleton_->GetMixingFrom(0), nullptr);
  const float half = std::sqrt(0.5f);
  ExpectNear(Bone("elbow"), {0.9f, 4});
  ExpectNear(Bone("hand"), {0.9f - half, 4 + half * 2.0f});
  // The new entry's attachments rule at once; its colour fades in with the mix.
  EXPECT_EQ(skeleton_->GetSlotAttachment("glove"), "open");
  const Color glove = skeleton_->GetSlotPoses()[1].color;
  EXPECT_NEAR(glove.a, (128.0f / 255.0f) * (0.5f * 1.0f + 0.5f * (1.0f - 0.1f)), 1e-3f);
  // After the mix only the new animation counts.
  skeleton_->Advance(0.4f);
  EXPECT_EQ(skeleton_->GetMixingFrom(0), nullptr);
  ExpectNear(Bone("elbow"), {0, 4});
  ExpectNear(Bone("hand"), {0, 6});

  // A pair mixed at 0 cuts.
  skeleton_->SetAnimation(0, "bend", true);
  skeleton_->Advance(0.5f);
  EXPECT_FLOAT_EQ(skeleton_->SetAnimation(0, "cut", true).mixDuration, 0.0f);
  EXPECT_EQ(skeleton_->GetMixingFrom(0), nullptr);
}

// An animation that keys nothing holds the pose while its time runs, but the blend into it from
// a keyed one still moves the bones until it ends, and set rotations still show at once.
TEST_F(SkeletonDrawTest, AnUnkeyedAnimationHoldsThePoseOnceItsBlendEnds) {
  skeleton_->SetSkeletonData(SkeletonData::FromJson("still_arm", nlohmann::json::parse(R"({
    "bones": [{"name": "shoulder"}, {"name": "elbow", "parent": "shoulder", "x": 1}],
    "defaultMix": 0.2,
    "animations": {"bend": {"duration": 1, "bones": {"elbow": {"rotate": [{"time": 0, "value": 90}]}}},
                   "still": {"duration": 1}}
  })")));
  auto Elbow = [&] { return skeleton_->GetBoneWorlds()[1].Rotation(); };
  skeleton_->SetAnimation(0, "still", true);
  skeleton_->Advance(0.3f);
  EXPECT_NEAR(Elbow(), 0.0f, 1e-4f);
  skeleton_->SetAnimation(0, "bend", true);
  skeleton_->Advance(0.3f);
  EXPECT_NEAR(Elbow(), 90.0f, 1e-4f);
  skeleton_->SetAnimation(0, "still", true);
  skeleton_->Advance(0.1f);
  EXPECT_NEAR(Elbow(), 45.0f, 1e-3f);  // half way through the blend
  skeleton_->Advance(0.2f);
  EXPECT_EQ(skeleton_->GetMixingFrom(0), nullptr);
  EXPECT_NEAR(Elbow(), 0.0f, 1e-4f);
  skeleton_->Advance(0.5f);
  EXPECT_NEAR(Elbow(), 0.0f, 1e-4f);
  skeleton_->SetBoneRotation("elbow", 30.0f);
  EXPECT_NEAR(Elbow(), 30.0f, 1e-4f);
  skeleton_->Advance(0.5f);
  EXPECT_NEAR(Elbow(), 30.0f, 1e-4f);
}

TEST_F(SkeletonDrawTest, SlotsDrawInOrderAndASkinChangeSwapsTheirAttachments) {
  DrawList list = Draw();
  ASSERT_EQ(list.items.size(), 2u);
  EXPECT_EQ(list.items[0].texture, Texture::Get("shape:solid"));  // sleeve first: behind
  EXPECT_EQ(list.items[1].texture, Texture::Get("shape:circle"));
  // The sleeve's pivot sits on its left edge, at the elbow, and it runs along the elbow (up).
  ExpectNear(Centre(list, 0), {1, 4 + 0.5f * 2});  // one unit long in a frame stretched twice
  ExpectNear(Centre(list, 1), {1, 6});
  EXPECT_NEAR(list.vertices[list.indices[list.items[1].first_index]].a, 128.0f / 255.0f, 1e-3f);

  skeleton_->SetSkin("bare");
  list = Draw();
  ASSERT_EQ(list.items.size(), 1u) << "the bare skin has no sleeve";
  EXPECT_EQ(list.items[0].texture, Texture::Get("shape:checker"));
  ExpectNear(Centre(list, 0), {1, 6 + 0.5f * 2});  // its offset, along the hand
  EXPECT_EQ(skeleton_->GetSkinAttachment("sleeve"), "");

  // Hidden slots draw nothing; tints multiply the slot colour.
  skeleton_->SetSkin("plain");
  skeleton_->SetSlotVisible("sleeve", false);
  skeleton_->SetSlotTint("glove", Color{0, 1, 1, 1});
  list = Draw();
  ASSERT_EQ(list.items.size(), 1u);
  const Vertex& glove = list.vertices[list.indices[list.items[0].first_index]];
  EXPECT_FLOAT_EQ(glove.r, 0.0f);
  EXPECT_THROW(skeleton_->SetSlotVisible("tail", false), SkeletalAnimationError);
}

TEST_F(SkeletonDrawTest, WhatIsMissingDrawsAsAMagentaPlaceholderLoggedOnce) {
  ::quillmoor::testing::LogCapture log;
  auto data = SkeletonData::FromJson("ghost", nlohmann::json::parse(R"({
    "bones": [{"name": "root"}],
    "slots": [{"name": "sheet", "bone": "root"}, {"name": "chain", "bone": "root", "attachment": "rattle"}],
    "skins": [{"name": "default", "attachments": {
      "sheet": {"texture": "no_such/sheet_{variant}", "width": 2, "height": 1}}}],
    "variants": ["pale"]})"));
  skeleton_->SetSkeletonData(data);
  DrawList list;
  for (int frame = 0; frame < 3; ++frame) {
    list = Draw();
  }
  ASSERT_EQ(list.items.size(), 2u) << "neither is dropped";
  for (const DrawItem& item : list.items) {
    EXPECT_EQ(item.texture, SkeletonRenderer::PlaceholderTexture());
    const Color32 pixel = item.texture->GetImage().GetPixel(0, 0);
    EXPECT_EQ(pixel, (Color32{255, 0, 255, 255}));
  }
  // The placeholder keeps the missing texture's size; an unknown size gets half a unit.
  const Vertex& bl = list.vertices[list.indices[list.items[0].first_index]];
  const Vertex& tr = list.vertices[list.indices[list.items[0].first_index + 2]];
  ExpectNear({tr.x - bl.x, tr.y - bl.y}, {2, 1});
  std::vector<std::string> lines;
  for (const auto& line : log.Lines())
    if (line.text.find("magenta") != std::string::npos) lines.push_back(line.text);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("no_such/sheet_pale"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("rattle"), std::string::npos) << lines[1];

  // A keyed attachment the skin lacks is a placeholder too.
  skeleton_->SetSkeletonData(SkeletonData::FromJson("arm", nlohmann::json::parse(kArm)));
  skeleton_->SetAnimation(0, "cut", true);
  list = Draw();
  EXPECT_EQ(skeleton_->GetSlotAttachment("glove"), "glove_of_nobody");
  EXPECT_EQ(list.items.back().texture, SkeletonRenderer::PlaceholderTexture());
  EXPECT_TRUE(log.Contains("glove_of_nobody"));

  // A skin the data lacks is named in the log; the data's first skin is drawn instead.
  RegisterAnimComponents();
  auto loaded = DeserializeObject(nlohmann::json::parse(R"({"name": "Tank", "components": [{"type":
      "SkeletonAnimation", "fields": {"skeletonData": "tank_bruno", "skin": "bruno_desert"}}]})"),
                                  "test");
  auto tank = Instantiate(*loaded);
  EXPECT_EQ(tank->GetComponent<SkeletonAnimation>()->GetSkin(), "bruno_default");
  EXPECT_TRUE(log.Contains("no skin bruno_desert"));
}

TEST_F(SkeletonDrawTest, TankEventsFireAtTheirTimesOnTheSteppedClock) {
  skeleton_->SetSkeletonData(SkeletonData::Load("tank_bruno"));
  std::vector<std::pair<std::string, double>> fired;
  const double start = Time::GetTime();
  skeleton_->AddOnEvent([&](const TrackEntry&, const SkeletonEventData& event) {
    fired.emplace_back(event.name, Time::GetTime() - start);
  });
  skeleton_->SetAnimation(0, "shoot", false);  // shot at 0.1 s, recoil_end at 0.5 s
  FrameLoop::StepFrames(60);
  skeleton_->SetAnimation(0, "move", true);  // track_step at 0.5 s of each 1 s cycle
  FrameLoop::StepFrames(140);
  const double frame = 1.0 / 60.0;
  struct Expected {
    const char* name;
    double at;
  };
  const std::vector<Expected> expected = {{"shot", 0.1}, {"recoil_end", 0.5}, {"track_step", 1.5}, {"track_step", 2.5}};
  ASSERT_EQ(fired.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(fired[i].first, expected[i].name);
    // The step that crosses the key's time fires it: never early, at most one frame late.
    EXPECT_GE(fired[i].second, expected[i].at - 1e-6);
    EXPECT_LT(fired[i].second, expected[i].at + frame + 1e-6);
  }
}

TEST_F(SkeletonDrawTest, TankSkinsDrawTheirArtForEachTeam) {
  skeleton_->SetSkeletonData(SkeletonData::Load("tank_vask"));
  for (const char* team : {"left", "right"}) {
    SCOPED_TRACE(team);
    skeleton_->SetAttachmentVariant(team);
    for (const std::string& skin : skeleton_->GetSkeletonData()->GetSkins()) {
      ::quillmoor::testing::LogCapture log;
      skeleton_->SetSkin(skin);
      const DrawList list = Draw();
      ASSERT_EQ(list.items.size(), 4u) << skin;  // gun, turret, body, tracks
      for (const DrawItem& item : list.items) {
        EXPECT_NE(item.texture, SkeletonRenderer::PlaceholderTexture()) << skin;
        EXPECT_NE(item.texture->GetSource().find(std::string("_") + team), std::string::npos)
            << item.texture->GetSource();
      }
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
  }
}

}  // namespace
}  // namespace quillmoor::engine
