/*
 * Turns the saved medal total into a place on a track of levels. Start builds the levels and the
 * endless entry from the settings and checks their ranks. UpdateProgress then derives the next
 * level and the rank from a total, and the getters answer from that pair or read the saved state
 * and settings afresh. AddMedals saves first, recomputes next and notifies last. Progress data can
 * be read only after Start.
 */
#include "meta/progression/progression_service.h"

#include <algorithm>

#include "engine/core/format.h"
#include "meta/content_json.h"
#include "settings/meta_records/ab_test_data.h"
#include "settings/progression/progression_settings_container.h"
#include "settings/saved/progression/progression_prefs.h"

namespace quillmoor::meta {

RanksStorage RanksStorage::FromJson(const nlohmann::json& json, const std::string& source) {
  RanksStorage storage;
  int index = 0;
  for (const auto& entry : ReadArray(json, "ranks", source)) {
    // The position goes into each error text: a fault in the third entry is reported under
    // "ranks[2]".
    const std::string where = source + ": ranks[" + std::to_string(index++) + "]";
    RankConfig config;
    config.id = ReadWhole(entry, "id", where, 0, engine::Between(0, 10000));
    config.localizationNameKey = ReadText(entry, "localizationNameKey", where);
    config.rankAssetLink = ReadText(entry, "rankAsset", where, false);
    // The returned path is dropped; the call matters only for an error it may raise, labelled with
    // this entry's place.
    if (!config.rankAssetLink.empty()) engine::ContentFilePath({}, config.rankAssetLink, where + ": rankAsset");
    storage.configs.push_back(std::move(config));
  }
  return storage;
}

const RankConfig& RanksStorage::GetConfig(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= configs.size()) {
    throw ProgressionException(engine::Format("Rank index {0} is out of range", index));
  }
  return configs[static_cast<std::size_t>(index)];
}

// A read error is kept as text and thrown by InitializeService, so a faulty file fails the start
// and not the construction.
ProgressionService::ProgressionService() : engine::Object("ProgressionService") {
  try {
    ranks_ = RanksStorage::FromJson(ReadMetaContent(RanksStorage::kContentName),
                                    std::string("meta/") + RanksStorage::kContentName);
  } catch (const std::exception& error) {
    content_error_ = error.what();
  }
}

ProgressionService::ProgressionService(RanksStorage ranks)
    : engine::Object("ProgressionService"), ranks_(std::move(ranks)) {}

// A const getter can end up filling empty links through Require, which is why links_ is mutable.
settings::ProgressionSettingsContainer& ProgressionService::Settings() const {
  if (own_settings_) return *own_settings_;
  // The settings hand the container out read-only; fetching a level only sets its id.
  auto& settings = links_.Require(&MetaLinks::settings, "game settings");
  return const_cast<settings::ProgressionSettingsContainer&>(settings.ProgressionSettings());
}

settings::IProgressionPrefs& ProgressionService::Prefs() const {
  return links_.Prefs(&settings::IPlayerPrefsService::Progression, "progression");
}

void ProgressionService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  if (!content_error_.empty()) throw ProgressionException(content_error_);
  Start();
  onComplete();
}

// Can run again: the levels are rebuilt from nothing. References handed out earlier by
// GetProgressData or EndlessProgressData do not survive that.
void ProgressionService::Start() {
  auto& settings = Settings();
  levels_.clear();
  int start = 0;
  // MaxLevel is included, so the track has MaxLevel + 1 entries and a level's number equals its
  // index.
  for (int level = 0; level <= settings.MaxLevel(); ++level) {
    const auto& config = settings.GetProgressConfig(level);
    levels_.emplace_back(level, start, config.RequiredMedalsCount(), config.LevelRank(), config.RewardId(),
                         config.RewardCount());
    // A level starts where the one before it ends: targets 0, 10 and 30 give the spans 0 to 0, 0
    // to 10 and 10 to 30.
    start = config.RequiredMedalsCount();
  }
  const auto& endless = settings.EndlessConfig();
  endless_ = std::make_unique<ProgressData>(settings.MaxLevel() + 1, 0, endless.MedalsCountForReward(),
                                            settings.MaxRank(), endless.RewardId(), endless.RewardCount());
  // The service expects a rank config for every rank the track uses.
  for (const auto& level : levels_) ranks_.GetConfig(level.Rank());
  // Places the player by the saved total, so level and rank hold before any medals are added.
  UpdateProgress(MedalsCount());
}

// Relies on targets that rise with the level, as the scan stops at the first one above the total.
// With targets 0, 10 and 30, a total of 12 stops at level 2: that is the next level, and the rank
// is level 1's. A target equal to the total counts as reached.
void ProgressionService::UpdateProgress(int medals) {
  // Before Start there is no track, so the level and rank keep their values.
  if (levels_.empty()) return;
  std::size_t reached = 0;
  bool stopped = false;
  for (std::size_t level = 0; level < levels_.size(); ++level) {
    if (levels_[level].TargetMedalsCount() > medals) {
      next_level_ = static_cast<int>(level);
      stopped = true;
      break;
    }
    reached = level;
  }
  // With every target reached the last level stays the next one. The second test can hold after a
  // stop only on a one-level track, where both ways give 0.
  if (!stopped || reached == levels_.size() - 1) next_level_ = static_cast<int>(levels_.size()) - 1;
  rank_ = levels_[reached].Rank();
}

int ProgressionService::AdProgressionRewardCount() const {
  return settings::RewardsAbTestData::Instance().ProgressionRvButtonAddPointsReward;
}
int ProgressionService::MedalsCount() const { return Prefs().MedalsCount(); }
int ProgressionService::MaxMedalsCount() const { return Settings().MaxMedalsCount(); }
int ProgressionService::MaxLevel() const { return Settings().MaxLevel(); }
int ProgressionService::MaxRank() const { return Settings().MaxRank(); }
int ProgressionService::EndlessMedalsCount() const { return Prefs().EndlessMedalsCount(); }
int ProgressionService::EndlessLevelCounter() const { return Prefs().EndlessLevelCounter(); }
int ProgressionService::CollectedLoopRewardsCount() const { return Prefs().CollectedLoopRewardsCount(); }
// Endless play begins exactly at the maximum: with a maximum of 30, a total of 30 is already
// endless.
bool ProgressionService::IsEndlessActive() const { return MedalsCount() >= MaxMedalsCount(); }
int ProgressionService::ActualMedalsCount() const { return IsEndlessActive() ? EndlessMedalsCount() : MedalsCount(); }

// Gives the target of the first level with a higher rank. For ranks 0, 0, 1 and targets 0, 10, 30,
// rank 0 yields 30. At the top rank the current total is returned.
int ProgressionService::NextRankMedalsCount() const {
  for (const auto& level : levels_) {
    if (level.Rank() > rank_) return level.TargetMedalsCount();
  }
  return MedalsCount();
}

bool ProgressionService::IsAdPointsRewardAvailable() const {
  const auto elapsed = engine::DateTime::UtcNow() - Prefs().LastAdProgressionRewardAppliedTime();
  // The comparison is strict: at exactly the cooldown's length the bonus is still unavailable.
  return elapsed.TotalSeconds() > settings::RewardsAbTestData::Instance().ProgressionRvButtonAddPointsCooldownSeconds;
}

const IProgressData& ProgressionService::ActualProgressData() const {
  if (IsEndlessActive()) return EndlessProgressData();
  return GetProgressData(next_level_);
}

// From next level 2 on this is the level before, so 3 gives level 2; for 0 and 1 it is the same
// entry ActualProgressData returns.
const IProgressData& ProgressionService::PreviousProgressData() const {
  if (IsEndlessActive()) return EndlessProgressData();
  // Below the first level's target there is no level before: the first one stands for it.
  if (next_level_ <= 1) return GetProgressData(next_level_);
  return GetProgressData(next_level_ - 1);
}

const IProgressData& ProgressionService::EndlessProgressData() const {
  if (!endless_) throw ProgressionException("Progression service is not started");
  return *endless_;
}

const IProgressData& ProgressionService::GetProgressData(int level) const {
  if (level < 0 || static_cast<std::size_t>(level) >= levels_.size()) {
    throw ProgressionException(engine::Format("Level {0} is out of range", level));
  }
  return levels_[static_cast<std::size_t>(level)];
}

void ProgressionService::AddMedals(int count, bool cacheLastAddedCount) {
  const int medals = Prefs().AddMedals(count, cacheLastAddedCount);
  // The level and rank are recomputed before the event, so handlers read values that match the new
  // total.
  UpdateProgress(medals);
  on_updated_.Invoke();
}

void ProgressionService::AddAdProgressionPointsReward() {
  AddMedals(AdProgressionRewardCount(), false);
  // Stamped after the medals are added: if adding throws, the cooldown does not start.
  Prefs().SetLastAdProgressionRewardAppliedTime(engine::DateTime::UtcNow());
}

void ProgressionService::ResetAll() {
  Prefs().Reset();
  on_updated_.Invoke();
}

int ProgressionService::ClampEndlessLevelCounter(int counter) const {
  // std::clamp needs an upper bound not below the lower one, hence the inner max. With a maximum
  // of 5, 7 becomes 5 and -2 becomes 0; a negative maximum gives 0.
  return std::clamp(counter, 0, std::max(0, GetEndlessConfig().MaxCounter()));
}

const settings::ExternalProgressConfig& ProgressionService::GetProgressConfig(int level) {
  return Settings().GetProgressConfig(level);
}

const settings::ExternalEndlessConfig& ProgressionService::GetEndlessConfig() const {
  return Settings().EndlessConfig();
}

}  // namespace quillmoor::meta
