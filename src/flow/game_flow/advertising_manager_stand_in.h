#pragma once
// The advertising manager until the ad network exists: no ad ever shows, but the locks the flow
// puts on each module are kept as reasons, and the banner counts as shown while it has none.

#include <map>
#include <set>
#include <string>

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

 private:
  std::map<analytics::AdModule, std::set<std::string>> locks_;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::AdvertisingManagerStandIn, "Quillmoor.Flow", "AdvertisingManagerStandIn");
