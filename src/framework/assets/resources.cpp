/*
 * Finds resource files by a path without extension, turns them into engine objects, and reads
 * files named by an address. Load relies on FindResourceFile for the search and then decides by
 * extension and content what to build. The build folder is the only state kept here, and setting
 * it affects the searches that follow. Load reports failure as null, Download through the error
 * text of its result.
 */
#include "framework/assets/resources.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "engine/core/content.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {
namespace {

namespace fs = std::filesystem;

bool ReadText(const fs::path& file, std::string& text) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

fs::path& BuildFolder() {
  static fs::path folder;
  return folder;
}

// Lists the parent folder of the wanted path and compares stems with its last name, so "ui/gun"
// finds "ui/gun.png". A folder that does not exist sets the error code and gives an empty path.
fs::path FindIn(const fs::path& folder, std::string_view resourcePath) {
  fs::path wanted = folder / fs::path(resourcePath);
  std::error_code error;
  std::vector<fs::path> matches;
  for (fs::directory_iterator it(wanted.parent_path(), error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    // Without the test for ".meta", a file "gun.meta" would answer to the name "gun".
    if (file.extension() == ".meta" || !it->is_regular_file(error)) continue;
    if (file.stem() == wanted.filename()) matches.push_back(file);
  }
  if (matches.empty()) return {};
  // Sorting makes the choice independent of directory order: of gun.json and gun.png, gun.json is
  // taken.
  std::sort(matches.begin(), matches.end());
  return matches.front();
}

}  // namespace

fs::path Resources::GetResourcesFolder() { return engine::GetContentRoot() / "resources"; }
fs::path Resources::GetStreamingAssetsFolder() { return engine::GetContentRoot() / "streaming"; }

void Resources::SetBuildResourcesFolder(fs::path folder) { BuildFolder() = std::move(folder); }
fs::path Resources::GetBuildResourcesFolder() { return BuildFolder(); }

fs::path Resources::FindResourceFile(std::string_view resourcePath) {
  // Only content names, so a link can never reach outside the folder.
  if (!engine::IsContentName(resourcePath)) return {};
  fs::path found = FindIn(GetResourcesFolder(), resourcePath);
  // The build folder is asked only after a miss, so a content file hides a build file of the same
  // name.
  if (found.empty() && !BuildFolder().empty()) found = FindIn(BuildFolder(), resourcePath);
  return found;
}

std::shared_ptr<engine::Object> Resources::Load(std::string_view resourcePath) {
  fs::path file = FindResourceFile(resourcePath);
  if (file.empty()) return nullptr;
  std::string text;
  if (!ReadText(file, text)) {
    CustomDebug::LogError("Resource can't be read: " + file.generic_string());
    return nullptr;
  }
  if (file.extension() == ".json") {
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_object() && (json.contains("components") || json.contains("children"))) {
      try {
        return engine::DeserializeObject(json, file.generic_string());
      } catch (const std::exception& error) {
        CustomDebug::LogError(error.what());
        return nullptr;
      }
    }
  }
  // JSON without those members gets here too, as does faulty JSON, which was parsed without
  // exceptions into a discarded value; ParseJson on such an asset is what throws.
  return std::make_shared<TextAsset>(file.stem().string(), std::move(text), file);
}

WwwDownload Resources::Download(std::string_view url) {
  std::string_view path = url;
  if (path.starts_with("jar:")) path.remove_prefix(4);
  if (path.starts_with("file://")) path.remove_prefix(7);
  WwwDownload result;
  if (!ReadText(fs::path(path), result.text)) result.error = "Cannot read " + std::string(url);
  return result;
}

}  // namespace quillmoor::framework
