// Edge pointers over real tanks: a tank on the screen's minimum edge is on screen, one on its
// maximum edge is not; the arrow sits on its side's edge, and a kill hides the pointers until the
// death completes.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/serialization.h"
#include "hud_views_fixture.h"
#include "ui/hud_views/pointers.h"

namespace quillmoor::ui::testing {
namespace {

// Places tanks at chosen points, runs a pass of the PointersController and checks which arrows
// show, where they stand and whether they are mirrored. SetUp starts a battle with one tank a side
// before building the controller, because the settings hold plain pointers to those tanks. The
// tests call CustomUpdate themselves after each change, so a moved tank or camera counts from the
// next pass. Two tests compare the controller's shared or kept mapping with pointers placed one by
// one, which must give identical results.
class PointersTest : public HudViewsTest {
 protected:
  void SetUp() override {
    HudViewsTest::SetUp();
    Start(LineUp(1, {1}));
    auto screenRect = Child("Screen Rect", {1280, 720});
    screen_rect_ = screenRect->GetComponent<engine::RectTransform>();
    controller_ = engine::InstantiateTemplate("ui/hud_views/pointers", &screen_->GetTransform())
                      ->GetComponent<PointersController>();
    // The layout is brought up to date here, so the rectangles have their sizes before the
    // controller is initialized with them.
    engine::Canvas::ForceUpdateCanvases();
    PointersSettings settings;
    settings.LeftVehicles = {&Tank(TeamType::Left, 0)};
    settings.RightVehicles = {&Tank(TeamType::Right, 0)};
    controller_->Initialize(settings, screen_rect_, updater_);
    controller_->OnShow();
  }
  void TearDown() override {
    controller_->OnHidden();
    HudViewsTest::TearDown();
  }
  // With no cameras a world point is its screen point: the screen's rectangle spans 0..1280 × 0..720.
  void Place(vehicles::VehicleController& tank, float x, float y) { tank.GetTransform().SetPosition({x, y, 0}); }

  std::shared_ptr<engine::RectTransform> screen_rect_;
  std::shared_ptr<PointersController> controller_;
};

TEST_F(PointersTest, TheMinimumEdgeIsOnScreenAndTheMaximumEdgeIsNot) {
  vehicles::VehicleController& left = Tank(TeamType::Left, 0);
  vehicles::VehicleController& right = Tank(TeamType::Right, 0);
  auto leftPointer = controller_->PointerOf(left);
  auto rightPointer = controller_->PointerOf(right);
  ASSERT_TRUE(leftPointer && rightPointer);
  EXPECT_FALSE(leftPointer->IsActive()) << "shown pointers start hidden";

  // The range is half open on each axis: x = 0 and y = 0 count as inside, while x = 1280 counts as
  // outside even though y = 360 is well within the height.
  Place(left, 0.0f, 0.0f);
  Place(right, 1280.0f, 360.0f);
  controller_->CustomUpdate(0.0f);
  EXPECT_FALSE(leftPointer->IsActive()) << "the minimum corner is on screen";
  EXPECT_TRUE(rightPointer->IsActive()) << "the maximum edge is off screen";

  // On the right edge of the pointers rectangle (the root: the screen less 40 each side), unmirrored.
  const engine::Rect area = controller_->GetTransform().Find("Root")->GetGameObject().GetComponent<engine::RectTransform>()->GetRect();
  EXPECT_FLOAT_EQ(rightPointer->AnchoredPosition().x, area.x + area.width);
  // The tank's height of 360 is the middle of 720, which is 0 in the centred rectangle.
  EXPECT_FLOAT_EQ(rightPointer->AnchoredPosition().y, 0.0f);
  EXPECT_FALSE(rightPointer->IsMirrored());

  // Off the top and to the left of the centre: the left edge, at the top of the rectangle, mirrored.
  Place(left, 100.0f, 5000.0f);
  // One unit inside the maximum on both axes, so the pointer shown by the previous pass has to be
  // hidden again.
  Place(right, 1279.0f, 719.0f);
  controller_->CustomUpdate(0.0f);
  EXPECT_TRUE(leftPointer->IsActive());
  // The tank's x of 100 is within the screen's width, yet the arrow does not stand at that x:
  // being left of the centre at 640 puts it on the left edge. The height of 5000 is cut to the top
  // of the rectangle.
  EXPECT_FLOAT_EQ(leftPointer->AnchoredPosition().x, area.x);
  EXPECT_FLOAT_EQ(leftPointer->AnchoredPosition().y, area.y + area.height);
  EXPECT_TRUE(leftPointer->IsMirrored());
  EXPECT_FALSE(rightPointer->IsActive()) << "just inside the maximum corner is on screen";
}

// The controller maps every vehicle with one mapper a pass; each pointer must end as placing it on
// its own, mapping afresh, would leave it: through camera moves, turns, zooms and drives.
TEST_F(PointersTest, APassPlacesEachPointerAsPlacingItAloneDoes) {
  auto cameraObject = engine::GameObject::Create("Level camera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  // The size is half the rectangle's height of 720 and the camera stands over its middle, so the
  // steps start from a view centred on the same points the tests without a camera use.
  camera->SetOrthographicSize(360.0f);
  cameraObject->GetTransform().SetPosition({640.0f, 360.0f, -10.0f});
  // SetUp has already shown this controller without a camera, so it is hidden before being
  // initialized again with one, and shown afterwards.
  controller_->OnHidden();
  PointersSettings settings;
  settings.LeftVehicles = {&Tank(TeamType::Left, 0)};
  settings.RightVehicles = {&Tank(TeamType::Right, 0)};
  settings.LevelMainCamera = camera.get();
  controller_->Initialize(settings, screen_rect_, updater_);
  controller_->OnShow();
  vehicles::VehicleController& left = Tank(TeamType::Left, 0);
  vehicles::VehicleController& right = Tank(TeamType::Right, 0);
  struct Shown {
    bool active;
    engine::Vector2 at;
    bool mirrored;
    // The position is compared with exact float equality, without a tolerance, so even a rounding
    // difference between the two ways of placing fails the test.
    bool operator==(const Shown&) const = default;
  };
  auto shown = [&] {
    std::vector<Shown> out;
    for (auto* tank : {&left, &right}) {
      auto pointer = controller_->PointerOf(*tank);
      out.push_back({pointer->IsActive(), pointer->AnchoredPosition(), pointer->IsMirrored()});
    }
    return out;
  };
  // The steps build on each other: each starts from what the ones before it left. The right tank's
  // drive to (2500, 950), for example, is seen by a camera already moved to (2400, 900), turned
  // and zoomed in. The last step writes to an arrow directly while no tank or camera changes, so a
  // pass that skipped unchanged vehicles without looking at the arrow would leave it misplaced.
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"both on screen", [&] { Place(left, 600.0f, 300.0f), Place(right, 700.0f, 400.0f); }},
      {"the camera moved away", [&] { cameraObject->GetTransform().SetPosition({2400.0f, 900.0f, -10.0f}); }},
      {"the camera turned", [&] { cameraObject->GetTransform().SetRotation(21.0f); }},
      {"the camera zoomed in", [&] { camera->SetOrthographicSize(90.0f); }},
      {"a tank drove", [&] { Place(right, 2500.0f, 950.0f); }},
      {"the view letterboxed", [&] { camera->SetAspect(2.4f); }},
      {"the other side", [&] { Place(left, 5000.0f, -300.0f); }},
      {"nothing", [] {}},
      {"another writer moved an arrow",
       [&] { controller_->PointerOf(left)->GetTransform().SetLocalPosition({3.0f, 4.0f, 0.0f}); }},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    controller_->CustomUpdate(0.0f);
    // Each shown arrow stands where a full layout puts it, bit for bit.
    for (auto* tank : {&left, &right}) {
      auto pointer = controller_->PointerOf(*tank);
      // A hidden arrow is not held to the layout, though the comparison of snapshots below still
      // covers its position.
      if (!pointer->IsActive()) continue;
      auto rect = pointer->GetComponent<engine::RectTransform>();
      EXPECT_EQ(rect->GetTransform().GetLocalPosition().XY(), rect->GetLocalPivotPosition());
    }
    // The snapshot has to be taken before the pointers update alone, since that overwrites what
    // the pass left.
    const std::vector<Shown> pass = shown();
    for (auto* tank : {&left, &right}) controller_->PointerOf(*tank)->CustomUpdate(0.0f);
    EXPECT_TRUE(shown() == pass) << "placing each pointer alone moved it";
  }
}

// Passes keep the mapper and each vehicle's mapped point while the mapping's key and the vehicle
// stay; a second controller whose pointers always map afresh must show the same, bit for bit,
// after every pass: through drives, moves that come back, holders, and every input of the key.
TEST_F(PointersTest, KeptPointsShowWhatMappingAfreshShows) {
  auto cameraObject = engine::GameObject::Create("Level camera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(360.0f);
  cameraObject->GetTransform().SetPosition({640.0f, 360.0f, -10.0f});
  vehicles::VehicleController& left = Tank(TeamType::Left, 0);
  vehicles::VehicleController& right = Tank(TeamType::Right, 0);
  PointersSettings settings;
  settings.LeftVehicles = {&left};
  settings.RightVehicles = {&right};
  settings.LevelMainCamera = camera.get();
  controller_->OnHidden();
  controller_->Initialize(settings, screen_rect_, updater_);
  controller_->OnShow();
  // This second controller gets the same tanks, camera and screen rectangle. The test never runs a
  // pass on it, but places its pointers directly.
  auto fresh = engine::InstantiateTemplate("ui/hud_views/pointers", &screen_->GetTransform())
                   ->GetComponent<PointersController>();
  fresh->Initialize(settings, screen_rect_, updater_);
  fresh->OnShow();
  auto canvas = screen_->GetComponent<engine::Canvas>();
  auto holder = engine::GameObject::Create("Holder");
  auto otherRoot = MakeOtherCanvas();
  auto both = [&](float lx, float ly, float rx, float ry) {
    Place(left, lx, ly);
    Place(right, rx, ry);
  };
  // The order matters here too, because the changes pile up. Each step alters one input of the
  // mapping or a vehicle's place, or nothing at all, so a kept point that misses a change differs
  // from the fresh one at that very step and the trace names it.
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"both off screen", [&] { both(-400.0f, 300.0f, 1900.0f, 5000.0f); }},
      {"nothing", [] {}},
      {"a tank drove", [&] { Place(right, 2100.0f, -800.0f); }},
      {"a tank went and came back",
       [&] {
         Place(left, -200.0f, 300.0f);
         // Back at the point of the last pass: the transform was written twice, but the pass sees
         // the same position as before.
         Place(left, -400.0f, 300.0f);
       }},
      {"a tank put under a holder", [&] { left.GetTransform().SetParent(&holder->GetTransform()); }},
      {"the holder moved", [&] { holder->GetTransform().SetPosition({900.0f, 2000.0f, 0.0f}); }},
      {"the holder turned", [&] { holder->GetTransform().SetRotation(40.0f); }},
      {"one came on screen", [&] { Place(right, 640.0f, 360.0f); }},
      {"the camera moved", [&] { cameraObject->GetTransform().SetPosition({-1500.0f, 360.0f, -10.0f}); }},
      {"the camera turned", [&] { cameraObject->GetTransform().SetRotation(25.0f); }},
      {"the camera zoomed", [&] { camera->SetOrthographicSize(1500.0f); }},
      {"the view letterboxed", [&] { camera->SetAspect(2.4f); }},
      {"the screen rectangle moved", [&] { screen_rect_->SetAnchoredPosition({300.0f, -200.0f}); }},
      {"the canvas scaled", [&] { canvas->SetScaleFactor(0.5f); }},
      {"and re-laid", [&] { canvas->UpdateCanvas(); }},
      {"the canvas scales with the screen", [&] { canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize); }},
      {"its reference width changed", [&] { canvas->SetReferenceResolution({640.0f, 1920.0f}); }},
      {"its reference height changed", [&] { canvas->SetReferenceResolution({640.0f, 480.0f}); }},
      {"its match changed", [&] { canvas->SetMatchWidthOrHeight(1.0f); }},
      {"the screen resized", [&] { engine::Input::SetScreenSize(900, 1600); }},
      {"the screen rectangle under another canvas",
       [&] { screen_rect_->GetTransform().SetParent(&otherRoot->GetTransform()); }},
      {"and back", [&] { screen_rect_->GetTransform().SetParent(&screen_->GetTransform()); }},
      {"no screen: the reference resolution stands in", [&] { engine::Input::SetScreenSize(0, 0); }},
      {"another reference resolution", [&] { canvas->SetReferenceResolution({720.0f, 1280.0f}); }},
      {"nothing again", [] {}},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    controller_->CustomUpdate(0.0f);
    for (auto* tank : {&left, &right}) {
      auto pointer = fresh->PointerOf(*tank);
      // A null mapper makes the pointer do its own mapping instead of using one shared by a pass.
      pointer->Place(nullptr);
      auto kept = controller_->PointerOf(*tank);
      ASSERT_EQ(kept->IsActive(), pointer->IsActive());
      // With both hidden, position and mirroring are not compared; they count only for an arrow
      // that is seen.
      if (!pointer->IsActive()) continue;
      // The two floats are compared as one 64-bit pattern. Unlike ==, this tells 0.0 from -0.0 and
      // accepts a NaN only against the same NaN.
      EXPECT_EQ(std::bit_cast<std::uint64_t>(kept->AnchoredPosition()),
                std::bit_cast<std::uint64_t>(pointer->AnchoredPosition()));
      EXPECT_EQ(kept->IsMirrored(), pointer->IsMirrored());
    }
  }
  // TearDown hides only the fixture's own controller, so this one is hidden here.
  fresh->OnHidden();
}

TEST_F(PointersTest, AKillHidesThePointersUntilTheDeathHasCompleted) {
  vehicles::VehicleController& right = Tank(TeamType::Right, 0);
  // The left tank is put off screen so that its pointer has a reason to show; otherwise the last
  // check could not tell hidden pointers from an unneeded one.
  Place(Tank(TeamType::Left, 0), -500.0f, 100.0f);
  right.Events().KillVehicle(right);
  // The killed tank's pointer goes at the kill itself, not when the death completes; the other
  // stays but is held hidden.
  EXPECT_EQ(controller_->PointersCount(), 1u);
  EXPECT_EQ(controller_->PointerOf(right), nullptr);
  EXPECT_TRUE(controller_->IsPointersHidden());
  right.Events().CompleteVehicleDeath(right);
  EXPECT_FALSE(controller_->IsPointersHidden());
  // Completing the death only lifts the hiding; this pass then places the remaining pointer and
  // shows it.
  controller_->CustomUpdate(0.0f);
  EXPECT_TRUE(controller_->PointerOf(Tank(TeamType::Left, 0))->IsActive());
}

}  // namespace
}  // namespace quillmoor::ui::testing
