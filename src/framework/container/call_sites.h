/*
 * Declares the plan objects of the container and the classes that build and run them. A plan
 * usually has two layers: a transient, scoped or singleton wrapper around an inner activator,
 * constructor or factory site; a constant site stands alone. CallSiteFactory assembles the layers
 * and checks dependencies, and CallSiteResolver walks them as an ICallSiteVisitor, with the scope
 * passed along at each step. Sites hold no per-scope data, so one plan can serve many scopes.
 */
#pragma once
// Call sites: the immutable plan, built once per registration, of how its instance is
// obtained, wrapped in the caching rule of its lifetime.

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/type_id.h"
#include "framework/container/service_provider.h"

namespace quillmoor::framework {

class ServiceProviderEngine;
class ServiceProviderEngineScope;
class ServiceEntity;
class ICallSiteVisitor;

// The first three name lifetime wrappers, the other four the ways an instance is obtained.
// CallSiteResolver picks its method through Accept, not through this value.
enum class CallSiteKind {
  Transient = 0,
  Scope = 1,
  Singleton = 2,
  Activator = 3,
  Constructor = 4,
  Constant = 5,
  Factory = 6
};

// Accept is const and takes the scope as an argument, so resolving leaves the site unchanged and
// cached instances go into the scope.
class ICallSite {
 public:
  virtual ~ICallSite() = default;
  virtual CallSiteKind Kind() const = 0;
  virtual ServicePtr Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const = 0;
};

class ConstantCallSite final : public ICallSite {
 public:
  explicit ConstantCallSite(ServicePtr instance) : instance_(std::move(instance)) {}
  // A site over an object that owns the site (the container itself): held weakly.
  static std::shared_ptr<ConstantCallSite> Weak(const ServicePtr& instance);
  // For a site made by Weak the strong pointer is empty and the weak one is locked, which gives
  // null once the object is gone.
  ServicePtr Instance() const { return instance_ ? instance_ : weak_instance_.lock(); }
  CallSiteKind Kind() const override { return CallSiteKind::Constant; }
  ServicePtr Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const override;

 private:
  ConstantCallSite() = default;
  ServicePtr instance_;
  // Does not keep the object alive: a strong pointer to an owner of this site would form a cycle
  // that frees neither.
  std::weak_ptr<engine::Object> weak_instance_;
};

class FactoryCallSite final : public ICallSite {
 public:
  explicit FactoryCallSite(ServiceFactory factory) : factory_(std::move(factory)) {}
  const ServiceFactory& Factory() const { return factory_; }
  CallSiteKind Kind() const override { return CallSiteKind::Factory; }
  ServicePtr Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const override;

 private:
  ServiceFactory factory_;
};

// Serves a type whose one constructor takes no parameters; the resolver invokes it with an empty
// argument list.
class ActivatorCallSite final : public ICallSite {
 public:
  ActivatorCallSite(engine::TypeId implementationType, engine::ConstructorInfo constructor)
      : implementation_type_(implementationType), constructor_(std::move(constructor)) {}
  engine::TypeId ImplementationType() const { return implementation_type_; }
  const engine::ConstructorInfo& Constructor() const { return constructor_; }
  CallSiteKind Kind() const override { return CallSiteKind::Activator; }
  ServicePtr Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const override;

 private:
  engine::TypeId implementation_type_;
  engine::ConstructorInfo constructor_;
};

class ConstructorCallSite final : public ICallSite {
 public:
  explicit ConstructorCallSite(engine::ConstructorInfo constructor)
      : constructor_(std::move(constructor)), service_types_(constructor_.parameter_types) {}
  const engine::ConstructorInfo& Constructor() const { return constructor_; }
  const std::vector<engine::TypeId>& ServiceTypes() const { return service_types_; }
  CallSiteKind Kind() const override { return CallSiteKind::Constructor; }
  ServicePtr Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const override;

 private:
  // Must stay declared before service_types_: members are initialised in declaration order, and
  // service_types_ is copied from constructor_.parameter_types.
  engine::ConstructorInfo constructor_;
  std::vector<engine::TypeId> service_types_;
};

class TransientCallSite final : public ICallSite {
 public:
  explicit TransientCallSite(std::shared_ptr<const ICallSite> callSite) : call_site_(std::move(callSite)) {}
  const ICallSite& CallSite() const { return *call_site_; }
  CallSiteKind Kind() const override { return CallSiteKind::Transient; }
  ServicePtr Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const override;

 private:
  std::shared_ptr<const ICallSite> call_site_;
};

// The base of SingletonCallSite, which reuses its key and inner site but caches in the root scope.
// The key decides what is shared: two sites with equal keys get the same object within one scope.
class ScopedCallSite : public ICallSite {
 public:
  ScopedCallSite(std::shared_ptr<const ICallSite> callSite, engine::TypeId cacheKey)
      : call_site_(std::move(callSite)), cache_key_(cacheKey) {}
  const ICallSite& CallSite() const { return *call_site_; }
  engine::TypeId CacheKey() const { return cache_key_; }
  CallSiteKind Kind() const override { return CallSiteKind::Scope; }
  ServicePtr Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const override;

 private:
  std::shared_ptr<const ICallSite> call_site_;
  engine::TypeId cache_key_;
};

class SingletonCallSite final : public ScopedCallSite {
 public:
  using ScopedCallSite::ScopedCallSite;
  CallSiteKind Kind() const override { return CallSiteKind::Singleton; }
  // Needed although the base has one: the inherited version would call VisitScopedCallSite and
  // cache an instance per requesting scope.
  ServicePtr Accept(ICallSiteVisitor& visitor, ServiceProviderEngineScope& scope) const override;
};

// A new kind of site needs a method here; being pure virtual, it must then be written in every
// concrete visitor.
class ICallSiteVisitor {
 public:
  virtual ~ICallSiteVisitor() = default;
  virtual ServicePtr VisitTransientCallSite(const TransientCallSite& site, ServiceProviderEngineScope& scope) = 0;
  virtual ServicePtr VisitScopedCallSite(const ScopedCallSite& site, ServiceProviderEngineScope& scope) = 0;
  virtual ServicePtr VisitSingletonCallSite(const SingletonCallSite& site, ServiceProviderEngineScope& scope) = 0;
  virtual ServicePtr VisitActivatorCallSite(const ActivatorCallSite& site, ServiceProviderEngineScope& scope) = 0;
  virtual ServicePtr VisitConstructorCallSite(const ConstructorCallSite& site, ServiceProviderEngineScope& scope) = 0;
  virtual ServicePtr VisitConstantCallSite(const ConstantCallSite& site, ServiceProviderEngineScope& scope) = 0;
  virtual ServicePtr VisitFactoryCallSite(const FactoryCallSite& site, ServiceProviderEngineScope& scope) = 0;
};

// Executes call sites.
class CallSiteResolver final : public ICallSiteVisitor {
 public:
  // Only a reference is kept, so the engine must outlive the resolver.
  explicit CallSiteResolver(ServiceProviderEngine& engine) : engine_(engine) {}
  ServicePtr Resolve(const ICallSite& site, ServiceProviderEngineScope& scope) { return site.Accept(*this, scope); }
  ServicePtr VisitTransientCallSite(const TransientCallSite& site, ServiceProviderEngineScope& scope) override;
  ServicePtr VisitScopedCallSite(const ScopedCallSite& site, ServiceProviderEngineScope& scope) override;
  ServicePtr VisitSingletonCallSite(const SingletonCallSite& site, ServiceProviderEngineScope& scope) override;
  ServicePtr VisitActivatorCallSite(const ActivatorCallSite& site, ServiceProviderEngineScope& scope) override;
  ServicePtr VisitConstructorCallSite(const ConstructorCallSite& site, ServiceProviderEngineScope& scope) override;
  ServicePtr VisitConstantCallSite(const ConstantCallSite& site, ServiceProviderEngineScope& scope) override;
  ServicePtr VisitFactoryCallSite(const FactoryCallSite& site, ServiceProviderEngineScope& scope) override;

 private:
  ServiceProviderEngine& engine_;
};

// The implementation types whose call sites are being built in one top-level resolution.
class CallSiteChain {
 public:
  // Fails with the circular-dependency message (and the path) when the type is in already.
  void Add(engine::TypeId type);
  // Called once a type's dependencies are planned, so the chain holds the current path and not
  // every type seen.
  void Remove(engine::TypeId type);

 private:
  std::unordered_map<engine::TypeId, int> services_;
  // Grows with each Add and is not wound back by Remove. After adding A and B, removing B and
  // adding C, A has 0 and C has 2, which still sorts in path order.
  int order_ = 0;
};

// Builds call sites from registrations.
class CallSiteFactory {
 public:
  explicit CallSiteFactory(ServiceProviderEngine& engine) : engine_(engine) {}
  // The chain may be null (a chain is then made when one is needed).
  std::shared_ptr<const ICallSite> CreateCallSite(const ServiceEntity& entity, CallSiteChain* chain);

 private:
  // Throws InvalidOperationError when the type has no constructor, when none is usable or when two
  // usable ones are ambiguous.
  std::shared_ptr<const ICallSite> CreateConstructorCallSite(engine::TypeId type, CallSiteChain* chain);
  // More than a query: it also requests call sites for what it finds and passes the chain on, so a
  // cycle can make it throw.
  bool IsServiceAvailable(engine::TypeId type, CallSiteChain& chain);
  ServiceProviderEngine& engine_;
};

}  // namespace quillmoor::framework
