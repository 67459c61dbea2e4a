/*
 * Builds, adjusts, measures and packs colours without keeping state. The getters split a colour
 * into hue, saturation and brightness, and FromHsb reverses them through HueChannel, called once
 * per channel with the hue shifted by a third of a turn. Float hex text is produced by the 8-bit
 * overload after conversion.
 */
#include "framework/extensions/color_extension.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace quillmoor::framework {
namespace {

// One channel at position t on the hue circle: it climbs from p to q over the first sixth, holds q
// until one half, falls back by two thirds and then stays at p. The wrap adds or subtracts a
// single turn, so t must lie within -1..2.
float HueChannel(float p, float q, float t) {
  if (t < 0.0f) t += 1.0f;
  if (t > 1.0f) t -= 1.0f;
  if (t < 1.0f / 6.0f) return p + (q - p) * 6.0f * t;
  if (t < 0.5f) return q;
  if (t < 2.0f / 3.0f) return p + (q - p) * (2.0f / 3.0f - t) * 6.0f;
  return p;
}

}  // namespace

engine::Color ColorExtension::RandomColor() {
  const float r = engine::Random::Value();
  const float g = engine::Random::Value();
  const float b = engine::Random::Value();
  return {r, g, b, 1.0f};
}

engine::Color ColorExtension::Set(engine::Color c, std::optional<float> r, std::optional<float> g,
                                  std::optional<float> b, std::optional<float> a) {
  return {r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)};
}

engine::Color ColorExtension::Shift(engine::Color c, float shift) {
  return {std::clamp(c.r + shift, 0.0f, 1.0f), std::clamp(c.g + shift, 0.0f, 1.0f), std::clamp(c.b + shift, 0.0f, 1.0f),
          c.a};
}

std::string ColorExtension::ToHex(engine::Color c) { return Color32Extension::ToHex(c.ToColor32()); }

float ColorExtension::GetBrightness(engine::Color c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  return (max + min) / 2.0f;
}

float ColorExtension::GetSaturation(engine::Color c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  // Equal channels leave early, which also keeps black and white from dividing by zero below.
  if (engine::Approximately(max, min)) return 0.0f;
  if ((max + min) / 2.0f <= 0.5f) return (max - min) / (max + min);
  // With max 0.8 and min 0.4, brightness is 0.6 and saturation is 0.4 / 0.8 = 0.5.
  return (max - min) / (2.0f - max - min);
}

float ColorExtension::GetHue(engine::Color c) {
  if (engine::Approximately(c.r, c.g) && engine::Approximately(c.g, c.b)) return 0.0f;
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float d = max - min;
  float hue = 0.0f;
  if (engine::Approximately(c.r, max)) {
    hue = (c.g - c.b) / d;
  } else if (engine::Approximately(c.g, max)) {
    hue = (c.b - c.r) / d + 2.0f;
  } else if (engine::Approximately(c.b, max)) {
    hue = (c.r - c.g) / d + 4.0f;
  }
  hue *= 60.0f;
  // Red highest with blue above green gives a negative angle: (1, 0, 0.5) yields -30, returned as
  // 330.
  if (hue < 0.0f) hue += 360.0f;
  return hue;
}

engine::Color ColorExtension::FromHsb(float hue, float saturation, float brightness, float alpha) {
  if (saturation <= 0.0f) return {brightness, brightness, brightness, alpha};
  const float q =
      brightness <= 0.5f ? brightness * (1.0f + saturation) : brightness + saturation - brightness * saturation;
  // p and q lie equally far from brightness; brightness 0.5 with saturation 1 gives q = 1 and p =
  // 0.
  const float p = 2.0f * brightness - q;
  float h = std::fmod(hue, 360.0f) / 360.0f;
  // fmod keeps the sign, so a hue of -30 needs one turn added to become 330 degrees.
  if (h < 0.0f) h += 1.0f;
  return {HueChannel(p, q, h + 1.0f / 3.0f), HueChannel(p, q, h), HueChannel(p, q, h - 1.0f / 3.0f), alpha};
}

engine::Color32 Color32Extension::RandomColor() {
  // The upper bound is exclusive, so 256 lets 255 be drawn.
  const auto r = static_cast<std::uint8_t>(engine::Random::Range(0, 256));
  const auto g = static_cast<std::uint8_t>(engine::Random::Range(0, 256));
  const auto b = static_cast<std::uint8_t>(engine::Random::Range(0, 256));
  return {r, g, b, 255};
}

engine::Color32 Color32Extension::Set(engine::Color32 c, std::optional<std::uint8_t> r, std::optional<std::uint8_t> g,
                                      std::optional<std::uint8_t> b, std::optional<std::uint8_t> a) {
  return {r.value_or(c.r), g.value_or(c.g), b.value_or(c.b), a.value_or(c.a)};
}

engine::Color32 Color32Extension::Shift(engine::Color32 c, std::uint8_t shift) {
  // The sum is computed as int, so 250 + 10 is capped at 255 instead of wrapping to 4.
  const auto add = [shift](std::uint8_t channel) { return static_cast<std::uint8_t>(std::min(channel + shift, 255)); };
  return {add(c.r), add(c.g), add(c.b), c.a};
}

std::string Color32Extension::ToHex(engine::Color32 c) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text = "#";
  for (std::uint8_t channel : {c.r, c.g, c.b, c.a}) {
    text += kDigits[channel >> 4];
    text += kDigits[channel & 0x0F];
  }
  return text;
}

std::uint32_t Color32Extension::ToUInt(engine::Color32 c) noexcept {
  // Each channel is widened before shifting, as a high alpha shifted as int would reach the sign
  // bit. Opaque red packs to 0xFFFF0000.
  return (std::uint32_t{c.a} << 24) | (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | std::uint32_t{c.b};
}

engine::Color32 Color32Extension::ToColor32(std::uint32_t packed) noexcept {
  // Each cast keeps the low eight bits, which undoes ToUInt exactly.
  return {static_cast<std::uint8_t>(packed >> 16), static_cast<std::uint8_t>(packed >> 8),
          static_cast<std::uint8_t>(packed), static_cast<std::uint8_t>(packed >> 24)};
}

}  // namespace quillmoor::framework
