/*
 * Holds a battle's look as plain values set at construction and read through ILevelConfigData. The
 * ids are owned strings, while the two configs are borrowed pointers that must outlive their use
 * through this object. The campaign variant wraps such a look, forwards the shared accessors to it
 * and adds one value that can change afterwards, the fort flag.
 */
#pragma once
// The look of one battle, chosen by its preparation: the terrain and colour scheme ids, the configs
// they were taken from, and whether the battle has wind.

#include <string>

namespace quillmoor::terrain {
class ColorSchemesConfig;
class TerrainsConfig;
}  // namespace quillmoor::terrain

namespace quillmoor::level {

class ILevelConfigData {
 public:
  virtual ~ILevelConfigData() = default;
  virtual const std::string& CurrentTerrainId() const = 0;
  virtual const std::string& CurrentColorSchemeId() const = 0;
  // Null when the battle was prepared without them.
  virtual const terrain::ColorSchemesConfig* ColorSchemesConfig() const = 0;
  virtual const terrain::TerrainsConfig* TerrainsConfig() const = 0;
  virtual bool HasWind() const = 0;
};

class LevelConfigData : public ILevelConfigData {
 public:
  // The colour scheme id comes before the terrain id, the reverse of the accessors' order; both
  // are strings, so swapped arguments would compile and each accessor would return the other's id.
  LevelConfigData(std::string currentColorSchemeId, std::string currentTerrainId,
                  const terrain::ColorSchemesConfig* colorSchemesConfig, const terrain::TerrainsConfig* terrainsConfig,
                  bool hasWind)
      : color_scheme_id_(std::move(currentColorSchemeId)),
        terrain_id_(std::move(currentTerrainId)),
        color_schemes_config_(colorSchemesConfig),
        terrains_config_(terrainsConfig),
        has_wind_(hasWind) {}

  const std::string& CurrentTerrainId() const override { return terrain_id_; }
  const std::string& CurrentColorSchemeId() const override { return color_scheme_id_; }
  // The accessor has the same name as the type, so inside the class the type has to be written
  // with its terrain:: qualifier.
  const terrain::ColorSchemesConfig* ColorSchemesConfig() const override { return color_schemes_config_; }
  const terrain::TerrainsConfig* TerrainsConfig() const override { return terrains_config_; }
  bool HasWind() const override { return has_wind_; }

 private:
  std::string color_scheme_id_;
  std::string terrain_id_;
  const terrain::ColorSchemesConfig* color_schemes_config_;
  const terrain::TerrainsConfig* terrains_config_;
  bool has_wind_;
};

// The campaign's look: its fort is known only once the line-up exists.
class ICampaignLevelConfigData : public ILevelConfigData {
 public:
  virtual bool HasFort() const = 0;
  virtual void SetHasFort(bool hasFort) = 0;
};

// Wraps a LevelConfigData instead of deriving from it as well: with both as bases there would be
// two ILevelConfigData subobjects, and the accessors of one would not implement those of the
// other.
class CampaignLevelConfigData final : public ICampaignLevelConfigData {
 public:
  explicit CampaignLevelConfigData(LevelConfigData look) : look_(std::move(look)) {}
  const std::string& CurrentTerrainId() const override { return look_.CurrentTerrainId(); }
  const std::string& CurrentColorSchemeId() const override { return look_.CurrentColorSchemeId(); }
  const terrain::ColorSchemesConfig* ColorSchemesConfig() const override { return look_.ColorSchemesConfig(); }
  const terrain::TerrainsConfig* TerrainsConfig() const override { return look_.TerrainsConfig(); }
  bool HasWind() const override { return look_.HasWind(); }
  bool HasFort() const override { return has_fort_; }
  void SetHasFort(bool hasFort) override { has_fort_ = hasFort; }

 private:
  LevelConfigData look_;
  // Stays false until SetHasFort is called, so a reader that asks before the line-up exists gets
  // false, not an error.
  bool has_fort_ = false;
};

}  // namespace quillmoor::level
