#include "foundation/utils/list_utils.h"

#include <chrono>
#include <mutex>
#include <random>

namespace quillmoor::foundation {

std::size_t ListUtils::NextIndex(std::size_t bound) {
  static std::mutex mutex;
  static std::mt19937 generator(
      static_cast<std::uint32_t>(std::chrono::system_clock::now().time_since_epoch().count()));
  std::lock_guard lock(mutex);
  return std::uniform_int_distribution<std::size_t>(0, bound - 1)(generator);
}

}  // namespace quillmoor::foundation
