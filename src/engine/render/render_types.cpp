/*
 * Converts colours, vectors, ranges and gradients to and from JSON, and evaluates gradients. The
 * readers check the JSON's form first and throw std::invalid_argument when it is wrong. They
 * assign the target only once the whole value has been read, so a throw leaves it unchanged.
 * Gradient reading goes through the colour reader for its keys and through SetKeys for the order
 * that Evaluate depends on.
 */
#include "engine/render/render_types.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/json_number.h"

namespace quillmoor::engine {
namespace {

// Gives 0 to 15, so 'b' and 'B' are both 11; -1 marks any other character, which the caller must
// test before combining digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void to_json(nlohmann::json& json, const Vector4& value) {
  json = nlohmann::json::array({value.x, value.y, value.z, value.w});
}

void from_json(const nlohmann::json& json, Vector4& value) {
  if (!json.is_array() || json.size() != 4) throw std::invalid_argument("expected [x, y, z, w]");
  value = {FiniteFloat(json[0]), FiniteFloat(json[1]), FiniteFloat(json[2]), FiniteFloat(json[3])};
}

void to_json(nlohmann::json& json, const Color& color) {
  json = nlohmann::json::array({color.r, color.g, color.b, color.a});
}

void from_json(const nlohmann::json& json, Color& color) {
  if (json.is_string()) {
    const std::string text = json.get<std::string>();
    // The size is tested before text[0], so an empty text is rejected without being indexed. Only
    // whole digit pairs pass, which keeps text[i + 1] in range below.
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
      throw std::invalid_argument("a colour text is #RRGGBB or #RRGGBBAA");
    // Alpha starts opaque and stays so for the seven-character form.
    float channels[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
      const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
      if (high < 0 || low < 0) throw std::invalid_argument("a colour text has hexadecimal digits only");
      // "#FF8000" gives 255, 128 and 0, so about 1, 0.502 and 0.
      channels[c] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    color = {channels[0], channels[1], channels[2], channels[3]};
    return;
  }
  if (!json.is_array() || (json.size() != 3 && json.size() != 4))
    throw std::invalid_argument("a colour is [r, g, b], [r, g, b, a] or a #RRGGBB[AA] text");
  color = {FiniteFloat(json[0]), FiniteFloat(json[1]), FiniteFloat(json[2]),
           json.size() == 4 ? FiniteFloat(json[3]) : 1.0f};
}

void to_json(nlohmann::json& json, const MinMax& value) {
  if (value.IsConstant())
    json = value.min;
  else
    json = nlohmann::json::array({value.min, value.max});
}

void from_json(const nlohmann::json& json, MinMax& value) {
  if (json.is_number()) {
    value = MinMax(FiniteFloat(json));
    return;
  }
  if (!json.is_array() || json.size() != 2) throw std::invalid_argument("expected a number or [min, max]");
  // The bounds keep their given order: [3, 1] evaluates from 3 down to 1.
  value = MinMax(FiniteFloat(json[0]), FiniteFloat(json[1]));
}

void Gradient::SetKeys(std::vector<GradientKey> keys) {
  // Stable, so keys of equal time keep their given order; Evaluate relies on this for hard colour
  // steps.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const GradientKey& a, const GradientKey& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

Color Gradient::Evaluate(float time) const noexcept {
  if (keys_.empty()) return Color::White();
  if (time <= keys_.front().time) return keys_.front().color;
  for (std::size_t i = 1; i < keys_.size(); ++i) {
    const GradientKey& next = keys_[i];
    // The first key at or after the time ends the segment: between keys at 0 and 0.5, time 0.25
    // blends halfway. With two keys at 0.5, exactly 0.5 gives the first one's colour and later
    // times blend from the second.
    if (time <= next.time) {
      const GradientKey& previous = keys_[i - 1];
      const float span = next.time - previous.time;
      return span <= 0.0f ? next.color : Lerp(previous.color, next.color, (time - previous.time) / span);
    }
  }
  // Also reached by a NaN time, which fails each comparison above.
  return keys_.back().color;
}

void to_json(nlohmann::json& json, const Gradient& gradient) {
  json = nlohmann::json::array();
  for (const auto& key : gradient.GetKeys()) json.push_back({{"time", key.time}, {"color", key.color}});
}

void from_json(const nlohmann::json& json, Gradient& gradient) {
  if (!json.is_array()) throw std::invalid_argument("a gradient is a list of {time, color} keys");
  std::vector<GradientKey> keys;
  for (const auto& entry : json) {
    GradientKey key;
    key.time = FiniteFloat(entry.at("time"));
    key.color = entry.at("color").get<Color>();
    keys.push_back(key);
  }
  gradient.SetKeys(std::move(keys));
}

}  // namespace quillmoor::engine
