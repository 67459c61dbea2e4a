/*
 * Draws one picture centred in the camera's view, with a scale that zooms its texture.
 * CollectDraws takes the view from the draw list, GetTextureScale finds the scale, and Layout
 * turns the two into a world rectangle and a texture range for a single quad. Everything is worked
 * out anew for each draw.
 */
#include "engine/render/cover_renderer.h"

#include <algorithm>

#include "engine/scene/transform.h"

namespace quillmoor::engine {

float CoverRenderer::GetTextureScale() const {
  // The name is looked up once, on the first call, and the id is reused by all instances.
  static const int id = Shader::PropertyToId(kTextureScaleProperty);
  if (HasPropertyBlock()) {
    MaterialPropertyBlock block;
    GetPropertyBlock(block);
    // The renderer's own block outranks the shared material. A value that is missing or not a
    // float falls through to the material, and then to 1.
    if (const ShaderValue* value = block.Find(id); value != nullptr && std::holds_alternative<float>(*value))
      return std::get<float>(*value);
  }
  const std::shared_ptr<Material> material = GetSharedMaterial();
  if (material)
    if (const ShaderValue* value = material->PropertyTable::Find(id); value != nullptr && std::holds_alternative<float>(*value))
      return std::get<float>(*value);
  return 1.0f;
}

void CoverRenderer::Layout(Vector4 view, float scale, Vector4& rect, Vector4& uv) {
  const float s = std::max(scale, 0.0f);
  // Half the picture's extent over half the view's, clipped to the view; the texture part seen is
  // that fraction of the picture times the scale.
  const float shown = s > 1.0f ? 1.0f / s : 1.0f;
  // For the view (0, 0, 16, 10), scale 2 gives shown = 0.5, the rectangle (4, 2.5, 8, 5) and the
  // whole texture. Scale 0.5 fills the view with the texture's middle, 0.25 to 0.75.
  const float half_w = 0.5f * view.z * shown, half_h = 0.5f * view.w * shown;
  const float cx = view.x + 0.5f * view.z, cy = view.y + 0.5f * view.w;
  rect = Vector4{cx - half_w, cy - half_h, 2.0f * half_w, 2.0f * half_h};
  const float half_uv = 0.5f * shown * s;
  uv = Vector4{0.5f - half_uv, 0.5f - half_uv, 0.5f + half_uv, 0.5f + half_uv};
}

void CoverRenderer::CollectDraws(DrawList& list) const {
  const Vector4 view = list.view;
  if (view.z <= 0.0f || view.w <= 0.0f) return;
  Vector4 rect, uv;
  Layout(view, GetTextureScale(), rect, uv);
  const std::shared_ptr<Texture>& texture = GetTexture();
  // A texture is drawn untinted; GetColor counts only when there is none.
  const Color c = texture ? Color::White() : GetColor();
  const float z = GetTransform().GetPosition().z;
  auto at = [&](float x, float y, float u, float v) { return Vertex{x, y, z, u, v, c.r, c.g, c.b, c.a}; };
  const float left = rect.x, low = rect.y, right = rect.x + rect.z, high = rect.y + rect.w;
  list.Begin(MakeItem(texture));
  list.AddQuad(at(left, low, uv.x, uv.y), at(right, low, uv.z, uv.y), at(right, high, uv.z, uv.w),
               at(left, high, uv.x, uv.w));
}

}  // namespace quillmoor::engine
