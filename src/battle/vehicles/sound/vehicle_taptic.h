#pragma once
// A vehicle's vibrations: authored entries by haptic id, each optionally with a minimum interval
// between two plays, and ids that play every frame while started (driving). Intervals count the
// unscaled clock; an interval's start time is cleared at the end of the first frame in which it has
// run out, so the next play comes at the earliest in the frame after. Template type
// "VehicleTapticPlayer", field "taptics": [{"type": "tank_move", "useMinPlaybackInterval": true,
// "minPlaybackInterval": 0.3}, ...]. It is the controller's haptics player (IVehicleTapticPlayer).
// Main thread only.

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/vehicles/controller/vehicle_parts.h"
#include "contracts/device/game_service_interfaces.h"
#include "device/haptics/taptic_service.h"
#include "engine/core/same_text.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/updater/updatable.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::vehicles {

// The failure of an id missing from the vehicle's list: "<id> was not set in tank taptics".
using TapticException = device::TapticException;

struct VehicleTapticEntry {
  std::string type;
  bool useMinPlaybackInterval = false;
  float minPlaybackInterval = 0.0f;
};

void to_json(nlohmann::json& json, const VehicleTapticEntry& value);
void from_json(const nlohmann::json& json, VehicleTapticEntry& value);

class VehicleTapticPlayer : public engine::Component, public foundation::IUpdatable, public IVehicleTapticPlayer {
 public:
  static void Describe(engine::ComponentType<VehicleTapticPlayer>& type);

  VehicleTapticPlayer() = default;
  // A copy's kept slots would point into the original's entries; clones come from the registry.
  VehicleTapticPlayer(const VehicleTapticPlayer&) = delete;
  VehicleTapticPlayer& operator=(const VehicleTapticPlayer&) = delete;

  std::vector<VehicleTapticEntry> taptics;

  // `hapticsEnabled` is the presentation setting of the vehicle's actor type. Throws
  // TapticException when two entries share a type. Registers with the updater (null: the game's).
  void Initialize(bool hapticsEnabled, device::ITapticService* tapticService,
                  std::shared_ptr<foundation::IUpdaterService> updater = {});
  void Deinitialize();

  void PlayTaptic(std::string_view type);
  void StartTaptic(std::string_view type);
  void StopTaptic(std::string_view type);

  // The frame's plays of the started ids, then the intervals that ran out; with neither, it rests
  // the frame's call until a start or an interval wakes it.
  void CustomUpdate(float deltaTime) override;

  // The controller's and the flow's calls.
  void Play(const std::string& tapticId) override;
  void StartRepeating(const std::string& tapticId) override { StartTaptic(tapticId); }
  void StopRepeating(const std::string& tapticId) override { StopTaptic(tapticId); }

  bool IsAutoplaying(std::string_view type) const { return autoplaying_.contains(std::string(type)); }
  bool IsIntervalRunning(std::string_view type) const {
    const auto found = dictionary_.find(type);
    return found != dictionary_.end() && !std::isnan(found->second.start);
  }

 protected:
  void OnDestroy() override { Deinitialize(); }

 private:
  // An entry beside its interval's start (NaN while not running), so a play looks its type up once.
  struct Slot {
    VehicleTapticEntry entry;
    double start = std::nan("");
  };
  using Dictionary = std::map<std::string, Slot, std::less<>>;

  // The slot of `type`, through `kept` (the last one found that way), which it then holds. The kept
  // slot is checked inline: the aim plays the same type every frame a vehicle drives.
  [[gnu::always_inline]] Slot& Require(std::string_view type, Dictionary::value_type*& kept) {
    if (kept != nullptr && engine::SameText(kept->first, type)) [[likely]]
      return kept->second;
    return Find(type, kept);
  }
  Slot& Find(std::string_view type, Dictionary::value_type*& kept);
  Slot& Require(std::string_view type) { return Require(type, last_slot_); }
  void PlaySlot(Slot& slot, std::string_view type);
  // Back to the frame's calls after resting from them (nothing started and no interval running).
  void WakeUpdates();

  Dictionary dictionary_;
  // The last slot looked up: a drive plays and starts one type every frame. Nodes of dictionary_
  // stay put until it is replaced, which clears this and play_slot_.
  Dictionary::value_type* last_slot_ = nullptr;
  // The same for Play alone: the aim plays its type every frame a vehicle drives, between the
  // drive's own plays, which would take last_slot_ from it each time.
  Dictionary::value_type* play_slot_ = nullptr;
  // The slots with a minimum interval, so the frame's walk over the intervals looks nothing up.
  std::vector<Slot*> interval_slots_;
  int running_intervals_ = 0;  // slots whose start is not NaN
  // A started id beside its slot, both as the walk over the started ids needs them.
  struct Autoplay {
    std::string type;
    Dictionary::value_type* slot = nullptr;
  };
  // The frame's copy of autoplaying_, kept as it stands until autoplaying_ or dictionary_ change
  // (autoplay_changes_ moves on), so a drive's every frame copies and looks up nothing.
  std::vector<Autoplay> autoplay_copy_;
  std::uint64_t autoplay_changes_ = 1;
  std::uint64_t copied_changes_ = 0;  // autoplay_changes_ when autoplay_copy_ was made
  std::set<std::string, std::less<>> autoplaying_;
  bool haptics_enabled_ = true;
  device::ITapticService* taptic_service_ = nullptr;
  std::shared_ptr<foundation::IUpdaterService> updater_;
  bool resting_ = false;  // rests from updater_'s frame calls
};

// Registers "VehicleSoundPlayer" and "VehicleTapticPlayer".
void RegisterSoundComponents();

}  // namespace quillmoor::vehicles
