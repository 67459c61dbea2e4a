#pragma once
// Colour helpers for float colours (ColorExtension) and 8-bit colours (Color32Extension).
// Hue, saturation and brightness follow the hue-saturation-lightness model: brightness is
// (max + min) / 2 of red, green and blue; hue is in degrees 0..360.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace quillmoor::framework {

class ColorExtension {
 public:
  // Red, green and blue each random in [0, 1]; alpha 1.
  static engine::Color RandomColor();

  // A copy with the given channels replaced.
  static engine::Color Set(engine::Color c, std::optional<float> r = std::nullopt,
                           std::optional<float> g = std::nullopt, std::optional<float> b = std::nullopt,
                           std::optional<float> a = std::nullopt);
  static engine::Color SetR(engine::Color c, float r) { return Set(c, r); }
  static engine::Color SetG(engine::Color c, float g) { return Set(c, std::nullopt, g); }
  static engine::Color SetB(engine::Color c, float b) { return Set(c, std::nullopt, std::nullopt, b); }
  static engine::Color SetA(engine::Color c, float a) { return Set(c, std::nullopt, std::nullopt, std::nullopt, a); }

  // Red, green and blue plus `shift`, each clamped to 0..1; alpha kept.
  static engine::Color Shift(engine::Color c, float shift);

  // "#RRGGBBAA" of the 8-bit form.
  static std::string ToHex(engine::Color c);

  static float GetBrightness(engine::Color c);
  static float GetSaturation(engine::Color c);
  static float GetHue(engine::Color c);
  // The colour of a hue (degrees), saturation and brightness as the three getters above read them.
  static engine::Color FromHsb(float hue, float saturation, float brightness, float alpha = 1.0f);
};

class Color32Extension {
 public:
  // Red, green and blue each random in 0..255; alpha 255.
  static engine::Color32 RandomColor();

  static engine::Color32 Set(engine::Color32 c, std::optional<std::uint8_t> r = std::nullopt,
                             std::optional<std::uint8_t> g = std::nullopt, std::optional<std::uint8_t> b = std::nullopt,
                             std::optional<std::uint8_t> a = std::nullopt);
  static engine::Color32 SetR(engine::Color32 c, std::uint8_t r) { return Set(c, r); }
  static engine::Color32 SetG(engine::Color32 c, std::uint8_t g) { return Set(c, std::nullopt, g); }
  static engine::Color32 SetB(engine::Color32 c, std::uint8_t b) { return Set(c, std::nullopt, std::nullopt, b); }
  static engine::Color32 SetA(engine::Color32 c, std::uint8_t a) {
    return Set(c, std::nullopt, std::nullopt, std::nullopt, a);
  }

  // Red, green and blue plus `shift`, each capped at 255; alpha kept.
  static engine::Color32 Shift(engine::Color32 c, std::uint8_t shift);

  // "#RRGGBBAA", upper-case hexadecimal.
  static std::string ToHex(engine::Color32 c);

  static float GetBrightness(engine::Color32 c) { return ColorExtension::GetBrightness(c.ToColor()); }
  static float GetSaturation(engine::Color32 c) { return ColorExtension::GetSaturation(c.ToColor()); }
  static float GetHue(engine::Color32 c) { return ColorExtension::GetHue(c.ToColor()); }

  // alpha x 2^24 + red x 2^16 + green x 2^8 + blue.
  static std::uint32_t ToUInt(engine::Color32 c) noexcept;
  static std::int32_t ToInt(engine::Color32 c) noexcept { return static_cast<std::int32_t>(ToUInt(c)); }
  static engine::Color32 ToColor32(std::uint32_t packed) noexcept;
};

}  // namespace quillmoor::framework
