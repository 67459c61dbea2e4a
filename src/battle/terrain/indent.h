#pragma once
// Craters and mounds: an indent shape moves every ground sample inside it onto its lower arc (dig)
// or upper arc (raise), never below the destructible ground's bottom, levels the one-sample peaks
// this leaves and hands the change to the terrain as one refresh record.

#include <optional>
#include <stdexcept>
#include <string>

#include "battle/level/upgrade_data.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/core/math.h"
#include "engine/render/render_types.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::settings {
class ExternalWeaponSettings;
}

namespace quillmoor::terrain {

class IndentException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class LightMapCuttingType { Circle = 0 };

// The ellipse the light map loses at a crater.
struct LightMapCuttingData {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;
  LightMapCuttingType type = LightMapCuttingType::Circle;
};

// What an indent needs of the ground. The terrain controller implements it; Refresh takes over the
// record (and gives it back to the pool), so the record is never leaked when it throws.
class IIndentTerrain {
 public:
  virtual ~IIndentTerrain() = default;
  virtual TerrainSpline* Spline() = 0;
  // The minimum Y of the destructible ground.
  virtual float DestructibleBottom() const = 0;
  virtual void Refresh(TerrainRefreshDataHandle refreshData) = 0;
  virtual void CutLightMap(const LightMapCuttingData& data) = 0;
};

// A component of an explosion's object; its centre is that object's world position at the moment
// of the explosion (or the centre set in code when it is on no object).
class BaseIndent : public engine::Component {
 public:
  // Colour of the editor drawing.
  engine::Color gizmoColor = engine::Color::Red();

  ~BaseIndent() override = default;

  IIndentTerrain* Terrain() const noexcept { return terrain_; }
  void SetTerrain(IIndentTerrain* terrain) noexcept { terrain_ = terrain; }

  virtual engine::Vector3 DecalScale() const = 0;
  virtual void Initialize() = 0;
  virtual bool ContainsPoint(engine::Vector3 pointWorldPosition, bool raise) const = 0;
  virtual engine::Vector2 ChangeVerticalPosition(engine::Vector2 pointWorldPosition, bool raise) const = 0;
  virtual LightMapCuttingData GetLightMapCuttingData() const = 0;
  // An X stretch no point outside of which is in the shape, when the shape knows one: a crater
  // then tests only the samples under it. A shape with its own ContainsPoint gives its own stretch.
  virtual bool ReachX(float& /*left*/, float& /*right*/) const { return false; }

  // Indents sized per upgrade level take the shot's level here; the others ignore it.
  virtual bool ReceivesUpgradeData() const noexcept { return false; }
  virtual void SetUpgradeData(const level::UpgradeData& /*upgradeData*/) {}

  void Interact(bool raise) { ChangeTerrainByShape(raise); }
  // Digs or raises the terrain set before; throws TerrainException "Terrain is not set." without one.
  void ChangeTerrainByShape(bool raise);

  // The samples inside the shape moved onto its arc and clamped at `bottom`, with the peak fix
  // merged in. An empty handle for a ground without samples.
  TerrainRefreshDataHandle BuildChange(TerrainSpline& spline, float bottom, bool raise) const;

  static engine::Vector2 CorrectVerticalPosition(engine::Vector2 point, float minPosition) noexcept;

 protected:
  // Takes the object's world position as the centre when the indent is on an object.
  virtual void CaptureCenter() {}

 private:
  IIndentTerrain* terrain_ = nullptr;
};

// An ellipse of half-width Radius · scaleX and half-height Radius · scaleY around the centre.
class BaseCircleIndent : public BaseIndent {
 public:
  float Radius() const noexcept { return radius_; }
  float ScaleX() const noexcept { return scale_x_; }
  float ScaleY() const noexcept { return scale_y_; }
  engine::Vector2 Center() const noexcept { return center_; }
  // The indent object's world position at the moment of the explosion.
  void SetCenter(engine::Vector2 center) noexcept { center_ = center; }

  // A negative radius becomes 0.
  void SetRadius(float radius) noexcept;
  // Throws IndentException "Invalid scale: {0}, {1}" when either scale is negative.
  void SetScale(float x, float y);

  bool ContainsPoint(engine::Vector3 pointWorldPosition, bool raise) const override;
  engine::Vector2 ChangeVerticalPosition(engine::Vector2 pointWorldPosition, bool raise) const override;
  LightMapCuttingData GetLightMapCuttingData() const override;
  bool ReachX(float& left, float& right) const override;

 protected:
  void CaptureCenter() override;

  // File fields of every circle: "gizmoColor", "Radius", "scaleX", "scaleY".
  template <class T>
  static void DescribeCircle(engine::ComponentType<T>& type) {
    type.Field("gizmoColor", &BaseIndent::gizmoColor)
        .Field("Radius", &BaseCircleIndent::radius_)
        .Field("scaleX", &BaseCircleIndent::scale_x_)
        .Field("scaleY", &BaseCircleIndent::scale_y_);
  }

 private:
  engine::Vector2 center_;
  float radius_ = 0.0f;
  float scale_x_ = 1.0f;
  float scale_y_ = 1.0f;
};

// A circle of the template's fixed cut-out radius.
class CircleIndentInternalSettings : public BaseCircleIndent {
 public:
  explicit CircleIndentInternalSettings(float cutoutRadius = 0.0f) noexcept : cutout_radius_(cutoutRadius) {}
  float CutoutRadius() const noexcept { return cutout_radius_; }
  void SetCutoutRadius(float value) noexcept { cutout_radius_ = value; }

  engine::Vector3 DecalScale() const override { return {cutout_radius_, cutout_radius_, 1.0f}; }
  void Initialize() override { SetRadius(cutout_radius_); }

  // File field "cutoutRadius".
  static void Describe(engine::ComponentType<CircleIndentInternalSettings>& type);

 private:
  float cutout_radius_;
};

// A circle sized by the shot's weapon: its cut-out radius table by upgrade level, plus a bonus.
class CircleIndentExternalSettings : public BaseCircleIndent {
 public:
  // The weapon's settings: the table is the settings' "CutoutRadius" (level → radius); settings
  // without it leave no table.
  void SetExternalSettings(const settings::ExternalWeaponSettings& weaponSettings);
  void SetRadiusByLevel(level::ValueByLevel<float> radiusByLevel) { radius_by_level_ = std::move(radiusByLevel); }
  bool ReceivesUpgradeData() const noexcept override { return true; }
  void SetUpgradeData(const level::UpgradeData& upgradeData) override { upgrade_data_ = upgradeData; }
  // The weapon bonus's cut-out radius bonus.
  void ApplyBonus(float cutoutRadiusBonusValue) noexcept { radius_bonus_value_ = cutoutRadiusBonusValue; }

  float RadiusBonusValue() const noexcept { return radius_bonus_value_; }
  const std::optional<level::ValueByLevel<float>>& RadiusByLevelTable() const noexcept { return radius_by_level_; }
  const std::optional<level::UpgradeData>& GetUpgradeData() const noexcept { return upgrade_data_; }

  // 0 for an empty table or one without an entry for the level, else the entry plus the bonus.
  float RadiusByLevel() const;

  engine::Vector3 DecalScale() const override;
  // Throws IndentException without upgrade data, then without a table.
  void Initialize() override;

 protected:
  // The class name the messages of Initialize give.
  virtual const char* SettingsClassName() const noexcept { return "CircleIndentExternalSettings"; }
  void CheckSettings() const;

 public:
  static void Describe(engine::ComponentType<CircleIndentExternalSettings>& type);

 private:
  std::optional<level::ValueByLevel<float>> radius_by_level_;
  std::optional<level::UpgradeData> upgrade_data_;
  float radius_bonus_value_ = 0.0f;
};

// The same with the ellipse's template scale.
class ScaledCircleIndentExternalSettings : public CircleIndentExternalSettings {
 public:
  float horizontalScale = 1.0f;
  float verticalScale = 1.0f;

  engine::Vector3 DecalScale() const override;
  void Initialize() override;

  // File fields "horizontalScale", "verticalScale".
  static void Describe(engine::ComponentType<ScaledCircleIndentExternalSettings>& type);

 protected:
  const char* SettingsClassName() const noexcept override { return "ScaledCircleIndentExternalSettings"; }
};

// Registers the indents' file types ("CircleIndentInternalSettings", "CircleIndentExternalSettings",
// "ScaledCircleIndentExternalSettings"); safe to call again.
void RegisterIndentComponents();

}  // namespace quillmoor::terrain
