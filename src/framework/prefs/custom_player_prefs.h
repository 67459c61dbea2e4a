#pragma once
// Typed values over the engine's preferences store, with the one encoding of every saved value:
// booleans as the integers 1/0, doubles as 17-digit text, dates as the decimal text of their
// 64-bit binary form, enumerations by name, records as JSON. Numbers are always written and read
// in the C locale, so a change of the process locale never loses a saved value.
//
// Setters never flush unless asked (the application flushes on focus loss, pause and quit);
// DeleteKey and DeleteAll always flush. Main thread.

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/date_time.h"
#include "framework/prefs/enum_names.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::engine {
class PreferencesStore;
}

namespace quillmoor::framework {

class CustomPlayerPrefs {
 public:
  static constexpr const char* DOUBLE_FORMAT_SPECIFIER = "G17";
  static constexpr const char* DEFAULT_STRING = "";
  static constexpr engine::DateTime DEFAULT_DATE_TIME{};
  static constexpr int DEFAULT_INT_VALUE = 0;
  static constexpr int BOOL_TRUE_INT_VALUE = 1;
  static constexpr int BOOL_FALSE_INT_VALUE = 0;
  static constexpr float DEFAULT_FLOAT_VALUE = 0.0f;
  static constexpr double DEFAULT_DOUBLE_VALUE = 0.0;

  static void SetBool(std::string_view key, bool value, bool isSaveImmediately = false);
  // True exactly when the stored integer is 1.
  static bool GetBool(std::string_view key);
  static bool GetBool(std::string_view key, bool defaultValue);

  static void SetInt(std::string_view key, int value, bool isSaveImmediately = false);
  static int GetInt(std::string_view key, int defaultValue = DEFAULT_INT_VALUE);

  static void SetFloat(std::string_view key, float value, bool isSaveImmediately = false);
  static float GetFloat(std::string_view key, float defaultValue = DEFAULT_FLOAT_VALUE);

  static void SetDouble(std::string_view key, double value, bool isSaveImmediately = false);
  // Absent or unreadable text gives the default.
  static double GetDouble(std::string_view key, double defaultValue = DEFAULT_DOUBLE_VALUE);

  static void SetDateTime(std::string_view key, engine::DateTime value, bool isSaveImmediately = false);
  // Throws engine::FormatError for a text that is not a signed 64-bit decimal integer and
  // std::invalid_argument for a binary form whose ticks are out of range.
  static engine::DateTime GetDateTime(std::string_view key, engine::DateTime defaultValue = DEFAULT_DATE_TIME);

  static void SetString(std::string_view key, std::string_view value, bool isSaveImmediately = false);
  static std::string GetString(std::string_view key, std::string_view defaultValue = DEFAULT_STRING);

  // Enumerations by name (QM_ENUM_NAMES of engine/core/type_enum.h); a value without a name is written
  // as its number. Reading accepts the exact, case-sensitive name or a decimal number; an unknown
  // name or a number outside the underlying type reads as the default (the text is set aside).
  template <class T>
  requires std::is_enum_v<T>
  static void SetEnumValue(std::string_view key, T value, bool isSaveImmediately = false) {
    SetString(key, EnumToText(value), isSaveImmediately);
  }
  template <class T>
  requires std::is_enum_v<T>
  static T GetEnumValue(std::string_view key, T defaultValue = T{}) {
    const std::string text = GetString(key);
    if (text.empty()) return defaultValue;
    try {
      return EnumFromText<T>(text);
    } catch (const std::exception& error) {
      SetAsideBrokenValue(key, text, error.what());
      return defaultValue;
    }
  }

  // Records as JSON (json_object_mapper.h); an empty optional or pointer is stored as the empty text.
  template <class T>
  static void SetObjectValue(std::string_view key, const T& value, bool saveImmediately = false) {
    if constexpr (json_detail::IsOptional<T>::value || json_detail::IsPointer<T>::value) {
      if (!value) {
        SetString(key, "", saveImmediately);
        return;
      }
    }
    SetString(key, ToJsonText(value), saveImmediately);
  }
  // Absent text gives the default. The text is read with the object mapper; when that fails for
  // any reason it is read again with the lenient reader. When that fails too, the text is set
  // aside (SetAsideBrokenValue) and the default is returned: one damaged value starts its
  // component from defaults instead of stopping the game.
  template <class T>
  static T GetObjectValue(std::string_view key, T defaultValue = T{}) {
    const std::string text = GetString(key);
    if (text.empty()) return defaultValue;
    try {
      return FromJsonText<T>(text);
    } catch (...) {
      try {
        return FromJsonTextLenient<T>(text);
      } catch (const std::exception& error) {
        SetAsideBrokenValue(key, text, error.what());
        return defaultValue;
      }
    }
  }

  // Where a saved text that no reader could read is kept: "<key>.broken".
  static std::string BrokenValueKey(std::string_view key);
  // Keeps `text` under BrokenValueKey(key) (saved with the next save) and warns naming the key and
  // `cause`; the caller then reads the key's default.
  static void SetAsideBrokenValue(std::string_view key, std::string_view text, std::string_view cause);

  static bool HasKey(std::string_view key);
  // Remove and flush at once.
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  // Flushes the store to disk.
  static void Save();

  // The store used (the engine's process-wide store unless replaced; null restores it).
  static engine::PreferencesStore& Store();
  static void SetStore(engine::PreferencesStore* store);

  // The number texts of doubles: "G17" in the C locale ("0.10000000000000001", "1E+17"), and its
  // reader (surrounding white space and a leading sign allowed; "Infinity", "-Infinity", "NaN").
  static std::string FormatDouble(double value);
  static std::optional<double> ParseDouble(std::string_view text);

 private:
  static void SaveIf(bool flag);
};

}  // namespace quillmoor::framework
