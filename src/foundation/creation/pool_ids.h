#pragma once
// The names of the pools the whole game shares.

#include <string_view>
#include <tuple>

#include "foundation/utils/constants_container.h"

namespace quillmoor::foundation {

struct PoolIds : ConstantsContainer<PoolIds, std::string_view> {
  static constexpr std::string_view MainMenuPool = "MainMenuPool";
  static constexpr std::string_view GameplayPool = "GameplayPool";
  static constexpr std::string_view SoundsPool = "SoundsPool";
  static constexpr auto Constants() { return std::tuple{&MainMenuPool, &GameplayPool, &SoundsPool}; }
};

}  // namespace quillmoor::foundation
