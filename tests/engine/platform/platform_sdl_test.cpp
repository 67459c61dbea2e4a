// SDL's own events through the seam's SDL back end: needs a window, so it runs under Xvfb
// (PlatformSdlTest.UnderXvfb) and skips on the tests' dummy video driver.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/platform.h"

namespace quillmoor::engine {
namespace {

class PlatformSdlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == '\0') GTEST_SKIP() << "needs an X display";
    std::string why_not;
    if (!Platform::UseX11Video(why_not)) GTEST_SKIP() << why_not;
    window_ = Platform::OpenWindow({.title = "platform test", .width = 200, .height = 100}, why_not);
    if (!window_) GTEST_SKIP() << why_not;
    window_->GetDrawableSize(width_, height_);
    Settle();
  }

  // X sends its own window events first (shown, exposed, focus): let them pass.
  void Settle() {
    for (int i = 0; i < 5; ++i) {
      SDL_Delay(10);
      Platform::PumpEvents();
      Platform::ClearEvents();
    }
  }

  // Pumps once and keeps the input events (window chatter from X is dropped).
  std::vector<PlatformEvent> Pump() {
    Platform::PumpEvents();
    std::vector<PlatformEvent> seen;
    PlatformEvent event;
    while (Platform::PollEvent(event)) {
      switch (event.type) {
        case PlatformEventType::Resized:
        case PlatformEventType::FocusGained:
        case PlatformEventType::FocusLost:
        case PlatformEventType::Restored:
          break;
        default:
          seen.push_back(event);
      }
    }
    return seen;
  }

  static void PushKey(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&event);
  }
  static void PushButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.x = x;
    event.button.y = y;
    event.button.which = which;
    SDL_PushEvent(&event);
  }
  static void PushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.fingerId = finger;
    event.tfinger.x = x;
    event.tfinger.y = y;
    SDL_PushEvent(&event);
  }

  std::unique_ptr<PlatformWindow> window_;
  int width_ = 0, height_ = 0;
};

TEST_F(PlatformSdlTest, KeysBecomeEngineKeysWithoutRepeatsOrUnknownKeys) {
  EXPECT_STREQ(Platform::GetBackendName(), "sdl");
  PushKey(SDL_KEYDOWN, SDLK_SPACE);
  PushKey(SDL_KEYDOWN, SDLK_SPACE, 1);  // held: a repeat is no event
  PushKey(SDL_KEYDOWN, SDLK_CAPSLOCK);  // not a key the game knows
  PushKey(SDL_KEYUP, SDLK_SPACE);
  PushKey(SDL_KEYDOWN, SDLK_AC_BACK);   // a phone's back key is Escape
  PushKey(SDL_KEYDOWN, SDLK_c);
  PushKey(SDL_KEYDOWN, SDLK_7);
  const auto seen = Pump();
  ASSERT_EQ(seen.size(), 5u);
  const std::vector<std::pair<PlatformEventType, KeyCode>> expected{
      {PlatformEventType::KeyDown, KeyCode::Space}, {PlatformEventType::KeyUp, KeyCode::Space},
      {PlatformEventType::KeyDown, KeyCode::Escape}, {PlatformEventType::KeyDown, KeyCode::C},
      {PlatformEventType::KeyDown, KeyCode::Alpha7}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].type, expected[i].first) << i;
    EXPECT_EQ(seen[i].key, expected[i].second) << i;
  }
}

TEST_F(PlatformSdlTest, MouseButtonsArriveInDrawablePixelsWithYUpAndTouchCopiesAreDropped) {
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50, 50, SDL_TOUCH_MOUSEID);  // SDL's copy of a touch
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 0, 0);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 5, 5);  // no such button in the game
  const auto seen = Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, PlatformEventType::MouseButtonDown);
  EXPECT_EQ(seen[0].button, MouseButton::Left);
  // The test window has no high-DPI scale, so window points are pixels.
  EXPECT_FLOAT_EQ(seen[0].position.x, 10.0f);
  EXPECT_FLOAT_EQ(seen[0].position.y, static_cast<float>(height_ - 20));
  EXPECT_EQ(seen[1].type, PlatformEventType::MouseButtonUp);
  EXPECT_EQ(seen[1].button, MouseButton::Right);
  EXPECT_FLOAT_EQ(seen[1].position.y, static_cast<float>(height_));
}

TEST_F(PlatformSdlTest, FingersTakeTheLowestFreeNumberAndKeepItUntilLifted) {
  PushFinger(SDL_FINGERDOWN, 901, 0.25f, 0.0f);
  PushFinger(SDL_FINGERDOWN, 902, 0.5f, 1.0f);
  PushFinger(SDL_FINGERDOWN, 901, 0.9f, 0.9f);  // already down: ignored
  PushFinger(SDL_FINGERUP, 901, 0.25f, 0.0f);
  PushFinger(SDL_FINGERMOTION, 777, 0.1f, 0.1f);  // never went down: ignored
  PushFinger(SDL_FINGERDOWN, 903, 1.0f, 0.5f);   // takes number 1 again
  PushFinger(SDL_FINGERMOTION, 902, 0.5f, 0.5f);
  const auto seen = Pump();
  ASSERT_EQ(seen.size(), 5u);
  const std::vector<std::pair<PlatformEventType, int>> expected{
      {PlatformEventType::TouchDown, 1}, {PlatformEventType::TouchDown, 2}, {PlatformEventType::TouchUp, 1},
      {PlatformEventType::TouchDown, 1}, {PlatformEventType::TouchMove, 2}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(seen[i].type, expected[i].first) << i;
    EXPECT_EQ(seen[i].finger, expected[i].second) << i;
  }
  // Touch coordinates are 0–1 of the window, top down: they become pixels with y up.
  EXPECT_FLOAT_EQ(seen[0].position.x, 0.25f * static_cast<float>(width_));
  EXPECT_FLOAT_EQ(seen[0].position.y, static_cast<float>(height_));
  EXPECT_FLOAT_EQ(seen[1].position.y, 0.0f);
  EXPECT_FLOAT_EQ(seen[3].position.x, static_cast<float>(width_));
}

TEST_F(PlatformSdlTest, QuitAndLowMemoryReachTheGame) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  SDL_Event low{};
  low.type = SDL_APP_LOWMEMORY;
  SDL_PushEvent(&low);
  const auto seen = Pump();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].type, PlatformEventType::Quit);
  EXPECT_EQ(seen[1].type, PlatformEventType::LowMemory);
}

}  // namespace
}  // namespace quillmoor::engine
