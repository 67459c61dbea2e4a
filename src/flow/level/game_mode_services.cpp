#include "flow/level/game_mode_services.h"

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/type_enum.h"
#include "engine/scene/serialization.h"

namespace quillmoor::flow {

GameModeConfig GameModeConfig::Load(settings::GameMode mode, const std::string& relativePath) {
  const std::string source = "content/" + relativePath;
  const auto json = engine::ReadContentJson(engine::ContentFilePath(engine::GetContentRoot(), relativePath, "game modes"));
  const std::string name = engine::EnumToString(mode);
  const std::string field = "modes." + name;
  auto modes = json.find("modes");
  if (modes == json.end() || !modes->is_object() || !modes->contains(name) || !(*modes)[name].is_object())
    throw engine::ContentError(source, field + " is missing");
  const auto& entry = (*modes)[name];
  GameModeConfig config;
  const auto unlock = entry.find("unlockBattlesCount");
  if (unlock == entry.end() || !unlock->is_number_integer())
    throw engine::ContentError(source, field + ".unlockBattlesCount is not a whole number");
  engine::CheckRange(unlock->get<double>(), engine::Between(0, 100000), source, field + ".unlockBattlesCount");
  config.unlockBattlesCount = unlock->get<int>();
  const auto wind = entry.find("windProbability");
  if (wind == entry.end() || !wind->is_number())
    throw engine::ContentError(source, field + ".windProbability is not a number");
  engine::CheckRange(wind->get<double>(), engine::kUnitInterval, source, field + ".windProbability");
  config.windProbability = wind->get<float>();
  return config;
}

bool GameModeConfig::DrawWind(std::mt19937& random) const {
  std::uniform_int_distribution<int> roll(0, 99);
  return windProbability * 100.0f > static_cast<float>(roll(random));
}

}  // namespace quillmoor::flow
