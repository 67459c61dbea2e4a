/*
 * Checks where a settings group loader takes its texts from: a downloaded bundle, the bundle cache
 * or the built-in files. Load(force) returns a task whose result names the group, version and
 * source, and the loader's properties then hold the texts. Tests compare both, since the label
 * alone would not show which text was filled in. The first tests pass a null remote service and
 * finish without stepping frames; the fixture tests use the loopback endpoint and must step frames
 * for remote loads.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "settings/groups/settings_group_loaders.h"
#include "settings/settings_content.h"
#include "settings_endpoint.h"

namespace quillmoor::settings {
namespace {

const std::filesystem::path kContent{QM_CONTENT_DIR};

TEST(SettingsGroupLoadersTest, BuiltInTextsFillEveryPropertyWithOrWithoutForcing) {
  const auto group = LoadBuiltInBalanceSettingsContainer(kContent);
  // Without a remote service the flag makes no difference: both values end with the built-in texts
  // and "?" in place of a version.
  for (bool force : {true, false}) {
    SCOPED_TRACE(force);
    BalanceSettingsLoader loader(nullptr, *group);
    const auto result = loader.Load(force);
    ASSERT_TRUE(result.IsCompletedSuccessfully()) << "no remote loading service: done at once";
    EXPECT_EQ("balance_settings-?: [Built-in]", result.Result()->ToString());
    // Must stop the test if empty, because the text is dereferenced on the next line.
    ASSERT_TRUE(loader.TankConfigsJson());
    EXPECT_EQ(testing::ReadSettingsContent("Balance/TankConfigs.json"), loader.TankConfigsJson()->Text());
    ASSERT_TRUE(loader.VehicleConfigsJsons().contains(VehicleType::Fort));
    EXPECT_EQ(testing::ReadSettingsContent("Balance/VehicleConfigs/Fort.json"),
              loader.VehicleConfigsJsons().at(VehicleType::Fort)->Text());
    EXPECT_TRUE(loader.QuestsJson());
  }
}

// Missing files are no error: the container still loads from a folder that doesn't exist, and the
// text property is left empty.
TEST(SettingsGroupLoadersTest, AbsentTextStaysEmptyAndAGroupWithoutFilesStillLoads) {
  const auto group = LoadBuiltInStoreSettingsContainer(kContent / "no_such_folder");
  StoreSettingsLoader loader(nullptr, *group);
  EXPECT_EQ("store_settings-?: [Built-in]", loader.Load(true).Result()->ToString());
  EXPECT_FALSE(loader.SoftCurrencyStoreSettingsJson());
}

TEST(SettingsGroupLoadersTest, AVehicleKindListedTwiceFailsTheFill) {
  auto group = LoadBuiltInBalanceSettingsContainer(kContent);
  ASSERT_FALSE(group->localConfig->vehicleConfigsJsons.empty());
  // Repeats the first vehicle entry, so two entries claim the same kind. The loader keys vehicles
  // by kind and refuses this rather than letting one replace the other.
  group->localConfig->vehicleConfigsJsons.push_back(group->localConfig->vehicleConfigsJsons.front());
  BalanceSettingsLoader loader(nullptr, *group);
  // Load and Result sit in one lambda, so the failure is caught whether it is thrown at once or
  // carried by the task.
  testing::ExpectSettingsError([&] { loader.Load(true).Result(); },
                               "Vehicle type 'Tank' is listed twice in the Balance settings.");
}

TEST(SettingsGroupLoadersTest, MissingConfigsFailTheLoad) {
  auto group = LoadBuiltInModesSettingsContainer(kContent);
  // Even a forced built-in load needs the remote config to be present, so removing it fails the
  // load despite the true passed below.
  group->androidRemoteConfig.reset();
  ModesSettingsLoader loader(nullptr, *group);
  EXPECT_THROW(loader.Load(true).Result(), ExternalSettingsException);
}

TEST(SettingsGroupAssetsTest, RemoteConfigIsTheIosOneOnlyOnIos) {
  const auto group = LoadBuiltInCommonSettingsContainer(kContent);
  // These compare pointers, so they show which config object was picked, not just that two configs
  // look alike.
  EXPECT_EQ(group->iosRemoteConfig, group->RemoteConfigFor(SettingsPlatform::IPhone));
  EXPECT_EQ(group->androidRemoteConfig, group->RemoteConfigFor(SettingsPlatform::Android));
  EXPECT_EQ(group->androidRemoteConfig, group->RemoteConfig());
  // Version 0 is what the built-in config carries; a remote load reports the version served by the
  // endpoint, 3 in these tests.
  EXPECT_EQ("BundleName: common_settings, Version: 0", group->RemoteConfig()->ToString());
  EXPECT_EQ("MatchmakingPresets", group->RemoteConfig()->MatchmakingPresetsPath());
}

using LoaderEndpointTest = testing::SettingsEndpointTest;

// The Modes group from the endpoint, with one text changed so its source shows.
constexpr const char* kRemoteRewards = R"({"version": "remote-7"})";

TEST_F(LoaderEndpointTest, EndpointBundleFillsEveryPropertyAndIsCachedForTheNextRun) {
  // Only GameModeRewards differs from the built-in files, so that text proves the bundle was used,
  // while CompetitionLevelConfigs shows that unchanged texts arrive intact.
  ServeBundle("modes_settings", GroupAssets("Modes", {{"GameModeRewards", kRemoteRewards}}));
  auto remote = StartRemoteService();
  const auto group = LoadBuiltInModesSettingsContainer(kContent);
  {
    ModesSettingsLoader loader(remote, *group);
    auto load = loader.Load(false);
    ASSERT_TRUE(testing::RunUntilDone(load));
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ("modes_settings-3: [CdnDownload]", load.Result()->ToString());
    ASSERT_TRUE(loader.GameModeRewardsJson());
    EXPECT_EQ(kRemoteRewards, loader.GameModeRewardsJson()->Text());
    EXPECT_EQ(testing::ReadSettingsContent("Modes/CompetitionLevelConfigs.json"),
              loader.CompetitionLevelConfigsJson()->Text());
  }
  // Next run without the endpoint: the saved manifest and the bundle cache serve it.
  AssetBundle::UnloadAllAssetBundles();
  // Only the versions list fails from here on; the bundle itself is still served. The [CacheLoad]
  // label is therefore what shows that it was not downloaded again.
  server_.Serve("/release/android/versions.json", "gone", 500);
  // A new service starts without the first one's state, so what survives is the prefs and the
  // cache folder, as after a restart.
  remote = StartRemoteService();
  ModesSettingsLoader loader(remote, *group);
  auto load = loader.Load(false);
  ASSERT_TRUE(testing::RunUntilDone(load));
  EXPECT_EQ("modes_settings-3: [CacheLoad]", load.Result()->ToString());
  EXPECT_EQ(kRemoteRewards, loader.GameModeRewardsJson()->Text());
}

TEST_F(LoaderEndpointTest, EveryRemoteFailureEndsWithTheBuiltInTexts) {
  struct Case {
    const char* name;
    std::function<void(LoaderEndpointTest&)> serve;
    double timeout = 5.0;
  };
  // In this order: the server keeps what earlier cases served.
  const Case cases[] = {
      {"nothing served", [](LoaderEndpointTest&) {}},
      {"bad crc",
       [](LoaderEndpointTest& t) {
         // The delta of 1 makes the manifest's CRC disagree with the bytes. The changed rewards
         // text would show up below if the bundle were accepted anyway.
         t.ServeBundle("modes_settings", GroupAssets("Modes", {{"GameModeRewards", kRemoteRewards}}), 1u);
       }},
      {"asset missing from the bundle",
       [](LoaderEndpointTest& t) {
         // The empty text removes CommonLevelConfigs from an otherwise valid bundle. One absent
         // asset is enough to drop the whole remote source, not just that property.
         t.ServeBundle("modes_settings", GroupAssets("Modes", {{"CommonLevelConfigs", ""}}));
       }},
      {"stalled endpoint", [](LoaderEndpointTest& t) { t.server_.Stall("/release/android/versions.json"); }, 0.3},
  };
  const auto group = LoadBuiltInModesSettingsContainer(kContent);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears prefs, loaded bundles and the cache folder between cases, so nothing saved by one
    // case can rescue the next. The server and its served paths are members and stay.
    TearDown();
    SetUp();
    c.serve(*this);
    // The stalled case uses 0.3 seconds so that the request times out well within the 20 seconds
    // RunUntilDone allows.
    auto remote = StartRemoteService(c.timeout);
    ModesSettingsLoader loader(remote, *group);
    auto load = loader.Load(false);
    ASSERT_TRUE(testing::RunUntilDone(load));
    // A remote failure must not reach the caller: the task succeeds and just reports a different
    // source.
    ASSERT_TRUE(load.IsCompletedSuccessfully());
    EXPECT_EQ("modes_settings-?: [Built-in]", load.Result()->ToString());
    EXPECT_EQ(testing::ReadSettingsContent("Modes/GameModeRewards.json"), loader.GameModeRewardsJson()->Text());
    EXPECT_EQ(testing::ReadSettingsContent("Modes/CommonLevelConfigs.json"), loader.CommonLevelConfigsJson()->Text());
  }
}

TEST_F(LoaderEndpointTest, ForcedBuiltInMakesNoRequest) {
  // A good bundle is on offer, so the built-in result below comes from the flag and not from a
  // failed download.
  ServeBundle("modes_settings", GroupAssets("Modes"));
  auto remote = StartRemoteService();
  ModesSettingsLoader loader(remote, *LoadBuiltInModesSettingsContainer(kContent));
  auto load = loader.Load(true);
  // No frames are stepped before this check: a forced load is complete when Load returns.
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_EQ("modes_settings-?: [Built-in]", load.Result()->ToString());
  EXPECT_EQ(0, server_.Hits("/release/android/versions.json"));
}

TEST_F(LoaderEndpointTest, RemoteVehicleListIsReadByKindAndADuplicateFailsThatSource) {
  // Fort gets a text unlike its built-in one, so the two sources can be told apart in both halves
  // of the test.
  ServeBundle("balance_settings", GroupAssets("Balance", {{"VehicleConfigs/Fort", R"({"Configs": {}})"}}));
  auto remote = StartRemoteService();
  auto group = LoadBuiltInBalanceSettingsContainer(kContent);
  {
    BalanceSettingsLoader loader(remote, *group);
    auto load = loader.Load(false);
    ASSERT_TRUE(testing::RunUntilDone(load));
    EXPECT_EQ("balance_settings-3: [CdnDownload]", load.Result()->ToString());
    EXPECT_EQ(R"({"Configs": {}})", loader.VehicleConfigsJsons().at(VehicleType::Fort)->Text());
  }
  auto& paths = group->androidRemoteConfig->vehicleConfigsPaths;
  ASSERT_FALSE(paths.empty());
  // Listing one path twice yields the same vehicle kind twice in the remote fill. A duplicate in
  // the local config fails the load outright, but here the built-in texts are still there to fall
  // back on.
  paths.push_back(paths.front());
  BalanceSettingsLoader loader(remote, *group);
  auto load = loader.Load(false);
  ASSERT_TRUE(testing::RunUntilDone(load));
  EXPECT_EQ("balance_settings-?: [Built-in]", load.Result()->ToString());
  // Fort is back to its file's text, so nothing from the rejected remote fill remains.
  EXPECT_EQ(testing::ReadSettingsContent("Balance/VehicleConfigs/Fort.json"),
            loader.VehicleConfigsJsons().at(VehicleType::Fort)->Text());
}

}  // namespace
}  // namespace quillmoor::settings
