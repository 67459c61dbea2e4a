/*
 * Turns a component's materials, property blocks and sorting settings into draw items, and builds
 * the list that holds those items and their triangles. A caller begins an item, adds the vertices
 * and indices that count toward it, and sorts once the list is complete. Two static tables are
 * shared by all renderers: the enabled ones in enabling order, and the draw pass offsets keyed by
 * address. The destructor takes a renderer out of both, so neither keeps a dangling pointer. The
 * codecs at the end turn textures and materials into names for scene files and back.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <unordered_map>

#include "engine/render/renderer_pass.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {
namespace {

std::vector<Renderer*>& ActiveRenderers() {
  static std::vector<Renderer*> renderers;
  return renderers;
}

int ColorId() {
  static const int id = Shader::PropertyToId("_Color");
  return id;
}
int MainTexId() {
  static const int id = Shader::PropertyToId("_MainTex");
  return id;
}

// The lit path's inputs from the renderer's blocks over its material; null when unlit.
template <class Pick>
std::shared_ptr<const DrawLighting> MakeLighting(const Pick& pick, const Material* material) {
  if (!Shader::IsGlobalKeywordEnabled("LIGHTS_ON")) return nullptr;
  static const int light_tex = Shader::PropertyToId("_TerrainLightTex");
  static const int light_rect = Shader::PropertyToId("_TerrainLightRect");
  static const int shadow = Shader::PropertyToId("_TerrainLightShadow");
  static const int lights_count = Shader::PropertyToId("_LightsCount");
  static const int lights = Shader::PropertyToId("_Lights");
  static const int global_color = Shader::PropertyToId("_GlobalLightColor");
  static const int exposure = Shader::PropertyToId("_Exposure");
  // A block's value hides the material's even when it holds the wrong type: get then returns its
  // fallback and does not go on to the material.
  auto find = [&](int id) -> const ShaderValue* {
    if (const ShaderValue* value = pick(id)) return value;
    return material != nullptr ? material->PropertyTable::Find(id) : nullptr;
  };
  auto get = [&]<class T>(int id, T fallback) {
    const ShaderValue* value = find(id);
    const T* typed = value != nullptr ? std::get_if<T>(value) : nullptr;
    return typed != nullptr ? *typed : fallback;
  };
  auto texture = get(light_tex, std::shared_ptr<Texture>());
  const Vector4 rect = get(light_rect, Vector4{});
  // Written as !(x > 0) so that a NaN size is refused along with zero and negative ones.
  if (!texture || texture->IsEmpty() || !(rect.z > 0.0f) || !(rect.w > 0.0f)) return nullptr;
  auto lighting = std::make_shared<DrawLighting>();
  lighting->light_map = std::move(texture);
  lighting->light_rect = rect;
  lighting->shadow = get(shadow, 0.0f);
  lighting->global_color = get(global_color, Color::White());
  lighting->exposure = get(exposure, Vector4{});
  const auto* data = find(lights) != nullptr ? std::get_if<std::vector<float>>(find(lights)) : nullptr;
  const int wanted = std::clamp(static_cast<int>(get(lights_count, 0.0f)), 0, DrawLighting::kMaxLights);
  // Six floats make one light and a partial light is dropped: 15 floats with "_LightsCount" 5 give
  // min(5, 2) = 2 lights.
  const int available = data != nullptr ? static_cast<int>(data->size()) / 6 : 0;
  lighting->lights_count = std::min(wanted, available);
  // Copies whatever fits the array, even past lights_count, so readers must go by the count.
  if (data != nullptr)
    std::copy_n(data->begin(), std::min(data->size(), lighting->lights.size()), lighting->lights.begin());
  return lighting;
}

}  // namespace

// Overwrites the caller's index range with the list's current end. With 4 vertices and 6 indices
// already present, first_index becomes 6 and AddTriangle(0, 1, 2) stores 4, 5, 6. The returned
// reference lasts until the next Begin, which may reallocate items.
DrawItem& DrawList::Begin(DrawItem item) {
  item.first_index = static_cast<std::uint32_t>(indices.size());
  item.index_count = 0;
  base_vertex_ = static_cast<std::uint32_t>(vertices.size());
  return items.emplace_back(std::move(item));
}

void DrawList::AddTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
  indices.push_back(base_vertex_ + a);
  indices.push_back(base_vertex_ + b);
  indices.push_back(base_vertex_ + c);
  if (!items.empty()) items.back().index_count += 3;
}

void DrawList::AddQuad(const Vertex& bl, const Vertex& br, const Vertex& tr, const Vertex& tl) {
  // Relative to the item, as AddTriangle expects: a second quad in the same item starts at 4. The
  // two triangles share the bottom-left to top-right diagonal.
  const auto first = static_cast<std::uint32_t>(vertices.size()) - base_vertex_;
  vertices.push_back(bl);
  vertices.push_back(br);
  vertices.push_back(tr);
  vertices.push_back(tl);
  AddTriangle(first, first + 1, first + 2);
  AddTriangle(first, first + 2, first + 3);
}

// Moves items only; their index ranges are absolute, so vertices and indices stay put. Call it
// after the last triangle is added, since AddTriangle counts into items.back(), which may be
// another item after sorting. Items of one renderer with equal keys keep the order they were added
// in.
void DrawList::Sort() {
  std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
    if (a.layer_value != b.layer_value) return a.layer_value < b.layer_value;
    if (a.order != b.order) return a.order < b.order;
    if (a.depth != b.depth) return a.depth > b.depth;  // farther first
    return a.sequence < b.sequence;
  });
}

Renderer::Renderer() = default;

namespace {

// Keyed by address, so an entry must not outlive its renderer: a new one allocated at the same
// address would inherit the offset.
std::unordered_map<const Renderer*, int>& DrawPassOffsets() {
  static std::unordered_map<const Renderer*, int> offsets;
  return offsets;
}

std::uint64_t draw_pass_offset_writes = 0;

}  // namespace

int GetRendererDrawPassOffset(const Renderer& renderer) {
  const auto& offsets = DrawPassOffsets();
  if (offsets.empty()) return 0;
  const auto found = offsets.find(&renderer);
  return found == offsets.end() ? 0 : found->second;
}

void SetRendererDrawPassOffset(const Renderer& renderer, int offset) {
  if (offset == 0) {
    if (DrawPassOffsets().erase(&renderer) != 0) ++draw_pass_offset_writes;
    return;
  }
  // Setting the value already stored returns before the count moves, so repeating the same offset
  // every frame does not look like a change to code watching the count.
  const auto [entry, added] = DrawPassOffsets().try_emplace(&renderer, offset);
  if (!added && entry->second == offset) return;
  entry->second = offset;
  ++draw_pass_offset_writes;
}

Renderer::~Renderer() {
  // The flag spares a renderer that is not listed the linear search.
  if (registered_) std::erase(ActiveRenderers(), this);
  if (!DrawPassOffsets().empty() && DrawPassOffsets().erase(this) != 0) ++draw_pass_offset_writes;
}

std::uint64_t DrawPassOffsetWrites() noexcept { return draw_pass_offset_writes; }

// A null first slot counts as unset, just like an empty list.
std::shared_ptr<Material> Renderer::GetSharedMaterial() const {
  if (!materials_.empty() && materials_.front()) return materials_.front();
  return Material::GetDefault();
}

// Replaces slot 0 alone; materials at higher indices stay.
void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty())
    materials_.push_back(std::move(material));
  else
    materials_.front() = std::move(material);
}

// The copy goes into slot 0, so drawing uses it and later calls return it. If another material is
// set there afterwards, the comparison fails and the next call copies that one instead.
std::shared_ptr<Material> Renderer::GetMaterial() {
  auto shared = GetSharedMaterial();
  if (own_material_ && own_material_ == shared) return shared;
  own_material_ = Material::CopyOf(*shared);
  SetSharedMaterial(own_material_);
  return own_material_;
}

void Renderer::GetPropertyBlock(MaterialPropertyBlock& out) const {
  // Assigned over the old values: a block read every frame keeps its storage.
  if (block_)
    out.CopyFrom(*block_);
  else
    out.Clear();
}

// Does not fall back to the renderer-wide block: an index without its own block gives an empty
// result.
void Renderer::GetPropertyBlock(MaterialPropertyBlock& out, int materialIndex) const {
  out.Clear();
  if (auto found = index_blocks_.find(materialIndex); found != index_blocks_.end()) out.CopyFrom(found->second);
}

// Storing nothing for an empty block keeps HasPropertyBlock false after a caller clears its
// values.
void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block) {
  if (block.IsEmpty())
    block_.reset();
  else
    block_ = block;
}

void Renderer::SetPropertyBlock(const MaterialPropertyBlock& block, int materialIndex) {
  if (block.IsEmpty())
    index_blocks_.erase(materialIndex);
  else
    index_blocks_[materialIndex] = block;
}

// Later merges win, hence the order material, renderer-wide block, index block. A missing material
// falls back to the shared one for index 0 only; other indices then hold just the block values,
// whereas MakeItem falls back for them too.
MaterialPropertyBlock Renderer::GetEffectiveProperties(int materialIndex) const {
  MaterialPropertyBlock values;
  std::shared_ptr<Material> material =
      materialIndex >= 0 && materialIndex < static_cast<int>(materials_.size()) && materials_[materialIndex]
          ? materials_[materialIndex]
          : (materialIndex == 0 ? GetSharedMaterial() : nullptr);
  if (material) values.CopyFrom(*material);
  if (block_) values.MergeFrom(*block_);
  if (auto found = index_blocks_.find(materialIndex); found != index_blocks_.end()) values.MergeFrom(found->second);
  return values;
}

// The layer is kept by name; an id that yields no name selects "Default".
void Renderer::SetSortingLayerId(int id) {
  std::string name = SortingLayer::IdToName(id);
  sorting_layer_ = name.empty() ? "Default" : std::move(name);
}

// This is the live list: enabling, disabling or destroying a renderer while walking it invalidates
// iterators.
const std::vector<Renderer*>& Renderer::GetActiveRenderers() { return ActiveRenderers(); }

void Renderer::OnEnable() {
  // The flag keeps a repeated enable from listing the renderer twice.
  if (!registered_) ActiveRenderers().push_back(this);
  registered_ = true;
}

void Renderer::OnDisable() {
  if (registered_) std::erase(ActiveRenderers(), this);
  registered_ = false;
}

// Leaves the index range to DrawList::Begin and repeat at its default, which a caller may change
// before passing the item on.
DrawItem Renderer::MakeItem(const std::shared_ptr<Texture>& ownTexture, int materialIndex) const {
  DrawItem item;
  item.renderer = this;
  const std::shared_ptr<Material> material =
      materialIndex < static_cast<int>(materials_.size()) && materials_[materialIndex] ? materials_[materialIndex]
                                                                                       : GetSharedMaterial();
  item.blend = material ? material->GetBlendMode() : BlendMode::Alpha;

  const MaterialPropertyBlock* index_block = nullptr;
  if (auto found = index_blocks_.find(materialIndex); found != index_blocks_.end()) index_block = &found->second;
  // Looks in the blocks alone, index block first, so that callers can put the renderer's own
  // texture between the blocks and the material.
  auto pick = [&](int id) -> const ShaderValue* {
    if (index_block != nullptr)
      if (const ShaderValue* value = index_block->Find(id)) return value;
    if (block_)
      if (const ShaderValue* value = block_->Find(id)) return value;
    return nullptr;
  };

  // A block texture that is null or of another type does not count as set, and the search goes on
  // to the next source.
  if (const ShaderValue* value = pick(MainTexId());
      value != nullptr && std::holds_alternative<std::shared_ptr<Texture>>(*value))
    item.texture = std::get<std::shared_ptr<Texture>>(*value);
  if (!item.texture) item.texture = ownTexture;
  if (!item.texture && material) item.texture = material->GetTexture(MainTexId());

  const ShaderValue* tint = pick(ColorId());
  if (tint != nullptr && std::holds_alternative<Color>(*tint))
    item.tint = std::get<Color>(*tint);
  else if (material && material->HasProperty(ColorId()))
    item.tint = material->GetColor(ColorId());

  if (item.texture) item.filter = item.texture->GetFilterMode();
  item.lighting = MakeLighting(pick, material.get());
  // The offset joins the first sort key and so outweighs sorting order and depth: layer value 2
  // with offset 100 gives 102, drawn after everything valued 101 or less.
  item.layer_value = SortingLayer::GetLayerValueFromName(sorting_layer_) + GetRendererDrawPassOffset(*this);
  item.order = sorting_order_;
  // One depth for the whole item, taken from the transform and not from its vertices.
  item.depth = GetTransform().GetPosition().z;
  item.sequence = GetInstanceId();
  return item;
}

void FieldCodec<std::shared_ptr<Texture>>::Read(const nlohmann::json& json, std::shared_ptr<Texture>& value,
                                                ReadContext& context) {
  if (json.is_null()) {
    value = nullptr;
    return;
  }
  if (!json.is_string()) context.Fail("expected a texture name or null");
  // Any standard exception raised while getting the texture becomes a read failure in this
  // context, carrying the same message.
  try {
    value = Texture::Get(json.get<std::string>());
  } catch (const std::exception& error) {
    context.Fail(error.what());
  }
}

// A texture with no source name is written as null, so it does not come back on reading.
void FieldCodec<std::shared_ptr<Texture>>::Write(nlohmann::json& json, const std::shared_ptr<Texture>& value,
                                                 WriteContext&) {
  if (value && !value->GetSource().empty())
    json = value->GetSource();
  else
    json = nullptr;
}

void FieldCodec<std::shared_ptr<Material>>::Read(const nlohmann::json& json, std::shared_ptr<Material>& value,
                                                 ReadContext& context) {
  if (json.is_null()) {
    value = nullptr;
    return;
  }
  if (!json.is_string()) context.Fail("expected a material name or null");
  value = Material::Find(json.get<std::string>());
  if (!value) context.Fail("unknown material '" + json.get<std::string>() + "'");
}

// A material without a registered name is also written as null; in slot 0 it then reads back as
// the default material.
void FieldCodec<std::shared_ptr<Material>>::Write(nlohmann::json& json, const std::shared_ptr<Material>& value,
                                                  WriteContext&) {
  const std::string name = value ? Material::FindRegisteredName(*value) : std::string();
  if (name.empty())
    json = nullptr;
  else
    json = name;
}

}  // namespace quillmoor::engine
