#include "framework/initializer/services_initializer.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <string>
#include <thread>
#include <typeinfo>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "framework/container/services.h"
#include "framework/logging/custom_debug.h"
#include "framework/scheduler/scheduler.h"

namespace quillmoor::framework {

// Outlives the initializer for as long as sub-services or pending scheduler calls refer to
// it; `owner` is cleared when the initializer goes away, so late reports are dropped.
struct ServicesInitializer::Anchor {
  std::recursive_mutex lock;
  ServicesInitializer* owner = nullptr;  // guarded by lock
};

struct ServicesInitializer::Run {
  std::vector<InitializablePtr> services;
  bool setConsent = false;
};

namespace {

std::atomic<int> next_task_number{1};

const char* StatusName(InitializationStatus status) {
  switch (status) {
    case InitializationStatus::None: return "None";
    case InitializationStatus::Success: return "Success";
    case InitializationStatus::Failed: return "Failed";
    case InitializationStatus::Warning: return "Warning";
    case InitializationStatus::Skipped: return "Skipped";
  }
  return "Unknown";
}

std::string ShortTypeName(const IInitializable& service) {
  std::string name = DemangledTypeName(typeid(service));
  const auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

std::string ErrorMessage(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& exception) {
    return exception.what();
  } catch (...) {
    return "unknown exception";
  }
}

void LogStartFailure(const std::string& taskNumber, const std::exception_ptr& error) {
  // There are no stack traces to show; the text after "with StackTrace " stays empty.
  CustomDebug::Log("Task " + taskNumber + " Exception Message" + " " + ErrorMessage(error) + "with StackTrace " + "");
}

bool HasPrivacyManager() { return Services::PrivacyManager() != nullptr; }

}  // namespace

bool ObservableServiceList::Contains(const IInitializable* service) const noexcept {
  return std::any_of(items_.begin(), items_.end(),
                     [service](const InitializablePtr& item) { return item.get() == service; });
}

ServicesInitializer* ServicesInitializer::OwnerOf(const std::weak_ptr<Anchor>& anchor) {
  auto alive = anchor.lock();
  if (alive == nullptr) return nullptr;
  std::lock_guard lock(alive->lock);
  return alive->owner;
}

ServicesInitializer::ServicesInitializer() : ServicesInitializer(std::make_shared<Anchor>()) {}

ServicesInitializer::ServicesInitializer(std::shared_ptr<Anchor> anchor)
    : serviceInitializationLock(anchor->lock), anchor_(std::move(anchor)) {
  anchor_->owner = this;
}

ServicesInitializer::~ServicesInitializer() {
  std::lock_guard lock(anchor_->lock);
  anchor_->owner = nullptr;
}

void ServicesInitializer::RunOnWorkerThread(std::function<void()> work) { std::thread(std::move(work)).detach(); }

void ServicesInitializer::Initialize(const std::vector<InitializablePtr>& services) {
  if (services.empty()) {
    BeforeInitializationCallback(InitializationStatus::None);
    OnInitialized.Invoke(InitializationStatus::None);
    return;
  }

  auto run = std::make_shared<Run>();
  {
    std::lock_guard lock(serviceInitializationLock);
    for (const auto& service : services) {
      if (service == nullptr) continue;
      if (std::find(initializingServices.begin(), initializingServices.end(), service) != initializingServices.end())
        continue;
      initializingServices.push_back(service);
      run->services.push_back(service);
    }
  }

  // Without a privacy manager nobody asked the player, so consent is explicitly withheld
  // rather than assumed.
  run->setConsent = !HasPrivacyManager();
  if (run->setConsent && !run->services.empty()) {
    engine::LogWarning("No privacy manager is registered: sub-services start without user consent");
  }

  // Cached here on the main thread, so reports from worker threads find it without creating
  // a scene object off the main thread.
  Scheduler::Instance();
  StartFrom(run, 0);
}

// Runs on the caller's or a worker thread, so it reaches the initializer only through the
// anchor.
void ServicesInitializer::StartService(const std::weak_ptr<Anchor>& anchor, const InitializablePtr& service,
                                       bool setConsent) {
  if (setConsent) service->SetUserConsent(false);
  std::weak_ptr<IInitializable> weak_service = service;
  service->OnServiceInitialized().Add([anchor, weak_service](IInitializable*, InitializationStatus status) {
    auto reporting = weak_service.lock();
    auto alive = anchor.lock();
    if (reporting == nullptr || alive == nullptr) return;
    std::lock_guard lock(alive->lock);
    if (alive->owner != nullptr) alive->owner->OnServiceReport(reporting, status);
  });
  service->Initialize();
}

void ServicesInitializer::StartFrom(const std::shared_ptr<Run>& run, std::size_t index) {
  for (std::size_t i = index; i < run->services.size(); ++i) {
    const InitializablePtr& service = run->services[i];
    if (!service->IsAsyncInitializationEnabled()) {
      try {
        StartService(anchor_, service, run->setConsent);
      } catch (...) {
        // A throwing start must not keep the others from starting; it counts as failed.
        const std::exception_ptr error = std::current_exception();
        OnServiceReport(service, InitializationStatus::Failed);
        LogStartFailure("", error);
      }
      continue;
    }

    try {
      service->PreInitialize();
    } catch (...) {
      const std::exception_ptr error = std::current_exception();
      OnServiceReport(service, InitializationStatus::Failed);
      LogStartFailure("", error);
      continue;
    }

    const int task_number = next_task_number.fetch_add(1);
    std::weak_ptr<Anchor> weak_anchor = anchor_;
    std::shared_ptr<IScheduler> scheduler = Scheduler::Instance();
    const void* target = this;
    RunOnWorkerThread([weak_anchor, scheduler, target, run, i, service, task_number] {
      std::exception_ptr error;
      try {
        StartService(weak_anchor, service, run->setConsent);
      } catch (...) {
        error = std::current_exception();
      }
      if (scheduler == nullptr) {
        engine::LogError("ServicesInitializer: no scheduler to resume the start on the main thread");
        return;
      }
      // The wait for the worker resumes on the main thread.
      scheduler->CallMethodFromMainThread(target, SchedulerMethod([weak_anchor, run, i, service, task_number, error] {
                                            if (auto* owner = OwnerOf(weak_anchor))
                                              owner->FinishWorkerStart(run, i, service, task_number, error);
                                          }));
    });
    return;
  }
}

void ServicesInitializer::FinishWorkerStart(const std::shared_ptr<Run>& run, std::size_t index,
                                            const InitializablePtr& service, int taskNumber, std::exception_ptr error) {
  if (error) {
    OnServiceReport(service, InitializationStatus::Failed);
    LogStartFailure(std::to_string(taskNumber), error);
  }
  StartFrom(run, index + 1);
}

void ServicesInitializer::OnServiceReport(const InitializablePtr& service, InitializationStatus status) {
  std::lock_guard lock(serviceInitializationLock);
  switch (status) {
    case InitializationStatus::Failed:
      isAnyServiceInitializationFailed = true;
      CustomDebug::LogError(engine::Format("Service {0} initialized ", ShortTypeName(*service)) +
                            engine::Format("with status {0}", StatusName(status)));
      RemoveAvailable(service.get());
      break;
    case InitializationStatus::Skipped: RemoveAvailable(service.get()); break;
    default: AddAvailable(service); break;
  }

  auto found = std::find(initializingServices.begin(), initializingServices.end(), service);
  if (found != initializingServices.end()) initializingServices.erase(found);
  if (!initializingServices.empty()) return;

  const InitializationStatus overall =
      isAnyServiceInitializationFailed ? InitializationStatus::Failed : InitializationStatus::Success;
  std::shared_ptr<IScheduler> scheduler = Scheduler::Instance();
  if (scheduler == nullptr) {
    engine::LogError("ServicesInitializer: no scheduler to report the overall status on the main thread");
    return;
  }
  std::weak_ptr<Anchor> weak_anchor = anchor_;
  scheduler->CallMethodWithDelay(this, SchedulerMethod([weak_anchor, overall] {
                                   if (auto* owner = OwnerOf(weak_anchor)) owner->Complete(overall);
                                 }),
                                 0.0f, false);
}

void ServicesInitializer::AddAvailable(const InitializablePtr& service) {
  availableServices.items_.push_back(service);
  CollectionChange change;
  change.action = CollectionChange::Action::Add;
  change.item = service;
  change.index = availableServices.Count() - 1;
  AvailableServices_OnCollectionChanged(availableServices, change);
}

void ServicesInitializer::RemoveAvailable(const IInitializable* service) {
  auto& items = availableServices.items_;
  auto found = std::find_if(items.begin(), items.end(),
                            [service](const InitializablePtr& item) { return item.get() == service; });
  if (found == items.end()) return;
  CollectionChange change;
  change.action = CollectionChange::Action::Remove;
  change.item = *found;
  change.index = static_cast<int>(found - items.begin());
  items.erase(found);
  AvailableServices_OnCollectionChanged(availableServices, change);
}

void ServicesInitializer::Complete(InitializationStatus status) {
  BeforeInitializationCallback(status);
  OnInitialized.Invoke(status);
  AfterInitializationCallback(status);
}

}  // namespace quillmoor::framework
