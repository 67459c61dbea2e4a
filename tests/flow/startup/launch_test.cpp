/*
 * Drives the game's start-up from the configurator through the launcher state to the next flow
 * state, using small fake services that succeed, warn, fail or throw. A test puts its fakes into
 * an InitializationQueue, and the launcher then works through an ApplicationConfigurator that adds
 * the real services to the same queue. A failure during Run() comes back as an InitQueueException
 * and also reaches the OnStartUpFailed listener; one raised on a later frame reaches only the
 * listener or the log. LoaderScreenManager counts finished services and turns them into progress.
 * Scenes, the content root and the time scale are global state, so tests reset what they touch.
 */
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "flow/startup/startup_components.h"

#include <memory>
#include <string>
#include <vector>

#include "contracts/device/services.h"
#include "engine/async/delay.h"
#include "engine/async/main_thread_dispatcher.h"
#include "engine/async/task.h"
#include "engine/core/frame_loop.h"
#include "engine/core/type_id.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "flow/startup/application_configurator.h"
#include "flow/startup/application_manager.h"
#include "flow/startup/flow_builder.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/launch_states.h"
#include "flow/startup/loader_screen_manager.h"
#include "flow/startup/personal_data_handler.h"
#include "foundation/assets/assets_loader.h"
#include "foundation/components/register_components.h"
#include "foundation/creation/cross_scene_ui_service.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/localization/localization_service.h"
#include "foundation/touch/touch_service.h"
#include "framework/container/service_container.h"
#include "framework/container/services.h"
#include "framework/contracts/module_events.h"
#include "framework/events/event_dispatcher.h"
#include "framework/scheduler/scheduler.h"
#include "framework/startup/initialization_queue.h"
#include "support/log_capture.h"

namespace quillmoor::flow::launch_test {

// A service that answers its start with a fixed status, placed before every real service.
class Replying : public engine::Object, public framework::IInitializableService {
 public:
  explicit Replying(std::string name, framework::InitializationStatus reply)
      : engine::Object(std::move(name)), reply_(reply) {}
  // The answer is given before this call returns, so a failure surfaces while flow.Run() is still
  // on the stack. Every status except Success goes through onError; whether a Warning stops the
  // start-up is decided by the receiver and not here.
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback onError) override {
    if (reply_ == framework::InitializationStatus::Success) {
      onComplete();
    } else {
      onError(this, reply_);
    }
  }

 private:
  framework::InitializationStatus reply_;
};

// The status is a template argument because services are queued by type, with no constructor
// arguments. It also makes each reply a type of its own, which can be registered under its own
// name.
template <framework::InitializationStatus Reply>
class EarlyService : public Replying {
 public:
  // Both variants carry this object name, yet the expected errors say "FailingService" or
  // "WarningService": messages take the registered type name and not the object's name.
  EarlyService() : Replying("EarlyService", Reply) {}
  QM_INIT_QUEUE_SERVICE(-30000)
};
// Deriving from IPrivacyManager is what sets this fake apart from EarlyService: for a privacy
// manager a Warning lets the start-up go on, while Failed still ends it.
template <framework::InitializationStatus Reply>
class FakePrivacyManager : public Replying, public device::IPrivacyManager {
 public:
  FakePrivacyManager() : Replying("FakePrivacyManager", Reply) {}
  QM_INIT_QUEUE_SERVICE(-30001)
};

// Completes a frame after its start, from a task (as the settings service does once its texts are
// read): every later service starts inside that task.
class CompletesInATask : public engine::Object, public framework::IInitializableService {
 public:
  CompletesInATask() : engine::Object("CompletesInATask") {}
  QM_INIT_QUEUE_SERVICE(-29999)
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override {
    // The task is kept in a member so that it still has an owner while it waits for the next
    // frame, after this method has returned.
    task_ = Run(std::move(onComplete));
  }

 private:
  // The callback is taken by value, which puts a copy in the coroutine frame. A reference would
  // dangle once InitializeService returns and the coroutine is still suspended.
  static engine::Task<> Run(CompleteCallback onComplete) {
    co_await engine::NextFrame();
    // Whatever this call starts runs on the resumed coroutine, after flow.Run() has returned, so a
    // later service that throws cannot reach the caller of Run().
    onComplete();
  }
  engine::Task<> task_;
};
// Throws from its start, as a template table with a duplicate key does.
class ThrowingService : public engine::Object, public framework::IInitializableService {
 public:
  ThrowingService() : engine::Object("ThrowingService") {}
  QM_INIT_QUEUE_SERVICE(-29998)
  void InitializeService(framework::IServiceContainer&, CompleteCallback, ErrorCallback) override {
    // Neither callback is called, so the exception is the only sign of the failure. Its text must
    // match the end of the message that AThrowingServiceEndsTheStartWithItsNameAndCause expects.
    throw std::invalid_argument("An item with the same key has already been added. Key: Main_Screen");
  }
};

using FailingService = EarlyService<framework::InitializationStatus::Failed>;
using WarningService = EarlyService<framework::InitializationStatus::Warning>;
using PrivacyWarning = FakePrivacyManager<framework::InitializationStatus::Warning>;
using PrivacyFailed = FakePrivacyManager<framework::InitializationStatus::Failed>;

}  // namespace quillmoor::flow::launch_test

// The last argument is the name that appears in log lines and errors, as in "Service
// FailingService initialization failed with status Failed". Renaming a fake here breaks the texts
// the tests compare.
QM_REGISTER_TYPE(quillmoor::flow::launch_test::FailingService, "Quillmoor.Tests", "FailingService");
QM_REGISTER_TYPE(quillmoor::flow::launch_test::CompletesInATask, "Quillmoor.Tests", "CompletesInATask");
QM_REGISTER_TYPE(quillmoor::flow::launch_test::ThrowingService, "Quillmoor.Tests", "ThrowingService");
QM_REGISTER_TYPE(quillmoor::flow::launch_test::WarningService, "Quillmoor.Tests", "WarningService");
QM_REGISTER_TYPE(quillmoor::flow::launch_test::PrivacyWarning, "Quillmoor.Tests", "PrivacyWarning");
QM_REGISTER_TYPE(quillmoor::flow::launch_test::PrivacyFailed, "Quillmoor.Tests", "PrivacyFailed");

namespace quillmoor::flow::launch_test {
namespace {

void RegisterServiceComponents() { RegisterStartupComponents(); }

// Fills the templates that the configurator needs, as paths under the content root set in SetUp.
// Tests that need a faulty configuration change their own copy. competitionModeService stays unset
// here, and the queue test accordingly lists CompetitionModeServiceStandIn.
ApplicationConfig TestConfig() {
  ApplicationConfig config;
  config.externalServicesStorage.uiManagerTemplate = "services/ui_manager";
  config.externalServicesStorage.schedulerTemplate = "services/scheduler";
  config.externalServicesStorage.localizationServiceTemplate = "services/localization";
  config.commonGameServicesStorage.touchServiceTemplate = "services/touch";
  config.commonGameServicesStorage.particleSystemsManagerTemplate = "services/particles_manager";
  config.commonGameServicesStorage.crossSceneUIServiceTemplate = "cross_scene_ui";
  config.commonGameServicesStorage.assetsLoaderTemplate = "services/assets_loader";
  config.commonGameServicesStorage.scenesLoaderTemplate = "services/scenes_loader";
  config.commonGameServicesStorage.crossFadeServiceTemplate = "services/cross_fade";
  config.gameMechanicsServicesStorage.levelManagerTemplate = "services/level_manager";
  return config;
}

class LaunchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    RegisterServiceComponents();
    // Created last, because the loader lives on a game object and the reset above must not come
    // after it.
    loader_ = engine::GameObject::Create("Loader")->AddComponent<LoaderScreenManager>();
  }
  void TearDown() override { engine::SceneManager::Reset(); }

  // A launcher over a private queue, entered through a flow of its own.
  std::shared_ptr<LauncherState> Launcher() {
    // The configurator works on queue_, so a test adds its fakes to queue_ before it runs the
    // flow.
    configurator_ = std::make_shared<ApplicationConfigurator>(TestConfig(), loader_, queue_);
    auto launcher = flow_.CreateState<LauncherState>("app_launch");
    launcher->SetAppConfigurator(configurator_);
    // With this listener attached a failure lands in failures_ and is not logged as an error.
    launcher->OnStartUpFailed.Add([this](const std::string& message) { failures_.push_back(message); });
    // The flow is only prepared here. The test calls Run() itself, so it can expect the exception
    // that Run() throws.
    flow_.SetEntryState(launcher);
    return launcher;
  }

  // Must stay declared above queue_, whose initializer dereferences it. Members are destroyed in
  // reverse order, so the container also outlives the queue that refers to it.
  std::shared_ptr<framework::ServiceContainer> container_ = std::make_shared<framework::ServiceContainer>();
  framework::InitializationQueue queue_{*container_};
  std::shared_ptr<LoaderScreenManager> loader_;
  std::shared_ptr<ApplicationConfigurator> configurator_;
  foundation::FlowSequencer flow_{"Game Flow"};
  std::vector<std::string> failures_;
};

TEST_F(LaunchTest, ConfiguratorQueuesTheExistingServicesInTheOrderOfAdditionOnce) {
  ApplicationConfigurator configurator(TestConfig(), loader_, queue_);
  // The inner catch checks the text and throws again, so that EXPECT_THROW can still check the
  // type.
  EXPECT_THROW(
      {
        try {
          configurator.EnsureConfigured();
        } catch (const InitQueueException& error) {
          EXPECT_STREQ(error.what(), "Initialization queue not configured");
          throw;
        }
      },
      InitQueueException);
  configurator.Configure();
  std::vector<std::string> names;
  // The list fixes both content and order, so adding, removing or moving a service means changing
  // it, and a new total also changes the two counts of 38 below.
  for (const auto& entry : queue_.GetServices()) names.push_back(engine::GetTypeDisplayName(entry.serviceType, false));
  EXPECT_EQ(names, (std::vector<std::string>{
                       "DataStateService", "Scheduler", "StatisticsManager", "LocalizationService",
                       "CheckServerTimeService", "RemoteAvailabilityService", "AdvertisingManagerStandIn",
                       "UiManager", "TutorialService", "UpdaterService", "TouchService", "ScenesLoader", "ParticleSystemsManager",
                       "CrossSceneUIService", "CrossFadeService", "AssetsLoader", "RemoteLoadingService",
                       "PlayerPrefsService", "LevelManager", "ExternalGameSettingsService",
                       "InventoryService", "WeaponsService", "EquipmentService", "CommandersService",
                       "CommandersUpgradeService", "WeaponsUpgradeService", "EquipmentsUpgradeService", "TanksService",
                       "TanksUpgradeService", "BonusesService", "PowerService", "CommonModeServiceStandIn",
                       "CompetitionModeServiceStandIn", "CampaignModeServiceStandIn", "VersusFriendModeServiceStandIn",
                       "RandomInsanityModeServiceStandIn",
                       "GameService", "CustomVehiclesService"}));
  // Configure() also hands the queue length to the loader, which divides by it when it works out
  // progress.
  EXPECT_EQ(loader_->InitQueueSize(), 38);
  EXPECT_TRUE(configurator.IsConfigured());
  try {
    configurator.Configure();
    FAIL() << "a second Configure() went through";
  } catch (const InitQueueException& error) {
    EXPECT_STREQ(error.what(), "Initialization queue has already configured");
  }
  // The refused second call added nothing; queueing everything again would give 76.
  EXPECT_EQ(queue_.ServicesCount(), 38);
}

TEST_F(LaunchTest, AnUnsetTemplateFailsConfigureBeforeAnythingIsQueued) {
  ApplicationConfig config = TestConfig();
  config.commonGameServicesStorage.assetsLoaderTemplate.clear();
  ApplicationConfigurator configurator(config, loader_, queue_);
  try {
    configurator.Configure();
    FAIL() << "Configure() went through without a template";
  } catch (const ConfiguratorException& error) {
    EXPECT_NE(std::string(error.what()).find("assetsLoaderTemplate"), std::string::npos) << error.what();
  }
  // AssetsLoader is the sixteenth service in the queue order, so checking each template only when
  // its turn came would leave fifteen services behind. Zero shows that the templates are checked
  // before the first one is added.
  EXPECT_EQ(queue_.ServicesCount(), 0);
  EXPECT_FALSE(configurator.IsConfigured());
}

TEST_F(LaunchTest, ConfigFileRefusesUnknownFields) {
  // The key lacks the last letter of touchServiceTemplate. It has to throw, since ignoring it
  // would leave the template unset with no hint of the misspelling.
  const auto json = nlohmann::json::parse(R"({"commonGameServicesStorage": {"touchServiceTemplat": "x"}})");
  EXPECT_THROW(json.get<ApplicationConfig>(), ConfiguratorException);
  // Known fields are accepted at the top level and inside a storage block, and fields left out are
  // no error.
  const auto good = nlohmann::json::parse(R"({"abTestProjectName": "p",
      "gameMechanicsServicesStorage": {"competitionModeService": "modes/competition"}})");
  const auto config = good.get<ApplicationConfig>();
  EXPECT_EQ(config.gameMechanicsServicesStorage.competitionModeService, "modes/competition");
}

// Any service but the privacy manager stops the start-up, a Warning included, and says so.
TEST_F(LaunchTest, AFailedOrWarningServiceEndsInOneReportedError) {
  // The service type is a template argument, so a case carries a function that adds it. Lambdas
  // without captures convert to this plain function pointer.
  struct Case {
    void (*add)(framework::InitializationQueue&);
    std::string name;
    std::string status;
  };
  for (const Case& c :
       {Case{[](framework::InitializationQueue& q) { q.AddService<FailingService>(); }, "FailingService", "Failed"},
        Case{[](framework::InitializationQueue& q) { q.AddService<WarningService>(); }, "WarningService", "Warning"}}) {
    SCOPED_TRACE(c.status);
    testing::LogCapture log;
    // Container, queue and flow are new for each case, so the first failure cannot affect the
    // second; only loader_ is shared.
    auto container = std::make_shared<framework::ServiceContainer>();
    framework::InitializationQueue queue(*container);
    c.add(queue);
    foundation::FlowSequencer flow("Game Flow");
    auto launcher = flow.CreateState<LauncherState>("app_launch");
    launcher->SetAppConfigurator(std::make_shared<ApplicationConfigurator>(TestConfig(), loader_, queue));
    std::vector<std::string> failures;
    launcher->OnStartUpFailed.Add([&](const std::string& message) { failures.push_back(message); });
    flow.SetEntryState(launcher);
    const std::string expected = "Service " + c.name + " initialization failed with status " + c.status;
    try {
      flow.Run();
      FAIL() << "the failure did not stop the start-up";
    } catch (const InitQueueException& error) {
      EXPECT_EQ(error.what(), expected);
    }
    EXPECT_EQ(failures, std::vector<std::string>{expected});
    EXPECT_TRUE(launcher->HasFailed());
    EXPECT_EQ(flow.GetCurrentState(), launcher);  // never closed
    // The listener shows the one message; nothing is logged twice.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    // A service that stops the start-up is not counted as done, even when its status is only
    // Warning.
    EXPECT_EQ(loader_->InitQueueProgress(), 0);
  }
}

// A service that throws while it starts, at once or inside an earlier service's task, ends the
// start with one failure naming it and the cause; without a listener that failure is logged once.
TEST_F(LaunchTest, AThrowingServiceEndsTheStartWithItsNameAndCause) {
  // The message joins the registered type name, the status Failed given to any exception, and the
  // exception's own text after the colon.
  const std::string expected =
      "Service ThrowingService initialization failed with status Failed: An item with the same key has already been "
      "added. Key: Main_Screen";
  for (bool insideATask : {false, true}) {
    for (bool listened : {true, false}) {
      SCOPED_TRACE(std::string(insideATask ? "inside a task" : "at once") + (listened ? ", listened" : ", unheard"));
      testing::LogCapture log;
      // Ties waiting tasks to the frame loop; the in-a-task case depends on it, as NextFrame()
      // must resume when StepFrames runs.
      engine::InstallAsyncFrameHooks();
      auto container = std::make_shared<framework::ServiceContainer>();
      framework::InitializationQueue queue(*container);
      // Queued ahead of the throwing service, so that one starts only from the resumed task.
      if (insideATask) queue.AddService<CompletesInATask>();
      queue.AddService<ThrowingService>();
      foundation::FlowSequencer flow("Game Flow");
      auto launcher = flow.CreateState<LauncherState>("app_launch");
      launcher->SetAppConfigurator(std::make_shared<ApplicationConfigurator>(TestConfig(), loader_, queue));
      std::vector<std::string> failures;
      if (listened) launcher->OnStartUpFailed.Add([&](const std::string& message) { failures.push_back(message); });
      flow.SetEntryState(launcher);
      if (insideATask) {
        // Run() returns while the first service is still waiting for its frame, so nothing has
        // failed yet and there is no exception to catch. The failure shows up only after the
        // frames below.
        EXPECT_NO_THROW(flow.Run());
        EXPECT_FALSE(launcher->HasFailed());
        engine::FrameLoop::StepFrames(2);
      } else {
        EXPECT_THROW(flow.Run(), InitQueueException);
      }
      EXPECT_TRUE(launcher->HasFailed());
      EXPECT_TRUE(queue.HasFailed());
      EXPECT_EQ(flow.GetCurrentState(), launcher);
      EXPECT_EQ(failures, listened ? std::vector<std::string>{expected} : std::vector<std::string>{});
      // One failure is reported in exactly one place: to the listener if there is one, otherwise
      // as a single error in the log.
      EXPECT_EQ(log.Count(engine::LogLevel::Error), listened ? 0 : 1);
      if (!listened) {
        EXPECT_TRUE(log.Contains("Start-up failed: " + expected));
      }
    }
  }
}

TEST_F(LaunchTest, PrivacyWarningGoesOnAndTheLoaderKeepsCounting) {
  testing::LogCapture log;
  queue_.AddService<PrivacyWarning>().AddService<FailingService>();  // the second stops the run early
  auto launcher = Launcher();
  EXPECT_THROW(flow_.Run(), InitQueueException);
  EXPECT_TRUE(log.Contains("Module PrivacyWarning initialization failed with status Warning"));
  EXPECT_TRUE(log.Contains("PrivacyWarning - init start"));
  EXPECT_TRUE(log.Contains("FailingService - init start"));
  EXPECT_EQ(loader_->InitQueueProgress(), 1);  // the privacy manager counted as done
  // Stops the test before failures_[0] is read from an empty vector.
  ASSERT_EQ(failures_.size(), 1u);
  EXPECT_EQ(failures_[0], "Service FailingService initialization failed with status Failed");
}

TEST_F(LaunchTest, PrivacyFailureIsReportedNotWaitedOn) {
  testing::LogCapture log;
  queue_.AddService<PrivacyFailed>();
  // The returned launcher can be dropped because the flow was given it as its entry state.
  Launcher();
  EXPECT_THROW(flow_.Run(), InitQueueException);
  EXPECT_TRUE(log.Contains("Module PrivacyFailed initialization failed with status Failed"));
  // The privacy manager's exemption covers Warning only; with Failed it ends the start-up like any
  // other service.
  EXPECT_EQ(failures_, std::vector<std::string>{"Service PrivacyFailed initialization failed with status Failed"});
}

// The start-up's own services run in the shared container, as in the game; the handler takes the
// cross-fade and the game service the queue started; the deletion pauses the game for good.
TEST_F(LaunchTest, ACompletedQueueKeepsAPersonalDataHandlerThatPausesTheGame) {
  framework::InitializationQueue queue(framework::Services::Container());
  queue.AddService<PrivacyWarning>();
  // Built by hand, since the Launcher() helper is tied to queue_ and its private container.
  auto launcher = flow_.CreateState<LauncherState>("app_launch");
  launcher->SetAppConfigurator(std::make_shared<ApplicationConfigurator>(TestConfig(), loader_, queue));
  launcher->OnStartUpFailed.Add([this](const std::string& message) { failures_.push_back(message); });
  auto next = flow_.CreateState("block_banner");
  launcher->GoesTo(next);
  flow_.SetEntryState(launcher);
  flow_.Run();
  // The streamed part is evaluated only when the assertion fails, so front() is never called on an
  // empty vector.
  ASSERT_TRUE(failures_.empty()) << failures_.front();
  EXPECT_EQ(flow_.GetCurrentState(), next);
  const auto& handler = launcher->GetPersonalDataHandler();
  ASSERT_NE(handler, nullptr);
  EXPECT_NE(handler->CrossFadeService(), nullptr);
  ASSERT_NE(handler->GameService(), nullptr);
  // The event goes through the global dispatcher and reaches the handler that the launcher keeps,
  // although the flow has already moved on to the next state.
  framework::EventDispatcher::Dispatch(framework::PrivacyPersonalDataDeletingDetected{});
  EXPECT_TRUE(handler->GameService()->IsGamePaused()) << "through GameService.PauseGame";
  handler->GameService()->PauseGame(false, "resume");
  EXPECT_TRUE(handler->GameService()->IsGamePaused()) << "the deletion's pause is for good";
  EXPECT_EQ(flow_.GetCurrentState(), next);
  // The time scale is global and the pause is never lifted, so it is put back by hand for the
  // tests that run after this one.
  engine::Time::SetTimeScale(1.0);
}

// Progress is the mean of three shares: start, queue and completion. The queue share is services
// done divided by queue size, passed through a curve if one is set.
TEST_F(LaunchTest, LoaderProgressFollowsStartQueueAndCompletion) {
  std::vector<float> raised;
  loader_->OnProgressChanged.Add([&](float value) { raised.push_back(value); });
  EXPECT_FLOAT_EQ(loader_->Progress(), 0.0f);
  loader_->StartLoad();
  EXPECT_FLOAT_EQ(loader_->Progress(), 1.0f / 3);  // an empty queue adds nothing, and no NaN
  loader_->SetInitQueueSize(4);
  loader_->SubscribeOnInitQueue(queue_);
  queue_.AddService<PrivacyWarning>();  // reports Warning, then completes
  queue_.Apply();
  // One of four services is done, so the result is (1 + 0.25) / 3, about 0.417. Counting the
  // Warning and the completion separately would make it two of four and give 0.5.
  EXPECT_FLOAT_EQ(loader_->Progress(), (1.0f + 0.25f) / 3);
  loader_->UnsubscribeFromInitQueue(queue_);
  // The count of finished services survives the unsubscribe: one of two gives (1 + 0.5) / 3 = 0.5,
  // and with size 1 below the queue share is full, giving 2 / 3.
  loader_->SetInitQueueSize(2);  // half of them done
  EXPECT_FLOAT_EQ(loader_->Progress(), 0.5f);
  loader_->SetInitQueueSize(1);
  EXPECT_FLOAT_EQ(loader_->Progress(), 2.0f / 3);
  loader_->CompleteLoad();
  EXPECT_FLOAT_EQ(loader_->Progress(), 1.0f);
  EXPECT_FLOAT_EQ(raised.back(), 1.0f);

  // The middle key maps half of the queue to 0.9. With start and completion both full the total is
  // 2.9 / 3, about 0.967, where the plain ratio would give 2.5 / 3.
  loader_->SetInitQueueCurve({{0, 0}, {0.5f, 0.9f}, {1, 1}});
  loader_->SetInitQueueSize(2);  // one of two done: the curve gives 0.9
  EXPECT_FLOAT_EQ(loader_->Progress(), (1.0f + 0.9f + 1.0f) / 3);
}

TEST_F(LaunchTest, LoaderHideStateClosesOnceTheLoaderIsGone) {
  auto post = flow_.CreateState<PostLaunchState>("post_launch");
  auto hide = flow_.CreateState<LoaderHideState>("hide_loader");
  auto end = flow_.CreateState("end");
  post->LoaderScreen = loader_;
  // Both states need the same loader, and each gets it its own way: the first through a field,
  // this one through Initialize, before the flow runs.
  hide->Initialize(loader_);
  int hidden = 0;
  loader_->OnHidden.Add([&](LoaderScreenManager&) { ++hidden; });
  post->GoesTo(hide);
  hide->GoesTo(end);
  flow_.SetEntryState(post);
  flow_.Run();
  EXPECT_FLOAT_EQ(loader_->Progress(), 1.0f / 3);  // the complete share only: nothing else ran
  // The end state is reached within Run(), with no frame stepped.
  EXPECT_EQ(flow_.GetCurrentState(), end);
  EXPECT_EQ(hidden, 1);
  loader_->Hide();  // a later request finds it hidden and does nothing
  EXPECT_EQ(hidden, 1);
}

TEST(ApplicationManagerTest, MissingFlowCreatorIsReportedAndNothingStarts) {
  engine::SceneManager::Reset();
  RegisterServiceComponents();
  testing::LogCapture log;
  std::vector<std::string> failures;
  // The event is static and outlives this test, so the returned id is kept for removing the
  // listener later.
  const int handler =
      ApplicationManager::OnApplicationStartFailed().Add([&](const std::string& m) { failures.push_back(m); });
  auto object = engine::GameObject::Create("Application");
  // Switched off while the component is added, so the start happens at the SetActive(true) below,
  // when the listener and the log capture are in place.
  object->SetActive(false);
  auto manager = object->AddComponent<ApplicationManager>();
  object->SetActive(true);
  EXPECT_EQ(failures, std::vector<std::string>{"BaseFlowCreator not set!"});
  EXPECT_TRUE(log.Contains("Entrance point"));
  EXPECT_TRUE(manager->HasStartFailed());
  EXPECT_FALSE(manager->IsApplicationInitialized());
  EXPECT_EQ(manager->GameFlow(), nullptr);
  // The listener refers to the local failures vector, so leaving it attached would let a later
  // start-up failure write to a destroyed object.
  ApplicationManager::OnApplicationStartFailed().Remove(handler);
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::flow::launch_test
