#include "engine/core/frame_loop.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace {

struct Hook {
  int id;
  FramePhase phase;
  int order;
  std::shared_ptr<const std::function<void()>> fn;  // shared: a running hook outlives its removal
};

struct LoopState {
  std::vector<Hook> hooks;  // sorted by (order, id)
  int next_id = 1;
  double accumulator = 0;
  // Id lists of the phases being run, one per nesting depth, kept so a frame allocates nothing.
  std::vector<std::vector<int>> scratch;
  int depth = 0;
};

LoopState& State() {
  static LoopState state;
  return state;
}

}  // namespace

int FrameLoop::AddHook(FramePhase phase, int order, std::function<void()> hook) {
  auto& state = State();
  const int id = state.next_id++;
  Hook entry{id, phase, order, std::make_shared<const std::function<void()>>(std::move(hook))};
  auto position = std::upper_bound(state.hooks.begin(), state.hooks.end(), entry, [](const Hook& a, const Hook& b) {
    return a.order != b.order ? a.order < b.order : a.id < b.id;
  });
  state.hooks.insert(position, std::move(entry));
  return id;
}

void FrameLoop::RemoveHook(int id) {
  auto& state = State();
  std::erase_if(state.hooks, [id](const Hook& hook) { return hook.id == id; });
}

void FrameLoop::RunPhase(FramePhase phase) {
  auto& state = State();
  // Run from a copy of the ids so hooks may add or remove hooks; a removed hook does not run.
  if (state.scratch.size() <= static_cast<std::size_t>(state.depth)) state.scratch.resize(state.depth + 1);
  std::vector<int>& ids = state.scratch[static_cast<std::size_t>(state.depth)];
  ids.clear();
  for (const auto& hook : state.hooks)
    if (hook.phase == phase) ids.push_back(hook.id);
  ++state.depth;
  // By index: a nested run may grow the scratch list and move this one.
  const std::size_t level = static_cast<std::size_t>(state.depth - 1);
  for (std::size_t i = 0; i < state.scratch[level].size(); ++i) {
    const int id = state.scratch[level][i];
    auto it = std::find_if(state.hooks.begin(), state.hooks.end(), [id](const Hook& h) { return h.id == id; });
    if (it == state.hooks.end()) continue;
    const auto fn = it->fn;  // the hook may remove itself while running
    try {
      (*fn)();
    } catch (...) {
      LogCurrentException("frame hook");
    }
  }
  --state.depth;
}

void FrameLoop::Step(double unscaledDelta) {
  auto& state = State();
  Time::AdvanceFrame(unscaledDelta);
  RunPhase(FramePhase::Update);
  state.accumulator += Time::GetDeltaTime();
  const double fixed = Time::GetFixedDeltaTime();
  int steps = 0;
  while (state.accumulator + 1e-9 >= fixed && steps < kMaxFixedStepsPerFrame) {
    state.accumulator -= fixed;
    RunPhase(FramePhase::FixedUpdate);
    RunPhase(FramePhase::PhysicsStep);
    ++steps;
  }
  if (steps == kMaxFixedStepsPerFrame) state.accumulator = std::min(state.accumulator, fixed);
  RunPhase(FramePhase::LateUpdate);
  RunPhase(FramePhase::EndOfFrame);
}

void FrameLoop::StepFrames(int frames) {
  for (int i = 0; i < frames; ++i) Step(1.0 / Time::GetTargetFrameRate());
}

void FrameLoop::ResetAccumulator() { State().accumulator = 0; }

}  // namespace quillmoor::engine
