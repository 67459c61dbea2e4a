/*
 * Keeps the callbacks for loading and cloning engine resources in one shared place behind a lock,
 * and uses them to produce services from a resource path.
 */
#include "framework/container/engine_fluent_descriptor.h"

#include <utility>

#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {
namespace {

struct EngineHooks {
  std::mutex lock;
  EngineResourceLoader loader;
  EngineObjectInstantiator instantiator;
};

EngineHooks& Hooks() {
  // Allocated once and never deleted, so the hooks and their mutex stay usable while other statics
  // are destroyed at exit.
  static EngineHooks* hooks = new EngineHooks();
  return *hooks;
}

}  // namespace

void SetEngineResourceLoader(EngineResourceLoader loader) {
  std::lock_guard guard(Hooks().lock);
  Hooks().loader = std::move(loader);
}

void SetEngineObjectInstantiator(EngineObjectInstantiator instantiator) {
  std::lock_guard guard(Hooks().lock);
  Hooks().instantiator = std::move(instantiator);
}

namespace detail {

ServicePtr ProduceEngineService(EngineServiceState& state, engine::TypeId type) {
  EngineResourceLoader loader;
  EngineObjectInstantiator instantiator;
  {
    // The callbacks are copied so that they run without the hooks lock; one that sets a hook then
    // does not block on itself.
    std::lock_guard guard(Hooks().lock);
    loader = Hooks().loader;
    instantiator = Hooks().instantiator;
  }
  ServicePtr original;
  bool instantiate = true;
  {
    std::lock_guard guard(state.lock);
    original = state.reference;
    if (!engine::IsAlive(original)) {
      // Runs under state.lock, so with should_keep_reference a second thread waits and can reuse
      // the loaded object.
      original = loader ? loader(type, state.path) : nullptr;
      if (state.should_keep_reference) state.reference = original;
    }
    instantiate = state.should_instantiate;
  }
  // Without cloning, callers get the loaded object itself; a null load result also ends here.
  if (!original || !instantiate) return original;
  if (!instantiator) {
    CustomDebug::LogError("No engine instantiator is set; cannot clone the resource at " + state.path);
    return nullptr;
  }
  return instantiator(original);
}

}  // namespace detail
}  // namespace quillmoor::framework
