// Headless: the letterboxed camera, the sky gradient and parallax layers that fill its view, and
// sprite-sheet frames.

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using BackdropTest = RenderTest;

std::shared_ptr<Camera> MakeCamera() {
  auto object = GameObject::Create("Camera");
  object->GetTransform().SetPosition({0, 0, -10});
  return object->AddComponent<Camera>();
}

TEST_F(BackdropTest, AFramedRectangleFillsTheLargestPartOfTheScreenWithItsAspect) {
  auto camera = MakeCamera();
  camera->FrameRect(-80, -10, 160, 80);  // 2 : 1
  EXPECT_EQ(camera->GetTransform().GetPosition(), Vector3(0, 30, -10));
  EXPECT_FLOAT_EQ(camera->GetOrthographicSize(), 40.0f);
  struct Case {
    int width, height;
    PixelRect rect;
  };
  const Case cases[] = {
      {1280, 720, {0, 40, 1280, 640}},   // wider than 16:9: bars above and below
      {1024, 768, {0, 128, 1024, 512}},  // 4:3: taller bars
      {1600, 500, {300, 0, 1000, 500}},  // a very wide window: bars at the sides
      {800, 400, {0, 0, 800, 400}},      // the same aspect: no bars
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PixelRect rect = camera->GetPixelRect(c.width, c.height);
    EXPECT_EQ(rect, c.rect);
    // The rectangle's corners land on the drawn area's corners, and back.
    const Vector2 low = camera->WorldToScreenPoint({-80, -10, 0}, c.width, c.height);
    const Vector2 high = camera->WorldToScreenPoint({80, 70, 0}, c.width, c.height);
    EXPECT_NEAR(low.x, rect.x, 0.5f);
    EXPECT_NEAR(low.y, rect.y, 0.5f);
    EXPECT_NEAR(high.x, rect.x + rect.width, 0.5f);
    EXPECT_NEAR(high.y, rect.y + rect.height, 0.5f);
    const Vector3 world = camera->ScreenToWorldPoint(high, c.width, c.height);
    EXPECT_NEAR(world.x, 80.0f, 1e-3f);
    EXPECT_NEAR(world.y, 70.0f, 1e-3f);
    const Vector4 view = camera->GetWorldView(c.width, c.height);
    EXPECT_EQ(view, Vector4(-80, -10, 160, 80));
  }
  // Without a fixed aspect the view follows the screen, as before.
  camera->SetAspect(0);
  EXPECT_EQ(camera->GetPixelRect(1024, 768), PixelRect(0, 0, 1024, 768));
  EXPECT_NEAR(camera->GetWorldView(1024, 768).z, 80.0f * 4 / 3, 1e-3f);
  // A rectangle without area changes nothing.
  camera->FrameRect(0, 0, 0, 10);
  EXPECT_FLOAT_EQ(camera->GetAspect(), 0.0f);
}

TEST_F(BackdropTest, TheSkyFillsTheCamerasViewFromItsBottomColourToItsTopColour) {
  auto camera = MakeCamera();
  camera->FrameRect(-8, -2, 16, 8);
  auto sky = GameObject::Create("Sky")->AddComponent<SkyGradientRenderer>();
  sky->bottomColor = Color(0.9f, 0.9f, 1.0f, 1.0f);
  sky->topColor = Color(0.1f, 0.3f, 0.8f, 1.0f);
  DrawList list;
  camera->BuildDrawList(list, 1280, 720);
  ASSERT_EQ(list.vertices.size(), 4u);
  // Bottom-left, bottom-right, top-right, top-left.
  EXPECT_EQ(Vector2(list.vertices[0].x, list.vertices[0].y), Vector2(-8, -2));
  EXPECT_EQ(Vector2(list.vertices[2].x, list.vertices[2].y), Vector2(8, 6));
  EXPECT_FLOAT_EQ(list.vertices[1].r, 0.9f);
  EXPECT_FLOAT_EQ(list.vertices[3].b, 0.8f);
  // Outside a camera there is no view to fill.
  DrawList bare;
  sky->CollectDraws(bare);
  EXPECT_TRUE(bare.items.empty());
}

TEST_F(BackdropTest, ALayerRepeatsSidewaysAndMovesWithTheViewByItsParallax) {
  auto object = GameObject::Create("Hills");
  object->GetTransform().SetPosition({0, 1, 0});
  auto hills = object->AddComponent<ParallaxLayerRenderer>();
  hills->texture = Texture::CreateSolid(64, 16, Color::White());  // 4 : 1, so tiles 8 units wide at height 2
  hills->bottom = 3;
  hills->height = 2;
  hills->parallax = 0.5f;
  EXPECT_FLOAT_EQ(hills->TileWidth(), 8.0f);

  auto tileOriginAt = [&](float viewCentreX) {
    DrawList list;
    list.view = {viewCentreX - 10, -5, 20, 10};
    hills->CollectDraws(list);
    EXPECT_EQ(list.items.size(), 1u);
    EXPECT_TRUE(list.items[0].repeat);
    const Vertex& bl = list.vertices[0];
    EXPECT_FLOAT_EQ(bl.x, viewCentreX - 10);  // spans the whole view
    EXPECT_FLOAT_EQ(bl.y, 4.0f);              // object 1 + bottom 3
    EXPECT_FLOAT_EQ(list.vertices[2].y, 6.0f);
    return bl.x - bl.u * 8.0f;  // where texture u 0 lies in the world
  };
  struct Case {
    float parallax, shift;
  };
  for (const Case c : {Case{0.0f, 0.0f}, Case{0.5f, 6.0f}, Case{1.0f, 12.0f}}) {
    hills->parallax = c.parallax;
    EXPECT_NEAR(tileOriginAt(12.0f) - tileOriginAt(0.0f), c.shift, 1e-4f) << "parallax " << c.parallax;
  }

  // Filled below: a second quad reaches the view's bottom edge with the texture's bottom row.
  hills->fillBelow = true;
  DrawList list;
  list.view = {-10, -5, 20, 10};
  hills->CollectDraws(list);
  ASSERT_EQ(list.vertices.size(), 8u);
  EXPECT_FLOAT_EQ(list.vertices[4].y, -5.0f);
  EXPECT_FLOAT_EQ(list.vertices[7].y, 4.0f);
  EXPECT_FLOAT_EQ(list.vertices[4].v, 0.5f / 16.0f);
  EXPECT_FLOAT_EQ(list.vertices[7].v, 0.5f / 16.0f);
}

TEST_F(BackdropTest, ASpriteSheetStepsThroughItsFramesOnTheClockAndHidesWhenDone) {
  // Frames read left to right, top row first; texture v starts at the bottom.
  EXPECT_EQ(SpriteSheetAnimation::FrameRect(0, 4, 2), Vector4(0, 0.5f, 0.25f, 0.5f));
  EXPECT_EQ(SpriteSheetAnimation::FrameRect(5, 4, 2), Vector4(0.25f, 0, 0.25f, 0.5f));
  EXPECT_EQ(SpriteSheetAnimation::FrameRect(99, 4, 2), Vector4(0.75f, 0, 0.25f, 0.5f));  // clamped

  auto object = GameObject::Create("Blast");
  auto sprite = object->AddComponent<SpriteRenderer>();
  sprite->SetTexture(Texture::CreateSolid(512, 256, Color::White()));
  auto sheet = object->AddComponent<SpriteSheetAnimation>();
  sheet->columns = 4;
  sheet->rows = 2;
  sheet->frameCount = 6;
  sheet->framesPerSecond = 10;
  sheet->Play();  // on enable it already played; again from the start
  EXPECT_EQ(sheet->GetFrame(), 0);
  EXPECT_EQ(sprite->GetUvRect(), SpriteSheetAnimation::FrameRect(0, 4, 2));
  EXPECT_EQ(sprite->GetLocalSize(), Vector2(1.28f, 1.28f));  // one frame's pixels

  struct Step {
    float seconds;
    int frame;
    bool playing;
  };
  for (const Step s : {Step{0.05f, 0, true}, Step{0.1f, 1, true}, Step{0.3f, 4, true}, Step{0.1f, 5, true}}) {
    sheet->Advance(s.seconds);
    EXPECT_EQ(sheet->GetFrame(), s.frame);
    EXPECT_EQ(sheet->IsPlaying(), s.playing);
  }
  EXPECT_EQ(sprite->GetUvRect(), SpriteSheetAnimation::FrameRect(5, 4, 2));
  sheet->Advance(0.1f);  // past the sixth frame
  EXPECT_FALSE(sheet->IsPlaying());
  EXPECT_FALSE(sprite->IsEnabled());

  // Looping starts over instead; played again, the renderer shows once more.
  sheet->loop = true;
  sheet->Play();
  EXPECT_TRUE(sprite->IsEnabled());
  sheet->Advance(0.65f);
  EXPECT_TRUE(sheet->IsPlaying());
  EXPECT_EQ(sheet->GetFrame(), 0);
}

TEST_F(BackdropTest, ASheetPlaysWhenItsObjectIsEnabledAgain) {
  auto object = GameObject::Create("Blast");
  auto sprite = object->AddComponent<SpriteRenderer>();
  auto sheet = object->AddComponent<SpriteSheetAnimation>();
  sheet->columns = 2;
  sheet->framesPerSecond = 10;
  sheet->Advance(1.0f);
  EXPECT_FALSE(sprite->IsEnabled());
  object->SetActive(false);
  object->SetActive(true);  // a pooled blast reused
  EXPECT_TRUE(sheet->IsPlaying());
  EXPECT_EQ(sheet->GetFrame(), 0);
  EXPECT_TRUE(sprite->IsEnabled());
}

}  // namespace
}  // namespace quillmoor::engine::testing
