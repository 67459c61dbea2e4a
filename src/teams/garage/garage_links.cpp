/*
 * Fills the links of a GarageLinks from CachedServices and remembers which ones it filled. Resolve
 * notes the empty links, fills them and marks those that went from null to set; ResolveAfresh
 * clears only the marked ones and resolves again, so a link set by other code survives a restart.
 * The marks are bits of resolvedLinks, numbered by the visiting order of ForEachLink.
 */
#include "teams/garage/garage_links.h"

#include "foundation/services/cached_services.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::teams {

namespace {

void FillFromServices(GarageLinks& links) {
  using foundation::CachedServices;
  // Without player prefs these six links stay as they are, and a later Resolve can still fill
  // them.
  if (auto prefs = CachedServices::PlayerPrefs()) {
    foundation::FillLink(links.tankPrefs, [&] { return prefs->Tank(); });
    foundation::FillLink(links.commanderPrefs, [&] { return prefs->Commander(); });
    foundation::FillLink(links.weaponPrefs, [&] { return prefs->Weapon(); });
    foundation::FillLink(links.inventoryPrefs, [&] { return prefs->InventoryPrefs(); });
    foundation::FillLink(links.cheatsPrefs, [&] { return prefs->Cheats(); });
    foundation::FillLink(links.softCurrency, [&] { return prefs->SoftCurrency(); });
  }
  foundation::FillLink(links.settings, [] { return CachedServices::ExternalGameSettingsService(); });
  foundation::FillLink(links.inventory, [] { return CachedServices::InventoryService(); });
  foundation::FillLink(links.weapons, [] { return CachedServices::Weapons(); });
  foundation::FillLink(links.equipment, [] { return CachedServices::EquipmentService(); });
  foundation::FillLink(links.commanders, [] { return CachedServices::CommandersService(); });
  foundation::FillLink(links.tanks, [] { return CachedServices::Tanks(); });
  foundation::FillLink(links.tanksUpgrade, [] { return CachedServices::TanksUpgrade(); });
  foundation::FillLink(links.bonuses, [] { return CachedServices::BonusesService(); });
  foundation::FillLink(links.power, [] { return CachedServices::PowerService(); });
  foundation::FillLink(links.analytics, [] { return CachedServices::CustomAnalyticsService(); });
}

// The place in this list is the link's bit: softCurrency, the sixth, has 1 << 5 = 32. A link
// missing here would never be marked or cleared.
template <class F>
void ForEachLink(GarageLinks& links, F&& visit) {
  visit(links.tankPrefs);
  visit(links.commanderPrefs);
  visit(links.weaponPrefs);
  visit(links.inventoryPrefs);
  visit(links.cheatsPrefs);
  visit(links.softCurrency);
  visit(links.settings);
  visit(links.inventory);
  visit(links.weapons);
  visit(links.equipment);
  visit(links.commanders);
  visit(links.tanks);
  visit(links.tanksUpgrade);
  visit(links.bonuses);
  visit(links.power);
  visit(links.analytics);
}

}  // namespace

void GarageLinks::ResolveAfresh() {
  unsigned bit = 1;
  ForEachLink(*this, [&](auto*& link) {
    if (resolvedLinks & bit) link = nullptr;
    bit <<= 1;
  });
  // Reset before Resolve, which marks again whatever it finds this time.
  resolvedLinks = 0;
  Resolve();
}

void GarageLinks::Resolve() {
  unsigned empty = 0, bit = 1;
  ForEachLink(*this, [&](auto*& link) {
    if (link == nullptr) empty |= bit;
    bit <<= 1;
  });
  FillFromServices(*this);
  bit = 1;
  ForEachLink(*this, [&](auto*& link) {
    // Marks add up over calls: a link filled earlier is no longer empty now, but keeps its bit.
    if ((empty & bit) && link != nullptr) resolvedLinks |= bit;
    bit <<= 1;
  });
}

}  // namespace quillmoor::teams
