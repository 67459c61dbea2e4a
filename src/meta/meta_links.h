#pragma once
// What the meta-game services reach of each other, of the garage, the saved state and the
// settings. Tests set the links; a service started by the game fills each empty link from the
// game's services on first use. All borrowed: the services live for the whole run. Main thread.

#include <memory>
#include <stdexcept>
#include <string>

#include "contracts/analytics/game_service_interfaces.h"
#include "contracts/flow/service_interfaces.h"
#include "contracts/meta/service_interfaces.h"
#include "contracts/settings/external_game_settings_service.h"
#include "contracts/settings/player_prefs_service.h"
#include "contracts/teams/service_interfaces.h"
#include "foundation/localization/i_localization_service.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::meta {

class MetaServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct MetaLinks {
  settings::IPlayerPrefsService* prefs = nullptr;
  settings::IExternalGameSettingsService* settings = nullptr;
  teams::ITanksService* tanks = nullptr;
  teams::ITanksUpgradeService* tanksUpgrade = nullptr;
  teams::IWeaponsService* weapons = nullptr;
  teams::IEquipmentService* equipment = nullptr;
  teams::IInventoryService* inventory = nullptr;
  // Scene components: tests set them; otherwise each use looks them up and keeps nothing.
  flow::ILevelManager* levelManager = nullptr;
  IProgressionService* progression = nullptr;
  IChestService* chests = nullptr;
  IBoostersService* boosters = nullptr;
  IBoostersProgressService* boostersProgress = nullptr;
  IChargesService* charges = nullptr;
  IContentService* content = nullptr;
  foundation::IUpdaterService* updater = nullptr;
  // Null without a localization service: names then read as their localization keys.
  foundation::ILocalizationService* localization = nullptr;
  // May stay null: the pools' progress line then says so.
  analytics::IDataCollectorService* dataCollector = nullptr;

  // Fills the empty links from the game's services (those not started yet stay empty).
  void Resolve();

  // The link, resolved; throws MetaServiceException naming `what` while it is missing.
  template <class T>
  T& Require(T* MetaLinks::*member, const char* what) {
    if (this->*member == nullptr) Resolve();
    if (this->*member == nullptr) throw MetaServiceException(std::string("Meta service not available: ") + what);
    return *(this->*member);
  }
  // A saved-state component; throws MetaServiceException naming `what` while it is missing.
  template <class T>
  T& Prefs(std::shared_ptr<T> (settings::IPlayerPrefsService::*getter)() const, const char* what) {
    auto& service = Require(&MetaLinks::prefs, "saved state");
    auto component = (service.*getter)();
    if (!component) throw MetaServiceException(std::string("Saved state not available: ") + what);
    return *component;
  }
  void ApplyNewColorScheme(const std::string& colorSchemeId);
  // The updater, or null; `keep` holds a looked-up one for the caller's use.
  foundation::IUpdaterService* Updater(std::shared_ptr<foundation::IUpdaterService>& keep);
  // The localized term, or the key itself without a localization service.
  std::string Localize(const std::string& key);
  std::string Localize(const std::string& key, const std::vector<std::string>& parameters);
};

// The links the game's meta services share (tests replace them through their services' Links()).
MetaLinks& SharedMetaLinks();

}  // namespace quillmoor::meta
