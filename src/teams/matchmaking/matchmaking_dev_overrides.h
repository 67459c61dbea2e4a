#pragma once
// The developer overrides matchmaking and the battle's sides read live in the one registry,
// `foundation::OverrideDevContentProperties` (held in memory only, set only by the developer
// tools and the battle emulator, all unset in normal play); this header adds the developer menu's
// requests to a running battle.

#include "contracts/settings/enums.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::teams {

using TankScaleData = foundation::TankScaleData;

// The developer menu's requests to the running battle's sides, raised only by the developer
// tools' buttons. The team manager listens between Initialize and Deinitialize.
struct VehiclesTab {
  static framework::MulticastEvent<>& OnCurrentTankKillRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<>& OnOpponentTankKillRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<>& OnOpponentTanksKillRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<>& OnCurrentTankSetLowHPRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<>& OnOpponentTanksSetLowHPRequested() {
    static framework::MulticastEvent<> event;
    return event;
  }
  static framework::MulticastEvent<const TankScaleData&>& OnTankScaleChangeRequested() {
    static framework::MulticastEvent<const TankScaleData&> event;
    return event;
  }
};

}  // namespace quillmoor::teams
