#pragma once
// Reward pools: remotely tuned lists of possible prizes under a pool id (the economic settings'
// "Lists"). A pool is drawn at the player's rank either entry by entry with a saved pity chance
// or by weight with a drop-size limit; an entry is one content item (ITEM) or another pool
// (LIST). A LIST entry's availability draw is the draw its prize is made from, so chances move
// once and what is granted is what made it available. A pool that reaches itself through LIST
// entries is refused. Main thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "meta/content/content_database.h"
#include "meta/rewards/reward.h"

namespace quillmoor::settings {
class IExternalGameSettingsService;
class IRewardPoolPrefs;
class RewardItem;
class ExternalPoolItemsConfig;
}  // namespace quillmoor::settings
namespace quillmoor::analytics {
class IDataCollectorService;
}  // namespace quillmoor::analytics

namespace quillmoor::meta {

struct RewardIds {
  static constexpr const char* CommonDrop = "CommonDrop";
  static constexpr const char* VaskDrop = "VaskDrop";
};

// The draws a pool makes; the engine's shared random source unless a test sets its own.
struct PoolRandom {
  // A whole number from min up to but excluding max (min when they are equal).
  std::function<int(int min, int max)> range;
  // A uniform value in [0, 1].
  std::function<float()> value;
  static PoolRandom Engine();
};

// Where the pool lists come from: the settings service unless a test sets its own. The list must
// be validated as the settings service validates it.
using PoolSource = std::function<const settings::ExternalPoolItemsConfig&(const std::string& poolId)>;

class RewardPool {
 public:
  static constexpr const char* DefaultContentPool = "DefaultContent";
  static constexpr const char* SingleItem = "ITEM";
  static constexpr const char* ItemList = "LIST";

  // Keeps the dependencies, then grants the default content (see ApplyDefaultContent).
  RewardPool(std::shared_ptr<IContentDatabase> database, int currentPlayerRank, settings::IRewardPoolPrefs& prefs,
             settings::IExternalGameSettingsService& settings, bool useDevSettings, MetaLinks* links = nullptr,
             PoolRandom random = PoolRandom::Engine(), PoolSource source = {});

  // A new, unsorted reward with the pool's draw at the rank, checked (and logged) afterwards.
  std::shared_ptr<Reward> GetPoolReward(const std::string& poolId, int playerRank);
  std::shared_ptr<IContentItem> GetContentItem(const std::string& contentItemId) const;
  // Draws "DefaultContent" and applies its once-only items (tank and skin unlocks, which are
  // available only until owned) with the empty event source. Other items would be granted at
  // every start: they are left out with a warning. A missing list or a failing prize is logged
  // and the start goes on.
  void ApplyDefaultContent(int playerRank);

  void SetRandom(PoolRandom random) { random_ = std::move(random); }
  void SetDataCollector(analytics::IDataCollectorService* collector) { data_collector_ = collector; }

 private:
  struct Drawn {
    const settings::RewardItem* item = nullptr;
    // A LIST entry's own draw, made when its availability was checked.
    std::vector<Drawn> nested;
  };
  std::vector<Drawn> Draw(const std::string& poolId, int rank, std::vector<std::string>& path);
  bool IsAvailable(const settings::RewardItem& entry, int rank, std::vector<std::string>& path, Drawn& drawn);
  void AddPoolItems(Reward& reward, const std::vector<Drawn>& drawn, int multiplier);
  void ValidatePoolReward(const std::string& poolId, const Reward& reward);
  void LogProgress();

  std::shared_ptr<IContentDatabase> database_;
  settings::IRewardPoolPrefs& prefs_;
  MetaLinks* links_;
  PoolRandom random_;
  PoolSource source_;
  analytics::IDataCollectorService* data_collector_ = nullptr;
};

}  // namespace quillmoor::meta
