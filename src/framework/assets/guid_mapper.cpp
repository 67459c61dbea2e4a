/*
 * Translates asset GUIDs to project paths through a table filled from a JSON manifest, either by
 * RuntimeInitialize or at the first lookup. Parse raises isParse_ before it touches the file, so
 * IsParsed tells that a read was attempted, not that the table has entries. Reset clears the table
 * and the flag, which have to change together.
 */
#include "framework/assets/guid_mapper.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "framework/assets/path_utils.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {

bool GUIDMapper::isParse_ = false;

// The function-local static is built at the first call, so a lookup made while other statics are
// still being initialized finds a constructed map.
std::unordered_map<std::string, std::string>& GUIDMapper::Map() {
  static std::unordered_map<std::string, std::string> map;
  return map;
}

std::string GUIDMapper::GUIDToAssetPath(std::string_view guid) {
  Parse();
  auto found = Map().find(std::string(guid));
  if (found != Map().end()) return found->second;
  CustomDebug::Log("GUIDMapper.Log can't find path for Guid : " + std::string(guid));
  return {};
}

void GUIDMapper::RuntimeInitialize() { Parse(); }
bool GUIDMapper::IsParsed() { return isParse_; }

void GUIDMapper::Reset() {
  Map().clear();
  isParse_ = false;
}

void GUIDMapper::Parse() {
  if (isParse_) return;
  isParse_ = true;  // a missing or faulty file is never retried
  const std::string path = PathUtils::GetStreamingAssetsFile(FILE_NAME);
  const auto started = std::chrono::steady_clock::now();
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    CustomDebug::LogError("GUIDMapper.Error can't find file : " + path);
    return;
  }
  std::stringstream text;
  text << file.rdbuf();
  // The false argument turns parse exceptions off: faulty text yields a discarded value, which is
  // not an object.
  nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
  if (!json.is_object()) {
    // Not in the original flow: a damaged manifest is reported instead of thrown at a lookup.
    CustomDebug::LogError("GUIDMapper.Error can't read file : " + path);
    return;
  }
  auto& map = Map();
  for (const auto& [guid, value] : json.items()) {
    // An entry whose value is not a string is skipped, so its GUID later reads as missing.
    if (value.is_string()) map[guid] = value.get<std::string>();
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.10f", ms);
  CustomDebug::Log("GUIDMapper.Parse by : " + std::string(buffer) + " milliseconds for " + std::to_string(map.size()));
}

}  // namespace quillmoor::framework
