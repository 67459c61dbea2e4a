/*
 * Holds the single table from which the services facade is generated. Other code passes a macro as
 * X, and the table applies it to each row, so one row yields the container's pure virtual getter,
 * the default container's override, its caching field and its definition, and the static getter on
 * CachedServices. Adding or removing a service is therefore a change to one row, plus the include
 * that declares its interface. Any hand-written class derived from IServicesContainer must follow
 * the change too, since a new row adds a pure virtual method to it.
 */
#pragma once
// The game services of the facade, in slot order: X(getter name, interface type).

#include "contracts/analytics/game_service_interfaces.h"
#include "contracts/device/game_service_interfaces.h"
#include "contracts/flow/service_interfaces.h"
#include "contracts/meta/service_interfaces.h"
#include "contracts/settings/external_game_settings_service.h"
#include "contracts/settings/player_prefs_service.h"
#include "contracts/settings/remote_loading_service.h"
#include "contracts/teams/service_interfaces.h"
#include "contracts/ui/ui_manager.h"
#include "foundation/creation/cross_scene_ui_service.h"
#include "foundation/service_interfaces.h"
#include "foundation/updater/updater_service.h"
#include "framework/container/statistics_manager_interface.h"

// With the field macro the first row becomes a std::shared_ptr<teams::IGameService> named Game_,
// and with the getter macro it becomes CachedServices::Game(). Getter names must be unique, as
// they turn into member names. The lookup uses the interface type alone, so two rows with the same
// interface would ask for the same service. Each row but the last needs its closing backslash, and
// a line comment inside the table would swallow the rows after it. An interface type with a bare
// comma, such as a template with two arguments, would be split into an extra macro argument.
#define QM_CACHED_SERVICES(X)                                            \
  X(Game, teams::IGameService)                                           \
  X(Tanks, teams::ITanksService)                                         \
  X(CustomVehicles, teams::ICustomVehiclesService)                       \
  X(Weapons, teams::IWeaponsService)                                     \
  X(PlayerPrefs, settings::IPlayerPrefsService)                          \
  X(TouchService, foundation::ITouchService)                             \
  X(UiManager, ui::IUiManager)                                           \
  X(TutorialService, flow::ITutorialService)                             \
  X(LevelManager, flow::ILevelManager)                                   \
  X(ParticleSystemsManager, foundation::IParticleSystemsManager)         \
  X(TapticService, device::ITapticService)                               \
  X(AssetsLoader, foundation::IAssetsLoader)                             \
  X(ScenesLoader, flow::IScenesLoader)                                   \
  X(Updater, foundation::IUpdaterService)                                \
  X(Content, meta::IContentService)                                      \
  X(CrossFade, flow::ICrossFadeService)                                  \
  X(CrossSceneUI, foundation::ICrossSceneUIService)                       \
  X(SoundManager, device::ISoundManager)                                 \
  X(MusicManager, device::IMusicManager)                                 \
  X(StoreService, meta::IStoreService)                                   \
  X(StatisticsManager, framework::IStatisticsManager)                    \
  X(Localization, foundation::ILocalizationService)                      \
  X(ExternalGameSettingsService, settings::IExternalGameSettingsService) \
  X(ChestService, meta::IChestService)                                   \
  X(ProgressionService, meta::IProgressionService)                       \
  X(ExperienceBonusService, meta::IExperienceBonusService)               \
  X(PowerService, teams::IPowerService)                                  \
  X(TanksUpgrade, teams::ITanksUpgradeService)                           \
  X(WeaponsUpgrade, teams::IWeaponsUpgradeService)                       \
  X(EquipmentsUpgrade, teams::IEquipmentsUpgradeService)                 \
  X(CustomAnalyticsService, analytics::ICustomAnalyticsService)          \
  X(DataCollectorService, analytics::IDataCollectorService)              \
  X(ProgressionRewardsService, meta::IProgressionRewardsService)         \
  X(RemoteLoadingService, settings::IRemoteLoadingService)               \
  X(RandomInsanityModeService, flow::IRandomInsanityModeService)         \
  X(CommonModeService, flow::ICommonModeService)                         \
  X(CampaignModeService, flow::ICampaignModeService)                     \
  X(CompetitionModeService, flow::ICompetitionModeService)               \
  X(VersusFriendModeService, flow::IVersusFriendModeService)             \
  X(BoostersService, meta::IBoostersService)                             \
  X(BoostersProgressService, meta::IBoostersProgressService)             \
  X(ChargesService, meta::IChargesService)                               \
  X(Quests, meta::IQuestsService)                                        \
  X(CommandersService, teams::ICommandersService)                        \
  X(CommandersUpgradeService, teams::ICommandersUpgradeService)          \
  X(InventoryService, teams::IInventoryService)                          \
  X(TournamentService, meta::ITournamentService)                         \
  X(PlayerProfileService, meta::IPlayerProfileService)                   \
  X(UsernameGenerationService, meta::IUsernameGenerationService)         \
  X(AdViewsChestService, meta::IAdViewsChestService)                     \
  X(EquipmentService, teams::IEquipmentService)                          \
  X(BonusesService, teams::IBonusesService)                              \
  X(DailyRewardService, meta::IDailyRewardService)                       \
  X(PushNotificationService, device::IPushNotificationService)           \
  X(RateUsService, device::IRateUsService)                               \
  X(OfferableFeatureService, meta::IOfferableFeaturesService)            \
  X(LuckyRouletteService, meta::ILuckyRouletteService)                   \
  X(AdViewsHandlerService, meta::IAdViewsHandlerService)
