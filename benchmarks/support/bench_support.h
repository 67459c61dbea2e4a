#pragma once
// What every benchmark program shares: the content folder of the build's source tree (an
// environment QM_CONTENT_DIR overrides it), and the main-thread mark the game's start makes, so
// that tweens, dispatch and the other main-thread-only paths run as they do in the game.

#include <cstdlib>
#include <filesystem>

#include "engine/core/main_thread.h"

namespace quillmoor::bench {

inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("QM_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return QM_BENCH_CONTENT_DIR;
}

// Marks the calling thread (the one that runs the benchmarks) as the main thread, once.
inline const bool kMainThreadMarked = [] {
  engine::MarkMainThread();
  return true;
}();

}  // namespace quillmoor::bench
