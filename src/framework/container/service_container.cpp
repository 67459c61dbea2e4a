/*
 * Registers services by implementation type and resolves abstractions to instances through call
 * sites. AddService copies a descriptor into a ServiceEntity and enters it in three tables guarded
 * by the engine's lock: by abstraction, by implementation type and in registration order.
 * GetService picks an entity under that lock, then resolves it outside the lock against a scope,
 * which holds the cached and disposable services. The engine must be made through Create, because
 * self-registration and CreateScope need a shared pointer to it. Dispose closes the engine first
 * and its root scope second.
 */
#include "framework/container/service_container.h"

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <utility>

#include "engine/core/format.h"
#include "engine/core/object.h"
#include "engine/core/type_constructors.h"
#include "framework/container/container_errors.h"
#include "framework/container/service_provider_engine.h"

namespace quillmoor::framework {

// Built on the first call and shared by every caller afterwards; the language makes that first
// initialisation thread-safe.
const ServiceContainerOptions& ServiceContainerOptions::Default() {
  static const ServiceContainerOptions options;
  return options;
}

// ---- ServiceEntity ----

ServiceEntity::ServiceEntity(ServiceLifetime lifetime, std::vector<ServiceBinding> bindings,
                             engine::TypeId implementationType, ServicePtr instance, ServiceFactory factory)
    : lifetime_(lifetime),
      bindings_(std::move(bindings)),
      implementation_type_(implementationType),
      instance_(std::move(instance)),
      factory_(std::move(factory)) {}

// The first site wins and is not replaced, so references already handed out by GetServiceCallSite
// stay valid as long as the entity lives. The owner is filled before the raw pointer is stored
// with release order, so a reader that loads it with acquire order sees a finished site.
void ServiceEntity::SetCallSite(std::shared_ptr<const ICallSite> callSite) {
  std::lock_guard guard(lock_);
  if (call_site_.load(std::memory_order_relaxed) != nullptr) return;
  call_site_owner_ = std::move(callSite);
  call_site_.store(call_site_owner_.get(), std::memory_order_release);
}

// ---- ServiceEntityCollection ----

ServiceEntityPtr ServiceEntityCollection::Last() const {
  // A lone entity sits in single_ and two or more sit in list_; the two are not filled together.
  // Last therefore has to look at both, and gives null for an empty collection.
  if (single_) return single_;
  if (list_.empty()) return nullptr;
  return list_.back();
}

// The returned reference points into the collection, so it lasts only until the next Add or Remove
// on it.
const ServiceEntityPtr& ServiceEntityCollection::operator[](int index) const {
  if (single_) {
    if (index != 0) throw std::out_of_range("Index was outside the bounds of the array.");
    return single_;
  }
  if (index < 0 || index >= static_cast<int>(list_.size())) {
    throw std::out_of_range("Index was outside the bounds of the array.");
  }
  return list_[static_cast<std::size_t>(index)];
}

// Adding A to an empty collection fills single_; adding B then moves A over and leaves list_ as
// [A, B], which keeps registration order. The options of the latest entity stand for the whole
// collection. That is enough for the exclusive check, since CheckAndBind lets an exclusive entity
// in only when the collection is empty.
void ServiceEntityCollection::Add(ServiceEntityPtr entity, ServiceBindingOptions options) {
  if (Empty()) {
    single_ = std::move(entity);
  } else {
    if (single_) list_.push_back(std::move(single_));
    single_.reset();
    list_.push_back(std::move(entity));
  }
  options_ = options;
}

// Entities match by address, not by content. Removing A from [A, B] leaves one element, which goes
// back into single_ so that Add and operator[] find the form they expect.
bool ServiceEntityCollection::Remove(const ServiceEntity* entity) {
  if (single_) {
    if (single_.get() != entity) return false;
    single_.reset();
    return true;
  }
  auto found = std::find_if(list_.begin(), list_.end(), [entity](const auto& item) { return item.get() == entity; });
  if (found == list_.end()) return false;
  list_.erase(found);
  if (list_.size() == 1) {
    single_ = std::move(list_.front());
    list_.clear();
    list_.shrink_to_fit();
  }
  return true;
}

// ---- ServiceProviderEngineScope ----

ServiceProviderEngineScope::ServiceProviderEngineScope(ServiceProviderEngine& engine,
                                                       std::shared_ptr<ServiceProviderEngine> keepAlive)
    : engine_(engine), keep_alive_(std::move(keepAlive)) {}

ServiceProviderEngineScope::~ServiceProviderEngineScope() = default;

// The scope passes itself on, so the service is resolved against this scope and not the root. The
// engine makes its own disposal check as well.
ServicePtr ServiceProviderEngineScope::GetService(engine::TypeId type) {
  if (IsDisposed()) throw ObjectDisposedError("IServiceProvider");
  return engine_.GetService(type, *this);
}

IServiceContainer& ServiceProviderEngineScope::GetServiceContainer() { return engine_; }

// Keeps only services that implement IDisposable. The scope skips itself: holding itself by shared
// pointer would keep it alive, and its Dispose would call itself.
void ServiceProviderEngineScope::CaptureDisposable(const ServicePtr& service) {
  if (!service || service.get() == static_cast<engine::Object*>(this)) return;
  if (dynamic_cast<IDisposable*>(service.get()) == nullptr) return;
  std::lock_guard guard(lock_);
  disposables_.push_back(service);
}

void ServiceProviderEngineScope::Dispose() {
  std::lock_guard guard(lock_);
  // The flag is set before any service is disposed, so a repeated call returns here, and a service
  // that asks this scope for another one during its own Dispose gets ObjectDisposedError.
  if (disposed_.exchange(true, std::memory_order_acq_rel)) return;
  // Every captured service is disposed even when one of them fails; the first failure is
  // reported afterwards.
  std::exception_ptr first_error;
  // Runs backwards: services captured as A, B, C are disposed as C, B, A, so one captured after
  // those it uses goes before them.
  for (auto it = disposables_.rbegin(); it != disposables_.rend(); ++it) {
    try {
      dynamic_cast<IDisposable&>(**it).Dispose();
    } catch (...) {
      if (!first_error) first_error = std::current_exception();
    }
  }
  // Reached even after a failure, because the loop swallows exceptions; rethrowing earlier would
  // leave the references in place.
  disposables_.clear();
  resolved_services_.clear();
  if (first_error) std::rethrow_exception(first_error);
}

// ---- ServiceProviderEngine ----

ServiceProviderEngine::ServiceProviderEngine(const ServiceContainerOptions& options)
    : options_(options), call_site_factory_(*this), call_site_resolver_(*this) {}

ServiceProviderEngine::~ServiceProviderEngine() = default;

std::shared_ptr<ServiceProviderEngine> ServiceProviderEngine::Create(const ServiceContainerOptions& options) {
  if (options.Mode != ServiceContainerMode::RuntimeMultiThread) throw NotSupportedError("Mode");
  std::shared_ptr<ServiceProviderEngine> engine(new ServiceProviderEngine(options));
  // The root scope gets no keep-alive pointer. The engine owns this scope, so a pointer back would
  // form a cycle and neither would be freed.
  engine->root_scope_ = std::make_shared<ServiceProviderEngineScope>(*engine, nullptr);
  // Must follow the creation of the shared pointer, since AddSelfRegistration calls
  // shared_from_this, which fails inside the constructor.
  engine->AddSelfRegistration(engine::TypeOf<IServiceProvider>());
  engine->AddSelfRegistration(engine::TypeOf<IServiceContainer>());
  engine->AddSelfRegistration(engine::TypeOf<IServiceScopeFactory>());
  return engine;
}

void ServiceProviderEngine::AddSelfRegistration(engine::TypeId abstraction) {
  // The abstraction doubles as the implementation type, so each self-registration takes its own
  // key in implementations_. Neither instance nor factory is given: the call site set below
  // already answers, and GetServiceCallSite returns it without asking the call site factory.
  auto entity = std::make_shared<ServiceEntity>(ServiceLifetime::Singleton,
                                                std::vector<ServiceBinding>{{abstraction, ServiceBindingOptions::None}},
                                                abstraction, nullptr, nullptr);
  // Held weakly: the engine owns its entities.
  entity->SetCallSite(ConstantCallSite::Weak(shared_from_this()));
  std::lock_guard guard(lock_);
  bindings_[abstraction].Add(entity, ServiceBindingOptions::None);
  implementations_.emplace(abstraction, entity);
  registration_order_.push_back(std::move(entity));
}

void ServiceProviderEngine::ThrowIfDisposed() const {
  if (IsDisposed()) throw ObjectDisposedError("IServiceContainer");
}

int ServiceProviderEngine::Count() {
  std::lock_guard guard(lock_);
  // Counts implementation types, not bindings: one service bound to three abstractions adds one.
  return static_cast<int>(implementations_.size());
}

namespace {

// The binding check: the collection with the entity appended, or the error.
void CheckAndBind(ServiceEntityCollection& collection, const ServiceEntityPtr& entity, const ServiceBinding& binding) {
  // Two directions are checked. If A is bound as exclusive, a later B fails here whatever its
  // options; if A is bound without the flag, a later exclusive B fails at the second test. An
  // empty collection passes both.
  if (HasFlag(collection.Options(), ServiceBindingOptions::Exclusive) && !collection.Empty()) {
    throw InvalidOperationError(engine::Format(
        "Unable to make a binding between a service of type '{0}' and a service abstraction of type '{1}' because the "
        "abstraction is already reserved by another service and marked as exclusive.",
        engine::GetTypeDisplayName(entity->ImplementationType()), engine::GetTypeDisplayName(binding.Type)));
  }
  if (HasFlag(binding.Options, ServiceBindingOptions::Exclusive) && !collection.Empty()) {
    throw InvalidOperationError(engine::Format(
        "Unable to make an exclusive binding between a service of type '{0}' and a service abstraction of type '{1}' "
        "because the abstraction is already reserved by other services.",
        engine::GetTypeDisplayName(entity->ImplementationType()), engine::GetTypeDisplayName(binding.Type)));
  }
  collection.Add(entity, binding.Options);
}

}  // namespace

void ServiceProviderEngine::AddService(const IServiceDescriptor& descriptor) {
  ThrowIfDisposed();
  // The descriptor is read once, before the lock is taken, so its virtual methods do not run under
  // the engine's lock and later changes to its settings don't reach the entity.
  auto entity =
      std::make_shared<ServiceEntity>(descriptor.Lifetime(), descriptor.Bindings(), descriptor.ImplementationType(),
                                      descriptor.ImplementationInstance(), descriptor.ImplementationFactory());
  std::lock_guard guard(lock_);
  if (!entity->ImplementationType()) throw ArgumentNullError("ImplementationType");
  // A service whose object has been destroyed counts as gone (the engine's null test): a start-up
  // run again in the same process registers its new service in its place.
  if (auto stale = implementations_.find(entity->ImplementationType()); stale != implementations_.end()) {
    // A registration without an instance gives null here and so does not count as stale; only
    // ready instances are tested for destruction.
    const auto* object = dynamic_cast<const engine::Object*>(stale->second->ImplementationInstance().get());
    if (object != nullptr && object->IsDestroyed()) {
      // This copy keeps the entity alive while the tables drop it, and it is still needed for the
      // last search after the map entry is erased.
      const ServiceEntityPtr old = stale->second;
      for (const auto& binding : old->Bindings()) {
        auto entry = bindings_.find(binding.Type);
        // An abstraction listed twice has its entry erased the first time round if nothing else is
        // bound to it, so the second round finds none.
        if (entry == bindings_.end()) continue;
        entry->second.Remove(old.get());
        if (entry->second.Empty()) bindings_.erase(entry);
      }
      implementations_.erase(stale);
      registration_order_.erase(std::find(registration_order_.begin(), registration_order_.end(), old));
    }
  }
  if (implementations_.contains(entity->ImplementationType())) {
    throw InvalidOperationError(
        engine::Format("Unable to add a new service of type '{0}'. The service container already contains a service "
                       "with the same type.",
                       engine::GetTypeDisplayName(entity->ImplementationType())));
  }
  // Every new collection is computed before any is stored, so a failing binding changes nothing.
  // Each is computed from the table as it stands; a repeated abstraction keeps its last result.
  std::vector<std::pair<engine::TypeId, ServiceEntityCollection>> updated;
  for (const auto& binding : entity->Bindings()) {
    auto found = bindings_.find(binding.Type);
    // A copy, so the table stays untouched until all bindings have passed. With an empty table,
    // bindings {A, A} each start from an empty copy: the entity enters A once, with the options of
    // the second binding.
    auto collection = found == bindings_.end() ? ServiceEntityCollection() : found->second;
    CheckAndBind(collection, entity, binding);
    updated.emplace_back(binding.Type, std::move(collection));
  }
  for (auto& [abstraction, collection] : updated) bindings_[abstraction] = std::move(collection);
  implementations_.emplace(entity->ImplementationType(), entity);
  registration_order_.push_back(std::move(entity));
}

// Instance and factory compare by pointer and bindings by order and options. A second
// MakeServiceFactory call around the same function gives a different factory, so a descriptor
// built with it does not match.
bool ServiceProviderEngine::RemoveService(const IServiceDescriptor& descriptor) {
  ThrowIfDisposed();
  const engine::TypeId type = descriptor.ImplementationType();
  std::lock_guard guard(lock_);
  auto found = implementations_.find(type);
  if (found == implementations_.end()) return false;
  const ServiceEntityPtr entity = found->second;
  if (entity->Lifetime() != descriptor.Lifetime() ||
      entity->ImplementationInstance() != descriptor.ImplementationInstance() ||
      entity->ImplementationFactory() != descriptor.ImplementationFactory() ||
      entity->Bindings() != descriptor.Bindings()) {
    return false;
  }
  for (const auto& binding : entity->Bindings()) {
    auto entry = bindings_.find(binding.Type);
    if (entry == bindings_.end()) continue;
    entry->second.Remove(entity.get());
    if (entry->second.Empty()) bindings_.erase(entry);
  }
  implementations_.erase(found);
  // The search must succeed, as erasing the end iterator is undefined. It does because
  // implementations_ and registration_order_ gain and lose entities together under the lock.
  registration_order_.erase(std::find(registration_order_.begin(), registration_order_.end(), entity));
  return true;
}

// The caller must hold lock_. An abstraction nobody bound gets an empty collection stored, so the
// next lookup skips the scan, and AddService later builds on that entry.
ServiceEntityCollection ServiceProviderEngine::LookupCollectionLocked(engine::TypeId abstraction) {
  auto found = bindings_.find(abstraction);
  if (found != bindings_.end()) return found->second;
  ServiceEntityCollection collection;
  for (const auto& entity : registration_order_) {
    for (const auto& binding : entity->Bindings()) {
      if (binding.Type == abstraction) {
        CheckAndBind(collection, entity, binding);
        break;
      }
    }
  }
  bindings_.emplace(abstraction, collection);
  return collection;
}

ServiceEntityCollection ServiceProviderEngine::GetEntityCollection(engine::TypeId abstraction) {
  std::lock_guard guard(lock_);
  // Returns a snapshot whose shared pointers keep the entities alive, so the caller can walk it
  // after the lock is released even if a service is removed meanwhile.
  return LookupCollectionLocked(abstraction);
}

const ICallSite& ServiceProviderEngine::GetServiceCallSite(ServiceEntity& entity, CallSiteChain* chain) {
  if (const ICallSite* site = entity.GetCallSite()) return *site;
  std::lock_guard guard(entity.Lock());
  // Checked again under the entity's lock, since another thread may have set the site between the
  // first test and taking the lock.
  if (const ICallSite* site = entity.GetCallSite()) return *site;
  // A failure leaves the entity without a site, so the next resolution tries again.
  entity.SetCallSite(call_site_factory_.CreateCallSite(entity, chain));
  return *entity.GetCallSite();
}

ServicePtr ServiceProviderEngine::GetInstance(ServiceEntity& entity, ServiceProviderEngineScope& scope) {
  return call_site_resolver_.Resolve(GetServiceCallSite(entity, nullptr), scope);
}

ServicePtr ServiceProviderEngine::GetService(engine::TypeId type, ServiceProviderEngineScope& scope) {
  ThrowIfDisposed();
  ServiceEntityPtr last;
  {
    // The lock covers only the lookup. Resolving can run constructors and factories that call back
    // into the container, so it happens after release, with last keeping the entity alive.
    std::lock_guard guard(lock_);
    last = LookupCollectionLocked(type).Last();
  }
  ServicePtr result;
  if (last) result = GetInstance(*last, scope);
  engine::TypeId element;
  // The list form is a fallback: a service registered for the list type itself wins unless it
  // resolves to null. With three services bound to the element type the result is an array of
  // three, and one that resolves to null still takes its slot. No bindings gives null, not an
  // empty array.
  if (!result && engine::IsListForm(type, &element)) {
    const auto collection = GetEntityCollection(element);
    if (collection.Empty()) return nullptr;
    std::vector<ServicePtr> items;
    items.reserve(static_cast<std::size_t>(collection.Count()));
    for (int i = 0; i < collection.Count(); ++i) items.push_back(GetInstance(*collection[i], scope));
    return std::make_shared<engine::ObjectArray>(element, std::move(items));
  }
  return result;
}

ServicePtr ServiceProviderEngine::GetService(engine::TypeId type) { return GetService(type, *root_scope_); }

std::shared_ptr<IServiceScope> ServiceProviderEngine::CreateScope() {
  ThrowIfDisposed();
  // The scope holds the engine strongly, so it can outlive the ServiceContainer that created it.
  auto self = std::static_pointer_cast<ServiceProviderEngine>(shared_from_this());
  return std::make_shared<ServiceProviderEngineScope>(*this, std::move(self));
}

void ServiceProviderEngine::Dispose() {
  // Set first, so services disposed with the root scope can no longer resolve anything from the
  // engine. Scopes made by CreateScope are not disposed here: their GetService fails from now on,
  // but what they captured waits for their own Dispose.
  disposed_.store(true, std::memory_order_release);
  root_scope_->Dispose();
}

// ---- ServiceContainer ----

ServiceContainer::ServiceContainer() : ServiceContainer(ServiceContainerOptions::Default()) {}
ServiceContainer::ServiceContainer(const ServiceContainerOptions& options)
    : engine_(ServiceProviderEngine::Create(options)) {}
ServiceContainer::~ServiceContainer() = default;

// Without a scope argument the engine resolves against its root scope.
ServicePtr ServiceContainer::GetService(engine::TypeId type) { return engine_->GetService(type); }
std::shared_ptr<IServiceScope> ServiceContainer::CreateScope() { return engine_->CreateScope(); }
void ServiceContainer::Dispose() { engine_->Dispose(); }
int ServiceContainer::Count() { return engine_->Count(); }
void ServiceContainer::AddService(const IServiceDescriptor& descriptor) { engine_->AddService(descriptor); }
bool ServiceContainer::RemoveService(const IServiceDescriptor& descriptor) {
  return engine_->RemoveService(descriptor);
}

}  // namespace quillmoor::framework
