/*
 * Describes the fields of fixed map decorations and switches the listed sprites between their
 * editor and battle materials.
 */
#include "battle/terrain/decals/static_decal.h"

namespace quillmoor::terrain {

void StaticDecalPlacement::Describe(engine::ComponentType<StaticDecalPlacement>& type) {
  type.Field("id", &StaticDecalPlacement::id_);
}

void StaticDecal::Describe(engine::ComponentType<StaticDecal>& type) {
  type.Field("editorSpriteMaterial", &StaticDecal::editor_sprite_material_)
      .Field("runtimeSpriteMaterial", &StaticDecal::runtime_sprite_material_)
      .Field("anchorType", &StaticDecal::anchor_type_)
      .Field("spriteRenderers", &StaticDecal::sprite_renderers_);
}

// Null sprites are skipped. Without a runtime material the sprites keep the one they have, and
// without anchors the decal keeps its present depth.
void StaticDecal::Initialize(const level::AnchorsContainer* anchors) {
  if (runtime_sprite_material_)
    for (const auto& sprite : sprite_renderers_)
      if (sprite) sprite->SetSharedMaterial(runtime_sprite_material_);
  if (anchors != nullptr) anchors->SetGlobalPositionZ(GetTransform(), anchor_type_);
}

// Replaces the whole list. Both material switches touch only sprites listed here, so run it again
// after children change.
void StaticDecal::FillSpriteRenderers() {
  sprite_renderers_ = GetGameObject().GetComponentsInChildren<engine::SpriteRenderer>(true);
}

void StaticDecal::ApplyEditorMaterial() {
  if (!editor_sprite_material_) return;
  for (const auto& sprite : sprite_renderers_)
    if (sprite) sprite->SetSharedMaterial(editor_sprite_material_);
}

}  // namespace quillmoor::terrain
