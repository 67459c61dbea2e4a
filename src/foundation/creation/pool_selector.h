#pragma once
// A settings value that picks one of the shared pools by id.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "foundation/creation/pool_ids.h"
#include "framework/pools/pool.h"

namespace quillmoor::foundation {

struct PoolSelector {
  std::string poolId{PoolIds::GameplayPool};

  // The shared pool of the id; null for any other id or none.
  std::shared_ptr<framework::Pool> GetPool() const;

  // Internal: the ids to choose from.
  static const std::vector<std::string_view>& AllPoolIds() { return PoolIds::AllConstantValues(); }
};

// {"poolId": "SoundsPool"}; a missing member keeps the default.
void to_json(nlohmann::json& json, const PoolSelector& selector);
void from_json(const nlohmann::json& json, PoolSelector& selector);

}  // namespace quillmoor::foundation
