/*
 * Starts the application from Awake, then relays engine callbacks to class-wide events and to the
 * updater service. StartApplication wires configurator, flow, builder and launcher state together
 * and runs the flow; control returns through the launcher's exit event, where HandleLauncherExit
 * sets is_application_initialized_. That flag opens the three step methods and the working half of
 * the low-memory handler. Failures come by two routes, an exception caught in Awake or the
 * launcher's OnStartUpFailed, and both end in ReportStartFailure, which lets only the first
 * through.
 */
#include "flow/startup/application_manager.h"

#include "engine/render/texture.h"

#include "framework/module_services/application_state_register.h"
#include "engine/app/application.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/serialization.h"
#include "flow/startup/application_configurator.h"
#include "flow/startup/flow_builder.h"
#include "flow/startup/flow_exceptions.h"
#include "flow/startup/launch_states.h"
#include "flow/startup/loader_screen_manager.h"
#include "flow/startup/local_event_log.h"
#include "flow/startup/startup_log.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "framework/datastate/data_state_service.h"
#include "framework/prefs/custom_player_prefs.h"
#include "framework/startup/initialization_queue.h"

namespace quillmoor::flow {
namespace {

// The data-state service as the builder holds it before the queue has started the real one: each call
// goes to the service the queue registered (the class-wide instance would register itself first, and
// the queue's service could then not be registered).
class StartupDataStateService final : public framework::IDataStateService {
 public:
  void Remove(std::string_view path) override { Service().Remove(path); }
  void AddListener(std::string_view valueName, framework::DataState::UpdateCallback callback) override {
    Service().AddListener(valueName, std::move(callback));
  }
  void RemoveListener(std::string_view valueName) override { Service().RemoveListener(valueName); }
  std::any GetValue(std::string_view path, std::any defaultValue, const framework::DataStateValueType& type,
                    const framework::DataStatePrefsCodec& codec) override {
    return Service().GetValue(path, std::move(defaultValue), type, codec);
  }
  const std::any* FindValue(std::string_view path) override { return Service().FindValue(path); }
  void SetValue(std::string_view path, std::any value, const framework::DataStateValueType& type,
                const framework::DataStatePrefsCodec& codec, bool writeToPrefs) override {
    Service().SetValue(path, std::move(value), type, codec, writeToPrefs);
  }

 private:
  // Looked up anew on each call, so the builder can hold this object long before the service
  // exists; a call made too early throws. The returned reference does not own the service and is
  // valid only while something else does.
  static framework::IDataStateService& Service() {
    auto service = framework::Services::GetService<framework::IDataStateService>();
    if (!service) throw ConfiguratorException("The data state service has not started yet");
    return *service;
  }
};

}  // namespace

// Defines one accessor per event around a function-local static. The event is created at the first
// call and belongs to no instance, so listeners can subscribe before an ApplicationManager exists.
// The arguments after the name are the event's parameter types.
#define QM_STATIC_EVENT(Name, ...)                                     \
  framework::MulticastEvent<__VA_ARGS__>& ApplicationManager::Name() { \
    static framework::MulticastEvent<__VA_ARGS__> event;               \
    return event;                                                      \
  }
QM_STATIC_EVENT(OnApplicationStarted)
QM_STATIC_EVENT(OnApplicationMemoryWarning)
QM_STATIC_EVENT(OnApplicationPaused, bool)
QM_STATIC_EVENT(OnApplicationFocusChanged, bool)
QM_STATIC_EVENT(OnApplicationUnload)
QM_STATIC_EVENT(OnApplicationVersionChanged)
QM_STATIC_EVENT(OnApplicationEnteredBackground, bool)
QM_STATIC_EVENT(OnNetworkReachabilityStatusChanged, NetworkStatus)
QM_STATIC_EVENT(OnApplicationStartFailed, const std::string&)
#undef QM_STATIC_EVENT

framework::InitializationQueue*& ApplicationManager::DefaultQueueSlot() {
  // Returned as a reference to the pointer, so that UseInitializationQueue can assign through it.
  static framework::InitializationQueue* queue = nullptr;
  return queue;
}

// The queue is not owned. StartApplication reads the slot once, so a later change does not reach a
// component that has already started.
void ApplicationManager::UseInitializationQueue(framework::InitializationQueue* queue) { DefaultQueueSlot() = queue; }

// Both are defaulted here because the header only forward-declares IGameFlowBuilder, and the
// unique_ptr member needs the complete type to delete it.
ApplicationManager::ApplicationManager() = default;
ApplicationManager::~ApplicationManager() = default;

// The dev content is described by its string only; StartApplication loads the object from it.
void ApplicationManager::Describe(engine::ComponentType<ApplicationManager>& type) {
  type.Field("applicationConfig", &ApplicationManager::application_config_)
      .Field("loaderScreenManager", &ApplicationManager::loader_screen_manager_)
      .Field("baseFlowCreator", &ApplicationManager::base_flow_creator_)
      .Field("devContentTemplate", &ApplicationManager::dev_content_template_);
}

void ApplicationManager::Register() {
  // Makes repeated calls harmless: only the first one reaches the component registry.
  static bool registered = false;
  if (registered) return;
  registered = true;
  LoaderScreenManager::Register();
  engine::ComponentRegistry::Register<ApplicationManager>("ApplicationManager");
}

// Kept as a handle, which StartApplication locks at the moment of the start.
void ApplicationManager::SetLoaderScreenManager(std::shared_ptr<LoaderScreenManager> manager) {
  loader_screen_manager_ = engine::Handle<LoaderScreenManager>(manager);
}

void ApplicationManager::SetBaseFlowCreator(std::shared_ptr<BaseFlowCreator> creator) {
  base_flow_creator_ = engine::Handle<BaseFlowCreator>(creator);
}

void ApplicationManager::Awake() {
  StartupLog("Entrance point");
  auto& app = engine::Application::Instance();
  // The handlers go in before the start, so lifecycle changes during a long start are relayed too.
  // They capture this, which is why the ids are kept for OnDestroy.
  app_handlers_.push_back(app.OnLowMemory([this] { HandleLowMemory(); }));
  app_handlers_.push_back(app.OnFocusChanged([this](bool focused) { HandleFocusChanged(focused); }));
  app_handlers_.push_back(app.OnPauseChanged([this](bool paused) { HandlePauseChanged(paused); }));
  app_handlers_.push_back(app.OnQuitting([this] { HandleQuit(); }));
  // Kept apart from app_handlers_, because this id belongs to the reachability handler and must be
  // removed there.
  reachability_handler_ = framework::ReachabilityHandler::Instance().NetworkReachabilityStatusChanged.Add(
      [](NetworkStatus status) { OnNetworkReachabilityStatusChanged().Invoke(status); });
  try {
    StartApplication();
  } catch (const std::exception& error) {
    ReportStartFailure(error.what());
  } catch (...) {
    ReportStartFailure("unknown error");
  }
}

void ApplicationManager::StartApplication() {
  StartupLog("Start creating init queue configurator");
  auto loader = loader_screen_manager_.Lock();
  // The component's own queue wins over the class-wide slot. Instance() is evaluated only when
  // both are null, so a supplied queue leaves the shared one untouched.
  framework::InitializationQueue* chosen = queue_ != nullptr ? queue_ : DefaultQueueSlot();
  framework::InitializationQueue& queue = chosen != nullptr ? *chosen : framework::InitializationQueue::Instance();
  configurator_ = std::make_shared<ApplicationConfigurator>(application_config_, loader, queue);

  StartupLog("Start preparing game flow");
  auto creator = base_flow_creator_.Lock();
  // A missing creator stops the start here. A missing loader passes this method, but a builder may
  // refuse it: StartupFlowBuilder::Build throws without one.
  if (!creator) throw ConfiguratorException("BaseFlowCreator not set!");

  game_flow_ = std::make_shared<foundation::FlowSequencer>(kGameFlowAlias);
  game_flow_->SetIsReleaseLoggingEnabled(true);

  game_flow_builder_ = creator->CreateGameFlowBuilder();
  if (!game_flow_builder_) throw ConfiguratorException("BaseFlowCreator made no flow builder");
  // Everything the builder needs is set before Build, which reads the sequencer and the loader
  // while it creates the states.
  game_flow_builder_->SetLoaderScreenManager(loader);
  // An object given through SetDevContentTemplate takes precedence; the template is loaded only
  // when there is none and the string is not empty.
  if (!dev_content_ && !dev_content_template_.empty()) dev_content_ = engine::LoadTemplate(dev_content_template_);
  game_flow_builder_->SetDevContentTemplate(dev_content_);
  game_flow_builder_->SetSequencer(game_flow_);
  // The class-wide instance would register itself before the queue starts the data-state
  // service, which then cannot be registered: hand over only one that already runs.
  game_flow_builder_->SetDataStateService(std::make_shared<StartupDataStateService>());

  // Comes before Run, since PostLaunchState later calls CompleteLoad on the same loader.
  if (loader) loader->StartLoad();

  game_flow_builder_->Build();
  // The launcher exists only after Build and must be fully wired before Run: on entry it
  // configures the queue at once and fails if no configurator is set.
  auto launcher = game_flow_builder_->GetLauncherState();
  if (!launcher) throw ConfiguratorException("The flow builder made no launcher state");
  launcher->SetAppConfigurator(configurator_);
  // The launcher raises this event and then throws as well. If that exception travels up to Awake,
  // the second report is dropped by start_failed_.
  launcher->OnStartUpFailed.Add([this](const std::string& message) { ReportStartFailure(message); });
  launcher_exit_token_ = launcher->OnExitEvent().Subscribe([this] { HandleLauncherExit(); });

  game_flow_builder_->Run();
}

// The version check precedes the flag and the started event, so listeners hear of a changed
// version first, while IsApplicationInitialized() is still false.
void ApplicationManager::HandleLauncherExit() {
  if (auto launcher = game_flow_builder_ ? game_flow_builder_->GetLauncherState() : nullptr)
    launcher->OnExitEvent().Unsubscribe(launcher_exit_token_);
  launcher_exit_token_ = 0;
  CheckApplicationVersion();
  is_application_initialized_ = true;
  // No analytics service runs yet: the event is recorded locally.
  LocalEventLog::SendEvent("app_start");
  OnApplicationStarted().Invoke();
}

// With nothing saved, the running version is stored silently, as on a first launch. With "A" saved
// and "B" running, "B" is stored and the event raised; equal values do nothing. Storing comes
// first, so a listener that reads the key finds the new version.
void ApplicationManager::CheckApplicationVersion() {
  const std::string saved = framework::CustomPlayerPrefs::GetString(kApplicationVersionKey, "");
  const std::string running = engine::Application::Version();
  if (saved == running) return;
  framework::CustomPlayerPrefs::SetString(kApplicationVersionKey, running);
  if (!saved.empty()) OnApplicationVersionChanged().Invoke();
}

void ApplicationManager::ReportStartFailure(const std::string& message) {
  if (start_failed_) return;
  // Set before the listeners run, so a failure they report in turn returns at once instead of
  // recursing. It also ends the silent-service check in Update.
  start_failed_ = true;
  // Whoever listens ends the start with one message; with no listener it is logged here.
  if (OnApplicationStartFailed().Count() == 0) engine::LogError("Application start failed: " + message);
  OnApplicationStartFailed().Invoke(message);
}

// Closed until the launcher has been left. After that, a missing game service counts as not
// paused, so updates flow.
bool ApplicationManager::ShouldForwardUpdates() const {
  if (!is_application_initialized_) return false;
  auto game = foundation::CachedServices::Game();
  return !(game && game->IsGamePaused());
}

// The silent-service check stands ahead of the gate because ShouldForwardUpdates is false
// throughout the start.
void ApplicationManager::Update() {
  // Until the start ends, a service that stays silent is named (the queue keeps waiting).
  if (!is_application_initialized_ && !start_failed_ && configurator_) configurator_->InitQueue().CheckSilentService();
  if (!ShouldForwardUpdates()) return;
  const auto hold = ReadUpdaterFaces();  // the service lives through its step, as the cast's copy kept it
  // The face is null when there is no updater or it does not implement this interface; the step is
  // then skipped.
  if (update_face_ != nullptr) update_face_->CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
}

void ApplicationManager::FixedUpdate() {
  if (!ShouldForwardUpdates()) return;
  const auto hold = ReadUpdaterFaces();  // the service lives through its step, as the cast's copy kept it
  if (fixed_face_ != nullptr) fixed_face_->CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
}

void ApplicationManager::LateUpdate() {
  if (!ShouldForwardUpdates()) return;
  const auto hold = ReadUpdaterFaces();  // the service lives through its step, as the cast's copy kept it
  if (late_face_ != nullptr) late_face_->CustomLateUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
}

// The caller must keep the returned pointer while it uses the faces, which are raw pointers into
// that service. With no updater from the beginning, null matches the empty cache and the faces
// stay null.
std::shared_ptr<foundation::IUpdaterService> ApplicationManager::ReadUpdaterFaces() {
  std::shared_ptr<foundation::IUpdaterService> updater = foundation::CachedServices::Updater();
  // The same owner (a weak reference keeps its control block, so no other service can share it)
  // and the same object: the faces found last time are still this service's.
  if (updater.get() == faces_service_ && !faces_of_.owner_before(updater) && !updater.owner_before(faces_of_))
    return updater;
  // A weak reference, so the cache does not keep a replaced service alive.
  faces_of_ = updater;
  faces_service_ = updater.get();
  // Casting a null pointer yields null, so a service that has gone away clears all three faces.
  update_face_ = dynamic_cast<foundation::IUpdatable*>(updater.get());
  fixed_face_ = dynamic_cast<foundation::IFixedUpdatable*>(updater.get());
  late_face_ = dynamic_cast<foundation::ILateUpdatable*>(updater.get());
  return updater;
}

// Paired with OnDisable, so a disabled component does not relay background changes, unlike the
// handlers from Awake, which stay until OnDestroy.
void ApplicationManager::OnEnable() {
  background_handler_ = framework::RyApplicationStateRegister::OnApplicationEnteredBackground().Add(
      [](bool inBackground) { OnApplicationEnteredBackground().Invoke(inBackground); });
}

void ApplicationManager::OnDisable() {
  framework::RyApplicationStateRegister::OnApplicationEnteredBackground().Remove(background_handler_);
  background_handler_ = 0;
}

void ApplicationManager::HandleFocusChanged(bool focused) {
  // Services holding saved state in memory write it first, so that this flush takes it along.
  framework::RyApplicationStateRegister::RaiseFocusChanged(focused);
  if (!focused) framework::CustomPlayerPrefs::Save();
  // Raised after the flush, so what these listeners write on focus loss is not part of it.
  OnApplicationFocusChanged().Invoke(focused);
}

void ApplicationManager::HandlePauseChanged(bool paused) {
  // Resuming raises the event without saving.
  if (paused) framework::CustomPlayerPrefs::Save();
  OnApplicationPaused().Invoke(paused);
}

void ApplicationManager::HandleQuit() {
  // Listeners go first here, the reverse of a pause, so that the final save includes what they
  // write while unloading.
  OnApplicationUnload().Invoke();
  framework::CustomPlayerPrefs::Save();
}

void ApplicationManager::HandleLowMemory() {
  // Raised even during the start; the logging, saving and texture release wait until the launcher
  // has been left. Listeners run first, so textures they let go of can be released below.
  OnApplicationMemoryWarning().Invoke();
  if (!is_application_initialized_) return;
  LocalEventLog::SendEvent("low_memory_warning_detected");
  framework::CustomPlayerPrefs::Save();
  engine::Texture::ReleaseUnused();
  LocalEventLog::SendEvent("low_memory_warning_handled");
}

void ApplicationManager::OnDestroy() {
  auto& app = engine::Application::Instance();
  // Removes the callbacks that capture this before the component goes away.
  for (int id : app_handlers_) app.RemoveHandler(id);
  app_handlers_.clear();
  framework::ReachabilityHandler::Instance().NetworkReachabilityStatusChanged.Remove(reachability_handler_);
  reachability_handler_ = 0;
}

}  // namespace quillmoor::flow
