#pragma once
// The entry component: the component of the first scene at which the application starts.
// - At creation it starts the application: builds the configurator, creates "Game Flow", has the
//   flow creator's builder fill it, starts the loader's progress and runs the flow. Any failure
//   of that start is reported once (engine error and OnApplicationStartFailed), never left as a
//   silent wait.
// - Once the launcher state has been left, it drives the updater service each frame, physics step
//   and late phase, unless the game is paused.
// - It re-raises the application's lifecycle events as class-wide events and flushes the saved
//   state on focus loss, pause, quit and low memory.
// Its editor-set fields are read at creation: set them before the object becomes active.

#include <memory>
#include <string>
#include <vector>

#include "framework/module_services/reachability_handler.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "flow/startup/application_config.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::foundation {
class FlowSequencer;
class IUpdaterService;
class IUpdatable;
class IFixedUpdatable;
class ILateUpdatable;
}
namespace quillmoor::framework {
class InitializationQueue;
}

namespace quillmoor::flow {

class ApplicationConfigurator;
class BaseFlowCreator;
class IGameFlowBuilder;
class LoaderScreenManager;

using NetworkStatus = framework::NetworkReachability;

class ApplicationManager : public engine::Component {
 public:
  static constexpr const char* kApplicationVersionKey = "application_version";
  static constexpr const char* kGameFlowAlias = "Game Flow";

  ApplicationManager();
  ~ApplicationManager() override;

  static void Describe(engine::ComponentType<ApplicationManager>& type);
  // Registers "ApplicationManager" and "LoaderScreenManager" (the flow creators register with the
  // game flow).
  static void Register();

  // Class-wide lifecycle events.
  static framework::MulticastEvent<>& OnApplicationStarted();
  static framework::MulticastEvent<>& OnApplicationMemoryWarning();
  static framework::MulticastEvent<bool>& OnApplicationPaused();
  static framework::MulticastEvent<bool>& OnApplicationFocusChanged();
  static framework::MulticastEvent<>& OnApplicationUnload();
  static framework::MulticastEvent<>& OnApplicationVersionChanged();
  static framework::MulticastEvent<bool>& OnApplicationEnteredBackground();
  static framework::MulticastEvent<NetworkStatus>& OnNetworkReachabilityStatusChanged();
  // Raised once with the message when the start-up cannot go on.
  static framework::MulticastEvent<const std::string&>& OnApplicationStartFailed();

  // Editor-set fields.
  void SetApplicationConfig(ApplicationConfig config) { application_config_ = std::move(config); }
  void SetLoaderScreenManager(std::shared_ptr<LoaderScreenManager> manager);
  void SetBaseFlowCreator(std::shared_ptr<BaseFlowCreator> creator);
  void SetDevContentTemplate(std::shared_ptr<engine::GameObject> devContent) { dev_content_ = std::move(devContent); }
  // The start-up queue to fill; else the one given to UseInitializationQueue, else the
  // application's one queue.
  void SetInitializationQueue(framework::InitializationQueue* queue) { queue_ = queue; }
  // The queue entry components created from now on fill (null: the application's one queue).
  static void UseInitializationQueue(framework::InitializationQueue* queue);

  bool IsApplicationInitialized() const noexcept { return is_application_initialized_; }
  bool HasStartFailed() const noexcept { return start_failed_; }
  const std::shared_ptr<foundation::FlowSequencer>& GameFlow() const noexcept { return game_flow_; }
  IGameFlowBuilder* GameFlowBuilder() const noexcept { return game_flow_builder_.get(); }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void FixedUpdate() override;
  void LateUpdate() override;
  void OnDestroy() override;

 private:
  static framework::InitializationQueue*& DefaultQueueSlot();
  void StartApplication();
  void HandleLauncherExit();
  void CheckApplicationVersion();
  void HandleFocusChanged(bool focused);
  void HandlePauseChanged(bool paused);
  void HandleQuit();
  void HandleLowMemory();
  void ReportStartFailure(const std::string& message);
  bool ShouldForwardUpdates() const;
  // The updater service's step faces, cast again only when the service is another one (the casts
  // cross its bases, three times a frame).
  std::shared_ptr<foundation::IUpdaterService> ReadUpdaterFaces();

  ApplicationConfig application_config_;
  engine::Handle<LoaderScreenManager> loader_screen_manager_;
  engine::Handle<BaseFlowCreator> base_flow_creator_;
  std::string dev_content_template_;
  std::shared_ptr<engine::GameObject> dev_content_;
  framework::InitializationQueue* queue_ = nullptr;

  std::shared_ptr<ApplicationConfigurator> configurator_;
  std::shared_ptr<foundation::FlowSequencer> game_flow_;
  std::unique_ptr<IGameFlowBuilder> game_flow_builder_;
  int launcher_exit_token_ = 0;
  bool is_application_initialized_ = false;
  bool start_failed_ = false;

  std::vector<int> app_handlers_;
  int reachability_handler_ = 0;
  int background_handler_ = 0;
  std::weak_ptr<foundation::IUpdaterService> faces_of_;
  const foundation::IUpdaterService* faces_service_ = nullptr;
  foundation::IUpdatable* update_face_ = nullptr;
  foundation::IFixedUpdatable* fixed_face_ = nullptr;
  foundation::ILateUpdatable* late_face_ = nullptr;
};

}  // namespace quillmoor::flow
