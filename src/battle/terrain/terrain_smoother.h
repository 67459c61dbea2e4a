#pragma once
// Flattens the ground under moving and landing bodies: cuts narrow steep spikes near the body, then
// pulls the samples around it toward a local average weighted by closeness, and hands the change
// to the terrain's refresh.

#include <cstdint>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/terrain/terrain_events.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "battle/terrain/terrain_spline.h"
#include "foundation/components/animation_curve.h"

namespace quillmoor::terrain {

// How strongly one body smooths the ground (template values).
struct TerrainSmoothSettings {
  bool enableSmoothing = true;
  float smoothRange = 2.0f;
  foundation::AnimationCurve smoothWeights = foundation::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  int smoothSteps = 4;
  float landingSmoothMultiplier = 1.0f;
  float terrainSmoothFactor = 7.0f;

  float SmoothRange() const noexcept { return smoothRange; }
  const foundation::AnimationCurve& SmoothWeights() const noexcept { return smoothWeights; }
  int SmoothSteps() const noexcept { return smoothSteps; }
  float LandingSmoothMultiplier() const noexcept { return landingSmoothMultiplier; }
  float TerrainSmoothFactor() const noexcept { return terrainSmoothFactor; }
  bool EnableSmoothing() const noexcept { return enableSmoothing; }
};

// Reads the fields under their own names; missing fields keep their defaults.
void from_json(const nlohmann::json& json, TerrainSmoothSettings& settings);
// Writes every field under its own name, so from_json reads it back unchanged.
void to_json(nlohmann::json& json, const TerrainSmoothSettings& settings);

class TerrainSmoother {
 public:
  // The terrain controller's refresh: builds, applies, announces and releases the record.
  using RefreshMethod = std::function<void(TerrainRefreshDataHandle)>;

  // Template values.
  float cutSpikeRange = 1.2f;
  int cutSpikeIterations = 3;
  bool smoothAfterCut = true;
  int cutSmoothIterations = 3;
  float spikeWidth = 3.0f;
  float spikeAngle = 60.0f;
  float spikeAddHeight = 2.0f;
  int spikeSmoothSteps = 4;

  TerrainSmoother() = default;
  TerrainSmoother(const TerrainSmoother&) = delete;
  TerrainSmoother& operator=(const TerrainSmoother&) = delete;
  ~TerrainSmoother();

  void Initialize(IReadOnlyTerrainEvents& terrainEvents, TerrainSpline& terrainSpline,
                  RefreshMethod terrainRefreshMethod);
  void Deinitialize();

  void UpdateTerrain(const engine::Vector3& position, float multiplier, const TerrainSmoothSettings& settings);

  // Samples within half-width `width` of the position's X, as an inclusive index range.
  std::pair<int, int> GetAffectedRangeIndices(const engine::Vector3& position, float width) const;
  // 1 at the smoother's X, 0 at `range` away; 0 for a range not above 0.
  static float GetXDistanceFactor(engine::Vector2 point, const engine::Vector3& smootherPosition, float range);

 private:
  void CutHighSpikes(int start, int end, const engine::Vector3& position, TerrainRefreshData& record);
  // False when the body stands below the spike's base, and nothing was cut.
  bool ProcessSpikeCut(int start, int end, const engine::Vector3& position, TerrainRefreshData& record);
  void SmoothTerrain(int start, int end, const engine::Vector3& position, float multiplier,
                     const TerrainSmoothSettings& settings, TerrainRefreshDataHandle record);
  float SmoothPointPosition(int index, int halfWindow) const;

  // The segments a width spans, worked out again only when the width or the segment width changed
  // bit for bit: every frame a body moves asks three of them.
  class KeptSegments {
   public:
    // clamp: a width below 0 counts as 0.
    explicit KeptSegments(bool clamp) : clamp_(clamp) {}
    int Segments(float width, float segmentWidth);

   private:
    bool clamp_;
    bool kept_ = false;
    std::uint32_t width_ = 0;
    std::uint32_t segment_width_ = 0;
    int segments_ = 0;
  };

  IReadOnlyTerrainEvents* events_ = nullptr;
  TerrainSpline* spline_ = nullptr;
  RefreshMethod refresh_;
  int moved_token_ = 0;
  int landed_token_ = 0;
  std::vector<float> scratch_;
  // The spike cut's rising and falling slopes for the angle whose bits are kept_spike_angle_.
  bool spike_slopes_kept_ = false;
  std::uint32_t kept_spike_angle_ = 0;
  engine::Vector2 spike_up_;
  engine::Vector2 spike_down_;
  // A smoothing pass's old and new positions, kept for their capacity: a pass runs every frame a body moves.
  std::vector<engine::Vector2> smoothed_old_;
  std::vector<engine::Vector2> smoothed_new_;
  std::vector<float> smoothed_weights_;
  KeptSegments cut_span_{true};
  KeptSegments smooth_span_{true};
  KeptSegments spike_span_{false};
};

}  // namespace quillmoor::terrain
