#include "engine/core/frame_loop.h"

#include <algorithm>
#include <memory>
#include <span>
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
  bool removed = false;
};

constexpr std::size_t kPhases = 5;

struct LoopState {
  // Hooks stay where they are made: a phase walks raw pointers to them. One removed while a phase
  // runs is marked (the walks skip it) and kept until the outermost phase ends, as it may be the
  // hook running.
  std::vector<std::unique_ptr<Hook>> hooks;  // sorted by (order, id)
  std::vector<std::unique_ptr<Hook>> removed;
  // Per phase, its hooks in order; remade after the hooks change. A phase runs straight from its
  // list: lists remade while a phase runs are put aside whole (their buffers stay where the running
  // phases read them) until the outermost phase ends.
  std::vector<Hook*> phase_hooks[kPhases];
  std::vector<std::vector<Hook*>> put_aside;
  bool phases_current = false;
  int next_id = 1;
  double accumulator = 0;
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
  auto entry = std::make_unique<Hook>(Hook{id, phase, order, std::move(hook)});
  // Ids only grow, so the new hook goes after every hook of its order.
  auto position = std::upper_bound(state.hooks.begin(), state.hooks.end(), order,
                                   [](int value, const std::unique_ptr<Hook>& h) { return value < h->order; });
  state.hooks.insert(position, std::move(entry));
  state.phases_current = false;
  return id;
}

void FrameLoop::RemoveHook(int id) {
  auto& state = State();
  auto it = std::find_if(state.hooks.begin(), state.hooks.end(), [id](const auto& hook) { return hook->id == id; });
  if (it == state.hooks.end()) return;
  auto gone = std::move(*it);
  gone->removed = true;
  state.hooks.erase(it);
  state.phases_current = false;
  if (state.depth > 0) state.removed.push_back(std::move(gone));
  // Otherwise it goes here, once the list is whole again: its function may own hooks too.
}

void FrameLoop::RunPhase(FramePhase phase) {
  auto& state = State();
  if (!state.phases_current) {
    for (auto& list : state.phase_hooks) {
      if (state.depth > 0) state.put_aside.push_back(std::move(list));
      list.clear();
    }
    for (const auto& hook : state.hooks) state.phase_hooks[static_cast<std::size_t>(hook->phase)].push_back(hook.get());
    state.phases_current = true;
  }
  // Hooks may add or remove hooks: this run keeps the list it began with; a removed hook does not run.
  const std::span<Hook* const> hooks = state.phase_hooks[static_cast<std::size_t>(phase)];
  // A phase has a few hooks, last touched a frame ago: their loads overlap instead of queueing.
  for (const Hook* hook : hooks) {
    __builtin_prefetch(hook);
    __builtin_prefetch(&hook->removed);
  }
  ++state.depth;
  for (Hook* hook : hooks) {
    if (hook->removed) continue;
    try {
      hook->fn();
    } catch (...) {
      LogCurrentException("frame hook");
    }
  }
  --state.depth;
  if (state.depth == 0) {
    if (!state.removed.empty()) {
      auto gone = std::move(state.removed);
      state.removed.clear();
    }
    state.put_aside.clear();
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
