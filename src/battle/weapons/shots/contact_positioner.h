#pragma once
// Moves its object onto a contact point. A weapon's motion reaches the hit point only after the
// step's collision events, so an explosion or effect wired to the same event is first moved here
// to sit where the projectile struck. The authored local position comes back at the end of the
// use, so a pooled weapon starts alike. Template type "ContactPositioner"; operation
// "MoveToContact" (taking the contact: wire it before the explosion). The depth (z) is kept.
// Main thread only.

#include <optional>

#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class ContactPositioner : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<ContactPositioner>&) {}

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void MoveToContact(const ContactData& contactData);

 private:
  std::optional<engine::Vector3> authored_local_position_;
};

}  // namespace quillmoor::weapons
