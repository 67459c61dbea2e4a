#include "framework/startup/initialization_queue.h"

#include <algorithm>
#include <span>
#include <string>
#include <utility>

#include "contracts/device/platform_info.h"
#include "framework/container/fluent_descriptor.h"
#include "framework/container/services.h"
#include "framework/logging/custom_debug.h"
#include "framework/startup/initialization_queue_configuration.h"

namespace quillmoor::framework {

InitializationQueue& InitializationQueue::Instance() {
  static InitializationQueue instance(Services::Container());
  return instance;
}

InitializationQueue::InitializationQueue(IServiceContainer& defaultContainer) : default_container_(&defaultContainer) {}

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
  const InitQueueServiceAttribute attribute = InitQueueServiceTypes::ReadAttribute(kind.type);
  InitializableService entry;
  entry.serviceType = kind.type;
  entry.order = attribute.order;
  entry.bindTo = attribute.bindTo;
  entry.serviceTemplate = std::move(serviceTemplate);
  entry.serviceAsset = std::move(serviceAsset);
  entry.kind = &kind;
  services_.push_back(std::move(entry));
  return *this;
}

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

void InitializationQueue::Apply() {
  queue_.clear();
  for (const InitializableService& entry : services_) {
    auto service = CreateServiceObject(entry);
    if (!service) continue;
    InitializableService started = entry;
    started.registerable = std::move(service);
    queue_capacity_.OnAppend(queue_.size());
    queue_.push_back(std::move(started));
  }

  IntrospectiveSort(std::span<InitializableService>(queue_), queue_capacity_.Get(),
                    [](const InitializableService& a, const InitializableService& b) {
                      return a.order < b.order ? -1 : (a.order > b.order ? 1 : 0);
                    });

  // Nothing to start: report completion rather than failing on the empty list.
  if (queue_.empty()) {
    if (on_complete_) on_complete_();
    return;
  }
  StartNextService();
}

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
  InitializableService entry = std::move(queue_.front());
  queue_.erase(queue_.begin());

  auto preInit = pre_init_.handlers;
  for (const auto& [id, handler] : preInit) handler(entry.registerable);

  auto* initializable = dynamic_cast<IInitializableService*>(entry.registerable.get());
  if (initializable == nullptr) {
    CompleteService(entry);
    return;
  }
  initializable->InitializeService(
      *default_container_, [this, entry]() { CompleteService(entry); },
      [this, entry](IInitializableService* service, InitializationStatus status) {
        FailService(entry, service, status);
      });
}

void InitializationQueue::CompleteService(const InitializableService& entry) {
  if (entry.bindTo) {
    CreateService(*default_container_, entry.registerable)
        .SetImplementationType(entry.serviceType)
        .BindTo(entry.bindTo, ServiceBindingOptions::None)
        .AsSingleton();
  }

  auto postInit = post_init_.handlers;
  for (const auto& [id, handler] : postInit) handler();

  if (!queue_.empty()) {
    StartNextService();
  } else if (on_complete_) {
    on_complete_();
  }
}

void InitializationQueue::FailService(const InitializableService& entry, IInitializableService* service,
                                      InitializationStatus status) {
  if (on_error_) on_error_(service, status);
  if (status == InitializationStatus::Warning) CompleteService(entry);
}

}  // namespace quillmoor::framework
