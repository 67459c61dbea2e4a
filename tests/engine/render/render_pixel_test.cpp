// Pixels read back from an offscreen framebuffer. They need an OpenGL context and skip without
// an X display; CTest runs them once more under xvfb-run.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "engine/render/offscreen_context.h"
#include "render_fixture.h"

namespace quillmoor::engine::testing {
namespace {

// 100 × 100 pixels, camera at the origin showing 5 units above and below: 10 pixels a unit,
// world (0, 0) at pixel (50, 50) counted from the top-left.
constexpr int kSize = 100;
const Color32 kBackground{0, 0, 255, 255};

class RenderPixelTest : public RenderTest {
 protected:
  void SetUp() override {
    std::string why_not;
    context_ = OffscreenContext::Create(why_not);
    if (!context_) GTEST_SKIP() << "No OpenGL for pixel tests: " << why_not;
    RenderTest::SetUp();
    auto camera_object = GameObject::Create("Camera");
    camera_object->GetTransform().SetPosition({0, 0, -10});
    camera_ = camera_object->AddComponent<Camera>();
    camera_->SetBackgroundColor(kBackground.ToColor());
  }
  void TearDown() override {
    RenderTest::TearDown();
    Texture::ClearCache();
    context_.reset();
  }

  static Image Capture() {
    auto image = Graphics::CaptureScreenshot(kSize, kSize);
    EXPECT_TRUE(image.has_value());
    return image ? *image : Image(kSize, kSize);
  }
  // The pixel under a world point.
  static Color32 At(const Image& image, float x, float y) {
    return image.GetPixel(static_cast<int>(50 + x * 10), static_cast<int>(50 - y * 10));
  }

  std::unique_ptr<OffscreenContext> context_;
  std::shared_ptr<Camera> camera_;
};

std::shared_ptr<SpriteRenderer> SolidSprite(const std::string& name, Color color, Vector2 size, Vector3 position = {}) {
  auto object = GameObject::Create(name);
  object->GetTransform().SetPosition(position);
  auto sprite = object->AddComponent<SpriteRenderer>();
  sprite->SetTexture(Texture::CreateSolid(4, 4, Color::White()));
  sprite->SetColor(color);
  sprite->SetSize(size);
  return sprite;
}

TEST_F(RenderPixelTest, SpriteColourAtItsCentreAndBackgroundElsewhere) {
  SolidSprite("Red", Color::Red(), {2, 2});
  const Image image = Capture();
  EXPECT_EQ(At(image, 0.05f, 0.05f), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(image, 0.9f, -0.9f), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(image, 1.5f, 0), kBackground);
  EXPECT_EQ(image.GetPixel(2, 2), kBackground);
}

// A texture already on the GPU takes a changed rectangle without a full upload: the next frame
// shows the new rectangle and the old pixels around it.
TEST_F(RenderPixelTest, ChangedTextureRegionShowsInTheNextFrame) {
  auto sprite = SolidSprite("Board", Color::White(), {4, 4});
  auto texture = std::make_shared<Texture>(Image(4, 4, {255, 0, 0, 255}));
  texture->SetFilterMode(FilterMode::Point);
  sprite->SetTexture(texture);
  EXPECT_EQ(At(Capture(), -1.5f, 1.5f), Color32(255, 0, 0, 255));
  // The top-left 2 × 1 pixels (image rows run top first) turn green.
  const std::uint8_t green[] = {0, 255, 0, 255, 0, 255, 0, 255};
  texture->SetRegion(0, 0, 2, 1, green);
  EXPECT_FALSE(texture->GetGpuState().dirty);
  const Image image = Capture();
  EXPECT_EQ(At(image, -1.5f, 1.5f), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(image, -0.5f, 1.5f), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(image, 0.5f, 1.5f), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(image, -1.5f, 0.5f), Color32(255, 0, 0, 255));
  EXPECT_EQ(At(image, -1.5f, -1.5f), Color32(255, 0, 0, 255));
}

TEST_F(RenderPixelTest, HigherSortingOrderDrawsOnTopAndBlocksTint) {
  SolidSprite("Under", Color::Red(), {4, 4});
  auto over = SolidSprite("Over", Color::White(), {2, 2}, {0, 0, 5});  // farther, but a higher order
  over->SetSortingOrder(1);
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color::Green());
  over->SetPropertyBlock(block);
  const Image image = Capture();
  EXPECT_EQ(At(image, 0.05f, 0.05f), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(image, 1.5f, 1.5f), Color32(255, 0, 0, 255));
}

TEST_F(RenderPixelTest, MeshRepeatsItsTextureWithTheUvPeriod) {
  // Two texels, red then green, point sampled: one texture period is red for its first half.
  Image texels(2, 1);
  texels.SetPixel(0, 0, {255, 0, 0, 255});
  texels.SetPixel(1, 0, {0, 255, 0, 255});
  auto texture = std::make_shared<Texture>(std::move(texels));
  texture->SetFilterMode(FilterMode::Point);
  auto mesh = GameObject::Create("Strip")->AddComponent<MeshRenderer>();
  mesh->SetTexture(texture);
  // 8 units wide with u from 0 to 4: a period every 2 units (20 pixels).
  mesh->SetVertices({{-4, -1}, {4, -1}, {4, 1}, {-4, 1}});
  mesh->SetUvs({{0, 0}, {4, 0}, {4, 1}, {0, 1}});
  mesh->SetIndices({0, 1, 2, 0, 2, 3});
  Image image = Capture();
  const Color32 red{255, 0, 0, 255}, green{0, 255, 0, 255};
  for (float x = -3.5f; x < 4; x += 2) {
    EXPECT_EQ(At(image, x, 0), red) << "at x " << x;
    EXPECT_EQ(At(image, x + 1, 0), green) << "at x " << x + 1;
  }
  EXPECT_EQ(At(image, 0, 1.5f), kBackground);

  mesh->SetWrapMode(TextureWrapMode::Clamp);  // clamped, everything past u = 1 is the last texel
  image = Capture();
  EXPECT_EQ(At(image, -3.5f, 0), red);
  EXPECT_EQ(At(image, 0.5f, 0), green);
  EXPECT_EQ(At(image, 2.5f, 0), green);
}

TEST_F(RenderPixelTest, ParticlesDrawAtTheirPositions) {
  auto object = GameObject::Create("Sparks");
  auto system = object->AddComponent<ParticleSystem>();
  system->Stop(true, StopBehavior::StopEmittingAndClear);
  object->GetComponent<ParticleSystemRenderer>()->SetTexture(Texture::CreateSolid(4, 4, Color::White()));
  EmitParams params;
  params.position = Vector3(-2, 2, 0);
  params.velocity = Vector3();
  params.startSize = 1.0f;
  params.startColor = Color::Green();
  system->Emit(params, 1);
  const Image image = Capture();
  EXPECT_EQ(At(image, -2, 2), Color32(0, 255, 0, 255));
  EXPECT_EQ(At(image, 0, 0), kBackground);
}

TEST_F(RenderPixelTest, ScreenshotFileHoldsTheFrame) {
  SolidSprite("Red", Color::Red(), {2, 2});
  const auto file = std::filesystem::temp_directory_path() / "quillmoor_render_screenshot_test.png";
  ASSERT_TRUE(Graphics::SaveScreenshot(file, kSize, kSize));
  const Image loaded = Image::LoadPng(file);
  std::filesystem::remove(file);
  EXPECT_EQ(loaded.width, kSize);
  EXPECT_EQ(At(loaded, 0.05f, 0.05f), Color32(255, 0, 0, 255));
  EXPECT_EQ(loaded.GetPixel(1, 1), kBackground);
}

TEST_F(RenderPixelTest, NoCameraClearsToBlack) {
  camera_->SetEnabled(false);
  SolidSprite("Red", Color::Red(), {2, 2});
  const Image image = Capture();
  EXPECT_EQ(At(image, 0, 0), Color32(0, 0, 0, 255));
}

TEST_F(RenderPixelTest, TerrainLightMapDarkensWhereItsRedIsLow) {
  // A light map over world (−5, −5) … (5, 5): its left half red 0, its right half red 255.
  Image map(256, 256, {255, 0, 0, 255});
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 128; ++x) map.SetPixel(x, y, {0, 0, 0, 255});
  auto sprite = SolidSprite("Ground", Color::White(), {10, 10});
  MaterialPropertyBlock block;
  block.SetTexture("_TerrainLightTex", std::make_shared<Texture>(std::move(map)));
  block.SetVector("_TerrainLightRect", {-5, -5, 10, 10});
  block.SetFloat("_TerrainLightShadow", 0.5f);
  const float light[6] = {-3, 3, 1, 1, 0, 0};  // a red light of range 1 at (−3, 3), in the dark half
  block.SetFloatArray("_Lights", light, 6);
  block.SetFloat("_LightsCount", 1);
  sprite->SetPropertyBlock(block);

  EXPECT_EQ(At(Capture(), -3, 0), Color32(255, 255, 255, 255));  // unlit without the keyword
  Shader::EnableGlobalKeyword("LIGHTS_ON");
  const Image image = Capture();
  Shader::DisableGlobalKeyword("LIGHTS_ON");
  const Color32 dark = At(image, -3, 0), open = At(image, 3, -3), lit = At(image, -3, 3);
  EXPECT_NEAR(dark.r, 128, 3);
  EXPECT_NEAR(dark.g, 128, 3);
  EXPECT_EQ(open, Color32(255, 255, 255, 255));
  EXPECT_GT(lit.r, 245);  // the light adds red only
  EXPECT_NEAR(lit.g, 128, 3);
}

TEST_F(RenderPixelTest, TranslucentSpritesBlendAdditiveOnesAddAndEdgesFilterWithoutFringes) {
  struct Case {
    const char* name;
    const char* material;
    Color color;
    Color32 expected;
  };
  // Over the blue background, each at its own spot.
  const Case cases[] = {
      {"HalfRed", "Sprites/Default", Color(1, 0, 0, 0.5f), Color32(128, 0, 128, 255)},
      {"HalfGreenGlow", "Sprites/Additive", Color(0, 1, 0, 0.5f), Color32(0, 128, 255, 255)},
      {"FullWhiteGlow", "Particles/Additive", Color(1, 1, 1, 1), Color32(255, 255, 255, 255)},
  };
  float x = -3.0f;
  for (const Case& c : cases) {
    auto sprite = SolidSprite(c.name, c.color, {1, 1}, {x, 3, 0});
    sprite->SetSharedMaterial(Material::Find(c.material));
    x += 3.0f;
  }
  // A white texel beside a clear black one, stretched over 8 units: across the ramp the white
  // fades in over the blue; filtering straight alpha would darken it to grey.
  Image edge(2, 1, {0, 0, 0, 0});
  edge.SetPixel(0, 0, {255, 255, 255, 255});
  auto ramp = GameObject::Create("Ramp")->AddComponent<SpriteRenderer>();
  ramp->SetTexture(std::make_shared<Texture>(std::move(edge)));
  ramp->SetSize({8, 1});
  ramp->GetTransform().SetPosition({0, -2, 0});

  const Image image = Capture();
  x = -3.0f;
  for (const Case& c : cases) {
    const Color32 p = At(image, x, 3);
    EXPECT_NEAR(p.r, c.expected.r, 3) << c.name;
    EXPECT_NEAR(p.g, c.expected.g, 3) << c.name;
    EXPECT_NEAR(p.b, c.expected.b, 3) << c.name;
    x += 3.0f;
  }
  int faded = 0;
  for (float rx = -3.5f; rx <= 3.5f; rx += 0.5f) {
    const Color32 p = At(image, rx, -2);
    EXPECT_NEAR(p.b, 255, 3) << "at x " << rx;  // the white covers exactly what it lets through
    EXPECT_NEAR(p.r, p.g, 2) << "at x " << rx;
    if (p.r > 40 && p.r < 215) ++faded;
  }
  EXPECT_GT(faded, 2) << "no ramp drawn";
}

TEST_F(RenderPixelTest, AFixedAspectCameraDrawsBetweenLetterboxBars) {
  camera_->SetAspect(1.0f);
  camera_->SetLetterboxColor(Color(0.2f, 0.2f, 0.2f, 1.0f));
  SolidSprite("Red", Color::Red(), {2, 2});
  auto image = Graphics::CaptureScreenshot(200, 100);  // 2 : 1 screen, 1 : 1 view
  ASSERT_TRUE(image.has_value());
  const Color32 bar{51, 51, 51, 255};
  EXPECT_EQ(image->GetPixel(10, 50), bar);
  EXPECT_EQ(image->GetPixel(190, 50), bar);
  EXPECT_EQ(image->GetPixel(55, 5), kBackground);    // inside the view's square
  EXPECT_EQ(image->GetPixel(100, 50), Color32(255, 0, 0, 255));  // world (0, 0) at the centre
  EXPECT_EQ(image->GetPixel(100 + 12, 50), kBackground);          // 10 pixels a unit still
}

}  // namespace
}  // namespace quillmoor::engine::testing
