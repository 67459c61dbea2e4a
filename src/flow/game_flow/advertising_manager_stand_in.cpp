/*
 * Keeps the lock reasons of each ad module and answers show requests with preset results, at once
 * or when AnswerPending is called.
 */
#include "flow/game_flow/advertising_manager_stand_in.h"

#include "engine/core/log.h"

namespace quillmoor::flow {

void AdvertisingManagerStandIn::UnlockAd(analytics::AdModule module, const std::string& reason) {
  auto found = locks_.find(module);
  if (found == locks_.end()) return;
  found->second.erase(reason);
  // IsAdLocked only looks for the key, so an empty set must not stay behind. A module locked for
  // "a" and "b" stays locked after "a" is removed.
  if (found->second.empty()) locks_.erase(found);
}

bool AdvertisingManagerStandIn::IsAdLocked(analytics::AdModule module) const { return locks_.contains(module); }

std::set<std::string> AdvertisingManagerStandIn::LockReasons(analytics::AdModule module) const {
  auto found = locks_.find(module);
  return found == locks_.end() ? std::set<std::string>() : found->second;
}

void AdvertisingManagerStandIn::TryShowAdByModule(analytics::AdModule module, const std::string& placement,
                                                  AdResultCallback callback) {
  requested_.push_back(placement);
  engine::LogInfo("Ad requested: " + engine::EnumToString(module) + " \"" + placement + "\"");
  const auto answer = module == analytics::AdModule::RewardedVideo ? rewarded_video_answer_ : answer_;
  if (delayed_) {
    pending_ = std::move(callback);
    // Fixed at request time: a later SetAnswer does not change a held request.
    pending_answer_ = answer;
    return;
  }
  if (callback) callback(answer);
}

bool AdvertisingManagerStandIn::AnswerPending() {
  if (!pending_) return false;
  // Taken out and cleared before the call, so a delayed request made inside the callback is kept
  // for the next AnswerPending.
  auto callback = std::move(pending_);
  pending_ = nullptr;
  callback(pending_answer_);
  return true;
}

}  // namespace quillmoor::flow
