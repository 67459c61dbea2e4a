#pragma once
// Covers the screen and pauses the game for good once the privacy service reports that the
// player's personal data was deleted (PrivacyPersonalDataDeletingDetected on the global bus).
// Made by the launcher once every start-up service runs and kept for the whole run; each
// service may be absent, and its step is then skipped. Main thread.

#include <memory>
#include <string>

#include "contracts/device/services.h"
#include "contracts/flow/service_interfaces.h"
#include "framework/events/event_aggregator.h"
#include "contracts/teams/service_interfaces.h"

namespace quillmoor::flow {

class PersonalDataHandler {
 public:
  static constexpr const char* GamePauseReason = "Personal data removed (GDPR)";

  PersonalDataHandler(std::shared_ptr<device::IPrivacyManager> privacyManager,
                      std::shared_ptr<ICrossFadeService> crossFadeService,
                      std::shared_ptr<teams::IGameService> gameService);
  // Leaves the bus: a dropped handler is never called.
  ~PersonalDataHandler();
  PersonalDataHandler(const PersonalDataHandler&) = delete;
  PersonalDataHandler& operator=(const PersonalDataHandler&) = delete;

  const std::shared_ptr<device::IPrivacyManager>& PrivacyManager() const noexcept { return privacy_manager_; }
  const std::shared_ptr<ICrossFadeService>& CrossFadeService() const noexcept { return cross_fade_service_; }
  const std::shared_ptr<teams::IGameService>& GameService() const noexcept { return game_service_; }

 private:
  void HandlePersonalDataDeleted();

  std::shared_ptr<device::IPrivacyManager> privacy_manager_;
  std::shared_ptr<ICrossFadeService> cross_fade_service_;
  std::shared_ptr<teams::IGameService> game_service_;
  framework::SubscriptionToken token_;
};

}  // namespace quillmoor::flow
