#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/ui_space.h"
#include "ui_test_support.h"

namespace quillmoor::engine {
namespace {

using LayoutTest = UiTest;

void ExpectVec(Vector2 actual, Vector2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

TEST_F(LayoutTest, AnchorsAndPivotFollowTheCanvasSize) {
  auto root = MakeCanvas("Canvas", 0, /*match width*/ 0.0f);
  auto bar = MakeRect(*root, "Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {-40, 100});
  auto corner = MakeRect(*root, "Corner", {1, 0}, {1, 0}, {1, 0}, {-20, 20}, {200, 80});
  corner->GetGameObject().AddComponent<UiImage>();

  // 1080 × 1920 at the reference: one canvas unit per pixel.
  Canvas::ForceUpdateCanvases();
  ExpectVec(root->GetComponent<RectTransform>()->GetSize(), {1080, 1920});
  ExpectVec(bar->GetSize(), {1040, 100});
  ExpectVec(bar->GetTransform().GetLocalPosition().XY(), {0, 950});
  ExpectVec(corner->GetTransform().GetLocalPosition().XY(), {520, -940});
  Vector3 corners[4];
  bar->GetWorldCorners(corners);
  ExpectVec(corners[0].XY(), {-520, 850});
  ExpectVec(corners[2].XY(), {520, 950});

  // Twice as wide: matching width doubles the scale, so the canvas is 1080 × 960 units.
  Input::SetScreenSize(2160, 1920);
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(root->GetComponent<Canvas>()->GetScaleFactor(), 2.0f);
  ExpectVec(root->GetComponent<RectTransform>()->GetSize(), {1080, 960});
  ExpectVec(bar->GetTransform().GetLocalPosition().XY(), {0, 470});
  ExpectVec(corner->GetTransform().GetLocalPosition().XY(), {520, -460});
  // Its right edge sits at screen x (520 + 540) × 2 = 2120: max edge exclusive.
  EXPECT_EQ(EventSystem::Raycast({2110, 50}), &corner->GetGameObject());
  EXPECT_EQ(EventSystem::Raycast({2121, 50}), nullptr);

  // A sized element keeps its size when stretched anchors are set with the current size.
  bar->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 300);
  ExpectVec(bar->GetSize(), {300, 100});
}

// A root's update sizes it by the screen and its own scale: the canvas's GetScaleFactor, bit for
// bit, for each scale mode, factor, reference, match and screen (the headless one included).
TEST_F(LayoutTest, ARootIsSizedByItsScaleFactorForEverySetting) {
  auto root = MakeCanvas("Canvas", 0);
  auto canvas = root->GetComponent<Canvas>();
  auto rect = root->GetComponent<RectTransform>();
  struct Case {
    const char* name;
    CanvasScaleMode mode;
    float factor;
    Vector2 reference;
    float match;
    int width, height;
  };
  const std::vector<Case> cases{
      {"the reference screen", CanvasScaleMode::ScaleWithScreenSize, 1.0f, {1080, 1920}, 0.5f, 1080, 1920},
      {"a wide screen matching height", CanvasScaleMode::ScaleWithScreenSize, 1.0f, {1080, 1920}, 1.0f, 2560, 1080},
      {"an odd reference between both", CanvasScaleMode::ScaleWithScreenSize, 1.0f, {777, 1333}, 0.37f, 1366, 768},
      {"headless: the reference stands in", CanvasScaleMode::ScaleWithScreenSize, 1.0f, {640, 480}, 0.2f, 0, 0},
      {"a constant factor", CanvasScaleMode::ConstantPixelSize, 1.75f, {1080, 1920}, 0.5f, 1280, 720},
      {"a constant factor of zero counts as one", CanvasScaleMode::ConstantPixelSize, 0.0f, {1080, 1920}, 0.5f, 1280, 720},
      {"a negative one too", CanvasScaleMode::ConstantPixelSize, -2.0f, {1080, 1920}, 0.5f, 1280, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    canvas->SetScaleMode(c.mode);
    canvas->SetScaleFactor(c.factor);
    canvas->SetReferenceResolution(c.reference);
    canvas->SetMatchWidthOrHeight(c.match);
    Input::SetScreenSize(c.width, c.height);
    canvas->UpdateCanvas();
    const Vector2 want = canvas->GetScreenSize() / canvas->GetScaleFactor();
    EXPECT_EQ(std::bit_cast<std::uint64_t>(rect->GetSizeDelta()), std::bit_cast<std::uint64_t>(want));
  }
}

TEST_F(LayoutTest, SafeAreaInsetsTheRootChildrenOnly) {
  auto root = MakeCanvas("Canvas", 0);
  root->GetComponent<Canvas>()->SetApplySafeArea(true);
  Canvas::SetSimulatedSafeArea(Rect{0, 100, 1080, 1720});  // 100 px notch at the bottom, 100 at the top
  auto bar = MakeRect(*root, "Bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -10}, {0, 100});
  auto full = MakeRect(*root, "Full", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  Canvas::ForceUpdateCanvases();
  ExpectVec(root->GetComponent<RectTransform>()->GetSize(), {1080, 1920});
  ExpectVec(bar->GetTransform().GetLocalPosition().XY(), {0, 850});
  ExpectVec(full->GetSize(), {1080, 1720});
  // An area outside the screen is clipped to it.
  Canvas::SetSimulatedSafeArea(Rect{-50, 0, 2000, 1920});
  ExpectVec(full->GetSize(), {1080, 1920});
}

// A subtree laid out from its top in one pass places every element where its own parent chain
// puts it, whichever canvases on the way are enabled: only a root canvas insets its children.
TEST_F(LayoutTest, OnePassLayoutMatchesEachElementsOwnPlacementThroughNestedCanvases) {
  struct Case {
    bool outerEnabled, innerEnabled;
  };
  for (const Case c : {Case{true, true}, Case{false, true}, Case{true, false}, Case{false, false}}) {
    SCOPED_TRACE(testing::Message() << "outer " << c.outerEnabled << ", inner " << c.innerEnabled);
    Canvas::SetSimulatedSafeArea(Rect{40, 100, 1000, 1720});
    auto holder = GameObject::Create("Holder");
    auto top = holder->AddComponent<RectTransform>();
    top->SetSizeDelta({1080, 1920});
    const auto corner = [](GameObject& parent, const std::string& name) {
      return MakeRect(parent, name, {0, 0}, {0, 0}, {0, 0}, {5, 7}, {900, 1600});
    };
    auto outer = corner(*holder, "Outer");
    auto inner = corner(outer->GetGameObject(), "Inner");
    auto leaf = corner(inner->GetGameObject(), "Leaf");
    for (const auto& [rect, enabled] : {std::pair{outer, c.outerEnabled}, std::pair{inner, c.innerEnabled}}) {
      auto canvas = rect->GetGameObject().AddComponent<Canvas>();
      canvas->SetApplySafeArea(true);
      canvas->SetEnabled(enabled);
    }
    top->SetAnchoredPosition({1, 2});  // lays the subtree out from the top
    for (const auto& rect : {outer, inner, leaf})
      ExpectVec(rect->GetTransform().GetLocalPosition().XY(), rect->GetLocalPivotPosition());
    // The inset is really there: below a disabled outer canvas the inner one is a root (enabled or
    // not), so the leaf is not where the same anchors put it in a plain parent.
    const Rect plain = inner->GetRect();
    const bool insetByInner = !c.outerEnabled;
    EXPECT_EQ(leaf->GetTransform().GetLocalPosition().x != plain.x + 5.0f, insetByInner);
    DestroyImmediate(*holder);
  }
}

// Placing with the parent's content rectangle in hand puts the element and its subtree where the
// plain setter does, bit for bit, through a canvas that insets them; a rectangle offered for
// another parent than the element's own is not trusted.
TEST_F(LayoutTest, AnchoredPositionWithTheParentsContentMatchesThePlainSetter) {
  Canvas::SetSimulatedSafeArea(Rect{40, 100, 1000, 1720});
  auto root = MakeCanvas("Canvas", 0);
  root->GetComponent<Canvas>()->SetApplySafeArea(true);
  auto parent = MakeRect(*root, "Parent", {0.1f, 0}, {0.9f, 1}, {0.5f, 0.5f}, {7, -3}, {-30, -50});
  auto stranger = MakeRect(*root, "Stranger", {0, 0}, {0.3f, 0.2f}, {0, 0}, {0, 0}, {5, 5});
  const auto element = [&](const std::string& name) {
    auto rect = MakeRect(parent->GetGameObject(), name, {0.2f, 0.1f}, {0.6f, 0.9f}, {0.3f, 0.7f}, {}, {11, 13});
    auto leaf = MakeRect(rect->GetGameObject(), name + "Leaf", {1, 1}, {1, 1}, {0, 0}, {-4, 6}, {8, 8});
    return std::pair{rect, leaf};
  };
  const auto [plain, plainLeaf] = element("Plain");
  const auto [held, heldLeaf] = element("Held");
  Canvas::ForceUpdateCanvases();
  const auto expectSame = [&] {
    EXPECT_EQ(held->GetTransform().GetLocalPosition(), plain->GetTransform().GetLocalPosition());
    EXPECT_EQ(heldLeaf->GetTransform().GetLocalPosition(), plainLeaf->GetTransform().GetLocalPosition());
    EXPECT_EQ(held->GetAnchoredPosition(), plain->GetAnchoredPosition());
  };
  for (const Vector2 value : {Vector2{3.25f, -7.5f}, Vector2{-120.1f, 44.4f}, Vector2{0.1f, 1e-3f}}) {
    plain->SetAnchoredPosition(value);
    held->SetAnchoredPosition(value, *parent, parent->GetContentRect());
    expectSame();
  }
  plain->SetAnchoredPosition({5, 5});
  held->SetAnchoredPosition({5, 5}, *stranger, stranger->GetContentRect());
  expectSame();
  ExpectVec(held->GetTransform().GetLocalPosition().XY(), held->GetLocalPivotPosition());
}

// An element placed every frame only when it moved ends, bit for bit, where the plain setter puts
// it and its subtree: at once for the element itself, and after the canvas update for what changed
// below or above it.
TEST_F(LayoutTest, PlacingOnlyWhenMovedEndsWhereThePlainSetterPutsIt) {
  auto root = MakeCanvas("Canvas", 0);
  auto other = MakeRect(*root, "Other", {0, 0}, {0.4f, 0.3f}, {0.2f, 0.8f}, {9, 4}, {10, 20});
  auto parent = MakeRect(*root, "Parent", {0.1f, 0}, {0.9f, 1}, {0.5f, 0.5f}, {7, -3}, {-30, -50});
  const auto element = [&](const std::string& name) {
    auto rect = MakeRect(parent->GetGameObject(), name, {0.2f, 0.1f}, {0.6f, 0.9f}, {0.3f, 0.7f}, {}, {11, 13});
    auto leaf = MakeRect(rect->GetGameObject(), name + "Leaf", {1, 1}, {1, 1}, {0, 0}, {-4, 6}, {8, 8});
    return std::pair{rect, leaf};
  };
  const auto [plain, plainLeaf] = element("Plain");
  const auto [moved, movedLeaf] = element("Moved");
  Canvas::ForceUpdateCanvases();
  const auto both = [&](const std::function<void(RectTransform&)>& change) {
    change(*plain);
    change(*moved);
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    Vector2 value;
    bool placedAtOnce;  // the element stands where the plain setter put it before any canvas update
  };
  const Step steps[] = {
      {"the first frame", [] {}, {3.25f, -7.5f}, true},
      {"the same place", [] {}, {3.25f, -7.5f}, true},
      {"a new place", [] {}, {-120.1f, 44.4f}, true},
      {"the element moved directly", [&] { both([](RectTransform& r) { r.GetTransform().SetLocalPosition({1, 2, 0}); }); },
       {-120.1f, 44.4f}, true},
      {"its leaf moved directly",
       [&] { for (auto* leaf : {plainLeaf.get(), movedLeaf.get()}) leaf->GetTransform().SetLocalPosition({5, 5, 0}); },
       {-120.1f, 44.4f}, true},
      {"its parent resized", [&] { parent->SetSizeDelta({-60, 20}); }, {-120.1f, 44.4f}, true},
      {"a new safe area",
       [&] {
         root->GetComponent<Canvas>()->SetApplySafeArea(true);
         Canvas::SetSimulatedSafeArea(Rect{40, 100, 1000, 1720});
       },
       {-120.1f, 44.4f}, false},
      {"its parent under another rectangle", [&] { parent->GetTransform().SetParent(&other->GetTransform(), false); },
       {-120.1f, 44.4f}, false},
      {"a new place at last", [] {}, {0.1f, 1e-3f}, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    plain->SetAnchoredPosition(step.value);
    moved->SetAnchoredPositionIfMoved(step.value);
    EXPECT_EQ(moved->GetAnchoredPosition(), plain->GetAnchoredPosition());
    if (step.placedAtOnce) {
      EXPECT_EQ(moved->GetTransform().GetLocalPosition(), plain->GetTransform().GetLocalPosition());
    }
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(moved->GetTransform().GetLocalPosition(), plain->GetTransform().GetLocalPosition());
    EXPECT_EQ(movedLeaf->GetTransform().GetLocalPosition(), plainLeaf->GetTransform().GetLocalPosition());
  }
}

// Sizing an element on one axis under its current anchors reads the parent's content rectangle
// once for the size and the layout: the element and its subtree end, bit for bit, where setting
// that sizeDelta puts them, also right under a root canvas that insets its children.
TEST_F(LayoutTest, SizingWithTheCurrentAnchorsLaysOutAsTheSizeDeltaSetterDoes) {
  Canvas::SetSimulatedSafeArea(Rect{40, 100, 1000, 1720});
  auto root = MakeCanvas("Canvas", 0);
  root->GetComponent<Canvas>()->SetApplySafeArea(true);
  auto parent = MakeRect(*root, "Parent", {0.1f, 0}, {0.9f, 1}, {0.5f, 0.5f}, {7, -3}, {-30, -50});
  const auto element = [&](GameObject& under, const std::string& name) {
    auto rect = MakeRect(under, name, {0.2f, 0.1f}, {0.65f, 0.9f}, {0.3f, 0.7f}, {2.5f, -1}, {11, 13});
    auto leaf = MakeRect(rect->GetGameObject(), name + "Leaf", {1, 0}, {1, 1}, {0, 0.5f}, {-4, 6}, {8, -2});
    return std::pair{rect, leaf};
  };
  for (GameObject* under : {&parent->GetGameObject(), root.get()}) {
    SCOPED_TRACE(under->GetName());
    const auto [plain, plainLeaf] = element(*under, "Plain");
    const auto [sized, sizedLeaf] = element(*under, "Sized");
    Canvas::ForceUpdateCanvases();
    for (const auto& [axis, size] : {std::pair{RectAxis::Horizontal, 333.3f}, std::pair{RectAxis::Vertical, 71.9f}}) {
      sized->SetSizeWithCurrentAnchors(axis, size);
      plain->SetSizeDelta(sized->GetSizeDelta());
      EXPECT_NEAR(axis == RectAxis::Horizontal ? sized->GetSize().x : sized->GetSize().y, size, 1e-3f);
      EXPECT_EQ(sized->GetTransform().GetLocalPosition(), plain->GetTransform().GetLocalPosition());
      EXPECT_EQ(sizedLeaf->GetTransform().GetLocalPosition(), plainLeaf->GetTransform().GetLocalPosition());
    }
  }
}

// A canvas update places again only what changed since the last one; whatever changed, every
// element ends where its own parent chain puts it.
TEST_F(LayoutTest, CanvasUpdatePutsBackWhatChangedSinceTheLastOne) {
  auto root = MakeCanvas("Canvas", 0);
  auto rootRect = root->GetComponent<RectTransform>();
  auto left = MakeRect(*root, "Left", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {3, 4}, {-20, -40});
  auto right = MakeRect(*root, "Right", {0.5f, 0}, {1, 0.5f}, {0, 0}, {-5, 6}, {0, 0});
  auto stretched = MakeRect(left->GetGameObject(), "Stretched", {0, 0}, {1, 1}, {1, 1}, {-7, -9}, {-10, -10});
  auto leaf = MakeRect(stretched->GetGameObject(), "Leaf", {1, 0}, {1, 0}, {0, 0}, {-15, 25}, {30, 30});
  std::vector<std::shared_ptr<RectTransform>> added;
  auto all = [&] {
    std::vector rects{left, right, stretched, leaf};
    rects.insert(rects.end(), added.begin(), added.end());
    return rects;
  };
  const auto expectPlaced = [&] {
    for (const auto& rect : all()) {
      SCOPED_TRACE(rect->GetGameObject().GetName());
      ExpectVec(rect->GetTransform().GetLocalPosition().XY(), rect->GetLocalPivotPosition());
    }
  };
  Canvas::ForceUpdateCanvases();
  expectPlaced();

  struct Change {
    const char* what;
    std::function<void()> make;
  };
  const Change changes[] = {
      {"an element moved directly", [&] { right->GetTransform().SetLocalPosition({111, 222, 0}); }},
      {"a deep element moved directly", [&] { leaf->GetTransform().SetLocalPosition({-1, -2, 0}); }},
      {"two at once", [&] {
         left->GetTransform().SetLocalPosition({5, 5, 0});
         leaf->GetTransform().SetLocalPosition({9, 9, 0});
       }},
      // A setter places its subtree at once; what moves below it or moves it after still counts.
      {"a setter, then a child below it moved directly", [&] {
         stretched->SetAnchoredPosition({-6, -8});
         leaf->GetTransform().SetLocalPosition({70, 70, 0});
       }},
      {"a setter, then the element itself moved directly", [&] {
         stretched->SetAnchoredPosition({-3, -3});
         stretched->GetTransform().SetLocalPosition({300, 300, 0});
       }},
      // Placing an element alone leaves what changed below it before or after to the update.
      {"a child moved directly, then its parent placed alone", [&] {
         leaf->GetTransform().SetLocalPosition({-33, 44, 0});
         stretched->SetAnchoredPositionIfMoved({-6.5f, -8.5f});
       }},
      {"an element placed alone, then a child below it moved directly", [&] {
         stretched->SetAnchoredPositionIfMoved({-5.5f, -7.5f});
         leaf->GetTransform().SetLocalPosition({61, -62, 0});
       }},
      {"an element placed alone and nothing below moved", [&] { stretched->SetAnchoredPositionIfMoved({-4, -2}); }},
      {"a setter on a child, then its parent moved directly", [&] {
         leaf->SetAnchoredPosition({12, 12});
         stretched->GetTransform().SetLocalPosition({-80, 80, 0});
       }},
      // Its stretched child takes the new parent's size: the whole moved subtree is placed again.
      {"a subtree moved under another parent", [&] {
         stretched->GetTransform().SetParent(&right->GetTransform(), false);
         stretched->GetTransform().SetLocalPosition({0, 0, 0});
       }},
      {"a new element", [&] {
         auto fresh = GameObject::Create("Fresh", &right->GetTransform());
         fresh->GetTransform().SetLocalPosition({-50, 50, 0});
         auto rect = fresh->AddComponent<RectTransform>();
         rect->SetAnchors({1, 1}, {1, 1});
         fresh->GetTransform().SetLocalPosition({-50, 50, 0});
         right = rect;
       }},
      // The update finds the children's rectangles through a list kept while the structure stays.
      {"a plain child given a rectangle", [&] {
         auto late = GameObject::Create("Late", &left->GetTransform());
         late->GetTransform().SetLocalPosition({4, 4, 0});
         Canvas::ForceUpdateCanvases();
         added.push_back(late->AddComponent<RectTransform>());
         late->GetTransform().SetLocalPosition({-90, 90, 0});
       }},
      {"siblings swapped, then one moved", [&] {
         right->GetTransform().SetAsFirstSibling();
         right->GetTransform().SetLocalPosition({17, -17, 0});
       }},
      {"a sibling destroyed, then the next moved", [&] {
         auto doomed = MakeRect(*root, "Doomed", {0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
         doomed->GetTransform().SetAsFirstSibling();
         Canvas::ForceUpdateCanvases();
         DestroyImmediate(doomed->GetGameObject());
         right->GetTransform().SetLocalPosition({-23, 23, 0});
       }},
      {"the safe area", [&] {
         root->GetComponent<Canvas>()->SetApplySafeArea(true);
         Canvas::SetSimulatedSafeArea(Rect{30, 60, 1000, 1800});
       }},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    Canvas::ForceUpdateCanvases();
    expectPlaced();
  }
  // The root's children really lay out in the safe area now.
  ExpectVec(left->GetTransform().GetLocalPosition().XY(), {30 - 540 + 250 + 3, 60 - 960 + 900 + 4});
  EXPECT_EQ(rootRect->GetContentRect(), (Rect{30 - 540, 60 - 960, 1000, 1800}));
}

// Screen pixels map to an element's local units through the root canvas's scale and place, also
// from below a nested canvas (which maps as its root does).
TEST_F(LayoutTest, ScreenAndWorldPointsMapIntoElementsThroughTheirRootCanvas) {
  auto root = MakeCanvas("Canvas", 0);
  Input::SetScreenSize(2160, 3840);  // twice the reference: two pixels a canvas unit
  auto direct = MakeRect(*root, "Direct", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {40, 40});
  auto nested = MakeRect(*root, "Nested", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 300}, {400, 400});
  nested->GetGameObject().AddComponent<Canvas>();
  auto inner = MakeRect(nested->GetGameObject(), "Inner", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {40, 40});
  Canvas::ForceUpdateCanvases();
  ASSERT_FALSE(nested->GetComponent<Canvas>()->IsRootCanvas());

  struct Case {
    const char* what;
    std::shared_ptr<RectTransform> rect;
    Vector2 screen, local;
  };
  const Case cases[] = {
      {"the element's centre", direct, {1080 + 200, 1920 + 100}, {0, 0}},
      {"off its centre", direct, {1080 + 200 + 20, 1920 + 100 - 40}, {10, -20}},
      {"below a nested canvas", inner, {1080 - 200, 1920 + 700}, {0, 0}},
      {"below it, off centre", inner, {1080 - 200 - 30, 1920 + 700 + 10}, {-15, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Vector2 local{-999, -999};
    ASSERT_TRUE(UiSpace::ScreenPointToLocalPointInRectangle(*c.rect, c.screen, nullptr, local));
    ExpectVec(local, c.local);
    // Without a level camera a world point is read as the screen point.
    local = {-999, -999};
    ASSERT_TRUE(UiSpace::WorldToLocalPointInRectangle(*c.rect, {c.screen.x, c.screen.y, 0}, nullptr, nullptr, local));
    ExpectVec(local, c.local);
  }
  EXPECT_EQ(UiSpace::ScreenSize(inner.get()), (Vector2{2160, 3840}));
}

// A mapper reads the camera and the canvas once for many points: each point must come out with the
// bits a fresh mapping gives, for every view, screen and canvas scaling (each case changes the
// inputs further, and a mapper is made again after the change, as a HUD pass does).
TEST_F(LayoutTest, AMapperMapsEachPointAsAFreshMappingDoes) {
  auto root = MakeCanvas("Canvas", 0);
  Canvas& canvas = *root->GetComponent<Canvas>();
  auto holder = MakeRect(*root, "Holder", {0.2f, 0.3f}, {0.6f, 0.9f}, {0.3f, 0.7f}, {17.5f, -33.25f}, {40, 60});
  holder->GetTransform().SetLocalScale({1.25f, 0.8f, 1});
  auto rect = MakeRect(holder->GetGameObject(), "Rect", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.1f, 0.9f}, {-7.3f, 11.1f},
                       {30, 20});
  auto level = GameObject::Create("Level camera");
  auto camera = level->AddComponent<Camera>();
  camera->SetOrthographicSize(9.5f);
  struct Case {
    const char* what;
    std::function<void()> change;
  };
  const Case cases[] = {
      {"as made", [] {}},
      {"the camera moved and turned", [&] { level->GetTransform().SetPositionAndRotation({123.4f, -56.7f, -10}, 33.3f); }},
      {"zoomed in", [&] { camera->SetOrthographicSize(3.7f); }},
      {"letterboxed left and right", [&] { camera->SetAspect(2.35f); }},
      {"letterboxed above and below", [&] { camera->SetAspect(0.41f); }},
      {"another screen", [&] { Input::SetScreenSize(1366, 769); }},
      {"no screen size known", [&] { Input::SetScreenSize(0, 0); }},
      {"the rectangle moved", [&] { rect->SetAnchoredPosition({-81.3f, 9.9f}); }},
      {"turned the other way", [&] { level->GetTransform().SetRotation(-171.0f); }},
      {"a constant pixel size",
       [&] {
         canvas.SetScaleMode(CanvasScaleMode::ConstantPixelSize);
         canvas.SetScaleFactor(1.7f);
       }},
      {"a world-space canvas", [&] { canvas.SetRenderMode(CanvasRenderMode::WorldSpace); }},
  };
  const Vector3 points[] = {{0, 0, 0}, {123.4f, -56.7f, 3}, {-1e3f, 2.5e2f, 0}, {0.1f, 0.2f, -5}, {4321.5f, 999.9f, 0}};
  auto bits = [](Vector2 v) { return std::bit_cast<std::uint64_t>(v); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    Canvas::ForceUpdateCanvases();
    const UiSpace::RectangleSpace space = UiSpace::SpaceOf(*rect);
    for (const Camera* levelCamera : {static_cast<const Camera*>(camera.get()), static_cast<const Camera*>(nullptr)}) {
      const UiSpace::Mapper mapper(space, levelCamera, nullptr);
      EXPECT_EQ(mapper.ScreenSpace(), canvas.GetRenderMode() == CanvasRenderMode::ScreenSpace);
      for (const Vector3& point : points) {
        Vector2 fresh{-999, -999}, mapped{-999, -999};
        const bool freshOk = UiSpace::WorldToLocalPointInRectangle(space, point, levelCamera, nullptr, fresh);
        ASSERT_EQ(mapper.Map(point, mapped), freshOk);
        EXPECT_EQ(bits(mapped), bits(fresh)) << point.x << ", " << point.y << (levelCamera ? " through" : " without")
                                             << " the camera: " << mapped.x << ", " << mapped.y << " instead of "
                                             << fresh.x << ", " << fresh.y;
      }
    }
  }
}

// Below an object without a rectangle nothing is laid out, by a full layout or by an update
// that places again only what changed: what is moved there stays where it was put.
TEST_F(LayoutTest, ElementsBelowAPlainObjectKeepWhereTheyWerePut) {
  auto root = MakeCanvas("Canvas", 0);
  auto left = MakeRect(*root, "Left", {0, 0}, {0.5f, 1}, {0.5f, 0.5f}, {3, 4}, {-20, -40});
  auto plain = GameObject::Create("Plain", &left->GetTransform());
  auto below = MakeRect(*plain, "Below", {0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 10}, {0, 0});
  Canvas::ForceUpdateCanvases();
  plain->GetTransform().SetLocalPosition({7, 8, 0});
  below->GetTransform().SetLocalPosition({-30, 40, 0});
  left->GetTransform().SetLocalPosition({1, 1, 0});
  Canvas::ForceUpdateCanvases();
  ExpectVec(left->GetTransform().GetLocalPosition().XY(), left->GetLocalPivotPosition());
  ExpectVec(plain->GetTransform().GetLocalPosition().XY(), {7, 8});
  ExpectVec(below->GetTransform().GetLocalPosition().XY(), {-30, 40});
  root->GetComponent<RectTransform>()->Apply();  // a full layout agrees
  ExpectVec(below->GetTransform().GetLocalPosition().XY(), {-30, 40});
}

class LayoutGroupTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root_ = MakeCanvas("Canvas", 0);
    panel_ = MakeRect(*root_, "Panel", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 1000});
  }
  std::shared_ptr<RectTransform> AddChild(const std::string& name, Vector2 size) {
    return MakeRect(panel_->GetGameObject(), name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, size);
  }
  static Vector2 Local(const std::shared_ptr<RectTransform>& rect) {
    return rect->GetTransform().GetLocalPosition().XY();
  }

  std::shared_ptr<GameObject> root_;
  std::shared_ptr<RectTransform> panel_;
};

TEST_F(LayoutGroupTest, VerticalGroupStacksAndRebuildsOnlyOnChange) {
  auto group = panel_->GetGameObject().AddComponent<VerticalLayoutGroup>();
  group->SetPadding({10, 10, 20, 20});
  group->SetSpacing(5);
  group->SetControlChildWidth(true);
  auto a = AddChild("A", {50, 100});
  auto b = AddChild("B", {50, 50});
  auto c = AddChild("C", {50, 100});
  Canvas::ForceUpdateCanvases();
  // Panel local space: top edge at y = 500.
  ExpectVec(Local(a), {0, 500 - 20 - 50});
  ExpectVec(Local(b), {0, 500 - 125 - 25});
  ExpectVec(Local(c), {0, 500 - 180 - 50});
  ExpectVec(a->GetSize(), {380, 100});
  ExpectVec(group->GetPreferredSize(), {400, 20 + 250 + 10 + 20});

  const int rebuilds = group->GetRebuildCount();
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(group->GetRebuildCount(), rebuilds);

  // A child leaving closes the gap; a size change and a new child move the rest.
  b->GetGameObject().SetActive(false);
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(group->GetRebuildCount(), rebuilds + 1);
  ExpectVec(Local(c), {0, 500 - 125 - 50});
  a->SetSizeDelta({380, 200});
  Canvas::ForceUpdateCanvases();
  ExpectVec(Local(c), {0, 500 - 225 - 50});
  auto d = AddChild("D", {50, 10});
  Canvas::ForceUpdateCanvases();
  ExpectVec(Local(d), {0, 500 - 330 - 5});
  // The panel growing moves everything (top-anchored).
  panel_->SetSizeDelta({400, 1200});
  Canvas::ForceUpdateCanvases();
  ExpectVec(Local(a), {0, 600 - 20 - 100});
}

TEST_F(LayoutGroupTest, HorizontalGroupSharesSpaceAndAlignsUncontrolledAxis) {
  auto group = panel_->GetGameObject().AddComponent<HorizontalLayoutGroup>();
  group->SetControlChildWidth(true);
  group->SetSpacing(10);
  group->SetChildAlignment(4);  // middle centre
  auto a = AddChild("A", {0, 100});
  auto b = AddChild("B", {0, 40});
  auto c = AddChild("C", {0, 100});
  b->GetGameObject().AddComponent<LayoutElement>()->SetPreferredWidth(100);
  auto ignored = AddChild("Ignored", {10, 10});
  ignored->GetGameObject().AddComponent<LayoutElement>()->SetIgnoreLayout(true);
  Canvas::ForceUpdateCanvases();
  // 400 wide: 100 preferred, 2 × 10 spacing, the other two share 280.
  ExpectVec(a->GetSize(), {140, 100});
  ExpectVec(b->GetSize(), {100, 40});
  ExpectVec(Local(a), {-200 + 70, 0});
  ExpectVec(Local(b), {-200 + 150 + 50, 0});
  ExpectVec(Local(c), {-200 + 260 + 70, 0});
  ExpectVec(Local(ignored), {0, 0});
}

TEST_F(LayoutGroupTest, GridFillsRowsByColumnConstraint) {
  auto grid = panel_->GetGameObject().AddComponent<GridLayoutGroup>();
  grid->SetCellSize({100, 50});
  grid->SetSpacing({10, 20});
  grid->SetConstraint(GridConstraint::FixedColumnCount, 2);
  std::vector<std::shared_ptr<RectTransform>> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(AddChild("Cell" + std::to_string(i), {1, 1}));
  Canvas::ForceUpdateCanvases();
  ExpectVec(cells[0]->GetSize(), {100, 50});
  ExpectVec(Local(cells[1]), {-200 + 110 + 50, 500 - 25});
  ExpectVec(Local(cells[4]), {-200 + 50, 500 - 140 - 25});
  ExpectVec(grid->GetPreferredSize(), {210, 190});
  // Flexible: as many columns as fit in 400 (3 × 100 + 2 × 10).
  grid->SetConstraint(GridConstraint::Flexible, 0);
  grid->MarkDirty();
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(grid->GetColumnCount(5), 3);
  ExpectVec(Local(cells[3]), {-200 + 50, 500 - 70 - 25});
}

}  // namespace
}  // namespace quillmoor::engine
