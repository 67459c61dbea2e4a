/*
 * Fills an initialization queue with the game's services, at most once for each configurator, and
 * tells the loader screen how many to expect. Configure settles the frame rate, loads the
 * templates, then queues the services group by group, calling the contributions registered by
 * other layers on the way. The contributions are static and shared by all configurators, while the
 * queue and the loader screen belong to the instance's own setup. The loader screen is optional,
 * and each use of it is guarded.
 */
#include "flow/startup/application_configurator.h"
#include "ui/manager/ui_manager.h"

#include "engine/core/time.h"
#include "engine/scene/game_object.h"
#include "flow/crossfade/cross_fade_service.h"
#include "flow/game_flow/advertising_manager_stand_in.h"
#include "flow/level/game_mode_services.h"
#include "flow/level/level_manager.h"
#include "flow/tutorial/tutorial_service.h"
#include "flow/scenes/scenes_loader.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/loader_screen_manager.h"
#include "foundation/assets/assets_loader.h"
#include "foundation/creation/cross_scene_ui_service.h"
#include "foundation/localization/localization_service.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/touch/touch_service.h"
#include "foundation/updater/updater_service.h"
#include "framework/datastate/data_state_service.h"
#include "framework/module_services/check_server_time_service.h"
#include "framework/module_services/remote_availability_service.h"
#include "framework/module_services/statistics_manager.h"
#include "framework/scheduler/scheduler.h"
#include "framework/startup/initialization_queue.h"
#include "settings/remote/remote_loading_service.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/service/external_game_settings_service.h"
#include "teams/garage/bonuses_service.h"
#include "teams/garage/catalogue_services.h"
#include "teams/garage/inventory_service.h"
#include "teams/garage/power_service.h"
#include "teams/garage/tanks_service.h"
#include "teams/garage/tanks_upgrade_service.h"
#include "teams/services/custom_vehicles_service.h"
#include "teams/services/game_service.h"

namespace quillmoor::flow {
namespace {

// The desktop has no display refresh rate to follow; this is what a common screen runs at.
constexpr int kDefaultRefreshRate = 60;

// Holds the loaded templates until they are queued. LoadTemplates fills the members by position
// and they all have the same type, so a change of order here must be made there too, or templates
// would be swapped without a compile error.
struct Templates {
  TemplatePtr scheduler, localization, uiManager, touch, particles, crossSceneUi, assetsLoader;
  TemplatePtr scenesLoader, crossFade, levelManager;
};

// Each getter throws on an unset field, and a braced list is evaluated from left to right, so the
// first gap in this order is the one reported: with the scheduler and touch templates both unset,
// the message names schedulerTemplate.
Templates LoadTemplates(const ApplicationConfig& config) {
  const auto& external = config.externalServicesStorage;
  const auto& common = config.commonGameServicesStorage;
  return Templates{
      external.SchedulerTemplate(),  external.LocalizationServiceTemplate(),  external.UiManagerTemplate(),
      common.TouchServiceTemplate(), common.ParticleSystemsManagerTemplate(), common.CrossSceneUIServiceTemplate(),
      common.AssetsLoaderTemplate(),
      common.ScenesLoaderTemplate(),
      common.CrossFadeServiceTemplate(),
      config.gameMechanicsServicesStorage.LevelManagerTemplate()};
}

}  // namespace

// Uses the shared queue; the other constructor takes the queue from the caller.
ApplicationConfigurator::ApplicationConfigurator(ApplicationConfig appConfig,
                                                 std::shared_ptr<LoaderScreenManager> loaderScreenManager)
    : ApplicationConfigurator(std::move(appConfig), std::move(loaderScreenManager),
                              framework::InitializationQueue::Instance()) {}

// Keeps only the address of the queue, which must therefore outlive the configurator.
ApplicationConfigurator::ApplicationConfigurator(ApplicationConfig appConfig,
                                                 std::shared_ptr<LoaderScreenManager> loaderScreenManager,
                                                 framework::InitializationQueue& queue)
    : app_config_(std::move(appConfig)), loader_(std::move(loaderScreenManager)), queue_(&queue) {}

// Throws until Configure has run to its end, so it also throws after a Configure that failed
// part-way.
void ApplicationConfigurator::EnsureConfigured() const {
  if (!is_configured_) throw InitQueueException("Initialization queue not configured");
}

// A positive rate already set is kept: 30 stays 30, while 0 or -1 becomes 60.
void ApplicationConfigurator::ConfigureApplication() {
  // The game runs at the display's rate; delays counted in frames need it positive.
  if (engine::Time::GetTargetFrameRate() <= 0) engine::Time::SetTargetFrameRate(kDefaultRefreshRate);
}

void ApplicationConfigurator::Configure() {
  // Tested before anything else, since a second run would queue the same services again.
  if (is_configured_) throw InitQueueException("Initialization queue has already configured");
  ConfigureApplication();
  // All templates are loaded before the first AddService, so an unset or faulty one throws while
  // the queue is still untouched.
  const Templates templates = LoadTemplates(app_config_);
  framework::InitializationQueue& queue = *queue_;
  // The queue may already hold services that are not this configurator's, so the count is taken
  // before adding.
  const int before = queue.ServicesCount();

  // 1. Common external services.
  queue.AddService<framework::DataStateService>()
      .AddService<framework::Scheduler>(templates.scheduler)
      .AddService<framework::StatisticsManager>()
      .AddService<foundation::LocalizationService>(templates.localization)
      .AddService<framework::CheckServerTimeService>();
  // 2. A/B tests (their settings come with the A/B module).
  queue.AddService<framework::RemoteAvailabilityService>();
  // 3. Analytics: none of its services exists yet. 4. Advertising: the stand-in that keeps ad locks.
  queue.AddService<AdvertisingManagerStandIn>();
  // 5. Sound, UI and tutorial.
  queue.AddService<ui::UiManager>(templates.uiManager).AddService<TutorialService>();
  // 6. Common game services.
  queue.AddService<foundation::UpdaterService>()
      .AddService<foundation::TouchService>(templates.touch)
      .AddService<ScenesLoader>(templates.scenesLoader)
      .AddService<foundation::ParticleSystemsManager>(templates.particles)
      .AddService<foundation::CrossSceneUIService>(templates.crossSceneUi)
      .AddService<CrossFadeService>(templates.crossFade)
      .AddService<foundation::AssetsLoader>(templates.assetsLoader)
      .AddService<settings::RemoteLoadingService>();
  // 7. Game mechanics.
  queue.AddService<settings::PlayerPrefsService>()
      .AddService<LevelManager>(templates.levelManager)
      .AddService<settings::ExternalGameSettingsService>();
  // The garage (start orders 400 to 600).
  queue.AddService<teams::InventoryService>()
      .AddService<teams::WeaponsService>()
      .AddService<teams::EquipmentService>()
      .AddService<teams::CommandersService>()
      .AddService<teams::CommandersUpgradeService>()
      .AddService<teams::WeaponsUpgradeService>()
      .AddService<teams::EquipmentsUpgradeService>()
      .AddService<teams::TanksService>()
      .AddService<teams::TanksUpgradeService>()
      .AddService<teams::BonusesService>()
      .AddService<teams::PowerService>();
  // The meta-game (start orders 500 to 5000), from the layers above.
  for (const auto& contribution : Contributions()) contribution(queue);
  // The modes (least services until each mode's own exists).
  queue.AddService<CommonModeServiceStandIn>()
      .AddService<CompetitionModeServiceStandIn>()
      .AddService<CampaignModeServiceStandIn>()
      .AddService<VersusFriendModeServiceStandIn>()
      .AddService<RandomInsanityModeServiceStandIn>();
  // The game's pause (350) and the custom vehicles' catalogue (-210).
  queue.AddService<teams::GameService>().AddService<teams::CustomVehiclesService>();

  // The difference covers the services added above, including those from contributions: 4 before
  // and 50 after give 46. The loader screen gets this number, not the queue's total.
  added_ = queue.ServicesCount() - before;
  if (loader_) loader_->SetInitQueueSize(added_);
  // Set last, so that a throw from any step above leaves the configurator unconfigured.
  is_configured_ = true;
}

// A function-local static is built at the first call, so contributions can be registered even
// while other static objects are still being initialized.
std::vector<ApplicationConfigurator::ServicesContribution>& ApplicationConfigurator::Contributions() {
  static std::vector<ServicesContribution> contributions;
  return contributions;
}

// Drops an empty contribution, because Configure calls each one without testing it. They run in
// the order of registration and stay registered afterwards, so a later configurator runs them
// again. One added after Configure does not reach the queue already filled.
void ApplicationConfigurator::AddGameMechanicsServices(ServicesContribution contribution) {
  if (contribution) Contributions().push_back(std::move(contribution));
}

// Affects only later calls of Configure; services already queued stay there.
void ApplicationConfigurator::ClearGameMechanicsServices() { Contributions().clear(); }

// Does not depend on Configure, so the loader screen can be subscribed before the queue is filled.
void ApplicationConfigurator::SubscribeToInitQueue() {
  if (loader_) loader_->SubscribeOnInitQueue(*queue_);
}

// Passes the same queue as the subscription did, since queue_ is set in the constructor and not
// changed by the methods here.
void ApplicationConfigurator::UnsubscribeFromInitQueue() {
  if (loader_) loader_->UnsubscribeFromInitQueue(*queue_);
}

}  // namespace quillmoor::flow
