/*
 * Tests delayed calls, with and without an owner, by stepping frames of 1/60 second and counting
 * how often the callback ran. The fixture clears all tweens and resets the time scale around each
 * test.
 */
#include "foundation/components/do_virtual_wrapper.h"

#include <gtest/gtest.h>

#include "component_fixture.h"
#include "engine/scene/scene.h"

namespace quillmoor::foundation {
namespace {

class DOVirtualWrapperTest : public testing::ComponentTest {};

TEST_F(DOVirtualWrapperTest, DelayedCallRunsOnceInScaledOrRealTime) {
  int scaled = 0;
  int real = 0;
  DOVirtualWrapper::DelayedCall(0.5, [&] { ++scaled; });
  DOVirtualWrapper::DelayedCall(
      0.5, [&] { ++real; }, true);
  engine::Time::SetTimeScale(0);
  // 30 frames make 0.5 s: the real-time call fires, the scaled one has not advanced at all.
  Frames(30);
  EXPECT_EQ(real, 1);
  EXPECT_EQ(scaled, 0);
  engine::Time::SetTimeScale(1);
  // 29 frames are about 0.483 s of scaled time, just short of the 0.5 s delay.
  Frames(29);
  EXPECT_EQ(scaled, 0);
  Frames(60);
  EXPECT_EQ(scaled, 1);
  EXPECT_EQ(real, 1);
}

TEST_F(DOVirtualWrapperTest, TheCallerMayKillTheReturnedTween) {
  int calls = 0;
  auto tween = DOVirtualWrapper::DelayedCall(0.2, [&] { ++calls; });
  Frames(5);
  tween.Kill();
  Frames(60);
  EXPECT_EQ(calls, 0);
}

TEST_F(DOVirtualWrapperTest, AnOwnedCallIsKilledWhenItsOwnerIsDestroyed) {
  auto owner = engine::GameObject::Create("Popup");
  int calls = 0;
  auto tween = DOVirtualWrapper::DelayedCall(owner, 0.5, [&] { ++calls; });
  Frames(10);
  engine::Destroy(*owner);
  Frames(1);  // the destroy happens at the end of this frame
  EXPECT_TRUE(tween.IsActive());
  // The tween notices its dead owner only on the next frame, so one more is needed.
  Frames(1);
  EXPECT_FALSE(tween.IsActive());
  Frames(60);
  EXPECT_EQ(calls, 0);
}

TEST_F(DOVirtualWrapperTest, AnOwnedCallRunsWhileItsOwnerLivesAndDiesWithAReleasedOwner) {
  auto owner = engine::GameObject::Create("Popup");
  int calls = 0;
  DOVirtualWrapper::DelayedCall(owner, 0.5, [&] { ++calls; });
  Frames(30);
  EXPECT_EQ(calls, 1);

  auto plain = std::make_shared<engine::Object>("Plain");
  auto released = DOVirtualWrapper::DelayedCall(plain, 0.5, [&] { ++calls; });
  // Drops the last shared pointer; the pending call must not keep its owner alive.
  plain.reset();
  Frames(1);
  EXPECT_FALSE(released.IsActive());

  // The owner is the target: killing by target drops its calls.
  auto third = DOVirtualWrapper::DelayedCall(owner, 0.5, [&] { ++calls; });
  // The count is 1 because the owner's first call has already finished.
  EXPECT_EQ(engine::Tweens::KillTarget(owner.get()), 1);
  Frames(60);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(third.IsActive());
}

}  // namespace
}  // namespace quillmoor::foundation
