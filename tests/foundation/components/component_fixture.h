#pragma once
// A clean scene, tween set and clock for each test, with the toolkit's components registered.

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "foundation/components/register_components.h"

namespace quillmoor::foundation::testing {

class ComponentTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::Time::Reset();
    engine::Time::SetTimeScale(1);
    engine::FrameLoop::ResetAccumulator();
    RegisterFoundationComponents();
  }
  void TearDown() override {
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
    engine::Time::SetTimeScale(1);
  }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) engine::FrameLoop::Step(1.0 / 60.0);
  }
};

}  // namespace quillmoor::foundation::testing
