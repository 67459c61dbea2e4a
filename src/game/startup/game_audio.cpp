/*
 * Passes sound and haptic calls on to device objects held inside two wrappers, and ties the
 * wrappers' place in the services container to the life of one GameAudio. Its constructor opens
 * the device, then creates and registers sound, music and haptics; its destructor unregisters
 * them, resets the cached getters, empties the wrappers and closes the device last. An emptied
 * wrapper ignores commands and answers null or false.
 */
#include "game/startup/game_audio.h"

#include "engine/audio/audio_device.h"
#include "engine/core/log.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"

namespace quillmoor::game {

// Once emptied the value is dropped, not remembered: IsSoundEnabled() then answers false whatever
// was set here.
void GameSoundService::SetSoundEnabled(bool enabled) {
  if (manager_) manager_->SetSoundEnabled(enabled);
}

void GameSoundService::SetMusicEnabled(bool enabled) {
  if (manager_) manager_->SetMusicEnabled(enabled);
}

std::shared_ptr<device::IAudioSourceWrapper> GameSoundService::Play(
    const std::shared_ptr<const device::SoundConfig>& config, FinishPlayCallback finishPlayCallback,
    std::string_view callerId) {
  // With no manager the finish callback is dropped without being called, and StopSoundWithFade
  // treats its callback the same way.
  if (!manager_) return nullptr;
  return manager_->Play(config, std::move(finishPlayCallback), callerId);
}

bool GameSoundService::Stop(const std::shared_ptr<device::IAudioSourceWrapper>& wrapper) {
  return manager_ && manager_->Stop(wrapper);
}

void GameSoundService::StopAll() {
  if (manager_) manager_->StopAll();
}

void GameSoundService::StopSoundWithFade(const std::shared_ptr<device::IAudioSourceWrapper>& wrapper,
                                         float fadeDuration, std::function<void()> callback) {
  if (manager_) manager_->StopSoundWithFade(wrapper, fadeDuration, std::move(callback));
}

void GameSoundService::SetBlocked(bool isBlocked, std::string_view reason) {
  if (manager_) manager_->SetBlocked(isBlocked, reason);
}

void GameTapticService::SetTapticEnabled(bool enabled) {
  if (service_) service_->SetTapticEnabled(enabled);
}

void GameTapticService::Play(std::string_view tapticId) {
  if (service_) service_->Play(tapticId);
}

void GameTapticService::Play(device::HapticKind kind) {
  if (service_) service_->Play(kind);
}

void GameTapticService::SetBlocked(bool isBlocked) {
  if (service_) service_->SetBlocked(isBlocked);
}

GameAudio::GameAudio(bool openDevice) {
  // AudioDevice::Open logs its own warning when it fails; the game then plays on silently.
  if (openDevice) device_opened_ = engine::AudioDevice::Open();

  sound_ = std::make_shared<GameSoundService>();
  // The descriptor stays in a member because the destructor hands the same one to RemoveService.
  sound_registration_.emplace(sound_, std::vector<framework::ServiceBinding>{{engine::TypeOf<device::ISoundManager>(),
                                                                              framework::ServiceBindingOptions::None}});
  framework::Services::Container().AddService(*sound_registration_);
  // Registered directly, with no wrapper to empty: a holder that outlives GameAudio keeps this
  // very object.
  music_ = std::make_shared<device::MusicManager>();
  music_registration_.emplace(music_, std::vector<framework::ServiceBinding>{{engine::TypeOf<device::IMusicManager>(),
                                                                              framework::ServiceBindingOptions::None}});
  framework::Services::Container().AddService(*music_registration_);

  // Sound and music are registered by now. An exception leaving the constructor would skip the
  // destructor and leave both in the container, so a failed load is logged and taptic_ stays null.
  try {
    taptic_ = std::make_shared<GameTapticService>(device::TapticServiceSettings::Load());
  } catch (const std::exception& error) {
    engine::LogException(error, "haptics");
  }
  if (taptic_) {
    taptic_registration_.emplace(
        taptic_, std::vector<framework::ServiceBinding>{
                     {engine::TypeOf<device::ITapticService>(), framework::ServiceBindingOptions::None}});
    framework::Services::Container().AddService(*taptic_registration_);
  }
}

GameAudio::~GameAudio() {
  // Holders that keep the services past this point find them silent.
  if (taptic_registration_) framework::Services::Container().RemoveService(*taptic_registration_);
  // Dereferenced unchecked, unlike the haptics one: a finished constructor has filled both
  // descriptors.
  framework::Services::Container().RemoveService(*sound_registration_);
  framework::Services::Container().RemoveService(*music_registration_);
  // The cached getters let go too: the next game's audio is the one its holders must reach.
  foundation::CachedServices::OverrideServicesContainer(std::make_shared<foundation::CachedServicesContainer>());
  if (taptic_) taptic_->Empty();
  // Must come before the device closes, since dropping the manager stops its sounds.
  sound_->Empty();
  if (device_opened_) engine::AudioDevice::Close();
}

}  // namespace quillmoor::game
