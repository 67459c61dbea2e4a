/*
 * Holds the tables behind materials: property names mapped to ids, global keywords, registered
 * materials and sorting layers, each in a function-local static created at first use. Material and
 * property values are stored by id, so a name is turned into an id by Shader::PropertyToId before
 * a table is searched. Changes to a table's values call Touch. Registered materials are shared
 * objects, and CopyOf gives a separate one to change.
 */
#include "engine/render/material.h"

#include <algorithm>
#include <atomic>
#include <functional>
#include <string_view>
#include <unordered_map>

#include "engine/render/texture.h"

namespace quillmoor::engine {
namespace {

// Looked up by view: a name asked for every frame builds no string.
struct NameHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view name) const noexcept { return std::hash<std::string_view>{}(name); }
};

// The two members mirror each other: an id is the index of its name in `names`. Nothing is
// removed, so an id stays valid for the whole run.
struct PropertyNames {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::vector<std::string> names;
};

PropertyNames& Names() {
  static PropertyNames names;
  return names;
}

// The position in `order` is the drawing rank, while the id stays with the name when layers are
// reordered. `next_id` only grows, so an id is not given out twice.
struct LayerTable {
  std::vector<std::pair<std::string, int>> order{{"Default", 0}};  // name, id
  int next_id = 1;
};

LayerTable& Layers() {
  static LayerTable table;
  return table;
}

std::map<std::string, std::shared_ptr<Material>, std::less<>>& Registered() {
  static std::map<std::string, std::shared_ptr<Material>, std::less<>> materials = [] {
    std::map<std::string, std::shared_ptr<Material>, std::less<>> built_in;
    for (const char* shader : {"Sprites/Default", "Sprites/Additive", "Particles/Additive"})
      built_in.emplace(shader, std::make_shared<Material>(shader, shader));
    // The full-screen cover's material (cover_renderer.h): the picture fills the view at first.
    auto cover = std::make_shared<Material>("UI/TextureScaleCover", "UI/TextureScaleCover");
    cover->SetFloat("_TextureScale", 1.0f);
    built_in.emplace("UI/TextureScaleCover", std::move(cover));
    return built_in;
  }();
  return materials;
}

// Gives the fallback both when the id is absent and when the stored value has another type;
// nothing is converted.
template <class T>
T GetAs(const PropertyTable& table, int id, T fallback) {
  const ShaderValue* value = table.Find(id);
  if (value == nullptr) return fallback;
  if (const T* typed = std::get_if<T>(value)) return *typed;
  return fallback;
}

}  // namespace

// An unknown name is registered on the spot, so asking for an id does not fail. The first new name
// gets 0, the next 1; a std::string is built only in that case.
int Shader::PropertyToId(std::string_view name) {
  auto& table = Names();
  if (auto found = table.ids.find(name); found != table.ids.end()) return found->second;
  const std::string key(name);
  const int id = static_cast<int>(table.names.size());
  table.ids.emplace(key, id);
  table.names.push_back(key);
  return id;
}

// An id out of range gives an empty string. The reference holds only until another name is
// registered, since that may move the strings.
const std::string& Shader::IdToName(int id) {
  static const std::string none;
  const auto& names = Names().names;
  return id >= 0 && id < static_cast<int>(names.size()) ? names[id] : none;
}

// Decided by the name's ending alone: "Particles/Additive" is additive, while a bare "Additive"
// without the slash counts as alpha.
BlendMode Shader::GetBlendMode(std::string_view shaderName) {
  return shaderName.ends_with("/Additive") ? BlendMode::Additive : BlendMode::Alpha;
}

namespace {
std::set<std::string, std::less<>>& GlobalKeywords() {
  static std::set<std::string, std::less<>> keywords;
  return keywords;
}
}  // namespace

// Keywords form a set, not a count: enabling one twice and disabling it once leaves it off.
void Shader::EnableGlobalKeyword(std::string_view keyword) { GlobalKeywords().emplace(keyword); }

void Shader::DisableGlobalKeyword(std::string_view keyword) {
  auto& keywords = GlobalKeywords();
  if (auto found = keywords.find(keyword); found != keywords.end()) keywords.erase(found);
}

bool Shader::IsGlobalKeywordEnabled(std::string_view keyword) { return GlobalKeywords().contains(keyword); }

std::uint64_t PropertyTable::NextRevision() noexcept {
  // Tables are changed on the main thread, but a service starting on a worker may make one: each
  // thread counts in a range of its own, so no two changes anywhere get the same number.
  static std::atomic<std::uint64_t> threads{0};
  // The thread's number shifted by 40 bits starts its range: the first thread counts 1, 2, 3, the
  // second from 2^40 + 1. Ranges stay apart for about 10^12 changes per thread. Revisions can thus
  // be compared for equality, but across threads their size says nothing about which is newer.
  static thread_local std::uint64_t last = threads.fetch_add(1, std::memory_order_relaxed) << 40;
  return ++last;
}

const std::vector<float>* PropertyTable::FindFloatArray(int id) const {
  const ShaderValue* value = Find(id);
  return value == nullptr ? nullptr : std::get_if<std::vector<float>>(value);
}

const ShaderValue* PropertyTable::Find(int id) const {
  auto found = values_.find(id);
  return found == values_.end() ? nullptr : &found->second;
}

float PropertyTable::GetFloat(int id) const { return GetAs(*this, id, 0.0f); }
Color PropertyTable::GetColor(int id) const { return GetAs(*this, id, Color::Clear()); }
Vector4 PropertyTable::GetVector(int id) const { return GetAs(*this, id, Vector4{}); }
std::shared_ptr<Texture> PropertyTable::GetTexture(int id) const {
  return GetAs(*this, id, std::shared_ptr<Texture>());
}

Material::Material(std::string shaderName, std::string name) : Object(std::move(name)), shader_(std::move(shaderName)) {
  AddShaderProperties();
}

// Values are copied, but a texture value is a shared pointer, so both materials refer to the same
// texture. The assignment replaces the defaults that the constructor put in.
std::shared_ptr<Material> Material::CopyOf(const Material& other) {
  auto copy = std::make_shared<Material>(other.shader_, other.GetName() + " (Instance)");
  copy->Touch();
  copy->values_ = other.values_;
  copy->keywords_ = other.keywords_;
  copy->render_queue_ = other.render_queue_;
  return copy;
}

void Material::SetShaderName(std::string shaderName) {
  shader_ = std::move(shaderName);
  AddShaderProperties();
}

void Material::AddShaderProperties() {
  // Every built-in shader has the same two properties.
  static const int color = Shader::PropertyToId("_Color");
  static const int main_tex = Shader::PropertyToId("_MainTex");
  Touch();
  // try_emplace leaves existing values alone, so changing the shader keeps the colour and texture
  // already set.
  values_.try_emplace(color, Color::White());
  values_.try_emplace(main_tex, std::shared_ptr<Texture>());
}

void Material::DisableKeyword(std::string_view keyword) {
  if (auto found = keywords_.find(keyword); found != keywords_.end()) keywords_.erase(found);
}

// Returns the registered object itself, not a copy: a change made through it shows wherever that
// material is used. An unknown name gives null.
std::shared_ptr<Material> Material::Find(std::string_view name) {
  auto& materials = Registered();
  auto found = materials.find(name);
  return found == materials.end() ? nullptr : found->second;
}

// An existing entry of that name is replaced, built-in ones included; holders of the old material
// keep it.
void Material::Register(const std::string& name, std::shared_ptr<Material> material) {
  Registered()[name] = std::move(material);
}

std::shared_ptr<Material> Material::GetDefault() { return Find(Shader::kDefault); }

// Compares addresses, not contents, so a copy of a registered material gives an empty string. If a
// material is registered under several names, the alphabetically first is returned.
std::string Material::FindRegisteredName(const Material& material) {
  for (const auto& [name, registered] : Registered())
    if (registered.get() == &material) return name;
  return {};
}

void MaterialPropertyBlock::MergeFrom(const PropertyTable& top) {
  Touch();
  // Where both have a property, the value from `top` wins; properties found only in this block
  // stay.
  for (const auto& [id, value] : top.GetValues()) values_[id] = value;
}

// Replaces the order but keeps the ids of names already known. Starting with only Default,
// {"Back", "Default", "Front"} gives Back 1, Default 0, Front 2; a later {"Front", "Back"} gives
// Default 0, Front 2, Back 1. A name left out loses its id and gets a new one if it returns.
void SortingLayer::SetLayers(const std::vector<std::string>& namesInOrder) {
  auto& table = Layers();
  std::vector<std::pair<std::string, int>> order;
  auto id_of = [&](const std::string& name) {
    for (const auto& [known, id] : table.order)
      if (known == name) return id;
    return name == "Default" ? 0 : table.next_id++;
  };
  if (std::find(namesInOrder.begin(), namesInOrder.end(), "Default") == namesInOrder.end())
    order.emplace_back("Default", 0);
  for (const auto& name : namesInOrder) {
    // A repeated name keeps its first place.
    if (std::any_of(order.begin(), order.end(), [&](const auto& entry) { return entry.first == name; })) continue;
    order.emplace_back(name, id_of(name));
  }
  // Assigned last, because id_of searches the old order while the new one is being built.
  table.order = std::move(order);
}

std::vector<std::string> SortingLayer::GetLayerNames() {
  std::vector<std::string> names;
  for (const auto& entry : Layers().order) names.push_back(entry.first);
  return names;
}

// An unknown name gives 0, the id of Default, so the result alone cannot tell the two apart.
int SortingLayer::NameToId(std::string_view name) {
  for (const auto& [known, id] : Layers().order)
    if (known == name) return id;
  return 0;
}

std::string SortingLayer::IdToName(int id) {
  for (const auto& [name, known] : Layers().order)
    if (known == id) return name;
  return {};
}

// Turns an id into its place in the order, the number to sort by. With Back 1, Default 0, Front 2
// in that order, id 2 gives 2 and id 0 gives 1. An id no longer in the table sorts as Default.
int SortingLayer::GetLayerValueFromId(int id) {
  const auto& order = Layers().order;
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i].second == id) return static_cast<int>(i);
  for (std::size_t i = 0; i < order.size(); ++i)
    if (order[i].second == 0) return static_cast<int>(i);
  return 0;
}

bool SortingLayer::IsValid(int id) { return !IdToName(id).empty(); }

}  // namespace quillmoor::engine
