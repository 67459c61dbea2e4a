/*
 * Checks asset links, which resolve a GUID to a file below the resources folder, and the
 * registries that look links, scenes, configs and items up by key. The link tests write a tiny
 * content root of their own and restore the previous one afterwards; the registry tests build
 * their data in memory. Much of the checking concerns failure: which lookups throw, which give
 * null, and the exact message text.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "foundation/assets/asset_link.h"
#include "foundation/assets/concrete_registries.h"
#include "framework/assets/guid_mapper.h"
#include "framework/assets/resources.h"

namespace quillmoor::foundation {
namespace {

namespace fs = std::filesystem;

// Points the process-wide content root and GUID map at a temporary folder for one test. The map is
// reset after each root change, so no mapping from the other root survives.
class GameLinkFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::GetContentRoot();
    root_ = fs::temp_directory_path() /
            ("qm_game_assets_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    Write("resources/Icons/tanks/heavy.json", R"({"colour": "red"})");
    // g-heavy leads to a real file; g-gone is mapped to a file that is never written.
    Write("guids.json",
          R"({"g-heavy": "Assets/Resources/Icons/tanks/heavy.json", "g-gone": "Assets/Resources/none.png"})");
    engine::SetContentRoot(root_);
    framework::GUIDMapper::Reset();
  }
  void TearDown() override {
    engine::SetContentRoot(previous_);
    framework::GUIDMapper::Reset();
    fs::remove_all(root_);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    std::ofstream(root_ / rel) << text;
  }
  fs::path root_, previous_;
};

TEST_F(GameLinkFixture, LoadsBelowTheResourcesFolderAndCachesUntilDisposed) {
  AssetLink link("g-heavy");
  EXPECT_EQ(link.Name(), "heavy");
  auto asset = link.GetAsset<framework::TextAsset>();
  ASSERT_NE(asset, nullptr);
  // A second request returns the same object from the link's cache, also when no type is named.
  EXPECT_EQ(link.GetAsset(), asset);
  link.Dispose();
  EXPECT_NE(link.GetAsset(), asset);  // loaded again after disposal
  // Everything up to and including "Resources/" is cut off, and so is the ".json" extension, which
  // leaves "Icons/tanks/heavy".
  EXPECT_EQ(ResourceAssetLinkLoader("Assets/Resources/Icons/tanks/heavy.json").GetResourceAssetPath(),
            "Icons/tanks/heavy");
}

TEST_F(GameLinkFixture, MissingOrWrongTypeThrows) {
  AssetLink gone("g-gone");
  try {
    gone.GetAsset();
    // Reached only if GetAsset() returns; without it a call that stopped throwing would pass
    // unnoticed.
    FAIL();
  } catch (const AssetLinkException& e) {
    EXPECT_STREQ(e.what(), "Asset not found (path: 'none')");
  }
  AssetLink heavy("g-heavy");
  // The untyped request succeeds first, so the failure below can only come from the requested
  // type. That case has its own message.
  ASSERT_NE(heavy.GetAsset(), nullptr);
  try {
    heavy.GetAsset<engine::GameObject>();
    FAIL();
  } catch (const AssetLinkException& e) {
    EXPECT_STREQ(e.what(), "Asset not found or has incorrect type (path: 'Icons/tanks/heavy')");
  }
}

TEST(RegistriesTest, LooksUpFirstEntryAndThrowsNamedKeys) {
  TankTypeIconStorage icons;
  icons.FromJson(nlohmann::json::parse(
      R"({"references": [{"key": "Light", "link": "a"}, {"key": "Light", "link": "b"}, {"key": "Medium", "link": ""}]})"));
  // Count() is the raw number of entries: the duplicate Light and the Medium entry without a link
  // both count, though neither can be obtained by key.
  EXPECT_EQ(icons.Count(), 3);
  // Of the two Light entries, the first in file order wins, giving "a" and not "b".
  EXPECT_EQ(icons.TakeAssetLink(settings::TankType::Light)->AssetGUID(), "a");
  std::shared_ptr<AssetLink> link;
  EXPECT_FALSE(icons.TryGetAssetLink(settings::TankType::Medium, link));
  EXPECT_EQ(link, nullptr);
  try {
    icons.TakeAssetLink(settings::TankType::Heavy);
    FAIL();
  } catch (const AssetReferenceNotFoundException& e) {
    // The message carries the name of the enum value, not its number.
    EXPECT_STREQ(e.what(), "Asset reference for key \"Heavy\" not found.");
  }
  LevelScenesStorage scenes;
  scenes.references.push_back({settings::LevelType::Common, "battle"});
  EXPECT_EQ(scenes.GetSceneLink(settings::LevelType::Common), "battle");
  EXPECT_THROW(scenes.GetSceneLink(settings::LevelType::Campaign), SceneLinkNotFoundException);
  EXPECT_EQ(VfxKeys::VfxKeysList(), std::vector<std::string>{"vfx_shine"});
}

// Key() and Id() both return id, so one type can serve as a config and as an item.
struct Config {
  std::string id;
  const std::string& Key() const { return id; }
  const std::string& Id() const { return id; }
};
// Implements both lookup interfaces over the same vector, so their different rules for missing and
// duplicate keys can be compared on identical data.
struct Configs : ConfigsListStorage<std::string, Config>, ItemsStorage<std::string, Config> {
  std::vector<std::shared_ptr<Config>> configs;
  const std::vector<std::shared_ptr<Config>>& Items() const override { return configs; }
  const std::vector<std::shared_ptr<Config>>& ItemsList() const override { return configs; }
};

TEST(RegistriesTest, ConfigsGiveNullForMissingKeysAndItemsMustBeUnique) {
  Configs storage;
  storage.configs = {std::make_shared<Config>(Config{"a"}), std::make_shared<Config>(Config{"b"}),
                     std::make_shared<Config>(Config{"b"})};
  // One slot per requested key, in request order: "a" gives configs[0], "x" gives null and "b"
  // gives configs[1], the first of the two.
  auto found = storage.GetConfigs({"a", "x", "b"});
  ASSERT_EQ(found.size(), 3u);
  EXPECT_EQ(found[1], nullptr);
  EXPECT_EQ(found[2], storage.configs[1]);
  EXPECT_EQ(storage.GetItemById("a"), storage.configs[0]);
  EXPECT_THROW(storage.GetItemById("x"), StorageException);
  // GetConfigs accepts the duplicate "b", but GetItemById throws for it just as it does for the
  // unknown "x".
  EXPECT_THROW(storage.GetItemById("b"), StorageException);
}

}  // namespace
}  // namespace quillmoor::foundation
