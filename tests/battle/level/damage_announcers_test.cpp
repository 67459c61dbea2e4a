// The floating damage numbers on a stepped clock: where a number shows and what it reads, how it
// flies, turns upright and fades, and how its object is hidden and reused once its tweens end.

#include "battle/level/damage_announcers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <optional>

#include "battle/level/anchors.h"
#include "engine/core/frame_loop.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "foundation/effects/color_changer.h"

namespace quillmoor::level {
namespace {

using engine::GameObject;

// Eight steps make 0.4 s, short of the 0.5 s colour delay set in SetUp, and 21 make 1.05 s, just
// past the 1 s at which the last tweens end. The frame counts in the tests depend on this value.
constexpr double kFrame = 0.05;

// Gives each test a fresh scene with a container object and a manager on an object of its own, so
// a number parented to the container can be told from one parented to the manager.
class DamageAnnouncersTest : public ::testing::Test {
 protected:
  // Scene, clock, tweens and frame accumulator are reached through static calls and outlive a
  // test, so they are reset before any object is made. Otherwise time or tweens left by an earlier
  // test would shift the frame counts.
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Tweens::KillAll();
    engine::FrameLoop::ResetAccumulator();
    container_ = GameObject::Create("Level");
    // The depth differs from zero, so a number that ignored its container and stayed at the
    // default depth would be noticed.
    container_->GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
    manager_ = GameObject::Create("Announcers")->AddComponent<DamageAnnouncersManager>();
    manager_->moveDistance = 2.0f;
    // The first value is the delay and the second the duration: the flight runs from 0 to 1 s, the
    // turn from 0 to 0.5 s and the fade from 0.5 to 1 s. A number is therefore finished at 1 s,
    // when flight and fade end together.
    manager_->moveTweenSettings = foundation::TweenSettings(0.0f, 1.0f, engine::Ease::OutQuad);
    manager_->rotationTweenSettings = foundation::TweenSettings(0.0f, 0.5f, engine::Ease::OutQuad);
    manager_->colorTweenSettings = foundation::TweenSettings(0.5f, 0.5f, engine::Ease::Linear);
    manager_->Initialize(&container_->GetTransform());
  }
  // Tweens go first, so none is left running towards an object that the scene reset drops.
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }

  // Advances by whole steps and never by real time, which makes the tween states after a given
  // count repeatable.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(kFrame);
  }

  std::shared_ptr<GameObject> container_;
  std::shared_ptr<DamageAnnouncersManager> manager_;
};

TEST_F(DamageAnnouncersTest, ANumberShowsAtThePointFliesTurnsUprightFadesAndIsHiddenForReuse) {
  manager_->Announce(25.4f, {3.0f, 4.0f});
  ASSERT_EQ(manager_->ShownTexts().size(), 1u);
  // The reference is used to the end of the test. That works because a finished number is hidden
  // and kept, not destroyed, so its last position and colour can still be read after ShownTexts
  // has become empty.
  const engine::TextRenderer& text = *manager_->ShownTexts().front();
  EXPECT_EQ(text.GetText(), "25");
  const engine::Transform& placed = text.GetTransform();
  EXPECT_EQ(placed.GetParent(), &container_->GetTransform());
  EXPECT_FLOAT_EQ(placed.GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(placed.GetPosition().y, 4.0f);
  EXPECT_FLOAT_EQ(placed.GetPosition().z, -2.0f) << "at the container's depth without active anchors";
  EXPECT_EQ(text.GetColor(), manager_->colorStartValue);
  EXPECT_TRUE(text.GetGameObject().IsActiveSelf());
  const float tilt = placed.GetRotation();
  // The random tilt is centred on the base angle, so it may lie half the range to either side. The
  // small margin absorbs float rounding at the limits.
  EXPECT_GE(tilt, manager_->rotationStartBaseAngle - manager_->rotationStartRandomRange / 2 - 1e-3f);
  EXPECT_LE(tilt, manager_->rotationStartBaseAngle + manager_->rotationStartRandomRange / 2 + 1e-3f);

  // At its end the number lies moveDistance along its angle, upright and faded out.
  ASSERT_TRUE(manager_->LastAngle().has_value());
  // LastAngle is in degrees, while std::cos and std::sin take radians.
  const float radians = *manager_->LastAngle() * std::numbers::pi_v<float> / 180.0f;
  // After 0.4 s the flight is under way but the fade has not begun, so the alpha must still equal
  // its start value exactly.
  Frames(8);
  EXPECT_EQ(manager_->ShownTexts().size(), 1u);
  EXPECT_FLOAT_EQ(text.GetColor().a, manager_->colorStartValue.a) << "not fading before its delay";
  // Thirteen more steps bring the total to 21, or 1.05 s. One step beyond the nominal end keeps
  // the result independent of rounding in the summed frame times.
  Frames(13);
  EXPECT_NEAR(placed.GetPosition().x, 3.0f + manager_->moveDistance * std::cos(radians), 1e-3f);
  EXPECT_NEAR(placed.GetPosition().y, 4.0f + manager_->moveDistance * std::sin(radians), 1e-3f);
  EXPECT_NEAR(placed.GetRotation(), 0.0f, 1e-3f);
  EXPECT_NEAR(text.GetColor().a, 0.0f, 1e-4f);
  EXPECT_TRUE(manager_->ShownTexts().empty()) << "gone once its three tweens ended";
  EXPECT_EQ(manager_->PooledCount(), 1);
  EXPECT_FALSE(text.GetGameObject().IsActiveSelf());

  // The hidden number comes back for the next hit; a second hit at the same time needs another.
  manager_->Announce(7.0f, {-1.0f, 0.5f});
  ASSERT_EQ(manager_->ShownTexts().size(), 1u);
  // Comparing addresses shows that the same object was taken from the pool; equal text or colour
  // would not prove it.
  EXPECT_EQ(manager_->ShownTexts().front(), &text);
  EXPECT_EQ(text.GetText(), "7");
  EXPECT_FLOAT_EQ(text.GetTransform().GetPosition().y, 0.5f);
  EXPECT_EQ(text.GetColor(), manager_->colorStartValue) << "a reused number is opaque again";
  EXPECT_EQ(manager_->PooledCount(), 0);
  // The pool is empty and the first number is still in flight, so a second child has to be created
  // under the container.
  manager_->Announce(9.0f, {1.0f, 0.5f});
  EXPECT_EQ(manager_->ShownTexts().size(), 2u);
  EXPECT_EQ(container_->GetChildCount(), 2);
}

// Values such as 12.5 and 13.5 are exact in binary and thus real ties: the first goes down to 12
// and the second up to 14, the even neighbour each time. 12.49 and 12.51 are no ties and go to the
// nearest integer.
TEST_F(DamageAnnouncersTest, DamageRoundsHalfToEven) {
  struct Case {
    float damage;
    const char* text;
  };
  for (const Case& c : {Case{12.5f, "12"}, Case{13.5f, "14"}, Case{12.49f, "12"}, Case{12.51f, "13"},
                        Case{0.5f, "0"}, Case{1.5f, "2"}, Case{-2.5f, "-2"}, Case{30.0f, "30"}}) {
    EXPECT_EQ(manager_->FormatValue(c.damage), c.text) << c.damage;
  }
  manager_->Announce(12.5f, {0.0f, 0.0f});
  EXPECT_EQ(manager_->ShownTexts().back()->GetText(), "12");
}

TEST_F(DamageAnnouncersTest, ConsecutiveNumbersLeaveInClearlyDifferentDirectionsWithinTheRange) {
  // A fixed seed makes the 200 angles the same on each run, so a failure can be repeated.
  engine::Random::Seed(7);
  const float base = 90.0f, range = 90.0f;
  std::optional<float> last;
  for (int i = 0; i < 200; ++i) {
    const float angle = DamageAnnouncersManager::GetRandomMoveAngle(last, base, range);
    EXPECT_GE(angle, base - range / 2 - 1e-3f);
    EXPECT_LE(angle, base + range / 2 + 1e-3f);
    // The first angle has no predecessor and is only checked against the range.
    if (last) {
      // The offset moved on by 20 % to 80 % of the range, modulo the range.
      const float step = std::fmod(angle - *last + 2 * range, range);
      // With a range of 90 the step must lie between 18 and 72. Going from 130 to 58 gives 58 -
      // 130 + 180 = 108, and 108 modulo 90 is 18, just allowed. Adding twice the range keeps the
      // argument of fmod positive, as fmod would otherwise return a negative remainder.
      EXPECT_GE(step, 0.2f * range - 1e-3f) << i;
      EXPECT_LE(step, 0.8f * range + 1e-3f) << i;
    }
    last = angle;
  }
}

TEST_F(DamageAnnouncersTest, ActiveAnchorsGiveTheDepthAndTheDeveloperSwitchHidesNumbers) {
  AnchorsContainer anchors;
  anchors.Register(AnchorType::UnderUi, -9.0f);
  anchors.Initialize();
  manager_->Announce(5.0f, {0.0f, 0.0f});
  EXPECT_FLOAT_EQ(manager_->ShownTexts().back()->GetTransform().GetPosition().z, -9.0f);
  anchors.Deinitialize();

  // The switch is a static value handed out by reference, so it has to be set back. Left on, it
  // would hide the numbers of later tests in the same process.
  foundation::OverrideDevContentProperties::IsInGameDamageAnnouncersDisabled() = true;
  manager_->Announce(6.0f, {0.0f, 0.0f});
  foundation::OverrideDevContentProperties::IsInGameDamageAnnouncersDisabled() = false;
  // No frame ran in between, so the one number counted here is the 5 announced before the switch
  // was set.
  EXPECT_EQ(manager_->ShownTexts().size(), 1u);
}

TEST_F(DamageAnnouncersTest, DeinitializeRemovesEveryNumberAndStopsTheirTweens) {
  manager_->Announce(5.0f, {0.0f, 0.0f});
  manager_->Announce(6.0f, {1.0f, 0.0f});
  // 30 steps are 1.5 s, so both numbers have ended and lie in the pool. The next Announce takes
  // one of them, leaving one shown and one pooled, and Deinitialize has to deal with both kinds.
  Frames(30);
  manager_->Announce(8.0f, {2.0f, 0.0f});
  ASSERT_EQ(manager_->ShownTexts().size(), 1u);
  ASSERT_EQ(manager_->PooledCount(), 1);

  manager_->Deinitialize();
  EXPECT_TRUE(manager_->ShownTexts().empty());
  EXPECT_EQ(manager_->PooledCount(), 0);
  // The manager itself is the key under which the tweens are looked up.
  EXPECT_FALSE(engine::Tweens::IsTweening(manager_.get()));
  // The children are counted after one more step, so the check holds whether objects leave at once
  // or at the end of a frame.
  Frames(1);
  EXPECT_EQ(container_->GetChildCount(), 0) << "the numbers left the level with their vehicle";

  // Not initialized again: numbers go under the manager's own object.
  manager_->Announce(3.0f, {0.0f, 0.0f});
  EXPECT_EQ(manager_->ShownTexts().front()->GetTransform().GetParent(), &manager_->GetTransform());
}

// The content's look, as the vehicles' controller template uses it.
TEST_F(DamageAnnouncersTest, ContentTemplateGivesTheLookOfTheNumbers) {
  // The content root and the component's registered name must be in place before the template is
  // instantiated. Clearing the cache makes the template come from this root and not from an
  // earlier load.
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::ComponentRegistry::RegisterOnce<DamageAnnouncersManager>("DamageAnnouncersManager");
  engine::ClearTemplateCache();
  auto object = engine::InstantiateTemplate("level/damage_announcers");
  auto manager = object->GetComponent<DamageAnnouncersManager>();
  ASSERT_NE(manager, nullptr);
  // These are bounds and not exact values, so the content can be retuned without touching the test
  // as long as numbers still move, fade and have a size.
  EXPECT_GT(manager->moveTweenSettings.Duration(), 0.0f);
  EXPECT_GT(manager->moveDistance, 0.0f);
  EXPECT_LT(manager->colorEndValue.a, manager->colorStartValue.a) << "numbers fade out";
  EXPECT_GT(manager->fontSize, 0);
  manager->Initialize(&container_->GetTransform());
  manager->Announce(12.0f, {0.0f, 0.0f});
  ASSERT_EQ(manager->ShownTexts().size(), 1u);
  EXPECT_EQ(manager->ShownTexts().front()->GetText(), "12");
  EXPECT_EQ(manager->ShownTexts().front()->GetFont(), manager->font);
  manager->Deinitialize();
  engine::ClearTemplateCache();
}

}  // namespace
}  // namespace quillmoor::level
