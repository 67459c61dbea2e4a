#include "foundation/components/tween_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "component_fixture.h"
#include "engine/scene/serialization.h"

namespace quillmoor::foundation {
namespace {

using engine::Ease;
using nlohmann::json;

TEST(AnimationCurveTest, EvaluatesHermiteSegmentsAndHoldsOutsideTheKeys) {
  const AnimationCurve smooth({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});
  EXPECT_FLOAT_EQ(smooth.Evaluate(0.25f), 0.15625f);  // smoothstep
  EXPECT_FLOAT_EQ(smooth.Evaluate(-1), 0);
  EXPECT_FLOAT_EQ(smooth.Evaluate(2), 1);

  const auto line = AnimationCurve::Linear(0, 2, 2, 6);
  EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 3);
  EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 5);
  // As an ease the curve is read over its own length.
  EXPECT_FLOAT_EQ(line.AsEase()(0.5f), 4);

  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.5f), 0);
  EXPECT_FLOAT_EQ(AnimationCurve({Keyframe{0.3f, 7}}).Evaluate(0.9f), 7);
  // Keys given out of order are sorted.
  EXPECT_FLOAT_EQ(AnimationCurve({Keyframe{1, 1, 1, 1}, Keyframe{0, 0, 1, 1}}).Evaluate(0.5f), 0.5f);
}

// The curve's value as a walk over its keys finds it: the held ends, then the first key past the
// time and the one before it.
float EvaluateByWalk(const std::vector<Keyframe>& keys, float time) {
  if (keys.empty()) return 0;
  if (std::isnan(time) || time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  std::size_t next = 0;
  while (next < keys.size() && !(time < keys[next].time)) ++next;
  return AnimationCurve::EvaluateSegment(keys[next - 1], keys[next], time);
}

// Curves of two keys (the smoothing weights), of more and of fewer, bit for bit as the walk, one
// time at a time and in place, at the keys, a float step either side of them, between them, beyond
// both ends and at times that are not numbers.
TEST(AnimationCurveTest, EveryCurveEvaluatesAsTheWalkOverItsKeys) {
  const float infinity = std::numeric_limits<float>::infinity();
  const struct {
    const char* name;
    AnimationCurve curve;
  } cases[] = {
      {"a line", AnimationCurve::Linear(0, 0, 1, 1)},
      // A line's unit tangents and span from a raised start, and the same keys from -0 instead of +0.
      {"a unit line from a raised start", AnimationCurve({Keyframe{0, 0.25f, 0, 1}, Keyframe{1, 1, 1, 0}})},
      {"a unit line from minus zero", AnimationCurve({Keyframe{-0.0f, 0, 0, 1}, Keyframe{1, 1, 1, 0}})},
      {"a line to one with a short span", AnimationCurve({Keyframe{0, 0, 0, 1}, Keyframe{0.75f, 1, 1, 0}})},
      {"a falling line over negative times", AnimationCurve::Linear(-3, 2, -0.5f, -4)},
      {"smoothstep", AnimationCurve({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}})},
      {"steep tangents", AnimationCurve({Keyframe{0.2f, 1, 5, -7}, Keyframe{0.9f, 0.3f, 11, 2}})},
      {"a step", AnimationCurve({Keyframe{0, 0, 0, infinity}, Keyframe{1, 1, 0, 0}})},
      {"keys at one time", AnimationCurve({Keyframe{0.5f, 1, 0, 0}, Keyframe{0.5f, 3, 0, 0}})},
      {"three keys", AnimationCurve({Keyframe{0, 0, 0, 1}, Keyframe{0.4f, 0.8f, 1, -1}, Keyframe{1, 0.2f, 0, 0}})},
      {"four keys out of order", AnimationCurve({Keyframe{1, 1, 0, 0}, Keyframe{0.25f, 0.5f, 2, 2},
                                                 Keyframe{0, 0, 0, 0}, Keyframe{0.75f, 0, 1, 1}})},
      // The ends are held, not summed: the sums there would give +0 for a key's -0.
      {"a hump between minus zeros", AnimationCurve({Keyframe{0, -0.0f, 0, 2}, Keyframe{1, -0.0f, -2, 0}})},
      {"one key", AnimationCurve({Keyframe{0.3f, 7, 1, 1}})},
      {"no keys", AnimationCurve()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<float> times = {std::nanf(""), infinity, -infinity, 0.5f};
    for (const Keyframe& key : c.curve.Keys()) {
      times.push_back(key.time);
      times.push_back(std::nextafter(key.time, -infinity));
      times.push_back(std::nextafter(key.time, infinity));
    }
    for (float t = -3.5f; t <= 1.5f; t += 0.0625f) times.push_back(t);
    std::vector<float> expected;
    for (const float t : times) {
      expected.push_back(EvaluateByWalk(c.curve.Keys(), t));
      const float got = c.curve.Evaluate(t);
      EXPECT_EQ(std::memcmp(&expected.back(), &got, sizeof got), 0)
          << "at " << t << ": " << got << " instead of " << expected.back();
    }
    // In place, over runs of every length up to a few lanes past a vector's and from every start, so
    // that each time is read whole and alone and every run's end falls in every lane.
    for (std::size_t length = 0; length <= 9; ++length) {
      for (std::size_t start = 0; start + length <= times.size(); ++start) {
        std::vector<float> run = times;
        c.curve.EvaluateInPlace(std::span<float>(run).subspan(start, length));
        for (std::size_t i = 0; i < run.size(); ++i) {
          const bool inRun = i >= start && i < start + length;
          const float& want = inRun ? expected[i] : times[i];
          ASSERT_EQ(std::memcmp(&want, &run[i], sizeof want), 0)
              << "run " << start << "+" << length << ", at " << times[i] << (inRun ? "" : " (outside)") << ": "
              << run[i] << " instead of " << want;
        }
      }
    }
  }
}

TEST(TweenSettingsTest, ReadsItsJsonForm) {
  const auto settings = TweenSettings::FromJson(json::parse(R"({"delay": 0.25, "duration": 0.5, "ease": "OutBack",
      "curve": [{"time": 0, "value": 0, "outTangent": 2}, {"time": 1, "value": 1, "inTangent": 0.5}], "note": "x"})"));
  EXPECT_FLOAT_EQ(settings.Delay(), 0.25f);
  EXPECT_FLOAT_EQ(settings.Duration(), 0.5f);
  EXPECT_EQ(settings.GetEase(), Ease::OutBack);
  EXPECT_EQ(settings.Curve().Keys(), (std::vector<Keyframe>{{0, 0, 0, 2}, {1, 1, 0.5f, 0}}));

  EXPECT_EQ(TweenSettings::FromJson(json::parse(R"({"ease": 37})")).GetEase(), Ease::Custom);
  EXPECT_EQ(TweenSettings::FromJson(json::parse(R"({"ease": 1})")).GetEase(), Ease::Linear);
  const auto defaults = TweenSettings::FromJson(json::object());
  EXPECT_EQ(defaults, TweenSettings(0, 0, engine::kDefaultEase));

  // Written and read back unchanged.
  EXPECT_EQ(json(settings).get<TweenSettings>(), settings);
}

TEST(TweenSettingsTest, RejectsMalformedAssets) {
  for (const char* text :
       {R"({"ease": "Wobbly"})", R"({"ease": 33})", R"({"ease": -1})", R"({"ease": true})", R"({"delay": "soon"})",
        R"({"duration": [1]})", R"({"curve": [{"time": 0}]})", R"({"curve": {"time": 0}})", R"([1, 2])"}) {
    EXPECT_THROW(TweenSettings::FromJson(json::parse(text)), std::invalid_argument) << text;
  }
}

class TweenSettingsFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::GetContentRoot();
    root_ = std::filesystem::temp_directory_path() /
            ("tween_settings_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(root_ / "tweens" / "ui");
    engine::SetContentRoot(root_);
  }
  void TearDown() override {
    engine::SetContentRoot(previous_);
    std::filesystem::remove_all(root_);
  }
  void Write(const std::string& name, const std::string& text) {
    std::ofstream(root_ / "tweens" / (name + ".json")) << text;
  }
  std::filesystem::path previous_;
  std::filesystem::path root_;
};

TEST_F(TweenSettingsFileTest, LoadsByContentNameAndNamesTheFileOnErrors) {
  Write("ui/fade", R"({"delay": 0.1, "duration": 0.3, "ease": "InOutSine"})");
  Write("broken", R"({"delay": )");
  Write("wrong", R"({"ease": "Nope"})");

  EXPECT_EQ(TweenSettings::Load("ui/fade"), TweenSettings(0.1f, 0.3f, Ease::InOutSine));
  for (const char* name : {"broken", "wrong", "missing"}) {
    try {
      TweenSettings::Load(name);
      ADD_FAILURE() << name << " loaded";
    } catch (const std::exception& error) {
      EXPECT_NE(std::string(error.what()).find(std::string(name) + ".json"), std::string::npos) << error.what();
    }
  }
  EXPECT_THROW(TweenSettings::Load("../fade"), engine::SceneFileError);
}

class TweenSettingsTweenTest : public testing::ComponentTest {
 protected:
  // The value a 0 → 1 float tween of `settings` shows after each of `frames` frames.
  static std::vector<float> Run(const TweenSettings& settings, int frames) {
    float value = -1;
    engine::Tweens::Float(0, 1, settings.Duration(), [&](float v) { value = v; }).SetAs(settings.Parameters());
    std::vector<float> seen;
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      seen.push_back(value);
    }
    return seen;
  }
};

TEST_F(TweenSettingsTweenTest, ParametersCarryTheDelayAndTheEase) {
  const auto seen = Run(TweenSettings(0.5f, 1.0f, Ease::OutQuad), 90);
  EXPECT_FLOAT_EQ(seen[28], -1);       // still waiting out the delay
  EXPECT_NEAR(seen[59], 0.75f, 1e-3);  // half way, OutQuad
  EXPECT_FLOAT_EQ(seen[89], 1);
}

TEST_F(TweenSettingsTweenTest, TheCurveEasesOnlyForTheCustomKind) {
  const AnimationCurve smooth({Keyframe{0, 0, 0, 0}, Keyframe{1, 1, 0, 0}});
  const auto custom = Run(TweenSettings(0, 1, Ease::Custom, smooth), 15);
  EXPECT_NEAR(custom[14], 0.15625f, 1e-3);
  const auto linear = Run(TweenSettings(0, 1, Ease::Linear, smooth), 15);
  EXPECT_NEAR(linear[14], 0.25f, 1e-3);
  const auto params = TweenSettings(0.2f, 1, Ease::OutBack, smooth).Parameters();
  EXPECT_DOUBLE_EQ(params.delay, 0.2f);
  EXPECT_FALSE(params.custom_ease);
  EXPECT_FLOAT_EQ(params.overshoot, engine::kDefaultOvershoot);
  EXPECT_FLOAT_EQ(params.period, engine::kDefaultPeriod);
}

}  // namespace
}  // namespace quillmoor::foundation
