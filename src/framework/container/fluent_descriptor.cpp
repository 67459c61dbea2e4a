/*
 * Starts fluent registrations for untyped services and fills in a type left unset before the
 * descriptor reaches the container.
 */
#include "framework/container/fluent_descriptor.h"

namespace quillmoor::framework {

void ServiceFluentDescriptor::Build() {
  // An explicitly set type wins over the instance's own. With neither type nor instance, a factory
  // alone included, the type stays empty and ServiceProviderEngine::AddService throws.
  if (!implementation_type_ && implementation_instance_) {
    implementation_type_ = engine::TypeOfObject(*implementation_instance_);
  }
}

ServiceFluentDescriptor CreateService(IServiceContainer& container) { return ServiceFluentDescriptor(container); }

ServiceFluentDescriptor CreateService(IServiceContainer& container, engine::TypeId implementationType) {
  ServiceFluentDescriptor descriptor(container);
  descriptor.SetImplementationType(implementationType);
  return descriptor;
}

ServiceFluentDescriptor CreateService(IServiceContainer& container, ServicePtr implementationInstance) {
  ServiceFluentDescriptor descriptor(container);
  descriptor.SetImplementationInstance(std::move(implementationInstance));
  return descriptor;
}

}  // namespace quillmoor::framework
