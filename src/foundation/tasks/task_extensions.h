#pragma once
// The task operations game code shares: fire and forget, failure reporting, and waits in
// game time or frames. Awaiting happens on the main thread.

#include <cstdint>
#include <exception>
#include <functional>

#include "engine/async/cancellation.h"
#include "engine/async/task.h"
#include "engine/async/task_utils.h"

namespace quillmoor::foundation {

class TaskExtensions {
 public:
  template <class T>
  using ExceptionHandler = std::function<void(const std::exception_ptr&, const engine::Task<T>&)>;

  // Starts awaiting `target` and returns at once; its failure is logged on the main thread.
  template <class T>
  static void RunAsync(engine::Task<T> target) {
    engine::RunAsync(std::move(target));
  }
  // The same, but a cancellation ends it quietly.
  template <class T>
  static void RunAsyncCancellationSilently(engine::Task<T> target) {
    engine::RunAsync(std::move(target), true);
  }

  // Completes as `target` does; on failure (cancellation included) first calls
  // `exceptionHandler(exception, target)` when given, then fails with the same exception.
  template <class T>
  static engine::Task<T> WithExceptionHandler(engine::Task<T> target, ExceptionHandler<T> exceptionHandler);
  // WithExceptionHandler with a handler that writes the exception to the engine log.
  template <class T>
  static engine::Task<T> WithExceptionLog(engine::Task<T> target) {
    return WithExceptionHandler<T>(std::move(target), [](const std::exception_ptr& error, const engine::Task<T>&) {
      engine::LogExceptionPtr(error);
    });
  }

  // Waits `delayInSeconds` of game time, the length fixed at the call: divided by the time
  // scale when `isTimeScaleDependent` and the scale is above zero, then counted in real
  // (unscaled) time. Cancelled through `token`.
  static engine::Task<void> Delay(float delayInSeconds, engine::CancellationToken token,
                                  bool isTimeScaleDependent = true);
  // Waits the time `frames` frames take at the target frame rate, scaled the same way.
  static engine::Task<void> DelayFrames(int frames, engine::CancellationToken token, bool isTimeScaleDependent = true);

  // The whole milliseconds the two waits above last, as computed at the call.
  static std::int32_t DelayMilliseconds(float delayInSeconds, bool isTimeScaleDependent);
  static std::int32_t DelayFramesMilliseconds(int frames, bool isTimeScaleDependent);
};

template <class T>
engine::Task<T> TaskExtensions::WithExceptionHandler(engine::Task<T> target, ExceptionHandler<T> exceptionHandler) {
  std::exception_ptr failure;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await target;
      co_return;
    } else {
      co_return co_await target;
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (exceptionHandler) exceptionHandler(failure, target);
  std::rethrow_exception(failure);
}

}  // namespace quillmoor::foundation
