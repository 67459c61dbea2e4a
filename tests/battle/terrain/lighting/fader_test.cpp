/*
 * Steps faders by hand through CustomUpdate, with no frame loop, and checks state, intensity and
 * removal along the way. A fader goes from an optional Delay through FadeIn and Still to FadeOut,
 * and then either removes itself or, when cycling, fades in again. Colour and distortion follow
 * the current intensity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "battle/terrain/lighting/terrain_light.h"

namespace quillmoor::terrain {
namespace {

// The counter is captured by pointer, so it must outlive the light.
std::shared_ptr<TerrainLight> MakeLight(int* removals = nullptr) {
  auto light = std::make_shared<TerrainLight>();
  if (removals != nullptr) light->OnRemove.Add([removals](TerrainLight&) { ++*removals; });
  return light;
}

TEST(FaderTest, FadeInFollowsItsEasing) {
  struct Case {
    engine::Ease ease;
    float time;
    float intensity;
  };
  // 0.25 of a 0.5 second fade is t = 0.5: Linear gives 0.5, InQuad 0.5 * 0.5 = 0.25 and OutQuad 1
  // - 0.25 = 0.75.
  const Case cases[] = {
      {engine::Ease::Linear, 0.25f, 0.5f},
      {engine::Ease::InQuad, 0.25f, 0.25f},
      {engine::Ease::OutQuad, 0.25f, 0.75f},
      {engine::Ease::Linear, 0.6f, 1.0f},  // past the end: Still at full intensity
  };
  for (const Case& c : cases) {
    auto light = MakeLight();
    light->easeIn = c.ease;
    light->fadeInTime = 0.5f;
    light->StartFading();
    ASSERT_EQ(light->State(), FadeState::FadeIn);
    light->CustomUpdate(c.time);
    EXPECT_NEAR(light->Intensity(), c.intensity, 1e-5f) << engine::EaseName(c.ease) << " at " << c.time;
  }
}

TEST(FaderTest, RunsDelayStillAndFadeOutThenRemovesItself) {
  int removals = 0;
  auto light = MakeLight(&removals);
  light->delay = 0.2f;
  light->autoFadeOut = true;
  light->stableTime = 0.3f;
  light->fadeOutTime = 0.4f;
  light->color = {1.0f, 0.5f, 0.0f, 1.0f};
  light->StartFading();
  EXPECT_EQ(light->State(), FadeState::Delay);
  light->CustomUpdate(0.15f);
  EXPECT_EQ(light->State(), FadeState::Delay);
  light->CustomUpdate(0.1f);
  EXPECT_EQ(light->State(), FadeState::FadeIn);
  // The two updates add up to 0.25 against a delay of 0.2; the 0.05 left over is dropped and
  // FadeIn starts from 0.
  EXPECT_EQ(light->CurrentTime(), 0.0f);
  light->CustomUpdate(0.6f);
  EXPECT_EQ(light->State(), FadeState::Still);
  EXPECT_FLOAT_EQ(light->Color().g, 0.5f);
  light->CustomUpdate(0.31f);
  EXPECT_EQ(light->State(), FadeState::FadeOut);
  light->CustomUpdate(0.1f);
  // 0.1 of the 0.4 second fade-out has passed, leaving 1 - 0.25.
  EXPECT_NEAR(light->Intensity(), 0.75f, 1e-5f);
  EXPECT_NEAR(light->Color().r, 0.75f, 1e-5f);
  EXPECT_EQ(removals, 0);
  light->CustomUpdate(0.4f);
  EXPECT_EQ(removals, 1);
  EXPECT_EQ(light->Intensity(), 0.0f);
  light->CustomUpdate(1.0f);  // removed: no second removal
  EXPECT_EQ(removals, 1);
}

TEST(FaderTest, StillHoldsWithoutAutoFadeOutAndCyclingStartsOver) {
  int removals = 0;
  auto light = MakeLight(&removals);
  light->StartFading();
  light->CustomUpdate(1.0f);
  // Without autoFadeOut, Still has no time limit, so 50 more seconds change nothing.
  for (int i = 0; i < 5; ++i) light->CustomUpdate(10.0f);
  EXPECT_EQ(light->State(), FadeState::Still);
  EXPECT_EQ(light->Intensity(), 1.0f);

  // With cycling set, the end of the fade-out leads back to FadeIn and OnRemove is not raised.
  light->cycling = true;
  light->FadeOut();
  light->CustomUpdate(0.6f);
  EXPECT_EQ(light->State(), FadeState::FadeIn);
  EXPECT_EQ(light->Intensity(), 0.0f);
  EXPECT_EQ(removals, 0);
}

TEST(FaderTest, ZeroDurationsAndNoAutoStartAreSafe) {
  auto light = MakeLight();
  // With autoStart off, StartFading has no effect; FadeStart begins the fade regardless.
  light->autoStart = false;
  light->StartFading();
  light->CustomUpdate(0.1f);
  EXPECT_EQ(light->State(), FadeState::None);
  EXPECT_EQ(light->Intensity(), 0.0f);

  // A fade of length 0 has to finish on the first update, even one of 0 seconds, where elapsed
  // time over duration would be 0 / 0.
  light->fadeInTime = 0.0f;
  light->FadeStart();
  light->CustomUpdate(0.0f);
  EXPECT_EQ(light->State(), FadeState::Still);
  EXPECT_EQ(light->Intensity(), 1.0f);
  EXPECT_FALSE(std::isnan(light->Intensity()));
}

TEST(FaderTest, DistortionScalesByIntensityAndCompensation) {
  auto distortion = std::make_shared<TerrainDistortion>();
  distortion->value = 2.0f;
  distortion->StartFading();
  distortion->CustomUpdate(0.25f);
  // After 0.25 seconds the default fade-in is at intensity 0.5, and 0.67 is a further fixed
  // factor: 2 * 0.5 * 0.67 = 0.67.
  EXPECT_NEAR(distortion->Distortion(), 2.0f * 0.5f * 0.67f, 1e-5f);
}

}  // namespace
}  // namespace quillmoor::terrain
