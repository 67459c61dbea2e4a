/*
 * Turns a vehicle's JSON sound description into shared configs and plays its movement, damage and
 * explosion sounds through a sound manager. Load caches parsed configs by name; FromConfig then
 * draws the movement sound one vehicle keeps, while the damage sound is drawn again at each start.
 * Movement and damage each have a slot holding the running play, and both go through Start and
 * StopSlot, so a slot is filled and emptied in one way. Initialize has to supply the manager and
 * the data before a sound can start.
 */
#include "battle/vehicles/sound/vehicle_sound.h"

#include <fstream>
#include <map>

#include "engine/core/content.h"
#include "engine/core/random.h"
#include "engine/scene/serialization.h"

namespace quillmoor::vehicles {
namespace {

std::map<std::string, std::shared_ptr<const VehicleSoundConfig>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const VehicleSoundConfig>, std::less<>> cache;
  return cache;
}

// A missing key gives an empty list, but a null or other non-array value throws. Each entry gets
// its position in its name: the second "damage" entry of asset "tank" is read as "tank.damage[1]".
std::vector<std::shared_ptr<const device::SoundConfig>> ReadList(const std::string& assetName, const char* key,
                                                                 const nlohmann::json& json) {
  std::vector<std::shared_ptr<const device::SoundConfig>> list;
  if (!json.contains(key)) return list;
  const nlohmann::json& entries = json.at(key);
  if (!entries.is_array()) throw device::SoundException(assetName + ": \"" + key + "\" is not a list");
  for (std::size_t i = 0; i < entries.size(); ++i)
    list.push_back(
        device::SoundConfig::FromJsonOrName(assetName + "." + key + "[" + std::to_string(i) + "]", entries[i]));
  return list;
}

}  // namespace

std::shared_ptr<const VehicleSoundConfig> VehicleSoundConfig::FromJson(const std::string& assetName,
                                                                       const nlohmann::json& json) {
  if (!json.is_object()) throw device::SoundException(assetName + ": a vehicle sound config is an object");
  auto config = std::make_shared<VehicleSoundConfig>();
  if (json.contains("explosion") && !json.at("explosion").is_null())
    config->explosion = device::SoundConfig::FromJsonOrName(assetName + ".explosion", json.at("explosion"));
  config->damage = ReadList(assetName, "damage", json);
  config->movement = ReadList(assetName, "movement", json);
  return config;
}

// Failures in finding or reading the file are rethrown as SoundException. Nothing is cached until
// parsing succeeds, so a failed name is read again on the next call.
std::shared_ptr<const VehicleSoundConfig> VehicleSoundConfig::Load(std::string_view name) {
  auto& cache = Cache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  std::filesystem::path file;
  try {
    file = engine::ResolveContentFile("sounds/vehicles", name);
  } catch (const std::exception& error) {
    throw device::SoundException(error.what());
  }
  nlohmann::json json;
  try {
    json = engine::ReadContentJson(file);
  } catch (const engine::ContentError& error) {
    throw device::SoundException(std::string("Vehicle sound config ") + error.what());
  }
  auto config = FromJson(std::string(name), json);
  cache.emplace(std::string(name), config);
  return config;
}

// Configs already handed out stay alive through their shared pointers; only later loads read the
// files again.
void VehicleSoundConfig::ClearCache() { Cache().clear(); }

VehicleSoundData VehicleSoundData::FromConfig(const VehicleSoundConfig& config) {
  VehicleSoundData data;
  data.Explosion = config.explosion;
  data.Damage = config.damage;
  if (!config.movement.empty())
    data.Movement =
        config.movement[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(config.movement.size())))];
  return data;
}

// Finish callbacks reach the player through this shared cell, so one that arrives after
// destruction finds null or an expired pointer and returns.
VehicleSoundPlayer::~VehicleSoundPlayer() { *self_ = nullptr; }

// Call this with both slots empty: a sound still held would later be stopped through the new
// manager.
void VehicleSoundPlayer::Initialize(device::ISoundManager* soundManager, VehicleSoundData vehicleSoundData) {
  sound_manager_ = soundManager;
  data_ = std::move(vehicleSoundData);
  caller_id_ = std::to_string(GetInstanceId());
}

std::shared_ptr<device::IAudioSourceWrapper> VehicleSoundPlayer::Start(
    const std::shared_ptr<const device::SoundConfig>& config,
    std::shared_ptr<device::IAudioSourceWrapper> VehicleSoundPlayer::*slot) {
  if (sound_manager_ == nullptr || !config) return nullptr;
  std::weak_ptr<VehicleSoundPlayer*> self = self_;
  auto wrapper = sound_manager_->Play(
      config,
      [self, slot](const std::shared_ptr<device::IAudioSourceWrapper>& finished) {
        auto player = self.lock();
        if (!player || *player == nullptr) return;
        // Only the play this slot still holds: a later play must not be cleared by an old end.
        auto& held = (*player)->*slot;
        if (held == finished) (*player)->StopSlot(held);
      },
      caller_id_);
  (this->*slot) = wrapper;
  return wrapper;
}

void VehicleSoundPlayer::StopSlot(std::shared_ptr<device::IAudioSourceWrapper>& slot) {
  if (!slot) return;
  // The slot is emptied before Stop, so a finish callback fired from inside Stop no longer matches
  // it and cannot stop the same play twice.
  auto wrapper = std::move(slot);
  slot.reset();
  if (sound_manager_ != nullptr) sound_manager_->Stop(wrapper);
}

// A held play is left running, so repeated calls don't restart the sound.
void VehicleSoundPlayer::StartMoveSound() {
  if (move_wrapper_) return;
  Start(data_.Movement, &VehicleSoundPlayer::move_wrapper_);
}

void VehicleSoundPlayer::StopMoveSound() { StopSlot(move_wrapper_); }

void VehicleSoundPlayer::StartDamageSound() {
  if (damage_wrapper_ || data_.Damage.empty()) return;
  const auto index = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(data_.Damage.size())));
  Start(data_.Damage[index], &VehicleSoundPlayer::damage_wrapper_);
}

void VehicleSoundPlayer::StopDamageSound() { StopSlot(damage_wrapper_); }

// Held in no slot, so Deinitialize does not cut the explosion off.
void VehicleSoundPlayer::PlayExplosionSound() {
  if (sound_manager_ != nullptr && data_.Explosion) sound_manager_->Play(data_.Explosion);
}

void VehicleSoundPlayer::StopAllAffectSounds() {
  StopMoveSound();
  StopDamageSound();
}

void VehicleSoundPlayer::Deinitialize() { StopAllAffectSounds(); }

}  // namespace quillmoor::vehicles
