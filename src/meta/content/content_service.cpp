/*
 * Loads the content database at construction, but reports a faulty one only when the service is
 * started. The start checks the database, then builds the pool from the services in the links, so
 * those must be set before it. Pool draws need a started service, while item lookups and
 * GenerateReward need only the database. Rewards are returned unapplied, except in the test drop.
 */
#include "meta/content/content_service.h"

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "settings/saved/store/ads_prefs.h"

namespace quillmoor::meta {

ContentService::ContentService() : engine::Object("ContentService") {
  try {
    // Its items reach the services through this service's links.
    database_ = ContentDatabase::FromContent(&links_);
  } catch (const std::exception& error) {
    // Kept instead of thrown, so that construction succeeds and InitializeService can log the
    // reason and report the failure.
    content_error_ = error.what();
  }
}

// The given database is taken as it is: its items keep the links they were built with, not this
// service's.
ContentService::ContentService(std::shared_ptr<ContentDatabase> database, bool useDevSettings)
    : engine::Object("ContentService"), database_(std::move(database)), use_dev_settings_(useDevSettings) {}

void ContentService::SetRandom(PoolRandom random) {
  // Copied before the move below, so the stored source stays usable for a pool created later.
  random_ = random;
  if (pool_) pool_->SetRandom(std::move(random));
}

void ContentService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete,
                                       ErrorCallback onError) {
  if (!content_error_.empty() || !database_ || !database_->IsValid()) {
    if (!content_error_.empty()) engine::LogError(content_error_);
    if (onError) onError(this, framework::InitializationStatus::Failed);
    // Thrown after onError, so a caller sees the failure both ways.
    throw ContentServiceException("Content database is invalid.");
  }
  const int rank = links_.Require(&MetaLinks::progression, "progression").Rank();
  auto& prefs = links_.Prefs(&settings::IPlayerPrefsService::RewardPool, "reward pools");
  auto& settings = links_.Require(&MetaLinks::settings, "game settings");
  pool_ = std::make_unique<RewardPool>(database_, rank, prefs, settings, use_dev_settings_, &links_,
                                       random_.value_or(PoolRandom::Engine()), pool_source_);
  // Called last, so the pool already exists when the callback asks for rewards.
  if (onComplete) onComplete();
}

RewardPool& ContentService::RequirePool() {
  if (!pool_) throw ContentServiceException("Content service is not started");
  return *pool_;
}

std::shared_ptr<Reward> ContentService::GetPoolReward(const std::string& poolId) {
  // Reads the rank afresh, so a rank gained since the start counts in this draw.
  return GetPoolReward(poolId, links_.Require(&MetaLinks::progression, "progression").Rank());
}

std::shared_ptr<Reward> ContentService::GetPoolReward(const std::string& poolId, int playerRank) {
  return RequirePool().GetPoolReward(poolId, playerRank);
}

std::shared_ptr<Reward> ContentService::GenerateReward(const std::string& contentItemId, int count) {
  auto reward = std::make_shared<Reward>(&links_);
  reward->AddItem(GetContentItem(contentItemId), count);
  reward->SortItems();
  return reward;
}

std::shared_ptr<IContentItem> ContentService::GetContentItem(const std::string& contentItemId) {
  if (!database_) throw ContentServiceException("Content database is invalid.");
  return database_->GetContentItem(contentItemId);
}

// The first match in the database's order wins. A missing database and no match both give null,
// unlike GetContentItem, which throws without a database.
std::shared_ptr<IContentItem> ContentService::FindContentItem(
    const std::function<bool(const IContentItem&)>& predicate) {
  if (!database_) return nullptr;
  for (const auto& item : database_->AllItems()) {
    if (item && predicate(*item)) return item;
  }
  return nullptr;
}

std::string ContentService::GetContentItemId(const IContentItem& item) {
  return database_ ? database_->GetContentItemId(item) : std::string();
}

// The ids follow the reward's entry order and keep duplicates.
std::vector<std::string> ContentService::GetRewardItemsIds(const Reward& reward) {
  std::vector<std::string> ids;
  for (const auto& entry : reward.Items()) ids.push_back(GetContentItemId(*entry->ContentItem()));
  return ids;
}

void ContentService::ApplyTestDrop(const std::string& poolId) {
  auto reward = GetPoolReward(poolId);
  reward->SortItems();
  reward->ApplyPrizes("");
}

// Sorts draws by size: more than one item, none, or exactly one, which counts as equal.
void ContentService::TestPoolRewards(const std::string& poolId, int attemptsCount, int rank) {
  int more = 0, less = 0, equal = 0;
  for (int attempt = 0; attempt < attemptsCount; ++attempt) {
    const auto reward = GetPoolReward(poolId, rank);
    engine::LogInfo(engine::Format("REWARD POOL TEST. {0}. Pool: {1}, Rank: {2}, Reward items count: {3}", attempt,
                                   poolId, rank, reward->ItemsCount()));
    if (reward->ItemsCount() > 1) ++more;
    else if (reward->ItemsCount() == 0) ++less;
    else ++equal;
  }
  // Whole division drops fractions, so three attempts with one in each group log 33/33/33. The
  // guard avoids dividing by zero when no attempts were asked for.
  const auto percent = [&](int count) { return attemptsCount > 0 ? count * 100 / attemptsCount : 0; };
  engine::LogInfo(engine::Format(
      "REWARD POOL TEST. Total. Pool: {0}, Rank: {1}, More/Less/Equal: {2}/{3}/{4}, Percentage: {5}/{6}/{7}", poolId,
      rank, more, less, equal, percent(more), percent(less), percent(equal)));
}

}  // namespace quillmoor::meta
