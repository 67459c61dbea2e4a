/*
 * Builds registration records from a type, a type with a factory, or a ready instance.
 */
#include "framework/container/service_descriptor.h"

namespace quillmoor::framework {

ServiceDescriptor::ServiceDescriptor(ServiceLifetime lifetime, engine::TypeId implementationType,
                                     std::vector<ServiceBinding> bindings)
    : lifetime_(lifetime), implementation_type_(implementationType), bindings_(std::move(bindings)) {}

ServiceDescriptor::ServiceDescriptor(ServiceLifetime lifetime, engine::TypeId implementationType,
                                     std::vector<ServiceBinding> bindings, ServiceFactory factory)
    : lifetime_(lifetime),
      implementation_type_(implementationType),
      bindings_(std::move(bindings)),
      factory_(std::move(factory)) {}

// The type must be read before the instance is moved away. Members initialise in declaration
// order, which puts implementation_type_ ahead of instance_, so swapping those fields would leave
// the type empty.
ServiceDescriptor::ServiceDescriptor(ServicePtr instance, std::vector<ServiceBinding> bindings)
    : lifetime_(ServiceLifetime::Singleton),
      implementation_type_(instance ? engine::TypeOfObject(*instance) : engine::TypeId()),
      bindings_(std::move(bindings)),
      instance_(std::move(instance)) {}

}  // namespace quillmoor::framework
