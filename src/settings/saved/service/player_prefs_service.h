#pragma once
// The saved-state service: creates the player's saved-state components once at start-up, in
// a fixed order, and hands them out. Every component reads and writes the preferences store
// directly, so the service itself holds nothing but the components. Main thread only.

#include <memory>
#include <string>

#include "contracts/settings/player_prefs_service.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "settings/saved/common/cheats_prefs.h"
#include "settings/saved/common/common_prefs.h"
#include "settings/saved/common/local_push_notification_prefs.h"
#include "settings/saved/common/player_profile_prefs.h"
#include "settings/saved/common/timer_prefs.h"
#include "settings/saved/common/tutorial_prefs.h"
#include "settings/saved/currency/currency_prefs.h"
#include "settings/saved/garage/garage_prefs.h"
#include "settings/saved/garage/tank_prefs.h"
#include "settings/saved/modes/level_prefs.h"
#include "settings/saved/modes/matchmaking_prefs.h"
#include "settings/saved/modes/mode_stage_prefs.h"
#include "settings/saved/modes/random_insanity_mode_prefs.h"
#include "settings/saved/modes/versus_friend_mode_prefs.h"
#include "settings/saved/progression/progression_prefs.h"
#include "settings/saved/progression/quests_prefs.h"
#include "settings/saved/progression/tournament_prefs.h"
#include "settings/saved/statistics/battle_statistic_prefs.h"
#include "settings/saved/store/ads_prefs.h"
#include "settings/saved/store/piggy_bank_prefs.h"
#include "settings/saved/store/store_prefs.h"

namespace quillmoor::settings {

class PlayerPrefsService : public engine::Object, public IPlayerPrefsService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(-9, IPlayerPrefsService);

#define QM_DECLARE_PREFS_GETTER(Name, Type) \
  std::shared_ptr<Type> Name() const override { return Name##_; }
  QM_PLAYER_PREFS_SLOTS(QM_DECLARE_PREFS_GETTER)
#undef QM_DECLARE_PREFS_GETTER

  // Creates the 36 components in order and completes at once. A component that cannot be
  // made (the progression limits come from the settings) is reported as Failed with its name,
  // and nothing after it is created.
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  bool IsInitialized() const noexcept { return PiggyBankPrefs_ != nullptr; }

 private:
#define QM_DECLARE_PREFS_FIELD(Name, Type) std::shared_ptr<Type> Name##_;
  QM_PLAYER_PREFS_SLOTS(QM_DECLARE_PREFS_FIELD)
#undef QM_DECLARE_PREFS_FIELD
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::PlayerPrefsService, "Quillmoor.Settings", "PlayerPrefsService");
