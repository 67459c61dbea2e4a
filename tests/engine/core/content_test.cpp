/*
 * Checks the gate that content passes on its way in: names, file texts, JSON nesting and number
 * ranges. Each group feeds a table of good and bad inputs to one function and compares the error
 * text. The errors are ContentError, whose source names the file or field at fault, so the tests
 * check that part as well as the message.
 */
#include "engine/core/content.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace quillmoor::engine {
namespace {

namespace fs = std::filesystem;

TEST(ContentNameTest, OnlyPlainRelativeNamesInsideTheFolder) {
  struct Case {
    std::string name;
    bool plain;
  };
  // A name is judged part by part: an empty part, "." or ".." is refused, while dots within a
  // longer part, as in "..a/b..", are fine. The last name is given its length because a plain
  // literal would end at the zero byte and become the valid name "a".
  const Case cases[] = {
      {"terrain/colour_schemes/green_meadow.json", true},
      {"a", true},
      {"a.b/c-d_e.json", true},
      {"..a/b..", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret.json", false},
      {"terrain/../../secret.json", false},
      {"terrain/..", false},
      {"./terrain/x.json", false},
      {"terrain//x.json", false},
      {"terrain/", false},
      {"terrain\\x.json", false},
      {"C:/x.json", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsContentName(c.name), c.plain) << c.name;
    if (c.plain) {
      EXPECT_EQ(ContentFilePath("root", c.name, "field"), fs::path("root") / c.name);
    } else {
      try {
        ContentFilePath("root", c.name, "scene.json: colorScheme");
        ADD_FAILURE() << "accepted " << c.name;
      } catch (const ContentError& error) {
        // The third argument comes back unchanged as the source of the error.
        EXPECT_EQ(error.GetSource(), "scene.json: colorScheme");
        EXPECT_NE(std::string(error.what()).find("not a content name"), std::string::npos) << error.what();
      }
    }
  }
}

class ContentTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder;
    // removing the folder first clears what an earlier run may have left.
    dir_ = fs::temp_directory_path() / ("qm_content_" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path Write(const std::string& name, const std::string& text) {
    // The temporary stream closes at the end of this statement, so the file is complete when its
    // path is returned.
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return dir_ / name;
  }
  // Returns the message of the failure, or an empty text if the file was read. No expected message
  // is found in an empty text, so a wrongly accepted file fails the test.
  static std::string ErrorOf(const fs::path& file) {
    try {
      ReadContentJson(file);
    } catch (const ContentError& error) {
      EXPECT_EQ(error.GetSource(), file.string());
      return error.GetMessage();
    }
    return {};
  }
  fs::path dir_;
};

TEST_F(ContentTextTest, UnusableTextsFailNamingTheFile) {
  fs::create_directories(dir_ / "folder.json");
  const fs::path huge = dir_ / "huge.json";
  std::ofstream(huge).close();
  fs::resize_file(huge, kMaxContentTextBytes + 1);  // sparse: no 16 MiB written
  struct Case {
    fs::path file;
    std::string message;
  };
  const Case cases[] = {
      {dir_ / "missing.json", "does not exist"},
      {dir_ / "folder.json", "is a folder"},
      {Write("empty.json", ""), "empty"},
      {Write("blank.json", " \n\t\r\n"), "empty"},
      {huge, "more than the 16777216"},
      {Write("broken.json", "{\"a\": [1, 2"), "invalid JSON"},
      {Write("deep.json", std::string(100000, '[') + std::string(100000, ']')), "nested deeper than 64"},
      {Write("deep_objects.json", [] {
         // 65 objects are one more than the cap of 64, which shows that objects count like arrays
         // and that the limit is exact.
         std::string text;
         for (int i = 0; i < 65; ++i) text += "{\"a\":";
         text += "1";
         for (int i = 0; i < 65; ++i) text += "}";
         return text;
       }()),
       "nested deeper than 64"},
  };
  for (const auto& c : cases) {
    const std::string message = ErrorOf(c.file);
    EXPECT_NE(message.find(c.message), std::string::npos) << c.file << ": " << message;
  }
}

TEST_F(ContentTextTest, NestingUpToTheCapAndPlainTextsRead) {
  // Exactly at the cap, which must still be read.
  const std::string deepest = std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(ParseContentJson(deepest, "deepest").is_array());
  EXPECT_EQ(ReadContentJson(Write("plain.json", R"({"a": [1, {"b": "c"}]})"))["a"][1]["b"], "c");
  EXPECT_EQ(ReadContentText(Write("text.txt", "hello")), "hello");
}

TEST(ValueRangeTest, MessagesNameTheFieldTheValueAndTheAllowedRange) {
  struct Case {
    double value;
    ValueRange range;
    std::string problem;
  };
  // An empty problem means the value is allowed. 1e308 * 10 overflows to infinity, which even the
  // widest range refuses. NaN compares false with every bound, so a check for "below the minimum"
  // alone would let it through.
  const Case cases[] = {
      {0, kNonNegative, ""},
      {-3, kNonNegative, "is -3, allowed 0 or more"},
      {0.5, kUnitInterval, ""},
      {1.5, kUnitInterval, "is 1.5, allowed from 0 to 1"},
      {-0.25, kUnitInterval, "is -0.25, allowed from 0 to 1"},
      {5, Between(1, 4), "is 5, allowed from 1 to 4"},
      {1e308 * 10, kAnyFinite, "is inf, allowed any finite number"},
      {std::nan(""), kNonNegative, "is nan, allowed 0 or more"},
  };
  for (const auto& c : cases) EXPECT_EQ(RangeProblem(c.value, c.range), c.problem) << c.value;
  try {
    CheckRange(-1, kNonNegative, "tank.json", "health");
    ADD_FAILURE();
  } catch (const ContentError& error) {
    EXPECT_STREQ(error.what(), "tank.json: health is -1, allowed 0 or more");
  }
}

}  // namespace
}  // namespace quillmoor::engine
