#include "foundation/creation/pool_holder.h"

#include "foundation/creation/pool_ids.h"

namespace quillmoor::foundation {

namespace {

struct HolderState {
  std::shared_ptr<framework::Pool> gameplayPool;
  std::shared_ptr<framework::Pool> mainMenuPool;
  std::shared_ptr<framework::Pool> soundsPool;
  std::unordered_map<std::string, std::shared_ptr<framework::Pool>> createdPools;
};

HolderState& State() {
  static HolderState state;
  return state;
}

// The manager forgets a pool its clear emptied: a kept pool it no longer lists is made again, or
// the next battle would fill a pool that no clear by name reaches any more.
std::shared_ptr<framework::Pool> Kept(std::shared_ptr<framework::Pool>& slot, std::string_view poolId) {
  if (!slot || PoolHolder::PoolManager().GetPool(poolId) != slot) slot = PoolHolder::CreatePool(poolId);
  return slot;
}

}  // namespace

std::shared_ptr<framework::Pool> PoolHolder::GameplayPool() {
  return Kept(State().gameplayPool, PoolIds::GameplayPool);
}
std::shared_ptr<framework::Pool> PoolHolder::MainMenuPool() {
  return Kept(State().mainMenuPool, PoolIds::MainMenuPool);
}
std::shared_ptr<framework::Pool> PoolHolder::SoundsPool() { return Kept(State().soundsPool, PoolIds::SoundsPool); }

bool PoolHolder::TryGetPool(std::string_view poolId, std::shared_ptr<framework::Pool>& pool) {
  auto& created = State().createdPools;
  auto found = created.find(std::string(poolId));
  pool = found == created.end() ? nullptr : found->second;
  return pool != nullptr;
}

std::shared_ptr<framework::Pool> PoolHolder::CreatePool(std::string_view poolId) {
  auto pool = PoolManager().MakePool(poolId);
  State().createdPools[std::string(poolId)] = pool;
  return pool;
}

void PoolHolder::Reset() { State() = HolderState{}; }

}  // namespace quillmoor::foundation
