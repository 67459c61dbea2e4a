#pragma once
// Ids of the shader properties the game sets on materials, looked up once by name.
//
// The lookup is the renderer's name → id function (it works headless too); start-up installs
// it with UseRendererPropertyIds. Until then a process-wide table hands out one stable id per
// name, so ids compare equal wherever the same name is asked for. Main thread only.

#include <cstdint>
#include <functional>
#include <string_view>

namespace quillmoor::foundation {

class MaterialProperties {
 public:
  using PropertyIdLookup = std::function<std::int32_t(std::string_view)>;

  static std::int32_t MainTexture();    // "_MainTex"
  static std::int32_t MainColor();      // "_MainColor"
  static std::int32_t ShadowColor();    // "_ShadowColor"
  static std::int32_t MaskOffset();     // "_Mask_Offset"
  static std::int32_t Color();          // "_Color"
  static std::int32_t EmissionColor();  // "_EmissionColor"
  static std::int32_t TintColour();     // "_TintColor"

  // Replaces the lookup (null: back to the built-in table); the seven ids are looked up again
  // through it on next use.
  static void SetPropertyIdLookup(PropertyIdLookup lookup);
  // Installs engine::Shader::PropertyToId as the lookup, so these ids are the ones materials
  // and property blocks use. Call once at start-up (again is harmless).
  static void UseRendererPropertyIds();
  // The id of any property name through the current lookup.
  static std::int32_t PropertyToId(std::string_view name);
};

}  // namespace quillmoor::foundation
