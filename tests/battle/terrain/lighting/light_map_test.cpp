#include "battle/terrain/lighting/light_map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/transform.h"

namespace quillmoor::terrain {
namespace {

constexpr int kSize = LightMap::TextureSize;

foundation::Bounds Box(float minX, float minY, float maxX, float maxY) {
  return {{minX, minY, -50.0f}, {maxX, maxY, 50.0f}};
}

// A map that is ground everywhere (red 0), so a cut shows exactly what it raised.
LightMap DarkMap(const foundation::Bounds& bounds) {
  LightMap map;
  map.InitializeFromRed(bounds, std::vector<std::uint8_t>(static_cast<std::size_t>(kSize) * kSize, 0));
  return map;
}

TEST(LightMapTest, CircleCuttingTextureIsAFullDiscFadingToTheRim) {
  const auto cut = LightMap::MakeCircleCuttingTexture();
  ASSERT_EQ(cut.size(), static_cast<std::size_t>(LightMap::CutSize * LightMap::CutSize));
  struct Case {
    int column, row, value;
  };
  // d = √(dx² + dy²) with dx = |c − 31.5| + 0.5.
  const Case cases[] = {
      {31, 31, 127}, {32, 32, 127}, {31, 46, 127},  // d ≤ 16: full value
      {31, 55, 63},                                 // d = √(1 + 576) ≈ 24.02: 127 − 8.02·127/16
      {31, 63, 0},                                  // d ≈ 32.02: outside
      {0, 0, 0},     {63, 63, 0},                   // corners
  };
  for (const Case& c : cases)
    EXPECT_EQ(cut[static_cast<std::size_t>(c.row) * LightMap::CutSize + c.column], c.value)
        << "column " << c.column << " row " << c.row;
}

TEST(LightMapTest, ANewMapShowsNoGround) {
  const LightMap map;
  const engine::Image& image = map.LightTexture()->GetImage();
  EXPECT_EQ(image.width, kSize);
  EXPECT_EQ(image.height, kSize);
  EXPECT_EQ(image.rgba, engine::Image(kSize, kSize, {255, 0, 0, 255}).rgba);
  EXPECT_EQ(map.Red(), std::vector<std::uint8_t>(static_cast<std::size_t>(kSize) * kSize, 255));
}

TEST(LightMapTest, BoxSizesApproximateTheGaussianOfTheBlurValue) {
  EXPECT_EQ(LightMap::BoxSizesForGauss(8.0f, 3), (std::vector<int>{15, 15, 17}));
  EXPECT_EQ(LightMap::BoxSizesForGauss(1.0f, 3), (std::vector<int>{1, 1, 3}));
}

TEST(LightMapTest, BlurSmoothsAnEdgeAndLeavesFlatRegionsAlone) {
  // Left half ground (0), right half open (255).
  std::vector<std::uint8_t> red(static_cast<std::size_t>(kSize) * kSize, 255);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize / 2; ++c) red[static_cast<std::size_t>(r) * kSize + c] = 0;
  LightMap::BlurChannel(red, kSize, kSize, LightMap::BlurValue);
  const auto at = [&](int c, int r) { return static_cast<int>(red[static_cast<std::size_t>(r) * kSize + c]); };
  EXPECT_EQ(at(10, 100), 0);
  EXPECT_EQ(at(245, 100), 255);
  EXPECT_NEAR(at(127, 100) + at(128, 100), 255, 4);  // symmetric around the edge
  EXPECT_GT(at(124, 100), 0);
  EXPECT_LT(at(131, 100), 255);
  for (int c = 1; c < kSize; ++c) EXPECT_LE(at(c - 1, 100), at(c, 100)) << c;  // a monotone ramp
  for (int r = 1; r < kSize; ++r) EXPECT_EQ(at(120, r), at(120, 0));           // nothing moves along the edge
}

// The blur from its definition: each pass averages a window of every pixel's row, then of its
// column, rounding halves up, with the edge pixels repeated past the ends.
std::vector<std::uint8_t> PlainBlur(std::vector<std::uint8_t> channel, int width, int height, float sigma) {
  std::vector<std::uint8_t> scratch(channel.size());
  const auto pass = [&](const std::vector<std::uint8_t>& in, std::vector<std::uint8_t>& out, int radius, bool across) {
    const int span = 2 * radius + 1;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        int sum = 0;
        for (int d = -radius; d <= radius; ++d) {
          const int c = across ? std::clamp(x + d, 0, width - 1) : x;
          const int r = across ? y : std::clamp(y + d, 0, height - 1);
          sum += in[static_cast<std::size_t>(r) * width + c];
        }
        out[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((sum + span / 2) / span);
      }
  };
  for (int size : LightMap::BoxSizesForGauss(sigma, 3)) {
    pass(channel, scratch, (size - 1) / 2, true);
    pass(scratch, channel, (size - 1) / 2, false);
  }
  return channel;
}

TEST(LightMapTest, BlurMatchesThePlainAverageOfEveryWindowAtAnySize) {
  struct Case {
    int width, height;
    float sigma;
    const char* what;
  };
  // Windows wider and taller than the channel, and ones that fit, so every edge case of the
  // sliding sums is walked; sigma 8 has radii 7, 7 and 8. Both kinds of column sums are met.
  const Case cases[] = {{kSize, kSize, LightMap::BlurValue, "the light map"},
                        {40, 23, LightMap::BlurValue, "a small map"},
                        {17, 17, LightMap::BlurValue, "as wide as the widest window"},
                        {9, 31, LightMap::BlurValue, "narrower than the windows"},
                        {31, 5, LightMap::BlurValue, "lower than the windows"},
                        {1, 12, LightMap::BlurValue, "one column"},
                        {12, 1, LightMap::BlurValue, "one row"},
                        {64, 48, 1.0f, "radii 0, 0 and 1"},
                        {50, 50, 30.0f, "wide windows"},
                        {300, 6, 150.0f, "windows whose sums pass 16 bits"}};
  std::mt19937 random(7);
  for (const Case& c : cases) {
    for (const bool noise : {true, false}) {
      std::vector<std::uint8_t> channel(static_cast<std::size_t>(c.width) * c.height);
      for (std::size_t i = 0; i < channel.size(); ++i)
        channel[i] = noise ? static_cast<std::uint8_t>(random() % 256) : (i % 7 < 3 ? 0 : 255);
      const std::vector<std::uint8_t> expected = PlainBlur(channel, c.width, c.height, c.sigma);
      LightMap::BlurChannel(channel, c.width, c.height, c.sigma);
      EXPECT_EQ(channel, expected) << c.what << (noise ? ", noise" : ", stripes");
    }
  }
}

TEST(LightMapTest, SilhouetteOfOverlappingTrianglesFillsWhatEachAskedAloneWould) {
  // A ground strip of thin columns under a wavy surface plus random triangles over it, both
  // windings: every pixel any triangle's three edge values hold inside is filled, and no other.
  const LightMapArea area{-20.0f, -10.0f, 100.0f};
  engine::DrawList list;
  list.items.push_back({});
  const auto add = [&](float ax, float ay, float bx, float by, float cx, float cy) {
    for (const auto& [x, y] : {std::pair{ax, ay}, std::pair{bx, by}, std::pair{cx, cy}}) {
      list.indices.push_back(static_cast<std::uint32_t>(list.vertices.size()));
      list.vertices.push_back({x, y, 0});
    }
  };
  for (int i = 0; i < 120; ++i) {
    const float x0 = -20.0f + i * 0.83f, x1 = x0 + 0.83f;
    const float y0 = 30.0f + 8.0f * std::sin(x0 * 0.2f), y1 = 30.0f + 8.0f * std::sin(x1 * 0.2f);
    add(x0, -15.0f, x1, -15.0f, x1, y1);
    add(x0, -15.0f, x0, y0, x1, y1);
  }
  std::mt19937 random(11);
  std::uniform_real_distribution<float> near(-40.0f, 120.0f);
  for (int i = 0; i < 40; ++i) add(near(random), near(random), near(random), near(random), near(random), near(random));
  list.items.back().index_count = static_cast<std::uint32_t>(list.indices.size());
  std::vector<std::uint8_t> red(static_cast<std::size_t>(kSize) * kSize, 255);
  LightMap::RasterizeSilhouette(list, area, red);

  const auto edge = [](float ax, float ay, float bx, float by, float px, float py) {
    return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
  };
  std::vector<std::uint8_t> expected(red.size(), 255);
  for (std::size_t t = 0; t + 2 < list.vertices.size(); t += 3) {
    float p[6];
    for (std::size_t k = 0; k < 3; ++k) {
      p[2 * k] = area.ToPixelX(list.vertices[t + k].x);
      p[2 * k + 1] = area.ToPixelY(list.vertices[t + k].y);
    }
    const float whole = edge(p[0], p[1], p[2], p[3], p[4], p[5]);
    if (!(std::fabs(whole) > 0.0f)) continue;
    const int c0 = std::max(0, static_cast<int>(std::ceil(std::min({p[0], p[2], p[4]}))));
    const int c1 = std::min(kSize - 1, static_cast<int>(std::floor(std::max({p[0], p[2], p[4]}))));
    const int r0 = std::max(0, static_cast<int>(std::ceil(std::min({p[1], p[3], p[5]}))));
    const int r1 = std::min(kSize - 1, static_cast<int>(std::floor(std::max({p[1], p[3], p[5]}))));
    for (int r = r0; r <= r1; ++r)
      for (int c = c0; c <= c1; ++c) {
        const float px = static_cast<float>(c), py = static_cast<float>(r);
        float w0 = edge(p[2], p[3], p[4], p[5], px, py), w1 = edge(p[4], p[5], p[0], p[1], px, py),
              w2 = edge(p[0], p[1], p[2], p[3], px, py);
        if (whole < 0.0f) {
          w0 = -w0;
          w1 = -w1;
          w2 = -w2;
        }
        if (w0 >= 0.0f && w1 >= 0.0f && w2 >= 0.0f) expected[static_cast<std::size_t>(r) * kSize + c] = 0;
      }
  }
  EXPECT_EQ(red, expected);
  EXPECT_GT(std::count(red.begin(), red.end(), 0), 10000);  // the strip is there
}

TEST(LightMapTest, CaptureFillsTheGroundSilhouetteAndBlursIt) {
  engine::SceneManager::Reset();
  engine::RegisterRenderComponents();
  // The ground fills the lower half of a 100 × 100 area at (−50, −50).
  auto ground = engine::GameObject::Create("Ground")->AddComponent<engine::MeshRenderer>();
  ground->SetVertices({{-50, -50, 0}, {50, -50, 0}, {50, 0, 0}, {-50, 0, 0}});
  ground->SetIndices({0, 1, 2, 0, 2, 3});
  LightMap map;
  map.Initialize(Box(-50, -50, 50, 50), {ground, nullptr});
  EXPECT_EQ(map.RedAt(128, 20), 0);     // deep in the ground
  EXPECT_EQ(map.RedAt(128, 240), 255);  // high in the sky
  EXPECT_GT(map.RedAt(128, 128), 60);   // the blurred surface line
  EXPECT_LT(map.RedAt(128, 128), 200);
  // The texture shows the red channel only, top row first.
  const engine::Image& image = map.LightTexture()->GetImage();
  EXPECT_EQ(image.GetPixel(128, kSize - 1 - 20).r, 0);
  EXPECT_EQ(image.GetPixel(128, kSize - 1 - 240).r, 255);
  EXPECT_EQ(image.GetPixel(128, kSize - 1 - 240).g, 0);
  engine::SceneManager::Reset();
}

// Bounds away from the origin: X from 100 to 356 and Y from −40, one pixel per world unit · 255/256.
TEST(LightMapTest, CraterCutRaisesExactlyThePixelsOfItsRectangleMappedThroughTheBounds) {
  const auto bounds = Box(100, -40, 356, 0);  // width 256 > height: the square's side is 256
  LightMap map = DarkMap(bounds);
  const LightMapCuttingData data{200.0f, -10.0f, 12.0f, 6.0f, LightMapCuttingType::Circle};
  map.CutLightMap(data);

  const LightMapArea& area = map.Area();
  const float s = 4.0f / 3.0f;
  const int x0 = static_cast<int>(std::floor(area.ToPixelX(data.x - data.width * s)));
  const int x1 = static_cast<int>(std::ceil(area.ToPixelX(data.x + data.width * s)));
  const int y0 = static_cast<int>(std::floor(area.ToPixelY(data.y - data.height * s)));
  const int y1 = static_cast<int>(std::ceil(area.ToPixelY(data.y + data.height * s)));
  ASSERT_GE(y0, 0);  // the Y mapping starts at the bounds' own bottom
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c)
      if (c < x0 || c > x1 || r < y0 || r > y1) {
        ASSERT_EQ(map.RedAt(c, r), 0) << c << ", " << r;
      }

  const auto pixel_of = [&](float x, float y) {
    return map.RedAt(static_cast<int>(std::lround(area.ToPixelX(x))), static_cast<int>(std::lround(area.ToPixelY(y))));
  };
  EXPECT_EQ(pixel_of(data.x, data.y), 127) << area.ToPixelX(data.x) << ", " << area.ToPixelY(data.y) << " in [" << x0
                                           << ", " << x1 << "] × [" << y0 << ", " << y1 << "]";
  // The ellipse's rim lies in the cut's fading ring: less than the full value.
  for (int rim : {pixel_of(data.x + data.width, data.y), pixel_of(data.x - data.width, data.y),
                  pixel_of(data.x, data.y + data.height), pixel_of(data.x, data.y - data.height)}) {
    EXPECT_GT(rim, 40);
    EXPECT_LT(rim, 110);
  }
  EXPECT_EQ(pixel_of(data.x + data.width * 2.0f, data.y), 0);
}

TEST(LightMapTest, CutKeepsBrighterPixelsAndClipsAtTheEdges) {
  const auto bounds = Box(-128, -128, 128, 128);
  LightMap open;
  open.InitializeFromRed(bounds, std::vector<std::uint8_t>(static_cast<std::size_t>(kSize) * kSize, 255));
  open.CutLightMap({0, 0, 20, 20, LightMapCuttingType::Circle});
  EXPECT_EQ(open.RedAt(128, 128), 255);  // the larger value stays

  // A crater at the left edge cuts only what lies inside the texture.
  LightMap dark = DarkMap(bounds);
  dark.CutLightMap({-128, 0, 10, 10, LightMapCuttingType::Circle});
  EXPECT_GT(dark.RedAt(0, 128), 100);
  EXPECT_EQ(dark.RedAt(20, 128), 0);
  // Far outside: nothing.
  LightMap untouched = DarkMap(bounds);
  untouched.CutLightMap({-1000, 1000, 10, 10, LightMapCuttingType::Circle});
  untouched.CutLightMap({0, 0, NAN, 10, LightMapCuttingType::Circle});
  for (std::uint8_t value : untouched.Red()) ASSERT_EQ(value, 0);
}

// A crater rewrites only its rectangle of the texture; after a row of cuts, some overlapping and
// some clipped at the edges, the texture equals the red channel shown in full.
TEST(LightMapTest, CutsUpdateOnlyTheirRectangleAndMatchAFullRecompute) {
  const auto bounds = Box(-128, -128, 128, 128);
  std::vector<std::uint8_t> red(static_cast<std::size_t>(kSize) * kSize);
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) red[static_cast<std::size_t>(r) * kSize + c] = static_cast<std::uint8_t>(r < 120 ? (c * 7 + r) % 90 : 255);
  LightMap map;
  map.InitializeFromRed(bounds, red);
  const LightMapCuttingData cuts[] = {
      {0, 0, 10, 10, LightMapCuttingType::Circle},      {5, -4, 6, 9, LightMapCuttingType::Circle},
      {-128, -128, 12, 8, LightMapCuttingType::Circle}, {127, 40, 20, 4, LightMapCuttingType::Circle},
      {-60, 128, 3, 30, LightMapCuttingType::Circle},
  };
  for (const LightMapCuttingData& cut : cuts) {
    const std::vector<std::uint8_t> before = map.Red();
    map.LightTexture()->GetGpuState().region_x1 = -1;  // as after an upload
    map.CutLightMap(cut);
    const auto& gpu = map.LightTexture()->GetGpuState();
    // Every changed texel lies inside the rectangle handed to the upload (texture rows top first).
    for (int r = 0; r < kSize; ++r)
      for (int c = 0; c < kSize; ++c) {
        if (map.Red()[static_cast<std::size_t>(r) * kSize + c] == before[static_cast<std::size_t>(r) * kSize + c])
          continue;
        const int row = kSize - 1 - r;
        ASSERT_TRUE(c >= gpu.region_x0 && c <= gpu.region_x1 && row >= gpu.region_y0 && row <= gpu.region_y1)
            << c << ", " << r;
      }
    EXPECT_LT((gpu.region_x1 - gpu.region_x0 + 1) * (gpu.region_y1 - gpu.region_y0 + 1), kSize * kSize / 4);
  }
  const engine::Image& image = map.LightTexture()->GetImage();
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      const engine::Color32 pixel = image.GetPixel(c, kSize - 1 - r);
      ASSERT_EQ(pixel.r, map.RedAt(c, r)) << c << ", " << r;
      ASSERT_EQ(pixel.g, 0);
      ASSERT_EQ(pixel.b, 0);
      ASSERT_EQ(pixel.a, 255);
    }
}

TEST(LightMapTest, ZeroSizeBoundsNeverDivideByZero) {
  struct Case {
    const char* name;
    foundation::Bounds bounds;
    bool empty;
  };
  const Case cases[] = {
      {"no width", Box(10, -40, 10, 0), false},  // the height gives the square
      {"no height", Box(-50, 3, 50, 3), false},  // the width gives the square
      {"nothing", Box(7, 7, 7, 7), true},
  };
  for (const Case& c : cases) {
    const LightMapArea area = LightMapArea::FromBounds(c.bounds);
    EXPECT_EQ(area.IsEmpty(), c.empty) << c.name;
    EXPECT_TRUE(std::isfinite(area.ToPixelX(5.0f)) && std::isfinite(area.ToPixelY(5.0f))) << c.name;
    LightMap map = DarkMap(c.bounds);
    map.CutLightMap({c.bounds.min.x, c.bounds.min.y, 2, 2, LightMapCuttingType::Circle});
    int changed = 0;
    for (std::uint8_t value : map.Red()) changed += value != 0 ? 1 : 0;
    if (c.empty)
      EXPECT_EQ(changed, 0) << c.name;
    else
      EXPECT_GT(changed, 0) << c.name;
  }
  // An empty area captures nothing: the map stays open.
  LightMap map;
  map.Initialize(Box(0, 0, 0, 0), {});
  EXPECT_EQ(map.RedAt(128, 128), 255);
}

}  // namespace
}  // namespace quillmoor::terrain
