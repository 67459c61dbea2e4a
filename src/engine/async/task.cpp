/*
 * Completes tasks and decides where their awaiters go on. The completer that won TryClaim stores a
 * value or error and calls Finish, which publishes the status and hands back the waiting
 * continuations; ScheduleContinuations then runs them inline or posts them to the main thread.
 */
#include "engine/async/task.h"

#include "engine/async/main_thread_dispatcher.h"
#include "engine/core/log.h"
#include "engine/core/main_thread.h"

namespace quillmoor::engine {

bool IsCancellation(const std::exception_ptr& error) noexcept {
  if (!error) return false;
  try {
    // An exception_ptr can't be inspected directly, so it is rethrown and caught by type; types
    // derived from OperationCanceledError match too.
    std::rethrow_exception(error);
  } catch (const OperationCanceledError&) {
    return true;
  } catch (...) {
    return false;
  }
}

std::string ExceptionMessage(const std::exception_ptr& error) {
  if (!error) return {};
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& caught) {
    return caught.what();
  } catch (...) {
    return "unknown exception";
  }
}

void LogExceptionPtr(const std::exception_ptr& error, std::string_view context) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (...) {
    LogCurrentException(context);
  }
}

namespace detail {

namespace {

void RunInline(Continuation& continuation) {
  if (continuation.handle) {
    continuation.handle.resume();  // task bodies keep their own exceptions
    return;
  }
  try {
    continuation.callback();
  } catch (...) {
    LogCurrentException("task continuation");
  }
}

}  // namespace

std::coroutine_handle<> ScheduleContinuations(std::vector<Continuation> continuations) {
  if (continuations.empty()) return std::noop_coroutine();
  if (!IsMainThread()) {
    for (auto& continuation : continuations) {
      MainThreadDispatcher::Post([continuation = std::move(continuation)]() mutable { RunInline(continuation); });
    }
    return std::noop_coroutine();
  }
  // A lone coroutine is returned, not resumed, so a finishing task can transfer to it and a long
  // chain of awaiting tasks doesn't deepen the stack.
  if (continuations.size() == 1 && continuations.front().handle) return continuations.front().handle;
  for (auto& continuation : continuations) RunInline(continuation);
  return std::noop_coroutine();
}

TaskStateBase::~TaskStateBase() {
  if (Status() == TaskStatus::Faulted && !observed_.load(std::memory_order_relaxed)) {
    LogExceptionPtr(error_, "Unobserved task exception");
  }
}

std::vector<Continuation> TaskStateBase::Finish() {
  const auto outcome = !error_                  ? TaskStatus::Succeeded
                       : IsCancellation(error_) ? TaskStatus::Canceled
                                                : TaskStatus::Faulted;
  std::vector<Continuation> continuations;
  // The status change and the swap share the lock that AddContinuation takes, so a continuation is
  // either in this list or refused, never lost. The lock is released on return, before the
  // continuations run.
  std::lock_guard lock(mutex_);
  status_.store(outcome, std::memory_order_release);
  continuations.swap(continuations_);
  return continuations;
}

void TaskStateBase::FinishAndResume() { ScheduleContinuations(Finish()).resume(); }

bool TaskStateBase::AddContinuation(Continuation continuation) {
  std::lock_guard lock(mutex_);
  // TaskAwaiter passes this false on from await_suspend, and the coroutine continues without
  // suspending.
  if (IsCompleted()) return false;
  continuations_.push_back(std::move(continuation));
  return true;
}

}  // namespace detail
}  // namespace quillmoor::engine
