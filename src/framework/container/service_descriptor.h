/*
 * Holds registrations whose fields are fixed at construction, for callers that don't need the
 * fluent steps. The container reads them through IServiceDescriptor, both to add a service and to
 * find the one to remove. One form stores its implementation type, the other takes it from a
 * template argument.
 */
#pragma once
// Plain immutable registrations.

#include <memory>
#include <vector>

#include "framework/container/service_provider.h"

namespace quillmoor::framework {

class ServiceDescriptor : public IServiceDescriptor {
 public:
  ServiceDescriptor(ServiceLifetime lifetime, engine::TypeId implementationType, std::vector<ServiceBinding> bindings);
  // Copies of the descriptor share this factory pointer, so a copy still matches the registration
  // in RemoveService.
  ServiceDescriptor(ServiceLifetime lifetime, engine::TypeId implementationType, std::vector<ServiceBinding> bindings,
                    ServiceFactory factory);
  // A singleton whose implementation type is the instance's run-time type (empty for none).
  ServiceDescriptor(ServicePtr instance, std::vector<ServiceBinding> bindings);

  ServiceLifetime Lifetime() const override { return lifetime_; }
  engine::TypeId ImplementationType() const override { return implementation_type_; }
  std::vector<ServiceBinding> Bindings() const override { return bindings_; }
  ServicePtr ImplementationInstance() const override { return instance_; }
  ServiceFactory ImplementationFactory() const override { return factory_; }

 private:
  // The order of these fields matters to the instance constructor, which reads its argument for
  // the type before moving it.
  ServiceLifetime lifetime_;
  engine::TypeId implementation_type_;
  std::vector<ServiceBinding> bindings_;
  ServicePtr instance_;
  ServiceFactory factory_;
};

// The same with the implementation type always TImplementation.
template <class TImplementation>
class TypedServiceDescriptor : public IServiceDescriptor {
 public:
  TypedServiceDescriptor(ServiceLifetime lifetime, std::vector<ServiceBinding> bindings)
      : lifetime_(lifetime), bindings_(std::move(bindings)) {}
  TypedServiceDescriptor(ServiceLifetime lifetime, std::vector<ServiceBinding> bindings, ServiceFactory factory)
      : lifetime_(lifetime), bindings_(std::move(bindings)), factory_(std::move(factory)) {}
  // A null instance still leaves a valid type, so the registration then falls back to constructing
  // TImplementation.
  TypedServiceDescriptor(std::shared_ptr<TImplementation> instance, std::vector<ServiceBinding> bindings)
      : lifetime_(ServiceLifetime::Singleton), bindings_(std::move(bindings)), instance_(std::move(instance)) {}

  ServiceLifetime Lifetime() const override { return lifetime_; }
  // This is the static type: a shared_ptr<Base> that holds a Derived registers as Base here, while
  // ServiceDescriptor would register it as Derived.
  engine::TypeId ImplementationType() const override { return engine::TypeOf<TImplementation>(); }
  std::vector<ServiceBinding> Bindings() const override { return bindings_; }
  ServicePtr ImplementationInstance() const override { return instance_; }
  ServiceFactory ImplementationFactory() const override { return factory_; }

 private:
  ServiceLifetime lifetime_;
  std::vector<ServiceBinding> bindings_;
  ServicePtr instance_;
  ServiceFactory factory_;
};

}  // namespace quillmoor::framework
