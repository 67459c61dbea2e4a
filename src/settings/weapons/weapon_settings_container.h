/*
 * Loads one weapon's physics and effect numbers from JSON, some as a single value and others as a
 * map from weapon level to value. ReadJson fills the optional members together with their
 * permitted ranges, and the getters pass them through RequireParameter under the getter's own
 * name. The container adds just its type name to the by-id lookup it inherits.
 */
#pragma once
// Each weapon's flight, blast and effect numbers, by weapon settings id.

#include <map>
#include <optional>
#include <string>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

// Members by level map a weapon level to its value; a level missing from a map is the reader's
// concern.
class ExternalWeaponSettings : public IdSettingsRecord {
 public:
  using ByLevel = std::map<int, float>;
  using CountByLevel = std::map<int, int>;

  std::optional<float> GravityJson;                      // "Gravity"
  std::optional<float> MaxSpeedJson;                     // "MaxSpeed"
  std::optional<float> ActivationDistanceJson;           // "ActivationDistance"
  std::optional<float> SpeedJson;                        // "Speed"
  std::optional<float> AngleSpreadJson;                  // "AngleSpread"
  std::optional<float> StrengthSpreadJson;               // "StrengthSpread"
  std::optional<float> BorderPercentJson;                // "BorderPercent"
  std::optional<float> PowerFactorJson;                  // "PowerFactor"
  std::optional<ByLevel> CutoutRadiusJson;               // "CutoutRadius"
  std::optional<ByLevel> SplashRadiusJson;               // "SplashRadius"
  std::optional<ByLevel> PushForceJson;                  // "PushForce"
  // Whole numbers by level, as are the affect's lifetime in rounds and its damage; the radii, the
  // push force and the speed multiplier are fractional.
  std::optional<CountByLevel> CountJson;                 // "Count"
  std::optional<ByLevel> AffectRadiusJson;               // "AffectRadius"
  std::optional<CountByLevel> AffectLifetimeRoundsJson;  // "AffectLifetimeRounds"
  std::optional<ByLevel> AffectSpeedMultiplierJson;      // "AffectSpeedMultiplier"
  std::optional<CountByLevel> AffectDamageJson;          // "AffectDamage"
  // The one member here whose key differs from its getter: the content says "DamageMultiplier",
  // the code BaseDamageMultiplier.
  std::optional<float> BaseDamageMultiplierJson;         // "DamageMultiplier"

  float Gravity() const { return RequireParameter(GravityJson, "Gravity"); }
  float MaxSpeed() const { return RequireParameter(MaxSpeedJson, "MaxSpeed"); }
  float ActivationDistance() const { return RequireParameter(ActivationDistanceJson, "ActivationDistance"); }
  float Speed() const { return RequireParameter(SpeedJson, "Speed"); }
  float AngleSpread() const { return RequireParameter(AngleSpreadJson, "AngleSpread"); }
  float StrengthSpread() const { return RequireParameter(StrengthSpreadJson, "StrengthSpread"); }
  float BorderPercent() const { return RequireParameter(BorderPercentJson, "BorderPercent"); }
  float PowerFactor() const { return RequireParameter(PowerFactorJson, "PowerFactor"); }
  // The getters for the maps return references into this record, so the result must not outlive
  // it. They require the map as a whole and not a given level: with entries for levels 1 and 2, a
  // search for 3 finds nothing.
  const ByLevel& CutoutRadius() const { return RequireParameter(CutoutRadiusJson, "CutoutRadius"); }
  const ByLevel& SplashRadius() const { return RequireParameter(SplashRadiusJson, "SplashRadius"); }
  const ByLevel& PushForce() const { return RequireParameter(PushForceJson, "PushForce"); }
  const CountByLevel& Count() const { return RequireParameter(CountJson, "Count"); }
  const ByLevel& AffectRadius() const { return RequireParameter(AffectRadiusJson, "AffectRadius"); }
  const CountByLevel& AffectLifetimeRounds() const {
    return RequireParameter(AffectLifetimeRoundsJson, "AffectLifetimeRounds");
  }
  const ByLevel& AffectSpeedMultiplier() const {
    return RequireParameter(AffectSpeedMultiplierJson, "AffectSpeedMultiplier");
  }
  const CountByLevel& AffectDamage() const { return RequireParameter(AffectDamageJson, "AffectDamage"); }
  float BaseDamageMultiplier() const { return RequireParameter(BaseDamageMultiplierJson, "BaseDamageMultiplier"); }

  void ReadJson(const SettingsReader& reader) {
    // Bounds the keys of the level maps, separately from their values. In a map such as {"0": 1.5,
    // "3": 2} the keys 0 and 3 are in range, and a key of -1 would not be. Level 0 is therefore a
    // permitted key, and gaps between levels are not looked at here.
    static constexpr KeysIn kLevels{engine::kNonNegative};
    reader.Member("Gravity", GravityJson);  // signed: the content pulls down with negative values
    reader.Member("MaxSpeed", MaxSpeedJson, engine::kNonNegative);
    reader.Member("ActivationDistance", ActivationDistanceJson, engine::kNonNegative);
    reader.Member("Speed", SpeedJson, engine::kNonNegative);
    reader.Member("AngleSpread", AngleSpreadJson, engine::Between(0, 360));  // degrees
    reader.Member("StrengthSpread", StrengthSpreadJson, engine::kNonNegative);
    // A fraction from 0 to 1 in spite of the name: half is written 0.5, and 50 is out of range.
    reader.Member("BorderPercent", BorderPercentJson, engine::kUnitInterval);
    reader.Member("PowerFactor", PowerFactorJson, engine::kNonNegative);
    reader.Member("CutoutRadius", CutoutRadiusJson, engine::kNonNegative, kLevels);
    reader.Member("SplashRadius", SplashRadiusJson, engine::kNonNegative, kLevels);
    reader.Member("PushForce", PushForceJson, engine::kNonNegative, kLevels);
    reader.Member("Count", CountJson, engine::kNonNegative, kLevels);
    reader.Member("AffectRadius", AffectRadiusJson, engine::kNonNegative, kLevels);
    reader.Member("AffectLifetimeRounds", AffectLifetimeRoundsJson, engine::kNonNegative, kLevels);
    // A factor, so 1 leaves a speed as it is, 0.5 halves it and 0 stops it; a negative one, which
    // would reverse the direction, is out of range.
    reader.Member("AffectSpeedMultiplier", AffectSpeedMultiplierJson, engine::kNonNegative, kLevels);
    reader.Member("AffectDamage", AffectDamageJson, engine::kNonNegative, kLevels);
    reader.Member("DamageMultiplier", BaseDamageMultiplierJson, engine::kNonNegative);
  }
};

class WeaponSettingsContainer : public ConfigsByIdContainer<ExternalWeaponSettings> {
 public:
  std::string_view TypeName() const override { return "WeaponSettingsContainer"; }
};

}  // namespace quillmoor::settings
