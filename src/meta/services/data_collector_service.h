#pragma once
// The least data collector: the player's rank, match count and currencies as the analytics
// events and the reward pools' progress line read them. Main thread only.

#include "contracts/analytics/game_service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "meta/meta_links.h"

namespace quillmoor::meta {

class DataCollectorService final : public engine::Object,
                                   public analytics::IDataCollectorService,
                                   public framework::IInitializableService {
 public:
  // After progression, before the content service whose pools log through it.
  QM_INIT_QUEUE_SERVICE(2999, analytics::IDataCollectorService);

  DataCollectorService() : engine::Object("DataCollectorService") {}
  MetaLinks& Links() noexcept { return links_; }
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override {
    onComplete();
  }
  int PlayerRank() const override;
  int MatchCount() const override;
  int SoftCurrency() const override;
  int HardCurrency() const override;

 private:
  mutable MetaLinks links_;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::DataCollectorService, "Quillmoor.Meta", "DataCollectorService");
