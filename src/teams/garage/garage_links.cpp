#include "teams/garage/garage_links.h"

#include "foundation/services/cached_services.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::teams {

void GarageLinks::Resolve() {
  using foundation::CachedServices;
  if (auto prefs = CachedServices::PlayerPrefs()) {
    foundation::FillLink(tankPrefs, [&] { return prefs->Tank(); });
    foundation::FillLink(commanderPrefs, [&] { return prefs->Commander(); });
    foundation::FillLink(weaponPrefs, [&] { return prefs->Weapon(); });
    foundation::FillLink(inventoryPrefs, [&] { return prefs->InventoryPrefs(); });
    foundation::FillLink(cheatsPrefs, [&] { return prefs->Cheats(); });
    foundation::FillLink(softCurrency, [&] { return prefs->SoftCurrency(); });
  }
  foundation::FillLink(settings, [] { return CachedServices::ExternalGameSettingsService(); });
  foundation::FillLink(inventory, [] { return CachedServices::InventoryService(); });
  foundation::FillLink(weapons, [] { return CachedServices::Weapons(); });
  foundation::FillLink(equipment, [] { return CachedServices::EquipmentService(); });
  foundation::FillLink(commanders, [] { return CachedServices::CommandersService(); });
  foundation::FillLink(tanks, [] { return CachedServices::Tanks(); });
  foundation::FillLink(tanksUpgrade, [] { return CachedServices::TanksUpgrade(); });
  foundation::FillLink(bonuses, [] { return CachedServices::BonusesService(); });
  foundation::FillLink(power, [] { return CachedServices::PowerService(); });
  foundation::FillLink(analytics, [] { return CachedServices::CustomAnalyticsService(); });
}

}  // namespace quillmoor::teams
