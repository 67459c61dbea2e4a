#pragma once
// The terrain light map: a 256 × 256 texture whose red channel is 255 where there is no ground
// and low inside the ground, blurred once at battle start and raised wherever a crater is cut.
//
// The map covers a square of side S = max(width, height) of the terrain bounds, with its
// bottom-left corner at the bounds' minimum corner; a world point (x, y) sits at pixel
// ((x − left) · 255 / S, (y − bottom) · 255 / S), row 0 at the bottom. Bounds of zero size give
// an empty area: nothing is captured (all 255) and cuts change nothing.
//
// The capture is done on the CPU: the triangles of the given renderers are filled with red 0
// into a map cleared to 255, so it is the same headless and in a window. Main thread only.

#include <cstdint>
#include <memory>
#include <vector>

#include "battle/terrain/indent.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "foundation/components/transform_extensions.h"

namespace quillmoor::engine {
class Renderer;
struct DrawList;
}  // namespace quillmoor::engine

namespace quillmoor::terrain {

// The world square a light map covers.
struct LightMapArea {
  float left = 0.0f;
  float bottom = 0.0f;
  float size = 0.0f;

  // From the terrain bounds (see the top of this file).
  static LightMapArea FromBounds(const foundation::Bounds& bounds) noexcept;
  bool IsEmpty() const noexcept;
  // Continuous pixel coordinates of a world X / Y (0 at left / bottom, 255 at the far side).
  float ToPixelX(float x) const noexcept;
  float ToPixelY(float y) const noexcept;
  // (left, bottom, size, size): what the shaders read as "_TerrainLightRect".
  engine::Vector4 ToVector() const noexcept;
};

class LightMap {
 public:
  static constexpr int TextureSize = 256;
  static constexpr int CutSize = 64;
  static constexpr float BlurValue = 8.0f;
  static constexpr float CenterPercent = 0.5f;
  static constexpr const char* LightTexProperty = "_TerrainLightTex";

  LightMap();

  // Captures the renderers' silhouette over the bounds' area, blurs it and shows it in the
  // light texture. Null or gone renderers are skipped.
  void Initialize(const foundation::Bounds& terrainBounds,
                  const std::vector<std::shared_ptr<engine::Renderer>>& renderers);
  // The same from a ready red channel (TextureSize² bytes, row 0 at the bottom), blurred here.
  void InitializeFromRed(const foundation::Bounds& terrainBounds, std::vector<std::uint8_t> red);

  // Raises the red channel inside the crater's cut rectangle to the cutting texture's values,
  // then refreshes the light texture. Unknown types and empty areas change nothing.
  void CutLightMap(const LightMapCuttingData& data);

  const std::shared_ptr<engine::Texture>& LightTexture() const noexcept { return texture_; }
  const LightMapArea& Area() const noexcept { return area_; }
  // The working red channel, TextureSize² bytes, row 0 at the bottom.
  const std::vector<std::uint8_t>& Red() const noexcept { return red_; }
  std::uint8_t RedAt(int column, int row) const noexcept;

  // --- building blocks, for reuse and tests ---
  // CutSize² bytes, row-major: a full disc of radius 16 fading to 0 at radius 32.
  static std::vector<std::uint8_t> MakeCircleCuttingTexture();
  // Box widths (odd) of `passes` box blurs that approximate a Gaussian of `sigma`.
  static std::vector<int> BoxSizesForGauss(float sigma, int passes);
  // Three box blurs (horizontal then vertical each) of one 8-bit channel; edges clamp.
  static void BlurChannel(std::vector<std::uint8_t>& channel, int width, int height, float sigma);
  // Fills the triangles of `list` (world space) with 0 into a TextureSize² channel over `area`.
  static void RasterizeSilhouette(const engine::DrawList& list, const LightMapArea& area,
                                  std::vector<std::uint8_t>& red);

 private:
  void Apply();
  // Shows the red channel's columns c0…c1 and rows r0…r1 (row 0 at the bottom) in the texture.
  void ApplyRegion(int c0, int r0, int c1, int r1);

  LightMapArea area_;
  std::vector<std::uint8_t> red_;
  std::vector<std::uint8_t> region_rgba_;  // scratch of ApplyRegion, kept between cuts
  std::shared_ptr<engine::Texture> texture_;
};

}  // namespace quillmoor::terrain
