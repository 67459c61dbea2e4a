#pragma once
// Draws a mesh given in code or in a file: vertices (local space), texture coordinates,
// vertex colours and triangle indices. Meant for meshes that change (a ground strip rebuilt
// as the terrain changes): Set* calls take effect at the next draw.
//
// Texture coordinates outside 0..1 repeat the texture when the wrap mode is Repeat (the
// default), so a long strip can tile one small texture. Missing uvs read (0, 0); missing
// colours read white; indices out of range drop their triangle.
//
// Scene file type "MeshRenderer", fields: "vertices" ([[x, y(, z)]…]), "uvs", "colors",
// "indices", "texture" (a texture name), "color", "wrap" (0 clamp, 1 repeat), and the
// renderer fields.

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/render/renderer.h"

namespace quillmoor::engine {

class MeshRenderer : public Renderer {
 public:
  const std::vector<Vector3>& GetVertices() const {
    BringUpToDate();
    return vertices_;
  }
  void SetVertices(std::vector<Vector3> vertices) { vertices_ = std::move(vertices); }
  const std::vector<Vector2>& GetUvs() const {
    BringUpToDate();
    return uvs_;
  }
  void SetUvs(std::vector<Vector2> uvs) { uvs_ = std::move(uvs); }
  const std::vector<Color>& GetColors() const noexcept { return colors_; }
  void SetColors(std::vector<Color> colors) { colors_ = std::move(colors); }
  const std::vector<int>& GetIndices() const noexcept { return indices_; }
  void SetIndices(std::vector<int> indices) { indices_ = std::move(indices); }
  // Rewrites the vertices and uvs from `first` on in place (a mesh that changes in one stretch);
  // false, changing nothing, when they would not fit in the arrays as they are.
  bool UpdateVertexRange(std::size_t first, std::span<const Vector3> vertices, std::span<const Vector2> uvs);
  void Clear();
  // For a mesh whose owner writes its changes only when somebody looks: `update` runs before the
  // vertices or uvs are read (the getters above) or drawn (CollectDraws), and may rewrite them
  // here; a read from inside it sees the arrays as they are. An empty function removes it.
  void SetBeforeRead(std::function<void()> update) { before_read_ = std::move(update); }

  const std::shared_ptr<Texture>& GetTexture() const noexcept { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  Color GetColor() const noexcept { return color_; }
  void SetColor(Color color) noexcept { color_ = color; }
  TextureWrapMode GetWrapMode() const noexcept { return wrap_; }
  void SetWrapMode(TextureWrapMode wrap) noexcept { wrap_ = wrap; }

  void CollectDraws(DrawList& list) const override;

  static void Describe(ComponentType<MeshRenderer>& type);

 private:
  void BringUpToDate() const {
    if (before_read_ && !reading_) RunBeforeRead();
  }
  void RunBeforeRead() const;

  std::function<void()> before_read_;
  mutable bool reading_ = false;
  std::vector<Vector3> vertices_;
  std::vector<Vector2> uvs_;
  std::vector<Color> colors_;
  std::vector<int> indices_;
  std::shared_ptr<Texture> texture_;
  Color color_ = Color::White();
  TextureWrapMode wrap_ = TextureWrapMode::Repeat;
};

}  // namespace quillmoor::engine
