// A skeleton drawn inside a canvas: its slots join the canvas's batch in hierarchy order, at the
// canvas's sorting, under its groups' alpha; track 0 plays, loops, completes and changes skin.

#include <nlohmann/json.hpp>

#include "engine/anim/skeleton_animation.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/skeleton_graphic.h"
#include "ui_test_support.h"

namespace quillmoor::engine {
namespace {

// Two slots on two bones: "palm" at the root, "finger" 10 units up, which "tap" moves down 4 and
// "swipe" moves right 8. The "left" skin swaps the finger for a wider one.
std::shared_ptr<const SkeletonData> HandData() {
  return SkeletonData::FromJson("test_hand", nlohmann::json::parse(R"({
    "bones": [{"name": "root"}, {"name": "finger", "parent": "root", "y": 10}],
    "slots": [{"name": "palm", "bone": "root", "attachment": "palm"},
              {"name": "finger", "bone": "finger", "attachment": "finger"}],
    "skins": [
      {"name": "default", "attachments": {
        "palm": {"name": "palm", "texture": "ui/cross_fade_cover", "width": 4, "height": 2},
        "finger": {"name": "finger", "texture": "ui/cross_fade_cover", "width": 2, "height": 2}}},
      {"name": "left", "attachments": {
        "palm": {"name": "palm", "texture": "ui/cross_fade_cover", "width": 4, "height": 2},
        "finger": {"name": "finger", "texture": "ui/cross_fade_cover", "width": 6, "height": 2}}}],
    "animations": {
      "tap": {"duration": 1, "bones": {"finger": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 1, "x": 0, "y": -4}]}}},
      "swipe": {"duration": 2, "bones": {"finger": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 8, "y": 0}]}}}
    }})"));
}

class SkeletonGraphicTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    auto cameraObject = GameObject::Create("Camera");
    cameraObject->SetTag("MainCamera");
    camera_ = cameraObject->AddComponent<Camera>();
    root_ = MakeCanvas("Canvas", 5);
    root_->GetComponent<Canvas>()->SetScaleMode(CanvasScaleMode::ConstantPixelSize);
    MakeFullImage(*root_, "Backdrop");
    auto hand = GameObject::Create("Hand", &root_->GetTransform());
    hand->AddComponent<RectTransform>();
    skeleton_ = hand->AddComponent<SkeletonAnimation>();
    skeleton_->SetSkeletonData(HandData());
    graphic_ = hand->AddComponent<SkeletonGraphic>();
    graphic_->SetMeshScale(10.0f);
    graphic_->SetRaycastTarget(false);
    Canvas::ForceUpdateCanvases();
  }

  DrawList Draw() {
    Canvas::ForceUpdateCanvases();
    DrawList list;
    camera_->BuildDrawList(list);
    return list;
  }

  // The centre of a drawn quad in the hand's local (canvas) units.
  Vector2 Centre(const DrawList& list, std::size_t quad) {
    Vector3 sum;
    for (std::size_t i = 0; i < 4; ++i) {
      const Vertex& v = list.vertices[quad * 4 + i];
      sum = sum + Vector3{v.x, v.y, v.z};
    }
    const Vector3 local = graphic_->GetTransform().InverseTransformPoint(sum * 0.25f);
    return {local.x, local.y};
  }

  float Width(const DrawList& list, std::size_t quad) {
    const Vector3 a = graphic_->GetTransform().InverseTransformPoint(
        {list.vertices[quad * 4].x, list.vertices[quad * 4].y, list.vertices[quad * 4].z});
    const Vector3 b = graphic_->GetTransform().InverseTransformPoint(
        {list.vertices[quad * 4 + 1].x, list.vertices[quad * 4 + 1].y, list.vertices[quad * 4 + 1].z});
    return b.x - a.x;
  }

  std::shared_ptr<Camera> camera_;
  std::shared_ptr<GameObject> root_;
  std::shared_ptr<SkeletonAnimation> skeleton_;
  std::shared_ptr<SkeletonGraphic> graphic_;
};

TEST_F(SkeletonGraphicTest, SlotsDrawInTheCanvasBatchAfterEarlierGraphicsAtMeshScale) {
  root_->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
  const DrawList list = Draw();
  // The backdrop, then the palm and the finger: one canvas, one order.
  ASSERT_EQ(list.items.size(), 3u);
  for (const DrawItem& item : list.items) EXPECT_EQ(item.order, 5);
  ASSERT_EQ(list.vertices.size(), 12u);
  EXPECT_NEAR(Centre(list, 1).y, 0.0f, 1e-3f);
  EXPECT_NEAR(Centre(list, 2).y, 100.0f, 1e-3f);  // 10 skeleton units × mesh scale 10
  EXPECT_NEAR(Width(list, 1), 40.0f, 1e-3f);
  EXPECT_FLOAT_EQ(list.vertices[4].a, 0.5f);  // the group's alpha reaches the slots
}

TEST_F(SkeletonGraphicTest, AnOverridingCanvasOnTheHandLiftsItAboveItsParentsOrder) {
  auto canvas = graphic_->GetGameObject().AddComponent<Canvas>();
  canvas->SetOverrideSorting(true);
  canvas->SetSortingOrder(410);
  const DrawList list = Draw();
  ASSERT_EQ(list.items.size(), 3u);
  EXPECT_EQ(list.items[0].order, 5);
  EXPECT_EQ(list.items[1].order, 410);
  EXPECT_EQ(list.items[2].order, 410);
}

TEST_F(SkeletonGraphicTest, TrackZeroLoopsOrCompletesOnceAndTheSkinChangesWhatIsDrawn) {
  int completions = 0;
  graphic_->AddOnComplete([&](const TrackEntry& entry) {
    EXPECT_EQ(entry.trackIndex, 0);
    ++completions;
  });
  graphic_->PlayAnimation("tap", true);
  skeleton_->Advance(0.5f);
  EXPECT_NEAR(Centre(Draw(), 2).y, 80.0f, 1e-3f);  // halfway down
  skeleton_->Advance(1.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_NEAR(Centre(Draw(), 2).y, 80.0f, 1e-3f);  // the next cycle, halfway again

  graphic_->PlayAnimation("swipe", false);
  skeleton_->Advance(3.0f);
  skeleton_->Advance(1.0f);
  EXPECT_EQ(completions, 2);  // once, held at its end
  EXPECT_NEAR(Centre(Draw(), 2).x, 80.0f, 1e-3f);

  graphic_->SetSkin("left");
  EXPECT_NEAR(Width(Draw(), 2), 60.0f, 1e-3f);
  EXPECT_THROW(graphic_->SetSkin("right"), SkeletalAnimationError);
  EXPECT_THROW(graphic_->PlayAnimation("wave", true), SkeletalAnimationError);
}

TEST_F(SkeletonGraphicTest, WithoutSkeletonDataNothingIsDrawnAndPlayingFails) {
  auto bare = GameObject::Create("Bare", &root_->GetTransform());
  bare->AddComponent<RectTransform>();
  auto graphic = bare->AddComponent<SkeletonGraphic>();
  EXPECT_EQ(Draw().items.size(), 3u);  // the backdrop and the hand only
  EXPECT_THROW(graphic->PlayAnimation("tap", true), SkeletalAnimationError);
}

}  // namespace
}  // namespace quillmoor::engine
