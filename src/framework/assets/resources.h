#pragma once
// The resources folder (<content root>/resources) and the streaming-assets folder
// (<content root>/streaming). A resource is named by its path below the folder without
// extension ("ui/icons/gun"). A JSON resource holding an object tree (a "components" or
// "children" member) loads as a template object; any other file as a TextAsset. Resources the
// build writes (the build information) live in the build's own resources folder, searched
// after the content's.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"

namespace quillmoor::framework {

class TextAsset : public engine::Object {
 public:
  TextAsset(std::string name, std::string text, std::filesystem::path file)
      : engine::Object(std::move(name)), text_(std::move(text)), file_(std::move(file)) {}
  const std::string& GetText() const noexcept { return text_; }
  const std::filesystem::path& GetFile() const noexcept { return file_; }
  // Throws nlohmann::json::parse_error for a text that is not JSON.
  nlohmann::json ParseJson() const { return nlohmann::json::parse(text_); }

 private:
  std::string text_;
  std::filesystem::path file_;
};

// A finished read of a streaming asset by its "file://" address ("jar:" accepted).
struct WwwDownload {
  std::string text;
  std::string error;  // empty on success
};

class Resources {
 public:
  static std::filesystem::path GetResourcesFolder();
  static std::filesystem::path GetStreamingAssetsFolder();
  // The folder of resources made by the build; empty (not searched) until set.
  static void SetBuildResourcesFolder(std::filesystem::path folder);
  static std::filesystem::path GetBuildResourcesFolder();
  // The file of a resource path, or empty when there is none (or the path leaves the folder).
  static std::filesystem::path FindResourceFile(std::string_view resourcePath);
  // The resource, or null when there is none or it cannot be read (logged).
  static std::shared_ptr<engine::Object> Load(std::string_view resourcePath);
  static WwwDownload Download(std::string_view url);
};

}  // namespace quillmoor::framework
