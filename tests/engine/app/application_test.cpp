/*
 * Checks how command-line text becomes options and how the application runs frames without a
 * window. The parsing tests send short argument lists through one helper and look at the resulting
 * values or the collected errors. The application tests start the single Application instance
 * headless, drive it with Run or RunOneFrame, and observe the outcome through Time, Input and
 * registered handlers. Those services hold state shared by the whole process, so the tests reset
 * it before Start and again after Shutdown, and remove the handlers that capture their locals.
 */
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"

namespace quillmoor::engine {
namespace {

CommandLine Parse(std::vector<const char*> args) {
  // ParseCommandLine takes an argument count and array, so a program name goes in front; without
  // it the first option would sit in the program's slot. The vector is a copy, so the insert
  // leaves the caller's list alone.
  args.insert(args.begin(), "quillmoor");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, ReadsEveryOption) {
  // Both spellings are covered: a value joined with an equals sign and a value given as the next
  // argument.
  auto line = Parse({"--headless", "--frames", "120", "--data-dir=/tmp/x", "--content-dir", "c", "--width", "800",
                     "--scene", "tank_duel"});
  EXPECT_TRUE(line.errors.empty());
  EXPECT_TRUE(line.headless);
  ASSERT_TRUE(line.frames.has_value());
  EXPECT_EQ(*line.frames, 120);
  EXPECT_EQ(line.dataDir, "/tmp/x");
  EXPECT_EQ(line.contentDir, "c");
  EXPECT_EQ(line.width, 800);
  EXPECT_EQ(line.scene, "tank_duel");
  EXPECT_TRUE(Parse({"--help"}).help);
  EXPECT_TRUE(Parse({"--version"}).version);
  const auto emulator = Parse({"--battles", "100", "--max-rounds", "20", "--time-scale=2.5", "--seed", "1"});
  EXPECT_TRUE(emulator.errors.empty());
  EXPECT_EQ(emulator.battles, std::optional<int>(100));
  EXPECT_EQ(emulator.maxRounds, std::optional<int>(20));
  EXPECT_EQ(emulator.timeScale, std::optional<double>(2.5));
  EXPECT_EQ(emulator.seed, std::optional<std::uint32_t>(1));
}

TEST(CommandLineTest, BadInputIsReportedNotGuessed) {
  // Each list must give exactly one error. In the first, -3 is taken as the value of --frames and
  // refused, not reported again as an unknown option. The scene cases refuse a path that climbs
  // out, a name with a slash and an empty name.
  for (auto args : std::vector<std::vector<const char*>>{{"--frames", "-3"},
                                                         {"--frames", "12x"},
                                                         {"--frames"},
                                                         {"--bogus"},
                                                         {"--width", "0"},
                                                         {"--scene", "../../etc/passwd"},
                                                         {"--scene", "scenes/entry"},
                                                         {"--scene", ""},
                                                         {"--battles", "0"},
                                                         {"--max-rounds", "0"},
                                                         {"--time-scale", "0"},
                                                         {"--time-scale", "nan"},
                                                         {"--seed", "-1"}}) {
    auto line = Parse(args);
    EXPECT_EQ(line.errors.size(), 1u) << args[0];
    // A refused value leaves its field unset, so 12x must not be read as 12.
    EXPECT_FALSE(line.frames.has_value());
    EXPECT_TRUE(line.scene.empty());
  }
}

TEST(ApplicationTest, HeadlessRunStopsAfterFrameLimitWithFixedFrames) {
  Time::Reset();
  Time::SetTargetFrameRate(60);
  int updates = 0;
  int fixed = 0;
  int u = FrameLoop::AddHook(FramePhase::Update, 0, [&] { ++updates; });
  int f = FrameLoop::AddHook(FramePhase::FixedUpdate, 0, [&] { ++fixed; });
  bool quit_seen = false;
  auto& app = Application::Instance();
  int q = app.OnQuitting([&] { quit_seen = true; });
  ASSERT_TRUE(app.Start({.headless = true, .maxFrames = 120}));
  EXPECT_EQ(app.Run(), 0);
  EXPECT_EQ(updates, 120);
  EXPECT_EQ(Time::GetFrameCount(), 120);
  // 120 frames of 1/60 s add up to 2 s, compared with a tolerance because the sum is floating
  // point.
  EXPECT_NEAR(Time::GetTime(), 2.0, 1e-9);
  EXPECT_EQ(fixed, 100);  // 2 s of 0.02 s steps
  EXPECT_TRUE(quit_seen);
  app.RemoveHandler(q);
  FrameLoop::RemoveHook(u);
  FrameLoop::RemoveHook(f);
  app.Shutdown();
  Time::Reset();
}

// The headless back end of the platform seam: what is injected there reaches input and the
// application's own life-cycle events in the next frame, as a window's events would.
TEST(ApplicationTest, HeadlessSeamDeliversInjectedEventsToInputAndLifeCycle) {
  Time::Reset();
  Input::Reset();
  Platform::ClearEvents();
  auto& app = Application::Instance();
  ASSERT_TRUE(app.Start({.headless = true}));
  std::vector<bool> focus, pause;
  int low_memory = 0;
  const int f = app.OnFocusChanged([&](bool focused) { focus.push_back(focused); });
  const int p = app.OnPauseChanged([&](bool paused) { pause.push_back(paused); });
  const int m = app.OnLowMemory([&] { ++low_memory; });

  Platform::InjectEvent({.type = PlatformEventType::Resized, .width = 800, .height = 600});
  Platform::InjectEvent({.type = PlatformEventType::KeyDown, .key = KeyCode::Escape});
  Platform::InjectEvent({.type = PlatformEventType::MouseButtonDown, .button = MouseButton::Left, .position = {10, 20}});
  Platform::InjectEvent({.type = PlatformEventType::TouchDown, .finger = 1, .position = {300, 400}});
  // A scroll event carries its delta in position, so the pointer must stay at (10, 20) from the
  // button press.
  Platform::InjectEvent({.type = PlatformEventType::MouseScroll, .position = {0, -2}});
  Platform::InjectEvent({.type = PlatformEventType::FocusLost});
  Platform::InjectEvent({.type = PlatformEventType::Minimized});
  Platform::InjectEvent({.type = PlatformEventType::LowMemory});
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));  // nothing before the frame
  app.RunOneFrame();

  EXPECT_EQ(Input::GetScreenWidth(), 800);
  EXPECT_EQ(Input::GetScreenHeight(), 600);
  EXPECT_EQ(app.GetWidth(), 800);
  EXPECT_EQ(app.GetHeight(), 600);
  EXPECT_TRUE(Input::GetBackKeyDown());
  EXPECT_TRUE(Input::GetMouseButtonDown(MouseButton::Left));
  EXPECT_EQ(Input::GetMousePosition(), Vector2(10, 20));
  EXPECT_EQ(Input::GetMouseScrollDelta(), Vector2(0, -2));
  // The held left button counts as a touch beside finger 1, which gives two.
  ASSERT_EQ(Input::GetTouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);  // the mouse
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Began);
  EXPECT_EQ(focus, std::vector<bool>{false});
  EXPECT_FALSE(app.IsFocused());
  EXPECT_EQ(pause, std::vector<bool>{true});
  EXPECT_TRUE(app.IsPaused());
  EXPECT_EQ(low_memory, 1);

  // A lifted touch moves to where it lifted and ends; key up, restore, focus and quit follow.
  Platform::InjectEvent({.type = PlatformEventType::TouchUp, .finger = 1, .position = {310, 390}});
  Platform::InjectEvent({.type = PlatformEventType::KeyUp, .key = KeyCode::Escape});
  Platform::InjectEvent({.type = PlatformEventType::Restored});
  Platform::InjectEvent({.type = PlatformEventType::FocusGained});
  // Quit raises the quitting flag, but RunOneFrame still finishes the frame, so input delivered in
  // that same frame can be checked.
  Platform::InjectEvent({.type = PlatformEventType::Quit});
  app.RunOneFrame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  // The left button was never released, so the mouse still counts, and an ended touch stays listed
  // for the frame in which it lifts.
  ASSERT_EQ(Input::GetTouchCount(), 2);
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  EXPECT_EQ(Input::GetTouch(1).position, Vector2(310, 390));
  // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
  EXPECT_EQ(pause, (std::vector<bool>{true, false}));
  EXPECT_EQ(focus, (std::vector<bool>{false, true}));
  EXPECT_TRUE(app.IsQuitting());

  app.RemoveHandler(f);
  app.RemoveHandler(p);
  app.RemoveHandler(m);
  app.Shutdown();
  Input::Reset();
  Time::Reset();
}

}  // namespace
}  // namespace quillmoor::engine
