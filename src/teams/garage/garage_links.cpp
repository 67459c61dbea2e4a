#include "teams/garage/garage_links.h"

#include "foundation/services/cached_services.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::teams {

namespace {

template <class T, class Getter>
void Fill(T*& link, Getter getter) {
  if (link != nullptr) return;
  if (auto service = getter()) link = service.get();
}

}  // namespace

void GarageLinks::Resolve() {
  using foundation::CachedServices;
  if (auto prefs = CachedServices::PlayerPrefs()) {
    Fill(tankPrefs, [&] { return prefs->Tank(); });
    Fill(commanderPrefs, [&] { return prefs->Commander(); });
    Fill(weaponPrefs, [&] { return prefs->Weapon(); });
    Fill(inventoryPrefs, [&] { return prefs->InventoryPrefs(); });
    Fill(cheatsPrefs, [&] { return prefs->Cheats(); });
    Fill(softCurrency, [&] { return prefs->SoftCurrency(); });
  }
  Fill(settings, [] { return CachedServices::ExternalGameSettingsService(); });
  Fill(inventory, [] { return CachedServices::InventoryService(); });
  Fill(weapons, [] { return CachedServices::Weapons(); });
  Fill(equipment, [] { return CachedServices::EquipmentService(); });
  Fill(commanders, [] { return CachedServices::CommandersService(); });
  Fill(tanks, [] { return CachedServices::Tanks(); });
  Fill(tanksUpgrade, [] { return CachedServices::TanksUpgrade(); });
  Fill(bonuses, [] { return CachedServices::BonusesService(); });
  Fill(power, [] { return CachedServices::PowerService(); });
  Fill(analytics, [] { return CachedServices::CustomAnalyticsService(); });
}

}  // namespace quillmoor::teams
