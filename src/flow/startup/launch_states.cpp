#include "flow/startup/launch_states.h"

#include "contracts/device/services.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_enum.h"
#include "engine/core/type_id.h"
#include "engine/scene/game_object.h"
#include "flow/startup/application_configurator.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/loader_screen_manager.h"
#include "flow/startup/personal_data_handler.h"
#include "flow/startup/startup_log.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "framework/logging/custom_debug.h"
#include "framework/startup/initialization_queue.h"

namespace quillmoor::flow {

LauncherState::LauncherState() = default;

LauncherState::~LauncherState() { Unsubscribe(); }

void LauncherState::OnEnter() {
  StartupLog("Enter Launcher state");
  SequencerState::OnEnter();
  if (applied_) return;  // the queue is started once per run
  applied_ = true;
  try {
    if (!configurator_) throw ConfiguratorException("LauncherState: AppConfigurator not set");
    StartupLog("Start app configuring");
    configurator_->Configure();
    StartupLog("App configured");
  } catch (const std::exception& error) {
    ReportFailure(error.what());
    throw;
  }

  auto& queue = configurator_->InitQueue();
  pre_init_handler_ = queue.AddOnServicePreInit([](const std::shared_ptr<engine::Object>& service) {
    const std::string line = (service ? engine::GetTypeDisplayName(service.get(), false) : "unknown") + " - init start";
    framework::CustomDebug::Log(line);
    StartupLog(line);
  });
  post_init_handler_ = queue.AddOnServicePostInit([] {
    framework::CustomDebug::Log("Service init done");
    StartupLog("Service init done");
  });
  subscribed_ = true;
  configurator_->SubscribeToInitQueue();

  framework::CustomDebug::Log("Start init services");
  StartupLog("Start init services");
  queue.SetOnComplete([this] { HandleQueueComplete(); });
  queue.SetOnError([this](framework::IInitializableService* service, framework::InitializationStatus status) {
    HandleQueueError(service, status);
  });
  queue.Apply();
}

void LauncherState::OnExit() {
  SequencerState::OnExit();
  StartupLog("Exit Launcher state");
}

void LauncherState::Unsubscribe() {
  if (!subscribed_ || !configurator_) return;
  subscribed_ = false;
  auto& queue = configurator_->InitQueue();
  queue.RemoveOnServicePreInit(pre_init_handler_);
  queue.RemoveOnServicePostInit(post_init_handler_);
  configurator_->UnsubscribeFromInitQueue();
}

void LauncherState::HandleQueueComplete() {
  // A service that fails after an earlier error must not close the launcher.
  if (failed_ || completed_) return;
  completed_ = true;
  Unsubscribe();
  framework::CustomDebug::Log("Services init done");
  StartupLog("Services init done");
  FlushStartupLog();
  // Services of later subsystems may not exist yet: the handler skips what is absent.
  personal_data_handler_ = std::make_shared<PersonalDataHandler>(framework::Services::PrivacyManager(),
                                                                 foundation::CachedServices::CrossFade(),
                                                                 foundation::CachedServices::Game());
  CloseState();
}

void LauncherState::HandleQueueError(framework::IInitializableService* service,
                                     framework::InitializationStatus status) {
  if (failed_) return;  // reported once; later calls come from unwinding the failed start
  const std::string name = ServiceDisplayName(service);
  if (dynamic_cast<device::IPrivacyManager*>(service) != nullptr) {
    engine::LogWarning(
        engine::Format("Module {0} initialization failed with status {1}", name, engine::EnumToString(status)));
    // A warning of the consent flow lets the start go on, and the loader keeps following it.
    if (status == framework::InitializationStatus::Warning) return;
  }
  Unsubscribe();
  framework::CustomDebug::LogWarning("Services init queue error");
  InitQueueException error(name, status);
  ReportFailure(error.what());
  throw error;
}

void LauncherState::ReportFailure(const std::string& message) {
  if (failed_) return;
  failed_ = true;
  engine::LogError("Start-up failed: " + message);
  OnStartUpFailed.Invoke(message);
}

void PostLaunchState::OnEnter() {
  SequencerState::OnEnter();
  // The desktop reports no refresh rate of its own: the target rate stands for it.
  const int frameRate = engine::Time::GetTargetFrameRate();
  framework::CustomDebug::Log(engine::Format("frameRate: {0}, refreshRate: {1}", frameRate, frameRate));
  if (LoaderScreen) LoaderScreen->CompleteLoad();
  CloseState();
}

LoaderHideState::~LoaderHideState() {
  if (manager_ && hidden_handler_ != 0) manager_->OnHidden.Remove(hidden_handler_);
}

void LoaderHideState::Initialize(std::shared_ptr<LoaderScreenManager> screenManager) {
  manager_ = std::move(screenManager);
  if (manager_) hidden_handler_ = manager_->OnHidden.Add([this](LoaderScreenManager&) { HandleHidden(); });
}

void LoaderHideState::OnEnter() {
  SequencerState::OnEnter();
  // The manager is gone once it has hidden: nothing left to wait for.
  if (!manager_ || manager_->IsDestroyed()) {
    CloseState();
    return;
  }
  manager_->Hide();
}

void LoaderHideState::HandleHidden() {
  if (manager_) manager_->OnHidden.Remove(hidden_handler_);
  hidden_handler_ = 0;
  manager_.reset();  // the manager destroys its own object once hidden
  if (IsActive()) CloseState();
}

}  // namespace quillmoor::flow
