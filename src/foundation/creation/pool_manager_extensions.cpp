/*
 * Fills a pool ahead of use by taking copies out and then giving them back.
 */
#include "foundation/creation/pool_manager_extensions.h"

#include <vector>

#include "foundation/creation/object_creator.h"

namespace quillmoor::foundation {

std::shared_ptr<framework::Pool> PoolManagerExtensions::MakePool(
    framework::PoolManager& poolManager, std::string_view poolId,
    const std::shared_ptr<engine::GameObject>& sourceObject, int capacity) {
  auto pool = poolManager.MakePool(poolId);
  std::vector<std::shared_ptr<engine::GameObject>> created;
  if (capacity > 0) created.reserve(static_cast<std::size_t>(capacity));
  for (int i = 0; i < capacity; ++i) created.push_back(ObjectCreator::CreateObject(sourceObject, nullptr, pool, true));
  // Given back only after the last one is taken: returning each at once would let the next take
  // reuse it, and a capacity of 3 could leave one idle copy.
  for (const auto& object : created) ObjectCreator::DestroyObject(object, pool);
  return pool;
}

}  // namespace quillmoor::foundation
