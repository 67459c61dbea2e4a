/*
 * Turns two matchmaking content files into typed settings and answers the look-ups on them. Both
 * loaders read through one field reader that throws at the first bad value, so a config comes back
 * complete or not at all. The matchmaking part then answers by position in a list, by the first
 * upper bound that admits a value, or by exact match, while the spawn part searches by team and
 * then by layout size. Look-ups change nothing and depend on the order of the entries in the file.
 */
#include "teams/matchmaking/matchmaking_config.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"
#include "engine/core/format.h"
#include "engine/core/type_enum.h"
#include "engine/scene/serialization.h"
#include "foundation/utils/list_extensions.h"
#include "teams/matchmaking/matchmaking_data.h"

namespace quillmoor::teams {

namespace {

// Reads the fields of one content file; every failure names the file and the field's path.
class Fields {
 public:
  explicit Fields(std::string source) : source_(std::move(source)) {}

  // Never returns, which lets callers use a value straight after the check that guards it, such as
  // dereferencing a parsed team. A path of winRatesImpact[2].rate.min gives the message
  // "winRatesImpact[2].rate.min: expected a number".
  [[noreturn]] void Fail(const std::string& path, const std::string& message) const {
    throw engine::ContentError(source_, path + ": " + message);
  }

  // Returns a reference into the parsed document, so the JSON must outlive the result. A key whose
  // value is null counts as present here and fails later in the typed reader.
  const nlohmann::json& Member(const nlohmann::json& object, const std::string& path, const char* name) const {
    if (!object.is_object()) Fail(path, "expected an object");
    const auto found = object.find(name);
    if (found == object.end()) Fail(Join(path, name), "missing");
    return *found;
  }
  const nlohmann::json* Optional(const nlohmann::json& object, const char* name) const {
    const auto found = object.find(name);
    return found == object.end() || found->is_null() ? nullptr : &*found;
  }

  float Float(const nlohmann::json& value, const std::string& path, const engine::ValueRange& range) const {
    if (!value.is_number()) Fail(path, "expected a number");
    const double number = value.get<double>();
    if (const auto problem = engine::RangeProblem(number, range); !problem.empty()) Fail(path, problem);
    return static_cast<float>(number);
  }
  int Int(const nlohmann::json& value, const std::string& path, const engine::ValueRange& range) const {
    if (!value.is_number_integer()) Fail(path, "expected a whole number");
    const auto number = value.get<std::int64_t>();
    // Must come before the cast at the end, which would otherwise turn a number too large for int,
    // such as 3000000000, into a different one.
    if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
      Fail(path, "is out of the whole-number range");
    if (const auto problem = engine::RangeProblem(static_cast<double>(number), range); !problem.empty())
      Fail(path, problem);
    return static_cast<int>(number);
  }
  const nlohmann::json& Array(const nlohmann::json& value, const std::string& path) const {
    if (!value.is_array()) Fail(path, "expected a list");
    return value;
  }

  // The braces evaluate left to right, so a bad min is reported before a bad max. Equal bounds
  // pass and give a fixed value. Later sums and clamps rely on the order checked here.
  FloatRange Floats(const nlohmann::json& object, const std::string& path, const engine::ValueRange& range) const {
    FloatRange result{Float(Member(object, path, "min"), Join(path, "min"), range),
                      Float(Member(object, path, "max"), Join(path, "max"), range)};
    if (result.Min > result.Max) Fail(path, "min is above max");
    return result;
  }
  IntRange Ints(const nlohmann::json& object, const std::string& path, const engine::ValueRange& range) const {
    IntRange result{Int(Member(object, path, "min"), Join(path, "min"), range),
                    Int(Member(object, path, "max"), Join(path, "max"), range)};
    if (result.Min > result.Max) Fail(path, "min is above max");
    return result;
  }
  ImpactData Impact(const nlohmann::json& object, const std::string& path) const {
    const std::string rangePath = Join(path, "presetRangeImpact");
    return ImpactData{Floats(Member(object, path, "presetRangeImpact"), rangePath, engine::kAnyFinite),
                      Int(Member(object, path, "aiLevelImpact"), Join(path, "aiLevelImpact"), engine::kAnyFinite)};
  }

  static std::string Join(const std::string& path, const std::string& name) {
    return path.empty() ? name : path + "." + name;
  }
  static std::string Item(const std::string& path, std::size_t index) {
    return path + "[" + std::to_string(index) + "]";
  }

 private:
  std::string source_;
};

// Clamps the index into the list: with 5 entries, 7 reads entry 4 and -2 reads entry 0. The empty
// check has to come first, since last would be -1 and std::clamp needs a lower bound not above the
// upper one. The reference points into the config's own list and lives no longer than it.
template <class T>
const T& Positional(const std::vector<T>& list, int index, const char* listName) {
  if (list.empty()) throw MatchmakingException(std::string("Matchmaking config list is empty: ") + listName);
  const int last = static_cast<int>(list.size()) - 1;
  return list[static_cast<std::size_t>(std::clamp(index, 0, last))];
}

// The position in the file becomes the look-up index, so inserting an entry shifts the rank or
// streak of those after it.
std::vector<ImpactData> ReadImpacts(const Fields& fields, const nlohmann::json& json, const char* name) {
  std::vector<ImpactData> impacts;
  const auto& list = fields.Array(fields.Member(json, "", name), name);
  for (std::size_t i = 0; i < list.size(); ++i) impacts.push_back(fields.Impact(list[i], Fields::Item(name, i)));
  return impacts;
}

}  // namespace

MatchmakingConfig MatchmakingConfig::Load() {
  const auto file = engine::ResolveContentFile("matchmaking", kContentName);
  return FromJson(engine::ReadContentJson(file), file.string());
}

// Reads field by field and stops at the first failure. The lists must be present but may be empty;
// an empty one shows only when a look-up needs it. Keys not read here are ignored.
MatchmakingConfig MatchmakingConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  const Fields fields(source);
  MatchmakingConfig config;
  if (!json.is_object()) fields.Fail("", "expected an object");
  config.basePresetsRange = fields.Floats(fields.Member(json, "", "basePresetsRange"), "basePresetsRange",
                                          engine::kNonNegative);
  config.ranksImpact = ReadImpacts(fields, json, "ranksImpact");
  config.winStreaksImpact = ReadImpacts(fields, json, "winStreaksImpact");
  config.loseStreaksImpact = ReadImpacts(fields, json, "loseStreaksImpact");
  const auto& rates = fields.Array(fields.Member(json, "", "winRatesImpact"), "winRatesImpact");
  // File order is kept, not sorted, and WinRateEntry depends on it: the entries have to ascend by
  // the maximum of their rate.
  for (std::size_t i = 0; i < rates.size(); ++i) {
    const std::string path = Fields::Item("winRatesImpact", i);
    config.winRatesImpact.push_back(
        {fields.Floats(fields.Member(rates[i], path, "rate"), path + ".rate", engine::kUnitInterval),
         fields.Impact(rates[i], path)});
  }
  const auto& intro = fields.Array(fields.Member(json, "", "introBattlePresetsImpact"), "introBattlePresetsImpact");
  for (std::size_t i = 0; i < intro.size(); ++i) {
    const std::string path = Fields::Item("introBattlePresetsImpact", i);
    config.introBattlePresetsImpact.push_back(
        {fields.Ints(fields.Member(intro[i], path, "battleRange"), path + ".battleRange", engine::kNonNegative),
         fields.Impact(intro[i], path)});
  }
  const auto& unlock = fields.Array(fields.Member(json, "", "tankUnlockImpactData"), "tankUnlockImpactData");
  for (std::size_t i = 0; i < unlock.size(); ++i) {
    const std::string path = Fields::Item("tankUnlockImpactData", i);
    config.tankUnlockImpactData.push_back(
        fields.Floats(fields.Member(unlock[i], path, "impact"), path + ".impact", engine::kAnyFinite));
  }
  // These two fields may be left out or null; the defaults of the class, a delta of 1 and levels 1
  // to 15, then stay in force.
  if (const auto* delta = fields.Optional(json, "maxPlayerRankDelta"))
    config.maxPlayerRankDelta = fields.Int(*delta, "maxPlayerRankDelta", engine::kNonNegative);
  if (const auto* range = fields.Optional(json, "aiLevelRange"))
    config.aiLevelRange = fields.Ints(*range, "aiLevelRange", engine::kNonNegative);
  const auto& ranks = fields.Array(fields.Member(json, "", "ranksByAiLevel"), "ranksByAiLevel");
  for (std::size_t i = 0; i < ranks.size(); ++i) {
    const std::string path = Fields::Item("ranksByAiLevel", i);
    config.ranksByAiLevel.push_back(
        {fields.Int(fields.Member(ranks[i], path, "aiLevel"), path + ".aiLevel", engine::kNonNegative),
         fields.Int(fields.Member(ranks[i], path, "rank"), path + ".rank", engine::kNonNegative)});
  }
  return config;
}

// Takes the largest maximum and not the last entry's, so the order of the list doesn't matter.
// Ranges 1-1, 2-3 and 4-5 give 5, and a battle number above the result makes IntroBattleEntry
// throw.
int MatchmakingConfig::IntroBattlesCount() const {
  int count = 0;
  for (const auto& entry : introBattlePresetsImpact) count = std::max(count, entry.BattleRange.Max);
  return count;
}

FloatRange MatchmakingConfig::GetRankPresetRangeImpact(int rank) const {
  return Positional(ranksImpact, rank, "ranksImpact").PresetRangeImpact;
}
int MatchmakingConfig::GetRankAiLevelImpact(int rank) const {
  return Positional(ranksImpact, rank, "ranksImpact").AiLevelImpact;
}
FloatRange MatchmakingConfig::GetWinStreakPresetRangeImpact(int winStreak) const {
  return Positional(winStreaksImpact, winStreak, "winStreaksImpact").PresetRangeImpact;
}
int MatchmakingConfig::GetWinStreakAiLevelImpact(int winStreak) const {
  return Positional(winStreaksImpact, winStreak, "winStreaksImpact").AiLevelImpact;
}
FloatRange MatchmakingConfig::GetLoseStreakPresetRangeImpact(int loseStreak) const {
  return Positional(loseStreaksImpact, loseStreak, "loseStreaksImpact").PresetRangeImpact;
}
int MatchmakingConfig::GetLoseStreakAiLevelImpact(int loseStreak) const {
  return Positional(loseStreaksImpact, loseStreak, "loseStreaksImpact").AiLevelImpact;
}
FloatRange MatchmakingConfig::GetTankUnlockImpact(int playedBattleCount) const {
  return Positional(tankUnlockImpactData, playedBattleCount, "tankUnlockImpactData");
}

const ImpactDataByRate& MatchmakingConfig::WinRateEntry(float winRate) const {
  // NaN compares false with every maximum and would slip through to the last entry, so it is
  // turned away here. The empty check protects the back() call below.
  if (winRatesImpact.empty() || std::isnan(winRate))
    throw MatchmakingException(engine::Format("Couldn't find matching win rate: {0}", winRate));
  for (const auto& entry : winRatesImpact)
    if (winRate <= entry.Rate.Max) return entry;
  return winRatesImpact.back();
}
FloatRange MatchmakingConfig::GetWinRatePresetRangeImpact(float winRate) const {
  return WinRateEntry(winRate).Impact.PresetRangeImpact;
}
int MatchmakingConfig::GetWinRateAiLevelImpact(float winRate) const { return WinRateEntry(winRate).Impact.AiLevelImpact; }

// Unlike the win rate look-up, nothing catches a number past the end. With ranges 1-1 and 2-3,
// battle 2 gets the second entry and battle 4 throws, so callers need to stay within
// IntroBattlesCount.
const ImpactDataByBattleRange& MatchmakingConfig::IntroBattleEntry(int battleNumber) const {
  for (const auto& entry : introBattlePresetsImpact)
    if (entry.BattleRange.Max >= battleNumber) return entry;
  throw MatchmakingException(engine::Format("Couldn't find matching battle: {0}", battleNumber));
}
FloatRange MatchmakingConfig::GetIntroBattlePresetRange(int currentBattleNumber) const {
  return IntroBattleEntry(currentBattleNumber).Impact.PresetRangeImpact;
}
int MatchmakingConfig::GetIntroBattleAiLevel(int currentBattleNumber) const {
  return IntroBattleEntry(currentBattleNumber).Impact.AiLevelImpact;
}

// Matches exactly, with no clamping and no nearest level, so a level passed in needs its own
// entry. When a level is listed twice, the first entry wins.
int MatchmakingConfig::GetRankByAiLevel(int aiLevel) const {
  for (const auto& entry : ranksByAiLevel)
    if (entry.AiLevel == aiLevel) return entry.Rank;
  throw MatchmakingException(engine::Format("Couldn't find rank by ai level: {0}", aiLevel));
}

// --- spawn layouts ---

VehiclesSpawnConfig VehiclesSpawnConfig::Load() {
  const auto file = engine::ResolveContentFile("matchmaking", kContentName);
  return FromJson(engine::ReadContentJson(file), file.string());
}

// The key spawnTransforms appears at three nested depths: the list of teams, each team's list of
// layouts, and each layout's list of vehicles. A layout's size isn't stored; the number of
// vehicles in it is what GetTransformsByTeamSize matches on.
VehiclesSpawnConfig VehiclesSpawnConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  const Fields fields(source);
  VehiclesSpawnConfig config;
  const auto& teams = fields.Array(fields.Member(json, "", "spawnTransforms"), "spawnTransforms");
  for (std::size_t t = 0; t < teams.size(); ++t) {
    const std::string teamPath = Fields::Item("spawnTransforms", t);
    TeamSpawnTransforms entry;
    const auto& team = fields.Member(teams[t], teamPath, "team");
    // A value that isn't a string becomes nullopt and ends in the same message as an unknown name.
    // None is refused separately because it is a member of the enum but not a side.
    const auto teamType = team.is_string() ? engine::EnumTryParse<TeamType>(team.get<std::string>()) : std::nullopt;
    if (!teamType || *teamType == TeamType::None) fields.Fail(teamPath + ".team", "expected \"Left\" or \"Right\"");
    entry.team = *teamType;
    const auto& layouts = fields.Array(fields.Member(teams[t], teamPath, "spawnTransforms"), teamPath + ".spawnTransforms");
    for (std::size_t l = 0; l < layouts.size(); ++l) {
      const std::string layoutPath = Fields::Item(teamPath + ".spawnTransforms", l);
      const auto& transforms = fields.Array(fields.Member(layouts[l], layoutPath, "spawnTransforms"),
                                            layoutPath + ".spawnTransforms");
      std::vector<VehicleSpawnTransform> layout;
      for (std::size_t i = 0; i < transforms.size(); ++i) {
        const std::string path = Fields::Item(layoutPath + ".spawnTransforms", i);
        VehicleSpawnTransform transform;
        transform.position = fields.Float(fields.Member(transforms[i], path, "position"), path + ".position",
                                          engine::kUnitInterval);
        const auto& direction = fields.Member(transforms[i], path, "direction");
        const auto facing = direction.is_string()
                                ? engine::EnumTryParse<vehicles::VehicleDirection>(direction.get<std::string>())
                                : std::nullopt;
        if (!facing) fields.Fail(path + ".direction", "expected \"Left\" or \"Right\"");
        transform.direction = *facing;
        layout.push_back(transform);
      }
      entry.layouts.push_back(std::move(layout));
    }
    config.spawnTransforms.push_back(std::move(entry));
  }
  return config;
}

// Returns a copy, so shuffling leaves the config's own order untouched. With layouts of 1, 3 and 5
// vehicles, size 3 gets the second layout and size 2 throws.
std::vector<VehicleSpawnTransform> VehiclesSpawnConfig::GetTransformsByTeamSize(TeamType team, int teamSize,
                                                                                 bool shuffle) const {
  for (const auto& entry : spawnTransforms) {
    if (entry.team != team) continue;
    for (const auto& layout : entry.layouts) {
      if (static_cast<int>(layout.size()) != teamSize) continue;
      return shuffle ? foundation::ListExtensions::GetShuffled(layout) : layout;
    }
    // Ends the search at the team's first entry, so a layout present only in a second entry for
    // the same team is not found and the exception follows.
    break;
  }
  throw MatchmakingException(engine::Format("No spawn layout of {0} vehicles for team {1}", teamSize,
                                            engine::EnumToString(team)));
}

std::vector<TeamType> VehiclesSpawnConfig::Teams() const {
  std::vector<TeamType> teams;
  for (const auto& entry : spawnTransforms) teams.push_back(entry.team);
  return teams;
}

// Needs a one-vehicle layout for each team in the config; one team without it throws and no map is
// returned.
std::map<TeamType, VehicleSpawnTransform> VehiclesSpawnConfig::Transforms1to1() const {
  std::map<TeamType, VehicleSpawnTransform> transforms;
  for (const auto team : Teams()) {
    if (transforms.contains(team)) continue;
    transforms.emplace(team, GetTransformsByTeamSize(team, 1, false).front());
  }
  return transforms;
}

}  // namespace quillmoor::teams
