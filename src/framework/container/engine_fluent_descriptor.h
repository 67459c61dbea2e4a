#pragma once
// Fluent registration of an engine object loaded from the engine's resources:
//
//   CreateEngineService<Popup>(container).SetPathToResource("ui/popup").BindTo<IPopup>().AsSingleton();
//
// Its factory loads the object of type T at the path (once when the reference is kept),
// and returns a fresh clone of it when instantiate-on-demand is on (the default), else the
// loaded object itself. Loading and cloning are engine operations reached through the hooks
// below; without a loader nothing loads and the factory gives null.

#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/container/fluent_descriptor.h"

namespace quillmoor::framework {

// Loads the object of a type at a path of the engine's resources; null when there is none.
using EngineResourceLoader = std::function<ServicePtr(engine::TypeId type, const std::string& path)>;
// Creates a copy of a loaded template object in the engine.
using EngineObjectInstantiator = std::function<ServicePtr(const ServicePtr& original)>;
void SetEngineResourceLoader(EngineResourceLoader loader);
void SetEngineObjectInstantiator(EngineObjectInstantiator instantiator);

namespace detail {
struct EngineServiceState {
  std::mutex lock;
  std::string path;
  ServicePtr reference;
  bool should_keep_reference = false;
  bool should_instantiate = true;
};
ServicePtr ProduceEngineService(EngineServiceState& state, engine::TypeId type);
}  // namespace detail

template <class T>
class EngineFluentDescriptor : public FluentGeneral<EngineFluentDescriptor<T>> {
 public:
  explicit EngineFluentDescriptor(IServiceContainer& container)
      : FluentGeneral<EngineFluentDescriptor<T>>(container), state_(std::make_shared<detail::EngineServiceState>()) {
    this->implementation_factory_ = MakeServiceFactory(
        [state = state_](IServiceProvider&) { return detail::ProduceEngineService(*state, engine::TypeOf<T>()); });
  }

  EngineFluentDescriptor& SetImplementationInstance(std::shared_ptr<T> instance) {
    this->implementation_instance_ = std::move(instance);
    return *this;
  }
  EngineFluentDescriptor& SetPathToResource(std::string pathToResource) {
    std::lock_guard guard(state_->lock);
    state_->path = std::move(pathToResource);
    return *this;
  }
  EngineFluentDescriptor& SetReferenceToResource(std::shared_ptr<T> referenceToResource) {
    std::lock_guard guard(state_->lock);
    state_->reference = std::move(referenceToResource);
    return *this;
  }
  EngineFluentDescriptor& SetKeepReferenceToResource(bool keepReference) {
    std::lock_guard guard(state_->lock);
    state_->should_keep_reference = keepReference;
    return *this;
  }
  EngineFluentDescriptor& SetInstantiateOnDemand(bool instantiateOnBuild) {
    std::lock_guard guard(state_->lock);
    state_->should_instantiate = instantiateOnBuild;
    return *this;
  }
  // Drops the loading factory, so that only an instance can serve.
  EngineFluentDescriptor& SetUseInstance() {
    this->implementation_factory_ = nullptr;
    return *this;
  }
  void Build() override {
    if (!this->implementation_type_) this->implementation_type_ = engine::TypeOf<T>();
  }

 private:
  std::shared_ptr<detail::EngineServiceState> state_;
};

template <class T>
EngineFluentDescriptor<T> CreateEngineService(IServiceContainer& container) {
  return EngineFluentDescriptor<T>(container);
}

}  // namespace quillmoor::framework
