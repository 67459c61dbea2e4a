/*
 * Keeps typed key-value settings in memory and saves them to an SQLite file. Opening loads the
 * fitting rows into `values_`; getters and setters work on that map alone, while `dirty_` and
 * `clear_all_` record what the next Save has to write in one transaction. A file that cannot be
 * written leaves its path in `pending_file_`, and Save then tries to open it again; a damaged or
 * foreign file is renamed and replaced by a new one. Public methods that touch this state take
 * `mutex_`, and those ending in Locked expect it to be held already.
 */
#include "engine/storage/preferences_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace quillmoor::engine {
namespace {

// `value` has no declared type, so SQLite keeps the bound type as it is and ReadRows can compare
// it with `kind`. SchemaProblem compares the column names and their order with a fixed text;
// changing them here alone would make the store reject its own files.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";

std::string PathText(const std::filesystem::path& path) { return path.string(); }

// Finalizes a statement when it goes out of scope.
struct Statement {
  sqlite3_stmt* handle = nullptr;
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(handle); }
};

bool Execute(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

// Codes that say the file itself is no store of ours (as opposed to one we cannot write now).
bool IsBrokenFileCode(int code) {
  // Extended codes carry the primary code in the low byte: 267 & 0xff is 11, SQLITE_CORRUPT.
  const int primary = code & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

// Empty when the file is a sound store (or a new one); else what is wrong. A text starting with
// "cannot" means the check itself could not run.
std::string SchemaProblem(sqlite3* db) {
  Statement check;
  if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &check.handle, nullptr) != SQLITE_OK)
    return std::string("cannot check: ") + sqlite3_errmsg(db);
  const int step = sqlite3_step(check.handle);
  if (step != SQLITE_ROW) return IsBrokenFileCode(step) ? "damaged file" : std::string("cannot check: ") + sqlite3_errmsg(db);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
  if (verdict == nullptr || std::string_view(verdict) != "ok")
    return std::string("damaged file: ") + (verdict != nullptr ? verdict : "?");

  Statement tables;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &tables.handle, nullptr) !=
      SQLITE_OK)
    return IsBrokenFileCode(sqlite3_errcode(db)) ? "damaged file" : std::string("cannot check: ") + sqlite3_errmsg(db);
  bool hasPrefs = false;
  // One table of another name is enough to reject the file, so a second table in the store would
  // need this loop changed.
  while (sqlite3_step(tables.handle) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(tables.handle, 0));
    if (name != nullptr && std::string_view(name) == "prefs") {
      hasPrefs = true;
    } else {
      return std::string("another schema: table '") + (name != nullptr ? name : "") + "'";
    }
  }
  if (!hasPrefs) return {};
  Statement columns;
  if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &columns.handle, nullptr) != SQLITE_OK)
    return std::string("cannot check: ") + sqlite3_errmsg(db);
  std::string names;
  // Column 1 of table_info is the name, and rows come in table order, so a fitting table gives
  // exactly "key,kind,value". Types are not compared.
  while (sqlite3_step(columns.handle) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(columns.handle, 1));
    names += std::string(names.empty() ? "" : ",") + (name != nullptr ? name : "");
  }
  if (names != "key,kind,value") return "another schema: prefs(" + names + ")";
  return {};
}

// <file>.broken-<UTC date>, unused so far; the journal files go along. Empty when it fails.
std::filesystem::path MoveAside(const std::filesystem::path& file) {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &utc);
  std::filesystem::path aside = PathText(file) + ".broken-" + stamp;
  std::error_code error;
  for (int n = 2; std::filesystem::exists(aside, error) && n < 1000; ++n)
    aside = PathText(file) + ".broken-" + stamp + "-" + std::to_string(n);
  std::filesystem::rename(file, aside, error);
  if (error) return {};
  // SQLite finds these files by the database's name. Left behind, an old -wal would sit beside the
  // fresh store, and the file set aside would lack commits still in it. A failure here is ignored,
  // as the main file has already moved.
  for (const char* suffix : {"-wal", "-shm"}) {
    const std::filesystem::path side = PathText(file) + suffix;
    if (std::filesystem::exists(side, error)) std::filesystem::rename(side, PathText(aside) + suffix, error);
  }
  return aside;
}

// Reads every row whose value fits its kind; the others are left out with a warning, so they
// read as their defaults.
template <class Rows>
bool ReadRows(sqlite3* db, const std::filesystem::path& file, Rows& loaded) {
  Statement select;
  if (sqlite3_prepare_v2(db, "SELECT key, kind, value FROM prefs", -1, &select.handle, nullptr) != SQLITE_OK) return false;
  int step = SQLITE_ROW;
  while ((step = sqlite3_step(select.handle)) == SQLITE_ROW) {
    sqlite3_stmt* row = select.handle;
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
    // The byte count keeps a key with an embedded zero byte whole; it is asked for after the text,
    // so it counts the UTF-8 form.
    std::string key(keyText != nullptr ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
    // Taken before the value is read, because SQLite leaves the type undefined after a conversion.
    const int type = sqlite3_column_type(row, 2);
    const char* problem = nullptr;
    switch (static_cast<PreferenceKind>(sqlite3_column_int(row, 1))) {
      case PreferenceKind::Int: {
        // Read as 64 bits so that 2147483648, one above the 32-bit maximum, is reported and left
        // out instead of wrapping.
        const sqlite3_int64 number = sqlite3_column_int64(row, 2);
        if (type != SQLITE_INTEGER)
          problem = "a value that is not an integer";
        else if (number < std::numeric_limits<std::int32_t>::min() || number > std::numeric_limits<std::int32_t>::max())
          problem = "an integer outside 32 bits";
        else
          loaded[std::move(key)] = (static_cast<std::int32_t>(number));
        break;
      }
      case PreferenceKind::Float:
        // SQLite keeps a NaN as NULL.
        if (type == SQLITE_NULL)
          loaded[std::move(key)] = (std::numeric_limits<float>::quiet_NaN());
        else if (type == SQLITE_FLOAT || type == SQLITE_INTEGER)
          loaded[std::move(key)] = (static_cast<float>(sqlite3_column_double(row, 2)));
        else
          problem = "a value that is not a number";
        break;
      case PreferenceKind::String:
        if (type == SQLITE_TEXT) {
          const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
          loaded[std::move(key)] = (std::string(text != nullptr ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 2))));
        } else {
          problem = "a value that is not a text";
        }
        break;
      default: problem = "an unknown kind"; break;
    }
    // The branches that move `key` away set no problem, so it is still whole for this message.
    if (problem != nullptr)
      LogWarning(Format("Preferences store: key '{0}' in '{1}' holds {2}; it reads as its default", key, PathText(file),
                        problem));
  }
  return step == SQLITE_DONE;
}

// Last resort when the file cannot be opened for writing: it creates nothing, sets a half-second
// lock timeout and reads rows after the schema has passed.
template <class Rows>
bool ReadRowsReadOnly(const std::filesystem::path& file, Rows& loaded) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) return false;
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(PathText(file).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
            SQLITE_OK;
  if (ok) {
    sqlite3_busy_timeout(db, 500);
    ok = SchemaProblem(db).empty() && ReadRows(db, file, loaded);
  }
  sqlite3_close_v2(db);
  return ok;
}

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

  // Statements go first: sqlite3_close_v2 would otherwise put off the real close until they are
  // finalized, and MoveAside counts on a closed file.
  ~Database() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    sqlite3_close_v2(db);
  }
};

std::filesystem::path DefaultDataDirectory() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') {
    const std::filesystem::path base(xdg);
    // A relative value such as "data" is ignored and the home folder is used instead.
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

// On either failure the earlier store is closed as well, so its values are gone and later saves
// have no file to try. Takes no lock itself, as Close and OpenFile lock `mutex_` on their own.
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
  // Unsaved changes of the store open so far are dropped, not written.
  CloseLocked();
  return OpenLocked(file);
}

// Tries the file once, and once more after moving a broken one aside. Members change only when the
// outcome is known, so a failed attempt leaves no half-built connection in `database_`. Returns
// true just when the file is open for writing.
bool PreferencesStore::OpenLocked(const std::filesystem::path& file) {
  Map loaded;
  std::unique_ptr<Database> database;
  std::string reason;
  OpenOutcome outcome = TryOpen(file, loaded, database, reason);
  if (outcome == OpenOutcome::Broken) {
    // The connection must be closed before the rename, or SQLite would still hold the files being
    // moved.
    database.reset();
    const std::filesystem::path aside = MoveAside(file);
    if (aside.empty()) {
      LogError(Format("Preferences store: '{0}' is unusable ({1}) and cannot be moved aside; values are kept in memory "
                      "only",
                      PathText(file), reason));
      // `pending_file_` is still empty from CloseLocked, so Save will not try this file again.
      return false;
    }
    LogWarning(Format("Preferences store: '{0}' is unusable ({1}); it was kept as '{2}' and a fresh store was started",
                      PathText(file), reason, PathText(aside)));
    // A read that broke off midway may have left rows of the broken file here.
    loaded.clear();
    outcome = TryOpen(file, loaded, database, reason);
  }
  if (outcome != OpenOutcome::Opened) {
    // Play on from memory: what can be read is read, and every Save tries the file again.
    database.reset();
    Map readable;
    if (ReadRowsReadOnly(file, readable)) loaded = std::move(readable);
    LogWarning(Format("Preferences store: cannot write '{0}' ({1}); the game plays on from memory and tries again at "
                      "each save",
                      PathText(file), reason));
    values_ = std::move(loaded);
    dirty_.clear();
    clear_all_ = false;
    // A path here without a `database_` is what makes Save call ReopenForSaveLocked.
    pending_file_ = file;
    warned_unwritable_ = true;
    return false;
  }
  values_ = std::move(loaded);
  dirty_.clear();
  clear_all_ = false;
  database_ = std::move(database);
  pending_file_.clear();
  warned_unwritable_ = false;
  return true;
}

// Fills `loaded` and `database` through its parameters and changes no member, so both opening and
// reopening can use it. `database` is set on failure too; callers have to reset it before they
// move the file.
PreferencesStore::OpenOutcome PreferencesStore::TryOpen(const std::filesystem::path& file, Map& loaded,
                                                        std::unique_ptr<Database>& database, std::string& reason) {
  database = std::make_unique<Database>();
  database->file = file;
  const auto fail = [&](sqlite3* db) {
    // SQLite keeps the code of the latest call on the connection, so `fail` has to run before
    // another call is made on it. No handle at all means memory ran out.
    const int code = db != nullptr ? sqlite3_errcode(db) : SQLITE_NOMEM;
    reason = db != nullptr ? sqlite3_errmsg(db) : "out of memory";
    return IsBrokenFileCode(code) ? OpenOutcome::Broken : OpenOutcome::Unwritable;
  };
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(PathText(file).c_str(), &database->db, flags, nullptr) != SQLITE_OK) return fail(database->db);
  sqlite3* db = database->db;
  sqlite3_busy_timeout(db, 2000);
  // Checked before anything writes to the file, so a file set aside is kept as it was found.
  if (std::string problem = SchemaProblem(db); !problem.empty()) {
    // The check could not run, so the error code decides between broken and unwritable. The texts
    // of SchemaProblem that begin with this word are part of that contract.
    if (problem.starts_with("cannot")) return fail(db);
    reason = problem;
    return OpenOutcome::Broken;
  }
  // Another copy of the game may hold the file; WAL keeps its readers and our commits apart.
  if (!Execute(db, "PRAGMA journal_mode=WAL") || !Execute(db, "PRAGMA synchronous=FULL")) return fail(db);
  // Must come before the prepares below, since SQLite looks table names up while preparing.
  if (!Execute(db, kSchema)) return fail(db);
  if (sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                         &database->upsert, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "DELETE FROM prefs WHERE key = ?1", -1, &database->remove, nullptr) != SQLITE_OK)
    return fail(db);
  if (!ReadRows(db, file, loaded)) return fail(db);
  return OpenOutcome::Opened;
}

// `values_` stays the truth: the rows read from the file go into `unused`, and Save writes the
// dirty keys over them. Rows in the file under other keys stay as they are, unless `clear_all_` is
// set.
bool PreferencesStore::ReopenForSaveLocked() {
  Map unused;
  std::unique_ptr<Database> database;
  std::string reason;
  OpenOutcome outcome = TryOpen(pending_file_, unused, database, reason);
  if (outcome == OpenOutcome::Broken) {
    database.reset();
    const std::filesystem::path aside = MoveAside(pending_file_);
    if (!aside.empty()) {
      LogWarning(Format("Preferences store: '{0}' is unusable ({1}); it was kept as '{2}' and a fresh store was started",
                        PathText(pending_file_), reason, PathText(aside)));
      outcome = TryOpen(pending_file_, unused, database, reason);
      // The fresh file gets everything the memory holds.
      for (const auto& entry : values_) MarkDirty(entry.first);
    }
  }
  if (outcome != OpenOutcome::Opened) {
    if (!warned_unwritable_) {
      LogWarning(Format("Preferences store: cannot write '{0}' ({1}); the game plays on from memory and tries again at "
                        "each save",
                        PathText(pending_file_), reason));
      warned_unwritable_ = true;
    }
    return false;
  }
  // `warned_unwritable_` is left set, so a successful Save reports that saving works again.
  database_ = std::move(database);
  pending_file_.clear();
  return true;
}

void PreferencesStore::Close() {
  std::lock_guard lock(mutex_);
  CloseLocked();
}

// Writes nothing, so callers who want to keep changes have to Save first. Forgetting
// `warned_kinds_` lets the next store warn about the same keys anew.
void PreferencesStore::CloseLocked() {
  database_.reset();
  pending_file_.clear();
  warned_unwritable_ = false;
  warned_kinds_.clear();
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
  return database_ ? database_->file : pending_file_;
}

bool PreferencesStore::IsWaitingForFile() const {
  std::lock_guard lock(mutex_);
  return !database_ && !pending_file_.empty();
}

// Uses its own read-only connection and no member, so it needs no lock. Returns "ok" for a sound
// file, the problems found one per line, or a text starting with "cannot".
std::string PreferencesStore::CheckFileIntegrity(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string verdict;
  if (sqlite3_open_v2(PathText(file).c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    verdict = std::string("cannot open: ") + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
  } else {
    Statement check;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check.handle, nullptr) != SQLITE_OK) {
      verdict = std::string("cannot check: ") + sqlite3_errmsg(db);
    } else {
      while (sqlite3_step(check.handle) == SQLITE_ROW) {
        const auto* line = reinterpret_cast<const char*>(sqlite3_column_text(check.handle, 0));
        verdict += std::string(verdict.empty() ? "" : "\n") + (line != nullptr ? line : "");
      }
      // integrity_check gives at least one row, so none means the step failed.
      if (verdict.empty()) verdict = std::string("cannot check: ") + sqlite3_errmsg(db);
    }
  }
  sqlite3_close_v2(db);
  return verdict;
}

// Neither `kind` nor the value is checked, so it can write rows ReadRows leaves out, such as a
// text under the integer kind. Without the create flag a missing file gives false.
bool PreferencesStore::WriteRawRowForTesting(const std::filesystem::path& file, std::string_view key, int kind,
                                             const RawValue& value) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(PathText(file).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
  if (ok) {
    Statement insert;
    ok = sqlite3_prepare_v2(db, "INSERT OR REPLACE INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)", -1,
                            &insert.handle, nullptr) == SQLITE_OK &&
         sqlite3_bind_text(insert.handle, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT) == SQLITE_OK &&
         sqlite3_bind_int(insert.handle, 2, kind) == SQLITE_OK;
    const int size = static_cast<int>(value.bytes.size());
    switch (value.type) {
      case RawValue::Type::Null: ok = ok && sqlite3_bind_null(insert.handle, 3) == SQLITE_OK; break;
      case RawValue::Type::Integer: ok = ok && sqlite3_bind_int64(insert.handle, 3, value.integer) == SQLITE_OK; break;
      case RawValue::Type::Real: ok = ok && sqlite3_bind_double(insert.handle, 3, value.real) == SQLITE_OK; break;
      case RawValue::Type::Text:
        ok = ok && sqlite3_bind_text(insert.handle, 3, value.bytes.data(), size, SQLITE_TRANSIENT) == SQLITE_OK;
        break;
      case RawValue::Type::Blob:
        ok = ok && sqlite3_bind_blob(insert.handle, 3, value.bytes.data(), size, SQLITE_TRANSIENT) == SQLITE_OK;
        break;
    }
    ok = ok && sqlite3_step(insert.handle) == SQLITE_DONE;
  }
  sqlite3_close_v2(db);
  return ok;
}

bool PreferencesStore::ExecuteForTesting(const std::filesystem::path& file, const char* sql) {
  sqlite3* db = nullptr;
  const bool ok = sqlite3_open_v2(PathText(file).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) ==
                      SQLITE_OK &&
                  Execute(db, sql);
  sqlite3_close_v2(db);
  return ok;
}

void PreferencesStore::WarnKind(std::string_view key, const char* wanted) const {
  // Once per key, whatever kind is asked for, so a getter called each frame does not fill the log.
  // The getters hold `mutex_` here.
  if (warned_kinds_.find(key) != warned_kinds_.end()) return;
  warned_kinds_.emplace(key);
  LogWarning(Format("Preferences store: key '{0}' does not hold {1}; it reads as its default", std::string(key), wanted));
}

// Replaces the old kind along with the value. The key is marked even when the value is the same as
// before, so the next Save writes it.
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

// Keeps the key without its value; Save looks the value up, so ten changes to one key cost one
// row.
void PreferencesStore::MarkDirty(std::string_view key) {
  if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void PreferencesStore::SetInt(std::string_view key, std::int32_t value) { Set(key, value); }
void PreferencesStore::SetFloat(std::string_view key, float value) { Set(key, value); }
void PreferencesStore::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

// Kinds are not converted: after SetFloat("a", 2.0f), GetInt("a", 5) warns and returns 5, and the
// stored value stays.
std::int32_t PreferencesStore::GetInt(std::string_view key, std::int32_t defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const auto* value = std::get_if<std::int32_t>(&found->second);
  if (value == nullptr) WarnKind(key, "an integer");
  return value != nullptr ? *value : defaultValue;
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return defaultValue;
  const auto* value = std::get_if<float>(&found->second);
  if (value == nullptr) WarnKind(key, "a number");
  return value != nullptr ? *value : defaultValue;
}

std::string PreferencesStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found != values_.end()) {
    if (const auto* value = std::get_if<std::string>(&found->second)) return *value;
    WarnKind(key, "a text");
  }
  return std::string(defaultValue);
}

PreferenceKind PreferencesStore::GetKind(std::string_view key) const {
  std::lock_guard lock(mutex_);
  const auto found = values_.find(key);
  if (found == values_.end()) return PreferenceKind::None;
  // The variant's alternatives have to follow the enum's numbering from 1. Save writes the same
  // index + 1 to the file, so reordering them would misread existing rows.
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
  // A dirty key without a value is how Save knows to delete the row.
  MarkDirty(key);
}

void PreferencesStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  // Earlier marks are covered by the full delete. After DeleteAll and SetInt("a", 1), Save empties
  // the table and then writes one row.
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

void PreferencesStore::WarnSaveFailed(const char* cause) {
  // Once until a save succeeds again: a full disk would otherwise fill the log at every save point.
  if (warned_unwritable_) return;
  warned_unwritable_ = true;
  LogWarning(Format("Preferences store: cannot save to '{0}': {1}; the game plays on from memory and tries again at each "
                    "save",
                    PathText(database_->file), cause));
}

// Returns true when nothing is left to write. On failure the marks stay, so the next call tries
// the same changes again.
bool PreferencesStore::Save() {
  std::lock_guard lock(mutex_);
  if (!clear_all_ && dirty_.empty()) return true;
  if (!database_) {
    if (!pending_file_.empty()) {
      if (!ReopenForSaveLocked()) return false;
    } else {
      // Without a file there is nothing to write to: the values stay in memory, the marks are
      // dropped and the call counts as a success.
      dirty_.clear();
      clear_all_ = false;
      return true;
    }
  }
  sqlite3* db = database_->db;
  // Takes the write lock at once, so another process holding it shows up here, after the busy
  // timeout, before a row has changed.
  if (!Execute(db, "BEGIN IMMEDIATE")) {
    WarnSaveFailed(sqlite3_errmsg(db));
    return false;
  }
  // The full delete comes first, or it would remove the rows written below.
  bool ok = !clear_all_ || Execute(db, "DELETE FROM prefs");
  for (auto key = dirty_.begin(); ok && key != dirty_.end(); ++key) {
    const auto found = values_.find(*key);
    sqlite3_stmt* statement = found == values_.end() ? database_->remove : database_->upsert;
    // A statement that has been stepped must be reset before it can be bound again.
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    ok = sqlite3_bind_text(statement, 1, key->data(), static_cast<int>(key->size()), SQLITE_TRANSIENT) == SQLITE_OK;
    if (ok && found != values_.end()) {
      const Value& value = found->second;
      ok = sqlite3_bind_int(statement, 2, static_cast<int>(value.index()) + 1) == SQLITE_OK;
      if (const auto* number = std::get_if<std::int32_t>(&value)) {
        ok = ok && sqlite3_bind_int(statement, 3, *number) == SQLITE_OK;
      } else if (const auto* real = std::get_if<float>(&value)) {
        // A NaN bound here comes back from ReadRows as a NaN, by way of the NULL it is stored as.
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
    // Logged before ROLLBACK, whose own result would replace the error text.
    WarnSaveFailed(sqlite3_errmsg(db));
    Execute(db, "ROLLBACK");
    return false;
  }
  dirty_.clear();
  clear_all_ = false;
  if (warned_unwritable_) LogInfo(Format("Preferences store: saved to '{0}' again", PathText(database_->file)));
  warned_unwritable_ = false;
  return true;
}

}  // namespace quillmoor::engine
