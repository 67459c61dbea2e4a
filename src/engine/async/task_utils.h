#pragma once
// Starting tasks without awaiting them, joining tasks, and running work on a worker thread.

#include <functional>
#include <string_view>
#include <thread>
#include <type_traits>
#include <vector>

#include "engine/async/main_thread_dispatcher.h"
#include "engine/async/task.h"

namespace quillmoor::engine {

// Context text of the log entry written for a failure nobody handles.
inline constexpr std::string_view kUnhandledTaskError = "Unhandled task exception";

// Fire and forget: the task runs on; when it fails, the failure is written to the engine log
// on the main thread as an exception entry. With `ignoreCancellation` a cancellation ends
// it quietly.
template <class T>
void RunAsync(Task<T> task, bool ignoreCancellation = false) {
  if (!task.IsValid()) return;
  task.OnCompleted([task, ignoreCancellation] {
    auto error = task.Exception();
    if (!error || (ignoreCancellation && task.IsCanceled())) return;
    LogExceptionPtr(error, kUnhandledTaskError);
  });
}

// Completes when every task has. Fails with the first failure in list order, or is
// cancelled when some task was cancelled and none failed otherwise.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <class T>
requires(!std::is_void_v<T>) Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  std::vector<T> results;
  results.reserve(tasks.size());
  std::exception_ptr failure;
  std::exception_ptr cancellation;
  for (auto& task : tasks) {
    try {
      results.push_back(co_await task);
    } catch (const OperationCanceledError&) {
      if (!cancellation) cancellation = std::current_exception();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  if (cancellation) std::rethrow_exception(cancellation);
  co_return results;
}

namespace detail {
template <class T>
Task<void> IgnoreResult(Task<T> task) {
  co_await task;
}
}  // namespace detail

// The same for tasks of different result types.
template <class First, class... Rest>
Task<void> WhenAll(Task<First> first, Task<Rest>... rest) {
  return WhenAll(
      std::vector<Task<void>>{detail::IgnoreResult(std::move(first)), detail::IgnoreResult(std::move(rest))...});
}

// Runs `work` on a new worker thread; the task completes with its result (or failure) and
// its awaiters resume on the main thread in a later frame. `work` must not touch game state.
template <class Work>
auto RunInBackground(Work work) -> Task<std::invoke_result_t<Work&>> {
  using Result = std::invoke_result_t<Work&>;
  InstallAsyncFrameHooks();
  TaskCompletionSource<Result> source;
  std::thread([source, work = std::move(work)]() mutable {
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        source.TrySetResult();
      } else {
        source.TrySetResult(work());
      }
    } catch (...) {
      source.TrySetException(std::current_exception());
    }
  }).detach();
  return source.GetTask();
}

}  // namespace quillmoor::engine
