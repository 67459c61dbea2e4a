#pragma once
// Components on collider objects that forward contact callbacks to a target component, which
// handles them through the small handler interfaces below; an event whose target is missing
// or lacks the interface is dropped. CollisionReporter2D is called by the 2D physics contact
// listener; CollisionReporter keeps the 3D form (there is no 3D physics, so nothing calls it).
// Scene file types "CollisionReporter2D" and "CollisionReporter", field "target". Main thread
// only.

#include <memory>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {
class Collider2D;
class Collision2D;
class Collider;
class Collision;
}  // namespace quillmoor::engine

namespace quillmoor::foundation {

class CollisionReporter;
class CollisionReporter2D;

class ICollisionEnterHandler {
 public:
  virtual ~ICollisionEnterHandler() = default;
  virtual void ProcessCollisionEnter(CollisionReporter& reporter, const engine::Collision* collision) = 0;
};
class ICollisionExitHandler {
 public:
  virtual ~ICollisionExitHandler() = default;
  virtual void ProcessCollisionExit(CollisionReporter& reporter, const engine::Collision* collision) = 0;
};
class ITriggerEnterHandler {
 public:
  virtual ~ITriggerEnterHandler() = default;
  virtual void ProcessTriggerEnter(CollisionReporter& reporter, engine::Collider* other) = 0;
};
class ITriggerExitHandler {
 public:
  virtual ~ITriggerExitHandler() = default;
  virtual void ProcessTriggerExit(CollisionReporter& reporter, engine::Collider* other) = 0;
};
class ICollisionEnter2DHandler {
 public:
  virtual ~ICollisionEnter2DHandler() = default;
  virtual void ProcessCollisionEnter(CollisionReporter2D& reporter, const engine::Collision2D* collision) = 0;
};
class ICollisionExit2DHandler {
 public:
  virtual ~ICollisionExit2DHandler() = default;
  virtual void ProcessCollisionExit(CollisionReporter2D& reporter, const engine::Collision2D* collision) = 0;
};
class ITriggerEnter2DHandler {
 public:
  virtual ~ITriggerEnter2DHandler() = default;
  virtual void ProcessTriggerEnter(CollisionReporter2D& reporter, engine::Collider2D* other) = 0;
};
class ITriggerExit2DHandler {
 public:
  virtual ~ITriggerExit2DHandler() = default;
  virtual void ProcessTriggerExit(CollisionReporter2D& reporter, engine::Collider2D* other) = 0;
};

class ComponentTarget : public engine::Component {
 public:
  engine::Component* Target() const { return target_.Get(); }
  void SetTarget(const std::shared_ptr<engine::Component>& target) { target_ = target; }

 protected:
  template <class Handler>
  Handler* TargetAs() const {
    return dynamic_cast<Handler*>(target_.Get());
  }
  engine::Handle<engine::Component> target_;
};

class CollisionReporter2D : public ComponentTarget {
 public:
  static void Describe(engine::ComponentType<CollisionReporter2D>& type);
  void OnCollisionEnter2D(const engine::Collision2D* collision);
  void OnCollisionExit2D(const engine::Collision2D* collision);
  void OnTriggerEnter2D(engine::Collider2D* other);
  void OnTriggerExit2D(engine::Collider2D* other);
};

class CollisionReporter : public ComponentTarget {
 public:
  static void Describe(engine::ComponentType<CollisionReporter>& type);
  void OnCollisionEnter(const engine::Collision* collision);
  void OnCollisionExit(const engine::Collision* collision);
  void OnTriggerEnter(engine::Collider* other);
  void OnTriggerExit(engine::Collider* other);
};

}  // namespace quillmoor::foundation
