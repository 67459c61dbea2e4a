/*
 * Lays the fields found in a JSON object over the struct's defaults. FromJson reads the two id
 * lists and the single values through a small reader, then checks the chosen terrain and tanks
 * against those lists. The first bad field throws, so a caller gets a complete config or none.
 * Load passes the content file's path as the source name used in messages.
 */
#include "devtools/emulator/battle_emulator_config.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/scene/serialization.h"

namespace quillmoor::devtools {

namespace {

// Holds references, not copies, so the JSON and the source name must outlive it. A reader leaves
// its target untouched when the field is absent, which is how the defaults survive.
class Fields {
 public:
  Fields(const nlohmann::json& json, const std::string& source) : json_(json), source_(source) {}

  [[noreturn]] void Fail(const std::string& field, const std::string& why) const {
    throw std::runtime_error(source_ + ": field '" + field + "' " + why);
  }

  void Int(const char* name, int& value, int min) const {
    const auto it = json_.find(name);
    if (it == json_.end()) return;
    if (!it->is_number_integer()) Fail(name, "must be a whole number");
    // Read wider than int so that 3000000000 is refused here rather than narrowed to another
    // number. A value written as 5.0 has already failed above, because the parser stores it as
    // floating point.
    const auto read = it->get<long long>();
    if (read < min || read > std::numeric_limits<int>::max())
      Fail(name, "is " + std::to_string(read) + ", allowed " + std::to_string(min) + " or more");
    value = static_cast<int>(read);
  }

  void Float(const char* name, float& value, float minExclusive) const {
    const auto it = json_.find(name);
    if (it == json_.end()) return;
    if (!it->is_number()) Fail(name, "must be a number");
    const double read = it->get<double>();
    if (!std::isfinite(read) || read <= minExclusive) Fail(name, "must be a finite number above 0");
    value = static_cast<float>(read);
  }

  void Text(const char* name, std::string& value) const {
    const auto it = json_.find(name);
    if (it == json_.end()) return;
    if (!it->is_string() || it->get<std::string>().empty()) Fail(name, "must be a non-empty text");
    value = it->get<std::string>();
  }

  void Texts(const char* name, std::vector<std::string>& value) const {
    const auto it = json_.find(name);
    if (it == json_.end()) return;
    if (!it->is_array()) Fail(name, "must be a list of texts");
    value.clear();
    for (const auto& item : *it) {
      if (!item.is_string()) Fail(name, "must be a list of texts");
      value.push_back(item.get<std::string>());
    }
  }

  void OneOf(const char* name, const std::string& value, const std::vector<std::string>& choices) const {
    if (choices.empty() || std::find(choices.begin(), choices.end(), value) != choices.end()) return;
    Fail(name, "is '" + value + "', not one of its list of choices");
  }

 private:
  const nlohmann::json& json_;
  const std::string& source_;
};

}  // namespace

BattleEmulatorConfig BattleEmulatorConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  // Looking up a name in an array or a number finds nothing, so without this check such a file
  // would pass as all defaults.
  if (!json.is_object()) throw std::runtime_error(source + ": expected an object");
  const Fields fields(json, source);
  BattleEmulatorConfig config;
  fields.Texts("terrainIds", config.terrainIds);
  fields.Texts("tankIds", config.tankIds);
  fields.Int("battlesCount", config.battlesCount, 0);
  fields.Int("maxRoundsInBattle", config.maxRoundsInBattle, 1);
  fields.Float("timeScale", config.timeScale, 0.0f);
  fields.Text("terrainName", config.terrainName);
  fields.Text("leftTankId", config.leftTankId);
  fields.Int("leftAiDifficulty", config.leftAiDifficulty, 0);
  fields.Int("leftTankUpgradesLevel", config.leftTankUpgradesLevel, 1);
  fields.Int("leftCommanderLevel", config.leftCommanderLevel, 1);
  fields.Int("leftAiRank", config.leftAiRank, 0);
  fields.Int("leftTankPromotion", config.leftTankPromotion, 0);
  fields.Text("rightTankId", config.rightTankId);
  fields.Int("rightAiDifficulty", config.rightAiDifficulty, 0);
  fields.Int("rightTankUpgradesLevel", config.rightTankUpgradesLevel, 1);
  fields.Int("rightCommanderLevel", config.rightCommanderLevel, 1);
  fields.Int("rightAiRank", config.rightAiRank, 0);
  fields.Int("rightTankPromotion", config.rightTankPromotion, 0);
  // Runs after the reads so that defaults are checked too: with "terrainIds" ["Desert"] and no
  // "terrainName", the default "Canyon" fails. An absent or empty list accepts any value.
  fields.OneOf("terrainName", config.terrainName, config.terrainIds);
  fields.OneOf("leftTankId", config.leftTankId, config.tankIds);
  fields.OneOf("rightTankId", config.rightTankId, config.tankIds);
  return config;
}

BattleEmulatorConfig BattleEmulatorConfig::Load() {
  const auto file = engine::ResolveContentFile(kContentFolder, kContentName);
  return FromJson(engine::ReadContentJson(file), file.string());
}

}  // namespace quillmoor::devtools
