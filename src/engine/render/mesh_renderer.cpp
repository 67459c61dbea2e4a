/*
 * Turns the stored mesh arrays into one draw item, with vertices moved to world space and tinted
 * by the renderer's colour. Drawing first lets the owner's callback bring the arrays up to date.
 * That callback may write back through the range update, which overwrites existing elements and
 * never grows the arrays.
 */
#include "engine/render/mesh_renderer.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace quillmoor::engine {

void MeshRenderer::Clear() {
  vertices_.clear();
  uvs_.clear();
  colors_.clear();
  indices_.clear();
}

bool MeshRenderer::UpdateVertexRange(std::size_t first, std::span<const Vector3> vertices,
                                     std::span<const Vector2> uvs) {
  // Subtracting after the first test cannot wrap, as adding to `first` could. With 10 vertices and
  // first 8, three new ones fail (3 > 2). Both arrays are checked before either is written.
  if (first > vertices_.size() || vertices.size() > vertices_.size() - first) return false;
  if (first > uvs_.size() || uvs.size() > uvs_.size() - first) return false;
  std::copy(vertices.begin(), vertices.end(), vertices_.begin() + static_cast<std::ptrdiff_t>(first));
  std::copy(uvs.begin(), uvs.end(), uvs_.begin() + static_cast<std::ptrdiff_t>(first));
  return true;
}

void MeshRenderer::RunBeforeRead() const {
  // Stops a getter called inside the callback from starting it again.
  reading_ = true;
  try {
    before_read_();
  } catch (...) {
    // Left set, the flag would make later reads skip the update.
    reading_ = false;
    throw;
  }
  reading_ = false;
}

void MeshRenderer::CollectDraws(DrawList& list) const {
  // Comes before the emptiness test because the callback may fill the arrays.
  BringUpToDate();
  if (vertices_.empty() || indices_.size() < 3) return;
  const Transform& transform = GetTransform();
  DrawItem item = MakeItem(texture_);
  item.repeat = wrap_ == TextureWrapMode::Repeat;
  list.Begin(std::move(item));
  for (std::size_t i = 0; i < vertices_.size(); ++i) {
    const Vector3 world = transform.TransformPoint(vertices_[i]);
    const Vector2 uv = i < uvs_.size() ? uvs_[i] : Vector2{};
    const Color c = (i < colors_.size() ? colors_[i] : Color::White()) * color_;
    list.AddVertex({world.x, world.y, world.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  const auto count = static_cast<int>(vertices_.size());
  // Leftover indices are ignored: 7 give two triangles.
  for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
    const int a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    list.AddTriangle(static_cast<std::uint32_t>(a), static_cast<std::uint32_t>(b), static_cast<std::uint32_t>(c));
  }
}

void MeshRenderer::Describe(ComponentType<MeshRenderer>& type) {
  DescribeRenderer(type);
  type.Field("vertices", &MeshRenderer::vertices_)
      .Field("uvs", &MeshRenderer::uvs_)
      .Field("colors", &MeshRenderer::colors_)
      .Field("indices", &MeshRenderer::indices_)
      .Field("texture", &MeshRenderer::texture_)
      .Field("color", &MeshRenderer::color_)
      .Field("wrap", &MeshRenderer::wrap_);
}

}  // namespace quillmoor::engine
