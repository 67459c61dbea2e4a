#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/render/render_types.h"

namespace quillmoor::engine {
namespace {

// Colours, 4-vectors, ranges and gradients read from content take finite numbers only: a number
// beyond a float (1e39) or a text in place of a number fails instead of becoming infinity.
TEST(RenderValuesTest, NumbersThatNoFloatHoldsFailTheValue) {
  struct Case {
    const char* json;
    std::function<void(const nlohmann::json&)> read;
    const char* message;
  };
  const auto color = [](const nlohmann::json& json) { (void)json.get<Color>(); };
  const auto vector = [](const nlohmann::json& json) { (void)json.get<Vector4>(); };
  const auto range = [](const nlohmann::json& json) { (void)json.get<MinMax>(); };
  const auto gradient = [](const nlohmann::json& json) { (void)json.get<Gradient>(); };
  const Case cases[] = {
      {"[1, 0.5, 1e39]", color, "expected a finite number"},
      {"[1, 0.5, 0, -1e39]", color, "expected a finite number"},
      {R"([1, "red", 0])", color, "expected a number"},
      {"[0, 0, 1e39, 1]", vector, "expected a finite number"},
      {"1e39", range, "expected a finite number"},
      {"[0, 1e39]", range, "expected a finite number"},
      {R"([{"time": 1e39, "color": [1, 1, 1]}])", gradient, "expected a finite number"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    try {
      c.read(nlohmann::json::parse(c.json));
      ADD_FAILURE() << "read";
    } catch (const std::invalid_argument& error) {
      EXPECT_STREQ(c.message, error.what());
    }
  }
  // The largest float itself still reads.
  EXPECT_EQ(3.4028234e38f, nlohmann::json::parse("3.4028234e38").get<MinMax>().min);
}

}  // namespace
}  // namespace quillmoor::engine
