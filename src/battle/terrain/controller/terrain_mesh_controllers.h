#pragma once
// The scene components that draw the ground: the body (with its colliders and the bottom quad) and
// the surface strip. Each draws through the engine MeshRenderer on its own object, with the colour
// scheme's material (see TerrainMaterials); textures repeat, the body tiling by world position.
//
// Scene file types:
// - "MeshController": "tileSizeUnits" ([x, y], default [20, 10]), "colliderDesiredWidth" (20),
//   "colliderTemplate" (template name of an object with a PolygonCollider2D; empty: a plain one),
//   "bottomMeshController" (reference), "meshRenderer" (reference; default: the object's own).
// - "SplineMeshController": "meshRenderer".
// - "BottomMeshController": "bottomTileSizeUnits" ([20, 10]), "meshRenderer".

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/terrain_colliders_generator.h"
#include "battle/terrain/terrain_meshes.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::terrain {

class BottomMeshController : public engine::Component {
 public:
  engine::Vector2 bottomTileSizeUnits{20.0f, 10.0f};
  std::shared_ptr<engine::MeshRenderer> meshRenderer;

  void SetColorScheme(const ColorScheme& colorScheme);
  // Throws TerrainException "Mesh has already generated." when a mesh exists.
  void GenerateMesh(float digBottomPosition, float levelBottomPosition, float leftBorder, float rightBorder);
  // Throws TerrainException "Mesh has already destroyed." when there is none.
  void DestroyMesh();

  const BottomMeshGenerator* Generator() const noexcept { return generator_ ? &*generator_ : nullptr; }
  std::shared_ptr<engine::MeshRenderer> Renderer() const;

  static void Describe(engine::ComponentType<BottomMeshController>& type);

 private:
  std::optional<BottomMeshGenerator> generator_;
};

class MeshController : public engine::Component {
 public:
  engine::Vector2 tileSizeUnits{20.0f, 10.0f};
  float colliderDesiredWidth = 20.0f;
  std::string colliderTemplate;
  std::shared_ptr<BottomMeshController> bottomMeshController;
  std::shared_ptr<engine::MeshRenderer> meshRenderer;

  // The body material; the bottom controller gets the scheme too.
  void SetColorScheme(const ColorScheme& colorScheme);
  // The body under the samples down to (first sample's Y − meshHeight), its colliders under this
  // object and the bottom quad from digBottomBorder down to levelBottomBorder. Throws
  // TerrainException "Mesh has already generated." when a body exists.
  void GenerateMeshUnderSpline(TerrainSpline& terrainSpline, float meshHeight, float digBottomBorder,
                               float levelBottomBorder);
  // The top vertices of the listed samples and the colliders holding them follow the ground.
  void Refresh(const std::vector<int>& affectedPointsIndices);
  // Only the top vertices (drawing) or only the colliders (physics) of the listed samples.
  void RefreshMesh(const std::vector<int>& affectedPointsIndices);
  // `listIsRun`: see TerrainCollidersGenerator::RefreshColliders.
  void RefreshColliders(const std::vector<int>& affectedPointsIndices, bool listIsRun = false);
  void RefreshMeshBounds();
  // Clears the renderer, drops the body, its colliders and the bottom. Throws TerrainException
  // "Mesh has already destroyed." when there is no body.
  void DestroyMesh();

  std::shared_ptr<engine::MeshRenderer> Renderer() const;
  const TerrainMeshGenerator* Generator() const noexcept { return generator_ ? &*generator_ : nullptr; }
  const TerrainCollidersGenerator* CollidersGenerator() const noexcept { return colliders_.get(); }

  static void Describe(engine::ComponentType<MeshController>& type);

 private:
  std::shared_ptr<engine::GameObject> ColliderTemplate() const;

  std::optional<TerrainMeshGenerator> generator_;
  std::unique_ptr<TerrainCollidersGenerator> colliders_;
};

class SplineMeshController : public engine::Component {
 public:
  std::shared_ptr<engine::MeshRenderer> meshRenderer;

  // The strip material and measures (thickness, texture aspect, uv line) of the scheme.
  void InitializeColorScheme(const ColorScheme& colorScheme);
  // Throws TerrainException "Mesh has already generated." when a strip exists and "Empty spline."
  // for a ground without samples.
  void GenerateMeshAlongSpline(const TerrainSpline& terrainSpline);
  // Recomputes the listed samples' vertices (the terrain controller's refresh, after every ground change).
  void Refresh(const std::vector<int>& affectedPointsIndices);
  // Throws TerrainException "Mesh has already destroyed." when there is none.
  void DestroyMesh();

  std::shared_ptr<engine::MeshRenderer> Renderer() const;
  const SplineMeshGenerator* Generator() const noexcept { return generator_ ? &*generator_ : nullptr; }

  static void Describe(engine::ComponentType<SplineMeshController>& type);

 private:
  std::optional<ColorScheme> color_scheme_;
  std::optional<SplineMeshGenerator> generator_;
};

}  // namespace quillmoor::terrain
