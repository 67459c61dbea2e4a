/*
 * Caches seven shader property ids in one process-wide state, filling them all on the first
 * request for any of them. The getters go through TheIds to Lookup, which picks the installed
 * function or the built-in table. Changing the lookup drops the cached ids but keeps the table, so
 * names get their old built-in ids back if the lookup is later cleared.
 */
#include "foundation/components/material_properties.h"

#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "engine/render/material.h"

namespace quillmoor::foundation {

namespace {

struct Ids {
  std::int32_t main_texture;
  std::int32_t main_color;
  std::int32_t shadow_color;
  std::int32_t mask_offset;
  std::int32_t color;
  std::int32_t emission_color;
  std::int32_t tint_colour;
};

struct State {
  MaterialProperties::PropertyIdLookup lookup;
  std::unordered_map<std::string, std::int32_t> table;
  std::optional<Ids> ids;
};

// Built on the first call, so it is ready even for code running during static initialisation.
State& TheState() {
  static State state;
  return state;
}

std::int32_t BuiltInId(State& state, std::string_view name) {
  auto found = state.table.find(std::string(name));
  if (found != state.table.end()) return found->second;
  // Taken before the insert, and entries are never erased, so ids don't repeat: with two names
  // stored, the third gets 3.
  const auto id = static_cast<std::int32_t>(state.table.size()) + 1;
  state.table.emplace(std::string(name), id);
  return id;
}

std::int32_t Lookup(State& state, std::string_view name) {
  return state.lookup ? state.lookup(name) : BuiltInId(state, name);
}

// The reference points into the optional and is good only until the next reset; the getters copy a
// field out at once.
const Ids& TheIds() {
  State& state = TheState();
  if (!state.ids) {
    // Braced initialisers run left to right: on an empty table _MainTex gets 1 and _TintColor 7.
    state.ids = Ids{Lookup(state, "_MainTex"),     Lookup(state, "_MainColor"), Lookup(state, "_ShadowColor"),
                    Lookup(state, "_Mask_Offset"), Lookup(state, "_Color"),     Lookup(state, "_EmissionColor"),
                    Lookup(state, "_TintColor")};
  }
  return *state.ids;
}

}  // namespace

std::int32_t MaterialProperties::MainTexture() { return TheIds().main_texture; }
std::int32_t MaterialProperties::MainColor() { return TheIds().main_color; }
std::int32_t MaterialProperties::ShadowColor() { return TheIds().shadow_color; }
std::int32_t MaterialProperties::MaskOffset() { return TheIds().mask_offset; }
std::int32_t MaterialProperties::Color() { return TheIds().color; }
std::int32_t MaterialProperties::EmissionColor() { return TheIds().emission_color; }
std::int32_t MaterialProperties::TintColour() { return TheIds().tint_colour; }

void MaterialProperties::SetPropertyIdLookup(PropertyIdLookup lookup) {
  State& state = TheState();
  state.lookup = std::move(lookup);
  // Without this the getters would keep returning ids from the previous lookup.
  state.ids.reset();
}

void MaterialProperties::UseRendererPropertyIds() {
  SetPropertyIdLookup(
      [](std::string_view name) { return static_cast<std::int32_t>(engine::Shader::PropertyToId(name)); });
}

std::int32_t MaterialProperties::PropertyToId(std::string_view name) { return Lookup(TheState(), name); }

}  // namespace quillmoor::foundation
