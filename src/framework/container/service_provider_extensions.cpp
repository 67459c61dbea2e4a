/*
 * Looks services up by runtime type; the required forms turn a null answer into an
 * InvalidOperationError, and the list forms ask the provider for a read-only list type built
 * around the element type.
 */
#include "framework/container/service_provider_extensions.h"

#include "engine/core/format.h"
#include "framework/container/container_errors.h"

namespace quillmoor::framework {

void ThrowNoServiceOfType(engine::TypeId type) {
  throw InvalidOperationError(engine::Format("There is no service of type '{0}'.", engine::GetTypeDisplayName(type)));
}

ServicePtr GetRequiredService(IServiceProvider& provider, engine::TypeId type) {
  auto service = provider.GetService(type);
  if (!service) ThrowNoServiceOfType(type);
  return service;
}

ServicePtr GetServices(IServiceProvider& provider, engine::TypeId type) {
  // The engine answers the bare type with the service bound last only; the list type reaches them
  // all.
  return provider.GetService(engine::MakeReadOnlyListType(type));
}

ServicePtr GetRequiredServices(IServiceProvider& provider, engine::TypeId type) {
  auto services = GetServices(provider, type);
  if (!services) ThrowNoServiceOfType(type);
  return services;
}

}  // namespace quillmoor::framework
