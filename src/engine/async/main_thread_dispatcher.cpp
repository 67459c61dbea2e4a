#include "engine/async/main_thread_dispatcher.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/async/detail/frame_work.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace quillmoor::engine {
namespace {

struct DispatcherState {
  std::mutex mutex;
  std::vector<std::function<void()>> pending;
  std::vector<std::function<void()>> running;  // reused buffer of the current pass
  // Set under the lock with each post, cleared when a pass takes them: most frames see it clear and
  // take no lock.
  std::atomic<bool> posted{false};
};

// Never destroyed: work may be posted while the process shuts down.
DispatcherState& State() {
  static auto* state = new DispatcherState;
  return *state;
}

std::atomic<bool> hooks_installed{false};

}  // namespace

void MainThreadDispatcher::Post(std::function<void()> work) {
  if (!work) return;
  auto& state = State();
  {
    std::lock_guard lock(state.mutex);
    state.pending.push_back(std::move(work));
    state.posted.store(true, std::memory_order_release);
  }
  if (IsMainThread()) InstallAsyncFrameHooks();
}

void MainThreadDispatcher::RunOrPost(std::function<void()> work) {
  if (!work) return;
  if (!IsMainThread()) {
    Post(std::move(work));
    return;
  }
  try {
    work();
  } catch (...) {
    LogCurrentException("main thread work");
  }
}

void MainThreadDispatcher::RunPending() {
  auto& state = State();
  if (!state.posted.load(std::memory_order_acquire)) return;
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(state.mutex);
    state.posted.store(false, std::memory_order_relaxed);
    if (state.pending.empty()) return;
    batch.swap(state.running);
    batch.swap(state.pending);
  }
  for (auto& work : batch) {
    try {
      work();
    } catch (...) {
      LogCurrentException("main thread work");
    }
  }
  batch.clear();
  std::lock_guard lock(state.mutex);
  if (state.running.capacity() < batch.capacity()) state.running.swap(batch);
}

std::size_t MainThreadDispatcher::PendingCount() {
  auto& state = State();
  std::lock_guard lock(state.mutex);
  return state.pending.size();
}

void InstallAsyncFrameHooks() {
  // FrameLoop belongs to the main thread; other threads leave the install to it.
  if (hooks_installed.load(std::memory_order_acquire) || !IsMainThread()) return;
  if (hooks_installed.exchange(true, std::memory_order_acq_rel)) return;
  FrameLoop::AddHook(FramePhase::Update, kTaskHookOrder, [] {
    detail::RunDueDelays();
    MainThreadDispatcher::RunPending();
  });
  FrameLoop::AddHook(FramePhase::Update, kRoutineHookOrder, [] { detail::StepRoutines(); });
}

}  // namespace quillmoor::engine
