#include "engine/core/main_thread.h"

#include <atomic>
#include <thread>

namespace quillmoor::engine {
namespace {
std::atomic<std::thread::id> main_thread_id{};
}

void MarkMainThread() noexcept { main_thread_id.store(std::this_thread::get_id()); }
bool IsMainThread() noexcept { return main_thread_id.load() == std::this_thread::get_id(); }

}  // namespace quillmoor::engine
