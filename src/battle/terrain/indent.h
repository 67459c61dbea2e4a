#pragma once
// Craters and mounds: an indent shape moves every ground sample inside it onto its lower arc (dig)
// or upper arc (raise), never below the destructible ground's bottom, levels the one-sample peaks
// this leaves and hands the change to the terrain as one refresh record.

#include <stdexcept>

#include "battle/terrain/terrain_refresh_data.h"
#include "battle/terrain/terrain_spline.h"
#include "engine/core/math.h"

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

class BaseIndent {
 public:
  virtual ~BaseIndent() = default;

  IIndentTerrain* Terrain() const noexcept { return terrain_; }
  void SetTerrain(IIndentTerrain* terrain) noexcept { terrain_ = terrain; }

  virtual engine::Vector3 DecalScale() const = 0;
  virtual void Initialize() = 0;
  virtual bool ContainsPoint(engine::Vector3 pointWorldPosition, bool raise) const = 0;
  virtual engine::Vector2 ChangeVerticalPosition(engine::Vector2 pointWorldPosition, bool raise) const = 0;
  virtual LightMapCuttingData GetLightMapCuttingData() const = 0;

  void Interact(bool raise) { ChangeTerrainByShape(raise); }
  // Digs or raises the terrain set before; throws TerrainException "Terrain is not set." without one.
  void ChangeTerrainByShape(bool raise);

  // The samples inside the shape moved onto its arc and clamped at `bottom`, with the peak fix
  // merged in. An empty handle for a ground without samples.
  TerrainRefreshDataHandle BuildChange(TerrainSpline& spline, float bottom, bool raise) const;

  static engine::Vector2 CorrectVerticalPosition(engine::Vector2 point, float minPosition) noexcept;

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

 private:
  float cutout_radius_;
};

}  // namespace quillmoor::terrain
