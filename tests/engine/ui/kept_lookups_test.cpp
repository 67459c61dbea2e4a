// The canvas lookups that are kept between frames (a canvas's parent canvas, a rectangle's parent
// rectangle, its children's rectangles and its root canvas, the canvas groups above an object, a renderer pass's renderers, the
// rectangles themselves) must answer after every change of the tree as a fresh walk would.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/renderer_pass.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_renderer_pass.h"
#include "engine/ui/ui_space.h"
#include "ui_test_support.h"

namespace quillmoor::engine {
namespace {

// Builds Root > Middle > Nested > Leaf. Root and Nested carry canvases, Middle and Leaf carry
// groups. Middle starts without a rectangle, so the chain of rectangles is broken between Root and
// Nested until a test adds one.
class KeptLookupsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    root_ = MakeCanvas("Root", 3);
    middle_ = GameObject::Create("Middle", &root_->GetTransform());
    nested_ = GameObject::Create("Nested", &middle_->GetTransform());
    nested_->AddComponent<RectTransform>();
    nested_canvas_ = nested_->AddComponent<Canvas>();
    leaf_ = GameObject::Create("Leaf", &nested_->GetTransform());
    middle_group_ = middle_->AddComponent<CanvasGroup>();
    leaf_group_ = leaf_->AddComponent<CanvasGroup>();
  }
  Canvas& RootCanvas() { return *root_->GetComponent<Canvas>(); }

  std::shared_ptr<GameObject> root_, middle_, nested_, leaf_;
  std::shared_ptr<Canvas> nested_canvas_;
  std::shared_ptr<CanvasGroup> middle_group_, leaf_group_;
};

// The root canvas above an object, read afresh: the first canvas on it or above it, then each
// enabled first canvas further up.
const Canvas* WalkedRoot(const GameObject& object) {
  // Looks for the nearest canvas, the object's own included. This one counts even when it is
  // disabled.
  const GameObject* at = &object;
  while (at != nullptr && at->GetComponent<Canvas>() == nullptr) at = at->GetParent();
  if (at == nullptr) return nullptr;
  const Canvas* root = at->GetComponent<Canvas>().get();
  // Further up only enabled canvases count, and the last one found is the root. With Nested under
  // a disabled "Other", the answer is therefore Nested itself.
  for (const GameObject* up = at->GetParent(); up != nullptr; up = up->GetParent())
    if (auto canvas = up->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) root = canvas.get();
  return root;
}

// The groups as Evaluate walks them, read afresh.
CanvasGroupState Walked(const GameObject& object) {
  // Goes from the object towards the top and combines what it meets: alphas multiply, the two
  // flags hold only if every group agrees. Groups of 0.5 on Middle and 0.25 on Root leave 0.125 of
  // the starting alpha.
  CanvasGroupState state;
  for (const GameObject* at = &object; at != nullptr; at = at->GetParent()) {
    bool stop = false;
    for (const auto& group : at->GetComponents<CanvasGroup>()) {
      // A disabled group is left out altogether, so its wish to ignore the parents does not stop
      // the walk either.
      if (!group->IsEnabled()) continue;
      state.alpha *= group->GetAlpha();
      state.interactable = state.interactable && group->GetInteractable();
      state.blocks_raycasts = state.blocks_raycasts && group->GetBlocksRaycasts();
      // Only noted here: the object's remaining groups still count, and the walk ends after the
      // last of them.
      stop = stop || group->GetIgnoreParentGroups();
    }
    if (stop) break;
  }
  return state;
}

TEST_F(KeptLookupsTest, RootCanvasParentRectAndGroupsFollowEveryChangeOfTheTree) {
  auto other = MakeCanvas("Other", 8);
  auto leafRect = leaf_->AddComponent<RectTransform>();
  std::shared_ptr<CanvasGroup> extra;
  std::vector<std::shared_ptr<CanvasGroup>> many;
  // Each of the three objects has a record of its own. The shared one is handed from object to
  // object, so what it holds usually belongs to another.
  CanvasGroupChain records[3], shared;
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* root;  // the nested canvas's root
  };
  // The changes build on each other, so their order matters: each case starts from the tree the
  // previous one left, and several need objects or groups made earlier in the list.
  const Case cases[] = {
      {"as built", [] {}, "Root"},
      {"a group's values", [&] { middle_group_->SetAlpha(0.5f); leaf_group_->SetInteractable(false); }, "Root"},
      {"the leaf ignores its parents", [&] { leaf_group_->SetIgnoreParentGroups(true); }, "Root"},
      {"and no longer", [&] { leaf_group_->SetIgnoreParentGroups(false); }, "Root"},
      {"a group disabled", [&] { middle_group_->SetEnabled(false); }, "Root"},
      {"and enabled", [&] { middle_group_->SetEnabled(true); }, "Root"},
      {"a group added above", [&] { extra = root_->AddComponent<CanvasGroup>(); extra->SetAlpha(0.25f); }, "Root"},
      {"the middle under another canvas", [&] { middle_->GetTransform().SetParent(&other->GetTransform()); }, "Other"},
      {"that canvas disabled", [&] { other->GetComponent<Canvas>()->SetEnabled(false); }, "Nested"},
      {"and enabled", [&] { other->GetComponent<Canvas>()->SetEnabled(true); }, "Other"},
      {"a canvas put between", [&] { middle_->AddComponent<RectTransform>(); middle_->AddComponent<Canvas>(); }, "Other"},
      {"the middle back under the root", [&] { middle_->GetTransform().SetParent(&root_->GetTransform()); }, "Root"},
      {"the middle first among the root's children", [&] { middle_->GetTransform().SetAsFirstSibling(); }, "Root"},
      {"the middle's canvas destroyed", [&] { DestroyImmediate(*middle_->GetComponent<Canvas>()); }, "Root"},
      {"a group destroyed", [&] { DestroyImmediate(*middle_group_); }, "Root"},
      {"the middle's rectangle destroyed", [&] { DestroyImmediate(*middle_->GetComponent<RectTransform>()); }, "Root"},
      {"the nested canvas right under the root", [&] { nested_->GetTransform().SetParent(&root_->GetTransform()); }, "Root"},
      {"the nested canvas a root", [&] { nested_->GetTransform().SetParent(nullptr); }, "Nested"},
      {"more groups on the leaf than a record holds",
       [&] {
         // Together with the group from SetUp this makes one more than kMost on the leaf. Later
         // cases use the third and fifth of them, so kMost must be at least 5.
         for (int i = 0; i < CanvasGroupChain::kMost; ++i) {
           many.push_back(leaf_->AddComponent<CanvasGroup>());
           // Differing alphas (0.5, 0.5625, 0.625 and so on) make a group that was missed or
           // counted twice show in the product.
           many.back()->SetAlpha(0.5f + 0.0625f * static_cast<float>(i));
         }
       },
       "Nested"},
      {"one of them ignores its parents", [&] { many[2]->SetIgnoreParentGroups(true); }, "Nested"},
      {"and lets no ray through", [&] { many[4]->SetBlocksRaycasts(false); }, "Nested"},
      {"they go again", [&] { for (const auto& group : many) DestroyImmediate(*group); }, "Nested"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.change();
    for (int twice = 0; twice < 2; ++twice) {  // the second answer is the kept one
      EXPECT_EQ(nested_canvas_->GetRootCanvas().GetGameObject().GetName(), c.root);
      // The nested canvas is a root just when the expected root carries its own name.
      EXPECT_EQ(nested_canvas_->IsRootCanvas(), std::string(c.root) == "Nested");
      const GameObject* parent = nested_->GetParent();
      // Only the direct parent counts: while Middle has no rectangle the answer is null, not
      // Root's rectangle.
      EXPECT_EQ(nested_->GetComponent<RectTransform>()->GetParentRect(),
                parent != nullptr ? parent->GetComponent<RectTransform>().get() : nullptr);
      for (const RectTransform* rect : {leafRect.get(), nested_->GetComponent<RectTransform>().get()})
        EXPECT_EQ(UiSpace::SpaceOf(*rect).root, WalkedRoot(rect->GetGameObject())) << rect->GetGameObject().GetName();
      // The children with rectangles, in child order, as the canvas update walks them.
      for (const GameObject* at : {root_.get(), other.get(), nested_.get()}) {
        // The index is the place among all children, not among those with rectangles. With a bare
        // Middle first and Nested second under Root, the one entry has index 1.
        std::vector<std::tuple<const Transform*, const RectTransform*, int>> walked, kept;
        for (int i = 0; i < at->GetChildCount(); ++i)
          if (auto rect = at->GetChild(i).GetComponent<RectTransform>())
            walked.emplace_back(&at->GetChild(i).GetTransform(), rect.get(), i);
        for (const RectTransform::ChildRect& child : at->GetComponent<RectTransform>()->ChildRects())
          kept.emplace_back(child.transform, child.rect, child.index);
        // Comparing whole lists catches a wrong order and a stale index as well as a missing
        // child.
        EXPECT_EQ(kept, walked) << at->GetName();
      }
      // Each object's own record, and one record handed every object in turn.
      for (std::size_t i = 0; i < 3; ++i) {
        const GameObject* at = std::array{leaf_.get(), nested_.get(), middle_.get()}[i];
        const CanvasGroupState walked = Walked(*at);
        // The object's own record may answer from what it kept, while the shared one was last
        // filled for another object and must notice that.
        for (CanvasGroupChain* record : {&records[i], &shared}) {
          const CanvasGroupState kept = CanvasGroup::Evaluate(*at, *record);
          EXPECT_EQ(kept.alpha, walked.alpha) << at->GetName();
          EXPECT_EQ(kept.interactable, walked.interactable) << at->GetName();
          EXPECT_EQ(kept.blocks_raycasts, walked.blocks_raycasts) << at->GetName();
        }
      }
    }
  }
  // Middle went back under Root earlier in the list, so this takes none of the fixture's objects
  // with it.
  DestroyImmediate(*other);
}

// Declared ahead because the two walks call each other: a rectangle needs its parent's content
// rect, and that is built from the parent's own rectangle. The recursion ends at an object whose
// parent has none.
Rect WalkedContent(const RectTransform& rect);

// A rectangle's own rect by rect_transform.h's formulas, its parent's content rect walked afresh.
Rect WalkedRect(const RectTransform& rect) {
  const GameObject* parent = rect.GetGameObject().GetParent();
  // Without a rectangle on the direct parent the anchors have nothing to stretch against, and the
  // size is the size delta alone.
  const auto parentRect = parent != nullptr ? parent->GetComponent<RectTransform>() : nullptr;
  const Vector2 min = rect.GetAnchorMin(), max = rect.GetAnchorMax(), pivot = rect.GetPivot();
  Vector2 size = rect.GetSizeDelta();
  if (parentRect) {
    const Rect p = WalkedContent(*parentRect);
    // Anchors 0.25 to 1 in a parent 200 wide with a size delta of -3 give 0.75 * 200 - 3 = 147.
    size.x += (max.x - min.x) * p.width;
    size.y += (max.y - min.y) * p.height;
  }
  // The rect is relative to its own pivot, so a width of 147 with pivot 0.5 starts at x = -73.5.
  // Where the rectangle sits in its parent does not enter.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect WalkedContent(const RectTransform& rect) {
  const Rect own = WalkedRect(rect);
  const auto canvas = rect.GetGameObject().GetComponent<Canvas>();
  // Only a root canvas may hand its children a different area, such as the safe area; for every
  // other rectangle the content rect is its own rect.
  return canvas && canvas->IsRootCanvas() ? canvas->GetContentRect(own) : own;
}

// Every rectangle of the object and of its subtree, second ones on an object included.
void CollectRects(const GameObject& object, std::vector<const RectTransform*>& out) {
  // Lists an object's rectangles before those of its children, so parents come ahead of what lies
  // below them.
  for (const auto& rect : object.GetComponents<RectTransform>()) out.push_back(rect.get());
  for (int i = 0; i < object.GetChildCount(); ++i) CollectRects(object.GetChild(i), out);
}

void ExpectSameBits(const Rect& kept, const Rect& walked) {
  // Compares the stored bits because == takes 0 and -0 as equal. A pivot of 0 gives -0 in the
  // formula above, and the kept answer must do the same.
  const float a[] = {kept.x, kept.y, kept.width, kept.height}, b[] = {walked.x, walked.y, walked.width, walked.height};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::bit_cast<std::uint32_t>(a[i]), std::bit_cast<std::uint32_t>(b[i])) << i;
}

// Rectangles are kept between asks; after every change that can move one, each answers as the
// formulas walked afresh up its chain do, bit for bit. A rectangle's own change forgets only what
// its subtree keeps: every rectangle stretches with its parent so that a change reaches the leaves,
// a second rectangle on the leaf reads the same parent, and a sibling subtree keeps its own.
TEST_F(KeptLookupsTest, RectanglesAnswerAsAFreshWalkAfterEveryChangeThatMovesThem) {
  // Lets the root's content rect differ from its own rect, so that a mix-up of the two shows in
  // the children.
  RootCanvas().SetApplySafeArea(true);
  auto middle = middle_->AddComponent<RectTransform>();
  // The anchors lie apart on both axes, so a change of the parent's size reaches this rectangle
  // and, through the ones below it, the leaf.
  middle->SetAnchors({0.1f, 0.2f}, {0.9f, 0.7f});
  auto nested = nested_->GetComponent<RectTransform>();
  nested->SetAnchors({0.0f, 0.25f}, {1.0f, 0.75f});
  auto leaf = leaf_->AddComponent<RectTransform>();
  leaf->SetAnchors({0.25f, 0.0f}, {1.0f, 0.5f});
  leaf->SetSizeDelta({-3.0f, 7.0f});
  auto second = leaf_->AddComponent<RectTransform>();
  second->SetAnchors({0.0f, 0.5f}, {0.5f, 1.0f});
  // A second branch beside the leaf with a child of its own, to show that a change in one branch
  // neither disturbs the other nor leaves it stale.
  auto side = MakeRect(*nested_, "Side", {0.0f, 0.0f}, {1.0f, 0.5f}, {0.5f, 0.5f}, {}, {-4.0f, 2.0f});
  MakeRect(side->GetGameObject(), "Below", {0.5f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {}, {});
  auto other = MakeCanvas("Other", 8);
  // A rectangle with no canvas above it, for the cases where the chain ends at a plain rectangle.
  auto loose = GameObject::Create("Loose")->AddComponent<RectTransform>();
  // Each change works on the tree the earlier ones left. The screen is resized one case before the
  // canvas update, so the state in between is compared too. One case assigns a new rectangle to
  // the captured variable, which the lambdas share by reference.
  const std::vector<std::pair<const char*, std::function<void()>>> cases{
      {"as built", [] {}},
      {"the leaf's anchors", [&] { leaf->SetAnchorMin({0.5f, 0.125f}); leaf->SetAnchorMax({0.75f, 1.0f}); }},
      {"the leaf's pivot and size", [&] { leaf->SetPivot({0.0f, 1.0f}); leaf->SetSizeDelta({11.0f, -2.5f}); }},
      {"the leaf's second rectangle", [&] { second->SetSizeDelta({5.0f, 6.0f}); }},
      {"the middle's anchors", [&] { middle->SetAnchors({0.0f, 0.0f}, {0.5f, 1.0f}); }},
      {"the middle's size along one axis", [&] { middle->SetSizeWithCurrentAnchors(RectAxis::Vertical, 333.0f); }},
      {"the middle's pivot", [&] { middle->SetPivot({0.0f, 0.25f}); }},
      {"the nested rectangle's size", [&] { nested->SetSizeDelta({40.0f, -60.0f}); }},
      {"the side rectangle's size", [&] { side->SetSizeWithCurrentAnchors(RectAxis::Horizontal, 12.0f); }},
      {"the side rectangle below the leaf", [&] { side->GetTransform().SetParent(&leaf_->GetTransform()); }},
      {"the leaf resized above it", [&] { leaf->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f}); }},
      {"the side rectangle destroyed with what is below it", [&] { DestroyImmediate(side->GetGameObject()); }},
      {"the middle resized without it", [&] { middle->SetSizeDelta({8.0f, 9.0f}); }},
      {"a safe area", [&] { Canvas::SetSimulatedSafeArea(Rect{30.0f, 90.0f, 900.0f, 1700.0f}); }},
      {"the screen resized", [&] { Input::SetScreenSize(1280, 720); }},
      {"the root's size follows", [&] { RootCanvas().UpdateCanvas(); }},
      {"no safe area applied", [&] { RootCanvas().SetApplySafeArea(false); }},
      {"and again", [&] { RootCanvas().SetApplySafeArea(true); }},
      {"no screen: the reference resolution stands in", [&] { Input::SetScreenSize(0, 0); }},
      {"another reference resolution", [&] { RootCanvas().SetReferenceResolution({720.0f, 1280.0f}); }},
      {"the root in world space", [&] { RootCanvas().SetRenderMode(CanvasRenderMode::WorldSpace); }},
      {"and in screen space", [&] { RootCanvas().SetRenderMode(CanvasRenderMode::ScreenSpace); }},
      {"the root canvas disabled", [&] { RootCanvas().SetEnabled(false); }},
      {"and enabled", [&] { RootCanvas().SetEnabled(true); }},
      {"the middle under another canvas", [&] { middle_->GetTransform().SetParent(&other->GetTransform()); }},
      {"that canvas resized", [&] { other->GetComponent<RectTransform>()->SetSizeDelta({500.0f, 250.0f}); }},
      {"the middle's rectangle destroyed", [&] { DestroyImmediate(*middle); }},
      {"a new one in its place", [&] { middle = middle_->AddComponent<RectTransform>(); middle->SetPivot({1.0f, 0.0f}); }},
      {"the middle under a loose rectangle", [&] { middle_->GetTransform().SetParent(&loose->GetTransform()); }},
      {"the loose rectangle resized", [&] { loose->SetSizeDelta({64.0f, 32.0f}); }},
      {"the middle back under the root", [&] { middle_->GetTransform().SetParent(&root_->GetTransform()); }},
      {"the same values set again", [&] { leaf->SetAnchors(leaf->GetAnchorMin(), leaf->GetAnchorMax()); }},
  };
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    change();
    std::vector<const RectTransform*> rects;
    // Collected anew after each change, since a change may destroy or add rectangles and old
    // pointers would dangle. Three starting points are needed because Middle moves between these
    // trees.
    for (const GameObject* at : {root_.get(), other.get(), &loose->GetGameObject()}) CollectRects(*at, rects);
    for (int twice = 0; twice < 2; ++twice)  // the second answer is the kept one
      for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(rects[i]->GetGameObject().GetName() + " #" + std::to_string(i));
        // The expected value is worked out on each round from anchors, pivots and size deltas, so
        // a change that failed to forget a kept rectangle shows up as a difference here.
        ExpectSameBits(rects[i]->GetRect(), WalkedRect(*rects[i]));
        ExpectSameBits(rects[i]->GetContentRect(), WalkedContent(*rects[i]));
      }
  }
  // These two trees were made by this test and stand outside the fixture's tree, so they are
  // destroyed separately.
  DestroyImmediate(*other);
  DestroyImmediate(loose->GetGameObject());
}

// A renderer pass reaches the renderers below it as they are now: one added later takes the pass,
// one moved out keeps what it was last given, and a new canvas order reaches them all.
TEST_F(KeptLookupsTest, RendererPassReachesTheRenderersBelowItAsTheyAreNow) {
  auto pass = leaf_->AddComponent<CanvasRendererPass>();
  auto first = GameObject::Create("First", &leaf_->GetTransform())->AddComponent<SpriteRenderer>();
  pass->Refresh();
  // The order comes from Root, 3: Nested has a canvas too, but does not override sorting yet.
  EXPECT_EQ(first->GetSortingOrder(), 3);
  EXPECT_EQ(GetRendererDrawPassOffset(*first), kScreenSpacePassLayerOffset);

  // Hangs below the first renderer, not directly below the pass, so the search must go deeper than
  // one level.
  auto later = GameObject::Create("Later", &first->GetTransform())->AddComponent<SpriteRenderer>();
  RootCanvas().SetSortingOrder(5);
  pass->Refresh();
  EXPECT_EQ(first->GetSortingOrder(), 5);
  EXPECT_EQ(later->GetSortingOrder(), 5);
  EXPECT_EQ(GetRendererDrawPassOffset(*later), kScreenSpacePassLayerOffset);

  // Out of the pass's subtree: the next refresh must give it nothing more, and also must not reset
  // what it has.
  later->GetTransform().SetParent(nullptr);
  RootCanvas().SetSortingOrder(7);
  pass->Refresh();
  EXPECT_EQ(first->GetSortingOrder(), 7);
  // Keeps the 5 from the earlier refresh while the renderer still below the pass goes on to 7.
  EXPECT_EQ(later->GetSortingOrder(), 5);

  // With its own sorting switched on, the nested canvas decides for the renderers below it, and
  // Root's 7 no longer applies.
  nested_canvas_->SetOverrideSorting(true);
  nested_canvas_->SetSortingOrder(11);
  pass->Refresh();
  EXPECT_EQ(first->GetSortingOrder(), 11);
  RootCanvas().SetRenderMode(CanvasRenderMode::WorldSpace);
  pass->Refresh();
  // The offset belongs to screen space; in world space the renderers go back to 0.
  EXPECT_EQ(GetRendererDrawPassOffset(*first), 0);
  // It was moved to the top level, so it no longer goes away with the leaf and is destroyed here.
  DestroyImmediate(*later->GetGameObjectPtr());
}

// The offsets are written again only when they could have changed: a write from outside (or from
// another pass over the same renderer) is put right by the next refresh, and a new render mode
// reaches every renderer.
TEST_F(KeptLookupsTest, RendererPassPutsItsOffsetsBackAfterAnyOtherWrite) {
  auto pass = leaf_->AddComponent<CanvasRendererPass>();
  auto first = GameObject::Create("First", &leaf_->GetTransform())->AddComponent<SpriteRenderer>();
  auto second = GameObject::Create("Second", &leaf_->GetTransform())->AddComponent<SpriteRenderer>();
  pass->Refresh();
  // Nothing has changed since the first refresh, so this one may skip the writing. The outside
  // write below must still be noticed after such a skip.
  pass->Refresh();
  SetRendererDrawPassOffset(*second, 42);
  pass->Refresh();
  EXPECT_EQ(GetRendererDrawPassOffset(*first), kScreenSpacePassLayerOffset);
  EXPECT_EQ(GetRendererDrawPassOffset(*second), kScreenSpacePassLayerOffset);
  // The same check with the other renderer and with 0, the value that would be right in world
  // space.
  SetRendererDrawPassOffset(*first, 0);
  pass->Refresh();
  EXPECT_EQ(GetRendererDrawPassOffset(*first), kScreenSpacePassLayerOffset);
  RootCanvas().SetRenderMode(CanvasRenderMode::WorldSpace);
  pass->Refresh();
  EXPECT_EQ(GetRendererDrawPassOffset(*first), 0);
  EXPECT_EQ(GetRendererDrawPassOffset(*second), 0);
  // In world space a stray offset must go back to 0, so the refresh has to restore the value of
  // the current mode and not the screen-space one.
  SetRendererDrawPassOffset(*second, 42);
  pass->Refresh();
  EXPECT_EQ(GetRendererDrawPassOffset(*second), 0);
  // Going back to screen space must write the offsets again, although no renderer was added or
  // moved.
  RootCanvas().SetRenderMode(CanvasRenderMode::ScreenSpace);
  pass->Refresh();
  EXPECT_EQ(GetRendererDrawPassOffset(*second), kScreenSpacePassLayerOffset);
}

}  // namespace
}  // namespace quillmoor::engine
