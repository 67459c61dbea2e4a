#pragma once
// The contracts of the service container: providers, scopes, registrations (descriptors)
// and the container itself.
//
// Service objects are std::shared_ptr<engine::Object>: every implementation class derives
// once from engine::Object; interfaces are plain abstract classes (not Objects) reached with
// std::dynamic_pointer_cast. Types are engine::TypeId values (engine/core/type_id.h).

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/container/disposable.h"

namespace quillmoor::framework {

using ServicePtr = std::shared_ptr<engine::Object>;

enum class ServiceLifetime { Singleton = 0, Scoped = 1, Transient = 2 };

// Flags.
enum class ServiceBindingOptions { None = 0, Default = 0, Exclusive = 1 };
constexpr ServiceBindingOptions operator|(ServiceBindingOptions a, ServiceBindingOptions b) {
  return static_cast<ServiceBindingOptions>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr ServiceBindingOptions operator&(ServiceBindingOptions a, ServiceBindingOptions b) {
  return static_cast<ServiceBindingOptions>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(ServiceBindingOptions options, ServiceBindingOptions flag) { return (options & flag) == flag; }

enum class ServiceContainerMode { RuntimeMultiThread = 0 };

// One abstraction a registration is reachable by.
struct ServiceBinding {
  engine::TypeId Type;
  ServiceBindingOptions Options = ServiceBindingOptions::None;
  friend bool operator==(const ServiceBinding&, const ServiceBinding&) = default;
};

class IServiceProvider {
 public:
  virtual ~IServiceProvider() = default;
  // The service for the type, or null.
  virtual ServicePtr GetService(engine::TypeId type) = 0;
};

class IServiceContainer;

class IServiceScope : public IServiceProvider, public IDisposable {
 public:
  // The container the scope resolves from.
  virtual IServiceContainer& GetServiceContainer() = 0;
};

class IServiceScopeFactory {
 public:
  virtual ~IServiceScopeFactory() = default;
  virtual std::shared_ptr<IServiceScope> CreateScope() = 0;
};

// A factory is compared by identity (RemoveService), so it is held by shared pointer.
using ServiceFactoryFunction = std::function<ServicePtr(IServiceProvider&)>;
using ServiceFactory = std::shared_ptr<const ServiceFactoryFunction>;
inline ServiceFactory MakeServiceFactory(ServiceFactoryFunction function) {
  if (!function) return nullptr;
  return std::make_shared<const ServiceFactoryFunction>(std::move(function));
}

// A registration: how the instance is obtained (instance, else factory, else construction of
// the implementation type), its lifetime and its bindings in declaration order.
class IServiceDescriptor {
 public:
  virtual ~IServiceDescriptor() = default;
  virtual ServiceLifetime Lifetime() const = 0;
  virtual engine::TypeId ImplementationType() const = 0;
  virtual std::vector<ServiceBinding> Bindings() const = 0;
  virtual ServicePtr ImplementationInstance() const = 0;
  virtual ServiceFactory ImplementationFactory() const = 0;
};

// Thread safety: every operation may be called from any thread.
class IServiceContainer : public IServiceProvider, public IServiceScopeFactory, public IDisposable {
 public:
  // Number of registrations, the container's three self-registrations included; still
  // answers after disposal.
  virtual int Count() = 0;
  virtual void AddService(const IServiceDescriptor& descriptor) = 0;
  // Removes the registration equal field by field to the descriptor; false when none is.
  virtual bool RemoveService(const IServiceDescriptor& descriptor) = 0;
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::IServiceProvider, "Quillmoor.Framework", "IServiceProvider");
QM_REGISTER_TYPE(quillmoor::framework::IServiceScope, "Quillmoor.Framework", "IServiceScope");
QM_REGISTER_TYPE(quillmoor::framework::IServiceScopeFactory, "Quillmoor.Framework", "IServiceScopeFactory");
QM_REGISTER_TYPE(quillmoor::framework::IServiceContainer, "Quillmoor.Framework", "IServiceContainer");
QM_REGISTER_TYPE(quillmoor::framework::IDisposable, "Quillmoor.Framework", "IDisposable");
