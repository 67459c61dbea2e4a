/*
 * Maps a stored id to one of the shared pools and converts that id to and from JSON. The pool is
 * asked for again on each call, so one that was remade is picked up.
 */
#include "foundation/creation/pool_selector.h"

#include "foundation/creation/pool_holder.h"

namespace quillmoor::foundation {

std::shared_ptr<framework::Pool> PoolSelector::GetPool() const {
  if (poolId == PoolIds::GameplayPool) return PoolHolder::GameplayPool();
  if (poolId == PoolIds::MainMenuPool) return PoolHolder::MainMenuPool();
  if (poolId == PoolIds::SoundsPool) return PoolHolder::SoundsPool();
  return nullptr;
}

void to_json(nlohmann::json& json, const PoolSelector& selector) { json = {{"poolId", selector.poolId}}; }

void from_json(const nlohmann::json& json, PoolSelector& selector) {
  if (auto found = json.find("poolId"); found != json.end()) {
    // An explicit null clears the id, after which GetPool gives null.
    selector.poolId = found->is_null() ? std::string() : found->get<std::string>();
  }
}

}  // namespace quillmoor::foundation
