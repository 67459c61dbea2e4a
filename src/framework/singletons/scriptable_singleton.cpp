/*
 * Supplies the JSON that settings singletons are filled from, and logs for them when it is
 * unusable or absent. An installed loader takes over completely; otherwise the content resources
 * are read, with failures there turned into an empty result.
 */
#include "framework/singletons/scriptable_singleton.h"

#include <filesystem>
#include <fstream>
#include <mutex>

#include "engine/core/content.h"
#include "engine/scene/serialization.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {
namespace {

// A function-local static is built on first use, so a loader can be set even during static
// initialization.
SingletonResourceLoader& CustomLoader() {
  static SingletonResourceLoader loader;
  return loader;
}

std::optional<nlohmann::json> LoadFromContent(std::string_view name) {
  std::filesystem::path file;
  try {
    file = engine::ResolveContentFile("resources", name);
  } catch (const std::exception&) {
    return std::nullopt;  // not a plain content name
  }
  std::error_code error;
  // The error_code overload makes a failed file check count as no file, without a throw or a log
  // entry.
  if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
  try {
    return engine::ReadContentJson(file);
  } catch (const std::exception& parse_error) {
    CustomDebug::LogError("Cannot read resource " + file.string() + ": " + parse_error.what());
    return std::nullopt;
  }
}

}  // namespace

void SetSingletonResourceLoader(SingletonResourceLoader loader) { CustomLoader() = std::move(loader); }

std::optional<nlohmann::json> LoadSingletonResource(std::string_view name) {
  // An empty answer from the custom loader is final; the content resources are not tried after it.
  if (CustomLoader()) return CustomLoader()(name);
  return LoadFromContent(name);
}

void ScriptableSingletonBase::ReportUnreadable(std::string_view name, const std::exception& error) {
  CustomDebug::LogError("Resource " + std::string(name) + " cannot be read: " + error.what());
}

void ScriptableSingletonBase::WarnDefault(std::string_view name) {
  CustomDebug::LogWarning("No instance of " + std::string(name) + " found, using default values");
}

}  // namespace quillmoor::framework
