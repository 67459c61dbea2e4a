#pragma once
// The one entry through which the game turns content item ids into items and rewards: single
// item rewards, pool rewards at the player's rank, lookups by id or predicate. Its start grants
// the pool "DefaultContent" (the default tank's unlock on a first run). Main thread only.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "contracts/meta/service_interfaces.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "meta/content/content_database.h"
#include "meta/meta_links.h"
#include "meta/rewards/reward_pool.h"

namespace quillmoor::meta {

class ContentServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ContentService final : public engine::Object, public IContentService, public framework::IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(3000, IContentService);

  // Reads content/meta/content_database.json; a faulty file fails the start, naming it.
  ContentService();
  // A null database fails the start as an invalid one.
  explicit ContentService(std::shared_ptr<ContentDatabase> database, bool useDevSettings = false);

  MetaLinks& Links() noexcept { return links_; }
  const std::shared_ptr<ContentDatabase>& Database() const noexcept { return database_; }
  // Null until started.
  RewardPool* Pool() noexcept { return pool_.get(); }
  // Test draws: set before the start to control the default content's draw too.
  void SetRandom(PoolRandom random);
  // Test pool lists, set before the start.
  void SetPoolSource(PoolSource source) { pool_source_ = std::move(source); }

  // Reports Failed and throws ContentServiceException "Content database is invalid." for a
  // missing or invalid database; otherwise creates the pool (which grants the default content).
  void InitializeService(framework::IServiceContainer& container, CompleteCallback onComplete,
                         ErrorCallback onError) override;

  std::shared_ptr<Reward> GetPoolReward(const std::string& poolId) override;
  std::shared_ptr<Reward> GetPoolReward(const std::string& poolId, int playerRank) override;
  std::shared_ptr<Reward> GenerateReward(const std::string& contentItemId, int count) override;
  std::shared_ptr<IContentItem> GetContentItem(const std::string& contentItemId) override;
  std::shared_ptr<IContentItem> FindContentItem(const std::function<bool(const IContentItem&)>& predicate) override;
  std::string GetContentItemId(const IContentItem& item) override;
  std::vector<std::string> GetRewardItemsIds(const Reward& reward) override;

  // The item when it is a TContentItem; an id the database lacks throws as GetContentItem does.
  template <class TContentItem>
  bool TryGetContentItem(const std::string& contentItemId, std::shared_ptr<TContentItem>& result) {
    result = std::dynamic_pointer_cast<TContentItem>(GetContentItem(contentItemId));
    return result != nullptr;
  }

  // Developer actions: draw the pool CommonDrop or VaskDrop at the current rank, sort the reward
  // and apply it with the empty event source.
  void TestRewardCommonDrop() { ApplyTestDrop(RewardIds::CommonDrop); }
  void TestRewardVaskDrop() { ApplyTestDrop(RewardIds::VaskDrop); }
  // Developer action: draws the pool `attempts` times at `rank` without applying, logging the
  // sizes (saved chances still move).
  void TestPoolRewards(const std::string& poolId, int attemptsCount, int rank);

 private:
  RewardPool& RequirePool();
  void ApplyTestDrop(const std::string& poolId);

  MetaLinks links_;
  std::shared_ptr<ContentDatabase> database_;
  bool use_dev_settings_ = false;
  std::string content_error_;
  std::unique_ptr<RewardPool> pool_;
  std::optional<PoolRandom> random_;
  PoolSource pool_source_;
};

}  // namespace quillmoor::meta

QM_REGISTER_TYPE(quillmoor::meta::ContentService, "Quillmoor.Meta", "ContentService");
