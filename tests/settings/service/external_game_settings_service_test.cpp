/*
 * Drives the settings service through a start and checks what its getters, its load log and the
 * error log then show. The usual path runs from InitializeService through its two callbacks into
 * an Outcome, and the getters are read only after that Outcome is known. Texts come from the
 * built-in content folder, from a temporary copy with one text broken, or from bundles on a
 * loopback endpoint. A/B overrides sit in shared instances, so they are set before the load and
 * reset around each test that uses them. Loads from built-in texts report before InitializeService
 * returns, while remote ones need frames to be stepped.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "../groups/settings_endpoint.h"
#include "framework/container/service_container.h"
#include "settings/meta_records/ab_test_data.h"
#include "settings/service/external_game_settings_service.h"
#include "settings/settings_content.h"
#include "support/log_capture.h"

namespace quillmoor::settings {
namespace {

namespace fs = std::filesystem;

// Both fields start out unset, so three states can be told apart: completed, failed with a status,
// and not reported yet (completed false, error empty).
struct Outcome {
  bool completed = false;
  std::optional<framework::InitializationStatus> error;
};

// Takes no steps after the call, so it suits only loads that report before InitializeService
// returns. The callbacks write to a local by reference, so a load that ends in a later frame has
// to go through RemoteSettings::Run.
Outcome Initialize(ExternalGameSettingsService& service) {
  framework::ServiceContainer container;
  Outcome outcome;
  service.InitializeService(
      container, [&] { outcome.completed = true; },
      [&](framework::IInitializableService*, framework::InitializationStatus status) { outcome.error = status; });
  return outcome;
}

// A copy of the built-in settings in a temporary folder, to break one text of it.
class BrokenContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name go into the folder name, so tests running at the same time
    // in separate processes do not delete each other's copy.
    root_ = fs::temp_directory_path() /
            ("qm_settings_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // The copy below has no overwrite option and would throw on a file that is already there, so
    // leftovers have to go first.
    fs::remove_all(root_);
    fs::create_directories(root_);
    fs::copy(fs::path(QM_CONTENT_DIR) / "settings", root_ / "settings", fs::copy_options::recursive);
  }
  void TearDown() override { fs::remove_all(root_); }
  // The path is relative to the copied settings folder, such as "Balance/TankConfigs.json", and
  // the new text replaces the old one whole.
  void Write(const std::string& relative, const std::string& text) {
    std::ofstream(root_ / "settings" / relative, std::ios::binary | std::ios::trunc) << text;
  }
  fs::path root_;
};

TEST(ExternalGameSettingsServiceTest, LoadsEveryBuiltInGroupInsideInitializeService) {
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  const Outcome outcome = Initialize(service);
  // Asserted, not just expected, because after a failed start the getters below would throw and
  // hide the real cause.
  ASSERT_TRUE(outcome.completed);
  EXPECT_FALSE(outcome.error);
  EXPECT_TRUE(service.ForceBuiltInSettings());

  EXPECT_NO_THROW(service.ProgressionSettings());
  EXPECT_NO_THROW(service.BonusBoxSpawnSettings());
  EXPECT_NO_THROW(service.MatchmakingPresetsContainer());
  EXPECT_NO_THROW(service.QuestsContainer());
  EXPECT_NO_THROW(service.PiggyBankSettings());
  EXPECT_NO_THROW(service.LuckyRouletteConfigsContainer());
  EXPECT_NO_THROW(service.CompetitionLevelConfigsContainer());

  // One load line per group, each from the built-in texts, in load order.
  ASSERT_EQ(5u, service.LoadLog().size());
  // rfind with position 0 can match only at the start, so a result of 0 means "begins with". The
  // "?" stands where a downloaded group shows its version, as in "common_settings-3".
  EXPECT_EQ(0u, service.LoadLog()[0].rfind("common_settings-?: [Built-in]\nContents:\n", 0));
  EXPECT_EQ(0u, service.LoadLog()[4].rfind("store_settings-?: [Built-in]", 0));

  // Lookups hand out the one record, with its key as id.
  const ExternalTankConfig& tank = service.GetTankConfig("vask", false);
  EXPECT_EQ("vask", tank.Id());
  EXPECT_EQ(&tank, &service.GetTankConfig("vask", false));
  EXPECT_EQ("cannon", service.GetWeaponSettings("cannon", false).Id());
  EXPECT_EQ("DefaultContent", service.GetPoolItems("DefaultContent", false).Id());
  EXPECT_EQ("fort_bunker", service.GetVehicleConfig<ExternalFortConfig>(VehicleType::Fort, "fort_bunker", false).Id());

  // Inside this namespace, testing means quillmoor::testing with the project's helpers.
  // GoogleTest's own names need the leading colons, as in ::testing::Test.
  testing::ExpectSettingsError([&] { service.GetTankConfig("nope", false); }, "Config for tank 'nope' not found.");
  testing::ExpectSettingsError([&] { service.GetWeaponConfig("nope", false); }, "Config for weapon 'nope' not found.");
  testing::ExpectSettingsError([&] { service.GetPoolItems("nope", false); }, "Items list for pool 'nope' not found.");
  // A kind read with another record type, and the developer group that start-up never loads.
  testing::ExpectSettingsError(
      [&] { service.GetVehicleConfig<ExternalTankConfig>(VehicleType::Fort, "fort_bunker", false); },
      "Configs for vehicle type 'Fort' not found.");
  testing::ExpectSettingsError(
      [&] { service.GetVehicleConfig<ExternalFortConfig>(VehicleType::Fort, "fort_bunker", true); },
      "Configs for vehicle type 'Fort' not found.");
  testing::ExpectSettingsError([&] { service.GetTankConfig("vask", true); }, "Config for tank 'vask' not found.");
}

// A getter for a whole container names itself in the error before the load. A lookup by key gives
// the same "not found" text as for an unknown key, so that message alone does not tell whether the
// load has run.
TEST(ExternalGameSettingsServiceTest, GettersThrowTheirNameBeforeLoad) {
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  testing::ExpectSettingsError([&] { service.ProgressionSettings(); }, "ProgressionSettings is null");
  testing::ExpectSettingsError([&] { service.BonusBoxGeneralSettings(); }, "BonusBoxGeneralSettings is null");
  testing::ExpectSettingsError([&] { service.LuckyRouletteConfigsContainer(); },
                               "LuckyRouletteConfigsContainer is null");
  testing::ExpectSettingsError([&] { service.PiggyBankSettings(); }, "PiggyBankSettings is null");
  testing::ExpectSettingsError([&] { service.GetTankConfig("vask", false); }, "Config for tank 'vask' not found.");
}

TEST(ExternalGameSettingsServiceTest, ForceBuiltInCannotBeChanged) {
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  EXPECT_TRUE(service.ForceBuiltInSettings());
  testing::ExpectSettingsError([&] { service.SetForceBuiltInSettings(false); },
                               "Trying to modify ForceBuiltIn value. This is not allowed in release builds");
  // Read again after the throw, since the refused call must leave the flag as it was.
  EXPECT_TRUE(service.ForceBuiltInSettings());
}

TEST_F(BrokenContent, AFailedTextReportsFailedNamingIt) {
  struct Case {
    std::string file;
    std::optional<std::string> text;  // nullopt: the file is removed
    // The name the log must show, kept apart from the path because one does not follow from the
    // other: "Balance/" is dropped but "VehicleConfigs/" stays, and GameModeRewards.json is
    // reported as GameModeRewardsJson.
    std::string name;
  };
  // The cases cover three ways to fail: JSON that is cut off, valid JSON with a member of the
  // wrong type (an object as version), and a file that is not there.
  const Case cases[] = {
      {"Balance/TankConfigs.json", "{ \"Configs\": ", "TankConfigs"},
      {"Balance/VehicleConfigs/Fort.json", "[1, 2", "VehicleConfigs/Fort"},
      {"Economic/Tournament.json", "{\"version\": {\"not\": \"a text\"}}", "Tournament"},
      {"Modes/GameModeRewards.json", std::nullopt, "GameModeRewardsJson"},
      {"Common/MatchmakingPresets.json", "{\"Presets\": 5", "MatchmakingPresets"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case needs a fresh copy. Otherwise the TankConfigs text broken by the first case could
    // stop a later start before it reached its own broken file, and the wrong name would be
    // logged.
    TearDown();
    SetUp();
    if (c.text) {
      Write(c.file, *c.text);
    } else {
      fs::remove(root_ / "settings" / c.file);
    }
    // Created before the service, so that it is in place for everything the start logs.
    quillmoor::testing::LogCapture log;
    ExternalGameSettingsService service{root_};
    const Outcome outcome = Initialize(service);
    EXPECT_FALSE(outcome.completed);
    // Must stop the case here, because the next line dereferences the optional.
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(framework::InitializationStatus::Failed, *outcome.error);
    // The quotes are part of the search, so a longer name that merely contains this one does not
    // match.
    EXPECT_TRUE(log.Contains("'" + c.name + "'")) << "the error names the text";
    // One broken text gives exactly one error line; logging it again at a higher level would fail
    // here.
    EXPECT_EQ(1, log.Count(engine::LogLevel::Error));
  }
}

// A failed start does not roll back. Containers read before the broken text stay usable, and
// getters for those not reached throw as they do before a load.
TEST_F(BrokenContent, AFailureKeepsEarlierContainersAndReadsNothingLater) {
  Write("Balance/TankConfigs.json", "not json");
  quillmoor::testing::LogCapture log;
  ExternalGameSettingsService service{root_};
  ASSERT_TRUE(Initialize(service).error);
  EXPECT_NO_THROW(service.MatchmakingLevelOverridesContainer());  // Common group, read before
  testing::ExpectSettingsError([&] { service.WeaponsUpgradeInfoContainer(); }, "WeaponsUpgradeInfoContainer is null");
  testing::ExpectSettingsError([&] { service.ProgressionSettings(); }, "ProgressionSettings is null");
}

// An empty settings file is a broken file, not a missing container: the start stops naming it.
TEST_F(BrokenContent, AnEmptyTextStopsTheStartNamingTheFile) {
  // A space and a newline still count as empty, so the check cannot rest on a file size of zero.
  // The message gives the path with its extension, unlike the bare text names logged for parse
  // failures.
  Write("Economic/Promotion.json", " \n");
  quillmoor::testing::LogCapture log;
  ExternalGameSettingsService service{root_};
  ASSERT_TRUE(Initialize(service).error);
  EXPECT_TRUE(log.Contains("Economic/Promotion.json: the file is empty"));
  EXPECT_EQ(1, log.Count(engine::LogLevel::Error));
}

TEST(ExternalGameSettingsServiceTest, StoreGroupReadsEveryContainer) {
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  ASSERT_TRUE(Initialize(service).completed);
  // The expected ids and types are those of the built-in Store texts, and at(0) depends on their
  // order: moving another record to the front breaks these checks. On an empty list at(0) throws,
  // which fails the test cleanly.
  EXPECT_EQ("soft_pack_small", service.SoftCurrencyStoreSettingsContainer().Settings().at(0).StoreId());
  EXPECT_EQ(StorePaymentType::Ads,
            service.TicketsCurrencyStoreSettingsContainer().Settings().at(0).PriceSettings()->PaymentType());
  EXPECT_FALSE(service.SkinsStoreSettingsContainer().Settings().at(0).Consumable());
  // A chest record with an empty Prices list has no PriceSettings(), so the first built-in chest
  // must keep a price for this dereference to hold.
  EXPECT_EQ(StorePaymentType::Ads,
            service.ChestStoreSettingsContainer().Settings().at(0).PriceSettings()->PaymentType());
  EXPECT_EQ(3, service.DailyDealsStoreSettingsContainer().ItemsCount());
  EXPECT_TRUE(service.OffersStoreSettingsContainer().TryGetSettings("offer_starter").HasTimer());
  EXPECT_FALSE(service.OffersStoreSettingsContainer().TryGetSettings("offer_tank_vask").IsAvailableByDefault());
  EXPECT_EQ(RewardShopStoreItemType::AdRoulette,
            service.RewardShopStoreSettingsContainer().Settings().at(1).ItemType());
  // Every offer rule names an offer record.
  for (const auto& rule : service.OfferPopupSettingsContainer().Settings()) {
    EXPECT_TRUE(service.OffersStoreSettingsContainer().Contains(rule.StoreId())) << rule.StoreId();
  }
  EXPECT_NO_THROW(service.PiggyBankStoreSettingsContainer().Settings());
  EXPECT_NE(std::string::npos, service.LoadLog()[4].find("default_store_settings : 1"));
}

// Parsing accepts a record that lacks required members; the failure comes only when such a member
// is read. Here the text loads with just StoreId and Minutes, StoreItems() is simply empty, and
// Consumable() and Hours() throw.
TEST(StoreSettingsRecordsTest, RequiredMembersFailWhenRead) {
  const auto container = DeserializeSettings<DefaultStoreSettingsContainer>(
      R"({"Settings": [{"StoreId": "a", "CooldownSettings": {"Minutes": 1}}]})");
  const BaseStoreSettings& record = container->Settings().at(0);
  EXPECT_TRUE(record.StoreItems().empty());
  // A plain EXPECT_THROW would not check the message. ADD_FAILURE is reached only when nothing was
  // thrown.
  try {
    (void)record.Consumable();
    ADD_FAILURE();
  } catch (const StoreSettingsException& error) {
    EXPECT_STREQ("Member 'ConsumableJson' was not set for BaseStoreSettings", error.what());
  }
  // The nested record throws its own exception type and names itself, not the store record that
  // holds it.
  try {
    (void)record.CooldownSettings().Hours();
    ADD_FAILURE();
  } catch (const CooldownSettingsException& error) {
    EXPECT_STREQ("Member 'HoursJson' was not set for CooldownSettings", error.what());
  }
  const auto chests = DeserializeSettings<ChestStoreSettingsContainer>(R"({"Settings": [{"Prices": []}]})");
  EXPECT_FALSE(chests->Settings().at(0).PriceSettings());
  // Item types match without regard to case, so "adroulette" gives AdRoulette. An unknown name and
  // a missing member both give None and do not fail the text.
  const auto shop = DeserializeSettings<RewardShopStoreSettingsContainer>(
      R"({"Settings": [{"ItemType": "adroulette"}, {"ItemType": "Nope"}, {}]})");
  EXPECT_EQ(RewardShopStoreItemType::AdRoulette, shop->Settings()[0].ItemType());
  EXPECT_EQ(RewardShopStoreItemType::None, shop->Settings()[1].ItemType());
  EXPECT_EQ(RewardShopStoreItemType::None, shop->Settings()[2].ItemType());
  // Despite its name, TryGetSettings throws for an id that is not in the list; Contains is the
  // call that asks without throwing.
  const auto offers = DeserializeSettings<OffersStoreSettingsContainer>(R"({"Settings": []})");
  EXPECT_THROW(offers->TryGetSettings("x"), StoreSettingsException);
}

class AbOverrides : public ::testing::Test {
 protected:
  // The override data outlives a single test. Resetting before guards against values left by
  // others, and resetting after keeps these values from leaking into later loads.
  void SetUp() override { Reset(); }
  void TearDown() override { Reset(); }
  static void Reset() {
    settings::StoreAbTestData::Instance().Reset();
    settings::RewardsAbTestData::Instance().Reset();
  }
};

TEST_F(AbOverrides, StoreOverridesReplaceTheBuiltInTextsAndBadOnesAreLogged) {
  auto& store = settings::StoreAbTestData::Instance();
  store.HardCurrencyStoreSettingsOverrideJson = R"({"version": "ab", "Settings": [{"StoreId": "ab_pack"}]})";
  // This text is cut off on purpose. A bad override is logged and passed over, so the start
  // completes and tickets keep the built-in "tickets_free", whereas a bad built-in text stops the
  // start.
  store.AdTicketsStoreSettingsOverrideJson = R"({"Settings": [)";
  quillmoor::testing::LogCapture log;
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  ASSERT_TRUE(Initialize(service).completed);
  EXPECT_EQ("ab_pack", service.HardCurrencyStoreSettingsContainer().Settings().at(0).StoreId());
  EXPECT_EQ("tickets_free", service.TicketsCurrencyStoreSettingsContainer().Settings().at(0).StoreId());
  // The match ends at the opening quote of the error message, which leaves the parser's own
  // wording out of the test.
  EXPECT_TRUE(
      log.Contains("Cannot parse container 'AB config ad tickets store settings' of type "
                   "'Store.Settings.Containers.DefaultStoreSettingsContainer'. Error message: '"));
}

TEST_F(AbOverrides, EmptyOverridesKeepTheBuiltInTexts) {
  settings::StoreAbTestData::Instance().HardCurrencyStoreSettingsOverrideJson = "";
  // "null" is valid JSON and so gets past a parser, yet it holds no pools. The built-in CommonDrop
  // must still have its three items.
  settings::RewardsAbTestData::Instance().ContentRewardsJsonOverride = "null";
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  ASSERT_TRUE(Initialize(service).completed);
  EXPECT_EQ("hard_pack_small", service.HardCurrencyStoreSettingsContainer().Settings().at(0).StoreId());
  EXPECT_EQ(3u, service.GetPoolItems("CommonDrop", false).Items().size());
}

TEST_F(AbOverrides, RewardPoolOverrideIsMergedIntoTheBuiltInPools) {
  auto rewards = nlohmann::json::parse(testing::ReadSettingsContent("Economic/ContentRewards.json"));
  auto pool = rewards["Lists"]["CommonDrop"];
  // With a single item to begin with, cutting the pool down to one would prove nothing.
  ASSERT_GT(pool["Items"].size(), 1u);
  // json::array is spelled out because braces around one json value can be taken as a copy of that
  // value instead of a list of one.
  pool["Items"] = nlohmann::json::array({pool["Items"][0]});
  // Nested pairs that begin with a string become objects, which gives {"Lists": {"CommonDrop":
  // {...}}} with no other pool in it.
  settings::RewardsAbTestData::Instance().ContentRewardsJsonOverride =
      nlohmann::json{{"Lists", {{"CommonDrop", pool}}}}.dump();
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  ASSERT_TRUE(Initialize(service).completed);
  // Merging works per pool: CommonDrop is replaced whole and goes from three items to one, while
  // VaskDrop, absent from the override, keeps its three.
  EXPECT_EQ(1u, service.GetPoolItems("CommonDrop", false).Items().size());
  EXPECT_EQ(3u, service.GetPoolItems("VaskDrop", false).Items().size());
}

// The five groups from a loopback endpoint: the load completes in a later frame.
class RemoteSettings : public quillmoor::testing::SettingsEndpointTest {
 protected:
  void ServeAllGroups(std::uint32_t crcDelta = 0) {
    ServeBundle("common_settings", GroupAssets("Common"), crcDelta);
    ServeBundle("balance_settings", GroupAssets("Balance"), crcDelta);
    ServeBundle("economic_settings", GroupAssets("Economic"), crcDelta);
    ServeBundle("modes_settings", GroupAssets("Modes"), crcDelta);
    // The first soft currency record is "remote_pack" here and "soft_pack_small" in the built-in
    // text, so its id tells which source a load used.
    ServeBundle("store_settings",
                GroupAssets("Store", {{"SoftCurrencyStoreSettings",
                                       R"({"version": "remote", "Settings": [{"StoreId": "remote_pack"}]})"}}),
                crcDelta);
  }
  // Initializes a shared service, steps until it reports, and gives its outcome.
  Outcome Run(const std::shared_ptr<ExternalGameSettingsService>& service, double timeout = 5.0) {
    // The remote service has to be set before InitializeService, which starts the load.
    service->SetRemoteLoadingService(StartRemoteService(timeout));
    Outcome outcome;
    framework::ServiceContainer container;
    service->InitializeService(
        container, [&] { outcome.completed = true; },
        [&](framework::IInitializableService*, framework::InitializationStatus status) { outcome.error = status; });
    // The callbacks hold references to locals of this function, so it steps until one of them has
    // fired. Neither firing counts as a failure here.
    EXPECT_TRUE(quillmoor::testing::StepUntil([&] { return outcome.completed || outcome.error.has_value(); }));
    return outcome;
  }
};

TEST_F(RemoteSettings, EndpointBundlesAreUsedWhenBuiltInIsNotForced) {
  // Without this call the built-in texts stay forced and the served bundles are not asked for.
  AllowRemote();
  ServeAllGroups();
  auto service = std::make_shared<ExternalGameSettingsService>(fs::path(QM_CONTENT_DIR));
  const Outcome outcome = Run(service);
  ASSERT_TRUE(outcome.completed);
  EXPECT_EQ("remote_pack", service->SoftCurrencyStoreSettingsContainer().Settings().at(0).StoreId());
  ASSERT_EQ(5u, service->LoadLog().size());
  EXPECT_EQ(0u, service->LoadLog()[0].rfind("common_settings-3: [CdnDownload]", 0));
  EXPECT_EQ(0u, service->LoadLog()[4].rfind("store_settings-3: [CdnDownload]", 0));
  EXPECT_EQ("vask", service->GetTankConfig("vask", false).Id());
}

TEST_F(RemoteSettings, RemoteFailuresFallBackToTheBuiltInTexts) {
  AllowRemote();
  ServeAllGroups(1u);  // every bundle fails its CRC check
  auto service = std::make_shared<ExternalGameSettingsService>(fs::path(QM_CONTENT_DIR));
  ASSERT_TRUE(Run(service).completed);
  EXPECT_EQ("soft_pack_small", service->SoftCurrencyStoreSettingsContainer().Settings().at(0).StoreId());
  EXPECT_EQ(0u, service->LoadLog()[4].rfind("store_settings-?: [Built-in]", 0));

  // The second failure starts from a restarted fixture, so remote loading is allowed again, and
  // this time no bundles are served.
  TearDown();
  SetUp();
  AllowRemote();
  server_.Stall("/release/android/versions.json");
  auto stalled = std::make_shared<ExternalGameSettingsService>(fs::path(QM_CONTENT_DIR));
  // The timeout of 0.3 replaces the default 5.0, so the stalled request is given up early and the
  // load turns to the built-in texts.
  ASSERT_TRUE(Run(stalled, 0.3).completed);
  EXPECT_EQ(0u, stalled->LoadLog()[0].rfind("common_settings-?: [Built-in]", 0));
}

// AllowRemote is left out on purpose: bundles are served and a remote service is set, yet neither
// may be used. Initialize does not step frames, so a completed outcome also shows that the load
// ended within the call.
TEST_F(RemoteSettings, ForcedBuiltInMakesNoRequestAndCompletesAtOnce) {
  ServeAllGroups();
  ExternalGameSettingsService service{fs::path(QM_CONTENT_DIR)};
  service.SetRemoteLoadingService(StartRemoteService());
  ASSERT_TRUE(Initialize(service).completed);
  EXPECT_EQ(0, server_.Hits("/release/android/versions.json"));
}

TEST_F(RemoteSettings, AServiceGoneBeforeItsLoadResumesIsLeftAlone) {
  AllowRemote();
  server_.Stall("/release/android/versions.json");
  bool reported = false;
  // Declared outside the inner scope so that the task can still be run after the service and its
  // container are gone.
  engine::Task<> load;
  {
    auto service = std::make_shared<ExternalGameSettingsService>(fs::path(QM_CONTENT_DIR));
    service->SetRemoteLoadingService(StartRemoteService(0.3));
    framework::ServiceContainer container;
    service->InitializeService(
        container, [&] { reported = true; },
        [&](framework::IInitializableService*, framework::InitializationStatus) { reported = true; });
    load = service->SettingsLoadTask();
    // The load must still be waiting when the scope ends; had it finished already, nothing would
    // be left to resume without the service.
    EXPECT_FALSE(load.IsCompleted());
  }
  // The task has to reach its end with the service gone, and neither callback may fire on the way,
  // since both set reported.
  ASSERT_TRUE(quillmoor::testing::RunUntilDone(load));
  EXPECT_FALSE(reported);
}

}  // namespace
}  // namespace quillmoor::settings
