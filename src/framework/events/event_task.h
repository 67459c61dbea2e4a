#pragma once
// The completion of an event handler's work: already done, failed, or finished later by its
// EventTaskSource on any thread. A default-constructed task is the null task ("no work").

#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace quillmoor::framework {

class EventTask {
 public:
  EventTask() = default;

  static EventTask Completed();
  static EventTask FromException(std::exception_ptr error);
  // Completes when every non-null task has; faulted with the first failure when any failed.
  static EventTask WhenAll(const std::vector<EventTask>& tasks);

  explicit operator bool() const noexcept { return state_ != nullptr; }
  bool IsCompleted() const noexcept;
  bool IsFaulted() const noexcept;
  // The failure of a faulted task, else null.
  std::exception_ptr GetException() const;

  // Runs `continuation` once the task has completed: at once on this thread when it already
  // has, else on the thread that completes it. Does nothing for the null task.
  void OnCompleted(std::function<void()> continuation) const;

 private:
  struct State;
  friend class EventTaskSource;
  explicit EventTask(std::shared_ptr<State> state) : state_(std::move(state)) {}
  std::shared_ptr<State> state_;
};

// Completes one task, once; later attempts return false.
class EventTaskSource {
 public:
  EventTaskSource();
  EventTask GetTask() const;
  bool TrySetResult();
  bool TrySetException(std::exception_ptr error);

 private:
  std::shared_ptr<EventTask::State> state_;
};

}  // namespace quillmoor::framework
