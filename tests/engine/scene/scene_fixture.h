/*
 * Records the life-cycle calls of recorders in one shared journal and starts each scene test from
 * reset engine state. A test adds a Recorder, drives the engine with Frame, then takes the journal
 * and compares it. Frame steps by the fixed step length set in SetUp, and the emptied accumulator
 * keeps an earlier remainder from adding a step.
 */
#pragma once
// Components and a fixture shared by the scene tests.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/scene/scene.h"

namespace quillmoor::engine::testing {

// Every life-cycle call of every Recorder, as "<object>.<call>".
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> lines;
  return lines;
}

class Recorder : public Component {
 public:
  std::function<void(Recorder&)> on_awake, on_start, on_update, on_late_update, on_destroy;
  int updates = 0;

 protected:
  void Awake() override { Note("Awake", on_awake); }
  void OnEnable() override { Note("OnEnable", {}); }
  void Start() override { Note("Start", on_start); }
  void Update() override {
    ++updates;
    Note("Update", on_update);
  }
  void FixedUpdate() override { Note("FixedUpdate", {}); }
  void LateUpdate() override { Note("LateUpdate", on_late_update); }
  void OnDisable() override { Note("OnDisable", {}); }
  void OnDestroy() override { Note("OnDestroy", on_destroy); }

 private:
  void Note(const char* call, const std::function<void(Recorder&)>& hook) {
    // Logged before the hook runs, so calls the hook sets off appear after this entry, as in
    // "Lost.OnDisable".
    Journal().push_back(GetGameObject().GetName() + "." + call);
    if (hook) hook(*this);
  }
};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Reset();
    Time::Reset();
    Time::SetFixedDeltaTime(1.0 / 60.0);
    FrameLoop::ResetAccumulator();
    Journal().clear();
  }
  void TearDown() override {
    SceneManager::Reset();
    // Cleared after the reset, which drops entries made while scenes go away.
    Journal().clear();
  }
  // One frame with exactly one fixed step.
  static void Frame() { FrameLoop::Step(1.0 / 60.0); }
  static std::vector<std::string> TakeJournal() {
    auto lines = Journal();
    Journal().clear();
    return lines;
  }
};

}  // namespace quillmoor::engine::testing
