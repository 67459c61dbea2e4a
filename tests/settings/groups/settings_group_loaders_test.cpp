#include <gtest/gtest.h>

#include <filesystem>

#include "settings/groups/settings_group_loaders.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

const std::filesystem::path kContent{QM_CONTENT_DIR};

TEST(SettingsGroupLoadersTest, BuiltInTextsFillEveryPropertyWithOrWithoutForcing) {
  const auto group = LoadBuiltInBalanceSettingsContainer(kContent);
  for (bool force : {true, false}) {
    SCOPED_TRACE(force);
    BalanceSettingsLoader loader(nullptr, *group);
    const auto result = loader.Load(force);
    EXPECT_EQ("balance_settings-?: [Built-in]", result->ToString());
    ASSERT_TRUE(loader.TankConfigsJson());
    EXPECT_EQ(testing::ReadSettingsContent("Balance/TankConfigs.json"), loader.TankConfigsJson()->Text());
    ASSERT_TRUE(loader.VehicleConfigsJsons().contains(VehicleType::Fort));
    EXPECT_EQ(testing::ReadSettingsContent("Balance/VehicleConfigs/Fort.json"),
              loader.VehicleConfigsJsons().at(VehicleType::Fort)->Text());
    EXPECT_TRUE(loader.QuestsJson());
  }
}

TEST(SettingsGroupLoadersTest, AbsentTextStaysEmptyAndAGroupWithoutFilesStillLoads) {
  const auto group = LoadBuiltInStoreSettingsContainer(kContent);
  StoreSettingsLoader loader(nullptr, *group);
  EXPECT_EQ("store_settings-?: [Built-in]", loader.Load(true)->ToString());
  EXPECT_FALSE(loader.SoftCurrencyStoreSettingsJson());
}

TEST(SettingsGroupLoadersTest, AVehicleKindListedTwiceFailsTheFill) {
  auto group = LoadBuiltInBalanceSettingsContainer(kContent);
  ASSERT_FALSE(group->localConfig->vehicleConfigsJsons.empty());
  group->localConfig->vehicleConfigsJsons.push_back(group->localConfig->vehicleConfigsJsons.front());
  BalanceSettingsLoader loader(nullptr, *group);
  testing::ExpectSettingsError([&] { loader.Load(true); },
                               "Vehicle type 'Tank' is listed twice in the Balance settings.");
}

TEST(SettingsGroupLoadersTest, MissingConfigsFailTheLoad) {
  auto group = LoadBuiltInModesSettingsContainer(kContent);
  group->androidRemoteConfig.reset();
  ModesSettingsLoader loader(nullptr, *group);
  EXPECT_THROW(loader.Load(true), ExternalSettingsException);
}

TEST(SettingsGroupAssetsTest, RemoteConfigIsTheIosOneOnlyOnIos) {
  const auto group = LoadBuiltInCommonSettingsContainer(kContent);
  EXPECT_EQ(group->iosRemoteConfig, group->RemoteConfigFor(SettingsPlatform::IPhone));
  EXPECT_EQ(group->androidRemoteConfig, group->RemoteConfigFor(SettingsPlatform::Android));
  EXPECT_EQ(group->androidRemoteConfig, group->RemoteConfig());
  EXPECT_EQ("BundleName: common_settings, Version: 0", group->RemoteConfig()->ToString());
  EXPECT_EQ("MatchmakingPresets", group->RemoteConfig()->MatchmakingPresetsPath());
}

}  // namespace
}  // namespace quillmoor::settings
