#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/main_thread.h"

int main(int argc, char** argv) {
  // Tests never open a window or a sound device.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  quillmoor::engine::MarkMainThread();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
