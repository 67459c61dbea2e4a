#pragma once
// A vehicle's own sounds: driving, taking damage and exploding.
//
// VehicleSoundConfig is the authored record, content/sounds/vehicles/<name>.json:
//   {"explosion": "tank_explosion", "damage": ["tank_damage_1", "tank_damage_2"], "movement": ["tank_move"]}
// (each sound a config file name or an inline sound record). VehicleSoundData is what one vehicle
// keeps of it for a battle: the driving sound is drawn once, so a vehicle always drives with the same
// clip; the damage sound is drawn anew on every hit. VehicleSoundPlayer (template type
// "VehicleSoundPlayer") keeps at most one driving and one damage sound playing, under the decimal
// text of its own instance id as caller id; it is the controller's sound player (IVehicleSoundPlayer).
// Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/vehicles/controller/vehicle_parts.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/sound/audio_source_wrapper.h"
#include "device/sound/sound_config.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::vehicles {

class VehicleSoundConfig {
 public:
  static constexpr std::string_view DefaultFileName = "Vehicle_Sound_Config";

  // Throws device::SoundException for a malformed record.
  static std::shared_ptr<const VehicleSoundConfig> FromJson(const std::string& assetName, const nlohmann::json& json);
  // content/sounds/vehicles/<name>.json, read once and kept. Throws device::SoundException.
  static std::shared_ptr<const VehicleSoundConfig> Load(std::string_view name);
  static void ClearCache();

  std::shared_ptr<const device::SoundConfig> explosion;
  std::vector<std::shared_ptr<const device::SoundConfig>> damage;
  std::vector<std::shared_ptr<const device::SoundConfig>> movement;
};

struct VehicleSoundData {
  // Draws the driving sound from the config's list (none when the list is empty).
  static VehicleSoundData FromConfig(const VehicleSoundConfig& config);

  std::shared_ptr<const device::SoundConfig> Explosion;
  std::vector<std::shared_ptr<const device::SoundConfig>> Damage;
  std::shared_ptr<const device::SoundConfig> Movement;
};

class VehicleSoundPlayer : public engine::Component, public IVehicleSoundPlayer {
 public:
  VehicleSoundPlayer() = default;
  ~VehicleSoundPlayer() override;

  // The manager (null: silent) must outlive Deinitialize. Sets the caller id from the player's
  // own instance id.
  void Initialize(device::ISoundManager* soundManager, VehicleSoundData vehicleSoundData);
  void Deinitialize();

  // A sound the data lacks plays nothing.
  void StartMoveSound();
  void StopMoveSound();
  void StartDamageSound();
  void StopDamageSound() override;
  void PlayExplosionSound() override;
  void StopAllAffectSounds();

  // The controller's and the flow's calls.
  void StartMovementSound() override { StartMoveSound(); }
  void StopMovementSound() override { StopMoveSound(); }
  void PlayDamageSound() override { StartDamageSound(); }

  const std::string& CallerId() const noexcept { return caller_id_; }
  const VehicleSoundData& SoundData() const noexcept { return data_; }
  const std::shared_ptr<device::IAudioSourceWrapper>& MoveSound() const noexcept { return move_wrapper_; }
  const std::shared_ptr<device::IAudioSourceWrapper>& DamageSound() const noexcept { return damage_wrapper_; }

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  std::shared_ptr<device::IAudioSourceWrapper> Start(
      const std::shared_ptr<const device::SoundConfig>& config,
      std::shared_ptr<device::IAudioSourceWrapper> VehicleSoundPlayer::*slot);
  void StopSlot(std::shared_ptr<device::IAudioSourceWrapper>& slot);

  device::ISoundManager* sound_manager_ = nullptr;
  VehicleSoundData data_;
  std::string caller_id_;
  std::shared_ptr<device::IAudioSourceWrapper> move_wrapper_;
  std::shared_ptr<device::IAudioSourceWrapper> damage_wrapper_;
  // Finish callbacks that outlive the player find it gone.
  std::shared_ptr<VehicleSoundPlayer*> self_ = std::make_shared<VehicleSoundPlayer*>(this);
};

}  // namespace quillmoor::vehicles
