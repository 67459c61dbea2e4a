#pragma once
// A graphic that draws more than its rect: the canvas asks it for quads of any shape instead of
// its one rect quad (a skeleton in a canvas). Corners in the graphic's local space, bottom-left,
// bottom-right, top-right, top-left (texture corners (0, 0), (1, 0), (1, 1), (0, 1)).

#include <array>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/texture.h"

namespace quillmoor::engine {

struct GraphicMeshQuad {
  std::shared_ptr<Texture> texture;  // null: plain colour
  std::array<Vector2, 4> corners;
  Color color = Color::White();
};

class IGraphicMesh {
 public:
  virtual ~IGraphicMesh() = default;
  // Appends this frame's quads in draw order.
  virtual void AppendMesh(std::vector<GraphicMeshQuad>& out) const = 0;
};

}  // namespace quillmoor::engine
