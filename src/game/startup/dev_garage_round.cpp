/*
 * Runs a fixed set of garage changes through the cached services in one call, each step working on
 * the current vehicle. A missing service, a refused promotion or a thrown std::exception is logged
 * and ends the call with false. In those cases the focus loss and the printed line are not
 * reached.
 */
#include "game/startup/dev_garage_round.h"

#include <cstdio>

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/currency/currency_prefs.h"
#include "settings/saved/garage/inventory_records.h"
#include "settings/saved/service/player_prefs_service.h"
#include "teams/garage/catalogue_services.h"
#include "teams/garage/tank_slots.h"

namespace quillmoor::game {

bool RunDevGarageRound() {
  using foundation::CachedServices;
  auto tanks = CachedServices::Tanks();
  auto upgrade = CachedServices::TanksUpgrade();
  auto inventory = CachedServices::InventoryService();
  auto equipment = CachedServices::EquipmentService();
  auto prefs = CachedServices::PlayerPrefs();
  if (!tanks || !upgrade || !inventory || !equipment || !prefs) {
    engine::LogError("Garage round: a garage service is missing");
    return false;
  }
  try {
    const std::string tankId = tanks->CurrentPlayerVehicleId();
    // Cards and coins are granted first, in the amounts the promotion asks for; an absent amount
    // counts as 0.
    upgrade->AddTankCards(tankId, upgrade->GetCardsCountToPromote(tankId).value_or(0), "dev");
    prefs->SoftCurrency()->AddCurrency(upgrade->GetCoinsCountToPromote(tankId).value_or(0), "dev", true, false);
    if (upgrade->TryPromoteTank(tankId) != teams::TankUpgradeResult::Succeed) {
      engine::LogError("Garage round: the promotion of " + tankId + " failed");
      return false;
    }
    auto& slots = tanks->EquipmentSlotsModule();
    for (const auto& record : inventory->EquipmentsInventory()) {
      const auto config = equipment->GetConfig(record.equipmentId);
      // The first slot sets the type to look for. The first record of that type goes into slot 0;
      // when none fits, the round goes on without installing.
      if (config && config->GetEquipmentType() == slots.GetSlotsInfo().front().equipmentType) {
        slots.InstallEquipment(tankId, 0, record, true);
        break;
      }
    }
    inventory->AddWeaponCount(tanks->GetAllWeaponsIds(tankId).front(), 3, false);
  } catch (const std::exception& error) {
    engine::LogException(error, "garage round");
    return false;
  }
  engine::Application::Instance().RaiseFocusChanged(false);
  std::printf("garage flushed\n");
  std::fflush(stdout);
  return true;
}

}  // namespace quillmoor::game
