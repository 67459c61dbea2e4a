/*
 * Places, shows and hides a vehicle's pointer object. Initialize has to come before Enable, which
 * uses the anchors stored there.
 */
#include "battle/vehicles/parts/vehicle_pointer_controller.h"

#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {

engine::GameObject& VehiclePointerController::Pointer() const {
  if (auto* pointer = pointerAnchor.Get()) return *pointer;
  return GetGameObject();
}

void VehiclePointerController::Initialize(const engine::Transform* skinPointerTransform,
                                          const level::AnchorsContainer* anchors) {
  anchors_ = anchors;
  engine::GameObject& pointer = Pointer();
  // The position is taken once; nothing here makes the pointer follow the skin's anchor later.
  if (skinPointerTransform != nullptr) pointer.GetTransform().SetPosition(skinPointerTransform->GetPosition());
  pointer.SetActive(false);
}

void VehiclePointerController::Enable() {
  engine::GameObject& pointer = Pointer();
  // Done before the pointer is activated, so if the anchor type is missing the throw leaves it
  // hidden.
  if (anchors_ != nullptr) anchors_->SetGlobalPositionZ(pointer.GetTransform(), anchorType);
  // Set at every Enable, so a tilt picked up since the last one is undone.
  pointer.GetTransform().SetRotation(0.0f);
  pointer.SetActive(true);
}

void VehiclePointerController::Disable() { Pointer().SetActive(false); }

bool VehiclePointerController::IsShown() const { return Pointer().IsActiveSelf(); }

void VehiclePointerController::Describe(engine::ComponentType<VehiclePointerController>& type) {
  type.Field("pointerAnchor", &VehiclePointerController::pointerAnchor)
      .Field("anchorType", &VehiclePointerController::anchorType);
}

}  // namespace quillmoor::vehicles
