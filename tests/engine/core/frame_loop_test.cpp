// Hooks run in their order; what a hook does to the list during its phase (removing a hook still
// to come, adding one, removing itself, running a nested phase) shows in that very phase as the
// frame loop promises: removed hooks do not run, added ones wait for the next run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/frame_loop.h"

namespace quillmoor::engine {
namespace {

TEST(FrameLoopTest, ChangesToTheHooksDuringAPhaseShowAsPromised) {
  std::vector<std::string> ran;
  int third = 0, added = 0;
  const int first = FrameLoop::AddHook(FramePhase::LateUpdate, 10, [&] {
    ran.push_back("first");
    FrameLoop::RemoveHook(third);  // still to come: must not run
    added = FrameLoop::AddHook(FramePhase::LateUpdate, 15, [&] { ran.push_back("added"); });
  });
  const int second = FrameLoop::AddHook(FramePhase::LateUpdate, 20, [&] {
    ran.push_back("second");
    FrameLoop::RunPhase(FramePhase::EndOfFrame);  // a nested phase between
  });
  third = FrameLoop::AddHook(FramePhase::LateUpdate, 30, [&] { ran.push_back("third"); });
  int self = 0;
  self = FrameLoop::AddHook(FramePhase::LateUpdate, 40, [&] {
    ran.push_back("self");
    FrameLoop::RemoveHook(self);
  });
  const int nested = FrameLoop::AddHook(FramePhase::EndOfFrame, 0, [&] { ran.push_back("nested"); });
  const int last = FrameLoop::AddHook(FramePhase::LateUpdate, 50, [&] { ran.push_back("last"); });

  FrameLoop::RunPhase(FramePhase::LateUpdate);
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "nested", "self", "last"}));

  ran.clear();
  FrameLoop::RemoveHook(first);
  FrameLoop::RunPhase(FramePhase::LateUpdate);  // the one added last run now comes in its place
  EXPECT_EQ(ran, (std::vector<std::string>{"added", "second", "nested", "last"}));

  for (const int id : {second, added, nested, last}) FrameLoop::RemoveHook(id);
  ran.clear();
  FrameLoop::RunPhase(FramePhase::LateUpdate);
  EXPECT_TRUE(ran.empty());
}

}  // namespace
}  // namespace quillmoor::engine
