/*
 * Drives a TerrainFxController frame by frame and checks what reaches the renderers' property
 * blocks, the global shader keywords and the light map texture. The fixture builds a small terrain
 * of two mesh renderers and calls Initialize. Tests then add lights, distortions or sprites,
 * advance time with CustomUpdate and read the blocks back. Light and distortion changes show up
 * only after the next CustomUpdate, so a frame has to run between a change and its check. Render
 * mode, developer overrides and shader keywords are global state, which is why they are reset
 * around each test. The later tests use block revision counters to tell a skipped write from one
 * that repeats the same values.
 */
#include "battle/terrain/lighting/terrain_fx_controller.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

#include "battle/terrain/color_scheme.h"
#include "engine/render/mesh_renderer.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "engine/render/register_render_components.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::terrain {
namespace {

// Holds a controller that is already initialized with two renderers, so renderer counts in the
// tests start at 2, not 0.
class TerrainFxControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::RegisterRenderComponents();
    // The requested mode and the override live outside the controller and survive from test to
    // test in one process. They are cleared before Initialize so that the controller starts in
    // Auto, at Bump.
    LightRenderModes::Reset();
    foundation::OverrideDevContentProperties::ResetForTests();
    // The light vector has length 5 (3-4-5), so its normalized form is the exact-looking (0, -0.6,
    // 0.8) that the defaults test expects.
    scheme_ = ColorScheme::FromJson(
        nlohmann::json::parse(R"({"globalLightColor": [1.0, 0.9, 0.8, 1.0], "globalLightVector": [0.0, -3.0, 4.0]})"));
    // The quad covers the bounds exactly: 100 wide and 50 high, with its top edge at y = 0. The
    // light map area is a square of the larger side, so the ground fills its lower half and the
    // upper half stays open.
    body_ = engine::GameObject::Create("Body")->AddComponent<engine::MeshRenderer>();
    body_->SetVertices({{-50, -50, 0}, {50, -50, 0}, {50, 0, 0}, {-50, 0, 0}});
    body_->SetIndices({0, 1, 2, 0, 2, 3});
    // The strip gets no vertices. It adds nothing to the silhouette and serves as a second
    // registered renderer whose block must receive the same values as the body's.
    strip_ = engine::GameObject::Create("Strip")->AddComponent<engine::MeshRenderer>();
    fx_ = engine::GameObject::Create("Terrain")->AddComponent<TerrainFxController>();
    // The updater is handed over before Initialize. Only one test ticks it; the others call
    // CustomUpdate on the controller directly, so a frame's time is not counted twice.
    fx_->SetUpdaterService(updater_);
    fx_->Initialize(bounds_, {body_, strip_}, scheme_);
  }
  void TearDown() override {
    // Deinitialize runs while the scene objects still exist. One test has already called it by
    // then, so a second call has to be harmless.
    fx_->Deinitialize();
    LightRenderModes::Reset();
    foundation::OverrideDevContentProperties::ResetForTests();
    // Keywords are global to the shader system, so one left on by a test in Bump mode would
    // otherwise still be on when the next test starts.
    engine::Shader::DisableGlobalKeyword(TerrainFxController::LightOnShaderKeyword);
    engine::Shader::DisableGlobalKeyword(TerrainFxController::LightBumpShaderKeyword);
    engine::SceneManager::Reset();
  }

  // Returns a snapshot taken at the time of the call. A block fetched before a CustomUpdate does
  // not show that frame's values, so tests fetch again after each frame they check.
  static engine::MaterialPropertyBlock BlockOf(const engine::Renderer& renderer) {
    engine::MaterialPropertyBlock block;
    renderer.GetPropertyBlock(block);
    return block;
  }
  std::shared_ptr<engine::SpriteRenderer> MakeSprite() {
    return engine::GameObject::Create("Sprite")->AddComponent<engine::SpriteRenderer>();
  }
  // Frames of the given rate until `frames` have run.
  void RunAt(float fps, int frames) {
    for (int i = 0; i < frames; ++i) fx_->CustomUpdate(1.0f / fps);
  }
  // With a fade-in of one second, the intensity equals the seconds run so far: a 0.25 s frame
  // gives 0.25. The caller still has to call StartFading and AddLight. Tests that want full
  // intensity at once set fadeInTime to 0 before StartFading.
  static std::shared_ptr<TerrainLight> MakeLight(engine::Vector2 position, float range = 10.0f) {
    auto light = std::make_shared<TerrainLight>();
    light->SetPosition(position);
    light->range = range;
    light->fadeInTime = 1.0f;
    return light;
  }

  foundation::Bounds bounds_{{-50, -50, -50}, {50, 0, 50}};
  ColorScheme scheme_;
  std::shared_ptr<foundation::UpdaterService> updater_ = std::make_shared<foundation::UpdaterService>();
  std::shared_ptr<engine::MeshRenderer> body_, strip_;
  std::shared_ptr<TerrainFxController> fx_;
};

TEST_F(TerrainFxControllerTest, RegisteredRenderersGetTheDefaults) {
  // The sprite carries a colour of its own before it is registered, to show that AddRenderer
  // merges the defaults into an existing block instead of replacing it.
  auto sprite = MakeSprite();
  engine::MaterialPropertyBlock own;
  own.SetColor("_Color", engine::Color::Red());
  sprite->SetPropertyBlock(own);
  fx_->AddRenderer(sprite);

  // The casts give the list one element type, as a braced list of mesh and sprite pointers has no
  // common type to deduce.
  for (const engine::Renderer* renderer :
       {static_cast<engine::Renderer*>(body_.get()), static_cast<engine::Renderer*>(strip_.get()),
        static_cast<engine::Renderer*>(sprite.get())}) {
    const auto block = BlockOf(*renderer);
    EXPECT_EQ(block.GetFloat("_SplineLeft"), -50.0f);
    EXPECT_EQ(block.GetFloat("_SplineWidth"), 100.0f);
    EXPECT_EQ(block.GetTexture("_TerrainLightTex"), fx_->GetLightMap().LightTexture());
    // The rectangle is x, y, width, height of the square area. The bounds are only 50 high, but
    // the height reads 100 because the larger side is used for both.
    EXPECT_EQ(block.GetVector("_TerrainLightRect"), (engine::Vector4{-50, -50, 100, 100}));
    EXPECT_EQ(block.GetFloat("_LightsCount"), 0.0f);
    ASSERT_NE(block.FindFloatArray("_Lights"), nullptr);
    // There are ten slots in each array: 10 lights of 6 floats make 60, and 10 distortions of 4
    // floats make 40. The arrays have full length even when the counts are 0.
    EXPECT_EQ(*block.FindFloatArray("_Lights"), std::vector<float>(60, 0.0f));
    EXPECT_EQ(*block.FindFloatArray("_Distortions"), std::vector<float>(40, 0.0f));
    EXPECT_EQ(block.GetFloat("_DistortionsCount"), 0.0f);
    EXPECT_EQ(block.GetColor("_GlobalLightColor"), (engine::Color{1.0f, 0.9f, 0.8f, 1.0f}));
    const engine::Vector4 direction = block.GetVector("_GlobalLightVector");
    EXPECT_NEAR(direction.y, -0.6f, 1e-6f);
    EXPECT_NEAR(direction.z, 0.8f, 1e-6f);
  }
  EXPECT_EQ(BlockOf(*sprite).GetColor("_Color"), engine::Color::Red());  // the renderer's own values stay
  // The body's silhouette is in the light map.
  EXPECT_EQ(fx_->GetLightMap().RedAt(128, 10), 0);
  // Row 10 lies near y = -46, inside the ground, and row 250 near y = 48, in the open half. Both
  // are far from the blurred surface line, so exact values can be expected.
  EXPECT_EQ(fx_->GetLightMap().RedAt(128, 250), 255);
}

TEST_F(TerrainFxControllerTest, RegistryAddsOnceAndRemovesOnlyKnownRenderers) {
  auto sprite = MakeSprite();
  fx_->AddRenderer(sprite);
  fx_->AddRenderer(sprite);
  fx_->AddRenderer(nullptr);
  // Body, strip and one sprite: the second add of the same sprite and the null add both leave the
  // count alone.
  EXPECT_EQ(fx_->RendererCount(), 3u);
  fx_->RemoveRenderer(sprite);
  EXPECT_FALSE(fx_->HasRenderer(sprite.get()));

  auto stranger = MakeSprite();
  // The try block is used instead of EXPECT_THROW because the message is checked too. Body and
  // strip are still registered here, and the exception depends on that: once the registry is
  // empty, the same call is ignored.
  try {
    fx_->RemoveRenderer(stranger);
    FAIL() << "expected TerrainFXException";
  } catch (const TerrainFXException& error) {
    EXPECT_STREQ(error.what(), "Trying to remove missing renderer");
  }
  fx_->RemoveRenderer(body_);
  fx_->RemoveRenderer(strip_);
  EXPECT_NO_THROW(fx_->RemoveRenderer(stranger));  // an empty registry ignores removals
}

TEST_F(TerrainFxControllerTest, DestroyedRenderersAreDroppedNotWritten) {
  auto sprite = MakeSprite();
  fx_->AddRenderer(sprite);
  // The test keeps its shared_ptr, so the component is still in memory after its object is
  // destroyed. The controller has to recognise the destroyed state itself; waiting for the pointer
  // to expire would not be enough.
  engine::DestroyImmediate(sprite->GetGameObject());
  fx_->CustomUpdate(1.0f / 60.0f);
  EXPECT_FALSE(fx_->HasRenderer(sprite.get()));
  EXPECT_EQ(fx_->RendererCount(), 2u);
}

// A renderer gone from between others leaves the list in the frame's walk: the ones after it keep
// their registration and what was last written to them (a quiet frame rewrites none), and still get
// the values of a frame that changes them.
TEST_F(TerrainFxControllerTest, AGoneRendererBetweenOthersLeavesThemRegisteredAndWritten) {
  auto light = MakeLight({4, 2}, 3.0f);
  light->fadeInTime = 0.0f;
  light->StartFading();
  fx_->AddLight(light);
  // One released, one destroyed but still held, with a live one between and after them.
  auto first = MakeSprite(), gone = MakeSprite(), middle = MakeSprite(), held = MakeSprite(), last = MakeSprite();
  for (const auto& sprite : {first, gone, middle, held, last}) fx_->AddRenderer(sprite);
  // The exposure moves a little each frame and is written into the blocks, so a frame counts as
  // quiet only once it has stopped changing. Too few frames here would make the revision checks
  // below fail.
  for (int i = 0; i < 400; ++i) fx_->CustomUpdate(1.0f / 60.0f);  // the exposure settles
  // The raw address is kept because the shared_ptr is reset below. It is used only as a key for
  // HasRenderer and is not dereferenced here.
  const engine::Renderer* goneKey = gone.get();
  engine::DestroyImmediate(gone->GetGameObject());
  gone.reset();
  engine::DestroyImmediate(held->GetGameObject());
  // The revision is read after the object is destroyed, so the later comparison covers just the
  // frames that follow. These checks rely on EditPropertyBlock not raising the revision by itself.
  const std::uint64_t heldRevision = held->EditPropertyBlock().Revision();
  std::vector<std::uint64_t> revisions;
  for (const auto& sprite : {first, middle, last}) revisions.push_back(sprite->EditPropertyBlock().Revision());
  fx_->CustomUpdate(1.0f / 60.0f);
  // Body, strip, first, middle and last remain. Both kinds of gone renderer are dropped within a
  // single frame.
  EXPECT_EQ(fx_->RendererCount(), 5u);
  EXPECT_FALSE(fx_->HasRenderer(goneKey));
  EXPECT_FALSE(fx_->HasRenderer(held.get()));
  for (const auto& sprite : {first, middle, last}) EXPECT_TRUE(fx_->HasRenderer(sprite.get()));
  EXPECT_EQ(first->EditPropertyBlock().Revision(), revisions[0]);
  EXPECT_EQ(middle->EditPropertyBlock().Revision(), revisions[1]);
  EXPECT_EQ(last->EditPropertyBlock().Revision(), revisions[2]);
  // Index 0 of _Lights is the x of the first light, so moving the light from 4 to 6 is visible
  // there in each block that was written.
  light->SetPosition({6, 2});
  fx_->CustomUpdate(1.0f / 60.0f);
  for (const auto& mesh : {body_, strip_}) {
    EXPECT_EQ(BlockOf(*mesh).FindFloatArray("_Lights")->at(0), 6.0f);
  }
  for (const auto& sprite : {first, middle, last}) {
    EXPECT_EQ(BlockOf(*sprite).FindFloatArray("_Lights")->at(0), 6.0f);
  }
  EXPECT_EQ(held->EditPropertyBlock().Revision(), heldRevision);  // a destroyed one is not written
  // RemoveRenderer throws for an unknown renderer, so a lookup left pointing at an old list
  // position would show here as an exception or a wrong count. Body, strip and first are left.
  fx_->RemoveRenderer(last);  // the moved entries are still found by their own keys
  fx_->RemoveRenderer(middle);
  EXPECT_EQ(fx_->RendererCount(), 3u);
}

// A frame writes the lights into the renderers' blocks in place: values set there by other code
// between frames stay, and a block another writer emptied is filled again.
TEST_F(TerrainFxControllerTest, AFrameWritesItsValuesBesideOthersAndRefillsAnEmptiedBlock) {
  auto light = MakeLight({4, 2}, 3.0f);
  light->fadeInTime = 0.0f;
  light->StartFading();
  fx_->AddLight(light);
  // SetPropertyBlock replaces the whole block, so the current one is read, extended with the
  // colour and set back. Setting a new block with only the colour would lose the defaults checked
  // below.
  auto block = BlockOf(*body_);
  block.SetColor("_Color", engine::Color::Red());
  body_->SetPropertyBlock(block);
  // Setting an empty block leaves the renderer without one, so the next frame has to create it
  // again and not just update values already in place.
  strip_->SetPropertyBlock(engine::MaterialPropertyBlock{});
  ASSERT_FALSE(strip_->HasPropertyBlock());

  fx_->CustomUpdate(1.0f / 60.0f);
  const auto body = BlockOf(*body_);
  EXPECT_EQ(body.GetColor("_Color"), engine::Color::Red());
  EXPECT_EQ(body.GetFloat("_SplineWidth"), 100.0f);
  EXPECT_EQ(body.GetFloat("_LightsCount"), 1.0f);
  EXPECT_EQ(body.FindFloatArray("_Lights")->at(0), 4.0f);
  const auto strip = BlockOf(*strip_);
  EXPECT_EQ(strip.GetFloat("_LightsCount"), 1.0f);
  // The emptied block must get the complete array again, although the light itself has not changed
  // since the frame before it was emptied would have been written.
  ASSERT_NE(strip.FindFloatArray("_Lights"), nullptr);
  EXPECT_EQ(*strip.FindFloatArray("_Lights"), *body.FindFloatArray("_Lights"));
  EXPECT_EQ(strip.GetFloat("_DistortionsCount"), 0.0f);
  EXPECT_FALSE(strip.HasProperty("_SplineWidth"));  // the defaults come with registration only

  // The next frame overwrites its own values only.
  light->SetPosition({6, 2});
  fx_->CustomUpdate(1.0f / 60.0f);
  EXPECT_EQ(BlockOf(*body_).FindFloatArray("_Lights")->at(0), 6.0f);
  EXPECT_EQ(BlockOf(*body_).GetColor("_Color"), engine::Color::Red());
}

TEST_F(TerrainFxControllerTest, UpdaterDrivesTheControllerUntilDeinitialize) {
  auto light = MakeLight({1, 2});
  light->StartFading();
  fx_->AddLight(light);
  updater_->CustomUpdate(0.5f);
  // Half a second of a one-second fade gives 0.5. After Deinitialize the updater's further 0.25 s
  // must not reach the light, or it would read 0.75.
  EXPECT_NEAR(light->Intensity(), 0.5f, 1e-5f);
  fx_->Deinitialize();
  updater_->CustomUpdate(0.25f);
  EXPECT_NEAR(light->Intensity(), 0.5f, 1e-5f);
}

TEST_F(TerrainFxControllerTest, AutoModeStepsDownOnASustainedLowFrameRate) {
  EXPECT_EQ(fx_->GetLightRenderMode(), LightRenderMode::Bump);
  EXPECT_TRUE(engine::Shader::IsGlobalKeywordEnabled("LIGHTS_ON"));
  EXPECT_TRUE(engine::Shader::IsGlobalKeywordEnabled("LIGHTS_BUMP"));

  // At 60 frames per second the average settles at 1/60 s, below the 1/45 s limit, so no number of
  // frames steps the mode down. After 2000 frames the remaining gap is far smaller than the
  // tolerance.
  RunAt(60.0f, 2000);
  EXPECT_EQ(fx_->GetLightRenderMode(), LightRenderMode::Bump);
  EXPECT_NEAR(fx_->AveragedFrameTime(), 1.0f / 60.0f, 1e-4f);

  // The average restarts at 0 and climbs toward 1/30 s by 1/120 of the gap a frame: it passes
  // 1/45 s (below 45 frames per second) at the 132nd frame.
  fx_->SwitchToAuto();
  // After n frames the average is (1 - (119/120)^n) / 30. At n = 131 that is about 0.02220, just
  // under 1/45 = 0.02222; at n = 132 it is about 0.02229. The two runs therefore pin the exact
  // frame of the switch.
  RunAt(30.0f, 131);
  EXPECT_EQ(fx_->GetLightRenderMode(), LightRenderMode::Bump);
  RunAt(30.0f, 1);
  EXPECT_EQ(fx_->GetLightRenderMode(), LightRenderMode::Flat);
  EXPECT_TRUE(engine::Shader::IsGlobalKeywordEnabled("LIGHTS_ON"));
  EXPECT_FALSE(engine::Shader::IsGlobalKeywordEnabled("LIGHTS_BUMP"));
  // A step clears the average, so the next step needs another full 132 slow frames. Without that,
  // the average would still be over the limit and the mode would fall to Off on the following
  // frame.
  EXPECT_EQ(fx_->AveragedFrameTime(), 0.0f);

  // A new sustained stretch steps again.
  RunAt(30.0f, 131);
  EXPECT_EQ(fx_->GetLightRenderMode(), LightRenderMode::Flat);
  RunAt(30.0f, 1);
  EXPECT_EQ(fx_->GetLightRenderMode(), LightRenderMode::Off);
  EXPECT_FALSE(engine::Shader::IsGlobalKeywordEnabled("LIGHTS_ON"));

  // At Off the per-frame work stops: lights are no longer advanced.
  auto light = MakeLight({0, 0});
  // The light is started and added as usual, so an intensity of 0 after ten frames can only mean
  // that the frame's work was skipped.
  light->StartFading();
  fx_->AddLight(light);
  RunAt(30.0f, 10);
  EXPECT_EQ(light->Intensity(), 0.0f);

  // Asking for Auto again brings Bump back.
  fx_->SwitchToAuto();
  // The mode is back at once, with no frame run in between.
  EXPECT_EQ(fx_->GetLightRenderMode(), LightRenderMode::Bump);
}

TEST_F(TerrainFxControllerTest, FixedModesNeverStepAndTheDeveloperOverrideWins) {
  struct Case {
    LightRenderMode requested;
    bool lightsOn, bump;
  };
  const Case cases[] = {
      {LightRenderMode::Bump, true, true}, {LightRenderMode::Flat, true, false}, {LightRenderMode::Off, false, false}};
  for (const Case& c : cases) {
    fx_->SetLightRenderMode(c.requested);
    // Frames of 0.1 s for 1000 frames would take Auto all the way down to Off, so an unchanged
    // mode shows that a fixed request ignores the average.
    RunAt(10.0f, 1000);
    EXPECT_EQ(fx_->GetLightRenderMode(), c.requested);
    EXPECT_EQ(engine::Shader::IsGlobalKeywordEnabled("LIGHTS_ON"), c.lightsOn);
    EXPECT_EQ(engine::Shader::IsGlobalKeywordEnabled("LIGHTS_BUMP"), c.bump);
  }
  fx_->SwitchToAuto();
  // The override is assigned through the returned reference and is picked up by the next
  // CustomUpdate. It also replaces the stored request, as the Requested check shows.
  foundation::OverrideDevContentProperties::LightRenderMode() = LightRenderMode::Flat;
  fx_->CustomUpdate(1.0f / 60.0f);
  EXPECT_EQ(fx_->GetLightRenderMode(), LightRenderMode::Flat);
  EXPECT_EQ(LightRenderModes::Requested(), LightRenderMode::Flat);
}

TEST_F(TerrainFxControllerTest, LightsBeyondTheTenthWaitForAFreeSlot) {
  std::vector<std::shared_ptr<TerrainLight>> lights;
  // One light more than the ten slots. Each has its index as x, so a slot in the array can be
  // traced back to its light.
  for (int i = 0; i < 11; ++i) {
    lights.push_back(MakeLight({static_cast<float>(i), 5.0f}, 2.0f));
    lights.back()->StartFading();
    fx_->AddLight(lights.back());
  }
  fx_->CustomUpdate(0.5f);
  EXPECT_NEAR(lights[0]->Intensity(), 0.5f, 1e-5f);
  EXPECT_EQ(lights[10]->Intensity(), 0.0f);
  const auto block = BlockOf(*body_);
  EXPECT_EQ(block.GetFloat("_LightsCount"), 10.0f);
  const std::vector<float>& data = *block.FindFloatArray("_Lights");
  // Light 3: x, y, range², then the colour (1, 0.8, 0.5) at half intensity.
  const std::vector<float> expected{3.0f, 5.0f, 4.0f, 0.5f, 0.4f, 0.25f};
  // Light 3 starts at index 3 × 6 = 18. Its range of 2 is stored squared as 4, and the colour is
  // already multiplied by the intensity 0.5: (1, 0.8, 0.5) becomes (0.5, 0.4, 0.25).
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(data[18 + k], expected[k], 1e-5f) << k;

  lights[2]->Remove();
  // The slot is freed before the lights are advanced in this frame, so the waiting light gets the
  // full 0.25 s. Light 3 goes from 0.5 to 0.75, which shows that it was advanced just once.
  fx_->CustomUpdate(0.25f);  // the removal takes effect now; the eleventh starts
  EXPECT_NEAR(lights[10]->Intensity(), 0.25f, 1e-5f);
  EXPECT_NEAR(lights[3]->Intensity(), 0.75f, 1e-5f);
  EXPECT_EQ(fx_->GetLightsController().ActiveLightsCount(), 10);
}

TEST_F(TerrainFxControllerTest, ExposureFollowsTheLightsAndDriftsBackWithoutThem) {
  auto light = MakeLight({0, 0}, 40.0f);
  light->fadeInTime = 0.0f;
  light->StartFading();
  fx_->AddLight(light);
  for (int i = 0; i < 300; ++i) fx_->CustomUpdate(1.0f / 60.0f);
  // S = 40 × colour; the exposure settles at 0.5 − 0.5 / log10(S / 2 + 10).
  const engine::Vector3 settled = fx_->GetLightsController().Exposure();
  // Red has S = 40, so the value is 0.5 - 0.5 / log10(30), about 0.162. Blue is 0.5 of that, S =
  // 20, giving 0.5 - 0.5 / log10(20), about 0.116.
  EXPECT_NEAR(settled.x, 0.5f - 0.5f / std::log10(40.0f / 2 + 10), 1e-3f);
  EXPECT_NEAR(settled.z, 0.5f - 0.5f / std::log10(20.0f / 2 + 10), 1e-3f);

  light->Remove();
  fx_->CustomUpdate(1.0f / 60.0f);
  // With no lights S is 0 and the target is 0.5 - 0.5 / log10(10) = 0. One frame closes a
  // twentieth of the gap, which leaves 0.95 of the settled value.
  EXPECT_NEAR(fx_->GetLightsController().Exposure().x, settled.x * 0.95f, 1e-5f);
  EXPECT_EQ(BlockOf(*body_).GetFloat("_LightsCount"), 0.0f);
  EXPECT_NEAR(BlockOf(*body_).GetVector("_Exposure").x, settled.x * 0.95f, 1e-5f);
}

TEST_F(TerrainFxControllerTest, DistortionsAreWrittenFourFloatsEach) {
  auto distortion = std::make_shared<TerrainDistortion>();
  distortion->SetPosition({7, -3});
  distortion->range = 12.0f;
  distortion->fadeInTime = 0.0f;
  distortion->StartFading();
  fx_->AddDistortion(distortion);
  fx_->CustomUpdate(1.0f / 60.0f);
  const auto block = BlockOf(*strip_);
  EXPECT_EQ(block.GetFloat("_DistortionsCount"), 1.0f);
  const std::vector<float>& data = *block.FindFloatArray("_Distortions");
  EXPECT_EQ(data.size(), 40u);
  EXPECT_FLOAT_EQ(data[0], 7.0f);
  EXPECT_FLOAT_EQ(data[1], -3.0f);
  // Unlike a light's range, a distortion's range is stored as it is: 12, not 144.
  EXPECT_FLOAT_EQ(data[2], 12.0f);
  // The test does not set this value, so it follows from the defaults of TerrainDistortion at full
  // fade and changes with them.
  EXPECT_FLOAT_EQ(data[3], 0.67f);
}

TEST_F(TerrainFxControllerTest, LightInitializeRegistersWithTheController) {
  auto light = engine::GameObject::Create("Flash")->AddComponent<TerrainLight>();
  light->GetTransform().SetPosition({4, 6, 0});
  // Nothing here calls SetPosition or AddLight: Initialize takes x and y from the transform and
  // registers the light. The transform therefore has to be placed first.
  light->Initialize(fx_);
  fx_->CustomUpdate(0.25f);
  const auto block = BlockOf(*body_);
  const std::vector<float>& data = *block.FindFloatArray("_Lights");
  EXPECT_FLOAT_EQ(data[0], 4.0f);
  EXPECT_FLOAT_EQ(data[1], 6.0f);
  EXPECT_EQ(fx_->GetLightsController().ActiveLightsCount(), 1);
}

TEST_F(TerrainFxControllerTest, CutReachesTheLightTexture) {
  const auto before = fx_->GetLightMap().LightTexture()->GetImage().GetPixel(128, 255 - 20).r;
  // The centre y = -42 is 8 units above the area's bottom, so it maps to 8 / 100 × 255 = 20.4, row
  // 20 from below. Image rows run from the top, hence 255 - 20. The ground there is 0, so the
  // cut's full centre value of 127 shows unchanged.
  fx_->CutLightMap({0.0f, -42.0f, 8.0f, 8.0f, LightMapCuttingType::Circle});
  const auto after = fx_->GetLightMap().LightTexture()->GetImage().GetPixel(128, 255 - 20).r;
  EXPECT_EQ(before, 0);
  EXPECT_EQ(after, 127);
}

// The controller writes a block only when the frame's values or the block changed since its last
// write. Its blocks must still read, frame after frame, what writing every block every frame gives:
// a reference pair of controllers does that on blocks of their own, through a script of light and
// distortion changes, another writer emptying or overwriting a block, and a new global light.
TEST_F(TerrainFxControllerTest, SkippedWritesLeaveTheBlocksAsWritingEveryFrameWould) {
  LightsController referenceLights;
  DistortionsController referenceDistortions;
  referenceLights.Initialize(scheme_);
  referenceDistortions.Initialize();
  auto sprite = MakeSprite();
  fx_->AddRenderer(sprite);
  // The order matters: reference[i] mirrors renderers[i], so index 1 is the strip and index 2 the
  // sprite in the script below.
  const std::vector<engine::Renderer*> renderers{body_.get(), strip_.get(), sprite.get()};
  std::vector<engine::MaterialPropertyBlock> reference(renderers.size());
  for (auto& block : reference) {
    // The reference blocks get the defaults of the two light controllers only, not the spline or
    // light map values. That is why the comparison goes through a list of keys and not whole
    // blocks.
    referenceLights.WriteDefaults(block);
    referenceDistortions.WriteDefaults(block);
  }
  auto makeDistortion = [](engine::Vector2 position) {
    auto distortion = std::make_shared<TerrainDistortion>();
    distortion->SetPosition(position);
    distortion->fadeInTime = 0.2f;
    distortion->autoFadeOut = true;
    distortion->stableTime = 0.1f;
    distortion->fadeOutTime = 0.2f;
    return distortion;
  };
  // Each light and distortion twice: one for the controller, one for the reference.
  auto light = MakeLight({3, 1}, 6.0f), referenceLight = MakeLight({3, 1}, 6.0f);
  auto distortion = makeDistortion({-2, 0}), referenceDistortion = makeDistortion({-2, 0});
  const char* const keys[] = {"_LightsCount", "_Lights",           "_Exposure",    "_GlobalLightColor",
                              "_GlobalLightVector", "_DistortionsCount", "_Distortions"};
  constexpr float kStep = 1.0f / 30.0f;
  // The loop stays below the 132 frames after which a 30 fps average steps the mode down. A longer
  // script would bring a mode change into the comparison, and at Off the controller would stop
  // updating while the reference goes on.
  for (int frame = 0; frame < 120; ++frame) {
    switch (frame) {
      case 3:
        light->StartFading();
        referenceLight->StartFading();
        fx_->AddLight(light);
        referenceLights.AddLight(referenceLight);
        break;
      case 50:
        light->SetPosition({5, 1});
        referenceLight->SetPosition({5, 1});
        break;
      case 60:
        // Fade-in 0.2 s, stable 0.1 s and fade-out 0.2 s take about 15 frames of 1/30 s, so the
        // distortion is gone again before the blocks are disturbed at frame 80.
        distortion->StartFading();
        referenceDistortion->StartFading();
        fx_->AddDistortion(distortion);
        referenceDistortions.AddDistortion(referenceDistortion);
        break;
      case 80: {
        // Another writer: the strip's block emptied, the sprite's overwritten with stale lights.
        strip_->SetPropertyBlock(engine::MaterialPropertyBlock{});
        reference[1] = engine::MaterialPropertyBlock{};
        engine::MaterialPropertyBlock stale;
        // A count of 7 matches no state in this script, where at most one light is active, so a
        // skipped rewrite would be noticed.
        stale.SetFloat("_LightsCount", 7.0f);
        sprite->SetPropertyBlock(stale);
        reference[2] = stale;
        break;
      }
      case 90:
        fx_->GetLightsController().SetGlobalLight(engine::Color::Red(), {1, 0, 0});
        referenceLights.SetGlobalLight(engine::Color::Red(), {1, 0, 0});
        break;
      case 100:
        light->Remove();
        referenceLight->Remove();
        break;
      default: break;
    }
    fx_->CustomUpdate(kStep);
    std::vector<engine::MaterialPropertyBlock*> blocks;
    for (auto& block : reference) blocks.push_back(&block);
    // The reference passes its whole block list in one call. Calling once per block would advance
    // the lights by kStep for each block instead of once per frame.
    referenceLights.UpdatePropertyBlocks(blocks, kStep);
    referenceDistortions.UpdateMaterials(blocks, kStep);
    for (std::size_t r = 0; r < renderers.size(); ++r) {
      const auto actual = BlockOf(*renderers[r]);
      for (const char* key : keys) {
        const int id = engine::Shader::PropertyToId(key);
        const engine::ShaderValue* got = actual.Find(id);
        const engine::ShaderValue* want = reference[r].Find(id);
        // Presence is compared before value: a key that neither side has is a match, while a key
        // on one side only is a failure. This matters after frame 80, when two blocks have lost
        // their defaults.
        ASSERT_EQ(got != nullptr, want != nullptr) << "frame " << frame << ", renderer " << r << ", " << key;
        if (want != nullptr) {
          ASSERT_TRUE(*got == *want) << "frame " << frame << ", renderer " << r << ", " << key;
        }
      }
    }
  }
}

// Frames that change nothing leave every block untouched; a light that moves reaches every block.
TEST_F(TerrainFxControllerTest, QuietFramesWriteNoBlock) {
  auto light = MakeLight({4, 2}, 3.0f);
  light->fadeInTime = 0.0f;
  light->StartFading();
  fx_->AddLight(light);
  for (int i = 0; i < 400; ++i) fx_->CustomUpdate(1.0f / 60.0f);  // the exposure settles
  // Revisions are compared instead of values, since writing the same values again would leave the
  // contents equal and go unnoticed.
  const std::uint64_t body = body_->EditPropertyBlock().Revision(), strip = strip_->EditPropertyBlock().Revision();
  fx_->CustomUpdate(1.0f / 60.0f);
  EXPECT_EQ(body_->EditPropertyBlock().Revision(), body);
  EXPECT_EQ(strip_->EditPropertyBlock().Revision(), strip);
  light->SetPosition({5, 2});
  fx_->CustomUpdate(1.0f / 60.0f);
  EXPECT_NE(body_->EditPropertyBlock().Revision(), body);
  EXPECT_NE(strip_->EditPropertyBlock().Revision(), strip);
  EXPECT_EQ(BlockOf(*strip_).FindFloatArray("_Lights")->at(0), 5.0f);
}

// The frame's step tells a change by the bits of every value it puts in, in every slot: a sign
// flip alone (+0 to -0) or a change in a later slot must reach the blocks, and a quiet frame after
// it must not write again. Each case checks the block against the value as written from scratch.
TEST_F(TerrainFxControllerTest, AnyBitOfAnySlotThatChangesReachesTheBlocks) {
  auto first = MakeLight({0.0f, 2.0f}, 3.0f), second = MakeLight({4.0f, 1.0f}, 5.0f);
  auto distortion = std::make_shared<TerrainDistortion>(), later = std::make_shared<TerrainDistortion>();
  distortion->SetPosition({1.0f, 0.0f});
  later->SetPosition({-6.0f, 3.0f});
  // The range starts at +0 so that the last case can change its sign alone.
  later->range = 0.0f;
  // Two loops are needed because lights and distortions are different pointer types and cannot
  // share one braced list.
  for (auto* fader : {first.get(), second.get()}) fader->fadeInTime = 0.0f;
  for (auto* fader : {distortion.get(), later.get()}) fader->fadeInTime = 0.0f;
  for (const auto& light : {first, second}) {
    light->StartFading();
    fx_->AddLight(light);
  }
  for (const auto& added : {distortion, later}) {
    added->StartFading();
    fx_->AddDistortion(added);
  }
  for (int i = 0; i < 400; ++i) fx_->CustomUpdate(1.0f / 60.0f);  // the exposure settles

  // Each case changes one value through a function pointer, to which the lambdas convert because
  // they capture nothing. The key and index name the array element that must change, and written
  // is the value expected there.
  struct Case {
    const char* name;
    void (*change)(TerrainLight&, TerrainLight&, TerrainDistortion&, TerrainDistortion&);
    const char* key;
    std::size_t index;
    float written;
  };
  // The cases run in order on the same objects and build on each other: the x case repeats y = 1.5
  // from the case before, so only x differs. Indices are slot × size + offset: the second light's
  // y is 1 × 6 + 1 = 7, the later distortion's range 1 × 4 + 2 = 6.
  const Case cases[] = {
      {"first light's x to -0", [](TerrainLight& a, TerrainLight&, TerrainDistortion&, TerrainDistortion&) {
         a.SetPosition({-0.0f, 2.0f});
       }, "_Lights", 0, -0.0f},
      {"second light's y", [](TerrainLight&, TerrainLight& b, TerrainDistortion&, TerrainDistortion&) {
         b.SetPosition({4.0f, 1.5f});
       }, "_Lights", 7, 1.5f},
      {"second light's x", [](TerrainLight&, TerrainLight& b, TerrainDistortion&, TerrainDistortion&) {
         b.SetPosition({4.25f, 1.5f});
       }, "_Lights", 6, 4.25f},
      {"first distortion's y to -0", [](TerrainLight&, TerrainLight&, TerrainDistortion& d, TerrainDistortion&) {
         d.SetPosition({1.0f, -0.0f});
       }, "_Distortions", 1, -0.0f},
      {"later distortion's range to -0", [](TerrainLight&, TerrainLight&, TerrainDistortion&, TerrainDistortion& d) {
         d.range = -0.0f;
       }, "_Distortions", 6, -0.0f},
  };
  for (const Case& c : cases) {
    c.change(*first, *second, *distortion, *later);
    const std::uint64_t before = body_->EditPropertyBlock().Revision();
    fx_->CustomUpdate(1.0f / 60.0f);
    EXPECT_NE(body_->EditPropertyBlock().Revision(), before) << c.name;
    for (const engine::MeshRenderer* renderer : {body_.get(), strip_.get()}) {
      const engine::MaterialPropertyBlock block = BlockOf(*renderer);
      const std::vector<float>* data = block.FindFloatArray(c.key);
      ASSERT_NE(data, nullptr) << c.name;
      // The bits are compared because +0 and -0 are equal as floats, so a plain comparison would
      // pass even if the sign flip had never arrived.
      EXPECT_EQ(std::bit_cast<std::uint32_t>(data->at(c.index)), std::bit_cast<std::uint32_t>(c.written)) << c.name;
    }
    // Taken after the changed frame, so the next frame shows whether the controller has stored the
    // new bits as its last state. If it had not, it would go on writing each frame.
    const std::uint64_t written = body_->EditPropertyBlock().Revision();
    fx_->CustomUpdate(1.0f / 60.0f);
    EXPECT_EQ(body_->EditPropertyBlock().Revision(), written) << c.name << ": a quiet frame wrote";
  }
}

}  // namespace
}  // namespace quillmoor::terrain
