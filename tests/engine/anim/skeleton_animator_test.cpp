// An animator-driven skeleton, as a supply box uses one: triggers by name choose the animation,
// the skeleton's events reach listeners by name, skins switch by name, the setup pose restores the
// rest look, and a bone follower rides on a bone.

#include "engine/anim/skeleton_animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {
namespace {

// The keyed offsets are added to the rest pose: the box rests at y 1, so "fall" starts at 1 + 4 =
// 5 and lands at 1 after 0.6 s, when Rotate fires. Both skins use the same attachment name with
// another texture, so changing the skin needs no change to the slot. "Die" sits exactly at the end
// of "collect".
const char* kSkeleton = R"({
  "bones": [{"name": "root"}, {"name": "box", "parent": "root", "x": 0, "y": 1}],
  "slots": [{"name": "crate", "bone": "box", "attachment": "crate"}],
  "skins": [{"name": "heals", "attachments": {"crate": [{"name": "crate", "texture": "box_heals"}]}},
            {"name": "weapon", "attachments": {"crate": [{"name": "crate", "texture": "box_weapon"}]}}],
  "animations": {
    "fall": {"duration": 1.0, "events": [{"name": "Rotate", "time": 0.6}, {"name": "Idle", "time": 1.0}],
             "bones": {"box": {"translate": [{"time": 0, "x": 0, "y": 4}, {"time": 0.6, "x": 0, "y": 0}],
                               "rotate": [{"time": 0, "value": 30}, {"time": 0.6, "value": 0}]}}},
    "idle": {"duration": 0.5},
    "collect": {"duration": 0.4, "events": [{"name": "Die", "time": 0.4}],
                "slots": {"crate": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.4, "color": [1, 1, 1, 0]}]}}}
  }
})";

// Fall and Idle have animations of the same name in lower case, while Gone has none and needs an
// explicit entry in the driver. The transition from Any lets the collision trigger end whichever
// state is current.
const char* kController = R"({
  "defaultState": "Fall",
  "parameters": {"Idle": "trigger", "Tank_Collision": "trigger"},
  "states": [{"name": "Fall", "duration": 1.0, "loop": false},
             {"name": "Idle", "duration": 0.5, "loop": true},
             {"name": "Gone", "duration": 0.4, "loop": false}],
  "transitions": [{"from": "Fall", "to": "Idle", "trigger": "Idle"},
                  {"from": "Any", "to": "Gone", "trigger": "Tank_Collision"}]
})";

class SkeletonAnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    object_ = GameObject::Create("Box");
    skeleton_ = object_->AddComponent<SkeletonAnimation>();
    // The skeleton has its data and skin before the animator gets a controller, so there are
    // animations to play when the first state is entered.
    skeleton_->SetSkeletonData(SkeletonData::FromJson("box", nlohmann::json::parse(kSkeleton)));
    skeleton_->SetSkin("heals");
    animator_ = object_->AddComponent<Animator>();
    driver_ = object_->AddComponent<SkeletonAnimator>();
    // Ties the state Gone to the animation "collect"; no animation is called "gone", so the
    // lower-case rule would find nothing.
    driver_->states = {{"Gone", "collect", false}};
    // The order matters: RemoveOnEvent(3) in a later test means the third listener added here, the
    // one for Die.
    for (const char* name : {"Rotate", "Idle", "Die"})
      driver_->AddOnEvent(name, [this, name] { events_.push_back(name); });
    animator_->SetController(AnimatorController::FromJson("box", nlohmann::json::parse(kController)));
  }
  void TearDown() override { SceneManager::Reset(); }

  // One frame: the animator decides, then the skeleton moves on.
  void Step(float seconds) {
    // The animator goes first, so an animation chosen in this step is also moved on in this step;
    // the other way round it would start one step late. Calling both directly gives exact times
    // without the frame loop.
    animator_->Step(seconds);
    skeleton_->Advance(seconds);
  }
  std::string Playing() const {
    // The entry is null until an animation has been started; an empty name stands for that.
    const TrackEntry* entry = skeleton_->GetCurrent(0);
    return entry != nullptr ? entry->GetAnimationName() : std::string();
  }

  std::shared_ptr<GameObject> object_;
  std::shared_ptr<SkeletonAnimation> skeleton_;
  std::shared_ptr<Animator> animator_;
  std::shared_ptr<SkeletonAnimator> driver_;
  std::vector<std::string> events_;
};

TEST_F(SkeletonAnimatorTest, StatesPlayTheirAnimationsAndEventsReachListenersByName) {
  // A step of zero seconds enters the first state and starts its animation without using up any
  // time.
  Step(0.0f);
  EXPECT_EQ(Playing(), "fall") << "the state's own name in lower case";
  EXPECT_FALSE(skeleton_->GetCurrent(0)->loop);
  // 0.7 s passes Rotate at 0.6 but not Idle at 1.0; the next 0.4 s brings the total to 1.1 and
  // passes that as well.
  Step(0.7f);
  EXPECT_EQ(events_, (std::vector<std::string>{"Rotate"}));
  Step(0.4f);
  EXPECT_EQ(events_, (std::vector<std::string>{"Rotate", "Idle"}));

  // The skeleton's event and the animator's trigger merely share the name Idle; the test pulls the
  // trigger itself.
  driver_->SetTrigger("Idle");
  Step(0.1f);
  EXPECT_EQ(Playing(), "idle");
  EXPECT_TRUE(skeleton_->GetCurrent(0)->loop) << "a looping state loops its animation";

  driver_->SetTrigger("Tank_Collision");
  Step(0.0f);
  EXPECT_EQ(Playing(), "collect") << "the listed animation of the state";
  // "Die" is keyed at 0.4 s, the very end of the animation, and must still fire when the step goes
  // beyond it.
  Step(0.5f);
  EXPECT_EQ(events_.back(), "Die");

  // A removed listener hears nothing more.
  events_.clear();
  driver_->RemoveOnEvent(3);
  animator_->Play("Gone");
  // Half a second is again enough to reach "Die" at 0.4 s, so the silence comes from the removed
  // listener.
  Step(0.5f);
  EXPECT_TRUE(events_.empty());
}

TEST_F(SkeletonAnimatorTest, SkinsByNameAndTheSetupPose) {
  Step(0.0f);
  driver_->SetSkin("weapon");
  EXPECT_EQ(skeleton_->GetSkin(), "weapon");
  // The skeleton defines just "heals" and "weapon", so another name throws. The later check of the
  // skin shows that "weapon" is still in place.
  EXPECT_THROW(driver_->SetSkin("resources"), SkeletalAnimationError);

  // Changes the slot and the bone by hand, so the reset has something to undo.
  skeleton_->SetSlotVisible("crate", false);
  skeleton_->SetBoneRotation("box", 45.0f);
  driver_->SetToSetupPose();
  // The rest rotation is 0, since the skeleton file gives the box none. It is neither the 45 set
  // by hand nor the 30 that "fall" keys at its start.
  EXPECT_FLOAT_EQ(*skeleton_->GetBoneRotation("box"), 0.0f);
  EXPECT_EQ(skeleton_->GetSlotAttachment("crate"), "crate") << "shown again";
  EXPECT_EQ(skeleton_->GetSkin(), "weapon") << "the skin stays";
}

TEST_F(SkeletonAnimatorTest, ABoneFollowerRidesOnTheBone) {
  auto follower = GameObject::Create("Box Bone", &object_->GetTransform())->AddComponent<BoneFollower>();
  follower->skeletonAnimation = skeleton_;
  follower->boneName = "box";
  // The follower gets a depth of its own to show that following changes x, y and the rotation and
  // leaves z alone.
  follower->GetTransform().SetPosition({0.0f, 0.0f, -3.0f});
  // The object moves after the follower was attached as its child, so the expected x of 5 and y of
  // 7 include the object's own position.
  object_->GetTransform().SetPosition({5.0f, 2.0f, 0.0f});
  Step(0.0f);
  // Follow reports whether the bone was found. The check is fatal, since the positions below mean
  // nothing without it.
  ASSERT_TRUE(follower->Follow());
  EXPECT_NEAR(follower->GetTransform().GetPosition().x, 5.0f, 1e-4f);
  EXPECT_NEAR(follower->GetTransform().GetPosition().y, 2.0f + 1.0f + 4.0f, 1e-4f) << "rest y 1 plus the keyed 4";
  EXPECT_FLOAT_EQ(follower->GetTransform().GetPosition().z, -3.0f) << "its own z";
  EXPECT_NEAR(follower->GetTransform().GetRotation(), 30.0f, 1e-3f);
  // At 0.6 s the keyed offset and rotation are both 0, which leaves the object's y of 2 plus the
  // rest y of 1.
  Step(0.6f);
  follower->Follow();
  EXPECT_NEAR(follower->GetTransform().GetPosition().y, 3.0f, 1e-4f) << "landed";
  EXPECT_NEAR(follower->GetTransform().GetRotation(), 0.0f, 1e-3f);

  // The name is looked up again on each call, so a bone that does not exist is reported as false
  // even after earlier calls worked.
  follower->boneName = "missing";
  EXPECT_FALSE(follower->Follow());
}

}  // namespace
}  // namespace quillmoor::engine
