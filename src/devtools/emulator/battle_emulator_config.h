#pragma once
// What the battle emulator plays: how many battles, the round limit of one, the time scale, the
// terrain and both sides' tanks with their levels and AI strengths. Read strictly from a JSON
// settings file; a wrong field fails naming the file and the field. The terrain and tank ids
// must be among the file's own lists of choices ("terrainIds", "tankIds") when those are given.

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace quillmoor::devtools {

struct BattleEmulatorConfig {
  // content/settings/devtools/battle_emulator_config.json
  static constexpr const char* kContentFolder = "settings/devtools";
  static constexpr const char* kContentName = "battle_emulator_config";

  std::vector<std::string> terrainIds;
  std::vector<std::string> tankIds;
  int battlesCount = 5;
  int maxRoundsInBattle = 20;
  float timeScale = 1.0f;
  std::string terrainName = "Canyon";
  std::string leftTankId = "abrams";
  int leftAiDifficulty = 1;
  int leftTankUpgradesLevel = 1;
  int leftCommanderLevel = 1;
  int leftAiRank = 1;
  int leftTankPromotion = 1;
  std::string rightTankId = "abrams";
  int rightAiDifficulty = 1;
  int rightTankUpgradesLevel = 1;
  int rightCommanderLevel = 1;
  int rightAiRank = 1;
  int rightTankPromotion = 1;

  const std::string& TerrainName() const noexcept { return terrainName; }
  int BattlesCount() const noexcept { return battlesCount; }
  float TimeScale() const noexcept { return timeScale; }
  int MaxRoundsInBattle() const noexcept { return maxRoundsInBattle; }
  const std::vector<std::string>& AllTerrainIds() const noexcept { return terrainIds; }
  const std::vector<std::string>& AllTankIds() const noexcept { return tankIds; }

  // Throws std::runtime_error "<source>: field '<name>' …" on a field of the wrong kind or range.
  static BattleEmulatorConfig FromJson(const nlohmann::json& json, const std::string& source);
  // The shipped file (kContentFolder/kContentName).
  static BattleEmulatorConfig Load();
};

}  // namespace quillmoor::devtools
