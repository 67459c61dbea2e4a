#pragma once
// A clean scene with the engine and common UI component types; objects come from JSON trees.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/ui/ui.h"
#include "ui/common/register_common_ui.h"

namespace quillmoor::ui::testing {

class CommonUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::Canvas::SetSimulatedSafeArea(std::nullopt);
    engine::RegisterUiComponents();
    RegisterCommonUiComponents();
    engine::Input::SetScreenSize(1080, 1920);
  }
  void TearDown() override {
    engine::Canvas::SetSimulatedSafeArea(std::nullopt);
    engine::SceneManager::Reset();
    engine::Input::Reset();
  }

  // A live copy of the tree in the active scene.
  static std::shared_ptr<engine::GameObject> Spawn(const nlohmann::json& json) {
    auto original = engine::DeserializeObject(json, "test");
    return engine::Instantiate(*original);
  }

  static nlohmann::json Rect(nlohmann::json fields = nlohmann::json::object()) {
    return {{"type", "RectTransform"}, {"fields", std::move(fields)}};
  }
  static nlohmann::json Ref(const std::string& path, const std::string& component = {}) {
    nlohmann::json ref = {{"ref", path}};
    if (!component.empty()) ref["component"] = component;
    return ref;
  }
  // A rectangle of fixed size with centred anchors.
  static nlohmann::json SizedRect(float width, float height) { return Rect({{"sizeDelta", {width, height}}}); }
};

}  // namespace quillmoor::ui::testing
