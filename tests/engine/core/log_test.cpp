/*
 * Covers log markup from both ends: the renderer called directly with and without ANSI codes, then
 * one line sent through the logger. Standard error gets the rendered text with its level in front,
 * while a sink gets the text untouched.
 */
#include "engine/core/log.h"
#include "engine/core/log_markup.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmoor::engine {
namespace {

TEST(LogTest, RichTextMarkupIsStrippedOrBecomesAnsi) {
  struct Case {
    std::string logged;
    std::string plain;
    std::string ansi;
  };
  // The last pair of an eight-digit colour leaves no trace: FF8000FF becomes 255;128;0. Closing
  // codes are specific (22, 39, 23) and not a full reset, so an enclosing style survives.
  const Case cases[] = {
      {"<b>Loading progress 0.6</b>", "Loading progress 0.6", "\x1b[1mLoading progress 0.6\x1b[22m"},
      {"<color=#FF8000FF>Flow</color> >>> enter", "Flow >>> enter", "\x1b[38;2;255;128;0mFlow\x1b[39m >>> enter"},
      {"<color=red>x</color>", "x", "\x1b[38;2;255;0;0mx\x1b[39m"},
      {"<size=20><i>big</i></size>", "big", "\x1b[3mbig\x1b[23m"},
      // Not markup: comparisons, unknown tags, a colour that cannot be read, an unclosed '<'.
      {"a < b && c > d", "a < b && c > d", "a < b && c > d"},
      {"vector<int> <unknown>", "vector<int> <unknown>", "vector<int> <unknown>"},
      {"<color=#12>x</color>", "<color=#12>x", "<color=#12>x\x1b[39m"},
      {"tail <b", "tail <b", "tail <b"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RenderLogMarkup(c.logged, false), c.plain) << c.logged;
    EXPECT_EQ(RenderLogMarkup(c.logged, true), c.ansi) << c.logged;
  }
}

TEST(LogTest, PlainStandardErrorGetsNoMarkupAndSinksGetTheLineAsLogged) {
  std::string seen;
  const int sink = AddLogSink([&](LogLevel, std::string_view line) { seen = line; });
  SetLogToStandardError(true);
  ::testing::internal::CaptureStderr();  // a file, not a terminal
  LogInfo("<b>Loading progress 1</b> <color=#00FF00FF>ok</color>");
  const std::string written = ::testing::internal::GetCapturedStderr();
  // The sink writes to a local by reference, so it has to be gone before this test returns.
  RemoveLogSink(sink);
  EXPECT_EQ(written, "[info] Loading progress 1 ok\n");
  EXPECT_EQ(seen, "<b>Loading progress 1</b> <color=#00FF00FF>ok</color>");
}

}  // namespace
}  // namespace quillmoor::engine
