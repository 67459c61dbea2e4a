#pragma once
// Fluent registration: start a descriptor on a container, set the implementation (type,
// instance or factory), bind it to abstractions, choose the lifetime and apply it:
//
//   CreateService(container, instance).SetImplementationType(type).BindTo(bindTo).AsSingleton();
//   CreateService<Scheduler>(container).BindTo<IScheduler>().AsTransient();
//
// Each step returns the descriptor, so calls chain on the temporary; AsSingleton, AsScoped
// and AsTransient set the lifetime and apply. Apply builds the implementation type and
// calls container.AddService, whose failures reach the caller. A descriptor is the
// IServiceDescriptor that AddService receives.

#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/type_id.h"
#include "framework/container/service_provider.h"

namespace quillmoor::framework {

class FluentDescriptorBase : public IServiceDescriptor {
 public:
  explicit FluentDescriptorBase(IServiceContainer& container) : container_(&container) {}

  ServiceLifetime Lifetime() const override { return lifetime_; }
  engine::TypeId ImplementationType() const override { return implementation_type_; }
  std::vector<ServiceBinding> Bindings() const override { return abstractions_; }
  ServicePtr ImplementationInstance() const override { return implementation_instance_; }
  ServiceFactory ImplementationFactory() const override { return implementation_factory_; }

  // Completes the implementation type.
  virtual void Build() = 0;
  virtual void Apply() {
    Build();
    container_->AddService(*this);
  }

 protected:
  IServiceContainer* container_;
  std::vector<ServiceBinding> abstractions_;
  ServiceLifetime lifetime_ = ServiceLifetime::Singleton;
  engine::TypeId implementation_type_;
  ServicePtr implementation_instance_;
  ServiceFactory implementation_factory_;
};

// The general steps, typed as the flavour (Self) so that calls chain.
template <class Self>
class FluentGeneral : public FluentDescriptorBase {
 public:
  using FluentDescriptorBase::FluentDescriptorBase;

  Self& SetLifetime(ServiceLifetime lifetime) {
    lifetime_ = lifetime;
    return Me();
  }
  Self& BindTo(engine::TypeId abstractionType, ServiceBindingOptions bindingOptions = ServiceBindingOptions::None) {
    abstractions_.push_back(ServiceBinding{abstractionType, bindingOptions});
    return Me();
  }
  template <class TAbstraction>
  Self& BindTo(ServiceBindingOptions bindingOptions = ServiceBindingOptions::None) {
    return BindTo(engine::TypeOf<TAbstraction>(), bindingOptions);
  }
  void AsSingleton() {
    SetLifetime(ServiceLifetime::Singleton);
    Apply();
  }
  void AsScoped() {
    SetLifetime(ServiceLifetime::Scoped);
    Apply();
  }
  void AsTransient() {
    SetLifetime(ServiceLifetime::Transient);
    Apply();
  }

 protected:
  Self& Me() { return static_cast<Self&>(*this); }
};

// Untyped: type, instance and factory steps over plain objects. Build: with no type set,
// the type becomes the instance's run-time type.
class ServiceFluentDescriptor : public FluentGeneral<ServiceFluentDescriptor> {
 public:
  using FluentGeneral::FluentGeneral;

  ServiceFluentDescriptor& SetImplementationType(engine::TypeId type) {
    implementation_type_ = type;
    return *this;
  }
  template <class TImplementation>
  ServiceFluentDescriptor& SetImplementationType() {
    return SetImplementationType(engine::TypeOf<TImplementation>());
  }
  ServiceFluentDescriptor& SetImplementationInstance(ServicePtr instance) {
    implementation_instance_ = std::move(instance);
    return *this;
  }
  ServiceFluentDescriptor& SetImplementationFactory(ServiceFactory factory) {
    implementation_factory_ = std::move(factory);
    return *this;
  }
  ServiceFluentDescriptor& SetImplementationFactory(ServiceFactoryFunction factory) {
    return SetImplementationFactory(MakeServiceFactory(std::move(factory)));
  }
  void Build() override;
};
using IServiceFluentDescriptor = ServiceFluentDescriptor;

// Typed by the implementation type T: instance and factory steps; the type is always T.
template <class T>
class TypedServiceFluentDescriptor : public FluentGeneral<TypedServiceFluentDescriptor<T>> {
 public:
  using FluentGeneral<TypedServiceFluentDescriptor<T>>::FluentGeneral;

  TypedServiceFluentDescriptor& SetImplementationInstance(std::shared_ptr<T> instance) {
    this->implementation_instance_ = std::move(instance);
    return *this;
  }
  TypedServiceFluentDescriptor& SetImplementationFactory(ServiceFactory factory) {
    this->implementation_factory_ = std::move(factory);
    return *this;
  }
  TypedServiceFluentDescriptor& SetImplementationFactory(ServiceFactoryFunction factory) {
    return SetImplementationFactory(MakeServiceFactory(std::move(factory)));
  }
  void Build() override {
    if (!this->implementation_type_) this->implementation_type_ = engine::TypeOf<T>();
  }
};

ServiceFluentDescriptor CreateService(IServiceContainer& container);
ServiceFluentDescriptor CreateService(IServiceContainer& container, engine::TypeId implementationType);
ServiceFluentDescriptor CreateService(IServiceContainer& container, ServicePtr implementationInstance);

template <class T>
TypedServiceFluentDescriptor<T> CreateService(IServiceContainer& container) {
  return TypedServiceFluentDescriptor<T>(container);
}
// T is always given explicitly; an instance alone picks the untyped form.
template <class T>
TypedServiceFluentDescriptor<T> CreateService(IServiceContainer& container,
                                              std::type_identity_t<std::shared_ptr<T>> implementationInstance) {
  TypedServiceFluentDescriptor<T> descriptor(container);
  descriptor.SetImplementationInstance(std::move(implementationInstance));
  return descriptor;
}

}  // namespace quillmoor::framework
