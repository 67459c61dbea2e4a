/*
 * Gives every UI manager test the same starting point and the tools to act on it. SetUp clears the
 * engine's global state, registers the component types and builds one object holding the item
 * manager and the UI manager, with a child under which shown items are placed. A test then adds
 * templates, shows items through ShowTest and moves time on with Frame or Frames, since nothing
 * advances by itself.
 */
#pragma once
// A clean scene with the UI manager built in code; item templates come from JSON trees.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/anim/animator.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "framework/assets/guid_mapper.h"
#include "ui/manager/ui_manager.h"
#include "ui_test_items.h"

namespace quillmoor::ui::testing {

class UiManagerTest : public ::testing::Test {
 protected:
  // The order matters: global state is cleared first, then the types are registered, because
  // templates name their components by string and are deserialized as soon as a test adds them.
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Input::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::ClearTemplateCache();
    framework::GUIDMapper::Reset();
    engine::AnimatorController::ClearCache();
    engine::RegisterRenderComponents();
    engine::RegisterUiComponents();
    engine::RegisterAnimatorComponents();
    RegisterUiManagerComponents();
    RegisterTestItems();
    engine::Input::SetScreenSize(1080, 1920);
    // The journal is static and outlives a test, so entries from an earlier one would otherwise
    // show up here.
    Journal().clear();

    managerObject = engine::GameObject::Create("UiManager");
    itemManager = managerObject->AddComponent<UiItemManager>();
    manager = managerObject->AddComponent<UiManager>();
    itemsRoot = engine::GameObject::Create("ActiveItems", &managerObject->GetTransform());
    // Shown items become children of this object, which is what ItemObjectCount relies on.
    itemManager->SetActiveItemsRoot(itemsRoot);
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::Input::Reset();
    Journal().clear();
  }

  // An item root: canvas, canvas group, optionally the "ui_item" animator, a component of
  // `itemType` (none when empty) with the given followers container, and `children`.
  static nlohmann::json ItemJson(const std::string& name, const std::string& itemType, bool animated,
                                 nlohmann::json followers = nlohmann::json::array(),
                                 nlohmann::json children = nlohmann::json::array()) {
    nlohmann::json components = nlohmann::json::array();
    components.push_back({{"type", "RectTransform"}});
    components.push_back({{"type", "Canvas"}});
    components.push_back({{"type", "CanvasGroup"}});
    if (animated) components.push_back({{"type", "Animator"}, {"fields", {{"controller", "ui_item"}}}});
    // Leaving the item component out yields a template that Show has to reject.
    if (!itemType.empty())
      components.push_back(
          {{"type", itemType}, {"fields", {{"followersContainer", {{"lifecycleFollowers", followers}}}}}});
    return {{"name", name}, {"components", components}, {"children", children}};
  }

  // Registers `alias` with a template built from `json`.
  void AddTemplate(const std::string& alias, const nlohmann::json& json) {
    // The object is built once; the loader captures the shared pointer, so the template lives as
    // long as its link and each load returns the same object.
    auto object = engine::DeserializeObject(json, alias);
    AddLink(alias, std::make_shared<UiTemplateLink>("guid-" + alias, [object] { return object; }));
  }
  // Appends without looking for an existing key, which lets tests create duplicates on purpose.
  void AddLink(const std::string& alias, std::shared_ptr<UiTemplateLink> link) {
    itemManager->GetItemTemplates().itemTemplates.push_back({alias, std::move(link)});
  }

  // Passes default settings, and empty callbacks unless given. The returned pointer keeps the item
  // readable after its object has been destroyed.
  std::shared_ptr<TestScreen> ShowTest(const std::string& alias, UiCallback show = {}, UiCallback shown = {}) {
    return manager->Show<TestScreen, TestItemSettings>(alias, std::make_shared<TestItemSettings>(), std::move(show),
                                                       std::move(shown));
  }

  // One step is a sixtieth of a second, so Frames(20) covers about a third of a second of
  // animation.
  static void Frame() { engine::FrameLoop::Step(1.0 / 60.0); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  // Escape pressed for one frame, then the manager's late update as the updater would call it.
  void PressBack() {
    engine::Input::InjectKeyDown(engine::KeyCode::Escape);
    Frame();
    manager->CustomLateUpdate(1.0f / 60.0f);
    // Without the release the next PressBack would not be a new key press.
    engine::Input::InjectKeyUp(engine::KeyCode::Escape);
    Frame();
    manager->CustomLateUpdate(1.0f / 60.0f);
  }
  // Includes items that are still hiding, so it can exceed the number of active items until their
  // objects are destroyed.
  int ItemObjectCount() const { return itemsRoot->GetChildCount(); }

  std::shared_ptr<engine::GameObject> managerObject;
  std::shared_ptr<engine::GameObject> itemsRoot;
  std::shared_ptr<UiItemManager> itemManager;
  std::shared_ptr<UiManager> manager;
};

}  // namespace quillmoor::ui::testing
