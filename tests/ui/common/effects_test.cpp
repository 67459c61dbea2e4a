/*
 * Tests how a controller passes spawn, stop and kill requests to the effects below it, selected by
 * id. A recording effect replaces the real ones and writes each call to a log owned by the
 * fixture, so the tests can compare both the choice of effects and their order. The controller
 * knows its effects only after its container has been filled, which the fixture does once the
 * children exist. The tests also follow the created object, since stopping and killing treat it
 * differently.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common_ui_fixture.h"
#include "engine/core/frame_loop.h"
#include "ui/common/effects/ui_effects.h"

namespace quillmoor::ui::testing {
namespace {

// Spawns a bare wrapper object and records what happens to it.
class RecordingEffect : public UiBaseEffect {
 public:
  // Points to the fixture's log and is not owned. It must be set before the first spawn, stop or
  // kill, because the overrides use it without a null check.
  std::vector<std::string>* log = nullptr;
  // Hands the new wrapper to the base class, which is how CreatedEffect finds it later and how
  // stop and kill have something to act on.
  void Spawn() override {
    log->push_back("spawn " + EffectId());
    SetCreatedEffect(
        engine::GameObject::Create("Effect " + EffectId())->AddComponent<foundation::ParticleSystemWrapper>());
  }

 protected:
  void BeforeStop() override { log->push_back("stop " + EffectId()); }
  void BeforeKill() override { log->push_back("kill " + EffectId()); }
};

class EffectsTest : public CommonUiTest {
 protected:
  // Two effects share the id "smoke", so one request has to reach both, and the second of them is
  // inactive to show that inactive children are included. The container is filled last, as it
  // lists the children present at that time.
  void SetUp() override {
    CommonUiTest::SetUp();
    root = engine::GameObject::Create("Model");
    controller = root->AddComponent<UiEffectsController>();
    for (const char* id : {"smoke", "sparks", "smoke"}) {
      auto child = engine::GameObject::Create(id, &root->GetTransform());
      auto effect = child->AddComponent<RecordingEffect>();
      effect->SetEffectId(id);
      effect->log = &log;
      effects.push_back(effect);
    }
    effects.back()->GetGameObject().SetActive(false);
    controller->FillContainer();
  }
  std::vector<std::string> log;
  std::shared_ptr<engine::GameObject> root;
  std::shared_ptr<UiEffectsController> controller;
  std::vector<std::shared_ptr<RecordingEffect>> effects;
};

TEST_F(EffectsTest, FillListsEveryEffectAndInitializeGivesThemOneAnchor) {
  ASSERT_EQ(controller->Effects().size(), 3u);  // the inactive one too
  // There is no anchor until Initialize hands out one, and then the same anchor goes to each
  // effect, the inactive one included.
  EXPECT_EQ(effects[0]->DefaultEffectAnchor(), nullptr);
  auto anchor = engine::GameObject::Create("Anchor")->AddComponent<engine::RectTransform>();
  controller->Initialize(anchor);
  for (const auto& effect : effects) EXPECT_EQ(effect->DefaultEffectAnchor(), anchor);
}

TEST_F(EffectsTest, EffectsActByExactIdInListOrder) {
  controller->SpawnEffects("smoke");
  controller->SpawnEffects("Smoke");  // ids are exact
  EXPECT_EQ(log, (std::vector<std::string>{"spawn smoke", "spawn smoke"}));
  auto created = effects[0]->CreatedEffect();
  ASSERT_NE(created, nullptr);
  // Stopping makes the effect forget its created object but leaves that object alive. A reference
  // is therefore taken beforehand, as CreatedEffect returns null afterwards.
  controller->StopEffects("smoke");
  EXPECT_EQ(effects[0]->CreatedEffect(), nullptr);
  EXPECT_FALSE(created->IsDestroyed());  // stopped, not killed

  log.clear();
  controller->SpawnEffects("sparks");
  created = effects[1]->CreatedEffect();
  controller->KillEffects("sparks");
  EXPECT_EQ(log, (std::vector<std::string>{"spawn sparks", "kill sparks"}));
  EXPECT_EQ(effects[1]->CreatedEffect(), nullptr);
  // The reference is dropped at once, but the object counts as destroyed only after a frame has
  // run.
  engine::FrameLoop::Step(1.0 / 60.0);
  EXPECT_TRUE(created->IsDestroyed());  // no particle manager: the effect is destroyed
  controller->KillEffects("sparks");    // nothing created: only the hook runs
  EXPECT_EQ(log.back(), "kill sparks");
}

// Runs the same check for the three requests through a member pointer. The message is compared in
// full, including the space at its end, and the log must stay empty, so the refusal comes before a
// hook can run.
TEST_F(EffectsTest, AnEmptyIdIsRefused) {
  using Action = void (BaseEffectsController::*)(const std::string&);
  for (Action action : {static_cast<Action>(&BaseEffectsController::SpawnEffects),
                        static_cast<Action>(&BaseEffectsController::StopEffects),
                        static_cast<Action>(&BaseEffectsController::KillEffects)}) {
    try {
      ((*controller).*action)("");
      FAIL() << "an empty id went through";
    } catch (const BaseEffectException& error) {
      EXPECT_STREQ(error.what(), "Wrong effect type - ");
    }
  }
  EXPECT_TRUE(log.empty());
}

}  // namespace
}  // namespace quillmoor::ui::testing
