/*
 * Ties the box component classes and the box manager to the string names the component registry
 * knows them by.
 */
#include "battle/flow/boxes/register_bonus_box_components.h"

#include "battle/flow/boxes/bonus_box.h"
#include "battle/flow/boxes/bonus_box_manager.h"
#include "battle/flow/boxes/bonus_box_parts.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::level {

// The names are plain strings that match the class names by hand, so renaming a class does not
// change its registered name.
void RegisterBonusBoxComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<BonusBox>("BonusBox");
  ComponentRegistry::RegisterOnce<BonusBoxCollision>("BonusBoxCollision");
  ComponentRegistry::RegisterOnce<BonusBoxAnimationController>("BonusBoxAnimationController");
  ComponentRegistry::RegisterOnce<BonusBoxSkinController>("BonusBoxSkinController");
  ComponentRegistry::RegisterOnce<BonusBoxSoundsPlayer>("BonusBoxSoundsPlayer");
  ComponentRegistry::RegisterOnce<BonusBoxManager>("BonusBoxManager");
}

}  // namespace quillmoor::level
