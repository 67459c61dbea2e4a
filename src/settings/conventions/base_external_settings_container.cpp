/*
 * Derives the name and version label of a container for logs from its virtual TypeName().
 */
#include "settings/conventions/base_external_settings_container.h"

#include "framework/extensions/string_extension.h"

namespace quillmoor::settings {

std::string BaseExternalSettingsContainer::ShortTypeName() const {
  constexpr std::string_view kContainer = "Container";
  const std::string_view type = TypeName();
  std::string name;
  for (std::size_t at = 0; at < type.size();) {
    // Each match is skipped wherever it stands, so "CampaignLevelConfigsContainer" leaves
    // "CampaignLevelConfigs" for the snake case conversion.
    if (type.substr(at, kContainer.size()) == kContainer) {
      at += kContainer.size();
    } else {
      name += type[at++];
    }
  }
  return framework::StringExtension::PascalToSnakeCase(name);
}

std::string BaseExternalSettingsContainer::Version() const {
  return ShortTypeName() + " : " + (versionJson_ ? *versionJson_ : std::string("N/A"));
}

}  // namespace quillmoor::settings
