/*
 * Binds the render component classes to the type names that scene data gives them, through the one
 * static registry, so it needs no object and keeps no state of its own.
 */
#include "engine/render/register_render_components.h"

#include "engine/render/background_renderer.h"
#include "engine/render/camera.h"
#include "engine/render/cover_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprite_sheet_animation.h"
#include "engine/render/text_renderer.h"
#include "engine/render/virtual_camera.h"

namespace quillmoor::engine {

// The strings are part of the file format: a class can be renamed freely, but changing its string
// stops existing files that use it from resolving.
void RegisterRenderComponents() {
  ComponentRegistry::Register<Camera>("Camera");
  ComponentRegistry::Register<VirtualCamera>("VirtualCamera");
  ComponentRegistry::Register<VirtualCameraBrain>("VirtualCameraBrain");
  ComponentRegistry::Register<VirtualCameraConfiner2D>("VirtualCameraConfiner2D");
  ComponentRegistry::Register<ConfinerShape2D>("ConfinerShape2D");
  ComponentRegistry::Register<CameraImpulseSource>("CameraImpulseSource");
  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
  ComponentRegistry::Register<TextRenderer>("TextRenderer");
  // A system adds its own renderer at Awake if the object has none, yet the renderer is registered
  // too, so a file can set its texture and size multiplier.
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem");
  ComponentRegistry::Register<ParticleSystemRenderer>("ParticleSystemRenderer");
  ComponentRegistry::Register<ParticleSystemForceField>("ParticleSystemForceField");
  ComponentRegistry::Register<SpriteSheetAnimation>("SpriteSheetAnimation");
  ComponentRegistry::Register<SkyGradientRenderer>("SkyGradientRenderer");
  ComponentRegistry::Register<ParallaxLayerRenderer>("ParallaxLayerRenderer");
  ComponentRegistry::Register<CoverRenderer>("CoverRenderer");
}

}  // namespace quillmoor::engine
