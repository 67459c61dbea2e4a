#include "engine/storage/preferences_store.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>

#include "support/log_capture.h"

namespace quillmoor::engine {
namespace {

namespace fs = std::filesystem;

class PreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("qm_prefs_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `body` in a child process that is then killed with SIGKILL (no destructors, no exit
  // handlers), and waits for it.
  static void RunAndKill(const std::function<void()>& body) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      body();
      ::raise(SIGKILL);
      ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_EQ(WTERMSIG(status), SIGKILL);
  }

  fs::path dir_;
};

TEST_F(PreferencesStoreTest, TypedValuesAndKindMismatch) {
  PreferencesStore store;
  store.SetInt("i", -7);
  store.SetFloat("f", 2.5f);
  store.SetString("s", "text");
  EXPECT_EQ(store.GetInt("i"), -7);
  EXPECT_EQ(store.GetFloat("f"), 2.5f);
  EXPECT_EQ(store.GetString("s"), "text");
  EXPECT_EQ(store.GetKind("f"), PreferenceKind::Float);
  EXPECT_EQ(store.GetKind("missing"), PreferenceKind::None);
  // A read of another kind gives the caller's default.
  EXPECT_EQ(store.GetInt("s", 5), 5);
  EXPECT_EQ(store.GetFloat("i", 1.5f), 1.5f);
  EXPECT_EQ(store.GetString("i", "d"), "d");
  EXPECT_EQ(store.GetInt("missing", 3), 3);
  // A write replaces the kind.
  store.SetString("i", "now text");
  EXPECT_EQ(store.GetInt("i", 9), 9);
  EXPECT_EQ(store.GetString("i"), "now text");
  EXPECT_TRUE(store.HasKey("i"));
  store.DeleteKey("i");
  EXPECT_FALSE(store.HasKey("i"));
  EXPECT_EQ(store.Count(), 2u);
  store.DeleteAll();
  EXPECT_EQ(store.Count(), 0u);
}

TEST_F(PreferencesStoreTest, SavedValuesReloadExactly) {
  const std::string awkwardKey = std::string("a'; DROP TABLE prefs; --\0x", 27);
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetFilePath(), dir_ / "prefs.sqlite3");
    store.SetInt(awkwardKey, std::numeric_limits<std::int32_t>::min());
    store.SetFloat("f", 0.1f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    store.SetString("s", std::string("line\nwith\0nul", 13));
    store.SetString("empty", "");
    EXPECT_TRUE(store.HasUnsavedChanges());
    ASSERT_TRUE(store.Save());
    EXPECT_FALSE(store.HasUnsavedChanges());
  }
  PreferencesStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.Count(), 6u);
  EXPECT_EQ(store.GetInt(awkwardKey), std::numeric_limits<std::int32_t>::min());
  EXPECT_EQ(store.GetFloat("f"), 0.1f);
  EXPECT_TRUE(std::isnan(store.GetFloat("nan")));
  EXPECT_EQ(store.GetFloat("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.GetString("s"), std::string("line\nwith\0nul", 13));
  EXPECT_TRUE(store.HasKey("empty"));
  EXPECT_EQ(store.GetKind("empty"), PreferenceKind::String);
}

TEST_F(PreferencesStoreTest, DeletesReachTheFileOnlyWithSave) {
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("a", 1);
    store.SetInt("b", 2);
    store.SetInt("c", 3);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("a");
    store.SetInt("b", 20);
    ASSERT_TRUE(store.Save());
    store.DeleteKey("c");  // never saved
  }
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 20);
    EXPECT_EQ(store.GetInt("c"), 3);
    store.DeleteAll();
    store.SetInt("after", 4);
    ASSERT_TRUE(store.Save());
  }
  PreferencesStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"after"});
}

TEST_F(PreferencesStoreTest, SavedValueSurvivesAKilledProcess) {
  RunAndKill([&] {
    PreferencesStore store;
    if (!store.Open(dir_)) ::_exit(1);
    store.SetInt("coins", 125);
    store.SetString("name", "tank");
    if (!store.Save()) ::_exit(2);
  });
  PreferencesStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("coins"), 125);
  EXPECT_EQ(store.GetString("name"), "tank");
}

TEST_F(PreferencesStoreTest, KilledProcessWithoutSaveLosesNothingSavedBefore) {
  RunAndKill([&] {
    PreferencesStore store;
    if (!store.Open(dir_)) ::_exit(1);
    for (int i = 0; i < 200; ++i) store.SetInt("k" + std::to_string(i), i);
    if (!store.Save()) ::_exit(2);
    store.SetInt("k0", -1);
    store.DeleteKey("k1");
    store.SetInt("unsaved", 1);
    store.DeleteAll();
  });
  PreferencesStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.Count(), 200u);
  EXPECT_EQ(store.GetInt("k0"), 0);
  EXPECT_EQ(store.GetInt("k1"), 1);
  EXPECT_EQ(store.GetInt("k199"), 199);
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST_F(PreferencesStoreTest, StorageFailuresAreLoggedAndTheStoreKeepsWorking) {
  testing::LogCapture log;
  fs::create_directories(dir_);
  {
    std::ofstream junk(dir_ / "prefs.sqlite3");
    junk << "this is not a database, but it is long enough to look like a file header........";
  }
  PreferencesStore store;
  EXPECT_FALSE(store.Open(dir_));
  EXPECT_FALSE(store.IsOpen());
  EXPECT_TRUE(log.Contains("Preferences store"));
  store.SetInt("x", 1);
  EXPECT_EQ(store.GetInt("x"), 1);
  EXPECT_TRUE(store.Save());

  // A data folder that cannot be created (a file is in the way).
  EXPECT_FALSE(store.Open(dir_ / "prefs.sqlite3" / "sub"));
  EXPECT_FALSE(store.Open(fs::path()));
  EXPECT_GE(log.Count(LogLevel::Error), 3);
}

TEST_F(PreferencesStoreTest, OpenReplacesTheContents) {
  PreferencesStore store;
  store.SetInt("memory", 1);
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_FALSE(store.HasKey("memory"));
  store.SetInt("unsaved", 1);
  store.Close();
  EXPECT_EQ(store.Count(), 0u);
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST(DataDirectoryTest, ResolvesCommandLineThenXdgThenHome) {
  const auto saveEnv = [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
  };
  const auto restoreEnv = [](const char* name, const std::optional<std::string>& value) {
    if (value) {
      ::setenv(name, value->c_str(), 1);
    } else {
      ::unsetenv(name);
    }
  };
  const auto xdg = saveEnv("XDG_DATA_HOME");
  const auto home = saveEnv("HOME");
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  ::setenv("HOME", "/home/player", 1);
  EXPECT_EQ(ResolveDataDirectory("/tmp/given"), fs::path("/tmp/given"));
  EXPECT_EQ(ResolveDataDirectory(""), fs::path("/data/xdg/quillmoor"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/quillmoor"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/quillmoor"));
  restoreEnv("XDG_DATA_HOME", xdg);
  restoreEnv("HOME", home);
}

}  // namespace
}  // namespace quillmoor::engine
