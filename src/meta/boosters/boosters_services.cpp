/*
 * Loads and checks the booster descriptions, serves them by id, and separately changes the
 * player's saved booster counts. BoostersService reads its storage on construction but reports a
 * failed read from InitializeService, so lookups belong after initialization.
 * BoostersProgressService keeps no counts itself: each query or change goes through Prefs() to the
 * saved state, and ids are not checked against the storage.
 */
#include "meta/boosters/boosters_services.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/format.h"
#include "meta/content_json.h"
#include "settings/saved/garage/garage_prefs.h"

namespace quillmoor::meta {

std::vector<BoosterConfig> ReadBoostersStorage(const nlohmann::json& json, const std::string& source) {
  std::vector<BoosterConfig> configs;
  const auto known = BoosterIds::AllBoosterIds();
  int index = 0;
  for (const auto& entry : ReadArray(json, "configs", source)) {
    // Positions count from zero, so an error in the second entry is reported at "configs[1]" after
    // the source name.
    const std::string where = source + ": configs[" + std::to_string(index++) + "]";
    BoosterConfig config;
    config.id = ReadText(entry, "id", where);
    // One unknown id rejects the whole storage, not just its entry.
    if (std::find(known.begin(), known.end(), config.id) == known.end()) {
      throw engine::ContentError(where, "id '" + config.id + "' is none of heal_booster, protect_booster, damage_booster");
    }
    config.nameLocalizationKey = ReadText(entry, "nameLocalizationKey", where);
    config.descriptionLocalizationKey = ReadText(entry, "descriptionLocalizationKey", where);
    config.iconAssetLink = ReadText(entry, "icon", where, false);
    // The resulting path is dropped; the call serves only as a check, and an empty icon skips it.
    if (!config.iconAssetLink.empty()) engine::ContentFilePath({}, config.iconAssetLink, where + ": icon");
    configs.push_back(std::move(config));
  }
  return configs;
}

BoostersService::BoostersService() : engine::Object("BoostersService") {
  try {
    storage_ = ReadBoostersStorage(ReadMetaContent(kContentName), std::string("meta/") + kContentName);
  } catch (const std::exception& error) {
    // Kept instead of thrown, so construction succeeds and InitializeService fails the start with
    // this text.
    content_error_ = error.what();
  }
}

BoostersService::BoostersService(std::vector<BoosterConfig> storage)
    : engine::Object("BoostersService"), storage_(std::move(storage)) {}

void BoostersService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  if (!content_error_.empty()) throw BoostersServiceException(content_error_);
  onComplete();
}

// Searches in storage order, so the first entry wins if an id repeats. The reference points into
// storage_ and must not outlive the service.
const BoosterConfig& BoostersService::GetConfig(const std::string& boosterId) const {
  for (const auto& config : storage_) {
    if (config.Key() == boosterId) return config;
  }
  throw BoostersServiceException("Booster " + boosterId + " not found");
}

std::vector<std::string> BoostersService::AllIds() const {
  std::vector<std::string> ids;
  for (const auto& config : storage_) ids.push_back(config.id);
  return ids;
}

// Tests against the loaded storage, not BoosterIds: a known id without an entry is not valid.
bool BoostersService::IsValid(const std::string& boosterId) const {
  const auto ids = AllIds();
  return std::find(ids.begin(), ids.end(), boosterId) != ids.end();
}

void BoostersProgressService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete,
                                                ErrorCallback) {
  onComplete();
}

settings::IBoostersPrefs& BoostersProgressService::Prefs() const {
  return links_.Prefs(&settings::IPlayerPrefsService::Boosters, "boosters");
}

namespace {
void CheckId(const std::string& boosterId) {
  if (boosterId.empty()) throw BoostersProgressServiceException("Wrong booster id " + boosterId);
}
}  // namespace

int BoostersProgressService::GetCount(const std::string& boosterId) const {
  CheckId(boosterId);
  return Prefs().GetCount(boosterId);
}

void BoostersProgressService::Add(const std::string& boosterId, int count) {
  CheckId(boosterId);
  if (count <= 0) throw BoostersProgressServiceException(engine::Format("Can not add {0} boosters", count));
  auto& prefs = Prefs();
  // Counts saturate at the int limit.
  const auto sum = static_cast<std::int64_t>(prefs.GetCount(boosterId)) + count;
  // With 2147483600 owned, adding 100 gives 2147483700 in 64 bits and saves 2147483647; an int sum
  // would overflow.
  prefs.SetCount(boosterId, static_cast<int>(std::min<std::int64_t>(sum, INT_MAX)));
}

void BoostersProgressService::Take(const std::string& boosterId, int count) {
  CheckId(boosterId);
  auto& prefs = Prefs();
  const int owned = prefs.GetCount(boosterId);
  // All or nothing: with 2 owned, taking 3 throws and leaves 2. Negative counts are refused
  // because taking -2 from 3 would save 5. Zero passes and saves the same count.
  if (owned < count || count < 0) throw BoostersProgressServiceException(engine::Format("Can not take {0} boosters", count));
  prefs.SetCount(boosterId, owned - count);
}

}  // namespace quillmoor::meta
