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
