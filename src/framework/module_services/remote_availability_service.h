#pragma once
// A start-up step that stops the start when the remote A/B data switches the application off:
// a popup without buttons stays up and the queue receives Failed. Without an A/B test service
// the data's code defaults hold, and those let the application run.

#include <string_view>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::framework {

class RemoteAvailabilityService : public engine::Object, public IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(3);

  static constexpr std::string_view PopupTitle = "Error";
  static constexpr std::string_view PopupMessage = "Sorry, this game is unavailable in your country";

  void InitializeService(IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::RemoteAvailabilityService, "Quillmoor.Framework", "RemoteAvailabilityService");
