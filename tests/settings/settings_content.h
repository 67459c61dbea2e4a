#pragma once
// Helpers of the settings tests: built-in settings texts of content/settings/, the messages of
// ExternalSettingsException and the out-of-range failures of SettingsJsonException.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "settings/conventions/settings_exception.h"
#include "settings/conventions/settings_reader.h"

namespace quillmoor::testing {

// The whole text of content/settings/<relativePath>; a missing file fails the test.
inline std::string ReadSettingsContent(const std::string& relativePath) {
  const std::string path = std::string(QM_CONTENT_DIR) + "/settings/" + relativePath;
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << "missing settings text " << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Expects `read()` to throw ExternalSettingsException with exactly `message`.
template <class Read>
void ExpectSettingsError(Read&& read, const std::string& message) {
  try {
    read();
    ADD_FAILURE() << "expected ExternalSettingsException \"" << message << "\"";
  } catch (const settings::ExternalSettingsException& error) {
    EXPECT_EQ(message, error.what());
  }
}

// One bad value of one record: reading `text` as `T` fails with exactly `message`.
struct SettingsRangeCase {
  std::string record;
  std::string text;
  std::function<void(const std::string&)> read;
  std::string message;
};

template <class T>
std::string SettingsRecordName() {
  if constexpr (requires { T::kClassName; }) {
    return std::string(T::kClassName);
  } else {
    return std::string(T{}.TypeName());
  }
}

template <class T>
SettingsRangeCase RangeCase(std::string text, std::string message) {
  return {SettingsRecordName<T>(), std::move(text),
          [](const std::string& json) { (void)settings::DeserializeSettings<T>(json); }, std::move(message)};
}

inline void ExpectRangeFailures(const std::vector<SettingsRangeCase>& cases) {
  for (const SettingsRangeCase& c : cases) {
    SCOPED_TRACE(c.record + " " + c.text);
    try {
      c.read(c.text);
      ADD_FAILURE() << "expected SettingsJsonException \"" << c.message << "\"";
    } catch (const settings::SettingsJsonException& error) {
      EXPECT_EQ(c.message, error.what());
    }
  }
}

}  // namespace quillmoor::testing
