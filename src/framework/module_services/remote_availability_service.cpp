/*
 * Decides at start-up whether the application may go on, from one flag in the A/B test data. A
 * call runs at most one of its two callbacks, before it returns: the error one after a refusal,
 * otherwise the completion one.
 */
#include "framework/module_services/remote_availability_service.h"

#include <string>

#include "contracts/analytics/services.h"
#include "framework/container/service_provider_extensions.h"
#include "framework/container/services.h"
#include "framework/contracts/remote_availability_ab_test_data.h"
#include "framework/logging/custom_debug.h"
#include "framework/startup/init_queue_service_types.h"

namespace quillmoor::framework {

QM_REGISTER_INIT_QUEUE_SERVICE(RemoteAvailabilityService);

void RemoteAvailabilityService::InitializeService(IServiceContainer& container, CompleteCallback onCompleteCallback,
                                                  ErrorCallback onErrorCallback) {
  if (auto abTests = GetService<analytics::IAbTestService>(container)) {
    const auto data = abTests->GetTestData<RemoteAvailabilityAbTestData>();
    // Null data does not block the start; it falls through to completion just as a missing test
    // service does.
    if (data && !data->IsApplicationEnabled) {
      if (auto popups = Services::SystemPopupService())
        popups->ShowPopupWithoutButtons(std::string(PopupTitle), std::string(PopupMessage));
      CustomDebug::LogError("Application is not allowed to run", this);
      if (onErrorCallback) onErrorCallback(this, InitializationStatus::Failed);
      // Without this return a refused start would also report completion.
      return;
    }
  }
  CustomDebug::Log("Application is allowed to run", this);
  if (onCompleteCallback) onCompleteCallback();
}

}  // namespace quillmoor::framework
