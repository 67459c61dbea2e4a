/*
 * Turns a pool id and a player rank into a Reward. GetPoolReward runs its steps in a fixed order:
 * Draw picks entries, AddPoolItems rolls their counts and fills the reward, and ValidatePoolReward
 * logs what stands out without changing it. Draw and IsAvailable call each other for LIST entries,
 * and the nested result travels inside Drawn, so paying out does not draw a pool again. Saved
 * chances are written during Draw, so a reward that is then dropped has moved them too. The
 * constructor already makes one such draw for the default content.
 */
#include "meta/rewards/reward_pool.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <unordered_map>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "foundation/random/random_utility.h"
#include "meta/meta_links.h"
#include "settings/rewards/pool_items_container.h"
#include "settings/saved/store/ads_prefs.h"
#include "settings/service/external_game_settings_service_interface.h"

namespace quillmoor::meta {
namespace {

// Multiplies in 64 bits and clamps, because int overflow is undefined: 100000 times 100000 gives
// 2147483647.
int SaturatedProduct(int a, int b) {
  return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(a) * b, INT_MIN, INT_MAX));
}

int SaturatedSum(int a, int b) {
  return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, INT_MIN, INT_MAX));
}

const std::string& TypeOf(const settings::RewardItem& entry) {
  if (!entry.Type()) throw settings::ExternalSettingsException("Parameter 'Type' not set to '" + entry.Id() + "'");
  return *entry.Type();
}

const std::string& FieldOf(const settings::RewardItem& entry) {
  if (!entry.Field()) throw settings::ExternalSettingsException("Parameter 'Field' not set to '" + entry.Id() + "'");
  return *entry.Field();
}

// Used in error texts, so a missing Type or Field becomes an empty string here instead of throwing
// as in TypeOf and FieldOf.
std::string Describe(const settings::RewardItem& entry) {
  return "RewardItem(" + entry.Id() + ": " + entry.Type().value_or("") + " " + entry.Field().value_or("") + ")";
}

// A candidate of the weighted draw. index leads back to the pool's entry, because positions among
// the candidates shift whenever a picked one is erased.
struct Weighted {
  std::size_t index;
  float weight;
  float Weight() const { return weight; }
};

}  // namespace

PoolRandom PoolRandom::Engine() {
  return PoolRandom{[](int min, int max) { return engine::Random::Range(min, max); },
                    [] { return engine::Random::Value(); }};
}

RewardPool::RewardPool(std::shared_ptr<IContentDatabase> database, int currentPlayerRank,
                       settings::IRewardPoolPrefs& prefs, settings::IExternalGameSettingsService& settings,
                       bool useDevSettings, MetaLinks* links, PoolRandom random, PoolSource source)
    : database_(std::move(database)),
      prefs_(prefs),
      links_(links),
      random_(std::move(random)),
      source_(std::move(source)) {
  // The default source keeps a reference to settings, which must then outlive this pool; a source
  // passed in takes its place entirely.
  if (!source_) {
    // Fetched at every draw, nested ones included: the settings validate the list each time.
    source_ = [&settings, useDevSettings](const std::string& poolId) -> const settings::ExternalPoolItemsConfig& {
      return settings.GetPoolItems(poolId, useDevSettings);
    };
  }
  // Must come last, since the draw uses source_, random_ and prefs_. data_collector_ is still null
  // here, so this draw's progress line takes its collector from the links.
  ApplyDefaultContent(currentPlayerRank);
}

std::shared_ptr<IContentItem> RewardPool::GetContentItem(const std::string& contentItemId) const {
  return database_->GetContentItem(contentItemId);
}

std::shared_ptr<Reward> RewardPool::GetPoolReward(const std::string& poolId, int playerRank) {
  // The pools being drawn at the moment, outermost first.
  std::vector<std::string> path;
  const auto drawn = Draw(poolId, playerRank, path);
  auto reward = std::make_shared<Reward>(links_);
  AddPoolItems(*reward, drawn, 1);
  ValidatePoolReward(poolId, *reward);
  return reward;
}

void RewardPool::ApplyDefaultContent(int playerRank) {
  try {
    const auto drawn = GetPoolReward(DefaultContentPool, playerRank);
    // Only this filtered reward is applied. Each kept entry goes in with a count of 1, whatever
    // count was drawn.
    Reward reward(links_);
    for (const auto& entry : drawn->Items()) {
      const auto& item = entry->ContentItem();
      if (dynamic_cast<const ITankUnlockItem*>(item.get()) == nullptr) {
        engine::LogWarning("Pool '" + std::string(DefaultContentPool) + "' holds " + item->TypeName() + " '" +
                           database_->GetContentItemId(*item) +
                           "', which would be granted at every start: left out (only once-only items belong there)");
        continue;
      }
      reward.AddItem(item, 1);
    }
    if (reward.IsEmpty()) return;
    std::string ids;
    for (const auto& entry : reward.Items()) ids += (ids.empty() ? "" : ", ") + database_->GetContentItemId(*entry->ContentItem());
    reward.ApplyPrizes("");
    engine::LogInfo("Default content granted: " + ids);
  } catch (const std::exception& error) {
    engine::LogException(error, std::string("Default content (pool '") + DefaultContentPool + "')");
  }
}

// Picks the entries a pool yields at this rank. path holds just the pools open above this one, so
// two sibling entries may name the same pool, while A -> B -> A throws. The returned Drawn point
// at elements of the list, which must stay alive and unchanged until AddPoolItems is done with
// them.
std::vector<RewardPool::Drawn> RewardPool::Draw(const std::string& poolId, int rank, std::vector<std::string>& path) {
  if (std::find(path.begin(), path.end(), poolId) != path.end()) {
    std::string chain;
    for (const auto& id : path) chain += id + " -> ";
    throw ContentException("Reward pool '" + poolId + "' reaches itself through LIST entries: " + chain + poolId);
  }
  const auto& list = source_(poolId);
  const auto& entries = list.Items();
  path.push_back(poolId);
  std::vector<Drawn> result;

  if (list.UseDropSizeLimit()) {
    // Missing limits fail with the settings' own message ("DropSizeMin is not set for pool …").
    if (!list.DropSizeMinJson || !list.DropSizeMaxJson) list.GetRandomDropCount();
    const int low = *list.DropSizeMinJson;
    const int high = *list.DropSizeMaxJson;
    // high itself is excluded: limits 2 and 4 give 2 or 3 picks, limits 3 and 3 give 3.
    int dropCount = high > low ? random_.range(low, high) : low;
    std::vector<Weighted> candidates;
    // One slot per entry holds a LIST entry's nested draw until the entry is picked; the draws of
    // unpicked entries are dropped.
    std::vector<Drawn> drawnOf(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
      drawnOf[i].item = &entries[i];
      if (!IsAvailable(entries[i], rank, path, drawnOf[i])) continue;
      // A negative weight counts as 0, so it cannot pull the total down.
      candidates.push_back({i, static_cast<float>(std::max(0, entries[i].Weight()))});
    }
    // Picks without replacement: the winner is erased and the total is taken anew over the rest.
    // The loop also ends when the candidates run out, so 3 wanted from 2 available gives 2.
    while (dropCount > 0 && !candidates.empty()) {
      const float total = foundation::RandomUtility::TotalWeight(candidates);
      const int picked = foundation::RandomUtility::IndexForDraw(candidates, total, random_.value());
      // A negative index would turn into a huge size_t, so it becomes the first candidate.
      const auto position = static_cast<std::size_t>(std::max(0, picked));
      result.push_back(std::move(drawnOf[candidates[position].index]));
      candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(position));
      --dropCount;
    }
  } else {
    // By chances: each entry's pity chance is loaded from the saved ones, grows after a miss and
    // falls back after a hit.
    std::unordered_map<std::string, const settings::RewardItem*> byId;
    // Chances are saved by entry id, so two entries with one id would overwrite each other's. The
    // whole list is checked before the first chance is touched.
    for (const auto& entry : entries) {
      if (!byId.emplace(entry.Id(), &entry).second) {
        throw ContentException("Reward pool '" + poolId + "' has two entries with ProbabilityId '" + entry.Id() + "'");
      }
    }
    for (const auto& entry : entries) {
      Drawn drawn;
      drawn.item = &entry;
      // A LIST entry draws its nested pool here, ahead of its own roll, so nested chances can move
      // even if this entry then misses.
      if (!IsAvailable(entry, rank, path, drawn)) continue;
      int chance = prefs_.GetProbability(entry.Id(), entry.DefaultProbabilityValue());
      // r runs from 0 to 99 and a hit needs chance >= r. With a default of 10 and a step of 5, r =
      // 40 misses and saves 15; on the next draw r = 12 hits and saves 10 again.
      const int r = random_.range(0, 100);
      if (chance < r) {
        // Without a step the chance stays as it was. The clamped sum keeps a long run of misses
        // from overflowing.
        if (entry.ProbabilityUp()) chance = SaturatedSum(chance, *entry.ProbabilityUp());
        prefs_.SetProbability(entry.Id(), chance);
      } else {
        prefs_.SetProbability(entry.Id(), entry.DefaultProbabilityValue());
        result.push_back(std::move(drawn));
      }
    }
  }
  path.pop_back();
  return result;
}

// Tells whether an entry can be drawn; both rank limits are inclusive. For a LIST this is no plain
// query: it draws the nested pool, may change saved chances and leaves the result in drawn.nested,
// so call it once per entry and draw. An item that is not IConditional counts as available.
bool RewardPool::IsAvailable(const settings::RewardItem& entry, int rank, std::vector<std::string>& path,
                             Drawn& drawn) {
  if (rank < entry.RankMin() || rank > entry.RankMax()) return false;
  const auto& type = TypeOf(entry);
  if (type == ItemList) {
    drawn.nested = Draw(FieldOf(entry), rank, path);
    return !drawn.nested.empty();
  }
  if (type == SingleItem) {
    const auto item = database_->GetContentItem(FieldOf(entry));
    const auto* conditional = dynamic_cast<const IConditional*>(item.get());
    return conditional == nullptr || conditional->IsAvailable();
  }
  throw ContentException("wrong Type parameter in " + Describe(entry));
}

// Rolls a count for each drawn entry and adds it to the reward. A LIST entry pays out one of its
// nested entries, chosen by an even roll, and passes its own count down as the multiplier: a LIST
// count of 2 over an ITEM count of 5 adds 10.
void RewardPool::AddPoolItems(Reward& reward, const std::vector<Drawn>& drawn, int multiplier) {
  for (const auto& entry : drawn) {
    const auto& item = *entry.item;
    const int min = item.ValueMin();
    const int max = item.ValueMax();
    // max is excluded here too: 5 and 8 give 5, 6 or 7.
    const int n = max > min ? random_.range(min, max) : min;
    const int count = SaturatedProduct(multiplier, n);
    const auto& type = TypeOf(item);
    if (type == SingleItem) {
      reward.AddItem(database_->GetContentItem(FieldOf(item)), count);
    } else if (type == ItemList) {
      // Also keeps the clamp below valid, whose upper bound would be -1 for an empty draw.
      if (entry.nested.empty()) continue;
      const int chosen = random_.range(0, static_cast<int>(entry.nested.size()));
      // Holds the index in range even if a replaced random source returns a number outside it.
      const auto index = static_cast<std::size_t>(std::clamp(chosen, 0, static_cast<int>(entry.nested.size()) - 1));
      AddPoolItems(reward, {entry.nested[index]}, count);
    } else {
      throw ContentException(engine::Format("wrong {0} parameter in {1}", "Type", Describe(item)));
    }
  }
}

void RewardPool::LogProgress() {
  // A collector set through SetDataCollector wins, then the pool's own links, then the shared
  // ones. The chosen links are resolved only while they have no collector.
  auto* collector = data_collector_;
  if (collector == nullptr) {
    auto& links = links_ != nullptr ? *links_ : SharedMetaLinks();
    if (links.dataCollector == nullptr) links.Resolve();
    collector = links.dataCollector;
  }
  std::string line = "[RewardPool] User progress - ";
  // Each figure has its own try, so one that fails is logged and left out while the others still
  // reach the line. The null check must stay ahead of read(), since the lambdas below use
  // collector unchecked.
  const auto figure = [&](const char* name, const std::function<int()>& read) {
    try {
      if (collector == nullptr) throw MetaServiceException("no data collector service");
      line += engine::Format("{0}: {1}, ", name, read());
    } catch (const std::exception& error) {
      engine::LogWarning(std::string("[PROGRESS LOGGING ERROR]: ") + error.what());
    }
  };
  figure("rank", [&] { return collector->PlayerRank(); });
  figure("matchCount", [&] { return collector->MatchCount(); });
  figure("softCurrency", [&] { return collector->SoftCurrency(); });
  figure("hardCurrency", [&] { return collector->HardCurrency(); });
  engine::LogInfo(line);
}

void RewardPool::ValidatePoolReward(const std::string& poolId, const Reward& reward) {
  LogProgress();
  if (reward.IsEmpty()) {
    engine::LogWarning("Reward from pool '" + poolId + "' is empty.");
    return;
  }
  const auto& list = source_(poolId);
  const auto min = list.DropSizeMin();
  const auto max = list.DropSizeMax();
  // The limits count only in drop-size mode. A reward can fall below min there when too few
  // entries were available.
  if (!list.UseDropSizeLimit() || !min || !max) return;
  if (reward.ItemsCount() < *min) {
    engine::LogWarning("Reward from pool '" + poolId + "' has less items than min drop size.");
  } else if (reward.ItemsCount() > *max) {
    engine::LogWarning("Reward from pool '" + poolId + "' has more items than max drop size.");
  }
}

}  // namespace quillmoor::meta
