/*
 * Ties six component classes to string names in engine::ComponentRegistry, in one call.
 */
#include "foundation/components/register_components.h"

#include "engine/scene/component_registry.h"
#include "foundation/components/animator_initialization_reporter.h"
#include "foundation/components/infinite_rotator.h"
#include "foundation/components/random_rotation_behaviour.h"
#include "foundation/components/scale_animation_behaviour.h"
#include "foundation/components/template_save_checker.h"
#include "foundation/components/universal_activator.h"

namespace quillmoor::foundation {

// The names are literals, independent of the class names: renaming a class leaves existing content
// files valid, while changing a string breaks files that still use the old one. A new component of
// this kind needs a line here, and its header above, before files can name it.
void RegisterFoundationComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::Register<InfiniteRotator>("InfiniteRotator");
  ComponentRegistry::Register<RandomRotationBehaviour>("RandomRotationBehaviour");
  ComponentRegistry::Register<ScaleAnimationBehaviour>("ScaleAnimationBehaviour");
  ComponentRegistry::Register<AnimatorInitializationReporter>("AnimatorInitializationReporter");
  ComponentRegistry::Register<UniversalActivator>("UniversalActivator");
  ComponentRegistry::Register<TemplateSaveChecker>("TemplateSaveChecker");
}

}  // namespace quillmoor::foundation
