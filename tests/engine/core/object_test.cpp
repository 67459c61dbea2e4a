#include <gtest/gtest.h>

#include "engine/core/object.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace {

struct Probe : Object {
  int destroyed_calls = 0;
  void OnObjectDestroyed() noexcept override { ++destroyed_calls; }
};

TEST(ObjectTest, DestroyedObjectReadsAsNullThroughHandles) {
  auto probe = std::make_shared<Probe>();
  Handle<Probe> handle(probe);
  EXPECT_TRUE(handle);
  EXPECT_TRUE(IsAlive(probe));
  probe->MarkDestroyed();
  probe->MarkDestroyed();
  EXPECT_FALSE(handle);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_FALSE(IsAlive(probe));
  EXPECT_EQ(probe->destroyed_calls, 1);
}

TEST(ObjectTest, ReleasedObjectReadsAsNullAndIdsAreUnique) {
  Handle<Probe> handle;
  EXPECT_FALSE(handle);
  int first_id = 0;
  {
    auto probe = std::make_shared<Probe>();
    first_id = probe->GetInstanceId();
    handle = probe;
    EXPECT_NE(std::make_shared<Probe>()->GetInstanceId(), first_id);
  }
  EXPECT_FALSE(handle);
  EXPECT_FALSE(IsAlive(static_cast<const Object*>(nullptr)));
}

// Get reads without taking a reference: it must give what Lock gives, base-adjusted, through
// copies, resets, releases and reassignment.
TEST(ObjectTest, HandleGetAgreesWithLockThroughCopiesResetsAndReleases) {
  struct Extra {  // dynamic, so it comes first and Probe sits at an offset
    virtual ~Extra() = default;
    int value = 7;
  };
  struct Mixed : Extra, Probe {};
  auto mixed = std::make_shared<Mixed>();
  Probe* base = mixed.get();
  ASSERT_NE(static_cast<void*>(base), static_cast<void*>(mixed.get()));  // the pointer is adjusted

  Handle<Probe> handle(mixed);
  Handle<Probe> copy = handle;
  EXPECT_EQ(handle.Get(), base);
  EXPECT_EQ(handle.Lock().get(), base);
  EXPECT_EQ(copy->destroyed_calls, 0);
  EXPECT_TRUE(handle == copy);

  handle.Reset();
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_FALSE(handle);
  EXPECT_EQ(copy.Get(), base);

  mixed.reset();  // the last owner goes: the kept pointer must not be handed out
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(copy.Lock(), nullptr);
  EXPECT_FALSE(copy);

  auto next = std::make_shared<Probe>();
  copy = next;
  EXPECT_EQ(copy.Get(), next.get());
  EXPECT_FALSE(handle == copy);
  EXPECT_EQ(Handle<Probe>(std::shared_ptr<Probe>()).Get(), nullptr);
}

TEST(TimeTest, ScaleAppliesToScaledTimeOnly) {
  Time::Reset();
  Time::SetTimeScale(0.5);
  Time::AdvanceFrame(0.1);
  Time::AdvanceFrame(0.1);
  EXPECT_DOUBLE_EQ(Time::GetUnscaledTime(), 0.2);
  EXPECT_DOUBLE_EQ(Time::GetTime(), 0.1);
  EXPECT_DOUBLE_EQ(Time::GetDeltaTime(), 0.05);
  EXPECT_EQ(Time::GetFrameCount(), 2);
  Time::SetTargetFrameRate(0);
  EXPECT_GT(Time::GetTargetFrameRate(), 0);
  Time::Reset();
}

}  // namespace
}  // namespace quillmoor::engine
