// The AI configs: which config a difficulty and a trajectory length get, and the checks that refuse
// a config at load that would break a turn.

#include "foundation/overrides/override_dev_content_properties.h"
#include "battle/vehicles/ai/ai_configs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/vehicles/ai/ai_exceptions.h"
#include "engine/core/content.h"
#include "engine/core/random.h"

namespace quillmoor::vehicles {
namespace {

// The step length is taken before the push, so it is the config's one-based place: {1, 5, 5} gives
// steps 1, 2 and 3, and a step of 3 identifies the second 5.
std::vector<AiConfig> Difficulties(std::initializer_list<int> levels) {
  std::vector<AiConfig> configs;
  for (const int level : levels) {
    AiConfig config;
    config.aiDifficulty = level;
    config.stepLength = static_cast<float>(configs.size() + 1);  // tells equal difficulties apart
    configs.push_back(config);
  }
  return configs;
}

TEST(AiConfigsTest, TheLastConfigInListOrderAtOrBelowTheDifficultyWins) {
  const auto configs = Difficulties({1, 5, 10});
  EXPECT_EQ(GetConfigForDifficulty(configs, 7)->aiDifficulty, 5);
  EXPECT_EQ(GetConfigForDifficulty(configs, 10)->aiDifficulty, 10);
  EXPECT_EQ(GetConfigForDifficulty(configs, 1)->aiDifficulty, 1);
  // Below the lowest listed difficulty the lookup gives a null pointer instead of falling back to
  // the nearest config, so a result has to be checked before it is dereferenced.
  EXPECT_EQ(GetConfigForDifficulty(configs, 0), nullptr);
  // Two of difficulty 5: the later one.
  EXPECT_EQ(GetConfigForDifficulty(Difficulties({1, 5, 5}), 7)->stepLength, 3.0f);
  // Listed 10, 5, 1: the last match in list order, not the largest difficulty.
  EXPECT_EQ(GetConfigForDifficulty(Difficulties({10, 5, 1}), 7)->aiDifficulty, 1);
}

TEST(AiConfigsTest, AimConfigsArePickedByTheLargestMinimumLengthNotAboveTheTrajectory) {
  AiAimConfig aim;
  // The minimums are deliberately unsorted. For a length of 35 both 20 and 0 qualify, and taking
  // the last match in list order, as the difficulty lookup does, would give 0 instead of 20.
  for (const float length : {20.0f, 0.0f, 50.0f}) {
    AimConfig entry;
    entry.minTrajectoryLength = length;
    aim.aimConfigs.push_back(entry);
  }
  EXPECT_EQ(aim.GetAimConfig(35).minTrajectoryLength, 20);
  EXPECT_EQ(aim.GetAimConfig(50).minTrajectoryLength, 50);
  EXPECT_EQ(aim.GetAimConfig(0).minTrajectoryLength, 0);
  try {
    // A negative length lies under even the 0 entry, so nothing qualifies. Unlike the difficulty
    // lookup, this one throws, because it hands back a config and not a pointer that could be
    // null.
    aim.GetAimConfig(-1);
    FAIL() << "a negative length has no aim config";
  } catch (const AiAimConfigException& error) {
    EXPECT_STREQ(error.what(), "Aim Config for trajectory length (-1.00) not found");
  }
}

TEST(AiConfigsTest, MoveConfigsAreDrawnAmongThoseWhoseMinimumFractionIsReached) {
  // The draws below are random; a fixed seed makes them the same on each run.
  engine::Random::Seed(3);
  AiMoveConfig move;
  // The two entries differ in their number of stop points, 0 and 1, which is how the draws below
  // tell them apart.
  move.moveConfigs = {MoveConfig{0.0f, {}}, MoveConfig{0.5f, {StopPoint{}}}};
  // A fraction of 0.3 reaches the minimum 0 but not 0.5, so the entry with a stop point must stay
  // out of all twenty draws.
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(move.GetMoveConfig(0.3f).stopPoints.empty());
  bool sawEach[2] = {false, false};
  // At 0.8 both entries qualify. The stop point count of the drawn one, 0 or 1, is used directly
  // as the index, so an entry with two stop points would write past the array.
  for (int i = 0; i < 50; ++i) sawEach[move.GetMoveConfig(0.8f).stopPoints.size()] = true;
  EXPECT_TRUE(sawEach[0] && sawEach[1]);
  // Without an entry at 0, a fraction of 0.25 reaches no minimum, and the draw has nothing to
  // choose from.
  move.moveConfigs = {MoveConfig{0.5f, {}}};
  try {
    move.GetMoveConfig(0.25f);
    FAIL();
  } catch (const AiMoveConfigException& error) {
    EXPECT_STREQ(error.what(), "Move Config for distance fraction (0.25) not found");
  }
}

TEST(AiConfigsTest, MissingConfigsNameTheDifficulty) {
  EXPECT_STREQ(AiConfigException(7).what(), "AiConfig for 7 level is missing.");
}

// The smallest input the reader accepts in these tests, with one entry of difficulty 1 in each
// list. Tests break or extend their own copy, so a field added here also changes what the defaults
// test can observe.
nlohmann::json MinimalContainers() {
  return nlohmann::json::parse(R"({"containers": [{
    "aiConfigs": [{"aiDifficulty": 1}],
    "aiMoveConfigs": [{"aiDifficulty": 1, "moveConfigs": [{"minMoveDistanceFraction": 0,
      "stopPoints": [{"moveFractionsToStop": [0.4, 0.6], "shouldAim": true}]}]}],
    "aiAimConfigs": [{"aiDifficulty": 1, "aimConfigs": [{"minTrajectoryLength": 0, "aimAttempts": [2, 2],
      "aimingTimePerAttempt": [0.1, 0.2], "delayAfterAttempt": [0, 0.1], "angleSpread": 10, "angleSpreadExclude": 2}]}]
  }]})");
}

TEST(AiConfigsTest, AbsentFieldsKeepTheBuiltInDefaults) {
  const auto read = ReadAiConfigsContainers(MinimalContainers(), "test.json");
  ASSERT_EQ(read.containers.size(), 1u);
  const AiConfig& config = read.containers[0]->aiConfigs[0];
  // These spreads are the AI config's own defaults; the 10 and 2 in the JSON belong to the aim
  // config entry and must not show up here.
  EXPECT_EQ(config.AngleSpread(), 5);
  EXPECT_EQ(config.AngleSpreadExclude(), 1);
  EXPECT_FLOAT_EQ(config.StrengthSpread(), 0.07f);
  EXPECT_EQ(config.WeaponSlotsWeights(), (std::vector<float>{1, 1, 1, 1, 2}));
  EXPECT_EQ(config.BoxSlotsWeights(), (std::vector<float>{2}));
  EXPECT_EQ(config.StepLength(), 2);
  EXPECT_EQ(config.PositionWeights().PointAimWeight(), 4);
  EXPECT_EQ(config.PositionWeights().NearEnemyPositionWeight(), -10);
  const auto& aim = read.containers[0]->aiAimConfigs[0];
  // The start delay is absent from the JSON and so comes from the defaults, while the attempts on
  // the next line come from the pair [2, 2].
  EXPECT_FLOAT_EQ(aim.aimStartDelay, 0.7f);
  EXPECT_EQ(aim.aimConfigs[0].aimAttempts.maxValue, 2);
  const auto& stop = read.containers[0]->aiMoveConfigs[0].moveConfigs[0].stopPoints[0];
  EXPECT_FLOAT_EQ(stop.moveFractionsToStop.maxValue, 0.6f);
  EXPECT_TRUE(stop.shouldAim);
}

TEST(AiConfigsTest, ConfigsThatWouldBreakATurnAreRefusedAtLoadNamingFileAndField) {
  // One broken field: where it sits as a JSON pointer, the value put there, and a fragment the
  // error text must contain.
  struct Case {
    const char* pointer;
    nlohmann::json value;
    const char* message;
  };
  // The spread cases show that limits are compared after defaults are filled in: the first sets
  // only an exclusion of 7, and the absent spread counts as its default 5. The second sets 12
  // against the 10 written in the JSON.
  const Case cases[] = {
      {"/containers/0/aiConfigs/0/weaponSlotsWeights", nlohmann::json::array(),
       "containers[0].aiConfigs[0].weaponSlotsWeights is empty"},
      {"/containers/0/aiConfigs/0/boxSlotsWeights", nlohmann::json::array(),
       "containers[0].aiConfigs[0].boxSlotsWeights is empty"},
      {"/containers/0/aiConfigs/0/weightModifiersHealth", nlohmann::json::array(),
       "containers[0].aiConfigs[0].weightModifiersHealth is empty"},
      {"/containers/0/aiConfigs/0/stepLength", 0, "containers[0].aiConfigs[0].stepLength is 0"},
      {"/containers/0/aiConfigs/0/stepLength", -2, "containers[0].aiConfigs[0].stepLength is -2"},
      {"/containers/0/aiConfigs/0/angleSpreadExclude", 7, "containers[0].aiConfigs[0].angleSpread is 5, below"},
      {"/containers/0/aiAimConfigs/0/aimConfigs/0/angleSpreadExclude", 12,
       "containers[0].aiAimConfigs[0].aimConfigs[0].angleSpread is 10, below"},
      {"/containers/0/aiAimConfigs/0/aimConfigs/0/aimAttempts", nlohmann::json::array({3, 2}),
       "containers[0].aiAimConfigs[0].aimConfigs[0].aimAttempts has its minimum 3 above its maximum 2"},
      {"/containers/0/aiMoveConfigs/0/moveConfigs/0/stopPoints/0/moveFractionsToStop", "half",
       "moveFractionsToStop is not a [min, max] pair"},
      {"/containers/0/aiConfigs", nlohmann::json::array(), "containers[0].aiConfigs is missing or empty"},
  };
  for (const Case& c : cases) {
    nlohmann::json json = MinimalContainers();
    // Indexing by JSON pointer creates a missing key and overwrites an existing one, so the same
    // line serves absent fields such as stepLength and present ones such as aimAttempts.
    json[nlohmann::json::json_pointer(c.pointer)] = c.value;
    try {
      ReadAiConfigsContainers(json, "vehicles/ai/test.json");
      // This records a failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.pointer << " was accepted";
    } catch (const engine::ContentError& error) {
      EXPECT_EQ(error.GetSource(), "vehicles/ai/test.json");
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
  // An aim config entry has no defaults.
  nlohmann::json json = MinimalContainers();
  json["containers"][0]["aiAimConfigs"][0]["aimConfigs"][0].erase("angleSpread");
  EXPECT_THROW(ReadAiConfigsContainers(json, "x"), engine::ContentError);
}

TEST(AiConfigsTest, TheGamesContainersLoadWithTwoDifficulties) {
  const auto read =
      LoadAiConfigsContainers(std::filesystem::path(QM_CONTENT_DIR) / "vehicles/ai/ai_configs_containers.json");
  // With no containers the loop below would pass without checking anything.
  ASSERT_FALSE(read.containers.empty());
  for (const auto& container : read.containers) {
    EXPECT_GE(container->aiConfigs.size(), 2u);
    // Since a match must be at or below the difficulty asked for, asking for 1 proves that the
    // move configs reach down to the lowest level.
    EXPECT_NE(GetConfigForDifficulty(container->aiMoveConfigs, 1), nullptr);
    EXPECT_NE(GetConfigForDifficulty(container->aiAimConfigs, 10), nullptr);
  }
}

TEST(AiConfigsTest, AModesOwnSetsAreReadByModeNameAndTheGameGivesNone) {
  const nlohmann::json minimal = MinimalContainers();
  EXPECT_TRUE(ReadAiModeOverrides(minimal, "x").empty()) << "absent: every mode takes the common sets";
  const auto games = engine::ReadContentJson(std::filesystem::path(QM_CONTENT_DIR) / "vehicles/ai/ai_configs_containers.json");
  EXPECT_TRUE(ReadAiModeOverrides(games, "x").empty()) << "unset in the game";

  nlohmann::json json = minimal;
  // An override has the same shape as the whole document, so the minimal one can be nested under a
  // mode's name unchanged.
  json["modeOverrides"]["Campaign"] = minimal;
  const auto read = ReadAiModeOverrides(json, "x");
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(read.begin()->first, settings::GameMode::Campaign);
  EXPECT_EQ(read.begin()->second.containers.size(), minimal["containers"].size());

  struct Bad {
    const char* name;
    nlohmann::json overrides;
    const char* named;
  };
  // Empty containers make the nested set unreadable; the error must still lead back to the mode
  // that holds it.
  nlohmann::json broken = minimal;
  broken["containers"] = nlohmann::json::array();
  // A braced list of string and value pairs becomes a JSON object, so {{"Arcade", minimal}} is an
  // object with the key Arcade. The last case passes an array on purpose.
  const Bad bads[] = {{"an unknown mode", {{"Arcade", minimal}}, "modeOverrides.Arcade"},
                      {"None", {{"None", minimal}}, "modeOverrides.None"},
                      {"a set that does not read", {{"Common", broken}}, "modeOverrides.Common"},
                      {"not an object", nlohmann::json::array(), "modeOverrides"}};
  for (const Bad& bad : bads) {
    // The common sets stay valid in each case, which leaves the overrides as the only reason to
    // refuse the input.
    nlohmann::json text = minimal;
    text["modeOverrides"] = bad.overrides;
    try {
      ReadAiModeOverrides(text, "ai.json");
      ADD_FAILURE() << bad.name << " was read";
    } catch (const engine::ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(bad.named), std::string::npos) << bad.name << ": " << error.what();
    }
  }
}

TEST(AiConfigsTest, DeveloperOverridesWinOverTheFieldsOnlyWhenSet) {
  AiConfig config;
  EXPECT_EQ(config.BoxSlotsWeights(), (std::vector<float>{2}));
  foundation::OverrideDevContentProperties::AiWeaponBoxWeight() = 5.0f;
  foundation::OverrideDevContentProperties::AiPointAimWeight() = 9.0f;
  // The config was built before the override was set, so the accessor must consult the override at
  // each call and not at construction.
  EXPECT_EQ(config.BoxSlotsWeights(), (std::vector<float>{5}));
  EXPECT_EQ(config.PositionWeights().PointAimWeight(), 9);
  // The overrides are static and outlive this test, so leaving them set would change the weights
  // seen by later tests in the same process. The checks above are EXPECTs, which do not return
  // early and skip this reset.
  foundation::OverrideDevContentProperties::ResetForTests();
  EXPECT_EQ(config.PositionWeights().PointAimWeight(), 4);
}

}  // namespace
}  // namespace quillmoor::vehicles
