#pragma once
// Static decals: fixed decorations of a map (rock slabs, platforms) whose look comes from the
// colour scheme. A StaticDecalPlacement marks where the scheme's template of an id goes; the
// StaticDecal on that template switches its sprites to the battle material and takes the depth of
// its anchor layer. Scene file types "StaticDecalPlacement" (field "id") and "StaticDecal"
// (fields "editorSpriteMaterial", "runtimeSpriteMaterial", "anchorType", "spriteRenderers").
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class StaticDecalPlacement : public engine::Component {
 public:
  static void Describe(engine::ComponentType<StaticDecalPlacement>& type);
  const std::string& Id() const noexcept { return id_; }
  void SetId(std::string id) { id_ = std::move(id); }

 private:
  std::string id_;
};

class StaticDecal : public engine::Component {
 public:
  static void Describe(engine::ComponentType<StaticDecal>& type);

  // Sets every sprite's shared material to the runtime material (when set), then moves the decal
  // to the depth of its anchor layer when `anchors` is given.
  void Initialize(const level::AnchorsContainer* anchors);

  level::AnchorType AnchorType() const noexcept { return anchor_type_; }
  const std::vector<std::shared_ptr<engine::SpriteRenderer>>& SpriteRenderers() const noexcept {
    return sprite_renderers_;
  }
  // Authoring actions: fill the sprites from the children, switch them to the editor material.
  void FillSpriteRenderers();
  void ApplyEditorMaterial();

 private:
  std::shared_ptr<engine::Material> editor_sprite_material_;
  std::shared_ptr<engine::Material> runtime_sprite_material_;
  level::AnchorType anchor_type_ = level::AnchorType::OverTerrain;
  std::vector<std::shared_ptr<engine::SpriteRenderer>> sprite_renderers_;
};

}  // namespace quillmoor::terrain
