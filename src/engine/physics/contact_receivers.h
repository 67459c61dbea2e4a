#pragma once
// Contact callbacks for component types that do not derive from IContactReceiver2D but have
// any of the member functions OnCollisionEnter2D(const Collision2D*),
// OnCollisionExit2D(const Collision2D*), OnTriggerEnter2D(Collider2D*) or
// OnTriggerExit2D(Collider2D*): register the type once at start-up with
// RegisterContactReceiver2D<T>(). A component that is an IContactReceiver2D is called through
// that interface only. Main thread only.

#include <functional>
#include <typeindex>

#include "engine/physics/physics_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"

namespace quillmoor::engine {

enum class ContactCall2D { CollisionEnter, CollisionExit, TriggerEnter, TriggerExit };

namespace physics_detail {
// Answers false when the component is not of the adapter's type.
using ContactAdapter = std::function<bool(Component&, ContactCall2D, const Collision2D*, Collider2D*)>;
void AddContactAdapter(std::type_index type, ContactAdapter adapter);
}  // namespace physics_detail

template <class T>
void RegisterContactReceiver2D() {
  physics_detail::AddContactAdapter(std::type_index(typeid(T)), [](Component& component, ContactCall2D call,
                                                                   const Collision2D* collision, Collider2D* other) {
    auto* target = component_cast::Cast<T>(&component);
    if (target == nullptr) return false;
    switch (call) {
      case ContactCall2D::CollisionEnter:
        if constexpr (requires { target->OnCollisionEnter2D(collision); }) target->OnCollisionEnter2D(collision);
        break;
      case ContactCall2D::CollisionExit:
        if constexpr (requires { target->OnCollisionExit2D(collision); }) target->OnCollisionExit2D(collision);
        break;
      case ContactCall2D::TriggerEnter:
        if constexpr (requires { target->OnTriggerEnter2D(other); }) target->OnTriggerEnter2D(other);
        break;
      case ContactCall2D::TriggerExit:
        if constexpr (requires { target->OnTriggerExit2D(other); }) target->OnTriggerExit2D(other);
        break;
    }
    return true;
  });
}

}  // namespace quillmoor::engine
