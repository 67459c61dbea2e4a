/*
 * Ties a bus subscription to the object's lifetime: the constructor subscribes, the destructor
 * unsubscribes, and the event in between fades the screen and then pauses the game. The privacy
 * manager is only held and handed out; the reaction does not use it.
 */
#include "flow/startup/personal_data_handler.h"

#include "framework/contracts/module_events.h"
#include "framework/events/event_dispatcher.h"

namespace quillmoor::flow {

PersonalDataHandler::PersonalDataHandler(std::shared_ptr<device::IPrivacyManager> privacyManager,
                                         std::shared_ptr<ICrossFadeService> crossFadeService,
                                         std::shared_ptr<teams::IGameService> gameService)
    : privacy_manager_(std::move(privacyManager)),
      cross_fade_service_(std::move(crossFadeService)),
      game_service_(std::move(gameService)) {
  // The callback captures this, which is why the class cannot be copied and must unsubscribe
  // before it goes.
  token_ = framework::EventDispatcher::Subscribe<framework::PrivacyPersonalDataDeletingDetected>(
      [this](const framework::PrivacyPersonalDataDeletingDetected&) { HandlePersonalDataDeleted(); });
}

PersonalDataHandler::~PersonalDataHandler() {
  if (token_) framework::EventDispatcher::Unsubscribe(token_);
}

void PersonalDataHandler::HandlePersonalDataDeleted() {
  if (cross_fade_service_) cross_fade_service_->FadeInForced(std::nullopt);
  if (game_service_) game_service_->PauseGame(true, GamePauseReason);
}

}  // namespace quillmoor::flow
