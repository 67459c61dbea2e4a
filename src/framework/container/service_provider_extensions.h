#pragma once
// Typed look-ups on any provider and one-line registrations on a container.

#include <memory>
#include <vector>

#include "engine/core/type_constructors.h"
#include "engine/core/type_id.h"
#include "framework/container/service_descriptor.h"
#include "framework/container/service_provider.h"

namespace quillmoor::framework {

// The service for T, or null when there is none or it is not a T.
template <class T>
std::shared_ptr<T> GetService(IServiceProvider& provider) {
  return std::dynamic_pointer_cast<T>(provider.GetService(engine::TypeOf<T>()));
}

// Fails with InvalidOperationError "There is no service of type '{0}'." when nothing is found.
ServicePtr GetRequiredService(IServiceProvider& provider, engine::TypeId type);
[[noreturn]] void ThrowNoServiceOfType(engine::TypeId type);

template <class T>
std::shared_ptr<T> GetRequiredService(IServiceProvider& provider) {
  auto service = GetService<T>(provider);
  if (!service) ThrowNoServiceOfType(engine::TypeOf<T>());
  return service;
}

// The read-only list of the type (an engine::ObjectArray), or null when nothing is bound.
ServicePtr GetServices(IServiceProvider& provider, engine::TypeId type);
// The same failing, naming the element type, when nothing is bound.
ServicePtr GetRequiredServices(IServiceProvider& provider, engine::TypeId type);

// Every service bound to T in registration order (null entries where one is not a T);
// empty when nothing is bound.
template <class T>
std::vector<std::shared_ptr<T>> GetServices(IServiceProvider& provider) {
  return engine::CastObjectArray<T>(GetServices(provider, engine::TypeOf<T>()));
}
template <class T>
std::vector<std::shared_ptr<T>> GetRequiredServices(IServiceProvider& provider) {
  return engine::CastObjectArray<T>(GetRequiredServices(provider, engine::TypeOf<T>()));
}

// Registrations with exactly one binding, to TAbstraction.
template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
  container.AddService(TypedServiceDescriptor<TImplementation>(
      ServiceLifetime::Singleton, {ServiceBinding{engine::TypeOf<TAbstraction>(), options}}));
}
template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, std::shared_ptr<TImplementation> instance,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
  container.AddService(TypedServiceDescriptor<TImplementation>(
      std::move(instance), {ServiceBinding{engine::TypeOf<TAbstraction>(), options}}));
}
template <class TImplementation, class TAbstraction>
void AddSingletonService(IServiceContainer& container, ServiceFactoryFunction factory,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
  container.AddService(TypedServiceDescriptor<TImplementation>(
      ServiceLifetime::Singleton, {ServiceBinding{engine::TypeOf<TAbstraction>(), options}},
      MakeServiceFactory(std::move(factory))));
}
template <class TImplementation, class TAbstraction>
void AddScopedService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
  container.AddService(TypedServiceDescriptor<TImplementation>(
      ServiceLifetime::Scoped, {ServiceBinding{engine::TypeOf<TAbstraction>(), options}}));
}
template <class TImplementation, class TAbstraction>
void AddScopedService(IServiceContainer& container, ServiceFactoryFunction factory,
                      ServiceBindingOptions options = ServiceBindingOptions::None) {
  container.AddService(TypedServiceDescriptor<TImplementation>(
      ServiceLifetime::Scoped, {ServiceBinding{engine::TypeOf<TAbstraction>(), options}},
      MakeServiceFactory(std::move(factory))));
}
template <class TImplementation, class TAbstraction>
void AddTransientService(IServiceContainer& container, ServiceBindingOptions options = ServiceBindingOptions::None) {
  container.AddService(TypedServiceDescriptor<TImplementation>(
      ServiceLifetime::Transient, {ServiceBinding{engine::TypeOf<TAbstraction>(), options}}));
}
template <class TImplementation, class TAbstraction>
void AddTransientService(IServiceContainer& container, ServiceFactoryFunction factory,
                         ServiceBindingOptions options = ServiceBindingOptions::None) {
  container.AddService(TypedServiceDescriptor<TImplementation>(
      ServiceLifetime::Transient, {ServiceBinding{engine::TypeOf<TAbstraction>(), options}},
      MakeServiceFactory(std::move(factory))));
}

}  // namespace quillmoor::framework
