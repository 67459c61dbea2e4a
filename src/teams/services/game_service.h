#pragma once
// The game's pause: stops the game clock, silences sound and haptics and remembers it. The only
// pause of the shipped flow follows the deletion of the player's personal data, and that pause
// can never be lifted. Start order 350. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "contracts/teams/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "foundation/flow/callback_list.h"
#include "framework/events/event_aggregator.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::device {
class ISoundManager;
class ITapticService;
}  // namespace quillmoor::device

namespace quillmoor::teams {

class GameService final : public engine::Object, public IGameService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(350, IGameService);

  GameService();
  ~GameService() override;

  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;

  bool IsGamePaused() const override { return is_game_paused_; }
  // After the personal-data deletion a resume changes nothing (and logs nothing). Logs the warning
  // "Game is paused due to '<reason>'." on pausing and resuming alike; raises OnGamePaused when
  // the state changes.
  void PauseGame(bool isPaused, const std::string& reason) override;

  int AddOnGamePaused(std::function<void(bool)> handler) { return on_game_paused_.Subscribe(std::move(handler)); }
  void RemoveOnGamePaused(int token) { on_game_paused_.Unsubscribe(token); }

  // Whether the privacy side reported the deletion (the bus event, or this setter).
  bool WasPersonalDataDeleted() const noexcept { return personal_data_deleted_; }
  void SetPersonalDataDeleted() noexcept { personal_data_deleted_ = true; }
  // Where the pause goes; null: the game's services at the time of the pause.
  void SetOutputs(device::ISoundManager* soundManager, device::ITapticService* tapticService) noexcept {
    sound_manager_ = soundManager;
    taptic_service_ = tapticService;
    outputs_set_ = true;
  }

 private:
  bool is_game_paused_ = false;
  bool personal_data_deleted_ = false;
  bool outputs_set_ = false;
  device::ISoundManager* sound_manager_ = nullptr;
  device::ITapticService* taptic_service_ = nullptr;
  foundation::CallbackList<bool> on_game_paused_;
  framework::SubscriptionToken deleted_token_;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::GameService, "Quillmoor.Teams", "GameService");
