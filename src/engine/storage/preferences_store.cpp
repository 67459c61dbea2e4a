#include "engine/storage/preferences_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <limits>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace quillmoor::engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

std::string PathText(const std::filesystem::path& path) { return path.string(); }

void LogStorageError(std::string_view what, const std::filesystem::path& file, sqlite3* db) {
  LogError(Format("Preferences store: {0} '{1}': {2}", what, PathText(file),
                  db != nullptr ? sqlite3_errmsg(db) : "out of memory"));
}

// Finalizes a statement when it goes out of scope.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(handle); }
};

bool Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

std::filesystem::path HomeDirectory() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* result = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result != nullptr &&
      result->pw_dir != nullptr && *result->pw_dir != '\0') {
    return result->pw_dir;
  }
  return {};
}

}  // namespace

struct PreferencesStore::Database {
  sqlite3* db = nullptr;
  std::filesystem::path file;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* remove = nullptr;

  ~Database() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_close_v2(db);
  }
};

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    const std::filesystem::path base(xdg);
    if (base.is_absolute()) return base / "quillmoor";
  }
  const std::filesystem::path home = HomeDirectory();
  if (home.empty()) return {};
  return home / ".local" / "share" / "quillmoor";
}

std::filesystem::path ResolveDataDirectory(std::string_view commandLineDataDir) {
  if (!commandLineDataDir.empty()) return std::filesystem::path(commandLineDataDir);
  return DefaultDataDirectory();
}

PreferencesStore::PreferencesStore() = default;
PreferencesStore::~PreferencesStore() = default;

PreferencesStore& PreferencesStore::Instance() {
  static PreferencesStore store;
  return store;
}

bool PreferencesStore::Open(const std::filesystem::path& dataDirectory) {
  if (dataDirectory.empty()) {
    LogError("Preferences store: no data folder; values are kept in memory only");
    Close();
    return false;
  }
  std::error_code error;
  std::filesystem::create_directories(dataDirectory, error);
  if (error) {
    LogError(Format("Preferences store: cannot create the data folder '{0}': {1}", PathText(dataDirectory),
                    error.message()));
    Close();
    return false;
  }
  return OpenFile(dataDirectory / kFileName);
}

bool PreferencesStore::OpenFile(const std::filesystem::path& file) {
  std::lock_guard lock(mutex_);
  CloseLocked();
  if (!OpenLocked(file)) {
    CloseLocked();
    return false;
  }
  return true;
}

bool PreferencesStore::OpenLocked(const std::filesystem::path& file) {
  auto database = std::make_unique<Database>();
  database->file = file;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(PathText(file).c_str(), &database->db, flags, nullptr) != SQLITE_OK) {
    LogStorageError("cannot open", file, database->db);
    return false;
  }
  sqlite3* db = database->db;
  sqlite3_busy_timeout(db, 2000);
  // Another copy of the game may hold the file; WAL keeps its readers and our commits apart.
  if (!Execute(db, "PRAGMA journal_mode=WAL") || !Execute(db, "PRAGMA synchronous=FULL") || !Execute(db, kSchema)) {
    LogStorageError("cannot prepare", file, db);
    return false;
  }
  if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                         &database->upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &database->remove, nullptr) != SQLITE_OK) {
    LogStorageError("cannot prepare", file, db);
    return false;
  }

  Map loaded;
  Statement select;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select.handle, nullptr) != SQLITE_OK) {
    LogStorageError("cannot read", file, db);
    return false;
  }
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(select.handle)) == SQLITE_ROW) {
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 0));
    std::string key(keyText != nullptr ? keyText : "",
                    static_cast<std::size_t>(sqlite3_column_bytes(select.handle, 0)));
    switch (static_cast<PreferenceKind>(sqlite3_column_int(select.handle, 1))) {
      case PreferenceKind::Int:
        loaded[std::move(key)] = static_cast<std::int32_t>(sqlite3_column_int64(select.handle, 2));
        break;
      case PreferenceKind::Float:
        // SQLite keeps a NaN as NULL.
        loaded[std::move(key)] = sqlite3_column_type(select.handle, 2) == SQLITE_NULL
                                     ? std::numeric_limits<float>::quiet_NaN()
                                     : static_cast<float>(sqlite3_column_double(select.handle, 2));
        break;
      case PreferenceKind::String: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select.handle, 2));
        loaded[std::move(key)] =
            std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(select.handle, 2)));
        break;
      }
      default: LogWarning(Format("Preferences store: skipping key '{0}' of an unknown kind", key)); break;
    }
  }
  if (step != SQLITE_DONE) {
    LogStorageError("cannot read", file, db);
    return false;
  }
  values_ = std::move(loaded);
  dirty_.clear();
  clear_all_ = false;
  database_ = std::move(database);
  return true;
}

void PreferencesStore::Close() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

void PreferencesStore::CloseLocked() {
  database_.reset();
  values_.clear();
  dirty_.clear();
  clear_all_ = false;
}

bool PreferencesStore::IsOpen() const {
  std::lock_guard lock(mutex_);
  return database_ != nullptr;
}

std::filesystem::path PreferencesStore::GetFilePath() const {
  std::lock_guard lock(mutex_);
  return database_ ? database_->file : std::filesystem::path();
}

void PreferencesStore::Set(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  auto found = values_.find(key);
  if (found == values_.end()) {
    values_.emplace(std::string(key), std::move(value));
  } else {
    found->second = std::move(value);
  }
  MarkDirty(key);
}

void PreferencesStore::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferencesStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void PreferencesStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferencesStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const auto* value = std::get_if<std::int32_t>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const auto* value = std::get_if<float>(&found->second);
  return value != nullptr ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found != values_.end()) {
    if (const auto* value = std::get_if<std::string>(&found->second)) return *value;
  }
  return std::string(defaultValue);
}

PreferenceKind PreferencesStore::GetKind(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return PreferenceKind::None;
  return static_cast<PreferenceKind>(found->second.index() + 1);
}

bool PreferencesStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PreferencesStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return;
  values_.erase(found);
  MarkDirty(key);
}

void PreferencesStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  dirty_.clear();
  clear_all_ = true;
}

std::size_t PreferencesStore::Count() const {
  std::lock_guard lock(mutex_);
  return values_.size();
}

std::vector<std::string> PreferencesStore::Keys() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> keys;
  keys.reserve(values_.size());
  for (const auto& entry : values_) keys.push_back(entry.first);
  return keys;
}

bool PreferencesStore::HasUnsavedChanges() const {
  std::lock_guard lock(mutex_);
  return clear_all_ || !dirty_.empty();
}

bool PreferencesStore::Save() {
  std::lock_guard lock(mutex_);
  if (!clear_all_ && dirty_.empty()) return true;
  if (!database_) {
    dirty_.clear();
    clear_all_ = false;
    return true;
  }
  sqlite3* db = database_->db;
  if (!Execute(db, "BEGIN IMMEDIATE")) {
    LogStorageError("cannot save to", database_->file, db);
    return false;
  }
  bool ok = !clear_all_ || Execute(db, "DELETE FROM prefs");
  for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
    const auto found = values_.find(*key);
    sqlite3_stmt* statement = found == values_.end() ? database_->remove : database_->upsert;
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    ok = sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT) == SQLITE_OK;
    if (ok && found != values_.end()) {
      const Value& value = found->second;
      ok = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()) + 1) == SQLITE_OK;
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        ok = ok && sqlite3_bind_int(statement, 3, *number) == SQLITE_OK;
      } else if (const auto* real = std::get_if<float>(&value)) {
        ok = ok && sqlite3_bind_double(statement, 3, *real) == SQLITE_OK;
      } else {
        const auto& text = std::get<std::string>(value);
        ok = ok &&
             sqlite3_bind_text(statement, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) == SQLITE_OK;
      }
    }
    ok = ok && sqlite3_step(statement) == SQLITE_DONE;
    sqlite3_reset(statement);
  }
  ok = ok && Execute(db, "COMMIT");
  if (!ok) {
    LogStorageError("cannot save to", database_->file, db);
    Execute(db, "ROLLBACK");
    return false;
  }
  dirty_.clear();
  clear_all_ = false;
  return true;
}

}  // namespace quillmoor::engine
