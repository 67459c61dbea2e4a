#include "battle/vehicles/sound/vehicle_taptic.h"

#include <cmath>

#include <algorithm>

#include "battle/vehicles/sound/vehicle_sound.h"
#include "engine/core/time.h"
#include "foundation/services/cached_services.h"

namespace quillmoor::vehicles {

void to_json(nlohmann::json& json, const VehicleTapticEntry& value) {
  json = {{"type", value.type},
          {"useMinPlaybackInterval", value.useMinPlaybackInterval},
          {"minPlaybackInterval", value.minPlaybackInterval}};
}

void from_json(const nlohmann::json& json, VehicleTapticEntry& value) {
  value.type = json.value("type", std::string());
  value.useMinPlaybackInterval = json.value("useMinPlaybackInterval", false);
  value.minPlaybackInterval = json.value("minPlaybackInterval", 0.0f);
}

void VehicleTapticPlayer::Describe(engine::ComponentType<VehicleTapticPlayer>& type) {
  type.Field("taptics", &VehicleTapticPlayer::taptics);
}

void VehicleTapticPlayer::Initialize(bool hapticsEnabled, device::ITapticService* tapticService,
                                     std::shared_ptr<foundation::IUpdaterService> updater) {
  Dictionary dictionary;
  for (const VehicleTapticEntry& entry : taptics)
    if (!dictionary.emplace(entry.type, Slot{entry}).second)
      throw TapticException(entry.type + " is set twice in tank taptics");
  Deinitialize();
  last_slot_ = nullptr;
  play_slot_ = nullptr;
  interval_slots_.clear();
  dictionary_ = std::move(dictionary);
  ++autoplay_changes_;  // the kept copy's slots were the old list's
  for (auto& [type, slot] : dictionary_)
    if (slot.entry.useMinPlaybackInterval) interval_slots_.push_back(&slot);
  haptics_enabled_ = hapticsEnabled;
  taptic_service_ = tapticService;
  updater_ = updater ? std::move(updater) : foundation::CachedServices::Updater();
  if (updater_) {
    auto self = std::dynamic_pointer_cast<VehicleTapticPlayer>(shared_from_this());
    updater_->Register(self);
  }
}

void VehicleTapticPlayer::Deinitialize() {
  if (updater_) {
    auto self = std::dynamic_pointer_cast<VehicleTapticPlayer>(weak_from_this().lock());
    if (self) updater_->Unregister(self);
    updater_.reset();
  }
  resting_ = false;
  for (auto& [type, slot] : dictionary_) slot.start = std::nan("");
  running_intervals_ = 0;
  if (!autoplaying_.empty()) ++autoplay_changes_;
  autoplaying_.clear();
}

VehicleTapticPlayer::Slot& VehicleTapticPlayer::Find(std::string_view type, Dictionary::value_type*& kept) {
  auto found = dictionary_.find(type);
  if (found == dictionary_.end()) throw TapticException(std::string(type) + " was not set in tank taptics");
  kept = &*found;
  return found->second;
}

void VehicleTapticPlayer::PlayTaptic(std::string_view type) {
  if (!haptics_enabled_) return;
  PlaySlot(Require(type), type);
}

void VehicleTapticPlayer::Play(const std::string& tapticId) {
  if (!haptics_enabled_) return;
  PlaySlot(Require(tapticId, play_slot_), tapticId);
}

void VehicleTapticPlayer::PlaySlot(Slot& slot, std::string_view type) {
  if (!std::isnan(slot.start)) return;
  if (taptic_service_ != nullptr) taptic_service_->Play(type);
  if (slot.entry.useMinPlaybackInterval) {
    // Not running (checked above), so this starts one.
    slot.start = engine::Time::GetUnscaledTime();
    ++running_intervals_;
    WakeUpdates();
  }
}

void VehicleTapticPlayer::WakeUpdates() {
  if (!resting_) return;
  resting_ = false;
  if (updater_) updater_->Wake(static_cast<foundation::IUpdatable*>(this));
}

void VehicleTapticPlayer::StartTaptic(std::string_view type) {
  if (autoplaying_.insert(Require(type).entry.type).second) {
    ++autoplay_changes_;
    WakeUpdates();
  }
}

void VehicleTapticPlayer::StopTaptic(std::string_view type) {
  if (autoplaying_.erase(Require(type).entry.type) > 0) ++autoplay_changes_;
}

void VehicleTapticPlayer::CustomUpdate(float) {
  if (!autoplaying_.empty()) {
    // A copy: a throwing play or a stop from the service must not disturb the walk. Taken out of
    // the member while in use, so a play that comes back here gets a list of its own (the taken
    // member is empty, which tells it to copy afresh).
    std::vector<Autoplay> autoplaying = std::move(autoplay_copy_);
    std::uint64_t copied = copied_changes_;
    if (copied != autoplay_changes_ || autoplaying.size() != autoplaying_.size()) {
      autoplaying.clear();
      for (const std::string& type : autoplaying_) {
        const auto found = dictionary_.find(type);
        autoplaying.push_back({type, found != dictionary_.end() ? &*found : nullptr});
      }
      copied = autoplay_changes_;
    }
    for (const Autoplay& autoplay : autoplaying) {
      // A play that started, stopped or replaced the list leaves the rest to the look-up by name.
      if (autoplay_changes_ != copied || !haptics_enabled_ || autoplay.slot == nullptr) {
        PlayTaptic(autoplay.type);
        continue;
      }
      last_slot_ = autoplay.slot;  // as the look-up by name leaves it
      PlaySlot(autoplay.slot->second, autoplay.type);
    }
    autoplay_copy_ = std::move(autoplaying);
    copied_changes_ = copied;
  }
  if (running_intervals_ == 0) {
    // Nothing to do until a start or an interval's play, which wake the call again.
    if (autoplaying_.empty() && updater_ && !resting_) {
      resting_ = true;
      updater_->Rest(static_cast<foundation::IUpdatable*>(this));
    }
    return;
  }
  const double now = engine::Time::GetUnscaledTime();
  // An interval that ran out keeps its entry, marked not running: the next play of the type
  // writes its time again without a new entry.
  for (Slot* slot : interval_slots_) {
    if (std::isnan(slot->start)) continue;
    if (now - slot->start >= static_cast<double>(slot->entry.minPlaybackInterval)) {
      slot->start = std::nan("");
      --running_intervals_;
    }
  }
}

void RegisterSoundComponents() {
  engine::ComponentRegistry::Register<VehicleSoundPlayer>("VehicleSoundPlayer");
  engine::ComponentRegistry::Register<VehicleTapticPlayer>("VehicleTapticPlayer");
}

}  // namespace quillmoor::vehicles
