#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/app/command_line.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"

namespace quillmoor::engine {
namespace {

CommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "quillmoor");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

TEST(CommandLineTest, ReadsEveryOption) {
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
}

TEST(CommandLineTest, BadInputIsReportedNotGuessed) {
  for (auto args : std::vector<std::vector<const char*>>{{"--frames", "-3"},
                                                         {"--frames", "12x"},
                                                         {"--frames"},
                                                         {"--bogus"},
                                                         {"--width", "0"},
                                                         {"--scene", "../../etc/passwd"},
                                                         {"--scene", "scenes/entry"},
                                                         {"--scene", ""}}) {
    auto line = Parse(args);
    EXPECT_EQ(line.errors.size(), 1u) << args[0];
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
  EXPECT_NEAR(Time::GetTime(), 2.0, 1e-9);
  EXPECT_EQ(fixed, 100);  // 2 s of 0.02 s steps
  EXPECT_TRUE(quit_seen);
  app.RemoveHandler(q);
  FrameLoop::RemoveHook(u);
  FrameLoop::RemoveHook(f);
  app.Shutdown();
  Time::Reset();
}

}  // namespace
}  // namespace quillmoor::engine
