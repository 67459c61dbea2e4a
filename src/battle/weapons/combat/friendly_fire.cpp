/*
 * Answers from the running service's weapon preferences when both exist, and otherwise from
 * settings::WeaponPrefs(), so the caller gets a value in either case.
 */
#include "battle/weapons/combat/friendly_fire.h"

#include "foundation/services/cached_services.h"
#include "settings/saved/garage/garage_prefs.h"
#include "settings/saved/service/player_prefs_service.h"

namespace quillmoor::weapons {

bool IsFriendlyFireEnabled() {
  if (const auto service = foundation::CachedServices::PlayerPrefs()) {
    if (const auto weapon = service->Weapon()) return weapon->IsFriendlyFireEnabled();
  }
  return settings::WeaponPrefs().IsFriendlyFireEnabled();
}

}  // namespace quillmoor::weapons
