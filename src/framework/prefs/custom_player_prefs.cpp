/*
 * Turns typed values into the integers, floats and strings that the preferences store holds, and
 * back again. Each call asks Store() for the current target, so a replacement set through
 * SetStore() takes effect from the next call. Setters write first and flush only through SaveIf(),
 * while readers answer missing or unreadable text with the caller's default.
 */
#include "framework/prefs/custom_player_prefs.h"

#include <atomic>
#include <charconv>
#include <cmath>

#include "engine/core/log.h"
#include "engine/storage/preferences_store.h"

namespace quillmoor::framework {
namespace {

// Null means the engine's own store. The pointer is not owned, so a replacement must outlive its
// use here or be unset with SetStore(nullptr).
std::atomic<engine::PreferencesStore*> g_store{nullptr};

std::string_view Trim(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

// The acquire load pairs with the release in SetStore(): whoever sees the new pointer also sees
// the store as it was set up before.
engine::PreferencesStore& CustomPlayerPrefs::Store() {
  engine::PreferencesStore* store = g_store.load(std::memory_order_acquire);
  return store != nullptr ? *store : engine::PreferencesStore::Instance();
}

void CustomPlayerPrefs::SetStore(engine::PreferencesStore* store) { g_store.store(store, std::memory_order_release); }

void CustomPlayerPrefs::SaveIf(bool flag) {
  if (flag) Save();
}

void CustomPlayerPrefs::SetBool(std::string_view key, bool value, bool isSaveImmediately) {
  Store().SetInt(key, value ? BOOL_TRUE_INT_VALUE : BOOL_FALSE_INT_VALUE);
  SaveIf(isSaveImmediately);
}

bool CustomPlayerPrefs::GetBool(std::string_view key) {
  return Store().GetInt(key, DEFAULT_INT_VALUE) == BOOL_TRUE_INT_VALUE;
}

// The default counts only when the key is absent. A stored 2 reads as false even with a default of
// true, since just 1 means true.
bool CustomPlayerPrefs::GetBool(std::string_view key, bool defaultValue) {
  return Store().GetInt(key, defaultValue ? BOOL_TRUE_INT_VALUE : BOOL_FALSE_INT_VALUE) == BOOL_TRUE_INT_VALUE;
}

void CustomPlayerPrefs::SetInt(std::string_view key, int value, bool isSaveImmediately) {
  Store().SetInt(key, value);
  SaveIf(isSaveImmediately);
}

int CustomPlayerPrefs::GetInt(std::string_view key, int defaultValue) { return Store().GetInt(key, defaultValue); }

void CustomPlayerPrefs::SetFloat(std::string_view key, float value, bool isSaveImmediately) {
  Store().SetFloat(key, value);
  SaveIf(isSaveImmediately);
}

float CustomPlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
  return Store().GetFloat(key, defaultValue);
}

// Seventeen significant digits are enough for any finite double to read back exactly. 0.1 becomes
// "0.10000000000000001" and 1e17 becomes "1E+17"; the longest result is far shorter than the
// buffer, so to_chars cannot run out of room.
std::string CustomPlayerPrefs::FormatDouble(double value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  char buffer[64];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 17);
  std::string text(buffer, result.ptr);
  for (char& c : text) {
    if (c == 'e') c = 'E';
  }
  return text;
}

// The special names are matched first and by exact case, because the character check at the end
// refuses letters other than the exponent's.
std::optional<double> CustomPlayerPrefs::ParseDouble(std::string_view text) {
  text = Trim(text);
  if (text == "NaN") return std::nan("");
  if (text == "Infinity" || text == "+Infinity") return HUGE_VAL;
  if (text == "-Infinity") return -HUGE_VAL;
  // from_chars does not accept a leading plus, so one is removed here.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.front() == '+') return std::nullopt;
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  // The whole text must be consumed: "1.5x" stops before the x and is refused, as is "1E999",
  // which is out of range.
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  // Only digits, sign, point and exponent reach here; from_chars alone would also take "inf"/"nan".
  for (char c : text) {
    if (!((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E')) return std::nullopt;
  }
  return value;
}

void CustomPlayerPrefs::SetDouble(std::string_view key, double value, bool isSaveImmediately) {
  Store().SetString(key, FormatDouble(value));
  SaveIf(isSaveImmediately);
}

// A stored empty text counts as absent. Text that ParseDouble() refuses gives the default without
// a warning, unlike in GetDateTime().
double CustomPlayerPrefs::GetDouble(std::string_view key, double defaultValue) {
  const std::string text = Store().GetString(key, DEFAULT_STRING);
  if (text.empty()) return defaultValue;
  return ParseDouble(text).value_or(defaultValue);
}

void CustomPlayerPrefs::SetDateTime(std::string_view key, engine::DateTime value, bool isSaveImmediately) {
  Store().SetString(key, std::to_string(value.ToBinary()));
  SaveIf(isSaveImmediately);
}

// Does not throw for a bad saved value: text that is no whole 64-bit integer, or a number
// FromBinary() rejects with a std::exception, ends in the warning and the default. The stored text
// is left as it was, so the warning repeats on each read until the key is written again.
engine::DateTime CustomPlayerPrefs::GetDateTime(std::string_view key, engine::DateTime defaultValue) {
  const std::string text = Store().GetString(key, DEFAULT_STRING);
  if (text.empty()) return defaultValue;
  std::string_view number = Trim(text);
  if (!number.empty() && number.front() == '+') number.remove_prefix(1);
  std::int64_t binary = 0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), binary);
  if (!number.empty() && result.ec == std::errc() && result.ptr == number.data() + number.size()) {
    try {
      return engine::DateTime::FromBinary(binary);
    } catch (const std::exception&) {
      // Out of the date range: as corrupt as text.
    }
  }
  // A corrupt saved date must not stop whoever reads it: the caller's default stands in.
  engine::LogWarning("Saved date '" + std::string(key) + "' cannot be read ('" + text + "'); using the default");
  return defaultValue;
}

void CustomPlayerPrefs::SetString(std::string_view key, std::string_view value, bool isSaveImmediately) {
  Store().SetString(key, value);
  SaveIf(isSaveImmediately);
}

std::string CustomPlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Store().GetString(key, defaultValue);
}

bool CustomPlayerPrefs::HasKey(std::string_view key) { return Store().HasKey(key); }

void CustomPlayerPrefs::DeleteKey(std::string_view key) {
  Store().DeleteKey(key);
  Save();
}

void CustomPlayerPrefs::DeleteAll() {
  Store().DeleteAll();
  Save();
}

void CustomPlayerPrefs::Save() { Store().Save(); }

std::string CustomPlayerPrefs::BrokenValueKey(std::string_view key) { return std::string(key) + ".broken"; }

// Only the side key is written; the original key keeps its text until its next write. For "level"
// the copy goes under "level.broken", and a later broken value of the same key replaces it.
// Nothing is flushed here.
void CustomPlayerPrefs::SetAsideBrokenValue(std::string_view key, std::string_view text, std::string_view cause) {
  const std::string side = BrokenValueKey(key);
  Store().SetString(side, text);
  engine::LogWarning("Saved state: the value of '" + std::string(key) + "' cannot be read (" + std::string(cause) +
                     "); it starts from its default, the old text is kept under '" + side + "'");
}

}  // namespace quillmoor::framework
