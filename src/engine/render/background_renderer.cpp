/*
 * Draws backdrops as quads spanning the width of the camera's view. Camera::BuildDrawList stores
 * the view in the list before it calls CollectDraws, which both renderers read to place their
 * corners. The sky blends two colours over the view's full height, while a parallax layer turns
 * the view's edges into texture coordinates and lets the repeating texture supply the tiles.
 * Neither keeps state between draws, so a moved camera needs no update call.
 */
#include "engine/render/background_renderer.h"

#include <cmath>

#include "engine/scene/transform.h"

namespace quillmoor::engine {
namespace {

Vertex At(float x, float y, float z, float u, float v, Color c) { return Vertex{x, y, z, u, v, c.r, c.g, c.b, c.a}; }

}  // namespace

void SkyGradientRenderer::CollectDraws(DrawList& list) const {
  const Vector4 view = list.view;
  if (view.z <= 0.0f || view.w <= 0.0f) return;
  const float z = GetTransform().GetPosition().z;
  const float left = view.x, right = view.x + view.z, low = view.y, high = view.y + view.w;
  list.Begin(MakeItem(nullptr));
  // The lower corners carry bottomColor and the upper ones topColor; interpolation between the
  // vertices makes the gradient, with no texture bound.
  list.AddQuad(At(left, low, z, 0, 0, bottomColor), At(right, low, z, 1, 0, bottomColor),
               At(right, high, z, 1, 1, topColor), At(left, high, z, 0, 1, topColor));
}

void SkyGradientRenderer::Describe(ComponentType<SkyGradientRenderer>& type) {
  DescribeRenderer(type);
  type.Field("topColor", &SkyGradientRenderer::topColor).Field("bottomColor", &SkyGradientRenderer::bottomColor);
}

// A 512 × 256 texture in a band 10 units high gives tiles 20 wide. Without a usable texture the
// tile is as wide as the band is high, so CollectDraws still has a divisor.
float ParallaxLayerRenderer::TileWidth() const {
  if (tileWidth > 0.0f) return tileWidth;
  if (!texture || texture->GetHeight() <= 0) return height;
  return height * static_cast<float>(texture->GetWidth()) / static_cast<float>(texture->GetHeight());
}

float ParallaxLayerRenderer::BandBottom() const { return GetTransform().GetPosition().y + bottom; }

float ParallaxLayerRenderer::TileOrigin(Vector2 viewCentre) const {
  const float anchor = GetTransform().GetPosition().x;
  // With the object at x = 10, parallax 0.5 and the view centred at 30, the tiles start at 20.
  return anchor + parallax * (viewCentre.x - anchor);
}

void ParallaxLayerRenderer::CollectDraws(DrawList& list) const {
  const Vector4 view = list.view;
  const float tile = TileWidth();
  if (view.z <= 0.0f || view.w <= 0.0f || height <= 0.0f || tile <= 0.0f) return;
  const Vector2 centre{view.x + 0.5f * view.z, view.y + 0.5f * view.w};
  const float low = BandBottom(), high = low + height;
  const float left = view.x, right = view.x + view.z;
  if (high < view.y && !fillBelow) return;
  const float origin = TileOrigin(centre);
  // Distances from the origin counted in tiles: a view from 0 to 40 with origin 20 and tile width
  // 20 gives u from -1 to 1, two repeats. Values outside 0 to 1 need item.repeat.
  const float u0 = (left - origin) / tile, u1 = (right - origin) / tile;
  const float z = GetTransform().GetPosition().z;
  DrawItem item = MakeItem(texture);
  item.repeat = true;
  list.Begin(std::move(item));
  // From the bottom row's texel centre to the top row's: the repeat wrap must not blend the two
  // edges into a seam.
  const float half = texture && texture->GetHeight() > 0 ? 0.5f / static_cast<float>(texture->GetHeight()) : 0.0f;
  const float v0 = half, v1 = 1.0f - half;
  list.AddQuad(At(left, low, z, u0, v0, color), At(right, low, z, u1, v0, color), At(right, high, z, u1, v1, color),
               At(left, high, z, u0, v1, color));
  if (fillBelow && view.y < low) {
    // The bottom row stretched down.
    list.AddQuad(At(left, view.y, z, u0, v0, color), At(right, view.y, z, u1, v0, color),
                 At(right, low, z, u1, v0, color), At(left, low, z, u0, v0, color));
  }
}

void ParallaxLayerRenderer::Describe(ComponentType<ParallaxLayerRenderer>& type) {
  DescribeRenderer(type);
  type.Field("texture", &ParallaxLayerRenderer::texture)
      .Field("color", &ParallaxLayerRenderer::color)
      .Field("bottom", &ParallaxLayerRenderer::bottom)
      .Field("height", &ParallaxLayerRenderer::height)
      .Field("tileWidth", &ParallaxLayerRenderer::tileWidth)
      .Field("parallax", &ParallaxLayerRenderer::parallax)
      .Field("fillBelow", &ParallaxLayerRenderer::fillBelow);
}

}  // namespace quillmoor::engine
