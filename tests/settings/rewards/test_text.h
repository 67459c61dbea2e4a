#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace quillmoor::settings::testing {

// A built-in settings text, read from the content folder.
inline std::string ReadContentText(const std::string& relativePath) {
  std::ifstream file(std::string(QM_CONTENT_DIR) + "/" + relativePath, std::ios::binary);
  EXPECT_TRUE(file.good()) << relativePath;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace quillmoor::settings::testing
