/*
 * Implements one-shot tasks: a source completes a shared state once, with or without an error, and
 * the tasks that point to it observe the result. Completion records the outcome under the state's
 * lock, then runs the queued continuations on the completing thread. WhenAll builds on this by
 * counting down continuations and completing a source of its own.
 */
#include "framework/events/event_task.h"

#include <atomic>
#include <mutex>
#include <stdexcept>

#include "engine/core/log.h"

namespace quillmoor::framework {

struct EventTask::State {
  std::mutex mutex;
  std::atomic<bool> completed{false};
  std::exception_ptr error;  // written once before `completed` is set
  std::vector<std::function<void()>> continuations;

  bool Complete(std::exception_ptr failure) {
    std::vector<std::function<void()>> waiting;
    {
      std::lock_guard lock(mutex);
      if (completed.load(std::memory_order_relaxed)) return false;
      error = std::move(failure);
      // The release store pairs with the acquire load in IsCompleted, so a thread that sees true
      // can read the error without the lock.
      completed.store(true, std::memory_order_release);
      // Taken out under the lock but run after it, since the mutex is not re-entrant and a
      // continuation may register another on this same task.
      waiting.swap(continuations);
    }
    for (auto& continuation : waiting) {
      try {
        continuation();
      } catch (...) {
        engine::LogCurrentException("task continuation");
      }
    }
    return true;
  }
};

EventTask EventTask::Completed() {
  // Completed tasks never change, so one shared state serves every caller.
  static const std::shared_ptr<State> completed = [] {
    auto state = std::make_shared<State>();
    state->completed.store(true, std::memory_order_release);
    return state;
  }();
  return EventTask(completed);
}

EventTask EventTask::FromException(std::exception_ptr error) {
  auto state = std::make_shared<State>();
  state->Complete(std::move(error));
  return EventTask(std::move(state));
}

EventTask EventTask::WhenAll(const std::vector<EventTask>& tasks) {
  std::vector<EventTask> pending;
  std::exception_ptr first_error;
  for (const auto& task : tasks) {
    // An empty task must not be counted: OnCompleted ignores a task without state, so the
    // countdown would never reach zero.
    if (!task) continue;
    if (!task.IsCompleted()) {
      pending.push_back(task);
    } else if (!first_error && task.IsFaulted()) {
      first_error = task.GetException();
    }
  }
  if (pending.empty()) return first_error ? FromException(first_error) : Completed();

  struct Join {
    std::mutex mutex;
    std::size_t remaining;
    std::exception_ptr error;
    EventTaskSource source;
  };
  auto join = std::make_shared<Join>();
  // The full count is set before any callback is registered, because a task that has finished
  // meanwhile runs its callback inside the loop. With three pending, that leaves 2 and the result
  // stays open.
  join->remaining = pending.size();
  join->error = first_error;
  EventTask result = join->source.GetTask();
  for (const auto& task : pending) {
    task.OnCompleted([join, task] {
      std::exception_ptr error;
      {
        std::lock_guard lock(join->mutex);
        if (!join->error && task.IsFaulted()) join->error = task.GetException();
        if (--join->remaining != 0) return;
        // Copied out so that the source completes outside the join's lock. An error found in the
        // first loop wins; otherwise the first failing callback to get the lock sets it.
        error = join->error;
      }
      if (error) {
        join->source.TrySetException(error);
      } else {
        join->source.TrySetResult();
      }
    });
  }
  return result;
}

bool EventTask::IsCompleted() const noexcept {
  return state_ != nullptr && state_->completed.load(std::memory_order_acquire);
}

bool EventTask::IsFaulted() const noexcept { return IsCompleted() && state_->error != nullptr; }

std::exception_ptr EventTask::GetException() const { return IsCompleted() ? state_->error : nullptr; }

void EventTask::OnCompleted(std::function<void()> continuation) const {
  if (state_ == nullptr || !continuation) return;
  {
    // Checked under the lock that Complete takes, so a continuation is either queued before the
    // list is swapped out or run right here, and none is lost.
    std::lock_guard lock(state_->mutex);
    if (!state_->completed.load(std::memory_order_relaxed)) {
      state_->continuations.push_back(std::move(continuation));
      return;
    }
  }
  continuation();
}

EventTaskSource::EventTaskSource() : state_(std::make_shared<EventTask::State>()) {}

EventTask EventTaskSource::GetTask() const { return EventTask(state_); }

bool EventTaskSource::TrySetResult() { return state_->Complete(nullptr); }

bool EventTaskSource::TrySetException(std::exception_ptr error) {
  if (!error) error = std::make_exception_ptr(std::runtime_error("task failed"));
  return state_->Complete(std::move(error));
}

}  // namespace quillmoor::framework
