#include "engine/render/sprite_renderer.h"

#include "engine/scene/transform.h"

namespace quillmoor::engine {

Vector2 SpriteRenderer::GetLocalSize() const noexcept {
  if (size_.x > 0 && size_.y > 0) return size_;
  if (!texture_ || pixels_per_unit_ <= 0) return {1, 1};
  return {static_cast<float>(texture_->GetWidth()) / pixels_per_unit_,
          static_cast<float>(texture_->GetHeight()) / pixels_per_unit_};
}

void SpriteRenderer::CollectDraws(DrawList& list) const {
  const Vector2 size = GetLocalSize();
  const Transform& transform = GetTransform();
  const float left = -pivot_.x * size.x, bottom = -pivot_.y * size.y;
  const float right = left + size.x, top = bottom + size.y;
  const float u0 = flip_x_ ? 1.0f : 0.0f, u1 = 1.0f - u0;
  const float v0 = flip_y_ ? 1.0f : 0.0f, v1 = 1.0f - v0;
  auto corner = [&](float x, float y, float u, float v) {
    const Vector3 world = transform.TransformPoint({x, y, 0});
    return Vertex{world.x, world.y, world.z, u, v, color_.r, color_.g, color_.b, color_.a};
  };
  list.Begin(MakeItem(texture_));
  list.AddQuad(corner(left, bottom, u0, v0), corner(right, bottom, u1, v0), corner(right, top, u1, v1),
               corner(left, top, u0, v1));
}

void SpriteRenderer::Describe(ComponentType<SpriteRenderer>& type) {
  DescribeRenderer(type);
  type.Field("texture", &SpriteRenderer::texture_)
      .Field("color", &SpriteRenderer::color_)
      .Field("flipX", &SpriteRenderer::flip_x_)
      .Field("flipY", &SpriteRenderer::flip_y_)
      .Field("size", &SpriteRenderer::size_)
      .Field("pixelsPerUnit", &SpriteRenderer::pixels_per_unit_)
      .Field("pivot", &SpriteRenderer::pivot_);
}

}  // namespace quillmoor::engine
