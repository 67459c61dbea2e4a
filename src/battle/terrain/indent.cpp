/*
 * Turns an indent shape into a terrain change. ChangeTerrainByShape fixes the centre, BuildChange
 * moves and records the samples that pass the shape's ContainsPoint, and the terrain then receives
 * the record and the light map cut. ReachX only narrows the search, so its stretch must cover
 * every point the shape contains. The weapon-sized shapes need upgrade data and a radius table
 * before Initialize, which copies the resulting radius into the circle.
 */
#include "battle/terrain/indent.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::terrain {

// The centre is captured first because the circle's tests measure from it. A terrain without a
// spline or samples returns before the light map is cut; a shape that hits no sample still
// refreshes and cuts.
void BaseIndent::ChangeTerrainByShape(bool raise) {
  if (terrain_ == nullptr) throw TerrainException("Terrain is not set.");
  CaptureCenter();
  TerrainSpline* spline = terrain_->Spline();
  if (spline == nullptr) return;
  TerrainRefreshDataHandle record = BuildChange(*spline, terrain_->DestructibleBottom(), raise);
  if (!record) return;
  terrain_->Refresh(std::move(record));
  terrain_->CutLightMap(GetLightMapCuttingData());
}

// Edits the spline's samples in place even though the method is const, so the returned record
// describes a change already made.
TerrainRefreshDataHandle BaseIndent::BuildChange(TerrainSpline& spline, float bottom, bool raise) const {
  auto& points = spline.SplinePoints();
  if (points.empty()) return {};
  TerrainRefreshDataHandle record =
      TerrainRefreshDataPool::Take(static_cast<int>(points.size()), TerrainRefreshData::SourceType::Indent);
  float left = -std::numeric_limits<float>::infinity(), right = std::numeric_limits<float>::infinity();
  // The negated comparison also rejects NaN limits. Both are reset because a failing ReachX may
  // have written to them.
  if (!ReachX(left, right) || !(left <= right)) {
    left = -std::numeric_limits<float>::infinity();
    right = std::numeric_limits<float>::infinity();
  }
  // First the samples under the reach (a sample off the number line still gets the shape's own
  // test), then the shape's test on those only.
  thread_local std::vector<int> under;  // kept for its capacity
  spline.SampleIndicesInX(left, right, under);
  for (const int i : under) {
    const engine::Vector2 old = points[i].Position;
    if (!ContainsPoint({old.x, old.y, 0.0f}, raise)) continue;
    // With a bottom of -5, an arc reaching -7 leaves the sample at -5, and that clamped value is
    // the one recorded.
    const engine::Vector2 moved = CorrectVerticalPosition(ChangeVerticalPosition(old, raise), bottom);
    points[i].Position = moved;
    record->AddControlPoint(i, old, moved);
  }
  // Has to follow the loop, since it levels peaks left by the moved samples. Its changes join the
  // same record, so the terrain gets a single refresh.
  TerrainRefreshDataHandle peaks = spline.FixSplinePeaks(*record, TerrainRefreshData::SourceType::Indent);
  if (peaks) record->Merge(*peaks);
  return record;
}

engine::Vector2 BaseIndent::CorrectVerticalPosition(engine::Vector2 point, float minPosition) noexcept {
  if (point.y < minPosition) point.y = minPosition;
  return point;
}

// An indent on no object keeps the centre given to SetCenter.
void BaseCircleIndent::CaptureCenter() {
  if (TryGetGameObject() == nullptr) return;
  const engine::Vector3 position = GetTransform().GetPosition();
  center_ = {position.x, position.y};
}

void BaseCircleIndent::SetRadius(float radius) noexcept { radius_ = radius < 0.0f ? 0.0f : radius; }

// Both values are checked before either is stored, so a throw keeps the old scale. Zero is
// accepted, and with a zero x scale no point counts as inside.
void BaseCircleIndent::SetScale(float x, float y) {
  if (x < 0.0f || y < 0.0f) throw IndentException(engine::Format("Invalid scale: {0}, {1}", x, y));
  scale_x_ = x;
  scale_y_ = y;
}

// Digging with centre (0, 0), radius 2 and scales of 1 takes the point (1, 5), since above the
// centre only |1| < 2 matters. It leaves (1, -1.8) alone, since 1 + 3.24 is not below 4: that
// point already lies under the arc. So the arc itself never lifts ground when digging or lowers it
// when raising.
bool BaseCircleIndent::ContainsPoint(engine::Vector3 pointWorldPosition, bool raise) const {
  const float dx = pointWorldPosition.x - center_.x;
  const float dy = pointWorldPosition.y - center_.y;
  // The arc's side of the centre takes the ellipse test; the other side only the width test.
  const bool arcSide = raise ? dy > 0.0f : dy < 0.0f;
  if (arcSide) return dx * dx / (scale_x_ * scale_x_) + dy * dy / (scale_y_ * scale_y_) < radius_ * radius_;
  return std::fabs(dx / scale_x_) < radius_;
}

// With radius 5, scales 2 and 1 and dx = 6, under is 25 - 36 / 4 = 16 and the offset 4, so a
// centre at y 10 gives 6 when digging and 14 when raising. Clamping under at 0 keeps rounding at
// the rim from feeding sqrt a negative.
engine::Vector2 BaseCircleIndent::ChangeVerticalPosition(engine::Vector2 pointWorldPosition, bool raise) const {
  const float dx = pointWorldPosition.x - center_.x;
  const float under = radius_ * radius_ - dx * dx / (scale_x_ * scale_x_);
  const float offset = scale_y_ * std::sqrt(under > 0.0f ? under : 0.0f);
  return {pointWorldPosition.x, raise ? center_.y + offset : center_.y - offset};
}

bool BaseCircleIndent::ReachX(float& left, float& right) const {
  // Both sides' tests need |dx / scaleX| < radius; the margin covers their rounding.
  const float half = radius_ * scale_x_;
  if (!(scale_x_ > 0.0f) || !std::isfinite(half) || !std::isfinite(center_.x)) return false;
  // Grows with the coordinates, as float rounding does: centre 100 and half-width 10 give 0.111,
  // so the stretch runs from 89.889 to 110.111.
  const float margin = 1e-3f * (half + std::fabs(center_.x) + 1.0f);
  left = center_.x - half - margin;
  right = center_.x + half + margin;
  return true;
}

// Width and height carry the half-extents: radius 5 with an x scale of 2 gives a width of 10.
LightMapCuttingData BaseCircleIndent::GetLightMapCuttingData() const {
  return {center_.x, center_.y, radius_ * scale_x_, radius_ * scale_y_, LightMapCuttingType::Circle};
}

// "cutoutRadius" is the lasting size: Initialize copies it over whatever "Radius" the file gave.
void CircleIndentInternalSettings::Describe(engine::ComponentType<CircleIndentInternalSettings>& type) {
  DescribeCircle(type);
  type.Field("cutoutRadius", &CircleIndentInternalSettings::cutout_radius_);
}

// ---- sized by the weapon ----

void CircleIndentExternalSettings::SetExternalSettings(const settings::ExternalWeaponSettings& weaponSettings) {
  // Dropping the table keeps a reused indent from cutting with the previous weapon's radius;
  // Initialize then throws until a table is set.
  if (!weaponSettings.CutoutRadiusJson) {
    radius_by_level_.reset();
    return;
  }
  // A weapon from the pool is given the same table at every shot: kept when it holds the same.
  if (radius_by_level_)
    radius_by_level_->Assign(*weaponSettings.CutoutRadiusJson);
  else
    radius_by_level_.emplace(*weaponSettings.CutoutRadiusJson);
}

float CircleIndentExternalSettings::RadiusByLevel() const {
  if (!radius_by_level_ || !upgrade_data_ || radius_by_level_->IsEmpty()) return 0.0f;
  float value = 0.0f;
  try {
    level::TryGetValueByLevel(*radius_by_level_, *upgrade_data_, value);
  } catch (const level::UpgradeValueException& error) {
    // A table without an entry for this level cuts nothing rather than failing the shot.
    engine::LogWarning(std::string(SettingsClassName()) + ": " + error.what());
    return 0.0f;
  }
  return value + radius_bonus_value_;
}

engine::Vector3 CircleIndentExternalSettings::DecalScale() const {
  const float r = RadiusByLevel();
  return {r, r, 1.0f};
}

// RadiusByLevel would quietly return 0 for either missing input, so this check is what makes the
// omission visible. A table that is set but empty passes and yields radius 0.
void CircleIndentExternalSettings::CheckSettings() const {
  if (!upgrade_data_) throw IndentException(std::string("upgradeData was not set for ") + SettingsClassName());
  if (!radius_by_level_) throw IndentException(std::string("radiusByLevel was not set for ") + SettingsClassName());
}

// Later changes to the level, table or bonus reach the circle only through another Initialize,
// whereas DecalScale looks the radius up at each call.
void CircleIndentExternalSettings::Initialize() {
  CheckSettings();
  SetRadius(RadiusByLevel());
}

void CircleIndentExternalSettings::Describe(engine::ComponentType<CircleIndentExternalSettings>& type) {
  DescribeCircle(type);
}

engine::Vector3 ScaledCircleIndentExternalSettings::DecalScale() const {
  const float r = RadiusByLevel();
  return {r * horizontalScale, r * verticalScale, 1.0f};
}

// SetScale replaces any "scaleX" and "scaleY" read from the file, and throws if a template scale
// is negative.
void ScaledCircleIndentExternalSettings::Initialize() {
  CheckSettings();
  SetRadius(RadiusByLevel());
  SetScale(horizontalScale, verticalScale);
}

void ScaledCircleIndentExternalSettings::Describe(engine::ComponentType<ScaledCircleIndentExternalSettings>& type) {
  DescribeCircle(type);
  type.Field("horizontalScale", &ScaledCircleIndentExternalSettings::horizontalScale)
      .Field("verticalScale", &ScaledCircleIndentExternalSettings::verticalScale);
}

// Only the concrete shapes are registered; BaseIndent and BaseCircleIndent are abstract and cannot
// be created.
void RegisterIndentComponents() {
  engine::ComponentRegistry::RegisterOnce<CircleIndentInternalSettings>("CircleIndentInternalSettings");
  engine::ComponentRegistry::RegisterOnce<CircleIndentExternalSettings>("CircleIndentExternalSettings");
  engine::ComponentRegistry::RegisterOnce<ScaledCircleIndentExternalSettings>("ScaledCircleIndentExternalSettings");
}

}  // namespace quillmoor::terrain
