#pragma once
// The ground's colliders: the samples cut into chunks of about colliderDesiredWidth, each chunk a
// closed polygon from its stretch of ground down to a flat bottom. A ground change rebuilds only the
// chunks whose outline really moved, so a crater touches one or two colliders, not the whole ground.

#include <memory>
#include <vector>

#include "battle/terrain/terrain_spline.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/game_object.h"

namespace quillmoor::terrain {

// Copies into held[i] each samples[i].Position, i < count, that differs from it by value (-0 and +0
// are equal, a NaN never is); a sample equal to its held point keeps the held bits. Returns whether
// one was copied, with the first and the last copied in `first` and `last`.
bool TakeMovedSamples(const SplinePoint* samples, engine::Vector2* held, int count, int& first, int& last);

struct SplineColliderData {
  std::vector<engine::Vector2> colliderPoints;
  int firstSplinePointIndex = 0;
  int lastSplinePointIndex = 0;
};

class TerrainCollidersGenerator {
 public:
  // Creates ceil(SplinePointsCount / m) colliders from the template's PolygonCollider2D under the
  // parent, m = ceil(colliderDesiredWidth / SegmentWidth). Throws TerrainException for a template
  // without a PolygonCollider2D or a width not above 0.
  TerrainCollidersGenerator(const std::shared_ptr<engine::GameObject>& colliderTemplate,
                            const TerrainSpline& terrainSpline, float meshHeight, float colliderDesiredWidth,
                            engine::Transform* collidersParent);
  TerrainCollidersGenerator(const TerrainCollidersGenerator&) = delete;
  TerrainCollidersGenerator& operator=(const TerrainCollidersGenerator&) = delete;

  void InitializeAllColliders();
  // Rebuilds the chunks holding listed samples whose outline differs from the ground now. The list
  // holds every sample moved since the last refresh (as the spline's Refresh asks): a chunk compares
  // its samples from the least to the greatest listed one only. A sample on a chunk boundary also
  // checks the earlier chunk, which holds a copy of it. Throws std::out_of_range for an index
  // outside the ground. `listIsRun`: the caller knows the list is first, first + 1, ... (as a
  // refresh record tells), which then is not checked index by index.
  void RefreshColliders(const std::vector<int>& affectedPointsIndices, bool listIsRun = false);

  const std::vector<std::shared_ptr<engine::PolygonCollider2D>>& PolygonColliders() const noexcept {
    return colliders_;
  }
  const SplineColliderData& GetColliderData(const engine::PolygonCollider2D& collider) const;
  // The chunks the last refresh rebuilt, in the order of the listed samples.
  const std::vector<int>& AffectedColliderIndices() const noexcept { return affected_; }
  float MinHeight() const noexcept { return min_height_; }
  int PointsInCollider() const noexcept { return points_in_collider_; }

 private:
  void BuildChunk(int chunk);
  // Compares the chunk's samples [first, last] only: the others were not listed, so have not moved
  // since the chunk last took them.
  bool RewriteChunk(int chunk, int first, int last);
  // RefreshColliders for the list first, first + 1, ..., last inside the ground.
  void RefreshRun(int first, int last);

  // Read only: the writing access would count as a ground change and drop what the last refresh
  // found about the samples.
  const TerrainSpline& spline_;
  std::vector<std::shared_ptr<engine::PolygonCollider2D>> colliders_;
  std::vector<int> affected_;
  // A chunk holding listed samples, with the least and the greatest of them.
  struct Candidate {
    int chunk = 0;
    int first = 0;
    int last = 0;
  };
  std::vector<Candidate> candidates_;  // kept for its capacity: a refresh runs every smoothing pass
  // Per chunk, by its index: a refresh runs every smoothing pass, and a hash look-up per chunk
  // cost more than comparing its few listed samples.
  std::vector<SplineColliderData> data_;
  std::vector<char> built_;
  // Per chunk: its samples' X rose strictly when it was built. Its bottom corners keep the first and
  // the last sample's X from then, so whenever the outline is a height field again it rises: the
  // collider then needs no walk for its change's X ends.
  std::vector<char> rising_;
  float min_height_ = 0.0f;
  int points_in_collider_ = 1;
};

}  // namespace quillmoor::terrain
