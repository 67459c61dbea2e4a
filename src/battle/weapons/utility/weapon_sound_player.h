#pragma once
// A weapon's own sound: one config ("config", a sound config name) or, with "multiSound", a
// random one of "configs", played through the weapon's sound manager when the weapon is
// initialised ("activateOnInit", default true) and, with "stopOnDeinit", stopped when it is torn
// down (at once, or faded over "fadeDuration" seconds with "stopWithFade"). Operations
// "PlaySound" and "StopSounds". No sound manager (headless): plays nothing. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::device {
class IAudioSourceWrapper;
class SoundConfig;
}  // namespace quillmoor::device

namespace quillmoor::weapons {

class WeaponSoundPlayer : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<WeaponSoundPlayer>& type);

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void PlaySound();
  void StopSounds();
  // Editor validation: keeps only the form that multiSound uses.
  void OnMultiSoundChanged();

  const std::vector<std::shared_ptr<device::IAudioSourceWrapper>>& PlayedSounds() const noexcept {
    return played_sounds_;
  }

  bool multiSound = false;
  std::string config;
  std::vector<std::string> configs;
  bool activateOnInit = true;
  bool stopOnDeinit = false;
  bool stopWithFade = false;
  float fadeDuration = 0.0f;

 private:
  std::shared_ptr<device::IAudioSourceWrapper> PlaySingleSound();
  std::shared_ptr<device::IAudioSourceWrapper> PlayRandomSound();
  std::string WeaponId() const;

  device::ISoundManager* sound_manager_ = nullptr;
  std::vector<std::shared_ptr<device::IAudioSourceWrapper>> played_sounds_;
};

void RegisterWeaponSoundComponents();

}  // namespace quillmoor::weapons
