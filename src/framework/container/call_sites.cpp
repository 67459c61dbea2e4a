/*
 * Turns registrations into call sites and runs those sites to produce services. CallSiteFactory
 * plans first: it picks a constructor by asking the engine for the call sites of its parameters,
 * with a CallSiteChain passed down to catch cycles. CallSiteResolver runs the plan: Accept sends
 * each site to its Visit method, a lifetime wrapper applies its caching and capture rule, and the
 * inner site obtains the object. Constructor arguments go back through the engine. Cached
 * instances live in the scope, not in the site.
 */
#include "framework/container/call_sites.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/format.h"
#include "framework/container/container_errors.h"
#include "framework/container/service_provider_engine.h"

namespace quillmoor::framework {

// The default constructor is private and out of reach of std::make_shared, hence the plain new.
std::shared_ptr<ConstantCallSite> ConstantCallSite::Weak(const ServicePtr& instance) {
  std::shared_ptr<ConstantCallSite> site(new ConstantCallSite());
  site->weak_instance_ = instance;
  return site;
}

// In each Accept override *this has the concrete site type, which selects the matching Visit
// method.
ServicePtr ConstantCallSite::Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const {
  return visitor.VisitConstantCallSite(*this, scope);
}
ServicePtr FactoryCallSite::Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const {
  return visitor.VisitFactoryCallSite(*this, scope);
}
ServicePtr ActivatorCallSite::Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const {
  return visitor.VisitActivatorCallSite(*this, scope);
}
ServicePtr ConstructorCallSite::Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const {
  return visitor.VisitConstructorCallSite(*this, scope);
}
ServicePtr TransientCallSite::Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const {
  return visitor.VisitTransientCallSite(*this, scope);
}
ServicePtr ScopedCallSite::Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const {
  return visitor.VisitScopedCallSite(*this, scope);
}
ServicePtr SingletonCallSite::Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const {
  return visitor.VisitSingletonCallSite(*this, scope);
}

// ---- Resolver ----

ServicePtr CallSiteResolver::VisitTransientCallSite(const TransientCallSite& site, ServiceProviderEngineScope& scope) {
  // The inner site runs on every resolution, with no cache lookup. The scope is told of the result
  // only when the option asks for it.
  auto service = site.CallSite().Accept(*this, scope);
  if (engine_.Options().CaptureDisposableTransientServices) scope.CaptureDisposable(service);
  return service;
}

// Keeps one instance per cache key in a scope. A dependency cached in the same scope comes back
// here on the same thread while the lock is held, so the lock has to allow re-entry.
ServicePtr CallSiteResolver::VisitScopedCallSite(const ScopedCallSite& site, ServiceProviderEngineScope& scope) {
  // Held while the instance and its own dependencies are built.
  std::lock_guard guard(scope.Lock());
  auto& resolved = scope.ResolvedServices();
  auto found = resolved.find(site.CacheKey());
  if (found != resolved.end()) return found->second;
  auto service = site.CallSite().Accept(*this, scope);
  scope.CaptureDisposable(service);
  // Stored only after the build succeeded, so an exception leaves no entry and the next request
  // tries again. It is inserted by key because building the dependencies may have added entries
  // and made the earlier iterator stale.
  resolved.emplace(site.CacheKey(), service);
  return service;
}

ServicePtr CallSiteResolver::VisitSingletonCallSite(const SingletonCallSite& site, ServiceProviderEngineScope&) {
  // Calls the scoped path directly, since Accept would lead back to this method without end. The
  // root scope is also used for the dependencies, so a singleton does not pick up instances cached
  // in the requesting scope.
  return VisitScopedCallSite(site, engine_.RootScope());
}

ServicePtr CallSiteResolver::VisitActivatorCallSite(const ActivatorCallSite& site, ServiceProviderEngineScope&) {
  return site.Constructor().invoke({});
}

ServicePtr CallSiteResolver::VisitConstructorCallSite(const ConstructorCallSite& site,
                                                      ServiceProviderEngineScope& scope) {
  std::vector<ServicePtr> arguments;
  arguments.reserve(site.ServiceTypes().size());
  for (engine::TypeId type : site.ServiceTypes()) arguments.push_back(engine_.GetService(type, scope));
  return site.Constructor().invoke(arguments);
}

// Nothing is captured here, so this step does not hand an instance supplied at registration to the
// scope for disposal.
ServicePtr CallSiteResolver::VisitConstantCallSite(const ConstantCallSite& site, ServiceProviderEngineScope&) {
  return site.Instance();
}

ServicePtr CallSiteResolver::VisitFactoryCallSite(const FactoryCallSite& site, ServiceProviderEngineScope& scope) {
  return (*site.Factory())(scope);
}

// ---- Chain ----

void CallSiteChain::Add(engine::TypeId type) {
  if (services_.contains(type)) {
    // The map has no order, so the path is rebuilt from the stored positions. With A needing B and
    // B needing A, A has 0 and B has 1, and the message lists A, B and A again.
    std::vector<std::pair<int, engine::TypeId>> ordered;
    ordered.reserve(services_.size());
    for (const auto& [entry, order] : services_) ordered.emplace_back(order, entry);
    std::sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string message = engine::Format("A circular dependency was detected for the service of type '{0}'.",
                                         engine::GetTypeDisplayName(type));
    message += "\n";
    for (const auto& [order, entry] : ordered) message += engine::GetTypeDisplayName(entry) + " ->\n";
    message += engine::GetTypeDisplayName(type);
    throw InvalidOperationError(message);
  }
  services_.emplace(type, order_++);
}

void CallSiteChain::Remove(engine::TypeId type) { services_.erase(type); }

// ---- Factory ----

std::shared_ptr<const ICallSite> CallSiteFactory::CreateCallSite(const ServiceEntity& entity, CallSiteChain* chain) {
  // A ready instance gets no lifetime wrapper, as there is nothing to build or cache.
  if (entity.ImplementationInstance()) return std::make_shared<ConstantCallSite>(entity.ImplementationInstance());
  std::shared_ptr<const ICallSite> site;
  if (entity.ImplementationFactory()) {
    site = std::make_shared<FactoryCallSite>(entity.ImplementationFactory());
  } else if (entity.ImplementationType()) {
    site = CreateConstructorCallSite(entity.ImplementationType(), chain);
  } else {
    throw InvalidOperationError("Invalid service descriptor.");
  }
  switch (entity.Lifetime()) {
    case ServiceLifetime::Singleton: return std::make_shared<SingletonCallSite>(site, entity.ImplementationType());
    case ServiceLifetime::Scoped: return std::make_shared<ScopedCallSite>(site, entity.ImplementationType());
    case ServiceLifetime::Transient: return std::make_shared<TransientCallSite>(site);
  }
  throw ArgumentOutOfRangeError("descriptorLifetime");
}

std::shared_ptr<const ICallSite> CallSiteFactory::CreateConstructorCallSite(engine::TypeId type, CallSiteChain* chain) {
  const auto declared = type.Constructors();
  if (declared.empty()) {
    throw InvalidOperationError(
        engine::Format("A suitable constructor for type '{0}' could not be located. Ensure the type is concrete and "
                       "services are registered for all parameters of a public constructor.",
                       engine::GetTypeDisplayName(type)));
  }
  // A lone parameterless constructor has no dependencies, so neither the chain nor a service
  // lookup is needed.
  if (declared.size() == 1 && declared[0].parameter_types.empty()) {
    return std::make_shared<ActivatorCallSite>(type, declared[0]);
  }
  std::vector<const engine::ConstructorInfo*> constructors;
  for (const auto& constructor : declared) constructors.push_back(&constructor);
  // The order among constructors with the same number of parameters is not defined.
  std::stable_sort(constructors.begin(), constructors.end(),
                   [](const auto* a, const auto* b) { return a->parameter_types.size() > b->parameter_types.size(); });

  std::optional<CallSiteChain> own_chain;
  // A chain made here lives in own_chain until this call ends, which covers the nested builds that
  // receive its address.
  if (chain == nullptr) chain = &own_chain.emplace();
  chain->Add(type);

  const bool require_service_existence = !engine_.Options().AllowToInjectDefaults;
  const engine::ConstructorInfo* chosen = nullptr;
  for (const auto* constructor : constructors) {
    bool usable = true;
    for (engine::TypeId parameter : constructor->parameter_types) {
      // IsServiceAvailable stands first because it also requests the parameter's call site; with
      // defaults allowed, that request and its cycle check still take place.
      if (!IsServiceAvailable(parameter, *chain) && require_service_existence) {
        usable = false;
        break;
      }
    }
    if (!usable) continue;
    if (chosen == nullptr) {
      chosen = constructor;
      continue;
    }
    // The longest usable constructor wins if it covers the others. With (A, B) chosen, a usable
    // (A) is passed over, while a usable (C) throws because C is not among the chosen parameters.
    for (engine::TypeId parameter : constructor->parameter_types) {
      const auto& chosen_types = chosen->parameter_types;
      if (std::find(chosen_types.begin(), chosen_types.end(), parameter) == chosen_types.end()) {
        throw InvalidOperationError(
            engine::Format("Unable to activate type '{0}'. The following constructors are ambiguous:",
                           engine::GetTypeDisplayName(type)) +
            "\n" + chosen->signature + "\n" + constructor->signature);
      }
    }
  }
  if (chosen == nullptr) {
    throw InvalidOperationError(
        engine::Format("No constructor for type '{0}' can be instantiated using services from the service container "
                       "and default values.",
                       engine::GetTypeDisplayName(type)));
  }
  // Leaving the chain once the parameters are done lets two branches share a dependency: if A
  // needs B and C, and both need D, D is not taken for a cycle.
  chain->Remove(type);
  return std::make_shared<ConstructorCallSite>(*chosen);
}

bool CallSiteFactory::IsServiceAvailable(engine::TypeId type, CallSiteChain& chain) {
  const auto collection = engine_.GetEntityCollection(type);
  if (!collection.Empty()) {
    // Called for its effect, as the result is dropped: problems in the dependency's plan surface
    // while this one is still being built. The last registration stands for the type.
    engine_.GetServiceCallSite(*collection.Last(), &chain);
    return true;
  }
  engine::TypeId element;
  if (engine::IsListForm(type, &element)) {
    const auto elements = engine_.GetEntityCollection(element);
    // A list parameter counts as available only when at least one element is registered, and the
    // site of each element is requested.
    if (!elements.Empty()) {
      for (int i = 0; i < elements.Count(); ++i) engine_.GetServiceCallSite(*elements[i], &chain);
      return true;
    }
  }
  return false;
}

}  // namespace quillmoor::framework
