/*
 * Turns a scene's GUID into the bare name it is loaded by, or an empty string.
 */
#include "foundation/assets/asset_registries.h"

#include <string_view>

#include "framework/assets/guid_mapper.h"

namespace quillmoor::foundation {

std::string SceneNameOfGuid(const std::string& guid) {
  if (guid.empty()) return {};
  const std::string path = framework::GUIDMapper::GUIDToAssetPath(guid);
  constexpr std::string_view kPrefix = "Assets/scenes/";
  constexpr std::string_view kSuffix = ".json";
  const std::string_view view(path);
  // The size must exceed 14 + 5 characters, so "Assets/scenes/.json" (exactly 19) is refused for
  // having no name.
  if (!view.starts_with(kPrefix) || !view.ends_with(kSuffix) || view.size() <= kPrefix.size() + kSuffix.size()) {
    return {};
  }
  return std::string(view.substr(kPrefix.size(), view.size() - kPrefix.size() - kSuffix.size()));
}

}  // namespace quillmoor::foundation
