/*
 * Sends the terrain smoothing settings through nlohmann::json and back, then compares the two
 * structs field by field and checks the key names.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "battle/terrain/terrain_smoother.h"

namespace quillmoor::terrain {
namespace {

TEST(TerrainSmoothSettingsJson, WrittenSettingsReadBackUnchanged) {
  TerrainSmoothSettings settings;
  // Each field is assigned before the trip. One that both writer and reader skipped would come
  // back with its default, which shows up only if the value set here differs from it. Exact float
  // comparison works because json stores numbers as double, which holds a float without loss.
  settings.enableSmoothing = false;
  settings.smoothRange = 3.5f;
  settings.smoothWeights = foundation::AnimationCurve::Linear(0.0f, 1.0f, 2.0f, 0.25f);
  settings.smoothSteps = 9;
  settings.landingSmoothMultiplier = 0.5f;
  settings.terrainSmoothFactor = 11.0f;

  const nlohmann::json json = settings;
  const auto back = json.get<TerrainSmoothSettings>();

  EXPECT_EQ(back.enableSmoothing, settings.enableSmoothing);
  EXPECT_EQ(back.smoothRange, settings.smoothRange);
  EXPECT_EQ(back.smoothWeights, settings.smoothWeights);
  EXPECT_EQ(back.smoothSteps, settings.smoothSteps);
  EXPECT_EQ(back.landingSmoothMultiplier, settings.landingSmoothMultiplier);
  EXPECT_EQ(back.terrainSmoothFactor, settings.terrainSmoothFactor);
  // Every field is written under the name the reader takes.
  for (const char* key : {"enableSmoothing", "smoothRange", "smoothWeights", "smoothSteps", "landingSmoothMultiplier",
                          "terrainSmoothFactor"})
    EXPECT_TRUE(json.contains(key)) << key;
}

}  // namespace
}  // namespace quillmoor::terrain
