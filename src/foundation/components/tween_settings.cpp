/*
 * Converts tween settings between JSON, files and the parameter set a tween takes. Loading goes
 * step by step: a name is resolved to a file, the file is read as JSON, and the fields are checked
 * before the settings object is built. Malformed fields surface as std::invalid_argument, with the
 * file path put in front when the settings came from a file.
 */
#include "foundation/components/tween_settings.h"

#include <fstream>
#include <stdexcept>
#include <string>

#include "engine/core/content.h"
#include "engine/scene/serialization.h"

namespace quillmoor::foundation {

namespace {

float ReadSeconds(const nlohmann::json& json, const char* name) {
  const auto found = json.find(name);
  // A missing key and an explicit null both read as 0, while a string such as "0.3" is refused.
  if (found == json.end() || found->is_null()) return 0;
  if (!found->is_number()) throw std::invalid_argument(std::string("tween settings: '") + name + "' is not a number");
  return found->get<float>();
}

engine::Ease ReadEase(const nlohmann::json& json) {
  const auto found = json.find("ease");
  if (found == json.end() || found->is_null()) return engine::kDefaultEase;
  if (found->is_string()) {
    const auto name = found->get<std::string>();
    if (auto ease = engine::ParseEase(name)) return *ease;
    throw std::invalid_argument("tween settings: unknown ease '" + name + "'");
  }
  if (found->is_number_integer()) {
    const auto number = found->get<std::int64_t>();
    // Only numbers that name a kind; the gap below Custom is unused.
    if (number >= 0 && number <= static_cast<std::int64_t>(engine::Ease::Custom)) {
      // The range check comes before this cast, and the empty name then weeds out numbers in the
      // gap that belong to no ease.
      const auto ease = static_cast<engine::Ease>(number);
      if (!engine::EaseName(ease).empty()) return ease;
    }
    throw std::invalid_argument("tween settings: unknown ease " + std::to_string(number));
  }
  throw std::invalid_argument("tween settings: 'ease' is neither a name nor a number");
}

}  // namespace

engine::TweenParams TweenSettings::Parameters() const {
  engine::TweenParams params;
  params.delay = delay_;
  params.ease = ease_;
  // The curve is handed over only for Ease::Custom, so a curve stored beside another ease has no
  // effect on the tween.
  if (ease_ == engine::Ease::Custom) params.custom_ease = curve_.AsEase();
  params.overshoot = engine::kDefaultOvershoot;
  params.period = engine::kDefaultPeriod;
  return params;
}

TweenSettings TweenSettings::FromJson(const nlohmann::json& json) {
  if (!json.is_object()) throw std::invalid_argument("tween settings: expected an object");
  AnimationCurve curve;
  if (auto found = json.find("curve"); found != json.end()) {
    try {
      from_json(*found, curve);
    } catch (const std::invalid_argument& error) {
      throw std::invalid_argument(std::string("tween settings: ") + error.what());
    }
  }
  return TweenSettings(ReadSeconds(json, "delay"), ReadSeconds(json, "duration"), ReadEase(json), std::move(curve));
}

TweenSettings TweenSettings::LoadFromFile(const std::filesystem::path& file) {
  const nlohmann::json json = engine::ReadContentJson(file);
  // Only the parsing is wrapped, to add the path to its message; errors from reading the file pass
  // through unchanged.
  try {
    return FromJson(json);
  } catch (const std::invalid_argument& error) {
    throw std::invalid_argument(file.string() + ": " + error.what());
  }
}

TweenSettings TweenSettings::Load(std::string_view name) {
  return LoadFromFile(engine::ResolveContentFile("tweens", name));
}

void to_json(nlohmann::json& json, const TweenSettings& settings) {
  json = {{"delay", settings.Delay()},
          {"duration", settings.Duration()},
          {"ease", std::string(engine::EaseName(settings.GetEase()))}};
  // An empty curve is left out; FromJson starts from a default curve when the key is absent.
  if (!settings.Curve().Empty()) json["curve"] = settings.Curve();
}

void from_json(const nlohmann::json& json, TweenSettings& settings) { settings = TweenSettings::FromJson(json); }

}  // namespace quillmoor::foundation
