#pragma once
// The ground's three meshes, built from the sampled ground at battle start: the body (a band from every
// sample straight down, tiled by world position), the surface strip (a band of fixed thickness along the
// ground line, textured along its length, its inner edge untangled where it would cross itself) and the
// bottom (one quad below the deepest possible crater). Each generator keeps its arrays at their final size
// and a refresh rewrites only the listed samples' vertices before they are handed to a renderer again.

#include <string>
#include <vector>

#include "battle/terrain/terrain_spline.h"
#include "engine/core/math.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::engine {
class MeshRenderer;
}

namespace quillmoor::terrain {

// The arrays of one generated mesh; every normal faces the camera.
struct TerrainMesh {
  std::string Name;
  std::vector<engine::Vector3> Vertices;
  std::vector<engine::Vector2> Uvs;
  std::vector<engine::Vector3> Normals;
  std::vector<int> Indices;
  foundation::Bounds Bounds;

  void RecalculateBounds();
  void Clear();
  // Hands vertices, uvs and indices to the renderer (vertex data is copied).
  void ApplyTo(engine::MeshRenderer& renderer) const;
  void ApplyVerticesTo(engine::MeshRenderer& renderer) const;
  // The same for the vertices of samples `firstSample`..`lastSample` only (two per sample), when the
  // renderer holds arrays of this mesh's size; the whole arrays otherwise.
  void ApplySampleVerticesTo(engine::MeshRenderer& renderer, int firstSample, int lastSample) const;
};

class TerrainMeshGenerator {
 public:
  static constexpr const char* MeshName = "Terrain_Mesh";

  // Throws TerrainException "Empty spline." for a ground without samples.
  TerrainMeshGenerator(const TerrainSpline& spline, float height, engine::Vector2 tileSizeUnits);

  // Throws TerrainException "Mesh has already generated." on a second call.
  void GenerateMesh();
  // The top vertex and uv of every listed sample take its current position; the bottom stays.
  // Throws std::out_of_range for an index outside the mesh.
  void RefreshPoints(const std::vector<int>& indices);
  void RefreshAllPoints();
  void RefreshMeshBounds() { mesh_.RecalculateBounds(); }
  void Dispose();

  const TerrainMesh& GeneratedMesh() const noexcept { return mesh_; }
  bool IsGenerated() const noexcept { return generated_; }
  float TopPosition() const noexcept { return top_; }
  float BottomPosition() const noexcept { return bottom_; }
  float Height() const noexcept { return height_; }
  engine::Vector2 TileSizeUnits() const noexcept { return tile_; }

 private:
  engine::Vector2 TileUv(float x, float y) const { return {x / tile_.x, y / tile_.y}; }
  void SetTop(int sample);

  const TerrainSpline* spline_;
  float height_;
  engine::Vector2 tile_;
  float top_;
  float bottom_;
  bool generated_ = false;
  TerrainMesh mesh_;
};

// Untangles the strip's inner edge: where the outline would cross itself the loop is folded into a V.
class OutlineVertexesWelder {
 public:
  void SetStartSegment(engine::Vector2 from, engine::Vector2 to);
  void AddSegment(engine::Vector2 from, engine::Vector2 to);
  void Calculate();
  engine::Vector2 GetPosition(int index) const { return outline_.at(static_cast<std::size_t>(index)); }
  int Count() const noexcept { return static_cast<int>(outline_.size()); }

  // The crossing point of segments a0-a1 and b0-b1, if they cross (parallel segments never do).
  static bool SegmentsIntersect(engine::Vector2 a0, engine::Vector2 a1, engine::Vector2 b0, engine::Vector2 b1,
                                engine::Vector2& crossing);

 private:
  std::vector<engine::Vector2> surface_;
  std::vector<engine::Vector2> outline_;
  std::vector<bool> fixed_;
};

class SplineMeshGenerator {
 public:
  static constexpr const char* MeshName = "Spline_Mesh";
  static constexpr float DefaultAngleCorrection = 1.0f;
  // The miter factor grows without bound at a spike (and is infinite where two samples coincide);
  // it is held here so the inner edge stays finite (about a 29 degree corner).
  static constexpr float MaxAngleCorrection = 4.0f;

  // Throws TerrainException "Empty spline." for a ground without samples.
  SplineMeshGenerator(const TerrainSpline& spline, float thickness, float textureAspectRatio,
                      float uvIncrementalLinePosition);

  // Throws TerrainException "Mesh has already generated." on a second call.
  void GenerateMesh();
  // Recomputes both vertices of each listed sample (no weld, no new uvs); the bounds follow when
  // the mesh is next read through GeneratedMesh. Throws std::out_of_range for an index outside the mesh.
  void RefreshPoints(const std::vector<int>& indices);
  void Dispose();

  // The miter factor of a sample: 1 at the ends, |1 / sin(angle / 2)| inside, at most MaxAngleCorrection.
  float AngleCorrection(int sample) const;

  // The mesh with its bounds brought up to date.
  const TerrainMesh& GeneratedMesh() const;
  // The mesh as it is: vertices, uvs and indices are current, the bounds may lag behind refreshes.
  // Nothing in a battle reads the strip's bounds, and keeping them current on every smoothing pass
  // cost about as much as the new vertices.
  const TerrainMesh& Arrays() const noexcept { return mesh_; }
  bool IsGenerated() const noexcept { return generated_; }
  float Thickness() const noexcept { return thickness_; }
  float SplineTextureAspectRatio() const noexcept { return aspect_; }
  float UvIncrementalLinePosition() const noexcept { return uv_line_position_; }

 private:
  void SetSampleVertices(int sample);
  engine::Vector2 OffsetDirection(int sample) const;

  const TerrainSpline* spline_;
  float thickness_;
  float aspect_;
  float uv_line_position_;
  float uvw_ = 0.0f;
  bool generated_ = false;
  // Reading the mesh brings its bounds up to date.
  mutable TerrainMesh mesh_;
  mutable bool bounds_stale_ = false;
};

class BottomMeshGenerator {
 public:
  static constexpr const char* MeshName = "Bottom_Terrain_Mesh";
  static constexpr int MeshVerticesCount = 4;
  static constexpr int MeshTriangleIndicesCount = 6;

  BottomMeshGenerator(float digBottomPosition, float levelBottomPosition, float leftBorder, float rightBorder,
                      engine::Vector2 bottomTileSizeUnits);

  // Throws TerrainException "Mesh has already generated." on a second call.
  void GenerateMesh();
  void Dispose();

  const TerrainMesh& GeneratedMesh() const noexcept { return mesh_; }
  bool IsGenerated() const noexcept { return generated_; }

 private:
  float top_;
  float bottom_;
  float left_;
  float right_;
  engine::Vector2 tile_;
  bool generated_ = false;
  TerrainMesh mesh_;
};

}  // namespace quillmoor::terrain
