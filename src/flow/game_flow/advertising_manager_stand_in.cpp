#include "flow/game_flow/advertising_manager_stand_in.h"

namespace quillmoor::flow {

void AdvertisingManagerStandIn::UnlockAd(analytics::AdModule module, const std::string& reason) {
  auto found = locks_.find(module);
  if (found == locks_.end()) return;
  found->second.erase(reason);
  if (found->second.empty()) locks_.erase(found);
}

bool AdvertisingManagerStandIn::IsAdLocked(analytics::AdModule module) const { return locks_.contains(module); }

std::set<std::string> AdvertisingManagerStandIn::LockReasons(analytics::AdModule module) const {
  auto found = locks_.find(module);
  return found == locks_.end() ? std::set<std::string>() : found->second;
}

}  // namespace quillmoor::flow
