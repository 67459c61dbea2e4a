#pragma once
// How a service class declares its place in the start-up queue and the interface the queue
// registers it under once started:
//
//   class Scheduler : public engine::Object {
//    public:
//     QM_INIT_QUEUE_SERVICE(-250);                       // order only
//     QM_INIT_QUEUE_SERVICE(-250, IScheduler);           // order and bindTo
//     QM_INIT_QUEUE_SERVICE(-250, void, Dep1, Dep2);     // no bindTo, with dependencies
//
// The queue reads it at compile time for AddService<T>(); a class used by name in a queue
// configuration also needs QM_REGISTER_INIT_QUEUE_SERVICE(Type) at namespace scope in its .cpp.

#include <concepts>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/type_id.h"

namespace quillmoor::framework {

struct InitQueueServiceAttribute {
  int order = 0;
  // The interface the started service is registered under; empty leaves it unregistered.
  engine::TypeId bindTo;
  // Declared for documentation; the queue does not read it.
  std::vector<engine::TypeId> dependencies;

  InitQueueServiceAttribute() = default;
  explicit InitQueueServiceAttribute(int order) : order(order) {}
  InitQueueServiceAttribute(int order, engine::TypeId bindTo, std::vector<engine::TypeId> dependencies)
      : order(order), bindTo(bindTo), dependencies(std::move(dependencies)) {}

  // `void` stands for an absent type: as BindTo it means none, in the dependencies it is dropped.
  template <class BindTo = void, class... Dependencies>
  static InitQueueServiceAttribute Of(int order) {
    InitQueueServiceAttribute attribute(order);
    if constexpr (!std::is_void_v<BindTo>) attribute.bindTo = engine::TypeOf<BindTo>();
    (AppendDependency<Dependencies>(attribute.dependencies), ...);
    return attribute;
  }

 private:
  template <class T>
  static void AppendDependency(std::vector<engine::TypeId>& dependencies) {
    if constexpr (!std::is_void_v<T>) dependencies.push_back(engine::TypeOf<T>());
  }
};

// True for a class that declares its attribute with QM_INIT_QUEUE_SERVICE.
template <class T>
concept HasInitQueueServiceAttribute = requires {
  { T::GetInitQueueServiceAttribute() } -> std::same_as<InitQueueServiceAttribute>;
};

}  // namespace quillmoor::framework

// Inside the class body, in a public section: (order) or (order, bindTo, dependencies...).
#define QM_INIT_QUEUE_SERVICE(order, ...)                                                   \
  static ::quillmoor::framework::InitQueueServiceAttribute GetInitQueueServiceAttribute() { \
    return ::quillmoor::framework::InitQueueServiceAttribute::Of<__VA_ARGS__>(order);       \
  }
