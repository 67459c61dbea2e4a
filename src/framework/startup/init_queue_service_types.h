#pragma once
// What the start-up queue knows of each service class at run time: its attribute, its
// parameterless constructor and how to find it among a template copy's components. A queue
// configuration names classes by text, so those classes must be entered here beforehand with
// QM_REGISTER_INIT_QUEUE_SERVICE; AddService<T>() enters T by itself.

#include <memory>
#include <type_traits>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "engine/core/type_preprocessor.h"
#include "engine/scene/game_object.h"
#include "framework/startup/init_queue_service_attribute.h"

namespace quillmoor::framework {

struct InitQueueServiceType {
  engine::TypeId type;
  // Null when the class declares no attribute.
  InitQueueServiceAttribute (*attribute)() = nullptr;
  // Null when the class has no parameterless constructor.
  std::shared_ptr<engine::Object> (*create)() = nullptr;
  // The object's component of the class, or null.
  std::shared_ptr<engine::Object> (*componentOf)(engine::GameObject& object) = nullptr;
};

class InitQueueServiceTypes {
 public:
  template <class T>
  static const InitQueueServiceType& Register() {
    static_assert(std::is_base_of_v<engine::Object, T>, "a service class derives from engine::Object");
    static const InitQueueServiceType& kind = Add(Make<T>());
    return kind;
  }

  // The entry of a class, or null when it was never registered.
  static const InitQueueServiceType* Find(const engine::TypeId& type);

  // The attribute of a class; an argument error when it declares none (or is unknown here).
  static InitQueueServiceAttribute ReadAttribute(const engine::TypeId& type);

 private:
  static const InitQueueServiceType& Add(const InitQueueServiceType& kind);

  template <class T>
  static InitQueueServiceType Make() {
    InitQueueServiceType kind;
    kind.type = engine::TypeOf<T>();
    if constexpr (HasInitQueueServiceAttribute<T>) kind.attribute = &T::GetInitQueueServiceAttribute;
    if constexpr (std::is_default_constructible_v<T>) {
      kind.create = []() -> std::shared_ptr<engine::Object> { return std::make_shared<T>(); };
    }
    kind.componentOf = [](engine::GameObject& object) -> std::shared_ptr<engine::Object> {
      return std::static_pointer_cast<engine::Object>(object.GetComponent<T>());
    };
    return kind;
  }
};

}  // namespace quillmoor::framework

// At namespace scope, after the class's QM_REGISTER_TYPE (header or .cpp): makes the class
// known to queue configurations by its qualified name.
#define QM_REGISTER_INIT_QUEUE_SERVICE(CppType)                                       \
  [[maybe_unused]] static const bool QM_PP_CAT(qm_init_queue_service_, __COUNTER__) = \
      (::quillmoor::framework::InitQueueServiceTypes::Register<CppType>(), true)
