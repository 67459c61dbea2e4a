/*
 * Gives UI tests a known starting point and the means to build a small tree of canvases, rects and
 * images and send touches through it. SetUp and TearDown reset the static state that scenes,
 * input, events and the back key share between tests. A test starts with MakeCanvas, hangs rects
 * or images below it, and then moves time on with Frame or Tap, since nothing here runs by itself.
 */
#pragma once
// Shared fixture of the UI tests: a clean scene, input and UI state, a 1080 × 1920 screen.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "engine/scene/serialization.h"
#include "engine/ui/ui.h"

namespace quillmoor::engine {

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    Input::Reset();
    EventSystem::Reset();
    BackKeyDispatcher::Reset();
    Canvas::SetSimulatedSafeArea(std::nullopt);
    SetContentRoot(QM_CONTENT_DIR);
    ClearUiLayoutCache();
    AnimatorController::ClearCache();
    RegisterUiComponents();
    RegisterAnimatorComponents();
    Input::SetScreenSize(1080, 1920);
  }
  // Time, the layout cache and the animator cache are left as the test made them; SetUp clears
  // them before the next test of this fixture.
  void TearDown() override {
    SceneManager::Reset();
    Input::Reset();
    EventSystem::Reset();
    BackKeyDispatcher::Reset();
    Canvas::SetSimulatedSafeArea(std::nullopt);
  }

  // A root screen-space canvas scaled against 1080 × 1920.
  static std::shared_ptr<GameObject> MakeCanvas(const std::string& name, int order, float match = 0.5f) {
    auto object = GameObject::Create(name);
    object->AddComponent<RectTransform>();
    auto canvas = object->AddComponent<Canvas>();
    canvas->SetSortingOrder(order);
    canvas->SetMatchWidthOrHeight(match);
    // Runs after the order and match are set, so the canvas is worked out from them before any
    // frame has passed.
    canvas->UpdateCanvas();
    return object;
  }

  static std::shared_ptr<RectTransform> MakeRect(GameObject& parent, const std::string& name, Vector2 anchorMin,
                                                 Vector2 anchorMax, Vector2 pivot, Vector2 position, Vector2 size) {
    auto object = GameObject::Create(name, &parent.GetTransform());
    auto rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetPivot(pivot);
    rect->SetAnchoredPosition(position);
    rect->SetSizeDelta(size);
    return rect;
  }

  // A full-screen image.
  static std::shared_ptr<UiImage> MakeFullImage(GameObject& parent, const std::string& name) {
    // Anchors on the parent's corners with a zero size delta tie the rect to its parent's size:
    // under a parent 400 wide it is (1 - 0) × 400 + 0 = 400 wide.
    auto rect = MakeRect(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
    return rect->GetGameObject().AddComponent<UiImage>();
  }

  static void Frame() { FrameLoop::Step(1.0 / 60.0); }

  // A tap: down in one frame, up in the next.
  static void Tap(Vector2 position, int finger = 1) {
    Input::InjectTouchBegan(finger, position);
    Frame();
    Input::InjectTouchEnded(finger);
    Frame();
  }
};

}  // namespace quillmoor::engine
