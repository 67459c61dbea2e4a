#pragma once
// The least tournament service: a battle's points go straight into the saved tournament points
// (there is no running tournament to hold them back yet). No tournament timer runs yet, so no
// tournament has started and the result chains pass by its screen. Queued with the meta services.

#include <memory>

#include "contracts/meta/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::settings {
class ITournamentPrefs;
}

namespace quillmoor::meta {

class TournamentService final : public engine::Object,
                                public ITournamentService,
                                public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(5000, ITournamentService);
  TournamentService() : engine::Object("TournamentService") {}
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override {
    if (onComplete) onComplete();
  }
  // Throws std::invalid_argument for negative points; std::logic_error without saved state.
  void AddPointsDelayed(int points) override;
  bool HasStarted() const override { return false; }
  // 0 without saved state.
  int PointsCount() const override;
  // Null: the saved prefs (tests set their own).
  std::shared_ptr<settings::ITournamentPrefs> Prefs;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::TournamentService, "Quillmoor.Meta", "TournamentService");
