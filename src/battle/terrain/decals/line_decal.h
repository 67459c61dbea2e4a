#pragma once
// A line drawn on the ground behind a moving object (a drill's track). While building, its last
// point rides on the followed transform and a point is fixed roughly every newPointDistanceDelta
// of the target's travel. Scene file type "LineDecal": the decal fields of BaseDecal plus
// "lineTexture" (a texture name), "lineRenderer" (a reference) and "newPointDistanceDelta".
// Main thread only.

#include <memory>
#include <vector>

#include "battle/terrain/decals/base_decal.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "foundation/updater/updatable.h"

namespace quillmoor::foundation {
class IUpdaterService;
}

namespace quillmoor::terrain {

class DecalLineRenderer;

class LineDecal : public BaseDecal, public foundation::IUpdatable {
 public:
  static constexpr int DefaultPointsCount = 2;
  static constexpr float DefaultNewPointDistanceDelta = 100.0f;

  static void Describe(engine::ComponentType<LineDecal>& type);

  // The LineDecal of the template content/templates/<name>.json; TerrainException when the
  // template cannot be read or has no LineDecal on its top object.
  static std::shared_ptr<LineDecal> LoadTemplate(std::string_view name);

  // The per-frame calls come from this service (the game's updater when none is set).
  void SetUpdaterService(std::shared_ptr<foundation::IUpdaterService> updaterService) {
    updater_service_ = std::move(updaterService);
  }

  bool EnableCleanupByNearbyDecals() const override { return false; }
  // Puts lineTexture into the line's property block as "_MainTex", resets the line to two points
  // at the decal's position, registers for per-frame calls, then registers the renderers.
  void Initialize(TerrainFxController* fxController) override;
  // Unregisters the renderers, stops following, kills the line's tweens, leaves the updater and
  // restores the authored line colours.
  void Deinitialize() override;
  // Tweens both line colours to the start colour with alpha 0 over FadeDuration.
  void FadeOut(FadeCallback onComplete) override;
  // More than one point: the box overlap between the first and last point; else the point
  // overlap at the decal's position. At most 1.
  int GetIntersectingObjectsCount(const engine::ContactFilter2D& contactFilter) override;
  bool IsFading() const override { return fading_; }

  void StartBuilding(engine::Handle<engine::Transform> target);
  // Stops following and forgets the target; the line stays.
  void StopBuilding();
  bool IsFollowingTarget() const noexcept { return is_following_target_; }
  int PointsCount() const noexcept { return points_count_; }
  const std::shared_ptr<DecalLineRenderer>& LineRenderer() const noexcept { return line_renderer_; }
  float NewPointDistanceDelta() const noexcept { return new_point_distance_delta_; }
  void SetNewPointDistanceDelta(float distance) noexcept { new_point_distance_delta_ = distance; }
  void SetLineRenderer(std::shared_ptr<DecalLineRenderer> renderer) { line_renderer_ = std::move(renderer); }

  void CustomUpdate(float deltaTime) override;

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<engine::Texture> line_texture_;
  std::shared_ptr<DecalLineRenderer> line_renderer_;
  float new_point_distance_delta_ = DefaultNewPointDistanceDelta;
  std::unique_ptr<engine::MaterialPropertyBlock> line_renderer_property_block_;
  float current_distance_to_create_point_ = 0.0f;
  int points_count_ = DefaultPointsCount;
  engine::Vector3 last_target_position_;
  engine::Handle<engine::Transform> follow_transform_;
  bool is_following_target_ = false;
  std::vector<engine::Collider2D*> overlap_results_;
  std::shared_ptr<foundation::IUpdaterService> updater_service_;
  bool registered_for_updates_ = false;
  engine::Tween fade_tween_;
  bool fading_ = false;
  bool authored_colors_taken_ = false;
  engine::Color authored_start_color_;
  engine::Color authored_end_color_;
};

}  // namespace quillmoor::terrain
