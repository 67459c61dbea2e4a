#include "engine/core/frame_loop.h"

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace {

struct Hook {
  int id;
  FramePhase phase;
  int order;
  std::function<void()> fn;
};

struct LoopState {
  std::vector<Hook> hooks;  // sorted by (order, id)
  int next_id = 1;
  double accumulator = 0;
};

LoopState& State() {
  static LoopState state;
  return state;
}

}  // namespace

int FrameLoop::AddHook(FramePhase phase, int order, std::function<void()> hook) {
  auto& state = State();
  const int id = state.next_id++;
  Hook entry{id, phase, order, std::move(hook)};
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
  std::vector<int> ids;
  for (const auto& hook : state.hooks)
    if (hook.phase == phase) ids.push_back(hook.id);
  for (int id : ids) {
    auto it = std::find_if(state.hooks.begin(), state.hooks.end(), [id](const Hook& h) { return h.id == id; });
    if (it == state.hooks.end()) continue;
    auto fn = it->fn;  // the hook may remove itself while running
    try {
      fn();
    } catch (...) {
      LogCurrentException("frame hook");
    }
  }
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
