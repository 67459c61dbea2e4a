#pragma once
// Starts the game and runs frames until its start-up queue reports; the flow reaches the main
// screen a few frames on. The failure names the queue's message.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/application.h"
#include "framework/startup/initialization_queue.h"
#include "game/startup/game_startup.h"

namespace quillmoor::game {

inline ::testing::AssertionResult StartUntilReady(GameStartup& startup, int maxFrames = 600) {
  bool done = false, ok = false;
  std::string message;
  startup.Start(framework::InitializationQueue::Instance(), [&](bool success, const std::string& text) {
    done = true;
    ok = success;
    message = text;
  });
  for (int i = 0; i < maxFrames && !done; ++i) engine::Application::Instance().RunOneFrame();
  if (!done) return ::testing::AssertionFailure() << "the start did not finish in " << maxFrames << " frames";
  if (!ok) return ::testing::AssertionFailure() << message;
  return ::testing::AssertionSuccess();
}

}  // namespace quillmoor::game
