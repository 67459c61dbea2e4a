#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "ui_test_support.h"

namespace quillmoor::engine {
namespace {

using SamplePopupTest = UiTest;

TEST_F(SamplePopupTest, LoadsLaysOutAndItsButtonHidesThePopup) {
  auto popup = InstantiateUiLayout("sample_popup");
  ASSERT_NE(popup, nullptr);
  auto canvas = popup->GetComponent<Canvas>();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->GetSortingOrder(), 100);
  auto* title = popup->GetTransform().Find("Panel/Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->GetComponent<Text>()->GetText(), "Sample");
  EXPECT_FLOAT_EQ(title->GetComponent<RectTransform>()->GetSize().x, 720);
  auto* ok = popup->GetTransform().Find("Panel/OkButton");
  ASSERT_NE(ok, nullptr);
  auto button = ok->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->GetTargetGraphic(), ok->GetComponent<UiImage>());
  // Panel 800 × 600 centred; the button's pivot is its bottom edge, 60 above the panel's.
  EXPECT_FLOAT_EQ(ok->GetLocalPosition().y, -300 + 60);

  auto animator = popup->GetComponent<Animator>();
  ASSERT_NE(animator, nullptr);
  Frame();
  ASSERT_TRUE(animator->IsInitialized());
  animator->SetTrigger("show");
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Shown"));

  // A tap on the button (screen centre + (0, -170)) fires the wired trigger.
  Tap({540, 960 - 170});
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Hiding"));
  for (int i = 0; i < 30; ++i) Frame();
  EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Hidden"));
  // The background covers the screen and blocks what is below.
  EXPECT_EQ(EventSystem::Raycast({5, 5}), &popup->GetTransform().Find("Background")->GetGameObject());
}

TEST_F(SamplePopupTest, CanvasDrawsItsImagesThroughTheCameraWithGroupAlpha) {
  auto camera_object = GameObject::Create("Camera");
  camera_object->SetTag("MainCamera");
  auto camera = camera_object->AddComponent<Camera>();
  auto root = MakeCanvas("Canvas", 7);
  auto image = MakeFullImage(*root, "Image");
  image->SetColor({1, 0, 0, 0.5f});
  root->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  Canvas::ForceUpdateCanvases();
  DrawList list;
  camera->BuildDrawList(list);
  ASSERT_EQ(list.items.size(), 1u);
  EXPECT_EQ(list.items[0].order, 7);
  ASSERT_EQ(list.vertices.size(), 4u);
  EXPECT_FLOAT_EQ(list.vertices[0].a, 0.25f);
  // The screen-space canvas fills the camera's view: 2 × orthographic size high.
  EXPECT_NEAR(list.vertices[0].y, -camera->GetOrthographicSize(), 1e-4f);
  EXPECT_NEAR(list.vertices[2].y, camera->GetOrthographicSize(), 1e-4f);
  // Hit-testing still maps screen pixels to the same rect.
  EXPECT_EQ(EventSystem::Raycast({1, 1}), &image->GetGameObject());
}

// Screen-space UI draws in a pass after the world: no world object covers it, whatever its sorting
// layer, order or depth; a world-space canvas sorts with the world.
TEST_F(SamplePopupTest, ScreenSpaceCanvasesDrawAfterTheWorld) {
  const auto layers = SortingLayer::GetLayerNames();
  SortingLayer::SetLayers({"Default", "Front"});
  auto camera_object = GameObject::Create("Camera");
  camera_object->SetTag("MainCamera");
  auto camera = camera_object->AddComponent<Camera>();

  auto screen = MakeCanvas("Screen", -5);
  auto screenImage = MakeFullImage(*screen, "Image");
  auto nested = GameObject::Create("Nested", &screen->GetTransform());
  nested->AddComponent<RectTransform>();
  nested->AddComponent<Canvas>();  // a nested canvas draws where its root does
  auto nestedImage = MakeFullImage(*nested, "Image");
  auto world = MakeCanvas("WorldCanvas", 3);
  world->GetComponent<Canvas>()->SetRenderMode(CanvasRenderMode::WorldSpace);
  MakeFullImage(*world, "Image");
  auto sprite_object = GameObject::Create("Tank");
  sprite_object->GetTransform().SetPosition({0, 0, -50});  // nearest to the camera
  auto sprite = sprite_object->AddComponent<SpriteRenderer>();
  sprite->SetSortingLayerName("Front");
  sprite->SetSortingOrder(32000);
  Canvas::ForceUpdateCanvases();

  DrawList list;
  camera->BuildDrawList(list);
  ASSERT_EQ(list.items.size(), 4u);
  std::vector<std::string> drawn;
  for (const DrawItem& item : list.items) drawn.push_back(item.renderer->GetGameObject().GetName());
  EXPECT_EQ(drawn, (std::vector<std::string>{"WorldCanvas", "Tank", "Screen", "Nested"}));
  SortingLayer::SetLayers(layers);
}

}  // namespace
}  // namespace quillmoor::engine
