/*
 * Checks the static Platform seam without a window: injected events come out first in, first out,
 * and a refused window leaves the back end headless. The event queue belongs to Platform rather
 * than to a test, so the first test clears it before counting on what it holds.
 */
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace quillmoor::engine {
namespace {

// Polls until PollEvent returns false, which leaves the queue empty. Just the types are kept, so a
// test that needs a key or a size must poll that event itself first.
std::vector<PlatformEventType> Drain() {
  std::vector<PlatformEventType> seen;
  PlatformEvent event;
  while (Platform::PollEvent(event)) seen.push_back(event.type);
  return seen;
}

TEST(PlatformTest, HeadlessBackEndServesOnlyInjectedEventsInOrder) {
  Platform::ClearEvents();
  EXPECT_STREQ(Platform::GetBackendName(), "headless");
  Platform::PumpEvents();
  EXPECT_TRUE(Drain().empty());

  Platform::InjectEvent({.type = PlatformEventType::KeyDown, .key = KeyCode::Space});
  Platform::InjectEvent({.type = PlatformEventType::Resized, .width = 800, .height = 600});
  Platform::PumpEvents();  // adds nothing headless, keeps what was injected
  Platform::InjectEvent({.type = PlatformEventType::Quit});
  PlatformEvent first;
  ASSERT_TRUE(Platform::PollEvent(first));
  EXPECT_EQ(first.type, PlatformEventType::KeyDown);
  EXPECT_EQ(first.key, KeyCode::Space);
  EXPECT_EQ(Drain(), (std::vector{PlatformEventType::Resized, PlatformEventType::Quit}));

  // An event injected but not yet polled must be dropped by ClearEvents.
  Platform::InjectEvent({.type = PlatformEventType::LowMemory});
  Platform::ClearEvents();
  EXPECT_TRUE(Drain().empty());
}

TEST(PlatformTest, NoWindowWithoutADisplayDriverThatDrawsAndNoneHeadless) {
  // The tests' dummy video driver has no OpenGL: the window is refused with a reason and the
  // seam stays headless.
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  // The null check comes first because building a std::string from a null pointer is undefined
  // behaviour.
  if (driver == nullptr || std::string(driver) != "dummy") GTEST_SKIP() << "needs the dummy video driver";
  std::string why_not;
  auto window = Platform::OpenWindow({.width = 64, .height = 64}, why_not);
  EXPECT_EQ(window, nullptr);
  EXPECT_FALSE(why_not.empty());
  EXPECT_STREQ(Platform::GetBackendName(), "headless");
}

}  // namespace
}  // namespace quillmoor::engine
