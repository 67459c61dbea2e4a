#pragma once
// Decides which services the application starts: applies the application settings, then fills
// the start-up queue in seven groups (common external services, A/B tests, analytics,
// advertising, sound/UI/tutorial, common game services, game mechanics). The groups decide only
// membership; the queue orders the services by the start order each class declares. A service
// a group names is queued only once its class exists in the game.
//
// Every template is loaded before the first service is added, so a missing or faulty template
// fails Configure() without leaving a half-filled queue. Run once, by the launcher state.

#include <functional>
#include <memory>
#include <vector>

#include "flow/startup/application_config.h"

namespace quillmoor::framework {
class InitializationQueue;
}

namespace quillmoor::flow {

class LoaderScreenManager;

class ApplicationConfigurator {
 public:
  // `queue` defaults to the application's one queue.
  ApplicationConfigurator(ApplicationConfig appConfig, std::shared_ptr<LoaderScreenManager> loaderScreenManager);
  ApplicationConfigurator(ApplicationConfig appConfig, std::shared_ptr<LoaderScreenManager> loaderScreenManager,
                          framework::InitializationQueue& queue);

  bool IsConfigured() const noexcept { return is_configured_; }
  const ApplicationConfig& AppConfig() const noexcept { return app_config_; }
  const std::shared_ptr<LoaderScreenManager>& GetLoaderScreenManager() const noexcept { return loader_; }
  framework::InitializationQueue& InitQueue() const noexcept { return *queue_; }
  // Services the seven groups added.
  int AddedServicesCount() const noexcept { return added_; }

  // Services of the layers above this one (the meta-game) join the game-mechanics group through
  // these: the game registers them once before the start; Configure calls each in order.
  using ServicesContribution = std::function<void(framework::InitializationQueue& queue)>;
  static void AddGameMechanicsServices(ServicesContribution contribution);
  static void ClearGameMechanicsServices();

  // Throws InitQueueException "Initialization queue has already configured" on a second call.
  void Configure();
  // Throws InitQueueException "Initialization queue not configured" before Configure().
  void EnsureConfigured() const;

  void SubscribeToInitQueue();
  void UnsubscribeFromInitQueue();

 private:
  void ConfigureApplication();
  static std::vector<ServicesContribution>& Contributions();

  ApplicationConfig app_config_;
  std::shared_ptr<LoaderScreenManager> loader_;
  framework::InitializationQueue* queue_;
  bool is_configured_ = false;
  int added_ = 0;
};

}  // namespace quillmoor::flow
