#pragma once
// The states that carry the application from its first call to its first screen:
// - LauncherState ("app_launch"): runs the configurator, starts the start-up queue once and
//   closes when every service runs, keeping the personal-data handler it then makes. Any failure of the start-up ends
//   in one reported error (engine error line and OnStartUpFailed) rather than a silent wait; only a Warning of the
//   privacy manager lets the start-up go on.
// - PostLaunchState ("post_launch"): completes the loader's progress and closes.
// - LoaderHideState: hides the loader and closes once it is gone.

#include <memory>
#include <string>

#include "foundation/flow/sequencer_state.h"
#include "framework/events/multicast_event.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::flow {

class ApplicationConfigurator;
class LoaderScreenManager;
class PersonalDataHandler;

class LauncherState : public foundation::SequencerState {
 public:
  LauncherState();
  ~LauncherState() override;

  const std::shared_ptr<ApplicationConfigurator>& AppConfigurator() const noexcept { return configurator_; }
  void SetAppConfigurator(std::shared_ptr<ApplicationConfigurator> configurator) {
    configurator_ = std::move(configurator);
  }
  bool HasFailed() const noexcept { return failed_; }
  // Made when the queue completes, with the privacy manager, cross-fade and game services that
  // exist then; kept for the whole run.
  const std::shared_ptr<PersonalDataHandler>& GetPersonalDataHandler() const noexcept { return personal_data_handler_; }

  // Raised once with the message when the start-up cannot go on.
  framework::MulticastEvent<const std::string&> OnStartUpFailed;

  void OnEnter() override;
  void OnExit() override;

 private:
  void HandleQueueComplete();
  void HandleQueueError(framework::IInitializableService* service, framework::InitializationStatus status);
  void Unsubscribe();
  void ReportFailure(const std::string& message);

  std::shared_ptr<ApplicationConfigurator> configurator_;
  std::shared_ptr<PersonalDataHandler> personal_data_handler_;
  int pre_init_handler_ = 0;
  int post_init_handler_ = 0;
  bool subscribed_ = false;
  bool applied_ = false;
  bool completed_ = false;
  bool failed_ = false;
};

class PostLaunchState : public foundation::SequencerState {
 public:
  std::shared_ptr<LoaderScreenManager> LoaderScreen;

  void OnEnter() override;
};

class LoaderHideState : public foundation::SequencerState {
 public:
  ~LoaderHideState() override;
  void Initialize(std::shared_ptr<LoaderScreenManager> screenManager);
  void OnEnter() override;

 private:
  void HandleHidden();

  std::shared_ptr<LoaderScreenManager> manager_;
  int hidden_handler_ = 0;
};

}  // namespace quillmoor::flow
