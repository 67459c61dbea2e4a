#pragma once
// Small strict readers of the meta-game's content records: a wrong kind or a value outside its
// range fails with engine::ContentError naming the file and the field.

#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"

namespace quillmoor::meta {

// The text member; `fallback` when absent unless `required`.
std::string ReadText(const nlohmann::json& json, const char* field, const std::string& source, bool required = true,
                     const std::string& fallback = {});
// The whole-number member within `range`; `fallback` when absent.
int ReadWhole(const nlohmann::json& json, const char* field, const std::string& source, int fallback,
              const engine::ValueRange& range);
// The array member (required).
const nlohmann::json& ReadArray(const nlohmann::json& json, const char* field, const std::string& source);
// The meta content file content/meta/<name>.json.
nlohmann::json ReadMetaContent(const std::string& name);

}  // namespace quillmoor::meta
