#pragma once
// The readers of outside input as the mutation tests and the libFuzzer targets call them: each
// takes one input and ends in success (Read) or in the reader's own error (Refused). Anything
// else (another exception, a crash, a hang) is a fault of the reader and escapes.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace quillmoor::fuzz {

enum class Outcome { Read, Refused };

// Points the engine at `contentDir` and registers the game's component types. Call once.
void Prepare(const std::filesystem::path& contentDir);

// The settings texts the game reads, by their file path below content/settings/.
std::vector<std::string> SettingsTextNames();
// Reads `text` as the settings text `name` (one of SettingsTextNames) into its container.
Outcome ReadSettingsText(std::string_view name, std::string_view text);

// Reads `text` as a template file (one object tree).
Outcome ReadTemplateText(std::string_view text);
// Reads `text` as the computer opponent's configs (vehicles/ai/ai_configs_containers.json).
Outcome ReadAiConfigsText(std::string_view text);
// Reads `text` as a scene file, through `scratchFile` (written, read, left behind).
Outcome ReadSceneText(std::string_view text, const std::filesystem::path& scratchFile);

// One value of the saved state: a key and what it holds.
struct SavedValue {
  enum class Kind { Int, Float, String } kind = Kind::String;
  std::string key;
  std::int32_t number = 0;
  float real = 0;
  std::string text;
};
// A saved state as a first run of the game leaves it (every component made, some progress).
std::vector<SavedValue> SeedSavedState();
// Starts every saved-state component on a store holding `values` and reads through them, as the
// game's start does. A damaged value must read as its default: the saved state refuses nothing.
Outcome ReadSavedState(const std::vector<SavedValue>& values);

// The libFuzzer form: the first byte picks the reader (and the settings text), the rest is the input.
Outcome ReadAnyInput(const std::uint8_t* data, std::size_t size, const std::filesystem::path& scratchFile);

}  // namespace quillmoor::fuzz
