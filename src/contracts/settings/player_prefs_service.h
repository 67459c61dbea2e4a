/*
 * Builds an abstract service from a single macro list that pairs each getter name with the type it
 * returns. The list is expanded once inside the class to declare one pure virtual getter per
 * entry, and it stays defined afterwards, so an includer can expand it again with a macro of its
 * own. Component types are only forward-declared; a caller includes a component's header before
 * using its members. A new component needs its type declared above the list and an entry in it.
 */
#pragma once
// The saved-state service as the game-service facade hands it out: one getter per component of
// the player's saved state (settings/saved/service/player_prefs_service.h implements it).

#include <memory>

#include "engine/core/type_id.h"

namespace quillmoor::foundation {
// Must be declared before the using-declaration below can name it. The Timer entry's
// settings::ITimerPrefs is therefore this same type, not a second class.
class ITimerPrefs;
}  // namespace quillmoor::foundation

namespace quillmoor::settings {

// The saved timers keep their foundation interface.
using foundation::ITimerPrefs;
// Served by the getter Common; ICommonModePrefs is a separate component behind CommonModePrefs.
class ICommonPrefs;
class SoftCurrencyPrefs;
class HardCurrencyPrefs;
class ICheatsPrefs;
class ITankPrefs;
class IWeaponPrefs;
class IProgressionPrefs;
class IBattleStatisticPrefs;
class IAdsPopupPrefs;
class IAdsPrefs;
class IResultScreenPrefs;
class IRewardPoolPrefs;
class ITankSelectionScreenPrefs;
class ITutorialPrefs;
class IMatchmakingPrefs;
class IStorePrefs;
class IExperienceBookPrefs;
class IRandomInsanityModePrefs;
class ICampaignModePrefs;
class ICommonModePrefs;
class ICompetitionModePrefs;
class IVersusFriendModePrefs;
// This type and AdTicketsPrefs have getters of exactly the same name. The full
// ::quillmoor::settings:: path in the list keeps type and getter apart inside the class.
class ChargesPrefs;
class IBoostersPrefs;
class IQuestsPrefs;
class ITournamentPrefs;
class IPlayerProfilePrefs;
class ICommanderPrefs;
class IInventoryPrefs;
class IAdChestPrefs;
class IDailyRewardPrefs;
// Its getter is called NotificationPrefs, without the "Push".
class IPushNotificationPrefs;
class ILevelPrefs;
class AdTicketsPrefs;
class IPiggyBankPrefs;

// The components in slot order: X(getter, type handed out).
#define QM_PLAYER_PREFS_SLOTS(X)                                              \
  X(Common, ::quillmoor::settings::ICommonPrefs)                              \
  X(SoftCurrency, ::quillmoor::settings::SoftCurrencyPrefs)                   \
  X(HardCurrency, ::quillmoor::settings::HardCurrencyPrefs)                   \
  X(Timer, ::quillmoor::settings::ITimerPrefs)                                \
  X(Cheats, ::quillmoor::settings::ICheatsPrefs)                              \
  X(Tank, ::quillmoor::settings::ITankPrefs)                                  \
  X(Weapon, ::quillmoor::settings::IWeaponPrefs)                              \
  X(Progression, ::quillmoor::settings::IProgressionPrefs)                    \
  X(BattleStatistic, ::quillmoor::settings::IBattleStatisticPrefs)            \
  X(AdsPopup, ::quillmoor::settings::IAdsPopupPrefs)                          \
  X(Ads, ::quillmoor::settings::IAdsPrefs)                                    \
  X(ResultScreen, ::quillmoor::settings::IResultScreenPrefs)                  \
  X(RewardPool, ::quillmoor::settings::IRewardPoolPrefs)                      \
  X(TankSelectionScreen, ::quillmoor::settings::ITankSelectionScreenPrefs)    \
  X(Tutorial, ::quillmoor::settings::ITutorialPrefs)                          \
  X(MatchmakingPrefs, ::quillmoor::settings::IMatchmakingPrefs)               \
  X(Store, ::quillmoor::settings::IStorePrefs)                                \
  X(ExperienceBookPrefs, ::quillmoor::settings::IExperienceBookPrefs)         \
  X(RandomInsanityModePrefs, ::quillmoor::settings::IRandomInsanityModePrefs) \
  X(CampaignModePrefs, ::quillmoor::settings::ICampaignModePrefs)             \
  X(CommonModePrefs, ::quillmoor::settings::ICommonModePrefs)                 \
  X(CompetitionModePrefs, ::quillmoor::settings::ICompetitionModePrefs)       \
  X(VersusFriendModePrefs, ::quillmoor::settings::IVersusFriendModePrefs)     \
  X(ChargesPrefs, ::quillmoor::settings::ChargesPrefs)                        \
  X(Boosters, ::quillmoor::settings::IBoostersPrefs)                          \
  X(Quests, ::quillmoor::settings::IQuestsPrefs)                              \
  X(Tournament, ::quillmoor::settings::ITournamentPrefs)                      \
  X(PlayerProfile, ::quillmoor::settings::IPlayerProfilePrefs)                \
  X(Commander, ::quillmoor::settings::ICommanderPrefs)                        \
  X(InventoryPrefs, ::quillmoor::settings::IInventoryPrefs)                   \
  X(AdChestPrefs, ::quillmoor::settings::IAdChestPrefs)                       \
  X(DailyRewardPrefs, ::quillmoor::settings::IDailyRewardPrefs)               \
  X(NotificationPrefs, ::quillmoor::settings::IPushNotificationPrefs)         \
  X(LevelPrefs, ::quillmoor::settings::ILevelPrefs)                           \
  X(AdTicketsPrefs, ::quillmoor::settings::AdTicketsPrefs)                    \
  X(PiggyBankPrefs, ::quillmoor::settings::IPiggyBankPrefs)

// An implementer has to override all 36 listed getters, or its class stays abstract.
class IPlayerPrefsService {
 public:
  virtual ~IPlayerPrefsService() = default;
// For example, the Tank entry becomes a pure virtual Tank() const returning
// std::shared_ptr<::quillmoor::settings::ITankPrefs>. The pointee is not const, so even a const
// service hands out a component that can be changed, and a caller that keeps the pointer shares
// ownership of it.
#define QM_DECLARE_PREFS_GETTER(Name, Type) virtual std::shared_ptr<Type> Name() const = 0;
  // The entries have no separators because the macro brings its own semicolon. It is undefined
  // straight after, so the helper name does not leak to includers.
  QM_PLAYER_PREFS_SLOTS(QM_DECLARE_PREFS_GETTER)
#undef QM_DECLARE_PREFS_GETTER
};

}  // namespace quillmoor::settings

// The names are string literals, so renaming the class or its namespace leaves them as they are.
QM_REGISTER_TYPE(quillmoor::settings::IPlayerPrefsService, "Quillmoor.Settings", "IPlayerPrefsService");
