#pragma once
// A fresh scene and game clock per test, with one fixed step per frame.

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/render.h"
#include "engine/scene/scene.h"

namespace quillmoor::engine::testing {

class RenderTest : public ::testing::Test {
 protected:
  static constexpr double kStep = 0.02;

  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    Time::SetFixedDeltaTime(kStep);
    FrameLoop::ResetAccumulator();
    RegisterRenderComponents();
    SortingLayer::SetLayers({"Default"});
  }
  void TearDown() override { SceneManager::Reset(); }

  // Frames of exactly one fixed step each.
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) FrameLoop::Step(kStep);
  }

  // A particle system that only does what a test sets up: no rate, no shape, long lives.
  static std::shared_ptr<ParticleSystem> MakeSystem(const std::string& name, Transform* parent = nullptr) {
    auto object = GameObject::Create(name, parent);
    auto system = object->AddComponent<ParticleSystem>();
    auto& main = system->GetMain();
    main.startLifetime = 100.0f;
    main.startSpeed = 0.0f;
    main.useAutoRandomSeed = false;
    main.randomSeed = 7;
    system->GetEmission().rateOverTime = 0.0f;
    system->GetShape().enabled = false;
    // It started at AddComponent; start again so the fixed seed holds.
    system->Stop(false, StopBehavior::StopEmittingAndClear);
    system->Play(false);
    return system;
  }
};

}  // namespace quillmoor::engine::testing
