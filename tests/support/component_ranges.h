#pragma once
// Component fields outside their range: an object with one component of `type` and `fields` fails
// to read with a message holding `fragment` ("field 'radius': is -1, allowed 0 or more").

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/serialization.h"

namespace quillmoor::testing {

struct ComponentFieldCase {
  std::string type;
  std::string fields;  // a JSON object
  std::string fragment;
};

inline void ExpectComponentFieldFailures(const std::vector<ComponentFieldCase>& cases) {
  for (const ComponentFieldCase& c : cases) {
    SCOPED_TRACE(c.type + " " + c.fields);
    const nlohmann::json object = {
        {"name", "Ranged"},
        {"components", nlohmann::json::array({{{"type", c.type}, {"fields", nlohmann::json::parse(c.fields)}}})}};
    try {
      (void)engine::DeserializeObject(object, "ranged.json");
      ADD_FAILURE() << "expected SceneFileError holding \"" << c.fragment << "\"";
    } catch (const engine::SceneFileError& error) {
      EXPECT_NE(std::string(error.what()).find(c.fragment), std::string::npos) << error.what();
    }
  }
}

}  // namespace quillmoor::testing
