#pragma once
// The ways a bonus box drop point can be chosen. Each config says whether it can be used in the
// current situation and where it would drop the box; the bonus box manager picks among the
// usable ones by weight.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "foundation/utils/constants_container.h"
#include "settings/bonus_boxes/bonus_box_spawn_helper_data.h"
#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class BonusBoxBaseSpawnConfig {
 public:
  virtual ~BonusBoxBaseSpawnConfig() = default;

  virtual float Weight() const = 0;
  virtual bool TestAvailability(const BonusBoxSpawnHelperData& helperData) const = 0;
  // The world point above which the box drops.
  virtual engine::Vector2 GetTargetPosition(const BonusBoxSpawnHelperData& helperData) const = 0;

  virtual std::string_view TypeName() const = 0;
  virtual void ReadJson(const SettingsReader& reader) = 0;

  // "Member '<memberName>' was not set for <typeName>".
  static std::string GetExceptionMessage(std::string_view typeName, std::string_view memberName);

 protected:
  template <class T>
  const T& Require(const std::optional<T>& field, std::string_view memberName) const {
    if (!field) throw ExternalSettingsException(GetExceptionMessage(TypeName(), memberName));
    return *field;
  }
};

// Configs that drop the box at a random distance from a tank.
class BonusBoxTargetTankSpawnConfig : public BonusBoxBaseSpawnConfig {
 public:
  std::optional<float> WeightJson;                     // "Weight"
  std::optional<float> TargetTankRandomOffsetMinJson;  // "TargetTankRandomOffsetMin"
  std::optional<float> TargetTankRandomOffsetMaxJson;  // "TargetTankRandomOffsetMax"
  std::optional<float> MinDistanceBetweenJson;         // "MinDistanceBetween"

  float Weight() const override { return Require(WeightJson, "Weight"); }
  float TargetTankRandomOffsetMin() const {
    return Require(TargetTankRandomOffsetMinJson, "TargetTankRandomOffsetMin");
  }
  float TargetTankRandomOffsetMax() const {
    return Require(TargetTankRandomOffsetMaxJson, "TargetTankRandomOffsetMax");
  }
  float MinDistanceBetween() const { return Require(MinDistanceBetweenJson, "MinDistanceBetweenJson"); }

  void ReadJson(const SettingsReader& reader) override;

 protected:
  // Draws the distance from the tank and remembers it in the battle's offset helper. Right after
  // a far drop of this config (beyond the helper's MaxAvailableOffset) the draw stops at its
  // NextMaxAvailableOffset, so two far drops do not follow each other.
  float DrawOffset(const BonusBoxSpawnHelperData& helperData) const;
  virtual void LogOffset(float range) const = 0;
};

// Drops the box between the two tanks, measured from the acting or from the opposing tank.
class BetweenTanksSpawnConfig : public BonusBoxTargetTankSpawnConfig {
 public:
  std::optional<bool> TargetActingTankJson;  // "TargetActingTank"

  bool TargetActingTank() const { return Require(TargetActingTankJson, "TargetActingTank"); }

  // The gap in x between the acting tank's rightmost and the opponent's leftmost point is at
  // least MinDistanceBetween.
  bool TestAvailability(const BonusBoxSpawnHelperData& helperData) const override;
  engine::Vector2 GetTargetPosition(const BonusBoxSpawnHelperData& helperData) const override;
  std::string_view TypeName() const override { return "BetweenTanksSpawnConfig"; }
  void ReadJson(const SettingsReader& reader) override;

 protected:
  void LogOffset(float range) const override;
};

// Drops the box between the acting tank and the nearer battlefield border.
class BonusBoxNearEdgeSpawnConfig : public BonusBoxTargetTankSpawnConfig {
 public:
  bool TestAvailability(const BonusBoxSpawnHelperData& helperData) const override;
  engine::Vector2 GetTargetPosition(const BonusBoxSpawnHelperData& helperData) const override;
  std::string_view TypeName() const override { return "BonusBoxNearEdgeSpawnConfig"; }

 protected:
  void LogOffset(float range) const override;
};

// Drops the box onto the acting tank. No "Type" text creates it.
class BonusBoxOnTankSpawnConfig : public BonusBoxBaseSpawnConfig {
 public:
  std::optional<float> WeightJson;  // "Weight"

  float Weight() const override { return Require(WeightJson, "Weight"); }
  bool TestAvailability(const BonusBoxSpawnHelperData&) const override { return true; }
  engine::Vector2 GetTargetPosition(const BonusBoxSpawnHelperData& helperData) const override {
    return helperData.ActingTankMaxPosition;
  }
  std::string_view TypeName() const override { return "BonusBoxOnTankSpawnConfig"; }
  void ReadJson(const SettingsReader& reader) override { reader.Member("Weight", WeightJson, engine::kNonNegative); }
};

struct BonusBoxSpawnConfigTypes : foundation::ConstantsContainer<BonusBoxSpawnConfigTypes, std::string_view> {
  static constexpr std::string_view BetweenTanksTargetActingType = "BetweenTanksTargetActing";
  static constexpr std::string_view BetweenTanksTargetOpponentType = "BetweenTanksTargetOpponent";
  static constexpr std::string_view BetweenTankAndEdgeType = "BetweenTankAndEdge";
  static constexpr auto Constants() {
    return std::tuple{&BetweenTanksTargetActingType, &BetweenTanksTargetOpponentType, &BetweenTankAndEdgeType};
  }
};

// Reads one element of "SpawnConfigs" into the config class its "Type" names. Read only.
class BonusBoxSpawnSettingsConverter {
 public:
  static constexpr std::string_view TypeKey = "Type";

  // Throws ExternalSettingsException for an element that is not an object with a "Type", or
  // whose "Type" names no config; values that do not fit fail with SettingsJsonException.
  static std::shared_ptr<BonusBoxBaseSpawnConfig> ReadJson(const nlohmann::json& element, const std::string& path);
  // Spawn configs are never written.
  [[noreturn]] static void WriteJson(const BonusBoxBaseSpawnConfig& config);
};

}  // namespace quillmoor::settings
