/*
 * Keeps a square single-channel map of the terrain, 0 where ground covers a pixel and 255 where it
 * is open, softened by a blur, and mirrors it into a texture's red channel. Set-up draws the
 * renderers' triangles into the channel, blurs it and uploads the whole image. Later cuts only
 * raise values and upload just the rectangle they touched. The channel's row 0 is the bottom of
 * the area while the texture's row 0 is the top, so both upload paths flip rows.
 */
#include "battle/terrain/lighting/light_map.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/render/renderer.h"

namespace quillmoor::terrain {
namespace {

constexpr int kSize = LightMap::TextureSize;
// One less than the size, so the area's left edge falls on column 0 and its right edge on the last
// column.
constexpr float kScale = static_cast<float>(kSize - 1);

// Keeps float → int casts defined for any finite input.
int FloorToInt(float value) { return static_cast<int>(std::floor(std::clamp(value, -1.0e6f, 1.0e6f))); }
int CeilToInt(float value) { return static_cast<int>(std::ceil(std::clamp(value, -1.0e6f, 1.0e6f))); }

// (sum + span / 2) / span for every sum a window of `span` bytes can have: one look-up a pixel
// instead of a division, with the same quotient.
void FillQuotients(std::vector<std::uint8_t>& quotients, int span) {
  // Sums run from 0 to 255 · span, hence the extra entry. With span 3 there are 766 entries: sum 4
  // gives 1 and sum 5 gives 2, rounding to the nearest.
  quotients.resize(static_cast<std::size_t>(255) * span + 1);
  for (std::size_t sum = 0; sum < quotients.size(); ++sum)
    quotients[sum] = static_cast<std::uint8_t>((static_cast<int>(sum) + span / 2) / span);
}

// A sliding sum along each row; an edge repeats its pixel. The clamped reads are only at the ends.
void BoxBlurHorizontal(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int width, int height,
                       int radius, const std::uint8_t* quotients) {
  const int last = width - 1;
  // Below this, from x = radius on, neither read of the step clamps (x + radius + 1 <= last).
  const int inner_end = last - radius;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = in.data() + static_cast<std::size_t>(y) * width;
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * width;
    auto at = [&](int x) { return static_cast<int>(row[std::clamp(x, 0, last)]); };
    int sum = 0;
    // Fills the window centred on x = 0. With radius 1 and a row of 10, 20, 30 the sum is 10 + 10
    // + 20 = 40, written as 13; the step then adds 30 and drops 10, giving 60 and so 20.
    for (int x = -radius; x <= radius; ++x) sum += at(x);
    int x = 0;
    // Also stops at the width, for rows shorter than the radius. The middle loop is then skipped
    // and the last one, which clamps its reads, finishes what is left.
    for (; x < width && x < radius; ++x) {
      target[x] = quotients[sum];
      sum += at(x + radius + 1) - at(x - radius);
    }
    for (; x < inner_end; ++x) {
      target[x] = quotients[sum];
      sum += static_cast<int>(row[x + radius + 1]) - static_cast<int>(row[x - radius]);
    }
    for (; x < width; ++x) {
      target[x] = quotients[sum];
      sum += at(x + radius + 1) - at(x - radius);
    }
  }
}

// (n + span / 2) / span as the high half of (n + span / 2) · multiplier, shifted right by `shift`:
// 16-bit lanes the compiler can work on many columns at a time with. Only when one multiplier
// gives every quotient of the table and the sums fit 16 bits.
struct Divider {
  // While false, the other fields mean nothing and the caller uses the quotient table.
  bool exact = false;
  std::uint16_t half = 0, multiplier = 0;
  int shift = 0;
};

Divider FindDivider(int span, const std::vector<std::uint8_t>& quotients) {
  Divider divider;
  // The largest rounded sum must fit a 16-bit lane: span 255 reaches 65152 and fits, span 257
  // reaches 65663 and does not.
  const int largest = 255 * span + span / 2;
  if (largest > 0xFFFF) return divider;
  for (int shift = 0; shift < 16; ++shift) {
    // The multiplier is 2^(16 + shift) / span rounded up. For span 3 and shift 0 it is 21846, and
    // a sum of 5 becomes 6 · 21846 >> 16 = 2, as in the table.
    const std::uint32_t multiplier = ((std::uint32_t{1} << (16 + shift)) + span - 1) / span;
    // A larger shift only makes the multiplier bigger, so the search can end here. Span 1 needs
    // 65536 at once and therefore stays with the table.
    if (multiplier > 0xFFFF) break;
    bool all = true;
    // Each possible sum is compared with the table, so the 16-bit blur gives the same pixels as
    // the other one.
    for (int sum = 0; sum < static_cast<int>(quotients.size()) && all; ++sum)
      all = ((static_cast<std::uint32_t>(sum + span / 2) * multiplier) >> (16 + shift)) == quotients[sum];
    if (!all) continue;
    divider = {true, static_cast<std::uint16_t>(span / 2), static_cast<std::uint16_t>(multiplier), shift};
    return divider;
  }
  return divider;
}

// Row by row with one running sum per column, so the walk reads memory in order; an edge repeats
// its row. `sums`: scratch of `width` ints.
void BoxBlurVertical(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int width, int height,
                     int radius, const std::uint8_t* quotients, std::vector<int>& sums) {
  const auto row = [&](int y) { return in.data() + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width; };
  sums.assign(static_cast<std::size_t>(width), 0);
  int* const sum = sums.data();
  for (int y = -radius; y <= radius; ++y) {
    const std::uint8_t* source = row(y);
    for (int x = 0; x < width; ++x) sum[x] += source[x];
  }
  for (int y = 0; y < height; ++y) {
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) target[x] = quotients[sum[x]];
    // To move the window from row y to y + 1, row y + radius + 1 enters and row y - radius leaves.
    // Both are clamped, so past an edge the border row is counted again.
    const std::uint8_t* entering = row(y + radius + 1);
    const std::uint8_t* leaving = row(y - radius);
    for (int x = 0; x < width; ++x) sum[x] += static_cast<int>(entering[x]) - static_cast<int>(leaving[x]);
  }
}

// The same with 16-bit sums and the divider's multiply.
void BoxBlurVertical16(const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int width, int height,
                       int radius, const Divider& divider, std::vector<std::uint16_t>& sums) {
  const auto row = [&](int y) { return in.data() + static_cast<std::size_t>(std::clamp(y, 0, height - 1)) * width; };
  sums.assign(static_cast<std::size_t>(width), 0);
  std::uint16_t* const sum = sums.data();
  for (int y = -radius; y <= radius; ++y) {
    const std::uint8_t* source = row(y);
    for (int x = 0; x < width; ++x) sum[x] = static_cast<std::uint16_t>(sum[x] + source[x]);
  }
  // The caller must pass an exact divider: that is what guarantees sum + half stays within 16
  // bits.
  const std::uint16_t half = divider.half, multiplier = divider.multiplier;
  const int shift = divider.shift;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* target = out.data() + static_cast<std::size_t>(y) * width;
    for (int x = 0; x < width; ++x) {
      const auto high = static_cast<std::uint16_t>(
          (static_cast<std::uint32_t>(static_cast<std::uint16_t>(sum[x] + half)) * multiplier) >> 16);
      target[x] = static_cast<std::uint8_t>(high >> shift);
    }
    const std::uint8_t* entering = row(y + radius + 1);
    const std::uint8_t* leaving = row(y - radius);
    // The arithmetic is done in int and the result is again a full window sum, so narrowing it
    // loses nothing.
    for (int x = 0; x < width; ++x) sum[x] = static_cast<std::uint16_t>(sum[x] + entering[x] - leaving[x]);
  }
}

// Twice the signed area of the triangle a, b, p: positive when p lies left of the line from a to
// b. For (0,0), (4,0), (0,3) it is 12; swapping two corners gives -12.
float Edge(float ax, float ay, float bx, float by, float px, float py) {
  return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
}

}  // namespace

LightMapArea LightMapArea::FromBounds(const foundation::Bounds& bounds) noexcept {
  const engine::Vector3 size = bounds.Size();
  LightMapArea area;
  area.left = bounds.min.x;
  area.bottom = bounds.min.y;
  // The longer side sets a square, so the scale is equal on both axes: bounds of 20 by 10 give
  // size 20, with the upper half of the map above the terrain.
  area.size = std::max(size.x, size.y);
  if (!std::isfinite(area.left) || !std::isfinite(area.bottom) || !std::isfinite(area.size)) area = {};
  return area;
}

// Written as a negation so that a NaN size counts as empty too.
bool LightMapArea::IsEmpty() const noexcept { return !(size > 0.0f); }

float LightMapArea::ToPixelX(float x) const noexcept { return IsEmpty() ? 0.0f : (x - left) * kScale / size; }
float LightMapArea::ToPixelY(float y) const noexcept { return IsEmpty() ? 0.0f : (y - bottom) * kScale / size; }

engine::Vector4 LightMapArea::ToVector() const noexcept { return {left, bottom, size, size}; }

namespace {

// Every map cuts with the same texture.
const std::vector<std::uint8_t>& CircleCut() {
  // Built on first use and then shared, since the texture does not depend on the map.
  static const std::vector<std::uint8_t> texture = LightMap::MakeCircleCuttingTexture();
  return texture;
}

}  // namespace

// Starts fully open, with channel and texture in agreement before any set-up.
LightMap::LightMap()
    : red_(static_cast<std::size_t>(kSize) * kSize, 255),
      texture_(std::make_shared<engine::Texture>(engine::Image(kSize, kSize, {255, 0, 0, 255}), "TerrainLightMap")) {
  texture_->SetFilterMode(engine::FilterMode::Bilinear);
  texture_->SetWrapMode(engine::TextureWrapMode::Clamp);
}

std::vector<std::uint8_t> LightMap::MakeCircleCuttingTexture() {
  std::vector<std::uint8_t> texture(static_cast<std::size_t>(CutSize) * CutSize);
  const float half = CutSize / 2.0f;        // 32
  const float full = half * CenterPercent;  // 16
  for (int r = 0; r < CutSize; ++r)
    for (int c = 0; c < CutSize; ++c) {
      // Measures from the centre between the two middle pixels, plus a half, so columns 31 and 32
      // both give 1 and column 0 gives 32. The mask is therefore symmetric.
      const float dx = std::fabs(c - (half - 0.5f)) + 0.5f;
      const float dy = std::fabs(r - (half - 0.5f)) + 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy);
      // Flat at 127 up to distance 16, then a straight fall to 0 at 32: a distance of 24 gives
      // 63.5, stored as 63. The peak of 127 is also the highest value a cut can lift a pixel to.
      const float value = d > half ? 0.0f : 127.0f - (std::max(d, full) - full) * 127.0f / (half - full);
      texture[static_cast<std::size_t>(r) * CutSize + c] = static_cast<std::uint8_t>(value);
    }
  return texture;
}

std::vector<int> LightMap::BoxSizesForGauss(float sigma, int passes) {
  std::vector<int> sizes;
  if (passes <= 0) return sizes;
  const float n = static_cast<float>(passes);
  // Picks odd box widths whose repeated blur comes close to a Gaussian. For sigma 2 and 3 passes
  // the ideal width is about 4.12, so lower is 3 and upper 5; m_ideal is 1.5, which rounds to 2,
  // and the sizes are 3, 3, 5.
  const float ideal = std::sqrt(12.0f * sigma * sigma / n + 1.0f);
  int lower = static_cast<int>(std::floor(ideal));
  if (lower % 2 == 0) --lower;
  lower = std::max(lower, 1);
  const int upper = lower + 2;
  const float m_ideal =
      (12.0f * sigma * sigma - n * lower * lower - 4.0f * n * lower - 3.0f * n) / (-4.0f * lower - 4.0f);
  const int m = static_cast<int>(std::nearbyint(m_ideal));  // halves to even
  for (int i = 0; i < passes; ++i) sizes.push_back(i < m ? lower : upper);
  return sizes;
}

void LightMap::BlurChannel(std::vector<std::uint8_t>& channel, int width, int height, float sigma) {
  // Bad dimensions, a mismatched buffer or a sigma that is zero, negative or NaN leave the channel
  // as it was.
  if (width <= 0 || height <= 0 || channel.size() != static_cast<std::size_t>(width) * height || !(sigma > 0.0f))
    return;
  std::vector<std::uint8_t> scratch(channel.size());
  std::vector<std::uint8_t> quotients;
  std::vector<int> sums;
  std::vector<std::uint16_t> sums16;
  for (int size : BoxSizesForGauss(sigma, 3)) {
    const int radius = (size - 1) / 2;
    // The table must be filled for this span before FindDivider, which checks its candidates
    // against it. The horizontal pass writes to scratch and the vertical one back to channel, so
    // each round ends with the result in place.
    FillQuotients(quotients, 2 * radius + 1);
    BoxBlurHorizontal(channel, scratch, width, height, radius, quotients.data());
    if (const Divider divider = FindDivider(2 * radius + 1, quotients); divider.exact)
      BoxBlurVertical16(scratch, channel, width, height, radius, divider, sums16);
    else
      BoxBlurVertical(scratch, channel, width, height, radius, quotients.data(), sums);
  }
}

void LightMap::RasterizeSilhouette(const engine::DrawList& list, const LightMapArea& area,
                                   std::vector<std::uint8_t>& red) {
  if (area.IsEmpty() || red.size() != static_cast<std::size_t>(kSize) * kSize) return;
  for (const engine::DrawItem& item : list.items) {
    for (std::uint32_t i = 0; i + 2 < item.index_count; i += 3) {
      const engine::Vertex* v[3];
      bool valid = true;
      for (int k = 0; k < 3; ++k) {
        const std::uint32_t index = list.indices[item.first_index + i + k];
        // One index beyond the vertices drops the whole triangle, while the rest of the item is
        // still drawn.
        if (index >= list.vertices.size()) valid = false;
        v[k] = valid ? &list.vertices[index] : nullptr;
      }
      if (!valid) continue;
      const float ax = area.ToPixelX(v[0]->x), ay = area.ToPixelY(v[0]->y);
      const float bx = area.ToPixelX(v[1]->x), by = area.ToPixelY(v[1]->y);
      const float cx = area.ToPixelX(v[2]->x), cy = area.ToPixelY(v[2]->y);
      const float whole = Edge(ax, ay, bx, by, cx, cy);
      // Skips triangles with no area, and through the negated test those with NaN corners.
      if (!(std::fabs(whole) > 0.0f)) continue;
      // Rounds the box inwards to whole pixel positions and clips it to the map, so the loops
      // can't index outside red.
      const int c0 = std::max(0, CeilToInt(std::min({ax, bx, cx})));
      const int c1 = std::min(kSize - 1, FloorToInt(std::max({ax, bx, cx})));
      const int r0 = std::max(0, CeilToInt(std::min({ay, by, cy})));
      const int r1 = std::min(kSize - 1, FloorToInt(std::max({ay, by, cy})));
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
          // A pixel already filled stays filled whatever this triangle says (neighbours' boxes overlap).
          if (red[static_cast<std::size_t>(r) * kSize + c] == 0) continue;
          const float px = static_cast<float>(c), py = static_cast<float>(r);
          float w0 = Edge(bx, by, cx, cy, px, py), w1 = Edge(cx, cy, ax, ay, px, py), w2 = Edge(ax, ay, bx, by, px, py);
          // Flipping the signs lets triangles of either winding pass the same test below. Zero
          // counts as inside, so neighbours sharing an edge leave no gap between them.
          if (whole < 0.0f) {
            w0 = -w0;
            w1 = -w1;
            w2 = -w2;
          }
          if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f) red[static_cast<std::size_t>(r) * kSize + c] = 0;
        }
    }
  }
}

void LightMap::Initialize(const foundation::Bounds& terrainBounds,
                          const std::vector<std::shared_ptr<engine::Renderer>>& renderers) {
  const LightMapArea area = LightMapArea::FromBounds(terrainBounds);
  std::vector<std::uint8_t> red(static_cast<std::size_t>(kSize) * kSize, 255);
  engine::DrawList list;
  // Null and destroyed renderers are skipped; with none left the map stays open everywhere. Only
  // triangle shapes count, not their textures or colours.
  for (const auto& renderer : renderers)
    if (renderer && !renderer->IsDestroyed()) renderer->CollectDraws(list);
  RasterizeSilhouette(list, area, red);
  InitializeFromRed(terrainBounds, std::move(red));
}

void LightMap::InitializeFromRed(const foundation::Bounds& terrainBounds, std::vector<std::uint8_t> red) {
  area_ = LightMapArea::FromBounds(terrainBounds);
  // A channel of the wrong size is replaced by a fully open one, which keeps red_ at the size that
  // the indexing elsewhere relies on.
  if (red.size() != static_cast<std::size_t>(kSize) * kSize) red.assign(static_cast<std::size_t>(kSize) * kSize, 255);
  BlurChannel(red, kSize, kSize, BlurValue);
  red_ = std::move(red);
  Apply();
}

std::uint8_t LightMap::RedAt(int column, int row) const noexcept {
  // Outside the map reads as open, the same value as an uncovered pixel.
  if (column < 0 || row < 0 || column >= kSize || row >= kSize) return 255;
  return red_[static_cast<std::size_t>(row) * kSize + column];
}

void LightMap::CutLightMap(const LightMapCuttingData& data) {
  if (data.type != LightMapCuttingType::Circle || area_.IsEmpty()) return;
  if (!std::isfinite(data.x) || !std::isfinite(data.y) || !std::isfinite(data.width) || !std::isfinite(data.height))
    return;
  // The width and height are half extents, enlarged because the mask fades towards its rim. With a
  // centre share of 0.5 the factor is 4/3, which puts the middle of the fade, 24 of 32, right at
  // the requested extent.
  const float s = 1.0f / (1.0f - CenterPercent / 2.0f);
  const int x0 = FloorToInt(area_.ToPixelX(data.x - data.width * s));
  const int x1 = CeilToInt(area_.ToPixelX(data.x + data.width * s));
  const int y0 = FloorToInt(area_.ToPixelY(data.y - data.height * s));
  const int y1 = CeilToInt(area_.ToPixelY(data.y + data.height * s));
  if (x1 < x0 || y1 < y0) return;  // negative extents
  const int last = CutSize - 1;
  const int r0 = std::max(0, y0), r1 = std::min(kSize - 1, y1);
  const int c0 = std::max(0, x0), c1 = std::min(kSize - 1, x1);
  if (r1 < r0 || c1 < c0) return;  // wholly outside the map
  const std::vector<std::uint8_t>& cut = CircleCut();
  for (int r = r0; r <= r1; ++r) {
    // Counts from the unclipped y0 and y1, so a cut hanging over the map's edge keeps its shape
    // instead of being squeezed into the visible part. The divisor is one more than the largest
    // offset, so the index stays below last: over 10 rows, offset 9 reads mask row 56.
    const int cut_row = ((r - y0) * last) / (y1 - y0 + 1);
    for (int c = c0; c <= c1; ++c) {
      const int cut_column = ((c - x0) * last) / (x1 - x0 + 1);
      std::uint8_t& pixel = red_[static_cast<std::size_t>(r) * kSize + c];
      // Taking the larger value means a cut never darkens: under a mask of 127 a pixel of 100
      // becomes 127 and one of 200 stays. Repeating a cut changes nothing.
      pixel = std::max(pixel, cut[static_cast<std::size_t>(cut_row) * CutSize + cut_column]);
    }
  }
  ApplyRegion(c0, r0, c1, r1);
}

void LightMap::ApplyRegion(int c0, int r0, int c1, int r1) {
  // Both corners are inclusive and must already be clipped to the map, as the caller does.
  const int width = c1 - c0 + 1, height = r1 - r0 + 1;
  region_rgba_.resize(static_cast<std::size_t>(width) * height * 4);
  // Texture rows run top first: the region's top row is red row r1.
  std::uint8_t* out = region_rgba_.data();
  for (int r = r1; r >= r0; --r)
    for (int c = c0; c <= c1; ++c) {
      *out++ = red_[static_cast<std::size_t>(r) * kSize + c];
      *out++ = 0;
      *out++ = 0;
      *out++ = 255;
    }
  // Channel row r1 is texture row kSize - 1 - r1, so a region touching the top of the map starts
  // at texture row 0.
  texture_->SetRegion(c0, kSize - 1 - r1, width, height, region_rgba_.data());
}

void LightMap::Apply() {
  // Red from the channel, green and blue 0, alpha 255: written once each, row by row, instead of
  // a filled image whose red is then overwritten.
  engine::Image image;
  image.width = image.height = kSize;
  // The resize zero-fills the new bytes, which is why the loop below writes only red and alpha.
  image.rgba.resize(static_cast<std::size_t>(kSize) * kSize * 4);
  for (int row = 0; row < kSize; ++row) {
    const std::uint8_t* source = red_.data() + static_cast<std::size_t>(row) * kSize;
    std::uint8_t* out = image.rgba.data() + static_cast<std::size_t>(kSize - 1 - row) * kSize * 4;
    for (int column = 0; column < kSize; ++column, out += 4) {
      out[0] = source[column];
      out[3] = 255;
    }
  }
  texture_->SetImage(std::move(image));
}

}  // namespace quillmoor::terrain
