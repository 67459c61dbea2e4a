/*
 * Applies a pause or resume to the clock, sound and haptics, then tells subscribers. An event
 * subscription held from constructor to destructor sets a flag that blocks later resumes; the flag
 * by itself pauses nothing.
 */
#include "teams/services/game_service.h"

#include "contracts/device/game_service_interfaces.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "foundation/services/cached_services.h"
#include "framework/contracts/module_events.h"
#include "framework/events/event_dispatcher.h"

namespace quillmoor::teams {

GameService::GameService() : engine::Object("GameService") {
  deleted_token_ = framework::EventDispatcher::Subscribe<framework::PrivacyPersonalDataDeletingDetected>(
      [this](const framework::PrivacyPersonalDataDeletingDetected&) { personal_data_deleted_ = true; });
}

GameService::~GameService() {
  // The handler captures this, so a subscription left behind would write to a destroyed object.
  if (deleted_token_) framework::EventDispatcher::Unsubscribe(deleted_token_);
}

void GameService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  onComplete();
}

void GameService::PauseGame(bool isPaused, const std::string& reason) {
  // The data is gone: the game stays stopped for good.
  if (personal_data_deleted_ && !isPaused) return;
  const bool changed = is_game_paused_ != isPaused;
  is_game_paused_ = isPaused;
  // Resuming sets the scale to 1 rather than restoring an earlier value.
  engine::Time::SetTimeScale(isPaused ? 0.0 : 1.0);
  // After SetOutputs its pointers are used as given, and a null one skips that output.
  device::ISoundManager* sound = outputs_set_ ? sound_manager_ : foundation::CachedServices::SoundManager().get();
  device::ITapticService* taptic =
      outputs_set_ ? taptic_service_ : foundation::CachedServices::TapticService().get();
  if (sound != nullptr) sound->SetBlocked(isPaused, reason);
  if (taptic != nullptr) taptic->SetBlocked(isPaused);
  engine::LogWarning("Game is paused due to '" + reason + "'.");
  // Raised last, so handlers already see the new state; repeating the current state reapplies
  // everything above but raises nothing.
  if (changed) on_game_paused_.Raise(isPaused);
}

}  // namespace quillmoor::teams
