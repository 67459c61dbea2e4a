#pragma once
// Awaitable tasks on C++20 coroutines.
//
// A function returning Task<T> that uses co_await / co_return is a task. It starts at once
// and runs synchronously up to its first wait, so a chain of tasks that are already complete
// finishes inside the call. Awaiting is done on the main thread: a task that completes on the
// main thread resumes its awaiters at once, one that completes on another thread has them
// resumed on the main thread by the dispatcher in the next frame.
//
// Failures never escape: an exception thrown in a task is kept in it and rethrown to whoever
// awaits it (or reads Result). A failed task that nobody observed is written to the engine log
// as an exception entry when its last reference goes away. An OperationCanceledError makes the
// task Canceled instead of Faulted; cancelled tasks are never logged as unobserved.
//
// Task is a shared handle: copies refer to the same task; several awaiters may wait on it.
// Coroutine lambdas must not capture by reference what may be gone when they resume; pass
// arguments by value instead.

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/async/cancellation.h"

namespace quillmoor::engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

template <class T = void>
class Task;
template <class T = void>
class TaskCompletionSource;

// True when `error` holds an OperationCanceledError.
bool IsCancellation(const std::exception_ptr& error) noexcept;
// The what() text of `error` ("unknown exception" when it is not a std::exception).
std::string ExceptionMessage(const std::exception_ptr& error);
// Writes `error` to the engine log as an exception entry.
void LogExceptionPtr(const std::exception_ptr& error, std::string_view context = {});

namespace detail {

struct Continuation {
  std::coroutine_handle<> handle;
  std::function<void()> callback;
};

// Runs continuations on the main thread: inline when called there (returning a single
// coroutine for symmetric transfer instead of resuming it), else posted to the dispatcher.
std::coroutine_handle<> ScheduleContinuations(std::vector<Continuation> continuations);

class TaskStateBase {
 public:
  TaskStateBase() = default;
  TaskStateBase(const TaskStateBase&) = delete;
  TaskStateBase& operator=(const TaskStateBase&) = delete;
  virtual ~TaskStateBase();

  TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
  bool IsCompleted() const noexcept { return Status() != TaskStatus::Pending; }

  // Exactly one completer wins; it then stores the value or error and calls Finish.
  bool TryClaim() noexcept { return !claimed_.exchange(true, std::memory_order_acq_rel); }
  void StoreError(std::exception_ptr error) noexcept { error_ = std::move(error); }
  // Publishes the outcome and returns the continuations to run.
  std::vector<Continuation> Finish();
  // Finish, then runs the continuations (main thread inline, else posted).
  void FinishAndResume();

  // False when the task has already completed (the continuation is not kept).
  bool AddContinuation(Continuation continuation);
  void MarkObserved() noexcept { observed_.store(true, std::memory_order_relaxed); }
  // The failure (null unless faulted or canceled); marks it observed.
  std::exception_ptr Error() noexcept {
    MarkObserved();
    return IsCompleted() ? error_ : nullptr;
  }
  void RethrowIfFailed() {
    MarkObserved();
    if (error_) std::rethrow_exception(error_);
  }
  void ThrowIfPending() const {
    if (!IsCompleted()) throw std::logic_error("The task has not completed yet.");
  }

 private:
  std::atomic<TaskStatus> status_{TaskStatus::Pending};
  std::atomic<bool> claimed_{false};
  std::atomic<bool> observed_{false};
  std::exception_ptr error_;
  std::mutex mutex_;
  std::vector<Continuation> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  std::optional<T> value;
};

template <>
class TaskState<void> final : public TaskStateBase {};

template <class T>
class TaskPromise;

template <class T>
class TaskPromiseBase {
 public:
  TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) { state_->TryClaim(); }

  Task<T> get_return_object() noexcept;
  std::suspend_never initial_suspend() noexcept { return {}; }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    template <class Promise>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> handle) noexcept {
      // The frame is gone before any awaiter resumes: its locals are destroyed first.
      auto state = std::move(handle.promise().state_);
      handle.destroy();
      return ScheduleContinuations(state->Finish());
    }
    void await_resume() noexcept {}
  };
  FinalAwaiter final_suspend() noexcept { return {}; }
  void unhandled_exception() noexcept { state_->StoreError(std::current_exception()); }

 protected:
  std::shared_ptr<TaskState<T>> state_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
 public:
  template <class U = T>
  requires std::is_convertible_v<U&&, T>
  void return_value(U&& value) { this->state_->value.emplace(std::forward<U>(value)); }
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
 public:
  void return_void() noexcept {}
};

template <class T>
class TaskAwaiter {
 public:
  explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}
  bool await_ready() const noexcept { return !state_ || state_->IsCompleted(); }
  bool await_suspend(std::coroutine_handle<> handle) { return state_->AddContinuation({handle, {}}); }
  T await_resume() {
    if (!state_) throw std::logic_error("Awaiting an empty task.");
    state_->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) {
      if constexpr (std::is_copy_constructible_v<T>) {
        return *state_->value;
      } else {
        return std::move(*state_->value);  // a move-only result can be taken once
      }
    }
  }

 private:
  std::shared_ptr<TaskState<T>> state_;
};

}  // namespace detail

template <class T>
class Task {
 public:
  using promise_type = detail::TaskPromise<T>;
  using ValueType = T;

  // An empty task (IsValid false); awaiting it throws std::logic_error.
  Task() = default;

  bool IsValid() const noexcept { return state_ != nullptr; }
  TaskStatus Status() const noexcept { return state_ ? state_->Status() : TaskStatus::Pending; }
  bool IsCompleted() const noexcept { return state_ && state_->IsCompleted(); }
  bool IsCompletedSuccessfully() const noexcept { return Status() == TaskStatus::Succeeded; }
  bool IsFaulted() const noexcept { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const noexcept { return Status() == TaskStatus::Canceled; }

  // The failure of a faulted or canceled task, else null. Reading it counts as observing it.
  std::exception_ptr Exception() const noexcept { return state_ ? state_->Error() : nullptr; }

  // The result of a completed task (rethrows its failure); std::logic_error while pending.
  decltype(auto) Result() const {
    if (!state_) throw std::logic_error("Reading the result of an empty task.");
    state_->ThrowIfPending();
    state_->RethrowIfFailed();
    if constexpr (!std::is_void_v<T>) return static_cast<T&>(*state_->value);
  }

  // Runs `callback` on the main thread once the task has completed (at once when it already
  // has and this is the main thread). A throwing callback is logged.
  void OnCompleted(std::function<void()> callback) const;

  detail::TaskAwaiter<T> operator co_await() const noexcept { return detail::TaskAwaiter<T>(state_); }

  static Task FromException(std::exception_ptr error);
  static Task FromCanceled() { return FromException(std::make_exception_ptr(OperationCanceledError())); }
  template <class U = T>
  requires(!std::is_void_v<U>) static Task FromResult(U value);
  template <class U = T>
  requires std::is_void_v<U>
  static Task CompletedTask();

  friend bool operator==(const Task& a, const Task& b) { return a.state_ == b.state_; }

 private:
  friend class detail::TaskPromiseBase<T>;
  friend class TaskCompletionSource<T>;
  explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state_(std::move(state)) {}
  std::shared_ptr<detail::TaskState<T>> state_;
};

// A task completed by hand, from any thread. Copies share the same task.
template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<detail::TaskState<T>>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }

  template <class U = T>
  requires(!std::is_void_v<T> && std::is_convertible_v<U&&, T>) bool TrySetResult(U&& value) {
    if (!state_->TryClaim()) return false;
    state_->value.emplace(std::forward<U>(value));
    state_->FinishAndResume();
    return true;
  }
  template <class U = T>
  requires std::is_void_v<U>
  bool TrySetResult() {
    if (!state_->TryClaim()) return false;
    state_->FinishAndResume();
    return true;
  }
  bool TrySetException(std::exception_ptr error) {
    if (!error || !state_->TryClaim()) return false;
    state_->StoreError(std::move(error));
    state_->FinishAndResume();
    return true;
  }
  bool TrySetCanceled() { return TrySetException(std::make_exception_ptr(OperationCanceledError())); }

  bool IsCompleted() const noexcept { return state_->IsCompleted(); }

 private:
  std::shared_ptr<detail::TaskState<T>> state_;
};

template <class T>
Task<T> detail::TaskPromiseBase<T>::get_return_object() noexcept {
  return Task<T>(state_);
}

template <class T>
void Task<T>::OnCompleted(std::function<void()> callback) const {
  if (!state_ || !callback) return;
  if (state_->AddContinuation({{}, callback})) return;
  detail::ScheduleContinuations({{{}, std::move(callback)}}).resume();
}

template <class T>
Task<T> Task<T>::FromException(std::exception_ptr error) {
  TaskCompletionSource<T> source;
  source.TrySetException(std::move(error));
  return source.GetTask();
}

template <class T>
template <class U>
requires(!std::is_void_v<U>) Task<T> Task<T>::FromResult(U value) {
  TaskCompletionSource<T> source;
  source.TrySetResult(std::move(value));
  return source.GetTask();
}

template <class T>
template <class U>
requires std::is_void_v<U> Task<T> Task<T>::CompletedTask() {
  TaskCompletionSource<void> source;
  source.TrySetResult();
  return source.GetTask();
}

}  // namespace quillmoor::engine
