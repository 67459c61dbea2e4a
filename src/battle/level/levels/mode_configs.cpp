/*
 * Turns each game mode's JSON asset into a typed config object and answers the questions battles
 * ask of it, such as wind, reroll price, tank and soft-currency bonus. LoadModeConfig picks the
 * asset by mode, ReadModeFile fetches its JSON and the file's path, and the FromJson functions
 * fill a config that starts with its in-class defaults. The shared fields go through ReadBase, the
 * mode's own through a Reader. A field that is missing keeps its default, while one that is
 * present but wrong stops the load with a ContentError carrying that path.
 */
#include "battle/level/levels/mode_configs.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/format.h"
#include "engine/core/random.h"
#include "engine/core/type_enum.h"
#include "engine/scene/serialization.h"

namespace quillmoor::level {

namespace {

// Reads named fields of one JSON object into variables that already hold their defaults. It keeps
// a reference to the JSON, so the object must outlive the reader; the source text is its own copy
// and leads each error.
class Reader {
 public:
  Reader(const nlohmann::json& json, std::string source) : json_(json), source_(std::move(source)) {
    if (!json_.is_object()) throw engine::ContentError(source_, "expected an object");
  }
  // Reads as long long and checks the range before narrowing to int, so the range is judged on the
  // number as written. A fraction such as 2.5 is refused, not rounded.
  void Int(const char* name, int& field, const engine::ValueRange& range = engine::kAnyFinite) const {
    const auto* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_number_integer()) Fail(name, "expected a whole number");
    const auto number = value->get<long long>();
    Check(name, static_cast<double>(number), range);
    field = static_cast<int>(number);
  }
  void Float(const char* name, float& field, const engine::ValueRange& range) const {
    const auto* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_number()) Fail(name, "expected a number");
    Check(name, value->get<double>(), range);
    field = value->get<float>();
  }
  void Text(const char* name, std::string& field) const {
    const auto* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_string()) Fail(name, "expected a text");
    field = value->get<std::string>();
  }
  // A list that is present replaces the default whole, so an empty one leaves the field empty.
  template <class T>
  void List(const char* name, std::vector<T>& field, const engine::ValueRange& range) const {
    const auto* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_array()) Fail(name, "expected a list");
    field.clear();
    for (std::size_t i = 0; i < value->size(); ++i) {
      const auto& item = (*value)[i];
      // The index goes into the error's field name: a bad second price is reported as
      // "rerollCosts[1]".
      const std::string path = std::string(name) + "[" + std::to_string(i) + "]";
      // Whole numbers pass for a float list, but an int list refuses fractions.
      if (!item.is_number() || (std::is_integral_v<T> && !item.is_number_integer()))
        Fail(path, "expected a number");
      Check(path, item.get<double>(), range);
      field.push_back(item.get<T>());
    }
  }

 private:
  // An explicit null counts as missing, so both leave the caller's default untouched.
  const nlohmann::json* Find(const char* name) const {
    const auto found = json_.find(name);
    return found == json_.end() || found->is_null() ? nullptr : &*found;
  }
  [[noreturn]] void Fail(const std::string& field, const std::string& message) const {
    throw engine::ContentError(source_, field + ": " + message);
  }
  // An empty problem text means the value is within the range.
  void Check(const std::string& field, double value, const engine::ValueRange& range) const {
    if (const auto problem = engine::RangeProblem(value, range); !problem.empty()) Fail(field, problem);
  }

  const nlohmann::json& json_;
  std::string source_;
};

// Hands the path back through source, because the caller needs it again for errors found while
// reading the fields.
nlohmann::json ReadModeFile(const char* name, std::string& source) {
  const auto file = engine::ResolveContentFile("modes", name);
  source = file.string();
  return engine::ReadContentJson(file);
}

}  // namespace

GameModeException::GameModeException(GameMode targetMode, const std::string& message)
    : std::runtime_error(engine::Format("{0}: {1}", engine::EnumToString(targetMode), message)), mode_(targetMode) {}

// The index counts from 0: with costs {10, 20}, 0 gives 10, 1 gives 20, and 2 or -1 throws.
int TanksRerollSettings::GetRerollCost(int currentReroll) const {
  if (currentReroll < 0 || currentReroll >= RerollCount())
    throw CompetitionException(engine::Format("Cost for reroll {0} not found", currentReroll));
  return rerollCosts[static_cast<std::size_t>(currentReroll)];
}

// The strict comparison makes the ends exact for draws 0 to 99: 0.25 gives 25 > draw, true for the
// 25 draws 0 to 24; 0 is never windy and 1 is windy even at 99.
bool BaseModeConfig::HasWindForDraw(float windProbability, int draw) {
  return windProbability * 100.0f > static_cast<float>(draw);
}

bool BaseModeConfig::HasWind() const { return HasWindForDraw(windProbability, engine::Random::Range(0, 100)); }

void BaseModeConfig::ReadBase(const nlohmann::json& json, const std::string& source) {
  const Reader reader(json, source);
  reader.Int("unlockBattlesCount", unlockBattlesCount, engine::kNonNegative);
  reader.Float("windProbability", windProbability, engine::kUnitInterval);
}

CommonModeConfig CommonModeConfig::Load() {
  std::string source;
  const auto json = ReadModeFile("common_mode_config", source);
  return FromJson(json, source);
}

CommonModeConfig CommonModeConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  CommonModeConfig config;
  config.ReadBase(json, source);
  return config;
}

PlainModeConfig PlainModeConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  PlainModeConfig config;
  config.ReadBase(json, source);
  return config;
}

CompetitionModeConfig CompetitionModeConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  CompetitionModeConfig config;
  config.ReadBase(json, source);
  const Reader reader(json, source);
  reader.Int("revivalsCount", config.revivalsCount, engine::kNonNegative);
  reader.Int("turnDurationSeconds", config.turnDurationSeconds, engine::AtLeast(1));
  // A missing or null section keeps the defaults. One of another kind than an object fails in the
  // Reader's constructor, with the section's name added to the source.
  if (const auto found = json.find("rerollSettings"); found != json.end() && !found->is_null()) {
    const Reader reroll(*found, source + ": rerollSettings");
    reroll.List("rerollCosts", config.rerollSettings.rerollCosts, engine::kNonNegative);
  }
  // The section is nested in the JSON only; its value lands directly in the config.
  if (const auto found = json.find("matchmakingConfig"); found != json.end() && !found->is_null()) {
    const Reader matchmaking(*found, source + ": matchmakingConfig");
    matchmaking.Int("defaultWavesCount", config.defaultWavesCount, engine::AtLeast(1));
  }
  return config;
}

// The config comes back through the base type, so a caller needing a mode's own fields has to
// cast. A new mode needs a case here, or it ends in the exception.
std::unique_ptr<BaseModeConfig> LoadModeConfig(GameMode mode) {
  std::string source;
  switch (mode) {
    case GameMode::Common: return std::make_unique<CommonModeConfig>(CommonModeConfig::Load());
    case GameMode::RandomInsanity:
      return std::make_unique<RandomInsanityModeConfig>(RandomInsanityModeConfig::Load());
    case GameMode::Campaign: {
      const auto json = ReadModeFile("campaign_mode_config", source);
      return std::make_unique<PlainModeConfig>(PlainModeConfig::FromJson(json, source));
    }
    case GameMode::VersusFriend: {
      const auto json = ReadModeFile("versus_friend_mode_config", source);
      return std::make_unique<PlainModeConfig>(PlainModeConfig::FromJson(json, source));
    }
    case GameMode::Competition: {
      const auto json = ReadModeFile("competition_mode_config", source);
      return std::make_unique<CompetitionModeConfig>(CompetitionModeConfig::FromJson(json, source));
    }
    default: throw GameModeException(mode, "No mode config");
  }
}

RandomInsanityModeConfig RandomInsanityModeConfig::Load() {
  std::string source;
  const auto json = ReadModeFile("random_insanity_mode_config", source);
  return FromJson(json, source);
}

RandomInsanityModeConfig RandomInsanityModeConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  RandomInsanityModeConfig config;
  config.ReadBase(json, source);
  const Reader reader(json, source);
  reader.Int("referenceTankWeaponCount", config.referenceTankWeaponCount, engine::AtLeast(1));
  reader.Text("playerTankId", config.playerTankId);
  reader.Text("aiTankId", config.aiTankId);
  reader.Int("defaultTankLevel", config.defaultTankLevel, engine::AtLeast(1));
  reader.Int("defaultCommanderLevel", config.defaultCommanderLevel, engine::AtLeast(1));
  reader.Int("defaultTankPromotion", config.defaultTankPromotion, engine::kNonNegative);
  reader.Text("vehiclesSpawnConfig", config.vehiclesSpawnConfig);
  // Runs on the default too when the field is missing, so the default must itself be a valid
  // content name.
  if (!engine::IsContentName(config.vehiclesSpawnConfig))
    throw engine::ContentError(source, "vehiclesSpawnConfig: not a content name");
  reader.List("boxWeaponsAppearProbabilities", config.boxWeaponsAppearProbabilities, engine::kUnitInterval);
  reader.List("straightWeaponsAppearProbabilities", config.straightWeaponsAppearProbabilities, engine::kUnitInterval);
  reader.List("winSoftCurrencyBonus", config.winSoftCurrencyBonus, engine::kNonNegative);
  reader.List("loseSoftCurrencyBonus", config.loseSoftCurrencyBonus, engine::kNonNegative);
  reader.Int("aiDifficultyMin", config.aiDifficultyMin, engine::kNonNegative);
  reader.Int("aiDifficultyMax", config.aiDifficultyMax, engine::kNonNegative);
  // Compared only after both are read, since either may still be its default: a file giving only a
  // minimum of 5 fails against the default maximum of 1.
  if (config.aiDifficultyMin > config.aiDifficultyMax)
    throw engine::ContentError(source, "aiDifficultyMin: is above aiDifficultyMax");
  // The two impacts take no range of their own, so they may be negative and lower the difficulty
  // value.
  reader.Int("winAiDifficultyImpact", config.winAiDifficultyImpact);
  reader.Int("loseAiDifficultyImpact", config.loseAiDifficultyImpact);
  reader.Int("loseStreakForResetDifficulty", config.loseStreakForResetDifficulty, engine::kNonNegative);
  return config;
}

// Returns a reference into this config, valid only while the config lives and the id is unchanged.
const std::string& RandomInsanityModeConfig::GetTankId(TeamType team) const {
  switch (team) {
    case TeamType::Right: return aiTankId;
    case TeamType::Left: return playerTankId;
    default:
      throw GameModeException(GameMode::RandomInsanity,
                              engine::Format("Wrong acting team : {0}", engine::EnumToString(team)));
  }
}

// A draw pays from the lose list. Exit returns before the list is looked at, so it gives 0 even
// when both lists are empty.
int RandomInsanityModeConfig::TryGetSoftCurrencyBonus(LevelResultType levelResult, int currentRank) const {
  const std::vector<int>* list = nullptr;
  switch (levelResult) {
    case LevelResultType::Fail:
    case LevelResultType::Draw: list = &loseSoftCurrencyBonus; break;
    case LevelResultType::Success: list = &winSoftCurrencyBonus; break;
    case LevelResultType::Exit: return 0;
    default:
      throw GameModeException(GameMode::RandomInsanity, engine::Format("Unexpected level result passed: {0}",
                                                                       engine::EnumToString(levelResult)));
  }
  // Must come before the clamp: an empty list would make last -1, and std::clamp needs its lower
  // bound not above its upper one.
  if (list->empty()) throw GameModeException(GameMode::RandomInsanity, "Soft currency bonus list is empty");
  const int last = static_cast<int>(list->size()) - 1;
  // Ranks past the end earn the last entry: with {10, 20, 30}, rank 7 gives 30 and rank -1 gives
  // 10.
  return (*list)[static_cast<std::size_t>(std::clamp(currentRank, 0, last))];
}

// Built on the first call and kept, so changes to the config's fields after that don't show in the
// result. Copying the config copies the kept parameters as well.
const RandomInsanityAiDifficultyParameters& RandomInsanityModeConfig::AiDifficultyParameters() const {
  if (!ai_difficulty_parameters_)
    ai_difficulty_parameters_ = RandomInsanityAiDifficultyParameters{
        playerTankId,          aiDifficultyMin,        aiDifficultyMax, winAiDifficultyImpact, loseAiDifficultyImpact,
        loseStreakForResetDifficulty};
  return *ai_difficulty_parameters_;
}

}  // namespace quillmoor::level
