/*
 * Saves the object's local position once per use, overwrites its world position on each contact,
 * and writes the saved value back on Deinitialize.
 */
#include "battle/weapons/shots/contact_positioner.h"

#include "engine/scene/transform.h"

namespace quillmoor::weapons {

void ContactPositioner::Initialize(const WeaponComponentData& /*data*/) {
  if (!authored_local_position_) authored_local_position_ = GetTransform().GetLocalPosition();
}

void ContactPositioner::Deinitialize() {
  if (authored_local_position_) GetTransform().SetLocalPosition(*authored_local_position_);
  authored_local_position_.reset();
}

void ContactPositioner::MoveToContact(const ContactData& contactData) {
  // Covers a contact that comes before Initialize; a second contact keeps the first saved value.
  if (!authored_local_position_) authored_local_position_ = GetTransform().GetLocalPosition();
  const engine::Vector3 position = GetTransform().GetPosition();
  GetTransform().SetPosition({contactData.Point().x, contactData.Point().y, position.z});
}

}  // namespace quillmoor::weapons
