#pragma once
// The pointer shown above a vehicle (the computer opponent's, or the acting tank's in the duel).
// Initialize puts it at the skin's pointer anchor and hides it; Enable lifts it to its depth layer,
// straightens it and shows it; Disable hides it (at teardown and at the death explosion).
//
// Template type "VehiclePointerController", fields "pointerAnchor" (the pointer's object; the
// controller's own object when unset) and "anchorType" (its depth layer, default UnderUi). Main
// thread only.

#include "battle/level/anchors.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {
class GameObject;
class Transform;
}  // namespace quillmoor::engine

namespace quillmoor::vehicles {

class VehiclePointerController : public engine::Component {
 public:
  engine::Handle<engine::GameObject> pointerAnchor;
  level::AnchorType anchorType = level::AnchorType::UnderUi;

  // Null `skinPointerTransform` leaves the pointer where it is; null `anchors` leaves its z as it is
  // at Enable. Both are borrowed and must outlive the pointer's use.
  void Initialize(const engine::Transform* skinPointerTransform, const level::AnchorsContainer* anchors = nullptr);
  // Throws level::AnchorsNotSetUpException when the anchors lack `anchorType`.
  void Enable();
  void Disable();

  bool IsShown() const;
  engine::GameObject& Pointer() const;

  static void Describe(engine::ComponentType<VehiclePointerController>& type);

 private:
  const level::AnchorsContainer* anchors_ = nullptr;
};

}  // namespace quillmoor::vehicles
