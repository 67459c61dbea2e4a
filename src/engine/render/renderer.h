#pragma once
// The base of every drawn component, and the draw list the renderers fill.
//
// Each frame (and for a screenshot) every enabled renderer on an active object adds its
// triangles to a DrawList in world space; the list is then sorted and drawn back to front:
// by sorting layer (SortingLayer order), then sorting order, then depth (a larger transform
// z is farther away and drawn first), then creation order. The GL back end draws the list;
// headless nothing draws it, but it can still be built and inspected.
//
// The colour of a drawn pixel is texture × vertex colour × tint, where the texture is the
// property block's "_MainTex" when set, else the renderer's own texture, else the material's
// "_MainTex" (none: plain white), and the tint is the property block's "_Color" when set, else
// the material's. A block set for a material index overrides the renderer-wide block.
// The GL back end draws with premultiplied alpha: textures are premultiplied as they upload
// (sprite edges filter without dark fringes); an additive item adds its colour × alpha and
// covers nothing.
//
// Scene file fields of every renderer: "materials" (names, see Material::Find),
// "sortingLayer" (name), "sortingOrder".
//
// Terrain lighting (the GL back end's lit path): while the global keyword "LIGHTS_ON" is on
// and a renderer's values hold a "_TerrainLightTex" texture and a "_TerrainLightRect" of
// positive size (the texture's world rectangle: left, bottom, width, height), each drawn
// pixel's colour is multiplied by
//   (1 − "_TerrainLightShadow" · (1 − light map red)) + Σ lights,
// then by the "_GlobalLightColor" (white when unset) and by (1 − "_Exposure"); each of the
// first "_LightsCount" (at most 10) lights of "_Lights" (6 floats each: x, y, range², r, g, b)
// adds its colour × (1 − d² / range²)², clamped at 0. Main thread only.

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/render_types.h"
#include "engine/render/texture.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

class Renderer;

struct Vertex {
  float x = 0, y = 0, z = 0;
  float u = 0, v = 0;
  float r = 1, g = 1, b = 1, a = 1;
};

// The terrain lighting of one draw item (see the top of this file).
struct DrawLighting {
  static constexpr int kMaxLights = 10;
  std::shared_ptr<Texture> light_map;
  Vector4 light_rect;
  float shadow = 0.0f;
  int lights_count = 0;
  std::array<float, kMaxLights * 6> lights{};
  Color global_color = Color::White();
  Vector4 exposure;
};

struct DrawItem {
  const Renderer* renderer = nullptr;
  std::shared_ptr<const DrawLighting> lighting;  // null: unlit
  std::shared_ptr<Texture> texture;              // null: plain white
  Color tint = Color::White();
  BlendMode blend = BlendMode::Alpha;
  bool repeat = false;  // sample with repeat wrap (else clamp)
  FilterMode filter = FilterMode::Bilinear;
  std::uint32_t first_index = 0;
  std::uint32_t index_count = 0;
  // Sort key.
  int layer_value = 0;
  int order = 0;
  float depth = 0;
  int sequence = 0;
};

struct DrawList {
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<DrawItem> items;
  // The world rectangle the camera building the list shows (left, bottom, width, height), for
  // renderers that fill the view (backgrounds); zero when no camera builds it.
  Vector4 view;

  void Clear() {
    vertices.clear();
    indices.clear();
    items.clear();
  }
  // Starts an item; vertices and indices added until the next Begin belong to it. Indices
  // passed to AddTriangle are relative to the item's first vertex.
  DrawItem& Begin(DrawItem item);
  void AddVertex(const Vertex& vertex) { vertices.push_back(vertex); }
  void AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
  // Four corners in order bottom-left, bottom-right, top-right, top-left.
  void AddQuad(const Vertex& bl, const Vertex& br, const Vertex& tr, const Vertex& tl);
  // Back to front (see the top of this file); stable.
  void Sort();

 private:
  std::uint32_t base_vertex_ = 0;
};

class Renderer : public Component {
 public:
  Renderer();
  ~Renderer() override;

  // --- materials ---
  // The first material; the default material when none is set.
  std::shared_ptr<Material> GetSharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<Material> material);
  const std::vector<std::shared_ptr<Material>>& GetSharedMaterials() const noexcept { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) { materials_ = std::move(materials); }
  // The renderer's own copy of its first material, made on first call (shared one untouched).
  std::shared_ptr<Material> GetMaterial();

  // --- property blocks ---
  bool HasPropertyBlock() const noexcept { return block_.has_value() || !index_blocks_.empty(); }
  // Copies the renderer-wide block into `out` (cleared first; empty when none is set).
  void GetPropertyBlock(MaterialPropertyBlock& out) const;
  // The block of one material index.
  void GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const;
  // Stores a copy; an empty block removes it.
  void SetPropertyBlock(const MaterialPropertyBlock& block);
  // The renderer-wide block, written in place (an empty one is made when none is set): values
  // written every frame are not copied out and back. Leave it holding at least one value. Inline:
  // the terrain lighting asks every renderer it lights for its block every frame.
  MaterialPropertyBlock& EditPropertyBlock() {
    if (!block_) block_.emplace();
    return *block_;
  }
  void SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex);
  // The values used to draw material `materialIndex`: the material's, the renderer-wide
  // block over them, the index block over both.
  MaterialPropertyBlock GetEffectiveProperties(int materialIndex = 0) const;

  // --- sorting ---
  const std::string& GetSortingLayerName() const noexcept { return sorting_layer_; }
  void SetSortingLayerName(std::string name) { sorting_layer_ = std::move(name); }
  int GetSortingLayerId() const { return SortingLayer::NameToId(sorting_layer_); }
  void SetSortingLayerId(int id);
  int GetSortingOrder() const noexcept { return sorting_order_; }
  void SetSortingOrder(int order) noexcept { sorting_order_ = order; }

  // Adds this renderer's triangles (world space) to the list.
  virtual void CollectDraws(DrawList& list) const = 0;

  // Renderers that are enabled on active objects of a scene, in enabling order.
  static const std::vector<Renderer*>& GetActiveRenderers();

  // The fields every renderer has in files; each renderer type's Describe calls it.
  template <class T>
  static void DescribeRenderer(ComponentType<T>& type) {
    type.Field("materials", &Renderer::materials_)
        .Field("sortingLayer", &Renderer::sorting_layer_)
        .Field("sortingOrder", &Renderer::sorting_order_);
  }

 protected:
  void OnEnable() override;
  void OnDisable() override;

  // A draw item with this renderer's sort key, texture and tint resolved; `ownTexture` is the
  // renderer's own texture (may be null).
  DrawItem MakeItem(const std::shared_ptr<Texture>& ownTexture, int materialIndex = 0) const;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  std::string sorting_layer_ = "Default";
  int sorting_order_ = 0;
  std::optional<MaterialPropertyBlock> block_;
  std::map<int, MaterialPropertyBlock> index_blocks_;
  std::shared_ptr<Material> own_material_;  // made by GetMaterial
  bool registered_ = false;
};

// File forms: a texture is its name (texture.h) or null; a material is its registered name.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
  static void Read(const nlohmann::json& json, std::shared_ptr<Texture>& value, ReadContext& context);
  static void Write(nlohmann::json& json, const std::shared_ptr<Texture>& value, WriteContext& context);
  static void Remap(std::shared_ptr<Texture>&, const CloneContext&) {}
};
template <>
struct FieldCodec<std::shared_ptr<Material>> {
  static void Read(const nlohmann::json& json, std::shared_ptr<Material>& value, ReadContext& context);
  static void Write(nlohmann::json& json, const std::shared_ptr<Material>& value, WriteContext& context);
  static void Remap(std::shared_ptr<Material>&, const CloneContext&) {}
};

}  // namespace quillmoor::engine
