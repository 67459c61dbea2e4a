/*
 * Awaits the tasks one by one in list order and holds back errors until the loop ends, so a
 * failing task never cuts short the wait for the rest.
 */
#include "engine/async/task_utils.h"

namespace quillmoor::engine {

Task<void> WhenAll(std::vector<Task<void>> tasks) {
  std::exception_ptr failure;
  std::exception_ptr cancellation;
  for (auto& task : tasks) {
    try {
      co_await task;
    } catch (const OperationCanceledError&) {
      if (!cancellation) cancellation = std::current_exception();
    } catch (...) {
      if (!failure) failure = std::current_exception();
    }
  }
  if (failure) std::rethrow_exception(failure);
  if (cancellation) std::rethrow_exception(cancellation);
}

}  // namespace quillmoor::engine
