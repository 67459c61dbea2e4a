#pragma once
// Shaders, materials, property blocks and sorting layers.
//
// Shader properties are named ("_Color", "_MainTex") and looked up once by name into an id
// (Shader::PropertyToId); the same name always gives the same id during a run. A material has
// a shader name and a table of property values (float, colour, vector, texture), filled with
// the shader's own properties at creation; setting any other name adds it. Renderers share
// materials; a MaterialPropertyBlock set on a renderer overrides values for that renderer
// only, so shared materials stay untouched.
//
// Built-in shaders (the GL back end honours _Color and _MainTex):
// - "Sprites/Default": _MainTex, _Color (white); alpha blending.
// - "Sprites/Additive" and "Particles/Additive": the same with additive blending.
// - "UI/TextureScaleCover": the same plus _TextureScale (1), read by CoverRenderer.
// Other shader names are allowed and blend as "Sprites/Default".
//
// Values may also be float arrays (fixed-size data such as light lists). Global keywords
// (Shader::EnableGlobalKeyword) switch shader features for every material at once; the GL back
// end's terrain lighting reads them (see renderer.h). Main thread only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace quillmoor::engine {

class Texture;

struct Vector4 {
  float x = 0, y = 0, z = 0, w = 0;
  constexpr bool operator==(const Vector4&) const noexcept = default;
};

enum class BlendMode { Alpha, Additive };

class Shader {
 public:
  // The id of a property name; new names get the next id.
  static int PropertyToId(std::string_view name);
  static const std::string& IdToName(int id);
  static BlendMode GetBlendMode(std::string_view shaderName);

  // Keywords that hold for every material (process-wide until disabled).
  static void EnableGlobalKeyword(std::string_view keyword);
  static void DisableGlobalKeyword(std::string_view keyword);
  static bool IsGlobalKeywordEnabled(std::string_view keyword);

  static constexpr std::string_view kDefault = "Sprites/Default";
};

using ShaderValue = std::variant<float, Color, Vector4, std::shared_ptr<Texture>, std::vector<float>>;

// Named values by property id; the common part of materials and property blocks.
class PropertyTable {
 public:
  // A number for the values' current state, new at every change (never given twice in a run); a
  // copy carries it with the values. Equal revisions: equal values, so a writer that put values in
  // can tell that nothing since replaced them.
  std::uint64_t Revision() const noexcept { return revision_; }

  bool HasProperty(int id) const { return values_.contains(id); }
  bool HasProperty(std::string_view name) const { return HasProperty(Shader::PropertyToId(name)); }

  void SetFloat(int id, float value) {
    Touch();
    values_[id] = value;
  }
  void SetColor(int id, Color value) {
    Touch();
    values_[id] = value;
  }
  void SetVector(int id, Vector4 value) {
    Touch();
    values_[id] = value;
  }
  void SetTexture(int id, std::shared_ptr<Texture> value) {
    Touch();
    values_[id] = std::move(value);
  }
  // Replaces the whole array (its size is the given one).
  void SetFloatArray(int id, const float* values, std::size_t count) {
    Touch();
    // In place when the property already holds an array: no new storage each frame.
    if (auto* array = std::get_if<std::vector<float>>(&values_[id])) {
      array->assign(values, values + count);
      return;
    }
    values_[id] = std::vector<float>(values, values + count);
  }
  void SetFloatArray(std::string_view name, const float* values, std::size_t count) {
    SetFloatArray(Shader::PropertyToId(name), values, count);
  }
  void SetFloat(std::string_view name, float value) { SetFloat(Shader::PropertyToId(name), value); }
  void SetColor(std::string_view name, Color value) { SetColor(Shader::PropertyToId(name), value); }
  void SetVector(std::string_view name, Vector4 value) { SetVector(Shader::PropertyToId(name), value); }
  void SetTexture(std::string_view name, std::shared_ptr<Texture> value) {
    SetTexture(Shader::PropertyToId(name), std::move(value));
  }

  // A missing property or one of another kind: the kind's zero (float 0, clear colour,
  // zero vector, no texture).
  float GetFloat(int id) const;
  Color GetColor(int id) const;
  Vector4 GetVector(int id) const;
  std::shared_ptr<Texture> GetTexture(int id) const;
  float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToId(name)); }
  Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToId(name)); }
  Vector4 GetVector(std::string_view name) const { return GetVector(Shader::PropertyToId(name)); }
  std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToId(name)); }

  // The array, or null when the property is missing or not an array.
  const std::vector<float>* FindFloatArray(int id) const;
  const std::vector<float>* FindFloatArray(std::string_view name) const {
    return FindFloatArray(Shader::PropertyToId(name));
  }

  const ShaderValue* Find(int id) const;
  const std::map<int, ShaderValue>& GetValues() const noexcept { return values_; }
  bool IsEmpty() const noexcept { return values_.empty(); }
  void Clear() noexcept {
    Touch();
    values_.clear();
  }

  // The values alone.
  bool operator==(const PropertyTable& other) const { return values_ == other.values_; }

 protected:
  // Every change of values_ comes through here first.
  void Touch() noexcept { revision_ = NextRevision(); }
  static std::uint64_t NextRevision() noexcept;

  std::map<int, ShaderValue> values_;

 private:
  std::uint64_t revision_ = NextRevision();
};

class Material final : public Object, public PropertyTable {
 public:
  explicit Material(std::string shaderName = std::string(Shader::kDefault), std::string name = {});
  // A copy with the same shader, values and keywords (named "<name> (Instance)").
  static std::shared_ptr<Material> CopyOf(const Material& other);

  const std::string& GetShaderName() const noexcept { return shader_; }
  // Adds the new shader's properties that are missing; existing values stay.
  void SetShaderName(std::string shaderName);
  BlendMode GetBlendMode() const { return Shader::GetBlendMode(shader_); }

  void EnableKeyword(std::string_view keyword) { keywords_.emplace(keyword); }
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const { return keywords_.contains(std::string(keyword)); }

  // Sorting among renderers of equal layer and order is left to the scene; kept for callers.
  int GetRenderQueue() const noexcept { return render_queue_; }
  void SetRenderQueue(int queue) noexcept { render_queue_ = queue; }

  // Materials by name for scene files: "Sprites/Default", "Sprites/Additive" and
  // "Particles/Additive" exist from the start (one shared material each); code registers
  // more. Find gives null for an unknown name.
  static std::shared_ptr<Material> Find(std::string_view name);
  static void Register(const std::string& name, std::shared_ptr<Material> material);
  // The shared "Sprites/Default" material.
  static std::shared_ptr<Material> GetDefault();
  // The name a material is registered under, or empty.
  static std::string FindRegisteredName(const Material& material);

 private:
  void AddShaderProperties();

  std::string shader_;
  std::set<std::string, std::less<>> keywords_;
  int render_queue_ = 3000;
};

class MaterialPropertyBlock final : public PropertyTable {
 public:
  // Copies every value of `other` over this block's.
  void CopyFrom(const PropertyTable& other) {
    Touch();
    values_ = other.GetValues();
  }
  // Values of `top` replace this block's; others stay.
  void MergeFrom(const PropertyTable& top);
};

// Sorting layers by name, in drawing order (later layers draw over earlier ones). "Default"
// always exists; ids are stable for the run, the value is the position in the order.
class SortingLayer {
 public:
  // Replaces the layers; "Default" is added at the front when missing. Ids of names seen
  // before stay the same.
  static void SetLayers(const std::vector<std::string>& namesInOrder);
  static std::vector<std::string> GetLayerNames();
  // The id of a layer; the Default id (0) for an unknown name.
  static int NameToId(std::string_view name);
  // The name of a layer id; "" for an unknown id.
  static std::string IdToName(int id);
  // The layer's position in the drawing order; the Default layer's for unknown ids.
  static int GetLayerValueFromId(int id);
  static int GetLayerValueFromName(std::string_view name) { return GetLayerValueFromId(NameToId(name)); }
  static bool IsValid(int id);
};

}  // namespace quillmoor::engine
