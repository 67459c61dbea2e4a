/*
 * Binds the component types of this module and its neighbours to the names that data files use,
 * partly directly and partly through group functions. The strings are part of the file format, so
 * renaming a class must leave its string alone.
 */
#include "foundation/effects/register_effect_components.h"
#include "engine/physics/contact_receivers.h"

#include "engine/anim/skeleton_animation.h"
#include "engine/scene/component_registry.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/effects/color_changer.h"
#include "foundation/effects/skeleton_components.h"
#include "foundation/localization_text/localized_text.h"
#include "foundation/particles/effect_support.h"
#include "foundation/particles/gravity_vfx.h"
#include "foundation/particles/particle_system_batcher.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/particles/trail_renderer.h"

namespace quillmoor::foundation {

void RegisterEffectComponents() {
  using engine::ComponentRegistry;
  // The skeletal components registered below hold handles to the engine's SkeletonAnimation, so
  // files that use them need the animation types as well.
  engine::RegisterAnimComponents();
  ComponentRegistry::Register<TrailRenderer>("TrailRenderer");
  ComponentRegistry::Register<ParticleSystemWrapper>("ParticleSystemWrapper");
  ComponentRegistry::Register<EngineParticleSystemWrapper>("EngineParticleSystemWrapper");
  ComponentRegistry::Register<ParticleSystemsManager>("ParticleSystemsManager");
  // These three calls register types in their own modules; a name that does not appear in this
  // list may come from one of them.
  RegisterParticleBatchingComponents();
  RegisterGravityVfxComponents();
  RegisterEffectSupportComponents();
  ComponentRegistry::Register<ColorChanger>("ColorChanger");
  ComponentRegistry::Register<SampleColorChangeListener>("SampleColorChangeListener");
  ComponentRegistry::Register<SkeletonAnimationActivator>("SkeletonAnimationActivator");
  ComponentRegistry::Register<SkeletonUiStateBehaviour>("SkeletonUiStateBehaviour");
  ComponentRegistry::Register<SkeletonUiAnimatorInitializer>("SkeletonUiAnimatorInitializer");
  ComponentRegistry::Register<CollisionReporter2D>("CollisionReporter2D");
  // Physics calls the reporter's contact methods after each step.
  engine::RegisterContactReceiver2D<CollisionReporter2D>();
  // Registered by name only, without a contact receiver as the 2D reporter has, so files can name
  // it but this function does not connect it to physics.
  ComponentRegistry::Register<CollisionReporter>("CollisionReporter");
  ComponentRegistry::Register<LocalizedText>("LocalizedText");
}

}  // namespace quillmoor::foundation
