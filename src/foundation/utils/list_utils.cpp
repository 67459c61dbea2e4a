#include "foundation/utils/list_utils.h"

#include <algorithm>
#include <limits>

#include "engine/core/random.h"

namespace quillmoor::foundation {

std::size_t ListUtils::NextIndex(std::size_t bound) {
  // Lists past int's range are not shuffled in this game; the engine's draw is int-based.
  const auto top = static_cast<int>(std::min<std::size_t>(bound, std::numeric_limits<int>::max()));
  return static_cast<std::size_t>(engine::Random::Range(0, top));
}

}  // namespace quillmoor::foundation
