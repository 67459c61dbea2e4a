// Float arrays in property tables, global keywords, and the terrain lighting inputs that a
// draw item picks up from its renderer.

#include <gtest/gtest.h>

#include <vector>

#include "render_fixture.h"

namespace quillmoor::engine::testing {
namespace {

// Builds sprites and property blocks for the lighting tests and reads back what a draw item picked
// up.
class LitDrawTest : public RenderTest {
 protected:
  // Keywords are process-wide, so LIGHTS_ON left enabled would light the draws of later tests.
  // Disabling it is harmless in tests that never enabled it.
  void TearDown() override {
    Shader::DisableGlobalKeyword("LIGHTS_ON");
    RenderTest::TearDown();
  }

  static std::shared_ptr<SpriteRenderer> Sprite() {
    auto sprite = GameObject::Create("Sprite")->AddComponent<SpriteRenderer>();
    sprite->SetTexture(Texture::CreateSolid(4, 4, Color::White()));
    return sprite;
  }
  // Sets a light map, its rectangle and a shadow value but no lights, so a test adds "_Lights" and
  // "_LightsCount" itself.
  static MaterialPropertyBlock LitBlock(Vector4 rect) {
    MaterialPropertyBlock block;
    block.SetTexture("_TerrainLightTex", Texture::CreateSolid(2, 2, Color::White()));
    block.SetVector("_TerrainLightRect", rect);
    block.SetFloat("_TerrainLightShadow", 0.5f);
    return block;
  }
  // Null means the draw is unlit. The shared pointer keeps the lighting alive after the local list
  // is gone. EXPECT is used because ASSERT needs a function returning void, hence the separate
  // guard against an empty list.
  static std::shared_ptr<const DrawLighting> LightingOf(const Renderer& renderer) {
    DrawList list;
    renderer.CollectDraws(list);
    EXPECT_EQ(list.items.size(), 1u);
    return list.items.empty() ? nullptr : list.items[0].lighting;
  }
};

TEST_F(LitDrawTest, FloatArraysAreValuesOfTheirOwnKind) {
  MaterialPropertyBlock block;
  const float values[3] = {1.0f, 2.0f, 3.0f};
  block.SetFloatArray("_Data", values, 3);
  ASSERT_NE(block.FindFloatArray("_Data"), nullptr);
  EXPECT_EQ(*block.FindFloatArray("_Data"), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(block.GetFloat("_Data"), 0.0f);  // another kind reads as its zero
  // A name holds one value of one kind: setting the float replaces the array.
  block.SetFloat("_Data", 4.0f);
  EXPECT_EQ(block.FindFloatArray("_Data"), nullptr);

  MaterialPropertyBlock copy;
  copy.SetFloatArray("_Other", values, 2);
  // Merging adds "_Data" from the block and keeps "_Other", which the block lacks.
  copy.MergeFrom(block);
  EXPECT_EQ(copy.FindFloatArray("_Other")->size(), 2u);
  EXPECT_EQ(copy.GetFloat("_Data"), 4.0f);
}

TEST_F(LitDrawTest, GlobalKeywordsHoldUntilDisabled) {
  EXPECT_FALSE(Shader::IsGlobalKeywordEnabled("SOME_FEATURE"));
  Shader::EnableGlobalKeyword("SOME_FEATURE");
  // Enabling is not counted: after two enables a single disable turns the keyword off.
  Shader::EnableGlobalKeyword("SOME_FEATURE");
  EXPECT_TRUE(Shader::IsGlobalKeywordEnabled("SOME_FEATURE"));
  Shader::DisableGlobalKeyword("SOME_FEATURE");
  EXPECT_FALSE(Shader::IsGlobalKeywordEnabled("SOME_FEATURE"));
  Shader::DisableGlobalKeyword("NEVER_SET");
}

TEST_F(LitDrawTest, DrawsAreLitOnlyWithTheKeywordAndAUsableLightMap) {
  auto sprite = Sprite();
  sprite->SetPropertyBlock(LitBlock({-10, -10, 20, 20}));
  EXPECT_EQ(LightingOf(*sprite), nullptr);  // keyword off

  Shader::EnableGlobalKeyword("LIGHTS_ON");
  auto lighting = LightingOf(*sprite);
  ASSERT_NE(lighting, nullptr);
  EXPECT_EQ(lighting->light_rect, (Vector4{-10, -10, 20, 20}));
  EXPECT_EQ(lighting->shadow, 0.5f);
  // LitBlock gave neither lights nor a global colour, so these are the defaults: no lights and
  // white.
  EXPECT_EQ(lighting->lights_count, 0);
  EXPECT_EQ(lighting->global_color, Color::White());

  // A zero-size rectangle would divide by zero in the shader: unlit instead.
  sprite->SetPropertyBlock(LitBlock({-10, -10, 0, 20}));
  EXPECT_EQ(LightingOf(*sprite), nullptr);
  EXPECT_EQ(LightingOf(*Sprite()), nullptr);  // no light map at all
}

TEST_F(LitDrawTest, LightCountIsBoundedByTheArrayAndTen) {
  Shader::EnableGlobalKeyword("LIGHTS_ON");
  auto sprite = Sprite();
  struct Case {
    float count;
    int floats;
    int expected;
  };
  // The count is held between 0 and the smaller of ten and the lights the array has room for: 12
  // asked of 60 floats gives 10, 5 asked of 12 floats gives 2, and -1 gives 0.
  const Case cases[] = {{3, 60, 3}, {12, 60, 10}, {5, 12, 2}, {-1, 60, 0}};
  for (const Case& c : cases) {
    MaterialPropertyBlock block = LitBlock({0, 0, 1, 1});
    std::vector<float> data(static_cast<std::size_t>(c.floats), 0.5f);
    block.SetFloatArray("_Lights", data.data(), data.size());
    block.SetFloat("_LightsCount", c.count);
    sprite->SetPropertyBlock(block);
    auto lighting = LightingOf(*sprite);
    // Even with a count of 0 the draw stays lit, since the light map alone is enough.
    ASSERT_NE(lighting, nullptr);
    EXPECT_EQ(lighting->lights_count, c.expected) << c.count << " of " << c.floats;
  }
}

}  // namespace
}  // namespace quillmoor::engine::testing
