// libFuzzer target over every reader of outside input (see fuzz_entries.h): the first byte picks
// the reader. Run: build/fuzz/tests/fuzz/targets/fuzz_readers -max_total_time=60 <corpus folder>.
// QM_CONTENT_DIR (or the QM_FUZZ_CONTENT environment variable) names the content folder.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "fuzz/entries/fuzz_entries.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* content = std::getenv("QM_FUZZ_CONTENT");
  quillmoor::fuzz::Prepare(content != nullptr ? content : QM_CONTENT_DIR);
  quillmoor::engine::SetLogToStandardError(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("qm_fuzz_scene_" + std::to_string(::getpid()) + ".json");
  quillmoor::fuzz::ReadAnyInput(data, size, scratch);
  return 0;
}
