#pragma once
// The world a skin test starts from and leaves: a fresh scene, clock and tweens, the content's
// templates and skeletons loadable, and the component types a skin template names registered.

#include "battle/vehicles/effects/register_effects_components.h"
#include "battle/vehicles/skin/vehicle_skin.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/core/time.h"
#include "engine/physics/register_physics_components.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "foundation/effects/register_effect_components.h"

namespace quillmoor::vehicles::testing {

inline void ResetSkinWorld() {
  engine::SceneManager::Reset();
  engine::Time::Reset();
  engine::Tweens::KillAll();
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::ClearTemplateCache();
  engine::SkeletonData::ClearCache();
  engine::RegisterAnimComponents();
  engine::RegisterPhysicsComponents();
  engine::RegisterRenderComponents();
  foundation::RegisterEffectComponents();
  RegisterEffectsComponents();
  RegisterSkinComponents();
}

inline void ClearSkinWorld() {
  engine::Tweens::KillAll();
  engine::SceneManager::Reset();
  engine::ClearTemplateCache();
}

}  // namespace quillmoor::vehicles::testing
