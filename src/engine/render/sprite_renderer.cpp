/*
 * Builds a sprite's quad in local space, moves its corners to world space through the transform,
 * and adds them to the draw list as one item.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/scene/transform.h"

namespace quillmoor::engine {

Vector2 SpriteRenderer::GetLocalSize() const noexcept {
  // Both axes must be positive; a size with one axis set is ignored.
  if (size_.x > 0 && size_.y > 0) return size_;
  if (!texture_ || pixels_per_unit_ <= 0) return {1, 1};
  // A 256 × 128 texture with a uvRect 0.25 wide and 1 high at 64 pixels per unit gives 1 × 2.
  return {static_cast<float>(texture_->GetWidth()) * uv_rect_.z / pixels_per_unit_,
          static_cast<float>(texture_->GetHeight()) * uv_rect_.w / pixels_per_unit_};
}

void SpriteRenderer::CollectDraws(DrawList& list) const {
  const Vector2 size = GetLocalSize();
  const Transform& transform = GetTransform();
  const float left = -pivot_.x * size.x, bottom = -pivot_.y * size.y;
  const float right = left + size.x, top = bottom + size.y;
  const float ua = uv_rect_.x, ub = uv_rect_.x + uv_rect_.z;
  const float va = uv_rect_.y, vb = uv_rect_.y + uv_rect_.w;
  const float u0 = flip_x_ ? ub : ua, u1 = flip_x_ ? ua : ub;
  const float v0 = flip_y_ ? vb : va, v1 = flip_y_ ? va : vb;
  auto corner = [&](float x, float y, float u, float v) {
    const Vector3 world = transform.TransformPoint({x, y, 0});
    return Vertex{world.x, world.y, world.z, u, v, color_.r, color_.g, color_.b, color_.a};
  };
  // Begin comes first so the quad's indices count toward this item.
  list.Begin(MakeItem(texture_));
  list.AddQuad(corner(left, bottom, u0, v0), corner(right, bottom, u1, v0), corner(right, top, u1, v1),
               corner(left, top, u0, v1));
}

}  // namespace quillmoor::engine
