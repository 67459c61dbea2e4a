/*
 * Forwards six developer flags to saved preferences: five go to the cheats component, friendly
 * fire to the weapon one. The class holds no state and looks its component up again on each call,
 * so a service that starts or goes away between two calls is noticed by the next.
 */
#include "game/startup/dev_override_saved_flags.h"

#include <memory>

#include "foundation/services/cached_services.h"
#include "settings/saved/common/cheats_prefs.h"
#include "settings/saved/garage/garage_prefs.h"
#include "settings/saved/service/player_prefs_service.h"

namespace quillmoor::game {

using settings::CheatsPrefs;
using settings::ICheatsPrefs;
using settings::IPlayerPrefsService;
using settings::IWeaponPrefs;
using settings::WeaponPrefs;

namespace {

// The service's component when it runs, else one straight over the saved store.
std::shared_ptr<ICheatsPrefs> Cheats() {
  // Both the service and its component are tested: a running service that gives a null component
  // also ends at the fallback, so the callers below dereference the result unchecked.
  if (const auto service = foundation::CachedServices::PlayerPrefs())
    if (auto component = service->Cheats()) return component;
  // Made anew for each call and released by the forwards below at the end of their statement, so
  // nothing can be kept in the object itself.
  return std::make_shared<CheatsPrefs>();
}

std::shared_ptr<IWeaponPrefs> Weapon() {
  if (const auto service = foundation::CachedServices::PlayerPrefs())
    if (auto component = service->Weapon()) return component;
  return std::make_shared<WeaponPrefs>();
}

}  // namespace

bool DevOverrideSavedFlags::IsAdsDisabled() const { return Cheats()->IsAdsDisabled(); }
void DevOverrideSavedFlags::SetIsAdsDisabled(bool value) { Cheats()->SetIsAdsDisabled(value); }
// Empty is a third state beside true and false and passes through both ways unchanged.
std::optional<bool> DevOverrideSavedFlags::CanShowDebugTanks() const { return Cheats()->CanShowDebugTanks(); }
void DevOverrideSavedFlags::SetCanShowDebugTanks(std::optional<bool> value) { Cheats()->SetCanShowDebugTanks(value); }
bool DevOverrideSavedFlags::IsUnlimitedFuel() const { return Cheats()->IsUnlimitedFuel(); }
void DevOverrideSavedFlags::SetIsUnlimitedFuel(bool value) { Cheats()->SetIsUnlimitedFuel(value); }
bool DevOverrideSavedFlags::IsFriendlyFireEnabled() const { return Weapon()->IsFriendlyFireEnabled(); }
void DevOverrideSavedFlags::SetIsFriendlyFireEnabled(bool value) { Weapon()->SetFriendlyFireEnabled(value); }
bool DevOverrideSavedFlags::IsCampaignFortLevelsOverride() const { return Cheats()->IsCampaignFortLevelsOverride(); }
void DevOverrideSavedFlags::SetIsCampaignFortLevelsOverride(bool value) {
  Cheats()->SetIsCampaignFortLevelsOverride(value);
}
bool DevOverrideSavedFlags::IsAllModesAvailable() const { return Cheats()->IsAllModesAvailable(); }
void DevOverrideSavedFlags::SetIsAllModesAvailable(bool value) { Cheats()->SetIsAllModesAvailable(value); }

}  // namespace quillmoor::game
