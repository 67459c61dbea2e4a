#pragma once
// The game's cancellation sources and the safe ways to end them.

#include <memory>

#include "engine/async/cancellation.h"

namespace quillmoor::foundation {

// The game's own source type; it adds no behaviour to the engine's.
class EngineCancellationTokenSource : public engine::CancellationTokenSource {};

class CancellationTokenSourceFactory {
 public:
  static std::shared_ptr<EngineCancellationTokenSource> CreateSource();
};

class CancellationTokenSourceExtensions {
 public:
  // True for no source and for a disposed one.
  static bool IsDisposed(const engine::CancellationTokenSource* source);
  static bool IsDisposed(const std::shared_ptr<engine::CancellationTokenSource>& source) {
    return IsDisposed(source.get());
  }
  // Cancels (a source already disposed is fine) and then disposes in every case; a failure
  // of a cancellation callback is rethrown after the disposal. Nothing for no source.
  static void SafeCancelAndDispose(engine::CancellationTokenSource* source);
  static void SafeCancelAndDispose(const std::shared_ptr<engine::CancellationTokenSource>& source) {
    SafeCancelAndDispose(source.get());
  }
};

}  // namespace quillmoor::foundation
