#include "engine/core/main_thread.h"

#include <atomic>
#include <thread>

namespace quillmoor::engine {
namespace {
// Made on first use: a mark made while another file's statics start up (the benchmarks' mark) must
// not be wiped when this file's own turn comes.
std::atomic<std::thread::id>& MainThreadId() noexcept {
  static std::atomic<std::thread::id> id{};
  return id;
}
}  // namespace

void MarkMainThread() noexcept { MainThreadId().store(std::this_thread::get_id()); }
bool IsMainThread() noexcept { return MainThreadId().load() == std::this_thread::get_id(); }

}  // namespace quillmoor::engine
