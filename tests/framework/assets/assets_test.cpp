/*
 * Covers the path from an asset id to loaded content: path helpers, the id table read from
 * guids.json, and links that load by resource, by download or over later frames. The fixture
 * builds a small content folder on disk and points the engine at it. The id table is cached for
 * the whole process, so it is reset whenever the content root changes. The last test checks the
 * real content folder through a Python tool.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/scene/serialization.h"
#include "framework/assets/asset_link.h"
#include "framework/assets/guid_mapper.h"
#include "framework/assets/path_utils.h"

namespace quillmoor::framework {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder, named after the process and the test, so tests running side by
// side do not meet. The engine's content root is global and is therefore saved and put back.
class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::GetContentRoot();
    root_ =
        fs::temp_directory_path() / ("qm_assets_" + std::to_string(::getpid()) +
                                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Process ids are reused, so a folder left by an interrupted run could carry the same name.
    fs::remove_all(root_);
    // In the id table, Assets/Resources stands for the resources folder and Assets/StreamingAssets
    // for streaming. The id g-gone points on purpose to a file that is not written.
    Write("resources/UI/icon.png", "png-bytes");
    Write("resources/Data/deep/config.json", R"({"speed": 3})");
    Write("streaming/levels/one.txt", "level one");
    Write("guids.json", R"({"g-icon": "Assets/Resources/UI/icon.png",
                            "g-config": "Assets/Resources/Data/deep/config.json",
                            "g-level": "Assets/StreamingAssets/levels/one.txt",
                            "g-gone": "Assets/Resources/UI/missing.png"})");
    engine::SetContentRoot(root_);
    // Forgets a table read under an earlier root; the next lookup reads the file written above.
    GUIDMapper::Reset();
  }
  void TearDown() override {
    // The root is put back before the folder is deleted, so the engine is not left pointing at a
    // missing folder.
    engine::SetContentRoot(previous_);
    GUIDMapper::Reset();
    fs::remove_all(root_);
  }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk when
  // Write returns.
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  fs::path root_, previous_;
};

// A dot in a folder name is not an extension, and a name without a dot comes back whole.
TEST(PathUtilsTest, FileExtensionIsCutFromTheLastComponentOnly) {
  EXPECT_EQ(PathUtils::RemoveFileExtension("Assets/ui/main_screen.json"), "Assets/ui/main_screen");
  EXPECT_EQ(PathUtils::RemoveFileExtension("skins.v2/tank"), "skins.v2/tank");
  EXPECT_EQ(PathUtils::RemoveFileExtension("nodot"), "nodot");
}

// Unlike RemoveFileExtension, RemovePathExtension gives empty text when there is no extension to
// cut, and a leading dot as in ".hidden" does not count as one. RemoveLastPathComponent ignores a
// trailing slash, so "a/b/" gives "a", and it gives empty text when no parent is left.
TEST(PathUtilsTest, CutsAndJoins) {
  struct Case {
    std::string input, extensionCut, componentCut;
  };
  const Case cases[] = {{"Assets/Resources/Icons/gun.png", "Assets/Resources/Icons/gun", "Assets/Resources/Icons"},
                        {"nodot", "", ""},
                        {".hidden", "", ""},
                        {"a/b/", "", "a"},
                        {"/a", "", ""},
                        {"x", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(PathUtils::RemovePathExtension(c.input), c.extensionCut) << c.input;
    EXPECT_EQ(PathUtils::RemoveLastPathComponent(c.input), c.componentCut) << c.input;
  }
  // Backslashes become slashes, doubled slashes shrink to one and the trailing one goes.
  EXPECT_EQ(PathUtils::ValidatePathSeparators("a\\b//c/"), "a/b/c");
  EXPECT_EQ(PathUtils::AppendWwwJarPrefix("file://jar:x"), "file://jar:x");
  EXPECT_EQ(PathUtils::AppendWwwJarPrefix("file://x"), "jar:file://x");
  EXPECT_EQ(PathUtils::AppendWwwFilePrefix("/x"), "file:///x");
  EXPECT_EQ(PathUtils::AppendPathComponent("a/b", "c.txt"), "a/b/c.txt");
  EXPECT_EQ(PathUtils::AppendPathExtension("a/b", "csv"), "a/b.csv");
  EXPECT_EQ(PathUtils::ShellString("a b"), "\"a b\"");
  // The pattern must match the end of the path folder by folder: "hud/icons" shares the last
  // folder with "ui/icons" but not the one before. An empty pattern matches.
  EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/r/ui/icons", "ui/icons"));
  EXPECT_FALSE(PathUtils::IsDirectoryInDirectoriesPattern("/r/hud/icons", "ui/icons"));
  EXPECT_TRUE(PathUtils::IsDirectoryInDirectoriesPattern("/r/any", ""));
}

// Patterns are tidied before the search, so "UI\" finds the UI folder. The folder part of a file
// pattern has to match as well as the extension. A pattern made of slashes alone, or a kind
// outside the enum, gives empty text and no error.
TEST_F(ContentFixture, FindsPathsByPattern) {
  EXPECT_EQ(PathUtils::FindPathByPattern("UI\\", PathPatternType::Directory),
            (root_ / "resources/UI").generic_string());
  EXPECT_EQ(PathUtils::FindPathByPattern("deep/*.json", PathPatternType::File),
            (root_ / "resources/Data/deep/config.json").generic_string());
  EXPECT_EQ(PathUtils::FindPathByPattern("other/*.json", PathPatternType::File), "");
  EXPECT_EQ(PathUtils::FindPathByPattern("//", PathPatternType::File), "");
  EXPECT_EQ(PathUtils::FindPathByPattern("UI", static_cast<PathPatternType>(7)), "");
}

TEST_F(ContentFixture, MapsGuidsAndReadsTheFileOnce) {
  EXPECT_EQ(GUIDMapper::GUIDToAssetPath("g-icon"), "Assets/Resources/UI/icon.png");
  EXPECT_EQ(GUIDMapper::GUIDToAssetPath("unknown"), "");
  // With the file gone, a correct answer for another id can only come from the table in memory.
  fs::remove(root_ / "guids.json");
  EXPECT_EQ(GUIDMapper::GUIDToAssetPath("g-level"), "Assets/StreamingAssets/levels/one.txt");
}

TEST_F(ContentFixture, MissingManifestLeavesTheTableEmpty) {
  // Removed before the first lookup, because SetUp resets the table without reading it.
  fs::remove(root_ / "guids.json");
  EXPECT_EQ(GUIDMapper::GUIDToAssetPath("g-icon"), "");
  // A failed read also counts as parsed, so restoring the file has no effect until Reset.
  EXPECT_TRUE(GUIDMapper::IsParsed());
  Write("guids.json", R"({"g-icon": "x"})");
  EXPECT_EQ(GUIDMapper::GUIDToAssetPath("g-icon"), "");  // not retried
}

TEST_F(ContentFixture, ResourceLinkDerivesPathsAndLoads) {
  AssetLink link("g-icon");
  // The resource path is the asset path without its "Assets/Resources/" start and its extension.
  EXPECT_EQ(link.ResourcePath(), "UI/icon");
  EXPECT_EQ(link.Name(), "icon");
  EXPECT_FALSE(link.IsStreamingAsset());
  // Even a .png arrives as a TextAsset here, holding the file's bytes unchanged.
  auto asset = std::dynamic_pointer_cast<TextAsset>(link.GetAsset());
  ASSERT_NE(asset, nullptr);
  EXPECT_EQ(asset->GetText(), "png-bytes");
  EXPECT_TRUE(link.IsLoaded());
  EXPECT_TRUE(link.Unload());
  EXPECT_FALSE(link.IsLoaded());
  // Unload reports whether it released something, so a second call returns false.
  EXPECT_FALSE(link.Unload());
}

TEST_F(ContentFixture, StreamingLinkLoadsByDownload) {
  AssetLink link("g-level");
  EXPECT_FALSE(link.IsResource());
  EXPECT_EQ(link.CachedWWWStreamingAssetPath(), "jar:file://" + (root_ / "streaming/levels/one.txt").generic_string());
  const WwwDownload* download = link.GetWWW();
  ASSERT_NE(download, nullptr);
  // The text is read before Unload, which releases what the link holds.
  EXPECT_EQ(download->text, "level one");
  EXPECT_TRUE(link.Unload());
}

// Three ways to find nothing: a known id whose file is absent, an unknown id, and a streaming file
// deleted after setup. None throws, and a failed load does not mark the link as loaded.
TEST_F(ContentFixture, MissingFilesAndGuidsLoadNothing) {
  AssetLink gone("g-gone");
  EXPECT_EQ(gone.GetAsset(), nullptr);
  EXPECT_FALSE(gone.IsLoaded());
  AssetLink unknown("nope");
  EXPECT_FALSE(unknown.IsAssetExists());
  EXPECT_EQ(unknown.GetAsset(), nullptr);
  EXPECT_FALSE(unknown.Unload());
  fs::remove(root_ / "streaming/levels/one.txt");
  AssetLink level("g-level");
  EXPECT_EQ(level.GetWWW(), nullptr);
  EXPECT_FALSE(level.IsLoaded());
}

TEST_F(ContentFixture, AsyncLoadFinishesOnALaterFrame) {
  AssetLink link("g-config");
  std::shared_ptr<engine::Object> received;
  bool called = false;
  link.GetAssetAsync([&](std::shared_ptr<engine::Object> asset) {
    called = true;
    received = std::move(asset);
  });
  EXPECT_FALSE(called);
  // The callback runs while frames are stepped, not inside GetAssetAsync. It captures locals by
  // reference, so it has to fire before this test returns.
  engine::FrameLoop::StepFrames(2);
  ASSERT_TRUE(called);
  ASSERT_NE(received, nullptr);
  EXPECT_EQ(std::dynamic_pointer_cast<TextAsset>(received)->ParseJson()["speed"], 3);
}

// Runs the generator in check mode and expects exit code 0, so python3 must be on the path. The
// build defines QM_CONTENT_DIR as a string literal; the quotes added around it allow for spaces in
// the folder name.
TEST(GuidManifestTest, CommittedManifestIsCurrent) {
  const std::string command = std::string("python3 \"") + QM_CONTENT_DIR +
                              "/../tools/generate_guids.py\" --check --content \"" + QM_CONTENT_DIR + "\"";
  EXPECT_EQ(std::system(command.c_str()), 0) << "content/guids.json is stale: run tools/generate_guids.py";
}

}  // namespace
}  // namespace quillmoor::framework
