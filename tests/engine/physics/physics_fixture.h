/*
 * Starts each test from an empty scene and physics world with a 1/60 s fixed step, and clears both
 * again afterwards. Static helpers place named objects with one collider each, advance the frame
 * loop, and reduce query results to object names that tests can compare.
 */
#pragma once
// Shared set-up of the physics tests: a fresh scene, clock and world for every test.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/scene/scene.h"

namespace quillmoor::engine::testing {

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    PhysicsWorld::Reset();
    PhysicsWorld::Install();
    Time::Reset();
    Time::SetFixedDeltaTime(1.0 / 60.0);
    // Time left over from an earlier test could otherwise give a frame more than one fixed step.
    FrameLoop::ResetAccumulator();
  }
  void TearDown() override {
    SceneManager::Reset();
    PhysicsWorld::Reset();
  }

  // One frame with exactly one fixed step.
  static void Frame() { FrameLoop::Step(1.0 / 60.0); }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }

  template <class C>
  static std::shared_ptr<C> Make(const std::string& name, Vector2 position, float rotation = 0.0f) {
    auto object = GameObject::Create(name);
    // Rotation is in degrees. Depth starts at 0, so a depth filter of 4 to 6 skips the object
    // until a test moves it.
    object->GetTransform().SetPositionAndRotation(Vector3(position.x, position.y, 0.0f), rotation);
    // Callers may drop the result: the scene keeps the object, and GameObject::Find still reaches
    // it.
    return object->AddComponent<C>();
  }
  static std::shared_ptr<BoxCollider2D> Box(const std::string& name, Vector2 position, Vector2 size) {
    auto box = Make<BoxCollider2D>(name, position);
    box->SetSize(size);
    return box;
  }
  static std::shared_ptr<CircleCollider2D> Circle(const std::string& name, Vector2 position, float radius) {
    auto circle = Make<CircleCollider2D>(name, position);
    circle->SetRadius(radius);
    return circle;
  }
  // Keeps order and duplicates, so a collider reported twice shows up twice.
  static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
    std::vector<std::string> names;
    for (const auto& hit : hits) names.push_back(hit.collider->GetGameObject().GetName());
    return names;
  }
  static std::vector<std::string> Names(const std::vector<Collider2D*>& colliders) {
    std::vector<std::string> names;
    for (const auto* collider : colliders) names.push_back(collider->GetGameObject().GetName());
    return names;
  }
};

}  // namespace quillmoor::engine::testing
