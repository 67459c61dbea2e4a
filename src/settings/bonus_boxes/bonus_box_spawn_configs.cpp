/*
 * Creates spawn configs from JSON, tests whether they fit the present tank positions and computes
 * where their box would drop. The converter maps the "Type" text to a class, and the new object
 * then reads its own members. Both classes created here choose a starting point and a direction
 * along x, then move by the distance DrawOffset returns. That draw is remembered in the shared
 * offset helper, so GetTargetPosition affects later draws although it is const, while
 * TestAvailability changes nothing and can be repeated.
 */
#include "settings/bonus_boxes/bonus_box_spawn_configs.h"

#include <cmath>
#include <stdexcept>

#include "engine/core/random.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::settings {
namespace {

// The sign of a difference; 0 counts as positive.
float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

// Leaves `offset` untouched when it returns false. The key is the config's address, so two configs
// with equal values have separate memories.
bool BonusBoxTargetTankOffsetHelper::TryGetOffset(const BonusBoxBaseSpawnConfig* config, float& offset) const {
  if (deinitialized_) throw BonusBoxException("Can't get offset");
  const auto found = targetTankOffsetsByConfig_.find(config);
  if (found == targetTankOffsetsByConfig_.end()) return false;
  offset = found->second;
  return true;
}

void BonusBoxTargetTankOffsetHelper::Add(const BonusBoxBaseSpawnConfig* config, float offset) {
  if (deinitialized_) throw BonusBoxException("Can't replace offset");
  targetTankOffsetsByConfig_.insert_or_assign(config, offset);
}

// Nothing sets the flag back, so a helper cannot be used again and the next battle needs a new
// one.
void BonusBoxTargetTankOffsetHelper::Deinitialize() {
  targetTankOffsetsByConfig_.clear();
  deinitialized_ = true;
}

std::string BonusBoxBaseSpawnConfig::GetExceptionMessage(std::string_view typeName, std::string_view memberName) {
  return "Member '" + std::string(memberName) + "' was not set for " + std::string(typeName);
}

void BonusBoxTargetTankSpawnConfig::ReadJson(const SettingsReader& reader) {
  reader.Member("Weight", WeightJson, engine::kNonNegative);
  reader.Member("TargetTankRandomOffsetMin", TargetTankRandomOffsetMinJson);
  reader.Member("TargetTankRandomOffsetMax", TargetTankRandomOffsetMaxJson);
  // Compares the two members just read, so it has to come after both of them.
  reader.Ordered("TargetTankRandomOffsetMin", TargetTankRandomOffsetMinJson, "TargetTankRandomOffsetMax",
                 TargetTankRandomOffsetMaxJson);
  reader.Member("MinDistanceBetween", MinDistanceBetweenJson, engine::kNonNegative);
}

// Draws from the config's own range first, and draws again with an upper end of 25 if the last
// offset was above 30. With a range of 10 to 40, a remembered 35 leads to a draw between 10 and
// 25. That result replaces the 35, so the draw after it has the full range again. A remembered
// offset of exactly 30 does not count as far.
float BonusBoxTargetTankSpawnConfig::DrawOffset(const BonusBoxSpawnHelperData& helperData) const {
  if (helperData.TankOffsetHelper == nullptr) {
    throw std::invalid_argument("BonusBoxSpawnHelperData.TankOffsetHelper is not set");
  }
  BonusBoxTargetTankOffsetHelper& helper = *helperData.TankOffsetHelper;
  float range = engine::Random::Range(TargetTankRandomOffsetMin(), TargetTankRandomOffsetMax());
  float last = 0.0f;
  // A minimum above the cap gives a reversed range: the draw then lies between the cap and the
  // minimum, still nearer than the far drop before it.
  if (helper.TryGetOffset(this, last) && last > BonusBoxTargetTankOffsetHelper::MaxAvailableOffset) {
    range = engine::Random::Range(TargetTankRandomOffsetMin(), BonusBoxTargetTankOffsetHelper::NextMaxAvailableOffset);
  }
  helper.Add(this, range);
  LogOffset(range);
  return range;
}

// Equality is enough: with the acting tank's rightmost x at 10 and the opponent's leftmost at 50
// the gap is 40, which satisfies a minimum of 40.
bool BetweenTanksSpawnConfig::TestAvailability(const BonusBoxSpawnHelperData& helperData) const {
  const float gap = std::fabs(helperData.OpponentTankMinPosition.x - helperData.ActingTankMaxPosition.x);
  return MinDistanceBetween() <= gap;
}

// The sign points from the acting tank to the opponent, so the opponent's branch subtracts it to
// come back towards the acting tank. With x at 10 and 50 and a draw of 15, the box drops at 25
// when measured from the acting tank and at 35 when measured from the opponent. The y is that of
// the starting point, not of the ground at the drop.
engine::Vector2 BetweenTanksSpawnConfig::GetTargetPosition(const BonusBoxSpawnHelperData& helperData) const {
  const float sign = Sign(helperData.OpponentTankMinPosition.x - helperData.ActingTankMaxPosition.x);
  const float range = DrawOffset(helperData);
  if (TargetActingTank()) {
    const engine::Vector2 start = helperData.ActingTankMaxPosition;
    return {start.x + sign * range, start.y};
  }
  const engine::Vector2 start = helperData.OpponentTankMinPosition;
  return {start.x - sign * range, start.y};
}

void BetweenTanksSpawnConfig::ReadJson(const SettingsReader& reader) {
  BonusBoxTargetTankSpawnConfig::ReadJson(reader);
  reader.Member("TargetActingTank", TargetActingTankJson);
}

void BetweenTanksSpawnConfig::LogOffset(float range) const {
  framework::CustomDebug::LogFormat("SELECTED - RANGE - FROM - CONFIG - {0} - USING - ACTING-TANK - {1} - IS : {2}",
                                    TypeName(), TargetActingTank(), range);
}

// Each distance starts at the tank's side facing that border, and the smaller one decides. With 12
// to the left, 30 to the right and a minimum of 15, the config is unavailable.
bool BonusBoxNearEdgeSpawnConfig::TestAvailability(const BonusBoxSpawnHelperData& helperData) const {
  const float toLeft = std::fabs(helperData.ActingTankMinPosition.x - helperData.LeftBorderPositionX);
  const float toRight = std::fabs(helperData.ActingTankMaxPosition.x - helperData.RightBorderPositionX);
  return std::fmin(toLeft, toRight) >= MinDistanceBetween();
}

// Goes towards the nearer border; equal distances go right because the comparison is strict. With
// borders at 0 and 100 and a tank from 20 to 30, the left distance 20 beats 70, so a draw of 5
// puts the box at x 15.
engine::Vector2 BonusBoxNearEdgeSpawnConfig::GetTargetPosition(const BonusBoxSpawnHelperData& helperData) const {
  const float toLeft = std::fabs(helperData.ActingTankMinPosition.x - helperData.LeftBorderPositionX);
  const float toRight = std::fabs(helperData.ActingTankMaxPosition.x - helperData.RightBorderPositionX);
  engine::Vector2 start;
  float sign;
  if (toLeft < toRight) {
    start = helperData.ActingTankMinPosition;
    sign = Sign(helperData.LeftBorderPositionX - start.x);
  } else {
    start = helperData.ActingTankMaxPosition;
    sign = Sign(helperData.RightBorderPositionX - start.x);
  }
  const float range = DrawOffset(helperData);
  return {start.x + sign * range, start.y};
}

void BonusBoxNearEdgeSpawnConfig::LogOffset(float range) const {
  framework::CustomDebug::LogFormat("SELECTED - RANGE - FROM - CONFIG - {0} - IS : {1}", TypeName(), range);
}

std::shared_ptr<BonusBoxBaseSpawnConfig> BonusBoxSpawnSettingsConverter::ReadJson(const nlohmann::json& element,
                                                                                  const std::string& path) {
  // For an element that is not an object the first test below already decides, so this iterator is
  // never dereferenced.
  const auto type = element.is_object() ? element.find(TypeKey) : element.end();
  if (!element.is_object() || type == element.end() || type->is_null()) {
    throw ExternalSettingsException("Passed bonus box spawn config is null or has no type set");
  }
  // A "Type" that is not a string is turned into its JSON text, so a number such as 5 ends in the
  // unknown type error, which quotes it, rather than in a conversion error of the JSON library.
  const std::string typeText = type->is_string() ? type->get<std::string>() : type->dump();
  std::shared_ptr<BonusBoxBaseSpawnConfig> config;
  // Both texts create the same class. The tank to measure from comes from the element's
  // "TargetActingTank" member, not from the text matched here.
  if (typeText == BonusBoxSpawnConfigTypes::BetweenTanksTargetActingType ||
      typeText == BonusBoxSpawnConfigTypes::BetweenTanksTargetOpponentType) {
    config = std::make_shared<BetweenTanksSpawnConfig>();
  } else if (typeText == BonusBoxSpawnConfigTypes::BetweenTankAndEdgeType) {
    config = std::make_shared<BonusBoxNearEdgeSpawnConfig>();
  } else {
    throw ExternalSettingsException("Unknown bonus box setting type '" + typeText + "'");
  }
  config->ReadJson(SettingsReader(element, path));
  return config;
}

void BonusBoxSpawnSettingsConverter::WriteJson(const BonusBoxBaseSpawnConfig&) {
  throw std::logic_error("Writing bonus box spawn configs is not implemented");
}

}  // namespace quillmoor::settings
