/*
 * Ends cancellation sources and tells whether one is already disposed, using ObjectDisposedError
 * as the only sign of that state.
 */
#include "foundation/tasks/cancellation.h"

#include <exception>

namespace quillmoor::foundation {

std::shared_ptr<EngineCancellationTokenSource> CancellationTokenSourceFactory::CreateSource() {
  return std::make_shared<EngineCancellationTokenSource>();
}

bool CancellationTokenSourceExtensions::IsDisposed(const engine::CancellationTokenSource* source) {
  if (source == nullptr) return true;
  try {
    // The answer is thrown away: the call is made only to see whether it throws.
    static_cast<void>(source->IsCancellationRequested());
    return false;
  } catch (const engine::ObjectDisposedError&) {
    return true;
  }
}

void CancellationTokenSourceExtensions::SafeCancelAndDispose(engine::CancellationTokenSource* source) {
  if (source == nullptr) return;
  std::exception_ptr failure;
  try {
    source->Cancel();
  } catch (const engine::ObjectDisposedError&) {
    // Already disposed: nothing to cancel.
  } catch (...) {
    // Held back because rethrowing here would skip Dispose and leave the source undisposed.
    failure = std::current_exception();
  }
  source->Dispose();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace quillmoor::foundation
