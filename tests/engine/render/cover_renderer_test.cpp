// Headless: the full-screen cover picture, which the material value "_TextureScale" zooms about
// the middle of whichever camera's view draws it.

#include <gtest/gtest.h>

#include "render_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using CoverRendererTest = RenderTest;

TEST_F(CoverRendererTest, TheScaleSaysHowMuchOfTheViewThePictureTakesAndWhichPartOfItShows) {
  const Vector4 view{-20, 10, 40, 20};  // centre (0, 20)
  struct Case {
    float scale;
    Vector4 rect, uv;
  };
  const Case cases[] = {
      {1.0f, {-20, 10, 40, 20}, {0, 0, 1, 1}},            // the picture is the view
      {2.0f, {-10, 15, 20, 10}, {0, 0, 1, 1}},            // half as wide and high, centred
      {5.0f, {-4, 18, 8, 4}, {0, 0, 1, 1}},               // the uncovered end: a fifth
      {0.5f, {-20, 10, 40, 20}, {0.25f, 0.25f, 0.75f, 0.75f}},  // twice as large: its middle half
      {0.0f, {-20, 10, 40, 20}, {0.5f, 0.5f, 0.5f, 0.5f}},      // its middle fills everything
      {-1.0f, {-20, 10, 40, 20}, {0.5f, 0.5f, 0.5f, 0.5f}},     // a tween overshooting below 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Vector4 rect, uv;
    CoverRenderer::Layout(view, c.scale, rect, uv);
    EXPECT_NEAR(rect.x, c.rect.x, 1e-4f);
    EXPECT_NEAR(rect.y, c.rect.y, 1e-4f);
    EXPECT_NEAR(rect.z, c.rect.z, 1e-4f);
    EXPECT_NEAR(rect.w, c.rect.w, 1e-4f);
    EXPECT_NEAR(uv.x, c.uv.x, 1e-4f);
    EXPECT_NEAR(uv.y, c.uv.y, 1e-4f);
    EXPECT_NEAR(uv.z, c.uv.z, 1e-4f);
    EXPECT_NEAR(uv.w, c.uv.w, 1e-4f);
  }
}

TEST_F(CoverRendererTest, ItDrawsWhatItsOwnMaterialCopySaysWithoutTouchingTheSharedOne) {
  auto object = GameObject::Create("Cover");
  object->GetTransform().SetPosition({100, -50, 0});  // its place does not matter: it fills the view
  auto cover = object->AddComponent<CoverRenderer>();
  const Color coverColour{0.1f, 0.2f, 0.3f, 1.0f};
  cover->SetColor(coverColour);
  auto shared = Material::Find(CoverRenderer::kMaterialName);
  ASSERT_NE(shared, nullptr);
  cover->SetSharedMaterial(shared);
  EXPECT_FLOAT_EQ(cover->GetTextureScale(), 1.0f);

  auto own = cover->GetMaterial();
  own->SetFloat(CoverRenderer::kTextureScaleProperty, 4.0f);
  EXPECT_FLOAT_EQ(shared->GetFloat(CoverRenderer::kTextureScaleProperty), 1.0f);
  DrawList list;
  list.view = Vector4{0, 0, 16, 8};
  cover->CollectDraws(list);
  ASSERT_EQ(list.items.size(), 1u);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].x, 6.0f);
  EXPECT_FLOAT_EQ(list.vertices[0].y, 3.0f);
  EXPECT_FLOAT_EQ(list.vertices[2].x, 10.0f);
  EXPECT_FLOAT_EQ(list.vertices[2].y, 5.0f);
  // Without a picture it is a plain rectangle of the cover colour.
  EXPECT_FLOAT_EQ(list.vertices[0].r, coverColour.r);
  EXPECT_FLOAT_EQ(list.vertices[0].b, coverColour.b);

  // A property block on the renderer wins over the material.
  MaterialPropertyBlock block;
  block.SetFloat(CoverRenderer::kTextureScaleProperty, 0.0f);
  cover->SetPropertyBlock(block);
  list.Clear();
  cover->CollectDraws(list);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].x, 0.0f);
  EXPECT_FLOAT_EQ(list.vertices[2].x, 16.0f);

  // A material without the value draws the picture over the whole view; no view, nothing drawn.
  cover->SetPropertyBlock(MaterialPropertyBlock{});
  cover->SetSharedMaterial(Material::GetDefault());
  EXPECT_FLOAT_EQ(cover->GetTextureScale(), 1.0f);
  list.Clear();
  list.view = Vector4{};
  cover->CollectDraws(list);
  EXPECT_TRUE(list.items.empty());
}

}  // namespace
}  // namespace quillmoor::engine::testing
