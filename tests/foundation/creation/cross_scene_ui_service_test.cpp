/*
 * Starts the cross-scene UI service from its content template through an initialization queue and
 * checks that it is found by its interface. Its root must sit in a persistent scene, so that
 * children placed under it outlive a change of scene until ClearAll removes them. The fixture sets
 * the content root before a template is loaded and clears the template cache around each test.
 */
#include "foundation/creation/cross_scene_ui_service.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/core/frame_loop.h"
#include "engine/scene/scene.h"
#include "framework/container/service_container.h"
#include "framework/container/service_provider_extensions.h"
#include "framework/startup/initialization_queue.h"

namespace quillmoor::foundation {
namespace {

class CrossSceneUIServiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::SetContentRoot(QM_CONTENT_DIR);
    engine::ClearTemplateCache();
    CrossSceneUIService::Register();
  }
  void TearDown() override {
    engine::SceneManager::Reset();
    engine::ClearTemplateCache();
    // The content root is shared static state, so it is put back for the tests that follow.
    engine::SetContentRoot("content");
  }
};

TEST_F(CrossSceneUIServiceTest, QueueStartsItFromItsTemplateAndBindsTheInterface) {
  framework::ServiceContainer container;
  framework::InitializationQueue queue(container);
  bool completed = false;
  queue.AddService<CrossSceneUIService>(engine::LoadTemplate("cross_scene_ui"))
      .SetOnComplete([&] { completed = true; })
      .Apply();
  // No frame has been stepped, so the queue must have finished within Apply.
  ASSERT_TRUE(completed);
  EXPECT_EQ(queue.GetServices().front().order, -299);

  auto service = framework::GetService<ICrossSceneUIService>(container);
  ASSERT_NE(service, nullptr);
  engine::Transform* root = service->Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->GetGameObject().GetName(), "Root");
  EXPECT_TRUE(root->GetGameObject().GetScene()->IsPersistent());

  // Children of the root survive a scene change and go with ClearAll.
  auto popup = engine::GameObject::Create("Popup", root);
  auto other = engine::GameObject::Create("Other", root);
  auto& first = engine::SceneManager::GetActiveScene();
  auto next = engine::SceneManager::CreateScene("Next");
  // The new scene becomes active before the old one is unloaded. The popup hangs under the root in
  // the persistent scene, so unloading does not reach it.
  ASSERT_TRUE(engine::SceneManager::SetActiveScene(*next));
  ASSERT_TRUE(engine::SceneManager::UnloadScene(first));
  EXPECT_TRUE(engine::IsAlive(popup));
  service->ClearAll();
  // The children are gone once this frame has run; the root itself stays, with none left.
  engine::FrameLoop::StepFrames(1);
  EXPECT_FALSE(engine::IsAlive(popup));
  EXPECT_FALSE(engine::IsAlive(other));
  EXPECT_EQ(root->GetChildCount(), 0);
}

TEST_F(CrossSceneUIServiceTest, ClearAllWithoutRootDoesNothing) {
  auto object = engine::GameObject::Create("Service");
  auto service = object->AddComponent<CrossSceneUIService>();
  // Added in code instead of from the template, so the service starts with no root, and ClearAll
  // must cope with that.
  EXPECT_EQ(service->Root(), nullptr);
  service->ClearAll();
  service->SetRoot(&object->GetTransform());
  EXPECT_EQ(service->Root(), &object->GetTransform());
}

}  // namespace
}  // namespace quillmoor::foundation
