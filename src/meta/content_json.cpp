/*
 * Checks the shape of a record before its values are used, so that a faulty file fails while it is
 * read.
 */
#include "meta/content_json.h"

#include "engine/scene/serialization.h"

namespace quillmoor::meta {

// The fallback covers only an absent field. A field holding null is present, so it fails as not
// being a text.
std::string ReadText(const nlohmann::json& json, const char* field, const std::string& source, bool required,
                     const std::string& fallback) {
  if (!json.is_object()) throw engine::ContentError(source, "a record must be an object");
  const auto found = json.find(field);
  if (found == json.end()) {
    if (required) throw engine::ContentError(source, std::string(field) + " is missing");
    return fallback;
  }
  if (!found->is_string()) throw engine::ContentError(source, std::string(field) + " must be a text");
  return found->get<std::string>();
}

int ReadWhole(const nlohmann::json& json, const char* field, const std::string& source, int fallback,
              const engine::ValueRange& range) {
  if (!json.is_object()) throw engine::ContentError(source, "a record must be an object");
  const auto found = json.find(field);
  // The fallback is returned without a range check, so it may lie outside the range on purpose.
  if (found == json.end()) return fallback;
  if (!found->is_number_integer()) throw engine::ContentError(source, std::string(field) + " must be a whole number");
  const auto value = found->get<long long>();
  // Checked before narrowing, so 5000000000 is compared in full; the range itself must fit an int.
  engine::CheckRange(static_cast<double>(value), range, source, field);
  return static_cast<int>(value);
}

// The result points into json, which must outlive it, so do not pass a temporary.
const nlohmann::json& ReadArray(const nlohmann::json& json, const char* field, const std::string& source) {
  if (!json.is_object()) throw engine::ContentError(source, "the file must hold an object");
  const auto found = json.find(field);
  if (found == json.end() || !found->is_array()) throw engine::ContentError(source, std::string(field) + " must be a list");
  return *found;
}

nlohmann::json ReadMetaContent(const std::string& name) {
  return engine::ReadContentJson(engine::ResolveContentFile("meta", name));
}

}  // namespace quillmoor::meta
