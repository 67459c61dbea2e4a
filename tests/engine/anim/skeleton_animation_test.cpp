/*
 * Checks playback of named skeleton animations: when events and completions fire, how loops repeat
 * them and what is refused. Most tests start an animation on track 0, move it on by an exact
 * number of seconds and compare one log that both kinds of callback write to, so their relative
 * order counts. The last test goes through scene data and the frame loop, where the component's
 * own time scale applies. Skeleton data is cached by name, and the cache is cleared together with
 * the scene around each test.
 */
#include "engine/anim/skeleton_animation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {
namespace {

class SkeletonAnimationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    SetContentRoot(QM_CONTENT_DIR);
    SkeletonData::ClearCache();
    // Lets the scene file test create the component from its type name.
    RegisterAnimComponents();
    object_ = GameObject::Create("Commander");
    skeleton_ = object_->AddComponent<SkeletonAnimation>();
    skeleton_->SetSkeletonData(SkeletonData::Load("commander"));
    // Both callbacks capture the fixture, which is fine because the log and the skeleton are
    // members of the same object.
    skeleton_->AddOnComplete(
        [this](const TrackEntry& entry) { log_.push_back("complete:" + entry.GetAnimationName()); });
    skeleton_->AddOnEvent(
        [this](const TrackEntry&, const SkeletonEventData& event) { log_.push_back("event:" + event.name); });
  }
  void TearDown() override {
    SceneManager::Reset();
    SkeletonData::ClearCache();
  }

  std::shared_ptr<GameObject> object_;
  std::shared_ptr<SkeletonAnimation> skeleton_;
  std::vector<std::string> log_;
};

TEST_F(SkeletonAnimationTest, DataComesFromTheContentFileAndIsSharedByName) {
  auto data = SkeletonData::Load("commander");
  // Compares pointers: loading the same name again returns the shared instance, while another name
  // further down gives a different one.
  EXPECT_EQ(data, skeleton_->GetSkeletonData());
  ASSERT_NE(data->FindAnimation("salute"), nullptr);
  EXPECT_FLOAT_EQ(data->FindAnimation("salute")->duration, 0.8f);
  EXPECT_TRUE(data->HasSkin("desert"));
  EXPECT_NE(SkeletonData::Load("commander_ui"), data);
  EXPECT_THROW(SkeletonData::Load("missing_skeleton"), std::runtime_error);
  EXPECT_THROW(SkeletonData::Load("../scenes/demo"), std::exception);
  EXPECT_THROW(SkeletonData::FromJson("bad", nlohmann::json::parse(R"({"animations": {"a": {"duration": -1}}})")),
               std::runtime_error);
}

TEST_F(SkeletonAnimationTest, SingleEntryFiresEventsInOrderAndCompletesOnce) {
  skeleton_->SetAnimation(0, "salute", false);
  // The salute lasts 0.8 s. The first half second passes hand_up, the next goes over the end and
  // brings hand_down and the completion, and the long third step must add nothing.
  skeleton_->Advance(0.5f);
  EXPECT_EQ(log_, (std::vector<std::string>{"event:hand_up"}));
  skeleton_->Advance(0.5f);
  skeleton_->Advance(5.0f);
  EXPECT_EQ(log_, (std::vector<std::string>{"event:hand_up", "event:hand_down", "complete:salute"}));
  // A finished animation that does not loop stays the current entry, so it can still be asked for
  // its state.
  EXPECT_TRUE(skeleton_->GetCurrent(0)->IsComplete());
}

TEST_F(SkeletonAnimationTest, LoopCompletesEveryCycleAndFiresEventsAgain) {
  skeleton_->SetAnimation(0, "salute", true);
  skeleton_->Advance(1.7f);  // two full cycles and 0.1 s into the third
  // A single large step must not skip anything: each cycle it crosses fires its events and then
  // its completion, before the next cycle begins.
  EXPECT_EQ(log_, (std::vector<std::string>{"event:hand_up", "event:hand_down", "complete:salute", "event:hand_up",
                                            "event:hand_down", "complete:salute", "event:hand_up"}));
  EXPECT_EQ(skeleton_->GetCurrent(0)->completedLoops, 2);
}

TEST_F(SkeletonAnimationTest, CompletionHandlerMayStartTheNextAnimation) {
  // The handler replaces the current entry while Advance is still working on it, so Advance must
  // not carry on with the old entry or pass its leftover time to the new one.
  skeleton_->AddOnComplete([this](const TrackEntry& entry) {
    if (entry.GetAnimationName() == "defeat") skeleton_->SetAnimation(0, "idle", true);
  });
  skeleton_->SetAnimation(0, "defeat", false);
  skeleton_->Advance(2.0f);  // the rest of this step belongs to the old entry, not to idle
  ASSERT_NE(skeleton_->GetCurrent(0), nullptr);
  EXPECT_EQ(skeleton_->GetCurrent(0)->GetAnimationName(), "idle");
  EXPECT_FLOAT_EQ(skeleton_->GetCurrent(0)->trackTime, 0.0f);
  // The blink lies within the first 0.8 s of idle, so seeing it last in the log shows that the new
  // animation really runs.
  skeleton_->Advance(0.8f);
  EXPECT_EQ(log_.back(), "event:blink");
}

TEST_F(SkeletonAnimationTest, RejectsUnknownNamesOtherTracksAndSkins) {
  EXPECT_THROW(skeleton_->SetAnimation(0, "dance", false), SkeletalAnimationError);
  // The name is valid this time; it is track 1 that is refused.
  EXPECT_THROW(skeleton_->SetAnimation(1, "idle", false), SkeletalAnimationError);
  EXPECT_THROW(skeleton_->SetSkin("jungle"), SkeletalAnimationError);
  skeleton_->SetSkin("winter");
  EXPECT_EQ(skeleton_->GetSkin(), "winter");
  // The refused calls left no entry behind, and choosing a skin does not start an animation.
  EXPECT_EQ(skeleton_->GetCurrent(0), nullptr);
}

TEST_F(SkeletonAnimationTest, NamedBoneFollowsTheObject) {
  object_->GetTransform().SetPosition({2, 3, 0});
  auto hand = skeleton_->GetBoneWorldPosition("hand");
  ASSERT_TRUE(hand.has_value());
  // No animation plays and the object is not rotated, so the bone's rest offset of (0.45, 0.7) is
  // simply added to (2, 3).
  EXPECT_FLOAT_EQ(hand->x, 2.45f);
  EXPECT_FLOAT_EQ(hand->y, 3.7f);
  // An unknown bone gives an empty optional and no exception, unlike an unknown animation or skin.
  EXPECT_FALSE(skeleton_->GetBoneWorldPosition("tail").has_value());
}

TEST_F(SkeletonAnimationTest, SceneFileStartsItsAnimationAndTheGameClockStepsIt) {
  auto loaded = DeserializeObject(nlohmann::json::parse(R"({"name": "Crew", "components": [{"type":
      "SkeletonAnimation", "fields": {"skeletonData": "commander", "animationName": "victory", "loop": false,
      "timeScale": 2}}]})"),
                                  "test");
  auto copy = Instantiate(*loaded);
  auto crew = copy->GetComponent<SkeletonAnimation>();
  // The animation named in the fields is already current right after the copy is made, before any
  // frame. The check is fatal because the rest of the test depends on it.
  ASSERT_NE(crew->GetCurrent(0), nullptr);
  bool completed = false;
  crew->AddOnComplete([&](const TrackEntry&) { completed = true; });
  FrameLoop::StepFrames(40);  // 40 frames of 1/60 s at double speed: 1.33 s of a 2 s animation
  EXPECT_FALSE(completed);
  // 65 frames in all are 65 / 60 * 2 = 2.17 s of animation time, just past the 2 s end.
  FrameLoop::StepFrames(25);
  EXPECT_TRUE(completed);
}

}  // namespace
}  // namespace quillmoor::engine
