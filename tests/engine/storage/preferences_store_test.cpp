/*
 * Checks the preferences store as a map in memory backed by an SQLite file. Open replaces the
 * memory contents with the file's rows, setters and deletes change memory only, and Save carries
 * the pending changes to disk. Most of the cases therefore save, drop or close the store, and open
 * it again to see what really reached the file. The rest cover damaged files, unusable paths, rows
 * of the wrong type, and the choice of the data folder.
 */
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
#include <string>
#include <vector>

#include "support/log_capture.h"

namespace quillmoor::engine {
namespace {

namespace fs = std::filesystem;

// Gives each test its own folder path, removed before and after. The folder is not created here:
// Open has to do that, and tests that place files first create it themselves.
class PreferencesStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps concurrent test runs apart, and the test name keeps tests within one
    // run apart.
    dir_ = fs::temp_directory_path() / ("qm_prefs_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs `body` in a child process that is then killed with SIGKILL (no destructors, no exit
  // handlers), and waits for it.
  static void RunAndKill(const std::function<void()>& body) {
    // The body must open its own store inside the child, so that no SQLite connection is carried
    // across the fork. The parent opens the file only after waitpid has returned.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      body();
      ::raise(SIGKILL);
      ::_exit(99);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A body that calls _exit on a failed Open or Save ends normally instead of by a signal, so
    // its failure shows up here in the parent.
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
  // Numbers are not converted between kinds: the stored -7 is not returned as -7.0.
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
  // The explicit length keeps the zero byte and what follows it in the key; without it the string
  // would end at the dashes. The quote and SQL words would upset a statement built by pasting the
  // key into its text.
  const std::string awkwardKey = std::string("a'; DROP TABLE prefs; --\0x", 27);
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetFilePath(), dir_ / "prefs.sqlite3");
    store.SetInt(awkwardKey, std::numeric_limits<std::int32_t>::min());
    store.SetFloat("f", 0.1f);
    store.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
    store.SetFloat("inf", -std::numeric_limits<float>::infinity());
    // Length 13 counts the line break and the embedded zero byte, so a save that stopped at the
    // zero would lose "nul".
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
  // NaN compares unequal even to itself, so equality could not check this value.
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
    // One Save has to carry both a removal and an overwrite of rows that an earlier Save wrote.
    store.DeleteKey("a");
    store.SetInt("b", 20);
    ASSERT_TRUE(store.Save());
    // The store goes out of scope with this delete pending. Destruction does not save, so "c" is
    // still 3 on the next open.
    store.DeleteKey("c");  // never saved
  }
  {
    PreferencesStore store;
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_FALSE(store.HasKey("a"));
    EXPECT_EQ(store.GetInt("b"), 20);
    EXPECT_EQ(store.GetInt("c"), 3);
    // The order matters: the pending clear must remove the old rows without taking "after", which
    // is set later, along with them.
    store.DeleteAll();
    store.SetInt("after", 4);
    ASSERT_TRUE(store.Save());
  }
  PreferencesStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.Keys(), std::vector<std::string>{"after"});
}

TEST_F(PreferencesStoreTest, SavedValueSurvivesAKilledProcess) {
  // The kill comes straight after Save returns, with no Close and no destructor, so the values
  // must already be recoverable from disk by then.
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
    // From here on the changes live in memory only. The kill discards them all, so the reopened
    // store has the 200 rows as saved, with k0 = 0 and k1 = 1.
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
  std::ofstream(dir_ / "file") << "in the way";
  PreferencesStore store;
  // A data folder that cannot be created (a file is in the way), and none at all.
  EXPECT_FALSE(store.Open(dir_ / "file" / "sub"));
  EXPECT_FALSE(store.Open(fs::path()));
  EXPECT_FALSE(store.IsOpen());
  store.SetInt("x", 1);
  EXPECT_EQ(store.GetInt("x"), 1);
  // With no usable data folder the store runs from memory alone, and Save reports success. This
  // differs from a store that knows its file but cannot write it, where Save returns false.
  EXPECT_TRUE(store.Save());
  EXPECT_GE(log.Count(LogLevel::Error), 2);
}

// Reads in binary mode, so that a damaged file and its renamed copy can be compared byte for byte.
std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lists the files set aside in dir, which must exist. SQLite's -wal and -shm companions are
// skipped, so one broken store counts once even if its companions were renamed with it.
std::vector<fs::path> BrokenCopies(const fs::path& dir) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("prefs.sqlite3.broken-") &&
        !entry.path().string().ends_with("-wal") && !entry.path().string().ends_with("-shm"))
      found.push_back(entry.path());
  return found;
}

// A file that is no store of ours is kept aside, never deleted, and a fresh store starts.
TEST_F(PreferencesStoreTest, UnusableFileIsRenamedAsideAndAFreshStoreStarts) {
  // One way to ruin a store; spoil receives the path of a file that does not exist yet, in an
  // empty folder.
  struct Case {
    const char* name;
    std::function<void(const fs::path& file)> spoil;
  };
  // Writes 300 values of 200 characters, 60,000 bytes in all, so that the file spans many pages
  // and the later damage hits real content. The store is closed on return, before the file is
  // altered.
  const auto saveSome = [](const fs::path& file) {
    PreferencesStore store;
    ASSERT_TRUE(store.OpenFile(file));
    for (int i = 0; i < 300; ++i) store.SetString("key" + std::to_string(i), std::string(200, 'a' + i % 26));
    ASSERT_TRUE(store.Save());
  };
  const Case cases[] = {
      {"text over the whole file",
       [](const fs::path& file) {
         std::ofstream(file) << "this is not a database, but it is long enough to look like a file header........";
       }},
      {"a store cut in half",
       [&](const fs::path& file) {
         saveSome(file);
         // Without this, SQLite could bring lost pages back from a write-ahead log that was left
         // behind.
         fs::remove(fs::path(file.string() + "-wal"));
         fs::resize_file(file, fs::file_size(file) / 2);
       }},
      {"a store with its pages overwritten",
       [&](const fs::path& file) {
         saveSome(file);
         // Opening for both reading and writing keeps the existing bytes; output mode alone would
         // empty the file first.
         std::fstream stream(file, std::ios::in | std::ios::out | std::ios::binary);
         // Starts at byte 4106 and runs to 12106. With 4096-byte pages the first page and its file
         // header stay intact, so checking the header alone would not reveal the damage.
         stream.seekp(4096 + 10);
         stream << std::string(8000, '\x5a');
       }},
      {"another schema of the prefs table",
       [](const fs::path& file) {
         ASSERT_TRUE(PreferencesStore::ExecuteForTesting(file, "CREATE TABLE prefs (name TEXT, score REAL)"));
       }},
      {"another program's database",
       [](const fs::path& file) { ASSERT_TRUE(PreferencesStore::ExecuteForTesting(file, "CREATE TABLE photos (id)")); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const fs::path file = dir_ / PreferencesStore::kFileName;
    c.spoil(file);
    // Taken after the damage and before Open, since Open renames the file and starts a new one
    // under the same name.
    const std::string before = ReadAll(file);
    testing::LogCapture log;
    PreferencesStore store;
    EXPECT_TRUE(store.Open(dir_));
    EXPECT_TRUE(store.IsOpen());
    EXPECT_EQ(store.Count(), 0u);
    const auto aside = BrokenCopies(dir_);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(ReadAll(aside.front()) == before) << "the copy holds the file as it was";
    EXPECT_TRUE(log.Contains(file.string())) << "the warning names the store";
    EXPECT_TRUE(log.Contains(aside.front().string())) << "the warning names the copy";
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    store.SetInt("fresh", 7);
    ASSERT_TRUE(store.Save());
    store.Close();
    EXPECT_EQ(PreferencesStore::CheckFileIntegrity(file), "ok");
    ASSERT_TRUE(store.Open(dir_));
    EXPECT_EQ(store.GetInt("fresh"), 7);
    // Opening the healthy replacement must not set anything aside again.
    EXPECT_EQ(BrokenCopies(dir_).size(), 1u);
  }
}

// Rows whose value does not fit their kind read as the default, with a warning naming the key;
// the other rows load.
TEST_F(PreferencesStoreTest, RowsOfTheWrongKindReadAsDefaults) {
  using Raw = PreferencesStore::RawValue;
  const fs::path file = dir_ / PreferencesStore::kFileName;
  {
    // Creates the table through the store itself, so the raw rows below go into a valid schema
    // beside three good ones.
    PreferencesStore store;
    ASSERT_TRUE(store.Open(dir_));
    store.SetInt("good int", 5);
    store.SetFloat("good float", 1.5f);
    store.SetString("good text", "ok");
    ASSERT_TRUE(store.Save());
  }
  // A row written past the typed setters. In the table below kind 1 is an integer, 2 a float and 3
  // text, and the value carries its own storage type, which need not agree with the kind.
  struct Row {
    const char* key;
    int kind;
    Raw value;
  };
  const Row rows[] = {
      {"text as int", 1, {Raw::Type::Text, 0, 0, "12"}},
      {"blob as int", 1, {Raw::Type::Blob, 0, 0, std::string("\x01\x02", 2)}},
      {"real as int", 1, {Raw::Type::Real, 0, 2.5}},
      {"int over 32 bits", 1, {Raw::Type::Integer, std::int64_t{1} << 40}},
      {"int under 32 bits", 1, {Raw::Type::Integer, -(std::int64_t{1} << 40)}},
      {"text as float", 2, {Raw::Type::Text, 0, 0, "1.5"}},
      {"blob as text", 3, {Raw::Type::Blob, 0, 0, "abc"}},
      {"null as text", 3, {}},
      {"unknown kind", 9, {Raw::Type::Integer, 3}},
  };
  for (const auto& row : rows) ASSERT_TRUE(PreferencesStore::WriteRawRowForTesting(file, row.key, row.kind, row.value));
  testing::LogCapture log;
  PreferencesStore store;
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("good int"), 5);
  EXPECT_EQ(store.GetFloat("good float"), 1.5f);
  EXPECT_EQ(store.GetString("good text"), "ok");
  for (const auto& row : rows) {
    // Bad rows are dropped while loading, so the key is absent altogether and the caller's default
    // comes back.
    EXPECT_FALSE(store.HasKey(row.key)) << row.key;
    EXPECT_EQ(store.GetInt(row.key, -1), -1) << row.key;
    EXPECT_TRUE(log.Contains("key '" + std::string(row.key) + "'")) << row.key;
  }
  // Bad rows alone do not make the file unusable, so it stays in place.
  EXPECT_TRUE(BrokenCopies(dir_).empty());
}

TEST_F(PreferencesStoreTest, ReadingAKeyAsAnotherKindWarnsOnceNamingTheKey) {
  testing::LogCapture log;
  PreferencesStore store;
  store.SetString("coins", "many");
  EXPECT_EQ(store.GetInt("coins", 3), 3);
  EXPECT_EQ(store.GetInt("coins", 3), 3);
  EXPECT_EQ(store.GetFloat("coins", 2.0f), 2.0f);
  EXPECT_TRUE(log.Contains("key 'coins' does not hold an integer"));
  // Three mismatched reads, two as integer and one as float, give one warning: the limit is per
  // key, not per requested kind.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// A store that cannot be written is warned about once; the game plays on from memory and every
// save tries again, reporting failure until one succeeds.
TEST_F(PreferencesStoreTest, UnwritableStoreWarnsOnceAndRetriesAtEverySave) {
  const fs::path file = dir_ / PreferencesStore::kFileName;
  fs::create_directories(file / "in the way");  // the store's name is taken by a folder
  testing::LogCapture log;
  PreferencesStore store;
  EXPECT_FALSE(store.Open(dir_));
  // The store remembers the path after the failed Open, which lets a later Save try it again.
  EXPECT_TRUE(store.IsWaitingForFile());
  EXPECT_EQ(store.GetFilePath(), file);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("cannot write '" + file.string() + "'"));
  store.SetInt("progress", 1);
  EXPECT_FALSE(store.Save());
  store.SetInt("progress", 2);
  EXPECT_FALSE(store.Save());
  EXPECT_EQ(store.GetInt("progress"), 2);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << "warned once";
  // A failed Save keeps the changes pending, so the next one that succeeds still has them to
  // write.
  EXPECT_TRUE(store.HasUnsavedChanges());

  // Frees the name. The next Save then opens the file itself, with no new call to Open, and writes
  // the latest value, 2.
  fs::remove_all(file);
  EXPECT_TRUE(store.Save());
  EXPECT_TRUE(store.IsOpen());
  EXPECT_FALSE(store.HasUnsavedChanges());
  EXPECT_TRUE(log.Contains("saved to '" + file.string() + "' again"));
  store.Close();
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_EQ(store.GetInt("progress"), 2);
}

TEST_F(PreferencesStoreTest, OpenReplacesTheContents) {
  PreferencesStore store;
  store.SetInt("memory", 1);
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_FALSE(store.HasKey("memory"));
  store.SetInt("unsaved", 1);
  store.Close();
  // Close empties memory and does not save, so "unsaved" is gone after the next Open as well.
  EXPECT_EQ(store.Count(), 0u);
  ASSERT_TRUE(store.Open(dir_));
  EXPECT_FALSE(store.HasKey("unsaved"));
}

TEST(DataDirectoryTest, ResolvesCommandLineThenXdgThenHome) {
  // Copies the text, because a later setenv may invalidate the pointer from getenv. An unset
  // variable becomes nullopt, which keeps it distinct from one set to empty text.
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
  // The environment belongs to the whole process, so both variables are put back at the end for
  // the tests that follow.
  const auto xdg = saveEnv("XDG_DATA_HOME");
  const auto home = saveEnv("HOME");
  ::setenv("XDG_DATA_HOME", "/data/xdg", 1);
  ::setenv("HOME", "/home/player", 1);
  // A folder given on the command line is used as it stands, while the XDG and HOME defaults get
  // the application's own subfolder.
  EXPECT_EQ(ResolveDataDirectory("/tmp/given"), fs::path("/tmp/given"));
  EXPECT_EQ(ResolveDataDirectory(""), fs::path("/data/xdg/quillmoor"));
  ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
  // A relative XDG_DATA_HOME counts as unset, so the HOME default applies.
  EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/quillmoor"));
  ::unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(DefaultDataDirectory(), fs::path("/home/player/.local/share/quillmoor"));
  restoreEnv("XDG_DATA_HOME", xdg);
  restoreEnv("HOME", home);
}

}  // namespace
}  // namespace quillmoor::engine
