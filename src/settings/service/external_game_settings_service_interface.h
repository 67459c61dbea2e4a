/*
 * Finds one vehicle record by type and id, for whichever config type the caller names.
 * FindVehicleConfigsContainer supplies an untyped container, the template casts it to the
 * container of T, and the record gets its id and is validated before a reference to it goes back.
 * A failed lookup throws ExternalSettingsException, so callers have no null to test for.
 */
#pragma once
// The settings service's interface with every settings record it hands out, and its typed
// vehicle lookup.

#include <string>
#include <string_view>

#include "contracts/settings/external_game_settings_service.h"
#include "engine/core/type_enum.h"
#include "engine/core/type_id.h"
#include "settings/bonus_boxes/bonus_box_settings_containers.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/boosters/lucky_roulette_configs_container.h"
#include "settings/boosters/promotion_container.h"
#include "settings/campaign/campaign_level_configs_container.h"
#include "settings/conventions/settings_conventions.h"
#include "settings/economy/commanders_upgrade_container.h"
#include "settings/economy/equipment_configs_container.h"
#include "settings/economy/upgrade_multiplier_container.h"
#include "settings/economy/upgrade_prices_container.h"
#include "settings/economy/upgrade_rarity_configs_container.h"
#include "settings/levels/common_level_configs_container.h"
#include "settings/matchmaking/matchmaking_intro_presets_container.h"
#include "settings/matchmaking/matchmaking_level_overrides_container.h"
#include "settings/matchmaking/matchmaking_presets_container.h"
#include "settings/progression/daily_reward_settings_container.h"
#include "settings/progression/piggy_bank_settings.h"
#include "settings/progression/progression_settings_container.h"
#include "settings/quests/quests_settings_container.h"
#include "settings/rewards/game_mode_rewards_container.h"
#include "settings/rewards/pool_items_container.h"
#include "settings/store/store_settings_containers.h"
#include "settings/tournament/tournament_settings_container.h"
#include "settings/vehicles/tanks_upgrade_container.h"
#include "settings/vehicles/vehicle_configs_containers.h"
#include "settings/weapons/weapon_configs_container.h"
#include "settings/weapons/weapon_settings_container.h"
#include "settings/weapons/weapons_upgrade_info_container.h"

namespace quillmoor::settings {

// T one of ExternalTankConfig, ExternalFortConfig, ExternalKamikadzeConfig.
template <class T>
const T& IExternalGameSettingsService::GetVehicleConfig(VehicleType type, const std::string& id, bool useDevSettings) {
  // The cast checks that T fits the vehicle type: asking for ExternalFortConfig when the container
  // found holds tank configs gives null, as does a missing container.
  auto* container =
      dynamic_cast<CustomVehicleConfigsContainer<T>*>(FindVehicleConfigsContainer(type, useDevSettings));
  if (container == nullptr || !container->Configs()) {
    throw ExternalSettingsException("Configs for vehicle type '" + engine::EnumToString(type) + "' not found.");
  }
  auto found = container->Configs()->find(id);
  if (found == container->Configs()->end()) {
    throw ExternalSettingsException("Config for vehicle '" + id + "' not found.");
  }
  // The map key is the source of the id, so it is written into the stored record on every lookup.
  // This has to come before ValidateId, which would otherwise run on a record that may not have
  // its id yet.
  found->second.SetId(found->first);
  found->second.ValidateId();
  // The reference points into the container's own map, so it is valid only while that entry
  // exists.
  return found->second;
}

}  // namespace quillmoor::settings
