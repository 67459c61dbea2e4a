#pragma once
// The game's sound and haptics. A windowed run opens the sound device; a headless run, or a device
// that will not open (one logged warning), keeps the silent back end, where every sound still keeps
// time on the game clock. It also makes the game's one sound manager and haptics service and
// registers them, with the music manager, in the services container, so every scene reaches them through
// foundation::CachedServices::SoundManager() and TapticService(). Closing stops every sound, empties
// both services (they answer as silent from then on, for holders that outlive the game) and closes
// the device it opened. Main thread only; one at a time.

#include <memory>
#include <optional>
#include <string_view>

#include "contracts/device/game_service_interfaces.h"
#include "device/haptics/taptic_service.h"
#include "device/sound/music_manager.h"
#include "device/sound/sound_manager.h"
#include "engine/core/object.h"
#include "framework/container/service_descriptor.h"

namespace quillmoor::game {

// The sound manager as a service of the container (whose services are engine objects).
class GameSoundService final : public engine::Object, public device::ISoundManager {
 public:
  GameSoundService() : engine::Object("SoundManager") { manager_.emplace(); }

  // Null once emptied.
  device::SoundManager* Manager() noexcept { return manager_ ? &*manager_ : nullptr; }
  // Stops every sound and drops the manager.
  void Empty() noexcept { manager_.reset(); }

  bool IsSoundEnabled() const override { return manager_ && manager_->IsSoundEnabled(); }
  void SetSoundEnabled(bool enabled) override;
  bool IsMusicEnabled() const override { return manager_ && manager_->IsMusicEnabled(); }
  void SetMusicEnabled(bool enabled) override;
  // Null once emptied.
  std::shared_ptr<device::IAudioSourceWrapper> Play(const std::shared_ptr<const device::SoundConfig>& config,
                                                    FinishPlayCallback finishPlayCallback = {},
                                                    std::string_view callerId = {}) override;
  bool Stop(const std::shared_ptr<device::IAudioSourceWrapper>& wrapper) override;
  void StopAll() override;
  void StopSoundWithFade(const std::shared_ptr<device::IAudioSourceWrapper>& wrapper, float fadeDuration,
                         std::function<void()> callback = {}) override;
  void SetBlocked(bool isBlocked, std::string_view reason) override;

 private:
  std::optional<device::SoundManager> manager_;
};

// The haptics service as a service of the container.
class GameTapticService final : public engine::Object, public device::ITapticService {
 public:
  explicit GameTapticService(device::TapticServiceSettings settings)
      : engine::Object("TapticService"), service_(std::make_unique<device::TapticService>(std::move(settings))) {}

  // Null once emptied.
  device::TapticService* Service() noexcept { return service_.get(); }
  void Empty() noexcept { service_.reset(); }

  bool IsTapticEnabled() const override { return service_ && service_->IsTapticEnabled(); }
  void SetTapticEnabled(bool enabled) override;
  void Play(std::string_view tapticId) override;
  void Play(device::HapticKind kind) override;
  void SetBlocked(bool isBlocked) override;

 private:
  std::unique_ptr<device::TapticService> service_;
};

class GameAudio {
 public:
  // `openDevice`: the run has a window. The haptic bindings come from the content's
  // settings/Common/TapticService.json; without a readable one (logged) the game has no haptics
  // service. Call after the application has started and the content root is set.
  explicit GameAudio(bool openDevice);
  ~GameAudio();
  GameAudio(const GameAudio&) = delete;
  GameAudio& operator=(const GameAudio&) = delete;

  // Whether this run plays on the sound device (else silently on the clock).
  bool IsDeviceOpen() const noexcept { return device_opened_; }
  device::SoundManager& SoundManager() const { return *sound_->Manager(); }
  // Null without haptic bindings.
  device::TapticService* TapticService() const { return taptic_ ? taptic_->Service() : nullptr; }

 private:
  std::shared_ptr<GameSoundService> sound_;
  std::shared_ptr<GameTapticService> taptic_;
  std::shared_ptr<device::MusicManager> music_;
  std::optional<framework::ServiceDescriptor> sound_registration_;
  std::optional<framework::ServiceDescriptor> music_registration_;
  std::optional<framework::ServiceDescriptor> taptic_registration_;
  bool device_opened_ = false;
};

}  // namespace quillmoor::game
