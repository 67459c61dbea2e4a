/*
 * Drives routine chains through the engine's frame loop and checks when their steps run. Each test
 * starts a chain on a host component, queues steps on it and then advances frames. A chain does no
 * work in the frame that starts it, so steps can still be added after StartChain returns. The
 * frame rate is fixed at 60, which lets the tests turn seconds into frame counts.
 */
#include "foundation/routines/routine_chain.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"

namespace quillmoor::foundation {
namespace {

class Host : public engine::Component {
 public:
  std::shared_ptr<Component> Clone() const override { return std::make_shared<Host>(*this); }
};

class RoutineChainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    // Set after Time::Reset so that the reset cannot undo it.
    engine::Time::SetTargetFrameRate(60);
    host_ = engine::GameObject::Create("Host")->AddComponent<Host>();
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  std::int64_t Frame() const { return engine::Time::GetFrameCount(); }

  std::shared_ptr<Host> host_;
};

// The flag is written after the wait, so it must outlive the suspended routine.
engine::Routine WaitFor(double seconds, bool* done) {
  co_yield engine::WaitForSeconds{seconds};
  *done = true;
}

// The chain is taken by value, so the suspended routine holds its own reference to it while it
// waits.
engine::Routine WaitOn(std::shared_ptr<ChainBase> chain, std::int64_t* resumedAt) {
  co_yield std::shared_ptr<engine::CustomYieldInstruction>(chain);
  *resumedAt = engine::Time::GetFrameCount();
}

TEST_F(RoutineChainTest, CallWaitCallRunInTurnAndAWaiterResumesAfterTheLast) {
  std::int64_t aAt = -1, bAt = -1, resumedAt = -1;
  double bTime = -1;
  const std::int64_t start = Frame();
  auto chain = BehaviourExtend::StartChain(host_);
  chain->Call([&] { aAt = Frame(); }).Wait(1.0).Call([&] {
    bAt = Frame();
    bTime = engine::Time::GetTime();
  });
  engine::StartRoutine(host_, WaitOn(chain, &resumedAt));
  EXPECT_EQ(aAt, -1);  // nothing runs in the starting frame
  engine::FrameLoop::StepFrames(1);
  EXPECT_EQ(aAt, start + 1);
  // This makes 58 frames since the first call, about 0.97 s, so the one-second wait must still be
  // running.
  engine::FrameLoop::StepFrames(58);
  EXPECT_EQ(bAt, -1);
  engine::FrameLoop::StepFrames(4);
  EXPECT_NE(bAt, -1);
  // (aAt - start) / 60 stands for the time of the first call, 1/60 s. The difference is the length
  // of the wait, with two frames of slack.
  EXPECT_NEAR(bTime - static_cast<double>(aAt - start) / 60.0, 1.0, 2.0 / 60);
  EXPECT_FALSE(chain->IsPlaying() && chain->QueuedCount() > 0);
  engine::FrameLoop::StepFrames(2);
  EXPECT_GE(resumedAt, bAt);
}

TEST_F(RoutineChainTest, ParallelEndsAfterItsSlowestRoutine) {
  bool shortDone = false, longDone = false;
  double endedAt = -1;
  std::vector<engine::Routine> routines;
  routines.push_back(WaitFor(0.2, &shortDone));
  routines.push_back(WaitFor(2.0, &longDone));
  BehaviourExtend::StartChain(host_)->Parallel(std::move(routines)).Call([&] { endedAt = engine::Time::GetTime(); });
  // Thirty frames are 0.5 s, past the short routine but not the long one, so the queued call must
  // not have run.
  engine::FrameLoop::StepFrames(30);
  EXPECT_TRUE(shortDone);
  EXPECT_FALSE(longDone);
  EXPECT_LT(endedAt, 0);
  engine::FrameLoop::StepFrames(100);
  EXPECT_TRUE(longDone);
  EXPECT_GE(endedAt, 2.0);
  EXPECT_LT(endedAt, 2.0 + 5.0 / 60);
}

TEST_F(RoutineChainTest, EmptyChainAndEmptyParallelReturnToThePool) {
  auto empty = BehaviourExtend::StartChain(host_);
  EXPECT_TRUE(empty->IsPlaying());
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(empty->IsPlaying());
  // Back in the pool: the next chain started is the same one, playing again with no steps.
  auto reused = BehaviourExtend::StartChain(host_);
  // A handle kept after its chain has ended refers to whichever chain reuses the object.
  EXPECT_EQ(reused, empty);
  EXPECT_EQ(reused->QueuedCount(), 0u);
  bool after = false;
  reused->Parallel({}).Call([&] { after = true; });
  engine::FrameLoop::StepFrames(1);
  EXPECT_TRUE(after);  // an empty group ends at once, the call follows in the same frame
}

TEST_F(RoutineChainTest, SequentialRunsEachRoutineInOrder) {
  bool first = false, second = false;
  std::vector<engine::Routine> routines;
  routines.push_back(WaitFor(0.1, &first));
  routines.push_back(WaitFor(0.1, &second));
  BehaviourExtend::StartChain(host_)->Sequential(std::move(routines));
  // Eight frames are about 0.13 s: enough for one 0.1 s wait, not for two in a row. Run side by
  // side, both would be done here.
  engine::FrameLoop::StepFrames(8);
  EXPECT_TRUE(first);
  EXPECT_FALSE(second);
  engine::FrameLoop::StepFrames(8);
  EXPECT_TRUE(second);
}

}  // namespace
}  // namespace quillmoor::foundation
