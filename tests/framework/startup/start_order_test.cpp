// The game's queue as its start-up fills it: every queued class by name and order, added in
// the game's sequence (templates and the settings asset where the game uses them), must start
// in exactly the sequence the game relies on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "framework/container/service_container.h"
#include "framework/startup/initialization_queue.h"

namespace quillmoor::framework::start_order_test {

// Declares a service that is a bare engine::Object and so is queued without a template. The order
// is compiled into the class by QM_INIT_QUEUE_SERVICE, which is why AddService is never given a
// number in this test. The type is registered under the same spelling as the class through #Name,
// and the test compares against that spelling, so renaming a class here means renaming its row in
// the expected table too.
#define QM_PLAIN_SERVICE(Name, Order)  \
  class Name : public engine::Object { \
   public:                             \
    QM_INIT_QUEUE_SERVICE(Order)       \
  };                                   \
  QM_REGISTER_TYPE(Name, "Quillmoor.Tests.StartOrder", #Name)

// Declares a service that lives on a game object. Clone builds the copy as the concrete class, so
// a service made by cloning a template still has the type that the pre-init hook looks up and
// whose name it records. A class derived from one of these would need its own Clone, or its copies
// would be cut down to the parent.
#define QM_TEMPLATE_SERVICE(Name, Order)                                                                \
  class Name : public engine::Component {                                                               \
   public:                                                                                              \
    QM_INIT_QUEUE_SERVICE(Order)                                                                        \
    std::shared_ptr<engine::Component> Clone() const override { return std::make_shared<Name>(*this); } \
  };                                                                                                    \
  QM_REGISTER_TYPE(Name, "Quillmoor.Tests.StartOrder", #Name)

// The number is the start order: lower starts earlier and negatives are allowed, so -20000 comes
// first and 7500 last. A service has to appear in three places that must agree: here, in
// FillAsTheGameDoes and in the expected table. Whether it is plain or a template also decides
// which form of AddService is used for it below.
QM_PLAIN_SERVICE(AdvertisingIdentifierService, -20000);
QM_TEMPLATE_SERVICE(RyPrivacyManager, -100);
QM_PLAIN_SERVICE(AtTrackingManager, -101);
QM_PLAIN_SERVICE(DataStateService, -667);
QM_TEMPLATE_SERVICE(Scheduler, -250);
QM_PLAIN_SERVICE(SystemPopupService, -300);
QM_PLAIN_SERVICE(StatisticsManager, -10);
QM_PLAIN_SERVICE(StoreSettings, 2);
QM_TEMPLATE_SERVICE(LocalizationService, 1);
// Added tenth but expected second, because -10000 is lower than every order except -20000.
QM_PLAIN_SERVICE(CheckServerTimeService, -10000);
QM_PLAIN_SERVICE(SamplingService, 3);
QM_PLAIN_SERVICE(AbTestService, -202);
QM_PLAIN_SERVICE(RemoteAvailabilityService, 3);
QM_PLAIN_SERVICE(AnalyticsManager, -999);
QM_PLAIN_SERVICE(AnalyticsProcessor, 1);
QM_PLAIN_SERVICE(DataCollectorService, 3006);
QM_PLAIN_SERVICE(CustomAnalyticsService, 3008);
// One lower than CustomAnalyticsService, so the processor starts first although it is added right
// after that service.
QM_PLAIN_SERVICE(CustomAnalyticsProcessor, 3007);
QM_PLAIN_SERVICE(AdvertisingManager, 4);
QM_TEMPLATE_SERVICE(SoundManager, 22);
QM_TEMPLATE_SERVICE(UiManager, 23);
QM_TEMPLATE_SERVICE(TutorialService, 500);
QM_PLAIN_SERVICE(UpdaterService, 0);
QM_PLAIN_SERVICE(InactivityAdsService, 25);
QM_TEMPLATE_SERVICE(TouchService, 25);
QM_TEMPLATE_SERVICE(TapticService, 100);
QM_TEMPLATE_SERVICE(ScenesLoader, 50);
QM_TEMPLATE_SERVICE(ParticleSystemsManager, 100);
QM_TEMPLATE_SERVICE(CrossSceneUIService, -299);
QM_TEMPLATE_SERVICE(CrossFadeService, -300);
QM_TEMPLATE_SERVICE(AssetsLoader, 1);
QM_TEMPLATE_SERVICE(MusicManager, 24);
QM_TEMPLATE_SERVICE(RemoteLoadingService, -300);
QM_TEMPLATE_SERVICE(LocalPushNotificationService, 7500);
QM_TEMPLATE_SERVICE(RateUsService, 5000);
QM_PLAIN_SERVICE(PlayerPrefsService, -9);
QM_TEMPLATE_SERVICE(LevelManager, 100);
QM_TEMPLATE_SERVICE(GameService, 350);
QM_TEMPLATE_SERVICE(ContentService, 3000);
QM_TEMPLATE_SERVICE(ExternalGameSettingsService, -200);
QM_TEMPLATE_SERVICE(StoreService, 4000);
QM_TEMPLATE_SERVICE(TanksService, 520);
QM_TEMPLATE_SERVICE(CustomVehiclesService, -210);
QM_TEMPLATE_SERVICE(WeaponsService, 500);
QM_TEMPLATE_SERVICE(TanksUpgradeService, 530);
QM_TEMPLATE_SERVICE(WeaponsUpgradeService, 510);
QM_TEMPLATE_SERVICE(ChestService, 3001);
QM_TEMPLATE_SERVICE(ProgressionService, 2998);
QM_TEMPLATE_SERVICE(ExperienceBonusService, 2999);
QM_TEMPLATE_SERVICE(PowerService, 600);
QM_PLAIN_SERVICE(ProgressionRewardsService, 2999);
QM_TEMPLATE_SERVICE(RandomInsanityModeService, 3100);
QM_TEMPLATE_SERVICE(CommonModeService, 3100);
QM_TEMPLATE_SERVICE(CampaignModeService, 3100);
QM_TEMPLATE_SERVICE(CompetitionModeService, 3100);
QM_TEMPLATE_SERVICE(VersusFriendModeService, 3100);
QM_TEMPLATE_SERVICE(BoostersService, 500);
QM_PLAIN_SERVICE(BoostersProgressService, 500);
QM_TEMPLATE_SERVICE(ChargesService, 5000);
QM_TEMPLATE_SERVICE(QuestsService, 7000);
QM_TEMPLATE_SERVICE(TournamentService, 5000);
QM_TEMPLATE_SERVICE(PlayerProfileService, 2500);
QM_TEMPLATE_SERVICE(UsernameGenerationService, 4000);
QM_PLAIN_SERVICE(CommandersService, 500);
QM_PLAIN_SERVICE(CommandersUpgradeService, 500);
QM_TEMPLATE_SERVICE(InventoryService, 400);
QM_TEMPLATE_SERVICE(AdViewsChestService, 3000);
QM_TEMPLATE_SERVICE(EquipmentService, 500);
QM_PLAIN_SERVICE(EquipmentsUpgradeService, 510);
QM_PLAIN_SERVICE(BonusesService, 600);
QM_TEMPLATE_SERVICE(DailyRewardService, 5000);
QM_TEMPLATE_SERVICE(OfferableFeaturesService, 6000);
QM_TEMPLATE_SERVICE(LuckyRouletteService, 6000);
QM_PLAIN_SERVICE(AdViewsHandlerService, 1000);

namespace {

// Builds what the queue receives for a component service: a detached game object, named after the
// type, that carries one T. Each call makes a new object, so no two services share a template.
template <class T>
std::shared_ptr<engine::GameObject> TemplateOf() {
  auto serviceTemplate = engine::GameObject::CreateDetached(engine::GetTypeDisplayName(engine::TypeOf<T>(), false));
  // The type of serviceTemplate comes from an expression that depends on T, so the word template
  // is needed for the compiler to read the following < as the start of a type argument and not as
  // a comparison.
  serviceTemplate->template AddComponent<T>();
  return serviceTemplate;
}

// The sequence of these calls is part of what is tested. Services with equal orders do not simply
// start in the order they were added: at -300 the calls run SystemPopupService, CrossFadeService,
// RemoteLoadingService, while the expected start is the reverse. Moving, adding or removing a call
// can therefore change the places of services with equal orders elsewhere, and the expected table
// has to be checked again as a whole.
void FillAsTheGameDoes(InitializationQueue& queue) {
  queue.AddService<AdvertisingIdentifierService>();
  queue.AddService<RyPrivacyManager>(TemplateOf<RyPrivacyManager>());
  queue.AddService<AtTrackingManager>();
  queue.AddService<DataStateService>();
  queue.AddService<Scheduler>(TemplateOf<Scheduler>());
  queue.AddService<SystemPopupService>();
  queue.AddService<StatisticsManager>();
  // StoreSettings is an engine::Object and not a component, so it cannot sit on a template object.
  // A ready instance is handed over instead, the one call here that does so.
  queue.AddService<StoreSettings>(std::make_shared<StoreSettings>());
  queue.AddService<LocalizationService>(TemplateOf<LocalizationService>());
  queue.AddService<CheckServerTimeService>();
  queue.AddService<SamplingService>();
  queue.AddService<AbTestService>();
  queue.AddService<RemoteAvailabilityService>();
  queue.AddService<AnalyticsManager>();
  queue.AddService<AnalyticsProcessor>();
  queue.AddService<DataCollectorService>();
  queue.AddService<CustomAnalyticsService>();
  queue.AddService<CustomAnalyticsProcessor>();
  queue.AddService<AdvertisingManager>();
  queue.AddService<SoundManager>(TemplateOf<SoundManager>());
  queue.AddService<UiManager>(TemplateOf<UiManager>());
  queue.AddService<TutorialService>(TemplateOf<TutorialService>());
  queue.AddService<UpdaterService>();
  queue.AddService<InactivityAdsService>();
  queue.AddService<TouchService>(TemplateOf<TouchService>());
  queue.AddService<TapticService>(TemplateOf<TapticService>());
  queue.AddService<ScenesLoader>(TemplateOf<ScenesLoader>());
  queue.AddService<ParticleSystemsManager>(TemplateOf<ParticleSystemsManager>());
  queue.AddService<CrossSceneUIService>(TemplateOf<CrossSceneUIService>());
  queue.AddService<CrossFadeService>(TemplateOf<CrossFadeService>());
  // Added long after AnalyticsProcessor yet expected before it, both with order 1; another tie
  // that does not follow the sequence of the calls.
  queue.AddService<AssetsLoader>(TemplateOf<AssetsLoader>());
  queue.AddService<MusicManager>(TemplateOf<MusicManager>());
  queue.AddService<RemoteLoadingService>(TemplateOf<RemoteLoadingService>());
  queue.AddService<LocalPushNotificationService>(TemplateOf<LocalPushNotificationService>());
  queue.AddService<RateUsService>(TemplateOf<RateUsService>());
  queue.AddService<PlayerPrefsService>();
  queue.AddService<LevelManager>(TemplateOf<LevelManager>());
  queue.AddService<GameService>(TemplateOf<GameService>());
  queue.AddService<ContentService>(TemplateOf<ContentService>());
  queue.AddService<ExternalGameSettingsService>(TemplateOf<ExternalGameSettingsService>());
  queue.AddService<StoreService>(TemplateOf<StoreService>());
  queue.AddService<TanksService>(TemplateOf<TanksService>());
  queue.AddService<CustomVehiclesService>(TemplateOf<CustomVehiclesService>());
  queue.AddService<WeaponsService>(TemplateOf<WeaponsService>());
  queue.AddService<TanksUpgradeService>(TemplateOf<TanksUpgradeService>());
  queue.AddService<WeaponsUpgradeService>(TemplateOf<WeaponsUpgradeService>());
  queue.AddService<ChestService>(TemplateOf<ChestService>());
  queue.AddService<ProgressionService>(TemplateOf<ProgressionService>());
  queue.AddService<ExperienceBonusService>(TemplateOf<ExperienceBonusService>());
  queue.AddService<PowerService>(TemplateOf<PowerService>());
  queue.AddService<ProgressionRewardsService>();
  queue.AddService<RandomInsanityModeService>(TemplateOf<RandomInsanityModeService>());
  queue.AddService<CommonModeService>(TemplateOf<CommonModeService>());
  queue.AddService<CampaignModeService>(TemplateOf<CampaignModeService>());
  queue.AddService<CompetitionModeService>(TemplateOf<CompetitionModeService>());
  queue.AddService<VersusFriendModeService>(TemplateOf<VersusFriendModeService>());
  queue.AddService<BoostersService>(TemplateOf<BoostersService>());
  queue.AddService<BoostersProgressService>();
  queue.AddService<ChargesService>(TemplateOf<ChargesService>());
  queue.AddService<QuestsService>(TemplateOf<QuestsService>());
  queue.AddService<TournamentService>(TemplateOf<TournamentService>());
  queue.AddService<PlayerProfileService>(TemplateOf<PlayerProfileService>());
  queue.AddService<UsernameGenerationService>(TemplateOf<UsernameGenerationService>());
  queue.AddService<CommandersService>();
  queue.AddService<CommandersUpgradeService>();
  queue.AddService<InventoryService>(TemplateOf<InventoryService>());
  queue.AddService<AdViewsChestService>(TemplateOf<AdViewsChestService>());
  queue.AddService<EquipmentService>(TemplateOf<EquipmentService>());
  queue.AddService<EquipmentsUpgradeService>();
  queue.AddService<BonusesService>();
  queue.AddService<DailyRewardService>(TemplateOf<DailyRewardService>());
  queue.AddService<OfferableFeaturesService>(TemplateOf<OfferableFeaturesService>());
  queue.AddService<LuckyRouletteService>(TemplateOf<LuckyRouletteService>());
  queue.AddService<AdViewsHandlerService>();
}

// Runs the real queue over the stand-alone classes above and records each service as the pre-init
// hook reports it, then compares that record with the table row by row. What is checked is thus
// the sequence in which services reach the hook, not the sequence in which they are stored.
TEST(StartOrder, TheGamesServicesStartInTheirKnownSequence) {
  // Rows are sorted by order, and the sequence inside a group of equal orders is as binding as the
  // rest. At 500, for instance, TutorialService is added first of its group but stands sixth of
  // seven. Sorting such a group by name or by add sequence would make the test fail.
  const std::vector<std::pair<int, std::string>> expected = {
      {-20000, "AdvertisingIdentifierService"},
      {-10000, "CheckServerTimeService"},
      {-999, "AnalyticsManager"},
      {-667, "DataStateService"},
      {-300, "RemoteLoadingService"},
      {-300, "CrossFadeService"},
      {-300, "SystemPopupService"},
      {-299, "CrossSceneUIService"},
      {-250, "Scheduler"},
      {-210, "CustomVehiclesService"},
      {-202, "AbTestService"},
      {-200, "ExternalGameSettingsService"},
      {-101, "AtTrackingManager"},
      {-100, "RyPrivacyManager"},
      {-10, "StatisticsManager"},
      {-9, "PlayerPrefsService"},
      {0, "UpdaterService"},
      {1, "LocalizationService"},
      {1, "AssetsLoader"},
      {1, "AnalyticsProcessor"},
      {2, "StoreSettings"},
      {3, "SamplingService"},
      {3, "RemoteAvailabilityService"},
      {4, "AdvertisingManager"},
      {22, "SoundManager"},
      {23, "UiManager"},
      {24, "MusicManager"},
      {25, "InactivityAdsService"},
      {25, "TouchService"},
      {50, "ScenesLoader"},
      {100, "LevelManager"},
      {100, "TapticService"},
      {100, "ParticleSystemsManager"},
      {350, "GameService"},
      {400, "InventoryService"},
      {500, "WeaponsService"},
      {500, "BoostersService"},
      {500, "BoostersProgressService"},
      {500, "CommandersService"},
      {500, "EquipmentService"},
      {500, "TutorialService"},
      {500, "CommandersUpgradeService"},
      {510, "EquipmentsUpgradeService"},
      {510, "WeaponsUpgradeService"},
      {520, "TanksService"},
      {530, "TanksUpgradeService"},
      {600, "BonusesService"},
      {600, "PowerService"},
      {1000, "AdViewsHandlerService"},
      {2500, "PlayerProfileService"},
      {2998, "ProgressionService"},
      {2999, "ProgressionRewardsService"},
      {2999, "ExperienceBonusService"},
      {3000, "AdViewsChestService"},
      {3000, "ContentService"},
      {3001, "ChestService"},
      {3006, "DataCollectorService"},
      {3007, "CustomAnalyticsProcessor"},
      {3008, "CustomAnalyticsService"},
      {3100, "RandomInsanityModeService"},
      {3100, "CommonModeService"},
      {3100, "VersusFriendModeService"},
      {3100, "CompetitionModeService"},
      {3100, "CampaignModeService"},
      {4000, "StoreService"},
      {4000, "UsernameGenerationService"},
      {5000, "ChargesService"},
      {5000, "RateUsService"},
      {5000, "DailyRewardService"},
      {5000, "TournamentService"},
      {6000, "LuckyRouletteService"},
      {6000, "OfferableFeaturesService"},
      {7000, "QuestsService"},
      {7500, "LocalPushNotificationService"},
  };

  // The scene manager is shared by the whole process, so it is cleared before the queue exists;
  // otherwise the run would begin with whatever an earlier test left in it.
  engine::SceneManager::Reset();
  // Declared before the queue that is built on it, so that it is destroyed after the queue.
  ServiceContainer container;
  InitializationQueue queue(container);
  std::vector<std::pair<int, std::string>> started;
  // The hook has to be in place before Apply, since the record is filled while the queue runs.
  queue.AddOnServicePreInit([&](const std::shared_ptr<engine::Object>& service) {
    const std::string name = engine::GetTypeDisplayName(service.get(), false);
    // The hook is given the service but not its order, so the order is looked up by exact type
    // among the queue's entries. This works because each type is added once; with duplicates the
    // last entry would win. If no entry matched, the order would stay 0 and the row would differ
    // from the table for every service except UpdaterService, whose order is 0.
    int order = 0;
    for (const auto& entry : queue.GetServices())
      if (entry.serviceType == engine::TypeOfObject(*service)) order = entry.order;
    started.emplace_back(order, name);
  });
  bool completed = false;
  queue.SetOnComplete([&] { completed = true; });

  FillAsTheGameDoes(queue);
  // Both sides hold 74 services. Comparing the counts before Apply shows a service that was added
  // on one side only as a plain count mismatch, instead of a long run of shifted rows.
  ASSERT_EQ(queue.ServicesCount(), static_cast<int>(expected.size()));
  queue.Apply();

  EXPECT_TRUE(completed);
  // Must stop the test on failure, because the loop below indexes started with positions taken
  // from expected and would read past its end if fewer services had been reported.
  ASSERT_EQ(started.size(), expected.size());
  // EXPECT lets the loop go on, so one run shows every row that moved. Two swapped neighbours give
  // two failures, each with its position, while a service that starts far too early shifts all the
  // rows between its two places.
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(started[i], expected[i]) << "at position " << i;
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::framework::start_order_test
