#pragma once
// Prewarming: a pool made with a number of idle copies ready for use.

#include <memory>
#include <string_view>

#include "engine/scene/game_object.h"
#include "framework/pools/pool.h"
#include "framework/pools/pool_manager.h"

namespace quillmoor::foundation {

class PoolManagerExtensions {
 public:
  // The manager's pool of that id, holding `capacity` more idle copies of `sourceObject`
  // (made through the pool with a reset transform, then given back in creation order).
  static std::shared_ptr<framework::Pool> MakePool(framework::PoolManager& poolManager, std::string_view poolId,
                                                   const std::shared_ptr<engine::GameObject>& sourceObject,
                                                   int capacity);
};

}  // namespace quillmoor::foundation
