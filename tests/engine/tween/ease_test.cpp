/*
 * Checks the easing functions by value, both at the ends of the range and at chosen points inside
 * it. One test runs each kind through the clamped ends and a round trip through its name, the
 * other compares single points with figures worked out by hand and looks for curves that leave 0
 * to 1.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace quillmoor::engine {
namespace {

std::vector<Ease> AllEases() {
  std::vector<Ease> eases;
  // Counts through the enumerators as integers, so they must stay contiguous from Unset to
  // InOutBounce; Custom is added on its own.
  for (int value = static_cast<int>(Ease::Unset); value <= static_cast<int>(Ease::InOutBounce); ++value)
    eases.push_back(static_cast<Ease>(value));
  eases.push_back(Ease::Custom);
  return eases;
}

TEST(TweenEaseTest, EveryKindStartsAtZeroAndEndsAtOne) {
  for (Ease ease : AllEases()) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_EQ(EvaluateEase(ease, 0), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1), 1.0f);
    EXPECT_EQ(EvaluateEase(ease, -0.5f), 0.0f);
    EXPECT_EQ(EvaluateEase(ease, 1.5f), 1.0f);
    // Just inside the ends the curve is already close to them.
    EXPECT_NEAR(EvaluateEase(ease, 1e-6f), 0.0f, 0.01f);
    EXPECT_NEAR(EvaluateEase(ease, 1 - 1e-6f), 1.0f, 0.01f);
    EXPECT_EQ(ParseEase(EaseName(ease)), ease);
  }
  EXPECT_EQ(ParseEase("outquad"), std::nullopt);
}

TEST(TweenEaseTest, MidpointsAndOvershoot) {
  // Unset gives the OutQuad value, 1 - 0.5² = 0.75. InBounce mirrors OutBounce: 1 - 0.765625 =
  // 0.234375.
  const std::vector<std::tuple<Ease, float, float>> cases{
      {Ease::Linear, 0.5f, 0.5f},         {Ease::Unset, 0.5f, 0.75f},        {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},       {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},     {Ease::InOutCubic, 0.5f, 0.5f},    {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f},  {Ease::OutBack, 0.5f, 1.0876975f},
  };
  for (const auto& [ease, t, expected] : cases) {
    SCOPED_TRACE(std::string(EaseName(ease)));
    EXPECT_NEAR(EvaluateEase(ease, t), expected, 1e-5f);
  }
  float highest = 0;
  // Samples the curve because only its peak matters here, not where it lies.
  for (float t = 0; t < 1; t += 0.01f) highest = std::max(highest, EvaluateEase(Ease::OutElastic, t));
  EXPECT_GT(highest, 1.0f);
  EXPECT_NEAR(EvaluateEase(Ease::InBack, 0.5f, 0.0f), 0.125f, 1e-6f);  // no overshoot: cubic
}

}  // namespace
}  // namespace quillmoor::engine
