#pragma once
// The three pools shared by the whole game: "GameplayPool" for battle objects (cleared between
// battles), "MainMenuPool" for the menus and "SoundsPool" for sound players. Each is made
// through the pool manager on first use and kept for the run. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/pools/pool.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::foundation {

class PoolHolder {
 public:
  static std::shared_ptr<framework::Pool> GameplayPool();
  static std::shared_ptr<framework::Pool> MainMenuPool();
  static std::shared_ptr<framework::Pool> SoundsPool();

  // Pools made through the holder only.
  static bool TryGetPool(std::string_view poolId, std::shared_ptr<framework::Pool>& pool);

  // Internal: the manager's pool of that name, recorded under the id (replacing an earlier
  // entry).
  static std::shared_ptr<framework::Pool> CreatePool(std::string_view poolId);
  static framework::PoolManager& PoolManager() { return framework::PoolManager::Instance(); }

  // Tests: forgets every pool the holder made.
  static void Reset();
};

}  // namespace quillmoor::foundation
