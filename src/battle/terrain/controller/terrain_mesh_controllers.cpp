/*
 * Builds, redraws and tears down the drawn ground: the body, the bottom quad and the surface
 * strip, each held by a component whose optional generator_ doubles as the "mesh exists" flag.
 * Generation fills generator_, hands the finished arrays to the renderer and, for the body, also
 * makes the colliders and passes the outer samples' X to the bottom. Ground changes then arrive as
 * lists of sample indices, which are recomputed and sent on as one stretch. A mesh must be
 * destroyed before it is generated again. Without a renderer the geometry is still built, just not
 * shown.
 */
#include "battle/terrain/controller/terrain_mesh_controllers.h"

#include <algorithm>

#include "battle/terrain/controller/terrain_materials.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"

namespace quillmoor::terrain {

namespace {

// A wired renderer wins over the one on the owner's object. The result is null for a component
// without an object, so callers test it before drawing.
std::shared_ptr<engine::MeshRenderer> OwnRenderer(const engine::Component& owner,
                                                  const std::shared_ptr<engine::MeshRenderer>& wired) {
  if (wired) return wired;
  if (owner.TryGetGameObject() == nullptr) return nullptr;
  return owner.GetComponent<engine::MeshRenderer>();
}

// Only the refreshed stretch goes to the renderer: a crater must not copy the whole ground's mesh.
void ApplyRefreshed(const TerrainMesh& mesh, engine::MeshRenderer& renderer, const std::vector<int>& samples) {
  // minmax_element returns end for an empty list, which must not be dereferenced. The list need
  // not be sorted: {7, 3, 5} gives 3 and 7, so the unlisted samples between them fall in the
  // stretch too.
  if (samples.empty()) return;
  const auto [low, high] = std::minmax_element(samples.begin(), samples.end());
  mesh.ApplySampleVerticesTo(renderer, *low, *high);
}

void Show(engine::MeshRenderer& renderer, const std::shared_ptr<engine::Material>& material) {
  renderer.SetSharedMaterial(material);
  renderer.SetWrapMode(engine::TextureWrapMode::Repeat);
}

}  // namespace

// ---- bottom ----

std::shared_ptr<engine::MeshRenderer> BottomMeshController::Renderer() const {
  return OwnRenderer(*this, meshRenderer);
}

// Needs no generated mesh: only the renderer's material and wrap mode change, so a scheme can be
// set before or after generation.
void BottomMeshController::SetColorScheme(const ColorScheme& colorScheme) {
  if (auto renderer = Renderer())
    Show(*renderer,
         TerrainMaterials::Resolve(colorScheme.BottomTerrainMeshMaterial(), colorScheme.BottomTerrainMeshColor()));
}

void BottomMeshController::GenerateMesh(float digBottomPosition, float levelBottomPosition, float leftBorder,
                                        float rightBorder) {
  if (generator_) throw TerrainException("Mesh has already generated.");
  generator_.emplace(digBottomPosition, levelBottomPosition, leftBorder, rightBorder, bottomTileSizeUnits);
  generator_->GenerateMesh();
  if (auto renderer = Renderer()) generator_->GeneratedMesh().ApplyTo(*renderer);
}

void BottomMeshController::DestroyMesh() {
  if (!generator_) throw TerrainException("Mesh has already destroyed.");
  if (auto renderer = Renderer()) renderer->Clear();
  generator_->Dispose();
  generator_.reset();
}

void BottomMeshController::Describe(engine::ComponentType<BottomMeshController>& type) {
  type.Field("bottomTileSizeUnits", &BottomMeshController::bottomTileSizeUnits)
      .Field("meshRenderer", &BottomMeshController::meshRenderer);
}

// ---- body ----

std::shared_ptr<engine::MeshRenderer> MeshController::Renderer() const { return OwnRenderer(*this, meshRenderer); }

void MeshController::SetColorScheme(const ColorScheme& colorScheme) {
  if (auto renderer = Renderer())
    Show(*renderer, TerrainMaterials::Resolve(colorScheme.TerrainMeshMaterial(), colorScheme.TerrainMeshColor()));
  if (bottomMeshController) bottomMeshController->SetColorScheme(colorScheme);
}

// A named template is loaded again at each call. The plain one is built on first use by the
// static's initializer and then shared by every MeshController, so a change made to it would reach
// them all.
std::shared_ptr<engine::GameObject> MeshController::ColliderTemplate() const {
  if (!colliderTemplate.empty()) return engine::LoadTemplate(colliderTemplate);
  static const std::shared_ptr<engine::GameObject> plain = [] {
    auto made = engine::GameObject::CreateDetached("Terrain_Collider");
    made->AddComponent<engine::PolygonCollider2D>();
    return made;
  }();
  return plain;
}

// The bottom's left and right borders are the X of the first and last samples: a ground from X 0
// to 100 gives a bottom from 0 to 100. At least one sample is needed there, since front and back
// are read.
void MeshController::GenerateMeshUnderSpline(TerrainSpline& terrainSpline, float meshHeight, float digBottomBorder,
                                             float levelBottomBorder) {
  if (generator_) throw TerrainException("Mesh has already generated.");
  generator_.emplace(terrainSpline, meshHeight, tileSizeUnits);
  generator_->GenerateMesh();
  if (auto renderer = Renderer()) generator_->GeneratedMesh().ApplyTo(*renderer);
  colliders_ = std::make_unique<TerrainCollidersGenerator>(ColliderTemplate(), terrainSpline, meshHeight,
                                                           colliderDesiredWidth, &GetTransform());
  colliders_->InitializeAllColliders();
  if (bottomMeshController) {
    const auto& points = terrainSpline.SplinePoints();
    bottomMeshController->GenerateMesh(digBottomBorder, levelBottomBorder, points.front().Position.x,
                                       points.back().Position.x);
  }
}

// RefreshMesh throws when there is no body, so the colliders are touched only after the drawing
// side has taken the change.
void MeshController::Refresh(const std::vector<int>& affectedPointsIndices) {
  RefreshMesh(affectedPointsIndices);
  if (colliders_) colliders_->RefreshColliders(affectedPointsIndices);
}

// The generator recomputes its vertices first because ApplyRefreshed reads them from its arrays;
// in the other order the renderer would get the old heights.
void MeshController::RefreshMesh(const std::vector<int>& affectedPointsIndices) {
  if (!generator_) throw TerrainException("Mesh is not generated.");
  generator_->RefreshPoints(affectedPointsIndices);
  if (auto renderer = Renderer()) ApplyRefreshed(generator_->GeneratedMesh(), *renderer, affectedPointsIndices);
}

// Checks generator_ although only colliders_ is used, so a call before generation throws just as
// RefreshMesh does instead of silently doing nothing.
void MeshController::RefreshColliders(const std::vector<int>& affectedPointsIndices, bool listIsRun) {
  if (!generator_) throw TerrainException("Mesh is not generated.");
  if (colliders_) colliders_->RefreshColliders(affectedPointsIndices, listIsRun);
}

// Unlike the refreshes, this does nothing without a body instead of throwing. Refresh and
// RefreshMesh do not call it themselves.
void MeshController::RefreshMeshBounds() {
  if (generator_) generator_->RefreshMeshBounds();
}

// The body goes first, then the colliders, then the bottom. A wired bottom must still hold its
// mesh, because its own DestroyMesh throws when there is none.
void MeshController::DestroyMesh() {
  if (!generator_) throw TerrainException("Mesh has already destroyed.");
  if (auto renderer = Renderer()) renderer->Clear();
  generator_->Dispose();
  generator_.reset();
  if (colliders_) {
    // A collider may already be destroyed or have lost its object, hence both checks. The whole
    // object goes, not just the component, and it must go before the reset below, which drops the
    // generator that lists the colliders.
    for (const auto& collider : colliders_->PolygonColliders())
      if (engine::IsAlive(collider) && collider->TryGetGameObject() != nullptr)
        engine::DestroyImmediate(collider->GetGameObject());
    colliders_.reset();
  }
  if (bottomMeshController) bottomMeshController->DestroyMesh();
}

void MeshController::Describe(engine::ComponentType<MeshController>& type) {
  type.Field("tileSizeUnits", &MeshController::tileSizeUnits)
      .Field("colliderDesiredWidth", &MeshController::colliderDesiredWidth)
      .Field("colliderTemplate", &MeshController::colliderTemplate)
      .Field("bottomMeshController", &MeshController::bottomMeshController)
      .Field("meshRenderer", &MeshController::meshRenderer);
}

// ---- surface strip ----

std::shared_ptr<engine::MeshRenderer> SplineMeshController::Renderer() const {
  return OwnRenderer(*this, meshRenderer);
}

// The scheme is kept because its thickness, texture aspect and uv line are needed only later, in
// GenerateMeshAlongSpline. A scheme set after generation changes the material at once, but those
// measures only with the next generated strip.
void SplineMeshController::InitializeColorScheme(const ColorScheme& colorScheme) {
  color_scheme_ = colorScheme;
  if (auto renderer = Renderer())
    Show(*renderer, TerrainMaterials::Resolve(colorScheme.SplineMeshMaterial(), colorScheme.SplineMeshColor()));
}

void SplineMeshController::GenerateMeshAlongSpline(const TerrainSpline& terrainSpline) {
  if (generator_) throw TerrainException("Mesh has already generated.");
  // Without an earlier InitializeColorScheme the strip is still built, with the measures of a
  // default ColorScheme.
  const ColorScheme scheme = color_scheme_ ? *color_scheme_ : ColorScheme{};
  generator_.emplace(terrainSpline, scheme.SplineMeshThickness(), scheme.SplineTextureAspectRatio(),
                     scheme.UvIncrementalLinePosition());
  generator_->GenerateMesh();
  if (auto renderer = Renderer()) generator_->GeneratedMesh().ApplyTo(*renderer);
}

void SplineMeshController::Refresh(const std::vector<int>& affectedPointsIndices) {
  if (!generator_) throw TerrainException("Mesh is not generated.");
  generator_->RefreshPoints(affectedPointsIndices);
  if (auto renderer = Renderer()) ApplyRefreshed(generator_->Arrays(), *renderer, affectedPointsIndices);
}

void SplineMeshController::DestroyMesh() {
  if (!generator_) throw TerrainException("Mesh has already destroyed.");
  if (auto renderer = Renderer()) renderer->Clear();
  generator_->Dispose();
  generator_.reset();
}

// Only the renderer reference comes from the scene file; the strip's measures come from the colour
// scheme.
void SplineMeshController::Describe(engine::ComponentType<SplineMeshController>& type) {
  type.Field("meshRenderer", &SplineMeshController::meshRenderer);
}

}  // namespace quillmoor::terrain
