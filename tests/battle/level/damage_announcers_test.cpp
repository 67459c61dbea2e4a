// The floating damage numbers on a stepped clock: where a number shows, how it rises and fades, and
// how its object is hidden and reused once its time is up.

#include "battle/level/damage_announcers.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/text_renderer.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"

namespace quillmoor::level {
namespace {

using engine::GameObject;

constexpr double kFrame = 0.05;

class DamageAnnouncersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Tweens::KillAll();
    engine::FrameLoop::ResetAccumulator();
    container_ = GameObject::Create("Level");
    container_->GetTransform().SetPosition({0.0f, 0.0f, -2.0f});
    manager_ = GameObject::Create("Announcers")->AddComponent<DamageAnnouncersManager>();
    manager_->duration = 1.0f;
    manager_->fadeDelay = 0.5f;
    manager_->rise = 2.0f;
    manager_->Initialize(&container_->GetTransform());
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }

  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(kFrame);
  }

  std::shared_ptr<GameObject> container_;
  std::shared_ptr<DamageAnnouncersManager> manager_;
};

TEST_F(DamageAnnouncersTest, ANumberShowsAtThePointRisesFadesAndIsHiddenForReuseAfterItsTime) {
  manager_->Announce(25.4f, {3.0f, 4.0f});
  ASSERT_EQ(manager_->ShownTexts().size(), 1u);
  const engine::TextRenderer& text = *manager_->ShownTexts().front();
  EXPECT_EQ(text.GetText(), "-25");
  const engine::Transform& placed = text.GetTransform();
  EXPECT_EQ(placed.GetParent(), &container_->GetTransform());
  EXPECT_FLOAT_EQ(placed.GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(placed.GetPosition().y, 4.0f);
  EXPECT_FLOAT_EQ(placed.GetPosition().z, -2.0f) << "at the container's depth";
  EXPECT_FLOAT_EQ(text.GetColor().a, manager_->color.a);
  EXPECT_TRUE(text.GetGameObject().IsActiveSelf());

  // Rising all the way, fully opaque until the fade starts, then fading.
  float lastY = 4.0f;
  Frames(6);
  EXPECT_GT(placed.GetPosition().y, lastY);
  EXPECT_FLOAT_EQ(placed.GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(text.GetColor().a, manager_->color.a) << "not fading before its delay";
  lastY = placed.GetPosition().y;
  Frames(6);
  EXPECT_GT(placed.GetPosition().y, lastY);
  EXPECT_LT(placed.GetPosition().y, 6.0f + 1e-4f);
  EXPECT_LT(text.GetColor().a, manager_->color.a);
  EXPECT_EQ(manager_->ShownTexts().size(), 1u);

  Frames(12);
  EXPECT_TRUE(manager_->ShownTexts().empty()) << "gone after its duration";
  EXPECT_EQ(manager_->PooledCount(), 1);
  EXPECT_FALSE(text.GetGameObject().IsActiveSelf());

  // The hidden number comes back for the next hit; a second hit at the same time needs another.
  manager_->Announce(7.0f, {-1.0f, 0.5f});
  ASSERT_EQ(manager_->ShownTexts().size(), 1u);
  EXPECT_EQ(manager_->ShownTexts().front(), &text);
  EXPECT_EQ(text.GetText(), "-7");
  EXPECT_FLOAT_EQ(text.GetTransform().GetPosition().y, 0.5f);
  EXPECT_FLOAT_EQ(text.GetColor().a, manager_->color.a) << "a reused number is opaque again";
  EXPECT_TRUE(text.GetGameObject().IsActiveSelf());
  EXPECT_EQ(manager_->PooledCount(), 0);
  manager_->Announce(9.0f, {1.0f, 0.5f});
  EXPECT_EQ(manager_->ShownTexts().size(), 2u);
  EXPECT_EQ(container_->GetChildCount(), 2);
}

TEST_F(DamageAnnouncersTest, DeinitializeRemovesEveryNumberAndStopsTheirTweens) {
  manager_->Announce(5.0f, {0.0f, 0.0f});
  manager_->Announce(6.0f, {1.0f, 0.0f});
  Frames(30);
  manager_->Announce(8.0f, {2.0f, 0.0f});
  ASSERT_EQ(manager_->ShownTexts().size(), 1u);
  ASSERT_EQ(manager_->PooledCount(), 1);

  manager_->Deinitialize();
  EXPECT_TRUE(manager_->ShownTexts().empty());
  EXPECT_EQ(manager_->PooledCount(), 0);
  EXPECT_FALSE(engine::Tweens::IsTweening(manager_.get()));
  Frames(1);
  EXPECT_EQ(container_->GetChildCount(), 0) << "the numbers left the level with their vehicle";

  // Not initialized again: numbers go under the manager's own object.
  manager_->Announce(3.0f, {0.0f, 0.0f});
  EXPECT_EQ(manager_->ShownTexts().front()->GetTransform().GetParent(), &manager_->GetTransform());
}

// The content's look, as the vehicles' controller template uses it.
TEST_F(DamageAnnouncersTest, ContentTemplateGivesTheLookOfTheNumbers) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  engine::ComponentRegistry::RegisterOnce<DamageAnnouncersManager>("DamageAnnouncersManager");
  engine::ClearTemplateCache();
  auto object = engine::InstantiateTemplate("level/damage_announcers");
  auto manager = object->GetComponent<DamageAnnouncersManager>();
  ASSERT_NE(manager, nullptr);
  EXPECT_GT(manager->duration, manager->fadeDelay);
  EXPECT_GT(manager->rise, 0.0f);
  EXPECT_GT(manager->fontSize, 0);
  manager->Initialize(&container_->GetTransform());
  manager->Announce(12.0f, {0.0f, 0.0f});
  ASSERT_EQ(manager->ShownTexts().size(), 1u);
  EXPECT_EQ(manager->ShownTexts().front()->GetText(), "-12");
  EXPECT_EQ(manager->ShownTexts().front()->GetFont(), manager->font);
  manager->Deinitialize();
  engine::ClearTemplateCache();
}

}  // namespace
}  // namespace quillmoor::level
