#pragma once
// A count of every GameObject::SetLayer since start: whoever keeps objects sorted by layer (the
// physics world's layer-limited queries) knows when to sort them again. Main thread only.

#include <cstdint>

namespace quillmoor::engine {

std::uint64_t LayerChanges() noexcept;

}  // namespace quillmoor::engine
