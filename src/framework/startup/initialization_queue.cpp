/*
 * Turns the queued entries into service objects, sorts them and starts them one after another.
 * Control runs from Apply to StartNextService, to the service's InitializeService and on to
 * CompleteService, which registers the service and calls StartNextService again. Reported and
 * thrown errors meet in FailService. The shared state decides who may still act: waiting_object_
 * tells which service may complete, failed_ and completed_ tell an unwinding call whether an
 * exception is still its own to report, and run_ separates the callbacks of one run from those of
 * the next.
 */
#include "framework/startup/initialization_queue.h"

#include <algorithm>
#include <chrono>
#include <span>
#include <string>
#include <utility>

#include "contracts/device/platform_info.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "framework/container/fluent_descriptor.h"
#include "framework/container/services.h"
#include "framework/logging/custom_debug.h"
#include "framework/startup/initialization_queue_configuration.h"

namespace quillmoor::framework {

InitializationQueue& InitializationQueue::Instance() {
  static InitializationQueue instance(Services::Container());
  return instance;
}

namespace {

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Rethrows the exception in flight to learn its type, so it may be called only while a catch
// handler is active; with no current exception, `throw;` terminates the program.
std::string DescribeCurrentException() {
  try {
    throw;
  } catch (const std::exception& error) {
    return *error.what() != '\0' ? error.what() : "unknown error";
  } catch (...) {
    return "unknown exception";
  }
}

}  // namespace

InitializationQueue::InitializationQueue(IServiceContainer& defaultContainer)
    : default_container_(&defaultContainer), clock_(SteadySeconds) {}

void InitializationQueue::SetClock(Clock clock) { clock_ = clock ? std::move(clock) : Clock(SteadySeconds); }

void InitializationQueue::BeginWaiting(const InitializableService& entry) {
  // Compared by address and never dereferenced, so it need not own the object.
  waiting_object_ = entry.registerable.get();
  waiting_name_ = engine::GetTypeDisplayName(entry.serviceType, false);
  waiting_since_ = clock_();
  waiting_warned_ = false;
}

void InitializationQueue::CheckSilentService() {
  if (waiting_name_.empty() || waiting_warned_ || failed_) return;
  const double silent = clock_() - waiting_since_;
  // A wait begun at 100.0 stays quiet at 109.0 and warns at 110.0. The cast cuts the fraction, so
  // 12.7 is logged as 12.
  if (silent < kSilentServiceWarningSeconds) return;
  waiting_warned_ = true;
  engine::LogWarning(engine::Format("Start-up queue: {0} has not reported after {1} s; still waiting for it",
                                    waiting_name_, static_cast<int>(silent)));
}

InitializationQueue& InitializationQueue::SetOnComplete(CompleteCallback callback) {
  on_complete_ = std::move(callback);
  return *this;
}

InitializationQueue& InitializationQueue::SetOnError(ErrorCallback callback) {
  on_error_ = std::move(callback);
  return *this;
}

template <class Handler>
InitializationQueue::HandlerId InitializationQueue::HandlerList<Handler>::Add(Handler handler, HandlerId& nextId) {
  // Both handler lists draw from the same counter, so an id is unique across them and removing it
  // from the wrong list matches nothing.
  const HandlerId id = nextId++;
  handlers.emplace_back(id, std::move(handler));
  return id;
}

template <class Handler>
void InitializationQueue::HandlerList<Handler>::Remove(HandlerId id) {
  std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

InitializationQueue::HandlerId InitializationQueue::AddOnServicePreInit(PreInitHandler handler) {
  return pre_init_.Add(std::move(handler), next_handler_id_);
}
void InitializationQueue::RemoveOnServicePreInit(HandlerId id) { pre_init_.Remove(id); }
InitializationQueue::HandlerId InitializationQueue::AddOnServicePostInit(PostInitHandler handler) {
  return post_init_.Add(std::move(handler), next_handler_id_);
}
void InitializationQueue::RemoveOnServicePostInit(HandlerId id) { post_init_.Remove(id); }

InitializationQueue& InitializationQueue::AddEntry(const InitQueueServiceType& kind,
                                                   std::shared_ptr<engine::GameObject> serviceTemplate,
                                                   std::shared_ptr<engine::Object> serviceAsset) {
  // Read before anything is stored: for a class without an attribute this throws and leaves
  // services_ as it was.
  const InitQueueServiceAttribute attribute = InitQueueServiceTypes::ReadAttribute(kind.type);
  InitializableService entry;
  entry.serviceType = kind.type;
  entry.order = attribute.order;
  entry.bindTo = attribute.bindTo;
  entry.serviceTemplate = std::move(serviceTemplate);
  entry.serviceAsset = std::move(serviceAsset);
  // The pointer stays valid because entries of the type table are neither erased nor moved.
  entry.kind = &kind;
  // A service class is queued once: configuring the queue again (a second start in one process)
  // keeps the entry it has instead of starting the class twice.
  for (const auto& queued : services_)
    if (queued.serviceType == entry.serviceType) return *this;
  services_.push_back(std::move(entry));
  return *this;
}

// A template takes precedence over an asset, and an asset over the constructor. The result is null
// when the copy fails, when the copy lacks the component or when the class has no parameterless
// constructor; Apply then leaves the entry out of the run.
std::shared_ptr<engine::Object> InitializationQueue::CreateServiceObject(const InitializableService& entry) const {
  if (entry.serviceTemplate) {
    auto created = engine::Instantiate(*entry.serviceTemplate);
    if (!created) return nullptr;
    auto service = entry.kind->componentOf(*created);
    engine::DontDestroyOnLoad(*created);
    return service;
  }
  if (entry.serviceAsset) return entry.serviceAsset;
  return entry.kind->create ? entry.kind->create() : nullptr;
}

std::shared_ptr<engine::Object> InitializationQueue::RegisteredServiceObject(const InitializableService& entry) const {
  if (entry.serviceTemplate || entry.serviceAsset || !entry.bindTo) return nullptr;
  auto existing = default_container_->GetService(entry.bindTo);
  // The run-time class must match exactly. If another class, even a derived one, holds the
  // interface, the result is null and the queue creates its own object.
  if (existing && engine::TypeOfObject(*existing) == entry.serviceType) return existing;
  return nullptr;
}

void InitializationQueue::Apply() {
  queue_.clear();
  failed_ = false;
  completed_ = false;
  failure_cause_.clear();
  failed_name_.clear();
  waiting_name_.clear();
  waiting_object_ = nullptr;
  // Works on copies: services_ keeps the declared entries, queue_ gets those with an object. All
  // objects are created before the first service starts, so a constructor cannot count on an
  // earlier service of this run being initialized. What a constructor throws goes to the caller of
  // Apply, not to the error callback.
  for (const InitializableService& entry : services_) {
    InitializableService started = entry;
    auto service = RegisteredServiceObject(entry);
    started.alreadyRegistered = service != nullptr;
    if (!service) service = CreateServiceObject(entry);
    if (!service) continue;
    started.registerable = std::move(service);
    // OnAppend is given the size before the append, so these two lines must keep their order.
    queue_capacity_.OnAppend(queue_.size());
    queue_.push_back(std::move(started));
  }

  // Compares order alone: -250 against 0 gives -1, and equal orders give 0, which leaves their
  // sequence to the sort. Comparing instead of subtracting avoids int overflow at extreme orders.
  IntrospectiveSort(std::span<InitializableService>(queue_), queue_capacity_.Get(),
                    [](const InitializableService& a, const InitializableService& b) {
                      return a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
                    });

  // Nothing to start: report completion rather than failing on the empty list.
  if (queue_.empty()) {
    completed_ = true;
    if (on_complete_) on_complete_();
    return;
  }
  StartNextService();
}

void InitializationQueue::Reset() {
  // Callbacks that services still hold carry the old number: one captured in run 0 now finds 1 and
  // returns without touching the queue.
  ++run_;
  // Last registered first, as a teardown goes.
  for (auto it = registered_.rbegin(); it != registered_.rend(); ++it) {
    // Rebuilds the descriptor from the stored entry with the type, interface and singleton
    // lifetime that CompleteService registered; change the two places together. A failed removal
    // is logged and the teardown goes on.
    auto descriptor = CreateService(*default_container_, it->registerable)
                          .SetImplementationType(it->serviceType)
                          .BindTo(it->bindTo, ServiceBindingOptions::None)
                          .SetLifetime(ServiceLifetime::Singleton);
    if (!default_container_->RemoveService(descriptor))
      engine::LogWarning("Start-up queue: " + engine::GetTypeDisplayName(it->serviceType, false) +
                         " was no longer registered as the queue left it");
  }
  registered_.clear();
  services_.clear();
  queue_.clear();
  on_complete_ = nullptr;
  on_error_ = nullptr;
  // next_handler_id_ is not rewound, so an id kept from before the reset cannot remove a handler
  // added later.
  pre_init_.handlers.clear();
  post_init_.handlers.clear();
  failed_ = false;
  completed_ = false;
  failure_cause_.clear();
  failed_name_.clear();
  waiting_object_ = nullptr;
  waiting_name_.clear();
  waiting_warned_ = false;
}

// Entries already queued by AddService stay and are sorted together with these. A class name that
// matches no type is logged and skipped, whereas a known type without a table entry throws before
// any service starts; entries added up to then remain in services_.
void InitializationQueue::Apply(const InitializationQueueConfiguration& configuration) {
  const device::AndroidTarget target = device::PlatformInfo::AndroidTarget();
  for (const auto& binding : configuration.GetServiceBindings()) {
    if (!SuitsPlatform(binding.supportedPlarforms, target)) continue;
    const engine::TypeId type = engine::FindType(binding.serviceClass);
    if (!type) {
      CustomDebug::LogError("Type " + binding.serviceClass +
                            " doesn't exists. Check your Initialization Queue Configurator");
      continue;
    }
    const InitQueueServiceType* kind = InitQueueServiceTypes::Find(type);
    if (kind == nullptr) {
      InitQueueServiceTypes::ReadAttribute(type);  // throws the missing-attribute error
      continue;
    }
    AddEntry(*kind, binding.serviceTemplate, binding.serviceAsset);
  }
  Apply();
}

void InitializationQueue::StartNextService() {
  if (failed_ || queue_.empty()) return;
  // Taken out of the queue before any outside code runs, since a service that completes at once
  // re-enters this method and takes the next front.
  InitializableService entry = std::move(queue_.front());
  queue_.erase(queue_.begin());
  BeginWaiting(entry);

  try {
    // Looping over a copy lets a handler add or remove handlers; the change takes effect with the
    // next service.
    auto preInit = pre_init_.handlers;
    for (const auto& [id, handler] : preInit) handler(entry.registerable);

    auto* initializable = dynamic_cast<IInitializableService*>(entry.registerable.get());
    // A class that does not implement IInitializableService has nothing to run, so it counts as
    // complete right away and is still registered.
    if (initializable == nullptr) {
      CompleteService(entry);
      return;
    }
    // The callbacks may come from a task long after this call: they guard themselves.
    // A report of a run that was reset since is dropped: it must not end the next run.
    initializable->InitializeService(
        *default_container_,
        [this, entry, run = run_]() {
          // The lambda holds its own copy of the entry, because the local one in StartNextService
          // is gone when a late report arrives.
          if (run != run_) return;
          try {
            CompleteService(entry);
          } catch (...) {
            // Say A completes at once and B, started inside that call, throws: B is failed in its
            // own StartNextService. If the error callback then throws as well, the exception
            // passes through here with failed_ set, and A is not blamed for it.
            if (failed_ || completed_) throw;
            FailWithCurrentException(entry);
          }
        },
        [this, entry, run = run_](IInitializableService* service, InitializationStatus status) {
          if (run != run_) return;
          FailService(entry, service, status);
        });
  } catch (...) {
    // A later service's failure (already reported) or the completion's own error, unwinding
    // through this service's start.
    if (failed_ || completed_) throw;
    FailWithCurrentException(entry);
  }
}

void InitializationQueue::CompleteService(const InitializableService& entry) {
  // A service that reports after the queue failed, or twice, changes nothing.
  if (failed_ || waiting_object_ != entry.registerable.get()) return;
  // Registration precedes the post-init handlers and the next start, so both can already resolve
  // this service. The entry joins registered_ only after the container accepted it, which keeps
  // Reset to what was really registered.
  if (entry.bindTo && !entry.alreadyRegistered) {
    CreateService(*default_container_, entry.registerable)
        .SetImplementationType(entry.serviceType)
        .BindTo(entry.bindTo, ServiceBindingOptions::None)
        .AsSingleton();
    registered_.push_back(entry);
  }
  // Cleared before the handlers run, so a second report made from inside one of them stops at the
  // check above.
  waiting_object_ = nullptr;
  waiting_name_.clear();

  auto postInit = post_init_.handlers;
  for (const auto& [id, handler] : postInit) handler();

  if (!queue_.empty()) {
    StartNextService();
  } else {
    // Set before the callback, so that IsCompleted is true inside it and its exception is passed
    // on instead of failing the last service.
    completed_ = true;
    if (!on_complete_) return;
    try {
      on_complete_();
    } catch (...) {
      // Not a service's failure; its caller may be a task that would drop it.
      engine::LogCurrentException("Start-up queue completion");
      throw;
    }
  }
}

void InitializationQueue::FailService(const InitializableService& entry, IInitializableService* service,
                                      InitializationStatus status) {
  if (failed_) return;
  // Only Warning lets the run go on, through CompleteService at the end. Any other status sent to
  // the error callback ends it, even Success or None.
  if (status != InitializationStatus::Warning) {
    // The failure state is complete before on_error_ runs, so the callback can read HasFailed and
    // FailedServiceName.
    failed_ = true;
    failed_name_ = engine::GetTypeDisplayName(entry.serviceType, false);
    waiting_object_ = nullptr;
    waiting_name_.clear();
  }
  if (on_error_) {
    try {
      on_error_(service, status);
    } catch (...) {
      // A handler that throws ends the start, whatever the status: nothing more starts, and the
      // starts this unwinds through do not take it for their own failure.
      if (!failed_) {
        failed_ = true;
        failed_name_ = engine::GetTypeDisplayName(entry.serviceType, false);
        waiting_object_ = nullptr;
        waiting_name_.clear();
      }
      throw;
    }
  } else if (failed_) {
    // Without a callback a Warning is not logged. The cause is appended only if an exception gave
    // one, as in "status Failed: disk full".
    engine::LogError(engine::Format("Start-up queue: service {0} initialization failed with status {1}{2}",
                                    engine::GetTypeDisplayName(entry.serviceType, false), engine::EnumToString(status),
                                    failure_cause_.empty() ? std::string() : ": " + failure_cause_));
  }
  if (status == InitializationStatus::Warning) CompleteService(entry);
}

void InitializationQueue::FailWithCurrentException(const InitializableService& entry) {
  // Stored first, because FailService logs it and the error callback may read it through
  // FailureCause. The service pointer passed on is null for a class that does not implement
  // IInitializableService, so error callbacks must accept null.
  failure_cause_ = DescribeCurrentException();
  FailService(entry, dynamic_cast<IInitializableService*>(entry.registerable.get()), InitializationStatus::Failed);
}

}  // namespace quillmoor::framework
