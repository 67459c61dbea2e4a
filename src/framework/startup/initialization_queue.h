#pragma once
// Starts the application's services in their declared order, strictly one at a time, and
// registers each started service in the default container under the interface it declares.
//
// The game fills the queue once and applies it:
//   InitializationQueue::Instance()
//       .AddService<DataStateService>()
//       .AddService<Scheduler>(schedulerTemplate)
//       .SetOnComplete(...).SetOnError(...)
//       .Apply();
// Services that complete inside InitializeService make the queue run as nested calls; a
// service that completes later resumes the queue from its own call. Main thread only.
//
// Whatever throws while a service starts or is registered (its InitializeService, even from a
// later asynchronous continuation, a pre/post-init handler, the registration) fails that
// service with InitializationStatus::Failed and its cause (FailureCause), reported through the
// error callback like a service's own failure; without an error callback the queue logs it. A
// failed queue starts nothing more and ignores late reports.

#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "engine/scene/game_object.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/init_queue_service_types.h"
#include "framework/startup/initializable_service.h"
#include "framework/startup/introspective_sort.h"

namespace quillmoor::framework {

class IServiceContainer;
class InitializationQueueConfiguration;

class InitializationQueue {
 public:
  struct InitializableService {
    engine::TypeId serviceType;
    int order = 0;
    // Empty when the service is not registered once started.
    engine::TypeId bindTo;
    std::shared_ptr<engine::GameObject> serviceTemplate;
    std::shared_ptr<engine::Object> serviceAsset;
    // The created service object; set on the entries of the start queue.
    std::shared_ptr<engine::Object> registerable;
    // How to create the service object and find it on a template copy.
    const InitQueueServiceType* kind = nullptr;
    // The container held this very service before the queue ran (a class-wide instance made
    // early): the queue starts that one and does not register it again.
    bool alreadyRegistered = false;
  };

  using CompleteCallback = std::function<void()>;
  using ErrorCallback = IInitializableService::ErrorCallback;
  using PreInitHandler = std::function<void(const std::shared_ptr<engine::Object>& service)>;
  using PostInitHandler = std::function<void()>;
  using HandlerId = int;
  // Seconds of real time; steady, any origin.
  using Clock = std::function<double()>;
  // How long a service may stay silent before the queue names it in a warning.
  static constexpr double kSilentServiceWarningSeconds = 10.0;

  // The application's queue, over the default container of the static locator.
  static InitializationQueue& Instance();

  // `defaultContainer` must outlive the queue.
  explicit InitializationQueue(IServiceContainer& defaultContainer);
  InitializationQueue(const InitializationQueue&) = delete;
  InitializationQueue& operator=(const InitializationQueue&) = delete;

  // Each class is queued once: adding a class already queued changes nothing.
  // Plain service made by its parameterless constructor.
  template <class T>
  InitializationQueue& AddService() {
    return AddEntry(RequireKind<T>(), nullptr, nullptr);
  }
  // Service taken from a copy of `serviceTemplate` (its component of type T).
  template <class T>
  InitializationQueue& AddService(std::shared_ptr<engine::GameObject> serviceTemplate) {
    return AddEntry(RequireKind<T>(), std::move(serviceTemplate), nullptr);
  }
  // Service that is the settings asset itself.
  template <class T>
  InitializationQueue& AddService(std::shared_ptr<T> serviceAsset) {
    return AddEntry(RequireKind<T>(), nullptr, std::static_pointer_cast<engine::Object>(std::move(serviceAsset)));
  }
  // Several plain services, in the order given.
  template <class... Ts>
  InitializationQueue& AddServices() {
    (AddService<Ts>(), ...);
    return *this;
  }

  InitializationQueue& SetOnComplete(CompleteCallback callback);
  InitializationQueue& SetOnError(ErrorCallback callback);

  int ServicesCount() const noexcept { return static_cast<int>(services_.size()); }
  const std::vector<InitializableService>& GetServices() const noexcept { return services_; }

  HandlerId AddOnServicePreInit(PreInitHandler handler);
  void RemoveOnServicePreInit(HandlerId id);
  HandlerId AddOnServicePostInit(PostInitHandler handler);
  void RemoveOnServicePostInit(HandlerId id);

  // Creates the service objects, sorts them by order and starts the first. A queue that ends
  // up with no service completes at once.
  void Apply();
  // Adds an entry for every binding that suits the platform, then applies.
  void Apply(const InitializationQueueConfiguration& configuration);

  IServiceContainer& GetDefaultContainer() const noexcept { return *default_container_; }

  // True once a service failed (a Warning is no failure); FailureCause is what a thrown
  // exception said, empty when the service reported the failure itself.
  bool HasFailed() const noexcept { return failed_; }
  const std::string& FailureCause() const noexcept { return failure_cause_; }
  bool IsCompleted() const noexcept { return completed_; }
  // The service started and not yet reported, by its class name; empty when none waits.
  const std::string& WaitingServiceName() const noexcept { return waiting_name_; }
  // The class name of the service that failed; empty while none has.
  const std::string& FailedServiceName() const noexcept { return failed_name_; }

  // Ends the run: removes from the container every service this queue registered, and drops its
  // entries, callbacks, handlers and state, so that a start in the same process (a test's next
  // road, a second run of the game) queues, creates and registers its own services. A service
  // that reports after this changes nothing.
  void Reset();
  // Services this queue registered in the container and has not removed yet.
  int RegisteredCount() const noexcept { return static_cast<int>(registered_.size()); }

  // Called every frame while the start-up runs: names, once, a service that has not reported
  // after kSilentServiceWarningSeconds of real time. The queue keeps waiting for it.
  void CheckSilentService();
  // Tests replace the real-time clock.
  void SetClock(Clock clock);

 private:
  template <class T>
  static const InitQueueServiceType& RequireKind() {
    static_assert(HasInitQueueServiceAttribute<T>, "Type must implement by InitQueueServiceAttribute attribute!");
    return InitQueueServiceTypes::Register<T>();
  }

  InitializationQueue& AddEntry(const InitQueueServiceType& kind, std::shared_ptr<engine::GameObject> serviceTemplate,
                                std::shared_ptr<engine::Object> serviceAsset);
  std::shared_ptr<engine::Object> CreateServiceObject(const InitializableService& entry) const;
  std::shared_ptr<engine::Object> RegisteredServiceObject(const InitializableService& entry) const;
  void StartNextService();
  void CompleteService(const InitializableService& entry);
  void FailService(const InitializableService& entry, IInitializableService* service, InitializationStatus status);
  // Fails `entry` with the current exception as its cause.
  void FailWithCurrentException(const InitializableService& entry);
  void BeginWaiting(const InitializableService& entry);

  template <class Handler>
  struct HandlerList {
    std::vector<std::pair<HandlerId, Handler>> handlers;
    HandlerId Add(Handler handler, HandlerId& nextId);
    void Remove(HandlerId id);
  };

  IServiceContainer* default_container_;
  std::vector<InitializableService> services_;
  std::vector<InitializableService> queue_;
  // What CompleteService registered, in order, for Reset to remove.
  std::vector<InitializableService> registered_;
  // Counts the resets: the services' callbacks carry the run they were started in.
  int run_ = 0;
  ListCapacity queue_capacity_;
  CompleteCallback on_complete_;
  ErrorCallback on_error_;
  HandlerList<PreInitHandler> pre_init_;
  HandlerList<PostInitHandler> post_init_;
  HandlerId next_handler_id_ = 1;
  bool failed_ = false;
  bool completed_ = false;
  std::string failure_cause_;
  std::string failed_name_;
  const engine::Object* waiting_object_ = nullptr;
  std::string waiting_name_;
  double waiting_since_ = 0;
  bool waiting_warned_ = false;
  Clock clock_;
};

}  // namespace quillmoor::framework
