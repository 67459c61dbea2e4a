#pragma once
// The engine's preferences store: int (32-bit), float and string values by key.
//
// Every read is served from an in-memory map. Writes stay in memory until Save(), which commits
// every change since the last Save to one SQLite file in a single transaction (WAL journal,
// synchronous=FULL): after a crash the file holds either the whole save or none of it. A store
// that was never opened on a file lives in memory only. Storage failures are written to the
// engine log and never thrown. Safe to call from any thread (one lock).
//
// The player's progress is never silently lost:
// - a file that is not a database, is damaged or holds another schema is renamed aside
//   (prefs.sqlite3.broken-<UTC date>, never deleted) and a fresh store is started, with a
//   warning naming both files;
// - a row whose value does not fit its kind (a blob, text where a number belongs, an integer
//   outside 32 bits) is left out with a warning naming the key, so it reads as the default;
// - a file that cannot be written (read-only folder, full disk, locked by another process) is
//   warned about once; the store keeps its values in memory (read from the file when that is
//   possible) and tries the file again at every Save, which returns false until it succeeds.
//
// The application opens the process-wide store once at start-up:
//   engine::PreferencesStore::Instance().Open(engine::ResolveDataDirectory(commandLine.dataDir));

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <variant>
#include <vector>

namespace quillmoor::engine {

enum class PreferenceKind { None = 0, Int = 1, Float = 2, String = 3 };

// The saved-state folder: `commandLineDataDir` when given, else DefaultDataDirectory().
std::filesystem::path ResolveDataDirectory(std::string_view commandLineDataDir);
// $XDG_DATA_HOME/quillmoor (an absolute XDG_DATA_HOME only), else ~/.local/share/quillmoor;
// empty when no home folder is known.
std::filesystem::path DefaultDataDirectory();

class PreferencesStore {
 public:
  static constexpr const char* kFileName = "prefs.sqlite3";

  PreferencesStore();
  ~PreferencesStore();  // does not save
  PreferencesStore(const PreferencesStore&) = delete;
  PreferencesStore& operator=(const PreferencesStore&) = delete;

  // The store the game's typed preferences use.
  static PreferencesStore& Instance();

  // Opens <dataDirectory>/prefs.sqlite3 (creating the folder and the file when missing) and loads
  // every row, replacing what the store held. On failure the error is logged, the store is left
  // empty and in memory only, and false is returned.
  bool Open(const std::filesystem::path& dataDirectory);
  // The same with the file named directly.
  bool OpenFile(const std::filesystem::path& file);
  // Closes the file without saving and empties the store (back to a fresh in-memory store).
  void Close();
  bool IsOpen() const;
  // The store's file (also while it cannot be written and Save retries it); empty when in
  // memory only.
  std::filesystem::path GetFilePath() const;
  // True while the file could not be opened for writing and Save retries it.
  bool IsWaitingForFile() const;

  // "ok" when SQLite's integrity check passes on `file`, else its findings (or the open error).
  static std::string CheckFileIntegrity(const std::filesystem::path& file);

  // Tests of damaged stores: writes one row of `file` as given, kind and value unchecked (a
  // blob, a text where a number belongs). The store's table must exist (Open and Save once).
  struct RawValue {
    enum class Type { Null, Integer, Real, Text, Blob } type = Type::Null;
    std::int64_t integer = 0;
    double real = 0;
    std::string bytes;
  };
  static bool WriteRawRowForTesting(const std::filesystem::path& file, std::string_view key, int kind,
                                    const RawValue& value);
  // Tests: runs fixed SQL of the test on `file` (created when missing), e.g. to make a database
  // of another schema. Never for outside input.
  static bool ExecuteForTesting(const std::filesystem::path& file, const char* sql);

  void SetInt(std::string_view key, std::int32_t value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);
  // A missing key, or a key holding another kind, gives the default (a key read as another
  // kind than it holds is warned about once).
  std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
  PreferenceKind GetKind(std::string_view key) const;

  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();
  std::size_t Count() const;
  std::vector<std::string> Keys() const;

  // Writes every change since the last Save in one transaction. True when the file now matches
  // the memory (or there is no file); on failure nothing of this save is on disk, the error is
  // logged, the changes stay pending for the next Save, and false is returned.
  bool Save();
  bool HasUnsavedChanges() const;

 private:
  struct Database;
  using Value = std::variant<std::int32_t, float, std::string>;
  struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;
  using KeySet = std::unordered_set<std::string, KeyHash, std::equal_to<>>;

  enum class OpenOutcome { Opened, Broken, Unwritable };

  void Set(std::string_view key, Value value);
  void MarkDirty(std::string_view key);
  bool OpenLocked(const std::filesystem::path& file);
  OpenOutcome TryOpen(const std::filesystem::path& file, Map& loaded, std::unique_ptr<Database>& database,
                      std::string& reason);
  bool ReopenForSaveLocked();
  void WarnSaveFailed(const char* cause);
  void WarnKind(std::string_view key, const char* wanted) const;
  void CloseLocked();

  mutable std::mutex mutex_;
  Map values_;
  KeySet dirty_;
  bool clear_all_ = false;
  std::unique_ptr<Database> database_;
  // The file Save retries while it cannot be written.
  std::filesystem::path pending_file_;
  // A failure to write was warned about since the last successful save.
  bool warned_unwritable_ = false;
  mutable KeySet warned_kinds_;
};

}  // namespace quillmoor::engine
