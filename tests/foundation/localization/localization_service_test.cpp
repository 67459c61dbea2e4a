/*
 * Checks text lookup, language changes and start-up of the localization service, which works on a
 * process-wide table singleton. The fixture opens a preferences store in a temporary directory,
 * installs it, and then loads a small table, because the current language is saved in and restored
 * from those preferences. Table and preferences pointer are shared by the whole process, so
 * teardown clears both. The last tests drive a language switcher that steps through the enabled
 * languages.
 */
#include "foundation/localization/localization_service.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "foundation/localization/localization_table.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"
#include "framework/prefs/custom_player_prefs.h"
#include "framework/container/service_container.h"

namespace quillmoor::foundation {
namespace {

namespace fs = std::filesystem;

// The gaps are deliberate inputs for the tests: Spanish is disabled and sits between French and
// German, "UI/Reward" has no French text, "UI/EnglishOnly" has one language, and the German reward
// text swaps its placeholders.
const nlohmann::json kTable = nlohmann::json::parse(R"({
  "languages": [
    { "name": "English", "code": "en" },
    { "name": "French", "code": "fr" },
    { "name": "Spanish", "code": "es", "enabled": false },
    { "name": "German", "code": "de" }
  ],
  "terms": {
    "UI/Hello": { "English": "Hello", "French": "Bonjour", "German": "Hallo" },
    "UI/Reward": { "English": "{0} gives {1}", "German": "{1} von {0}" },
    "UI/EnglishOnly": { "English": "Only here" }
  }
})");

class LocalizationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test processes that run side by side out of each
    // other's directory. A directory left under the same name is removed first, so no saved
    // language leaks in.
    dir_ = fs::temp_directory_path() / ("qm_loc_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    ASSERT_TRUE(store_.Open(dir_ / "prefs"));
    framework::CustomPlayerPrefs::SetStore(&store_);
    // Loaded after the store is installed, since loading reads the saved language to choose the
    // current one.
    LocalizationTable::Instance().Load(kTable);
  }
  void TearDown() override {
    LocalizationTable::Instance().Clear();
    // The preferences hold a raw pointer to a member of this fixture, so it is detached before the
    // store closes and goes away.
    framework::CustomPlayerPrefs::SetStore(nullptr);
    store_.Close();
    fs::remove_all(dir_);
  }

  fs::path dir_;
  engine::PreferencesStore store_;
  LocalizationService service_;
};

TEST_F(LocalizationTest, LooksUpTextsInTheCurrentLanguageAndFailsForMissingOnes) {
  EXPECT_EQ(service_.CurrentLanguage(), "English");  // nothing saved: the first enabled language
  EXPECT_EQ(service_.AvailableLanguages(), (std::vector<std::string>{"English", "French", "German"}));
  EXPECT_EQ(service_.GetTextForKey("UI/Hello"), "Hello");
  service_.ChangeLanguage("German");
  EXPECT_EQ(service_.GetTextForKey("UI/Hello"), "Hallo");

  // The first key is in no language, the second has an English text while German is current. Both
  // fail with the same message, so there is no fallback to English.
  for (const char* key : {"UI/Missing", "UI/EnglishOnly"}) {
    try {
      (void)service_.GetTextForKey(key);
      // A non-fatal failure, so the loop still tries the second key.
      ADD_FAILURE() << key;
    } catch (const LocalizationException& error) {
      EXPECT_EQ(std::string(error.what()), std::string("Localization key ") + key + " doesn't exist");
    }
  }
}

TEST_F(LocalizationTest, FormatsParametersWhereverTheyStand) {
  EXPECT_EQ(service_.GetTextForKey("UI/Reward", {"Chest", "5"}), "Chest gives 5");
  // The arguments need not be strings: the HardCurrency id is written as "1" and the number as
  // "20".
  EXPECT_EQ(service_.GetTextForKeyFormat("UI/Reward", TextSpriteIds::HardCurrency, 20), "1 gives 20");
  // The text has no placeholder, so a surplus parameter is ignored and does not fail.
  EXPECT_EQ(service_.GetTextForKey("UI/Hello", {"unused"}), "Hello");
  service_.ChangeLanguage("German");
  // Parameters are matched by number, not by position: in "{1} von {0}" the "5" fills {1} and
  // "Chest" fills {0}.
  EXPECT_EQ(service_.GetTextForKey("UI/Reward", {"Chest", "5"}), "5 von Chest");
  EXPECT_THROW((void)service_.GetTextForKey("UI/Missing", {"x"}), LocalizationException);
}

TEST_F(LocalizationTest, ChangeLanguageRaisesOnlyOnARealChangeAndRefusesUnavailableLanguages) {
  int changes = 0;
  const int token = service_.AddOnLanguageChanged([&changes] { ++changes; });
  // English is already current because nothing was saved, so this call succeeds without an event.
  service_.ChangeLanguage("English");
  EXPECT_EQ(changes, 0);
  service_.ChangeLanguage("French");
  EXPECT_EQ(changes, 1);

  // Spanish is in the table but disabled, "Klingon" is not in it, and the last name is empty. The
  // checks after the loop show that a refused change leaves the language and the event count as
  // they were.
  for (const char* language : {"Spanish", "Klingon", ""}) {
    EXPECT_THROW(service_.ChangeLanguage(language), LocalizationException) << language;
  }
  EXPECT_EQ(service_.CurrentLanguage(), "French");
  EXPECT_EQ(changes, 1);

  service_.RemoveOnLanguageChanged(token);
  service_.ChangeLanguage("German");
  EXPECT_EQ(changes, 1);
}

TEST_F(LocalizationTest, ChosenLanguageIsSavedAndRestoredOnReload) {
  service_.ChangeLanguage("German");
  EXPECT_EQ(framework::CustomPlayerPrefs::GetString(LocalizationTable::kCurrentLanguageKey), "German");
  // Loading again chooses the current language anew; without the saved value it would be English,
  // the first enabled one.
  LocalizationTable::Instance().Load(kTable);
  EXPECT_EQ(service_.CurrentLanguage(), "German");

  // A saved language that is no longer enabled falls back to the first enabled one.
  framework::CustomPlayerPrefs::SetString(LocalizationTable::kCurrentLanguageKey, "Spanish");
  LocalizationTable::Instance().Load(kTable);
  EXPECT_EQ(service_.CurrentLanguage(), "English");
}

TEST_F(LocalizationTest, InitializeServiceLoadsTheContentTableOnceAndCompletes) {
  fs::create_directories(dir_ / "content" / "localization");
  std::ofstream(dir_ / "content" / "localization" / "terms.json")
      << R"({"languages":[{"name":"English"},{"name":"German"}],"terms":{"A":{"English":"a","German":"ä"}}})";
  const fs::path previous_root = engine::GetContentRoot();
  engine::SetContentRoot(dir_ / "content");
  // The fixture has already loaded a table, and a loaded table is kept at start-up, so it must be
  // cleared for the file to be read.
  LocalizationTable::Instance().Clear();

  int completed = 0;
  int failed = 0;
  // Left empty: initialization completes without finding any service in it.
  framework::ServiceContainer no_container;
  service_.InitializeService(
      no_container, [&completed] { ++completed; },
      [&failed](framework::IInitializableService*, framework::InitializationStatus) { ++failed; });
  // Counted right after the call and without running a frame, so completion is reported before
  // InitializeService returns.
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(failed, 0);
  service_.ChangeLanguage("German");
  // Key "A" exists in the file and not in the fixture's table, which proves where the text came
  // from.
  EXPECT_EQ(service_.GetTextForKey("A"), "ä");

  // Already loaded: a second start keeps the table and its current language.
  service_.Initialize();
  EXPECT_EQ(service_.CurrentLanguage(), "German");
  engine::SetContentRoot(previous_root);
}

TEST_F(LocalizationTest, BrokenTableFileIsReportedNotHalfLoaded) {
  fs::create_directories(dir_);
  // The language entry has a code but no name, which is enough to reject the whole file.
  std::ofstream(dir_ / "bad.json") << R"({"languages":[{"code":"en"}]})";
  EXPECT_THROW(LocalizationTable::Instance().LoadFile(dir_ / "bad.json"), std::runtime_error);
  EXPECT_THROW(LocalizationTable::Instance().LoadFile(dir_ / "absent.json"), std::runtime_error);
  EXPECT_EQ(service_.GetTextForKey("UI/Hello"), "Hello");  // the earlier table stays
}

TEST_F(LocalizationTest, ShippedTableAndTemplateLoad) {
  // A local table rather than the singleton, so the shipped terms stay apart from the fixture's.
  LocalizationTable table;
  table.LoadFile(fs::path(QM_CONTENT_DIR) / "localization" / "terms.json");
  ASSERT_GE(table.GetEnabledLanguageNames().size(), 2u);
  for (const auto& language : table.GetEnabledLanguageNames()) {
    EXPECT_TRUE(table.TryGetTranslation(StaticLocalizationKeys::MessageUITermsPrivacyError, language)) << language;
  }

  // Registered before the template is loaded, because the template contains this component type.
  LocalizationService::Register();
  const fs::path previous_root = engine::GetContentRoot();
  engine::SetContentRoot(QM_CONTENT_DIR);
  auto service_template = engine::LoadTemplate("services/localization");
  // The root is process-wide and is put back before the assertion below, which could leave the
  // test early.
  engine::SetContentRoot(previous_root);
  auto component = service_template->GetComponent<LocalizationService>();
  ASSERT_NE(component, nullptr);
  EXPECT_EQ(component->targetLanguageAfterExitingPlayMode, "English");
}

TEST_F(LocalizationTest, ResetOnExitNeedsATargetLanguage) {
  service_.ChangeLanguage("German");
  service_.targetLanguageAfterExitingPlayMode = "French";
  service_.ResetLanguageOnExit();
  EXPECT_EQ(service_.CurrentLanguage(), "French");

  // With the reset still switched on, an empty target is an error; once the flag is off, the same
  // empty target no longer matters.
  service_.targetLanguageAfterExitingPlayMode.clear();
  try {
    service_.ResetLanguageOnExit();
    ADD_FAILURE();
  } catch (const LocalizationException& error) {
    EXPECT_STREQ(error.what(), "Please set target language to reset to in Localization Service");
  }
  service_.resetLanguageAfterExitingPlayMode = false;
  EXPECT_NO_THROW(service_.ResetLanguageOnExit());
}

TEST(LocalizationExtensionsTest, EmptyKeys) {
  EXPECT_TRUE(LocalizationExtensions::IsEmptyLocalizationKey("-"));
  EXPECT_TRUE(LocalizationExtensions::IsEmptyLocalizationKey(""));
  // The cast picks the overload that takes a pointer; a null pointer counts as an empty key.
  EXPECT_TRUE(LocalizationExtensions::IsEmptyLocalizationKey(static_cast<const std::string*>(nullptr)));
  // Blanks are not trimmed: a single space is a real key, while "-" stands for none.
  EXPECT_FALSE(LocalizationExtensions::IsEmptyLocalizationKey(" "));
  EXPECT_FALSE(LocalizationExtensions::IsEmptyLocalizationKey("UI/Hello"));
  EXPECT_EQ(TextSpriteIds::AllConstantValues(), (std::vector<std::string_view>{"0", "1", "3"}));
}

}  // namespace
}  // namespace quillmoor::foundation

namespace quillmoor::foundation {
namespace {

TEST_F(LocalizationTest, SwitcherStepsThroughEnabledLanguagesFromTheCurrentOne) {
  auto service = std::make_shared<LocalizationService>();
  // The switcher takes no service as an argument, so one is registered where CachedServices can
  // find it.
  framework::Services::CreateServiceSingleton<ILocalizationService, LocalizationService>(service);
  auto registered = CachedServices::Localization();
  ASSERT_NE(registered, nullptr);
  registered->ChangeLanguage("French");

  LocalizationLanguageSwitcher switcher;
  switcher.SwitchLanguage();
  EXPECT_EQ(registered->CurrentLanguage(), "German");  // the disabled Spanish is skipped
  // The enabled list is English, French, German, so the step after German wraps round to the
  // start.
  switcher.SwitchLanguage();
  EXPECT_EQ(registered->CurrentLanguage(), "English");

  // The switcher keeps its own place: a change made elsewhere is not picked up.
  registered->ChangeLanguage("German");
  // The switcher's own place is still English, so it steps to French; from the German set above it
  // would have gone to English.
  switcher.SwitchLanguage();
  EXPECT_EQ(registered->CurrentLanguage(), "French");
}

TEST_F(LocalizationTest, SwitcherFailsWhenTheCurrentLanguageIsNotAvailable) {
  // The one language is disabled, which leaves no enabled language to start stepping from.
  LocalizationTable::Instance().Load(nlohmann::json::parse(R"({"languages":[{"name":"English","enabled":false}]})"));
  LocalizationLanguageSwitcher switcher;
  EXPECT_THROW(switcher.SwitchLanguage(), LocalizationException);
  EXPECT_THROW(switcher.SwitchLanguage(), LocalizationException);  // and stays so: the list is never refreshed
}

}  // namespace
}  // namespace quillmoor::foundation
