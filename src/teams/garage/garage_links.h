#pragma once
// What the garage services reach of each other, of the saved state and of the settings. Tests
// set the links; a service started by the game fills each empty link from the game's services
// on first use. All borrowed: the services live for the whole run. Main thread only.

#include <stdexcept>
#include <string>

#include "contracts/analytics/game_service_interfaces.h"
#include "contracts/teams/service_interfaces.h"

namespace quillmoor::settings {
class ITankPrefs;
class ICommanderPrefs;
class IWeaponPrefs;
class IInventoryPrefs;
class ICheatsPrefs;
class ICurrencyPrefs;
class IExternalGameSettingsService;
}  // namespace quillmoor::settings

namespace quillmoor::teams {

class TanksServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class TanksUpgradeServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class WeaponsServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};
class WeaponsUpgradeServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GarageLinks {
  settings::ITankPrefs* tankPrefs = nullptr;
  settings::ICommanderPrefs* commanderPrefs = nullptr;
  settings::IWeaponPrefs* weaponPrefs = nullptr;
  settings::IInventoryPrefs* inventoryPrefs = nullptr;
  settings::ICheatsPrefs* cheatsPrefs = nullptr;
  settings::ICurrencyPrefs* softCurrency = nullptr;
  settings::IExternalGameSettingsService* settings = nullptr;
  IInventoryService* inventory = nullptr;
  IWeaponsService* weapons = nullptr;
  IEquipmentService* equipment = nullptr;
  ICommandersService* commanders = nullptr;
  ITanksService* tanks = nullptr;
  ITanksUpgradeService* tanksUpgrade = nullptr;
  IBonusesService* bonuses = nullptr;
  IPowerService* power = nullptr;
  // May stay null: events are then only logged.
  analytics::ICustomAnalyticsService* analytics = nullptr;

  // Fills the empty links from the game's services (those not started yet stay empty).
  void Resolve();
  // For a service starting again (a second game start in one process, as tests do): the links
  // this filled earlier point into the earlier start's saved state, which the prefs service
  // rebuilds on its own start, so they are dropped and filled afresh. Links a test set stay.
  void ResolveAfresh();

  // Which links Resolve filled (bit per link, in declaration order).
  unsigned resolvedLinks = 0;

  // The link, resolved; throws TanksServiceException naming `what` while it is missing.
  template <class T>
  T& Require(T* GarageLinks::*member, const char* what) {
    if (this->*member == nullptr) Resolve();
    if (this->*member == nullptr) throw TanksServiceException(std::string("Garage service not available: ") + what);
    return *(this->*member);
  }
};

}  // namespace quillmoor::teams
