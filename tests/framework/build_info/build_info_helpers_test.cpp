/*
 * Covers build information, target settings, deep links, CSV handling and the hidden debug GUI
 * switch. Build information is read once from a resource folder and then held, so its tests reset
 * it around each change. The deep link and CSV tests mostly compare plain text in and out,
 * including hostile or malformed input. The GUI tests drive static flags, the scene and simulated
 * input, and put these back at the end because other tests in the process share them.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/time.h"
#include "engine/scene/serialization.h"
#include "engine/input/input.h"
#include "engine/scene/scene.h"
#include "framework/assets/resources.h"
#include "framework/build_info/build_info.h"
#include "framework/build_info/csv_reader.h"
#include "framework/build_info/custom_gui.h"
#include "framework/build_info/deep_link_parser.h"
#include "framework/build_info/target_settings.h"

namespace quillmoor::framework {
namespace {

namespace fs = std::filesystem;

// Supplies an empty folder for each test to use as the build's resource folder, and clears the
// held build information before and after.
class BuildInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Per process and test: CTest runs this file's tests side by side, and a folder they shared let
    // one test's file or clean-up reach into the other's.
    folder_ = fs::temp_directory_path() /
              ("qm_build_info_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(folder_);
    BuildInfo::Reset();
  }
  void TearDown() override {
    // An empty path takes the test folder out of use before it is deleted below.
    Resources::SetBuildResourcesFolder({});
    BuildInfo::Reset();
    fs::remove_all(folder_);
  }
  fs::path folder_;
};

TEST_F(BuildInfoTest, ReadsTheResourceTheBuildWroteAndIsEmptyWithoutIt) {
  Resources::SetBuildResourcesFolder(folder_);
  EXPECT_EQ(BuildInfo::GetInfoByKey("GitBranch"), "");
  // Drops what the lookup above left behind, so that the file written next is read.
  BuildInfo::Reset();
  std::ofstream(folder_ / "jenkins_build_info.json") << R"({"GitBranch": "fw", "GitCommitHash": "abc123", "BuildNumber": 12})";
  EXPECT_EQ(BuildInfo::GetInfoByKey(BuildInfo::BranchKey), "fw");
  EXPECT_EQ(BuildInfo::GetInfoByKey(BuildInfo::GitCommitHashKey), "abc123");
  // The number 12 in the JSON is handed out as the text "12".
  EXPECT_EQ(BuildInfo::GetInfoByKey(BuildInfo::BuildNumberKey), "12");
  EXPECT_EQ(BuildInfo::GetInfoByKey("Missing"), "");
  // Held for the run.
  std::ofstream(folder_ / "jenkins_build_info.json") << R"({"GitBranch": "other"})";
  EXPECT_EQ(BuildInfo::GetInfoByKey(BuildInfo::BranchKey), "fw");
}

TEST_F(BuildInfoTest, UnreadableResourceReadsAsEmpty) {
  Resources::SetBuildResourcesFolder(folder_);
  // The array is cut off, so parsing fails; the result must be an empty table, not an exception.
  std::ofstream(folder_ / "jenkins_build_info.json") << "[1, 2";
  EXPECT_TRUE(BuildInfo::BuildInfoDictionary().empty());
}

// Reads the real content folder, so a change to the identifiers there has to be matched here.
TEST(TargetSettingsTest, ReadsTheAndroidBlock) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  EXPECT_EQ(TargetSettings::ApplicationIdentifier(), "org.quillmoor.tanks");
  EXPECT_EQ(TargetSettings::ApplicationStoreIdentifier(), "quillmoor");
  EXPECT_FALSE(TargetSettings::InternalSettings().shouldUseInternalSettingsForLocalBuild);
}

// The path starts after the host "open.game" and ends at the question mark, without its leading
// slash. A link with no path splits into an empty list, not a list holding one empty string.
TEST(DeepLinkParserTest, PathChunksAndParameters) {
  const std::string link = "quillmoor://open.game/a/b?x=1&y=2";
  EXPECT_EQ(DeepLinkParser::GetPathChunk(link), "a/b");
  EXPECT_EQ(DeepLinkParser::GetSplittedPath(link), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(DeepLinkParser::GetPathChunk("quillmoor:"), "");
  EXPECT_TRUE(DeepLinkParser::GetSplittedPath("quillmoor:").empty());
  EXPECT_EQ(DeepLinkParser::GetParametersChunk(link), "x=1&y=2");
  EXPECT_EQ(DeepLinkParser::GetParameterValue(link, "y"), "2");
  EXPECT_EQ(DeepLinkParser::GetParameterValue(link, "x"), "1");
  EXPECT_EQ(DeepLinkParser::GetParameterValue(link, "z"), "");
  EXPECT_EQ((DeepLinkParser::GetAllParameters(link)), (std::map<std::string, std::string>{{"x", "1"}, {"y", "2"}}));
}

TEST(DeepLinkParserTest, OutsideTextCannotBreakOrSteerTheParser) {
  // A name is matched as text, never as a pattern, and only as a whole parameter name.
  const std::string link = "app://h/p?a.b=1&ab=2&xy=3&(=4";
  EXPECT_EQ(DeepLinkParser::GetParameterValue(link, "a.b"), "1");
  // As a pattern, "a.b" would match "acb"; as plain text it must not.
  EXPECT_EQ(DeepLinkParser::GetParameterValue("app://h/p?acb=1", "a.b"), "");
  // The "y" in "xy=3" is the tail of another name, so it gives nothing.
  EXPECT_EQ(DeepLinkParser::GetParameterValue(link, "y"), "");
  // A lone bracket is not a valid regular expression, so treating the name as one would fail here.
  EXPECT_EQ(DeepLinkParser::GetParameterValue(link, "("), "4");
  EXPECT_EQ(DeepLinkParser::GetParameterValue(link, ".*"), "");
  EXPECT_EQ(DeepLinkParser::GetParameterValue(link, std::string(300, 'q')), "");
  // Repeated names keep the first; pieces without "=" or a name are skipped.
  EXPECT_EQ((DeepLinkParser::GetAllParameters("app://h/p?k=1&k=2&flag&=5&&v=")),
            (std::map<std::string, std::string>{{"k", "1"}, {"v", ""}}));
}

TEST(CsvReaderTest, RowsFieldsAndGrid) {
  // A row containing the comment mark is dropped whole, text around the mark included.
  EXPECT_EQ(CSVReader::SplitCsvGridByRows("a,b\nnote [@comment] here\nc,d"), (std::vector<std::string>{"a,b", "c,d"}));
  EXPECT_EQ(CSVReader::SplitCsvLine("key,value"), (std::vector<std::string>{"key", "value"}));
  // A comma after a quote belongs to the field; doubled quotes become one.
  EXPECT_EQ(CSVReader::SplitCsvLine(R"(k,"a"",""b",z)"), (std::vector<std::string>{"k", R"("a,b",z)"}));
  // A comma at the very end does not separate: it stays in the last field, and no empty third
  // field appears.
  EXPECT_EQ(CSVReader::SplitCsvLine("a,b,"), (std::vector<std::string>{"a", "b,"}));
  // The grid is indexed by column, then row, so grid[2][0] is the third field of the first row.
  // Both dimensions have one spare place: three columns give 4 and two rows give 3. Cells missing
  // from a short row read as empty text.
  const auto grid = CSVReader::SplitCsvGrid("a,b,c\nd");
  ASSERT_EQ(grid.size(), 4u);
  ASSERT_EQ(grid[0].size(), 3u);
  EXPECT_EQ(grid[2][0], "c");
  EXPECT_EQ(grid[0][1], "d");
  EXPECT_EQ(grid[1][1], "");
  // Quotes are doubled, and the comma between members gets a quote on both sides.
  EXPECT_EQ(CSVReader::GetJsonStringWithCsvFormat(R"({"a":1,"b":2})"), R"({""a"":1","""b"":2})");
}

TEST(CsvReaderTest, LinesAreWrittenOnlyUnderTheirFolder) {
  const fs::path folder = fs::temp_directory_path() / ("qm_csv_lines_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  EXPECT_TRUE(CSVReader::SaveLineToCSV("k", "v", "keys", folder));
  // The second call adds to the file and does not replace it, as the text read back shows.
  EXPECT_TRUE(CSVReader::SaveLineToCSV("k2", "v2", "keys", folder));
  std::ifstream in(folder / "keys.csv");
  // The extra brackets stop the compiler from reading this line as a function declaration.
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "k,v\nk2,v2\n");
  // Joining a folder with an absolute path discards the folder, and ".." climbs out of it, so both
  // names must be refused before a file is opened.
  EXPECT_FALSE(CSVReader::SaveLineToCSV("k", "v", "../escape", folder));
  EXPECT_FALSE(CSVReader::SaveLineToCSV("k", "v", "/tmp/abs", folder));
  EXPECT_FALSE(fs::exists(folder.parent_path() / "escape.csv"));
  EXPECT_TRUE(CSVReader::SaveCSV({{"a", "1"}, {"b", "2"}}, folder / "all.csv"));
  fs::remove_all(folder);
}

// Relies on debugToolsBuilt being false, which is why the next test sets it back when done.
TEST(CustomGuiTest, WithoutDebugToolsTheSwitchRemovesItself) {
  engine::SceneManager::Reset();
  auto object = engine::GameObject::Create("Gui");
  auto gui = object->AddComponent<CustomGUI>();
  EXPECT_FALSE(gui->IsEnabled());
  engine::SceneManager::Reset();
}

// The clicks land at x = 1 and y = 599 on an 800 by 600 screen, right in a corner. The switch is
// checked as unavailable before each of the five clicks, so four are not enough, and the fifth
// flips the flag.
TEST(CustomGuiTest, FiveQuickClicksInTheCornerFlipTheDebugGui) {
  engine::SceneManager::Reset();
  CustomGUI::debugToolsBuilt = true;
  CustomGUI::needShowDebugGui = false;
  engine::Input::Reset();
  engine::Input::SetScreenSize(800, 600);
  auto gui = engine::GameObject::Create("Gui")->AddComponent<CustomGUI>();
  int raised = 0;
  // The handler captures a local by reference, so the token is needed to remove it before the test
  // ends.
  const int token = CustomGUI::OnDebugGUI.Add([&] { ++raised; });
  for (int i = 0; i < 5; ++i) {
    EXPECT_FALSE(gui->IsMultipleClicksSwitchAvailable());
    engine::Input::InjectMouseButtonDown(engine::MouseButton::Left, {1, 599});
    // An injected event is taken in by BeginFrame, so this has to come before Tick. Press and
    // release get separate frames, which makes the next press a new click.
    engine::Input::BeginFrame();
    gui->Tick();
    engine::Input::InjectMouseButtonUp(engine::MouseButton::Left, {1, 599});
    engine::Input::BeginFrame();
  }
  EXPECT_TRUE(CustomGUI::needShowDebugGui);
  // Drawing raises the event once now that the flag is on.
  gui->DrawGui();
  EXPECT_EQ(raised, 1);
  CustomGUI::OnDebugGUI.Remove(token);
  CustomGUI::debugToolsBuilt = false;
  CustomGUI::needShowDebugGui = false;
  engine::Input::Reset();
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::framework
