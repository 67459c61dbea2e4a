#pragma once
// The scene-object helpers that need the renderer: sorting over an object tree and drawing a
// tree at a given pose. Main thread only.

#include <optional>

#include "engine/core/math.h"
#include "engine/render/renderer.h"
#include "engine/scene/game_object.h"

namespace quillmoor::framework {

class SceneObjectRenderExtension {
 public:
  // Every renderer of the object and of each descendant (active or not) gets sorting layer
  // `layerId`, and sorting order `order` when one is given; without it orders stay.
  // Nothing for a null or destroyed object. UI canvases have no sorting of their own yet.
  static void SetSortingLayerRecursively(engine::GameObject* object, int layerId,
                                         std::optional<int> order = std::nullopt);

  // Builds the triangles of every mesh renderer in the tree as if the object stood at
  // `position` with `rotation` (degrees about z) and `scale`: each part keeps its offset from
  // the object, its rotation is added to `rotation` and its world scale is multiplied by
  // `scale` per axis. Only material slots with a material draw; a mesh renderer has one
  // submesh, slot 0 (no materials: the default material in slot 0). There is no immediate
  // GL path, so the result is the draw list, reused by the next call.
  static const engine::DrawList& Render(const engine::GameObject* object, engine::Vector3 position, float rotation,
                                        engine::Vector3 scale = engine::Vector3::One());
  // The same into a list of the caller's (appended).
  static void Render(const engine::GameObject* object, engine::Vector3 position, float rotation, engine::Vector3 scale,
                     engine::DrawList& out);
};

}  // namespace quillmoor::framework
