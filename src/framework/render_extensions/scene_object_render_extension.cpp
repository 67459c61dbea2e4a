/*
 * Applies sorting settings down an object tree and turns the tree's meshes into triangles at a
 * chosen pose. For drawing, each mesh renderer first writes its own draws into a scratch list; the
 * vertex positions are then recomputed from the mesh's local vertices and the result is appended
 * to the output list. The scratch lists are function-local statics shared by all calls, so one
 * drawing call must finish before another starts.
 */
#include "framework/render_extensions/scene_object_render_extension.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/scene/transform.h"
#include "framework/engine_extensions/scene_object_extension.h"

namespace quillmoor::framework {

namespace {

constexpr double kDegreesToRadians = 3.14159265358979323846 / 180.0;

// Works depth-first, an object's own renderers before its children's. The child count is read once
// per object, so the tree must not change during the walk.
void SetSorting(engine::GameObject& object, int layerId, std::optional<int> order) {
  for (const auto& renderer : object.GetComponents<engine::Renderer>()) {
    renderer->SetSortingLayerId(layerId);
    if (order) renderer->SetSortingOrder(*order);
  }
  for (int i = 0, n = object.GetChildCount(); i < n; ++i) SetSorting(object.GetChild(i), layerId, order);
}

// The single shared material counts only when the list is empty. A list whose first entry is null
// gives false even if later entries hold materials.
bool HasSlotZeroMaterial(const engine::Renderer& renderer) {
  const auto& materials = renderer.GetSharedMaterials();
  if (materials.empty()) return engine::IsAlive(renderer.GetSharedMaterial());
  return engine::IsAlive(materials.front());
}

}  // namespace

void SceneObjectRenderExtension::SetSortingLayerRecursively(engine::GameObject* object, int layerId,
                                                            std::optional<int> order) {
  if (!engine::IsAlive(object)) return;
  SetSorting(*object, layerId, order);
}

const engine::DrawList& SceneObjectRenderExtension::Render(const engine::GameObject* object, engine::Vector3 position,
                                                           float rotation, engine::Vector3 scale) {
  static engine::DrawList list;
  // Cleared before the object is checked, so a null or destroyed object yields an empty list
  // instead of the previous call's triangles.
  list.Clear();
  Render(object, position, rotation, scale, list);
  return list;
}

void SceneObjectRenderExtension::Render(const engine::GameObject* object, engine::Vector3 position, float rotation,
                                        engine::Vector3 scale, engine::DrawList& out) {
  if (!engine::IsAlive(object)) return;
  // Reused between calls: drawing a tree each frame should not allocate.
  static std::vector<std::shared_ptr<engine::MeshRenderer>> meshes;
  static engine::DrawList part;
  static std::vector<engine::Vertex> placed;
  meshes.clear();
  SceneObjectExtension::FindComponentsInChildren(object, meshes);

  const engine::Vector3 origin = object->GetTransform().GetPosition();
  for (const auto& mesh : meshes) {
    if (!engine::IsAlive(mesh) || !HasSlotZeroMaterial(*mesh)) continue;
    // The renderer resolves texture, tint and uvs; only the placement is replaced below.
    part.Clear();
    mesh->CollectDraws(part);
    if (part.items.empty()) continue;

    const engine::Transform& transform = mesh->GetTransform();
    // The offset is neither rotated nor scaled by the requested pose: with the object at x 1, a
    // part at x 3 and a requested x of 10, the part lands at 10 + (3 - 1) = 12.
    const engine::Vector3 offset = position + (transform.GetPosition() - origin);
    const engine::Vector3 lossy = transform.GetLossyScale();
    const engine::Vector3 size{scale.x * lossy.x, scale.y * lossy.y, scale.z * lossy.z};
    const double angle = (static_cast<double>(rotation) + transform.GetRotation()) * kDegreesToRadians;
    // Angles add up before the conversion: 30 requested plus 60 of the part gives 90 degrees, so
    // cs is 0, sn is 1 and a local point (1, 0) at unit size turns into (0, 1).
    const double cs = std::cos(angle), sn = std::sin(angle);
    const auto& local = mesh->GetVertices();

    placed.clear();
    for (std::size_t i = 0; i < part.vertices.size(); ++i) {
      engine::Vertex vertex = part.vertices[i];
      // Positions are paired by index, so this relies on the collected vertices following the
      // mesh's vertex order. A vertex without a local counterpart falls on the part's offset.
      const engine::Vector3 v = i < local.size() ? local[i] : engine::Vector3{};
      const double x = static_cast<double>(v.x) * size.x, y = static_cast<double>(v.y) * size.y;
      vertex.x = static_cast<float>(offset.x + cs * x - sn * y);
      vertex.y = static_cast<float>(offset.y + sn * x + cs * y);
      vertex.z = offset.z + v.z * size.z;
      placed.push_back(vertex);
    }
    // The part list starts at vertex 0, so its indices serve as item-relative ones.
    for (engine::DrawItem item : part.items) {
      item.depth = offset.z;
      // Read before the item is moved into the output list. Each item then gets its own copy of
      // all the part's vertices, which keeps the part's indices valid for it.
      const std::uint32_t first = item.first_index, count = item.index_count;
      out.Begin(std::move(item));
      for (const engine::Vertex& vertex : placed) out.AddVertex(vertex);
      // Only whole triangles are taken: a count of 7 gives two and drops the last index. The
      // second bound keeps reads inside the index list.
      for (std::size_t k = first; k + 2 < std::size_t{first} + count && k + 2 < part.indices.size(); k += 3)
        out.AddTriangle(part.indices[k], part.indices[k + 1], part.indices[k + 2]);
    }
  }
  // The lists keep their storage, not the components and textures of this tree.
  meshes.clear();
  part.Clear();
}

}  // namespace quillmoor::framework
