#pragma once
// The container's state and its resolution scopes. ServiceContainer is the public face;
// these classes are reached through it (and by tests).

#include <atomic>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "framework/container/call_sites.h"
#include "framework/container/service_container.h"
#include "framework/container/service_provider.h"

namespace quillmoor::framework {

// The container's own copy of a registration, with its call site once built.
class ServiceEntity {
 public:
  ServiceEntity(ServiceLifetime lifetime, std::vector<ServiceBinding> bindings, engine::TypeId implementationType,
                ServicePtr instance, ServiceFactory factory);

  ServiceLifetime Lifetime() const noexcept { return lifetime_; }
  const std::vector<ServiceBinding>& Bindings() const noexcept { return bindings_; }
  engine::TypeId ImplementationType() const noexcept { return implementation_type_; }
  const ServicePtr& ImplementationInstance() const noexcept { return instance_; }
  const ServiceFactory& ImplementationFactory() const noexcept { return factory_; }

  // Read without a lock; null until built.
  const ICallSite* GetCallSite() const noexcept { return call_site_.load(std::memory_order_acquire); }
  // Stores the call site once; later calls keep the first.
  void SetCallSite(std::shared_ptr<const ICallSite> callSite);
  std::recursive_mutex& Lock() noexcept { return lock_; }

 private:
  ServiceLifetime lifetime_;
  std::vector<ServiceBinding> bindings_;
  engine::TypeId implementation_type_;
  ServicePtr instance_;
  ServiceFactory factory_;
  std::recursive_mutex lock_;
  std::shared_ptr<const ICallSite> call_site_owner_;
  std::atomic<const ICallSite*> call_site_{nullptr};
};

using ServiceEntityPtr = std::shared_ptr<ServiceEntity>;

// The entities bound to one abstraction, in binding order: one is held inline, a list is
// made only for a second. Value type, copied in and out of the table.
class ServiceEntityCollection {
 public:
  bool Empty() const noexcept { return !single_ && list_.empty(); }
  int Count() const noexcept { return single_ ? 1 : static_cast<int>(list_.size()); }
  // The entity added last; null when empty.
  ServiceEntityPtr Last() const;
  // Fails with std::out_of_range outside 0..Count()-1.
  const ServiceEntityPtr& operator[](int index) const;
  // The options of the binding added last.
  ServiceBindingOptions Options() const noexcept { return options_; }

  void Add(ServiceEntityPtr entity, ServiceBindingOptions options);
  // False when the entity is not in the collection.
  bool Remove(const ServiceEntity* entity);

 private:
  ServiceEntityPtr single_;
  std::vector<ServiceEntityPtr> list_;
  ServiceBindingOptions options_ = ServiceBindingOptions::None;
};

// A resolution scope: caches the scoped services resolved through it (the root scope also
// the singletons) and disposes the disposable ones it captured, last captured first.
class ServiceProviderEngineScope : public engine::Object, public IServiceScope {
 public:
  // A child scope keeps its engine alive; the root scope is owned by it.
  ServiceProviderEngineScope(ServiceProviderEngine& engine, std::shared_ptr<ServiceProviderEngine> keepAlive);
  ~ServiceProviderEngineScope() override;

  // Fails with ObjectDisposedError("IServiceProvider") once disposed.
  ServicePtr GetService(engine::TypeId type) override;
  IServiceContainer& GetServiceContainer() override;
  void Dispose() override;

  ServiceProviderEngine& Engine() noexcept { return engine_; }
  bool IsDisposed() const noexcept { return disposed_.load(std::memory_order_acquire); }

  // Used by the resolver, under Lock().
  std::recursive_mutex& Lock() noexcept { return lock_; }
  std::unordered_map<engine::TypeId, ServicePtr>& ResolvedServices() noexcept { return resolved_services_; }
  void CaptureDisposable(const ServicePtr& service);

 private:
  ServiceProviderEngine& engine_;
  std::shared_ptr<ServiceProviderEngine> keep_alive_;
  std::recursive_mutex lock_;
  std::unordered_map<engine::TypeId, ServicePtr> resolved_services_;
  std::vector<ServicePtr> disposables_;
  std::atomic<bool> disposed_{false};
};

class ServiceProviderEngine : public engine::Object, public IServiceContainer {
 public:
  static std::shared_ptr<ServiceProviderEngine> Create(const ServiceContainerOptions& options);
  ~ServiceProviderEngine() override;

  ServicePtr GetService(engine::TypeId type) override;
  std::shared_ptr<IServiceScope> CreateScope() override;
  void Dispose() override;
  int Count() override;
  void AddService(const IServiceDescriptor& descriptor) override;
  bool RemoveService(const IServiceDescriptor& descriptor) override;

  // Resolution of a type in a scope: the last bound service, else for a list form the array
  // of every service bound to its element type, else null.
  ServicePtr GetService(engine::TypeId type, ServiceProviderEngineScope& scope);
  // The entities bound to an abstraction (under the container lock).
  ServiceEntityCollection GetEntityCollection(engine::TypeId abstraction);
  // The entity's call site, built on first use; chain may be null.
  const ICallSite& GetServiceCallSite(ServiceEntity& entity, CallSiteChain* chain);
  ServicePtr GetInstance(ServiceEntity& entity, ServiceProviderEngineScope& scope);

  const ServiceContainerOptions& Options() const noexcept { return options_; }
  ServiceProviderEngineScope& RootScope() noexcept { return *root_scope_; }
  bool IsDisposed() const noexcept { return disposed_.load(std::memory_order_acquire); }
  void ThrowIfDisposed() const;

 private:
  explicit ServiceProviderEngine(const ServiceContainerOptions& options);
  void AddSelfRegistration(engine::TypeId abstraction);
  ServiceEntityCollection LookupCollectionLocked(engine::TypeId abstraction);

  ServiceContainerOptions options_;
  std::recursive_mutex lock_;  // guards implementations_, registration_order_ and bindings_
  std::unordered_map<engine::TypeId, ServiceEntityPtr> implementations_;
  std::vector<ServiceEntityPtr> registration_order_;
  std::unordered_map<engine::TypeId, ServiceEntityCollection> bindings_;
  std::atomic<bool> disposed_{false};
  std::shared_ptr<ServiceProviderEngineScope> root_scope_;
  CallSiteFactory call_site_factory_;
  CallSiteResolver call_site_resolver_;
};

}  // namespace quillmoor::framework
