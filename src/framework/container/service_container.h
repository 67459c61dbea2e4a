#pragma once
// The dependency-injection container on which every service is registered and found.
//
// A registration (IServiceDescriptor) names an implementation type, how its instance is
// obtained (a ready instance, else a factory, else construction of the type through its
// public constructors, engine/core/type_constructors.h), a lifetime and the abstractions
// it is bound to. Resolving an abstraction gives the service bound to it last; a request for
// engine::IReadOnlyList<T> (or IReadOnlyCollection<T>, IEnumerable<T>) of an abstraction
// gives an engine::ObjectArray of all of them in registration order. Constructor injection
// takes the public constructor with the most parameters whose services are all registered.
//
// Thread safety: every operation may be called from any thread. Singleton construction is
// serialised under the root scope's lock, so a singleton's constructor must not wait for
// another thread that resolves a singleton.
//
// Lifetime: cached singletons and scoped services live until their scope is disposed;
// Dispose of the container disposes its root scope and drops those caches (a cached service
// that holds the container keeps it alive until then).

#include <memory>

#include "framework/container/service_provider.h"

namespace quillmoor::framework {

struct ServiceContainerOptions {
  ServiceContainerMode Mode = ServiceContainerMode::RuntimeMultiThread;
  // Transient services that are IDisposable are kept by their scope and disposed with it.
  bool CaptureDisposableTransientServices = false;
  // Constructor parameters with no registered service receive null instead of ruling the
  // constructor out.
  bool AllowToInjectDefaults = false;

  static const ServiceContainerOptions& Default();
};

class ServiceProviderEngine;

// Owns one ServiceProviderEngine and forwards to it. The container resolves itself: the
// abstractions IServiceProvider, IServiceContainer and IServiceScopeFactory give its engine.
class ServiceContainer : public IServiceContainer {
 public:
  ServiceContainer();
  // A Mode other than RuntimeMultiThread fails with NotSupportedError("Mode").
  explicit ServiceContainer(const ServiceContainerOptions& options);
  ~ServiceContainer() override;
  ServiceContainer(const ServiceContainer&) = delete;
  ServiceContainer& operator=(const ServiceContainer&) = delete;

  ServicePtr GetService(engine::TypeId type) override;
  std::shared_ptr<IServiceScope> CreateScope() override;
  void Dispose() override;
  int Count() override;
  void AddService(const IServiceDescriptor& descriptor) override;
  bool RemoveService(const IServiceDescriptor& descriptor) override;

  ServiceProviderEngine& GetEngine() noexcept { return *engine_; }

 private:
  std::shared_ptr<ServiceProviderEngine> engine_;
};

}  // namespace quillmoor::framework
