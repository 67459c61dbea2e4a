#include "engine/async/delay.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "engine/async/detail/frame_work.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace {

// Slack for clock sums: 3 frames of 1/60 s must reach a 50 ms deadline.
constexpr double kTimeEpsilon = 1e-7;

struct Wait {
  TaskCompletionSource<void> source;
  CancellationRegistration registration;
  std::function<bool()> condition;  // WaitUntilAsync only
  std::int64_t frame = 0;           // frame of the call (WaitUntilAsync)
};

struct QueueItem {
  double key;  // deadline: time in seconds or a frame number
  std::uint64_t sequence;
  std::shared_ptr<Wait> wait;
};

// Earliest key first, equal keys in arrival order.
struct Later {
  bool operator()(const QueueItem& a, const QueueItem& b) const {
    return a.key != b.key ? a.key > b.key : a.sequence > b.sequence;
  }
};

class WaitQueue {
 public:
  void Push(double key, std::shared_ptr<Wait> wait, std::uint64_t sequence) {
    items_.push_back({key, sequence, std::move(wait)});
    std::push_heap(items_.begin(), items_.end(), Later{});
  }
  bool AnyDue(double now) const { return !items_.empty() && items_.front().key <= now + kTimeEpsilon; }
  // Moves every item due at `now` to `due`.
  void TakeDue(double now, std::vector<std::shared_ptr<Wait>>& due) {
    while (AnyDue(now)) {
      std::pop_heap(items_.begin(), items_.end(), Later{});
      due.push_back(std::move(items_.back().wait));
      items_.pop_back();
    }
  }
  // Drops waits that were cancelled, so long cancelled waits do not pile up.
  void Purge() {
    std::erase_if(items_, [](const QueueItem& item) { return item.wait->source.IsCompleted(); });
    std::make_heap(items_.begin(), items_.end(), Later{});
  }
  std::size_t Size() const { return items_.size(); }
  std::size_t Pending() const {
    return static_cast<std::size_t>(std::count_if(
        items_.begin(), items_.end(), [](const QueueItem& item) { return !item.wait->source.IsCompleted(); }));
  }

 private:
  std::vector<QueueItem> items_;
};

struct DelayState {
  WaitQueue scaled;
  WaitQueue unscaled;
  WaitQueue frames;
  std::vector<std::shared_ptr<Wait>> conditions;
  std::vector<std::shared_ptr<Wait>> due;  // reused each frame
  std::uint64_t next_sequence = 0;
  std::atomic<std::size_t> cancelled_since_purge{0};
};

// Never destroyed: pending waits may outlive static destruction order.
DelayState& State() {
  static auto* state = new DelayState;
  return *state;
}

// Links the wait to its token; a cancelled token completes the wait at once.
bool Arm(const std::shared_ptr<Wait>& wait, const CancellationToken& token) {
  if (!token.CanBeCanceled()) return true;
  std::weak_ptr<Wait> weak = wait;
  wait->registration = token.Register([weak] {
    if (auto alive = weak.lock(); alive && alive->source.TrySetCanceled()) {
      State().cancelled_since_purge.fetch_add(1, std::memory_order_relaxed);
    }
  });
  return !wait->source.IsCompleted();
}

Task<void> Enqueue(WaitQueue DelayState::*queue, double key, const CancellationToken& token) {
  InstallAsyncFrameHooks();
  auto wait = std::make_shared<Wait>();
  auto task = wait->source.GetTask();
  if (!Arm(wait, token)) return task;
  auto& state = State();
  (state.*queue).Push(key, std::move(wait), state.next_sequence++);
  return task;
}

Task<void> CompletedOrCanceled(const CancellationToken& token) {
  return token.IsCancellationRequested() ? Task<void>::FromCanceled() : Task<void>::CompletedTask();
}

void Complete(Wait& wait) {
  wait.registration.Dispose();
  wait.source.TrySetResult();
}

}  // namespace

Task<void> Delay(double seconds, GameTime clock, CancellationToken token) {
  if (!(seconds > 0)) return CompletedOrCanceled(token);
  if (clock == GameTime::Scaled) return Enqueue(&DelayState::scaled, Time::GetTime() + seconds, token);
  return Enqueue(&DelayState::unscaled, Time::GetUnscaledTime() + seconds, token);
}

Task<void> DelayMilliseconds(std::int32_t milliseconds, GameTime clock, CancellationToken token) {
  return Delay(milliseconds / 1000.0, clock, std::move(token));
}

Task<void> DelayFrames(int frames, CancellationToken token) {
  if (frames <= 0) return CompletedOrCanceled(token);
  return Enqueue(&DelayState::frames, static_cast<double>(Time::GetFrameCount()) + frames, token);
}

Task<void> WaitUntilAsync(std::function<bool()> condition, CancellationToken token) {
  if (!condition) return CompletedOrCanceled(token);
  InstallAsyncFrameHooks();
  auto wait = std::make_shared<Wait>();
  wait->condition = std::move(condition);
  wait->frame = Time::GetFrameCount();
  auto task = wait->source.GetTask();
  if (Arm(wait, token)) State().conditions.push_back(std::move(wait));
  return task;
}

std::size_t PendingDelayCount() {
  auto& state = State();
  std::size_t count = state.scaled.Pending() + state.unscaled.Pending() + state.frames.Pending();
  for (const auto& wait : state.conditions) count += wait->source.IsCompleted() ? 0 : 1;
  return count;
}

namespace detail {

void RunDueDelays() {
  auto& state = State();
  const auto frame = Time::GetFrameCount();
  const double unscaledNow = Time::GetUnscaledTime();
  const double scaledNow = Time::GetTime();
  // Most frames nothing is due: each queue's earliest wait is asked before anything is collected.
  if (state.frames.AnyDue(static_cast<double>(frame)) || state.unscaled.AnyDue(unscaledNow) ||
      state.scaled.AnyDue(scaledNow)) {
    auto& due = state.due;
    due.clear();
    // Collect first, complete after: a resumed task that waits again is only looked at next frame.
    state.frames.TakeDue(static_cast<double>(frame), due);
    state.unscaled.TakeDue(unscaledNow, due);
    state.scaled.TakeDue(scaledNow, due);
    for (auto& wait : due) Complete(*wait);
    due.clear();
  }
  // Conditions registered in this frame are first asked in the next one.
  for (std::size_t i = 0, count = state.conditions.size(); i < count; ++i) {
    auto wait = state.conditions[i];  // the list may grow while a resumed task runs
    if (wait->source.IsCompleted() || wait->frame == frame) continue;
    try {
      if (wait->condition()) Complete(*wait);
    } catch (...) {
      wait->registration.Dispose();
      wait->source.TrySetException(std::current_exception());
    }
  }
  std::erase_if(state.conditions, [](const std::shared_ptr<Wait>& wait) { return wait->source.IsCompleted(); });
  const auto queued = state.scaled.Size() + state.unscaled.Size() + state.frames.Size();
  const auto cancelled = state.cancelled_since_purge.load(std::memory_order_relaxed);
  if (cancelled > 64 && cancelled * 2 > queued) {
    state.cancelled_since_purge.store(0, std::memory_order_relaxed);
    state.scaled.Purge();
    state.unscaled.Purge();
    state.frames.Purge();
  }
}

}  // namespace detail
}  // namespace quillmoor::engine
