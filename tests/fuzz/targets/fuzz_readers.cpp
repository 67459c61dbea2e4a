// libFuzzer target over every reader of outside input (see fuzz_entries.h): the first byte picks
// the reader. Run: build/fuzz/tests/fuzz/targets/fuzz_readers -max_total_time=60 <corpus folder>.
// QM_CONTENT_DIR (or the QM_FUZZ_CONTENT environment variable) names the content folder.
// QM_FUZZ_READER=settings|templates|scenes|saved keeps every input on that one reader.
// QM_FUZZ_WRITE_SEEDS=<folder> writes a seed corpus per reader (<folder>/<reader>/, the shipped
// files behind their picking byte) and exits.

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "fuzz/entries/fuzz_entries.h"

namespace {

namespace fs = std::filesystem;
using quillmoor::fuzz::SettingsTextNames;

enum class Reader { Settings, Templates, Scenes, Saved };

// Unset or empty means no pin, and each input's own first byte picks the reader. An unknown name
// ends the process with code 2 instead of fuzzing something else unnoticed.
std::optional<Reader> PinnedReader() {
  const char* name = std::getenv("QM_FUZZ_READER");
  if (name == nullptr || *name == '\0') return std::nullopt;
  if (std::strcmp(name, "settings") == 0) return Reader::Settings;
  if (std::strcmp(name, "templates") == 0) return Reader::Templates;
  if (std::strcmp(name, "scenes") == 0) return Reader::Scenes;
  if (std::strcmp(name, "saved") == 0) return Reader::Saved;
  std::cerr << "QM_FUZZ_READER must be settings, templates, scenes or saved, not '" << name << "'\n";
  std::exit(2);
}

// The picking byte ReadAnyInput reads for `reader` (a settings text by its index).
std::uint8_t PickingByte(Reader reader, std::size_t settingsIndex, std::size_t settingsCount) {
  // The settings texts take the first values and the other readers follow: with 10 texts, 0 to 9
  // are settings, 10 templates, 11 scenes and 12 the saved state. This must agree with
  // ReadAnyInput, and the highest value must fit in a byte.
  switch (reader) {
    // The remainder turns any byte into a valid index: 23 with 10 texts picks text 3. The count
    // must not be zero.
    case Reader::Settings: return static_cast<std::uint8_t>(settingsIndex % settingsCount);
    case Reader::Templates: return static_cast<std::uint8_t>(settingsCount);
    case Reader::Scenes: return static_cast<std::uint8_t>(settingsCount + 1);
    case Reader::Saved: return static_cast<std::uint8_t>(settingsCount + 2);
  }
  return 0;
}

// An unreadable file gives an empty string, so its seed would hold the picking byte alone.
std::string ReadWhole(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the layout ReadAnyInput takes: one picking byte, then the text unchanged, hence binary
// mode. Names depend on the index alone, so a second run overwrites the first one's seeds.
void WriteSeed(const fs::path& folder, std::size_t index, std::uint8_t picking, const std::string& text) {
  std::ofstream out(folder / ("seed_" + std::to_string(index)), std::ios::binary);
  out.put(static_cast<char>(picking));
  out << text;
}

void WriteSeeds(const fs::path& root, const fs::path& content) {
  const auto names = SettingsTextNames();
  const fs::path settings = root / "settings", templates = root / "templates", scenes = root / "scenes",
                 saved = root / "saved";
  for (const auto& folder : {settings, templates, scenes, saved}) fs::create_directories(folder);
  for (std::size_t i = 0; i < names.size(); ++i) {
    WriteSeed(settings, i, PickingByte(Reader::Settings, i, names.size()), ReadWhole(content / "settings" / names[i]));
  }
  const auto writeJsonBelow = [&](const fs::path& from, const fs::path& to, Reader reader) {
    // Numbering restarts for each call, which is fine as each call writes to its own folder.
    std::size_t index = 0;
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
      if (entry.is_regular_file() && entry.path().extension() == ".json") {
        WriteSeed(to, index++, PickingByte(reader, 0, names.size()), ReadWhole(entry.path()));
      }
    }
  };
  writeJsonBelow(content / "templates", templates, Reader::Templates);
  writeJsonBelow(content / "scenes", scenes, Reader::Scenes);
  std::size_t index = 0;
  for (const auto& value : quillmoor::fuzz::SeedSavedState()) {
    // Int and Float values carry no text to write, so they give no seed.
    if (value.kind == quillmoor::fuzz::SavedValue::Kind::String) {
      WriteSeed(saved, index++, PickingByte(Reader::Saved, 0, names.size()), value.text);
    }
  }
}

}  // namespace

// libFuzzer calls this once before the first input. Prepare has to come before WriteSeeds, whose
// saved-state seeds come from the game's components.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  const char* content = std::getenv("QM_FUZZ_CONTENT");
  const fs::path contentDir = content != nullptr ? content : QM_CONTENT_DIR;
  quillmoor::fuzz::Prepare(contentDir);
  quillmoor::engine::SetLogToStandardError(false);
  if (const char* seeds = std::getenv("QM_FUZZ_WRITE_SEEDS")) {
    WriteSeeds(seeds, contentDir);
    std::exit(0);
  }
  (void)PinnedReader();  // a wrong name stops here, before any input
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // These statics are set on the first input and kept, so the environment isn't read again for
  // each one. The process id keeps parallel fuzzing jobs off each other's scratch file.
  static const fs::path scratch = fs::temp_directory_path() / ("qm_fuzz_scene_" + std::to_string(::getpid()) + ".json");
  static const std::optional<Reader> pinned = PinnedReader();
  static const std::size_t settingsCount = SettingsTextNames().size();
  // An empty input has no first byte to replace, so it is passed on as it is even when a reader is
  // pinned.
  if (!pinned || size == 0) {
    quillmoor::fuzz::ReadAnyInput(data, size, scratch);
    return 0;
  }
  // libFuzzer's buffer must not be changed, so the new first byte goes into a copy.
  std::vector<std::uint8_t> input(data, data + size);
  // A pinned input is read under this byte, not the one in its file, so replaying a saved input
  // needs the same QM_FUZZ_READER. For settings the old byte still chooses the text.
  input[0] = PickingByte(*pinned, data[0], settingsCount);
  quillmoor::fuzz::ReadAnyInput(input.data(), input.size(), scratch);
  return 0;
}
