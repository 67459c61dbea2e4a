#pragma once
// The advertising manager until the ad network exists: no ad ever shows, but the locks the flow
// puts on each module are kept as reasons, and the banner counts as shown while it has none. A show
// request is answered at once with the set answer: a rewarded video as one watched to its end
// (Success), every other module NotAvailable, unless told otherwise; with a delayed answer it is held
// until AnswerPending, as a shown ad holds the flow until it is closed.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "contracts/analytics/services.h"
#include "engine/core/object.h"
#include "framework/startup/init_queue_service_attribute.h"

namespace quillmoor::flow {

class AdvertisingManagerStandIn final : public engine::Object, public analytics::IAdvertisingManager {
 public:
  QM_INIT_QUEUE_SERVICE(-200, analytics::IAdvertisingManager);

  void LockAd(analytics::AdModule module, const std::string& reason) override { locks_[module].insert(reason); }
  void UnlockAd(analytics::AdModule module, const std::string& reason) override;
  bool IsAdLocked(analytics::AdModule module) const override;
  std::set<std::string> LockReasons(analytics::AdModule module) const;
  bool IsBannerVisible() const { return !IsAdLocked(analytics::AdModule::Banner); }

  void TryShowAdByModule(analytics::AdModule module, const std::string& placement,
                         AdResultCallback callback) override;
  // The answer to every module but the rewarded video.
  void SetAnswer(analytics::AdActionResultType answer, bool delayed = false) {
    answer_ = answer;
    delayed_ = delayed;
  }
  void SetRewardedVideoAnswer(analytics::AdActionResultType answer) { rewarded_video_answer_ = answer; }
  // Answers the held request, if any; true when one was held.
  bool AnswerPending();
  // Placements asked so far, in order.
  const std::vector<std::string>& RequestedPlacements() const noexcept { return requested_; }

 private:
  std::map<analytics::AdModule, std::set<std::string>> locks_;
  analytics::AdActionResultType answer_ = analytics::AdActionResultType::NotAvailable;
  analytics::AdActionResultType rewarded_video_answer_ = analytics::AdActionResultType::Success;
  analytics::AdActionResultType pending_answer_ = analytics::AdActionResultType::NotAvailable;
  bool delayed_ = false;
  AdResultCallback pending_;
  std::vector<std::string> requested_;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::AdvertisingManagerStandIn, "Quillmoor.Flow", "AdvertisingManagerStandIn");
