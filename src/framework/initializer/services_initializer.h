#pragma once
// The base of module managers that front a set of provider sub-services: it starts each
// sub-service (some on the caller's thread, some on a worker thread), keeps the list of those
// that came up and, once all have reported, raises one overall status on the main thread
// through the scheduler.
//
// Sub-services report from any thread; reports are handled under `serviceInitializationLock`
// on the reporting thread, and so are the AvailableServices_OnCollectionChanged calls made
// from them. The overall completion and its hooks run on the main thread at the first
// scheduler pass after the last report. Initialize itself must be called on the main thread.
//
// User consent: when a privacy manager is registered it hands out consent itself and the
// sub-services get no SetUserConsent call from here. Without one nobody asked the player, so
// every sub-service gets SetUserConsent(false) — consent is never assumed.

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "framework/events/multicast_event.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::framework {

class IInitializable {
 public:
  using ServiceInitializedEvent = MulticastEvent<IInitializable*, InitializationStatus>;

  virtual ~IInitializable() = default;
  // Raised once when the sub-service has started or failed, from any thread.
  virtual ServiceInitializedEvent& OnServiceInitialized() = 0;
  virtual bool IsAsyncInitializationEnabled() const = 0;
  virtual void PreInitialize() = 0;
  virtual void SetUserConsent(bool isConsentAvailable) = 0;
  virtual void Initialize() = 0;
};
using InitializablePtr = std::shared_ptr<IInitializable>;

// One change of an observable list.
struct CollectionChange {
  enum class Action { Add, Remove };
  Action action = Action::Add;
  InitializablePtr item;
  int index = -1;
};

// The list of sub-services that came up; each change is announced to its owner.
class ObservableServiceList {
 public:
  int Count() const noexcept { return static_cast<int>(items_.size()); }
  bool Contains(const IInitializable* service) const noexcept;
  const std::vector<InitializablePtr>& Items() const noexcept { return items_; }

 private:
  friend class ServicesInitializer;
  std::vector<InitializablePtr> items_;
};

class ServicesInitializer {
 public:
  using InitializedEvent = MulticastEvent<InitializationStatus>;

  ServicesInitializer();
  virtual ~ServicesInitializer();
  ServicesInitializer(const ServicesInitializer&) = delete;
  ServicesInitializer& operator=(const ServicesInitializer&) = delete;

  // Starts the sub-services in order and returns at the first wait for a worker thread; the
  // rest start on the main thread once it has finished. Null entries are ignored. Main
  // thread only.
  void Initialize(const std::vector<InitializablePtr>& services);

  // The overall status, raised on the main thread (at once for an empty list).
  InitializedEvent OnInitialized;

 protected:
  virtual void BeforeInitializationCallback(InitializationStatus /*initializationStatus*/) {}
  virtual void AfterInitializationCallback(InitializationStatus /*initializationStatus*/) {}
  virtual void AvailableServices_OnCollectionChanged(const ObservableServiceList& /*sender*/,
                                                     const CollectionChange& /*notifyCollectionChangedEventArgs*/) {}

  // Runs `work` on a worker thread. Subclasses (tests) may choose another worker facility.
  virtual void RunOnWorkerThread(std::function<void()> work);

  // Guards availableServices and the starting list; hold it to read availableServices.
  std::recursive_mutex& serviceInitializationLock;
  ObservableServiceList availableServices;

 private:
  struct Anchor;
  struct Run;

  void StartFrom(const std::shared_ptr<Run>& run, std::size_t index);
  explicit ServicesInitializer(std::shared_ptr<Anchor> anchor);
  // The live initializer of an anchor, or null (main thread: the owner is destroyed there).
  static ServicesInitializer* OwnerOf(const std::weak_ptr<Anchor>& anchor);
  static void StartService(const std::weak_ptr<Anchor>& anchor, const InitializablePtr& service, bool setConsent);
  void FinishWorkerStart(const std::shared_ptr<Run>& run, std::size_t index, const InitializablePtr& service,
                         int taskNumber, std::exception_ptr error);
  void OnServiceReport(const InitializablePtr& service, InitializationStatus status);
  void AddAvailable(const InitializablePtr& service);
  void RemoveAvailable(const IInitializable* service);
  void Complete(InitializationStatus status);

  std::shared_ptr<Anchor> anchor_;
  std::vector<InitializablePtr> initializingServices;
  bool isAnyServiceInitializationFailed = false;
};

}  // namespace quillmoor::framework
