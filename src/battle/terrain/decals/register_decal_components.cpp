/*
 * Binds the decal component classes, from moving lines and colour changers to fixed map
 * decorations, to the names by which scene files refer to them.
 */
#include "battle/terrain/decals/register_decal_components.h"

#include "battle/terrain/decals/color_scheme_changers.h"
#include "battle/terrain/decals/decal.h"
#include "battle/terrain/decals/decal_controller.h"
#include "battle/terrain/decals/decal_line_renderer.h"
#include "battle/terrain/decals/line_decal.h"
#include "battle/terrain/decals/static_decal.h"
#include "battle/terrain/decals/static_decals_controller.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

// A new decal component type needs its registration too, before a template that names it is
// loaded.
void RegisterDecalComponents() {
  using engine::ComponentRegistry;
  // The strings are part of the scene file format: a class can be renamed freely in the code, but
  // changing its string breaks the files that use the old one.
  ComponentRegistry::Register<DecalLineRenderer>("DecalLineRenderer");
  ComponentRegistry::Register<ColorSchemeChangersController>("ColorSchemeChangersController");
  ComponentRegistry::Register<BloodColorChanger>("BloodColorChanger");
  ComponentRegistry::Register<DecalCrackColorChanger>("DecalCrackColorChanger");
  ComponentRegistry::Register<DecalSpotColorChanger>("DecalSpotColorChanger");
  ComponentRegistry::Register<DecalLineColorChanger>("DecalLineColorChanger");
  ComponentRegistry::Register<Decal>("Decal");
  ComponentRegistry::Register<LineDecal>("LineDecal");
  ComponentRegistry::Register<DecalController>("DecalController");
  ComponentRegistry::Register<StaticDecalPlacement>("StaticDecalPlacement");
  ComponentRegistry::Register<StaticDecal>("StaticDecal");
  ComponentRegistry::Register<StaticDecalsController>("StaticDecalsController");
}

}  // namespace quillmoor::terrain
