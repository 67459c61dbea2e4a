#pragma once
// The device services that the game-service facade hands out; the device subsystem adds their
// operations.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/type_id.h"

namespace quillmoor::device {

class SoundConfig;
class IAudioSourceWrapper;
enum class HapticKind;

// Haptics (device/haptics/taptic_service.h implements it).
class ITapticService {
 public:
  virtual ~ITapticService() = default;
  // The player's vibration switch.
  virtual bool IsTapticEnabled() const = 0;
  virtual void SetTapticEnabled(bool enabled) = 0;
  // Plays the vibration bound to a haptic id when haptics are enabled, not blocked and more
  // than the service's minimum delay has passed since the last one; an id without a binding
  // plays nothing.
  virtual void Play(std::string_view tapticId) = 0;
  virtual void Play(HapticKind kind) = 0;
  virtual void SetBlocked(bool isBlocked) = 0;
};

// Sound effects and music (device/sound/sound_manager.h implements it). A wrapper is the
// handle of one play: passing it back after the sound has left does nothing.
class ISoundManager {
 public:
  using FinishPlayCallback = std::function<void(const std::shared_ptr<IAudioSourceWrapper>&)>;

  virtual ~ISoundManager() = default;
  virtual bool IsSoundEnabled() const = 0;
  virtual void SetSoundEnabled(bool enabled) = 0;
  virtual bool IsMusicEnabled() const = 0;
  virtual void SetMusicEnabled(bool enabled) = 0;
  // Starts a config; the finish callback, when given, gets the wrapper when the sound leaves
  // (ended or stopped) in the manager's next frame step. `callerId` keeps the plays of one
  // config by several owners apart. Throws SoundException for a null config.
  virtual std::shared_ptr<IAudioSourceWrapper> Play(const std::shared_ptr<const SoundConfig>& config,
                                                    FinishPlayCallback finishPlayCallback = {},
                                                    std::string_view callerId = {}) = 0;
  // False when the wrapper is no longer live.
  virtual bool Stop(const std::shared_ptr<IAudioSourceWrapper>& wrapper) = 0;
  virtual void StopAll() = 0;
  // Fades the volume to 0 over `fadeDuration` seconds of unscaled time, then stops it and
  // calls `callback`. A null wrapper does nothing.
  virtual void StopSoundWithFade(const std::shared_ptr<IAudioSourceWrapper>& wrapper, float fadeDuration,
                                 std::function<void()> callback = {}) = 0;
  // Mutes every sound under a reason while blocked.
  virtual void SetBlocked(bool isBlocked, std::string_view reason) = 0;
};
// The menu music's two versions: screens and popups ask for the radio version while they are up,
// each under its own reason, and the normal version comes back once no reason is left.
class IMusicManager {
 public:
  virtual ~IMusicManager() = default;
  // Counts one request under the reason.
  virtual void SwitchToRadioVersion(const std::string& reason) = 0;
  // Removes one request of the reason (none left: nothing).
  virtual void SwitchToNormalVersion(const std::string& reason) = 0;
  virtual bool IsRadioVersion() const = 0;
};
class IPushNotificationService {
 public:
  virtual ~IPushNotificationService() = default;
};
class IRateUsService {
 public:
  virtual ~IRateUsService() = default;
};

}  // namespace quillmoor::device

QM_REGISTER_TYPE(quillmoor::device::ITapticService, "Quillmoor.Device", "ITapticService");
QM_REGISTER_TYPE(quillmoor::device::ISoundManager, "Quillmoor.Device", "ISoundManager");
QM_REGISTER_TYPE(quillmoor::device::IMusicManager, "Quillmoor.Device", "IMusicManager");
QM_REGISTER_TYPE(quillmoor::device::IPushNotificationService, "Quillmoor.Device", "IPushNotificationService");
QM_REGISTER_TYPE(quillmoor::device::IRateUsService, "Quillmoor.Device", "IRateUsService");
