#pragma once
// Draws one textured quad at its object's transform.
//
// The quad's size is `size` in world units when set (both axes above zero), else the
// texture's pixel size divided by pixelsPerUnit; the pivot (0..1 of the quad, default the
// centre) sits at the transform's position. Flips mirror the texture, not the pivot. A
// sprite without a texture draws a plain rectangle of its colour. `uvRect` (left, bottom,
// width, height in texture coordinates, default the whole texture) picks the part drawn: one
// frame of a sprite sheet; a size taken from the texture is that part's pixel size.
//
// Scene file type "SpriteRenderer", fields: "texture" (a texture name), "color", "flipX",
// "flipY", "size", "pixelsPerUnit", "pivot", "uvRect", and the renderer fields.

#include <memory>

#include "engine/render/renderer.h"

namespace quillmoor::engine {

class SpriteRenderer : public Renderer {
 public:
  const std::shared_ptr<Texture>& GetTexture() const noexcept { return texture_; }
  void SetTexture(std::shared_ptr<Texture> texture) { texture_ = std::move(texture); }
  Color GetColor() const noexcept { return color_; }
  void SetColor(Color color) noexcept { color_ = color; }
  bool GetFlipX() const noexcept { return flip_x_; }
  void SetFlipX(bool flip) noexcept { flip_x_ = flip; }
  bool GetFlipY() const noexcept { return flip_y_; }
  void SetFlipY(bool flip) noexcept { flip_y_ = flip; }
  // Zero: from the texture (see above).
  Vector2 GetSize() const noexcept { return size_; }
  void SetSize(Vector2 size) noexcept { size_ = size; }
  float GetPixelsPerUnit() const noexcept { return pixels_per_unit_; }
  void SetPixelsPerUnit(float ppu) noexcept { pixels_per_unit_ = ppu; }
  Vector2 GetPivot() const noexcept { return pivot_; }
  void SetPivot(Vector2 pivot) noexcept { pivot_ = pivot; }
  Vector4 GetUvRect() const noexcept { return uv_rect_; }
  void SetUvRect(Vector4 rect) noexcept { uv_rect_ = rect; }

  // The quad's size in local units (before the transform's scale).
  Vector2 GetLocalSize() const noexcept;

  void CollectDraws(DrawList& list) const override;

  static void Describe(ComponentType<SpriteRenderer>& type) { DescribeSprite(type); }

 protected:
  // The sprite's file fields, for this type and types drawn from it.
  template <class T>
  static void DescribeSprite(ComponentType<T>& type) {
    DescribeRenderer(type);
    type.Field("texture", &SpriteRenderer::texture_)
        .Field("color", &SpriteRenderer::color_)
        .Field("flipX", &SpriteRenderer::flip_x_)
        .Field("flipY", &SpriteRenderer::flip_y_)
        .Field("size", &SpriteRenderer::size_)
        .Field("pixelsPerUnit", &SpriteRenderer::pixels_per_unit_)
        .Field("pivot", &SpriteRenderer::pivot_)
        .Field("uvRect", &SpriteRenderer::uv_rect_);
  }

 private:
  std::shared_ptr<Texture> texture_;
  Color color_ = Color::White();
  bool flip_x_ = false;
  bool flip_y_ = false;
  Vector2 size_;
  float pixels_per_unit_ = 100.0f;
  Vector2 pivot_{0.5f, 0.5f};
  Vector4 uv_rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace quillmoor::engine
