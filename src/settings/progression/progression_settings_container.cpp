/*
 * Reads the progression track with its endless part and answers questions about the steps. The
 * three maxima are computed on first request and cached until the next ReadJson, so code that
 * edits ConfigsJson directly can still see old values. A step gets its id only when
 * GetProgressConfig hands it out.
 */
#include "settings/progression/progression_settings_container.h"

#include <algorithm>

#include "engine/core/format.h"

namespace quillmoor::settings {

namespace {

const std::vector<ExternalProgressConfig>& RequireSteps(const ProgressionSettingsContainer& container) {
  const auto& steps = container.Configs();
  if (steps.empty()) throw ExternalSettingsException("No progression configs found");
  return steps;
}

}  // namespace

void ExternalProgressConfig::ReadJson(const SettingsReader& reader) {
  ExternalRewardConfig::ReadJson(reader);
  reader.Member("RewardId", ProgressionRewardUniqueIdJson);
  reader.Member("Exp", RequiredMedalsCountJson, engine::kNonNegative);
  reader.Member("Rank", LevelRankJson, engine::kNonNegative);
}

void ExternalEndlessConfig::ReadJson(const SettingsReader& reader) {
  reader.Member("Exp", MedalsCountForRewardJson, engine::kNonNegative);
  reader.Member("MaxCounter", MaxCounterJson, engine::kNonNegative);
  reader.Member("Name", RewardIdJson);
  reader.Member("Count", RewardCountJson, engine::kNonNegative);
  reader.Member("Enabled", IsEnabledJson);
  reader.Member("MaxExp", MaxMedalsCountJson, engine::kNonNegative);
}

void ProgressionSettingsContainer::ReadJson(const SettingsReader& reader) {
  BaseExternalSettingsContainer::ReadJson(reader);
  reader.Member("Configs", ConfigsJson);
  reader.Member("EndlessConfig", EndlessConfigJson);
  maxLevel_.reset();
  maxRank_.reset();
  maxMedalsCount_.reset();
}

int ProgressionSettingsContainer::MaxLevel() const {
  if (!maxLevel_) {
    // Both calls serve only as checks: a missing EndlessConfig makes this fail, although the
    // result depends on the steps alone.
    Configs();
    EndlessConfig();
    // Levels are positions counted from 0, so 5 steps give a maximum level of 4.
    maxLevel_ = static_cast<int>(RequireSteps(*this).size()) - 1;
  }
  return *maxLevel_;
}

int ProgressionSettingsContainer::MaxRank() const {
  if (!maxRank_) {
    int best = 0;
    bool first = true;
    for (const auto& step : RequireSteps(*this)) {
      const int rank = step.LevelRank();
      if (first || rank > best) best = rank;
      first = false;
    }
    maxRank_ = best;
  }
  return *maxRank_;
}

int ProgressionSettingsContainer::MaxMedalsCount() const {
  if (!maxMedalsCount_) {
    const auto& steps = Configs();
    // An empty track gives 0 here, where MaxLevel and MaxRank throw. The 0 is not cached, so steps
    // filled in later still count.
    if (steps.empty()) return 0;
    int best = steps.front().RequiredMedalsCount();
    for (const auto& step : steps) best = std::max(best, step.RequiredMedalsCount());
    maxMedalsCount_ = best;
  }
  return *maxMedalsCount_;
}

ExternalProgressConfig& ProgressionSettingsContainer::GetProgressConfig(int index) {
  Configs();
  // Configs() has already thrown if the list is unset. The member is used directly because
  // Configs() gives only const access and the step is about to change.
  auto& steps = *ConfigsJson;
  if (index < 0 || static_cast<std::size_t>(index) >= steps.size()) {
    throw ExternalSettingsException(engine::Format("Index {0} was out of range", index));
  }
  ExternalProgressConfig& step = steps[static_cast<std::size_t>(index)];
  // The id must be in place before ValidateId runs. It is written into the stored step, and the
  // returned reference points into the vector, so replacing ConfigsJson leaves it dangling.
  step.SetId(step.ProgressionRewardUniqueId());
  step.ValidateId();
  return step;
}

}  // namespace quillmoor::settings
