// The canvas lookups that are kept between frames (a canvas's parent canvas, a rectangle's parent
// rectangle and root canvas, the canvas groups above an object, a renderer pass's renderers) must
// answer after every change of the tree as a fresh walk would.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/renderer_pass.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas_renderer_pass.h"
#include "engine/ui/ui_space.h"
#include "ui_test_support.h"

namespace quillmoor::engine {
namespace {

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
  const GameObject* at = &object;
  while (at != nullptr && at->GetComponent<Canvas>() == nullptr) at = at->GetParent();
  if (at == nullptr) return nullptr;
  const Canvas* root = at->GetComponent<Canvas>().get();
  for (const GameObject* up = at->GetParent(); up != nullptr; up = up->GetParent())
    if (auto canvas = up->GetComponent<Canvas>(); canvas && canvas->IsEnabled()) root = canvas.get();
  return root;
}

// The groups as Evaluate walks them, read afresh.
CanvasGroupState Walked(const GameObject& object) {
  CanvasGroupState state;
  for (const GameObject* at = &object; at != nullptr; at = at->GetParent()) {
    bool stop = false;
    for (const auto& group : at->GetComponents<CanvasGroup>()) {
      if (!group->IsEnabled()) continue;
      state.alpha *= group->GetAlpha();
      state.interactable = state.interactable && group->GetInteractable();
      state.blocks_raycasts = state.blocks_raycasts && group->GetBlocksRaycasts();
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
  CanvasGroupChain records[3], shared;
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* root;  // the nested canvas's root
  };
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
      {"the middle's canvas destroyed", [&] { DestroyImmediate(*middle_->GetComponent<Canvas>()); }, "Root"},
      {"a group destroyed", [&] { DestroyImmediate(*middle_group_); }, "Root"},
      {"the middle's rectangle destroyed", [&] { DestroyImmediate(*middle_->GetComponent<RectTransform>()); }, "Root"},
      {"the nested canvas right under the root", [&] { nested_->GetTransform().SetParent(&root_->GetTransform()); }, "Root"},
      {"the nested canvas a root", [&] { nested_->GetTransform().SetParent(nullptr); }, "Nested"},
      {"more groups on the leaf than a record holds",
       [&] {
         for (int i = 0; i < CanvasGroupChain::kMost; ++i) {
           many.push_back(leaf_->AddComponent<CanvasGroup>());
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
      EXPECT_EQ(nested_canvas_->IsRootCanvas(), std::string(c.root) == "Nested");
      const GameObject* parent = nested_->GetParent();
      EXPECT_EQ(nested_->GetComponent<RectTransform>()->GetParentRect(),
                parent != nullptr ? parent->GetComponent<RectTransform>().get() : nullptr);
      for (const RectTransform* rect : {leafRect.get(), nested_->GetComponent<RectTransform>().get()})
        EXPECT_EQ(UiSpace::SpaceOf(*rect).root, WalkedRoot(rect->GetGameObject())) << rect->GetGameObject().GetName();
      // Each object's own record, and one record handed every object in turn.
      for (std::size_t i = 0; i < 3; ++i) {
        const GameObject* at = std::array{leaf_.get(), nested_.get(), middle_.get()}[i];
        const CanvasGroupState walked = Walked(*at);
        for (CanvasGroupChain* record : {&records[i], &shared}) {
          const CanvasGroupState kept = CanvasGroup::Evaluate(*at, *record);
          EXPECT_EQ(kept.alpha, walked.alpha) << at->GetName();
          EXPECT_EQ(kept.interactable, walked.interactable) << at->GetName();
          EXPECT_EQ(kept.blocks_raycasts, walked.blocks_raycasts) << at->GetName();
        }
      }
    }
  }
  DestroyImmediate(*other);
}

// A renderer pass reaches the renderers below it as they are now: one added later takes the pass,
// one moved out keeps what it was last given, and a new canvas order reaches them all.
TEST_F(KeptLookupsTest, RendererPassReachesTheRenderersBelowItAsTheyAreNow) {
  auto pass = leaf_->AddComponent<CanvasRendererPass>();
  auto first = GameObject::Create("First", &leaf_->GetTransform())->AddComponent<SpriteRenderer>();
  pass->Refresh();
  EXPECT_EQ(first->GetSortingOrder(), 3);
  EXPECT_EQ(GetRendererDrawPassOffset(*first), kScreenSpacePassLayerOffset);

  auto later = GameObject::Create("Later", &first->GetTransform())->AddComponent<SpriteRenderer>();
  RootCanvas().SetSortingOrder(5);
  pass->Refresh();
  EXPECT_EQ(first->GetSortingOrder(), 5);
  EXPECT_EQ(later->GetSortingOrder(), 5);
  EXPECT_EQ(GetRendererDrawPassOffset(*later), kScreenSpacePassLayerOffset);

  later->GetTransform().SetParent(nullptr);
  RootCanvas().SetSortingOrder(7);
  pass->Refresh();
  EXPECT_EQ(first->GetSortingOrder(), 7);
  EXPECT_EQ(later->GetSortingOrder(), 5);

  nested_canvas_->SetOverrideSorting(true);
  nested_canvas_->SetSortingOrder(11);
  pass->Refresh();
  EXPECT_EQ(first->GetSortingOrder(), 11);
  RootCanvas().SetRenderMode(CanvasRenderMode::WorldSpace);
  pass->Refresh();
  EXPECT_EQ(GetRendererDrawPassOffset(*first), 0);
  DestroyImmediate(*later->GetGameObjectPtr());
}

}  // namespace
}  // namespace quillmoor::engine
