#pragma once
// Helpers of the settings tests: built-in settings texts of content/settings/ and the messages of
// ExternalSettingsException.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "settings/conventions/settings_exception.h"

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

}  // namespace quillmoor::testing
