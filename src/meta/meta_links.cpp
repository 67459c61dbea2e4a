#include "meta/meta_links.h"

#include "foundation/services/cached_services.h"

namespace quillmoor::meta {
namespace {

template <class T, class Getter>
void Fill(T*& link, Getter getter) {
  if (link != nullptr) return;
  if (auto service = getter()) link = service.get();
}

}  // namespace

void MetaLinks::Resolve() {
  using foundation::CachedServices;
  Fill(prefs, [] { return CachedServices::PlayerPrefs(); });
  Fill(settings, [] { return CachedServices::ExternalGameSettingsService(); });
  Fill(tanks, [] { return CachedServices::Tanks(); });
  Fill(tanksUpgrade, [] { return CachedServices::TanksUpgrade(); });
  Fill(weapons, [] { return CachedServices::Weapons(); });
  Fill(equipment, [] { return CachedServices::EquipmentService(); });
  Fill(inventory, [] { return CachedServices::InventoryService(); });
  Fill(levelManager, [] { return CachedServices::LevelManager(); });
  Fill(progression, [] { return CachedServices::ProgressionService(); });
  Fill(chests, [] { return CachedServices::ChestService(); });
  Fill(boosters, [] { return CachedServices::BoostersService(); });
  Fill(boostersProgress, [] { return CachedServices::BoostersProgressService(); });
  Fill(charges, [] { return CachedServices::ChargesService(); });
  Fill(content, [] { return CachedServices::Content(); });
  Fill(updater, [] { return CachedServices::Updater(); });
  Fill(localization, [] { return CachedServices::Localization(); });
  Fill(dataCollector, [] { return CachedServices::DataCollectorService(); });
}

std::string MetaLinks::Localize(const std::string& key) {
  if (localization == nullptr) Resolve();
  return localization != nullptr ? localization->GetTextForKey(key) : key;
}

std::string MetaLinks::Localize(const std::string& key, const std::vector<std::string>& parameters) {
  if (localization == nullptr) Resolve();
  if (localization != nullptr) return localization->GetTextForKey(key, parameters);
  std::string text = key;
  for (const auto& parameter : parameters) text += " " + parameter;
  return text;
}

MetaLinks& SharedMetaLinks() {
  static MetaLinks links;
  return links;
}

}  // namespace quillmoor::meta
