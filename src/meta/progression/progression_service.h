#pragma once
// The medal track: the ordered levels of the progression settings, each with its medal total,
// rank and reward; the endless part after the last level; the ranks storage
// (content/meta/ranks_storage.json, one RankConfig per rank from 0); the rewarded-video medal
// bonus with its cooldown (RewardsAbTestData). Main thread only.

#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "contracts/meta/rank_config.h"
#include "contracts/meta/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/events/multicast_event.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "meta/meta_links.h"
#include "settings/meta_records/progression_records.h"

namespace quillmoor::settings {
class ProgressionSettingsContainer;
class IProgressionPrefs;
}  // namespace quillmoor::settings

namespace quillmoor::meta {

using settings::ProgressionException;

enum class RankViewTemplateType : std::int32_t {
  None = 0,
  ProgressionPanel = 1,
  ProgressionSegment = 2,
  TankUnlockReward = 3,
  InGameScreen = 4,
  PrematchScreen = 5
};

class RanksStorage {
 public:
  static constexpr const char* kContentName = "ranks_storage";
  // {"ranks": [{"id" (0 or more), "localizationNameKey", "rankAsset"}]}; throws engine::ContentError.
  static RanksStorage FromJson(const nlohmann::json& json, const std::string& source);
  std::vector<RankConfig> configs;
  // By position, not by id; throws ProgressionException "Rank index {0} is out of range".
  const RankConfig& GetConfig(int index) const;
};

class ProgressData final : public IProgressData {
 public:
  ProgressData(int level, int start, int target, int rank, std::string rewardId, int rewardCount)
      : level_(level), start_(start), target_(target), rank_(rank), reward_id_(std::move(rewardId)),
        reward_count_(rewardCount) {}
  int Level() const noexcept { return level_; }
  int StartMedalsCount() const override { return start_; }
  int TargetMedalsCount() const override { return target_; }
  int Rank() const override { return rank_; }
  const std::string& NextRewardId() const override { return reward_id_; }
  int NextRewardCount() const override { return reward_count_; }

 private:
  int level_, start_, target_, rank_;
  std::string reward_id_;
  int reward_count_;
};

// The endless part: always starts at 0; its target is medals per endless reward.
using EndlessProgressData = ProgressData;

class ProgressionService final : public engine::Object,
                                 public IProgressionService,
                                 public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(2998, IProgressionService);

  // Reads the ranks storage; a faulty file fails the start, naming it.
  ProgressionService();
  explicit ProgressionService(RanksStorage ranks);

  MetaLinks& Links() noexcept { return links_; }
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;
  // The start without the queue (tests).
  void Start();
  // A settings container of its own instead of the game settings' one (tests).
  void UseSettings(std::shared_ptr<settings::ProgressionSettingsContainer> container) { own_settings_ = std::move(container); }

  int AddOnUpdated(std::function<void()> handler) override { return on_updated_.Add(std::move(handler)); }
  void RemoveOnUpdated(int id) override { on_updated_.Remove(id); }
  int AdProgressionRewardCount() const override;
  int MedalsCount() const override;
  int MaxMedalsCount() const override;
  int NextRankMedalsCount() const override;
  int NextLevel() const override { return next_level_; }
  int MaxLevel() const override;
  int Rank() const override { return rank_; }
  int MaxRank() const override;
  int EndlessMedalsCount() const override;
  int EndlessLevelCounter() const override;
  int ActualMedalsCount() const override;
  int CollectedLoopRewardsCount() const override;
  bool IsAdPointsRewardAvailable() const override;
  const IProgressData& ActualProgressData() const override;
  const IProgressData& PreviousProgressData() const override;
  const IProgressData& EndlessProgressData() const override;
  const IProgressData& GetProgressData(int level) const override;
  void AddMedals(int count, bool cacheLastAddedCount) override;
  void AddAdProgressionPointsReward() override;
  void ResetAll() override;
  int ClampEndlessLevelCounter(int counter) const override;
  const settings::ExternalProgressConfig& GetProgressConfig(int level) override;
  const settings::ExternalEndlessConfig& GetEndlessConfig() const override;
  const RankConfig& GetRankConfig(int rank) const override { return ranks_.GetConfig(rank); }
  void ForceUpdate() override { on_updated_.Invoke(); }

  bool IsEndlessActive() const;

 private:
  settings::ProgressionSettingsContainer& Settings() const;
  settings::IProgressionPrefs& Prefs() const;
  void UpdateProgress(int medals);

  mutable MetaLinks links_;
  std::shared_ptr<settings::ProgressionSettingsContainer> own_settings_;
  RanksStorage ranks_;
  std::string content_error_;
  std::vector<ProgressData> levels_;
  std::unique_ptr<ProgressData> endless_;
  int next_level_ = 0;
  int rank_ = 0;
  framework::MulticastEvent<> on_updated_;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::ProgressionService, "Quillmoor.Meta", "ProgressionService");
