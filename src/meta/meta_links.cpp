/*
 * Connects the meta services to the rest of the game by two routes. Run-long services become raw
 * pointers that Resolve fills and Require or Prefs hand out. Scene components are looked up on
 * each call unless a link was set beforehand. A missing component is answered by its use: text
 * falls back to its key, a color scheme throws, and the updater comes back null.
 */
#include "meta/meta_links.h"

#include <set>

#include "engine/core/log.h"
#include "foundation/services/cached_services.h"
#include "framework/container/services.h"

namespace quillmoor::meta {

// Require comes here whenever the link it wants is null, so a service that starts late is picked
// up by a later call.
void MetaLinks::Resolve() {
  using foundation::CachedServices;
  foundation::FillLink(prefs, [] { return CachedServices::PlayerPrefs(); });
  foundation::FillLink(settings, [] { return CachedServices::ExternalGameSettingsService(); });
  foundation::FillLink(tanks, [] { return CachedServices::Tanks(); });
  foundation::FillLink(tanksUpgrade, [] { return CachedServices::TanksUpgrade(); });
  foundation::FillLink(weapons, [] { return CachedServices::Weapons(); });
  foundation::FillLink(equipment, [] { return CachedServices::EquipmentService(); });
  foundation::FillLink(inventory, [] { return CachedServices::InventoryService(); });
  foundation::FillLink(progression, [] { return CachedServices::ProgressionService(); });
  foundation::FillLink(chests, [] { return CachedServices::ChestService(); });
  foundation::FillLink(boosters, [] { return CachedServices::BoostersService(); });
  foundation::FillLink(boostersProgress, [] { return CachedServices::BoostersProgressService(); });
  foundation::FillLink(charges, [] { return CachedServices::ChargesService(); });
  foundation::FillLink(content, [] { return CachedServices::Content(); });
  foundation::FillLink(dataCollector, [] { return CachedServices::DataCollectorService(); });
}

namespace {

// Scene components (the level manager, the localization, the updater) are looked up at each use
// and never kept: a start-up that ends destroys them, and a kept link would outlive them.
template <class T>
std::shared_ptr<T> Component() {
  return framework::Services::GetService<T>();
}

}  // namespace

namespace {

// A prize's text never stops its grant: a missing term shows its key, warned about once.
std::string Untranslated(const std::string& key, const std::vector<std::string>& parameters, const char* why) {
  // One set serves all MetaLinks objects and holds keys only, so a second failure of the same key
  // stays silent even for another reason.
  static std::set<std::string> warned;
  // The null test comes first: without a localization service nothing is logged and the key is not
  // used up for a later real warning.
  if (why != nullptr && warned.insert(key).second) {
    engine::LogWarning("Content item text '" + key + "' shows its key: " + why);
  }
  std::string text = key;
  // Key "K" with parameters "3" and "5" reads "K 3 5".
  for (const auto& parameter : parameters) text += " " + parameter;
  return text;
}

}  // namespace

std::string MetaLinks::Localize(const std::string& key) { return Localize(key, {}); }

std::string MetaLinks::Localize(const std::string& key, const std::vector<std::string>& parameters) {
  // Declared outside the branch so that a looked-up service stays alive until the text is fetched.
  std::shared_ptr<foundation::ILocalizationService> found;
  auto* service = localization;
  if (service == nullptr) {
    found = Component<foundation::ILocalizationService>();
    service = found.get();
  }
  if (service == nullptr) return Untranslated(key, parameters, nullptr);
  try {
    return parameters.empty() ? service->GetTextForKey(key) : service->GetTextForKey(key, parameters);
  } catch (const foundation::LocalizationException& error) {
    return Untranslated(key, parameters, error.what());
  }
}

void MetaLinks::ApplyNewColorScheme(const std::string& colorSchemeId) {
  std::shared_ptr<flow::ILevelManager> found;
  auto* manager = levelManager;
  if (manager == nullptr) {
    found = Component<flow::ILevelManager>();
    manager = found.get();
  }
  if (manager == nullptr) throw MetaServiceException("Meta service not available: level manager");
  manager->ApplyNewColorScheme(colorSchemeId);
}

// The returned pointer may be owned by `keep` alone, so the caller holds `keep` for as long as it
// uses the pointer. With a set link `keep` is left untouched.
foundation::IUpdaterService* MetaLinks::Updater(std::shared_ptr<foundation::IUpdaterService>& keep) {
  if (updater != nullptr) return updater;
  keep = Component<foundation::IUpdaterService>();
  return keep.get();
}

MetaLinks& SharedMetaLinks() {
  static MetaLinks links;
  return links;
}

}  // namespace quillmoor::meta
