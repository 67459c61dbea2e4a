#pragma once
// A root under which UI objects live across scene changes. The service comes from its
// template (content/templates/cross_scene_ui.json) through the start-up queue, which keeps
// the copy across scene loads.

#include <memory>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/transform.h"
#include "framework/startup/init_queue_service_attribute.h"

namespace quillmoor::foundation {

class ICrossSceneUIService {
 public:
  virtual ~ICrossSceneUIService() = default;
  // The root transform; null when the template wired none.
  virtual engine::Transform* Root() const = 0;
  // Destroys every child object of the root.
  virtual void ClearAll() = 0;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::ICrossSceneUIService, "Quillmoor.Foundation", "ICrossSceneUIService");

namespace quillmoor::foundation {

class CrossSceneUIService final : public engine::Component, public ICrossSceneUIService {
 public:
  QM_INIT_QUEUE_SERVICE(-299, ICrossSceneUIService);

  // The component type name in templates: "CrossSceneUIService", field "objectsRoot".
  static void Describe(engine::ComponentType<CrossSceneUIService>& type);
  static void Register();

  engine::Transform* Root() const override { return objects_root_.Get(); }
  void ClearAll() override;

  void SetRoot(engine::Transform* root);

 private:
  engine::Handle<engine::Transform> objects_root_;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::CrossSceneUIService, "Quillmoor.Foundation", "CrossSceneUIService");
