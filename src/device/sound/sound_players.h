#pragma once
// Components that play sounds without handling wrappers themselves.
//
// SoundConfigsPlayer plays by text key from a table of interchangeable configs (one drawn at
// random per play) and can keep one started sound per key; subclasses fill the table from
// their own authored lists. SoundPlayer plays one authored config; scene file type
// "SoundPlayer", field "config" (a config file name, or an inline config record).
// Main thread only.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/device/game_service_interfaces.h"
#include "device/sound/audio_source_wrapper.h"
#include "device/sound/sound_config.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::device {

class SoundConfigsPlayer : public engine::Component {
 public:
  using SoundsDictionary = std::map<std::string, std::vector<std::shared_ptr<const SoundConfig>>, std::less<>>;

  // Keeps the manager and forgets the started sounds.
  virtual void Initialize(ISoundManager* soundManager);
  // Stops the sounds started with StartSound and forgets them; the manager stays.
  virtual void Deinitialize();

  void SetSoundsDictionary(SoundsDictionary dictionary) { sound_configs_ = std::move(dictionary); }
  const SoundsDictionary& GetSoundsDictionary() const noexcept { return sound_configs_; }

  // Plays a random config of the key once. Throws SoundException "Sound with key <id> was
  // not set in SoundConfigsPlayer" for an unknown key (an empty list: the manager's null
  // config error).
  std::shared_ptr<IAudioSourceWrapper> PlaySound(std::string_view soundId,
                                                 ISoundManager::FinishPlayCallback finishPlayCallback = {});
  // Starts one config of the key unless the key is already started (until StopSound).
  void StartSound(std::string_view soundId);
  void StopSound(std::string_view soundId);
  void StopAllSounds();

 protected:
  ISoundManager* GetSoundManager() const noexcept { return sound_manager_; }
  const std::shared_ptr<const SoundConfig>& Pick(std::string_view soundId) const;

 private:
  SoundsDictionary sound_configs_;
  std::map<std::string, std::shared_ptr<IAudioSourceWrapper>, std::less<>> wrappers_;
  ISoundManager* sound_manager_ = nullptr;
};

class SoundPlayer : public engine::Component {
 public:
  static void Describe(engine::ComponentType<SoundPlayer>& type);

  void Initialize(ISoundManager* soundManager) { sound_manager_ = soundManager; }
  void SetSoundManager(ISoundManager* soundManager) { sound_manager_ = soundManager; }
  void SetConfig(std::shared_ptr<const SoundConfig> config) { config_ = std::move(config); }
  // The authored config, read from the "config" field on first use (null when none).
  const std::shared_ptr<const SoundConfig>& GetConfig();

  // Plays the config through the manager and keeps the wrapper. Without a manager: a logged
  // error and nothing.
  void PlaySound();
  // Stops the kept wrapper, when there is one.
  void StopSound();
  const std::shared_ptr<IAudioSourceWrapper>& GetAudioSourceWrapper() const noexcept { return wrapper_; }

 private:
  nlohmann::json config_field_;
  std::shared_ptr<const SoundConfig> config_;
  std::shared_ptr<IAudioSourceWrapper> wrapper_;
  ISoundManager* sound_manager_ = nullptr;
};

// Registers "SoundPlayer".
void RegisterSoundComponents();

}  // namespace quillmoor::device
