/*
 * Builds a prize from content items and grants it entry by entry. AddItem merges into an existing
 * entry or has CreateReward choose an entry type by the item's interface; ApplyPrizes then walks
 * the list. items_ and applied_ run in parallel, so each change to one must be matched in the
 * other. A chest entry holds an inner Reward with its own applied state, drawn through the links.
 */
#include "meta/rewards/reward.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "meta/meta_links.h"

namespace quillmoor::meta {
namespace {

// A null item gives a null cast and so ends in the same exception as an item of the wrong kind.
// The result is a borrowed pointer, valid while the entry holds its item.
template <class T>
T* Require(const std::shared_ptr<IContentItem>& item, const char* kind) {
  auto* result = dynamic_cast<T*>(item.get());
  if (result == nullptr) throw ContentException(std::string("Content item is not ") + kind);
  return result;
}

// Adds in 64 bits, where two ints cannot overflow, then clamps: 2147483000 + 1000 gives
// 2147483647.
int SaturatedSum(int a, int b) {
  return static_cast<int>(std::clamp<std::int64_t>(static_cast<std::int64_t>(a) + b, INT_MIN, INT_MAX));
}

// The text is the object's address, which ties together the log lines of one living reward; it
// says nothing about the contents.
std::string HashOf(const void* object) {
  std::ostringstream text;
  text << object;
  return text.str();
}

}  // namespace

// item_ is declared before countable_ and so is set first; Require reads the member, as the
// parameter has been moved from by then. The other entry types depend on the same order.
CountableContentReward::CountableContentReward(std::shared_ptr<IContentItem> item, int count)
    : item_(std::move(item)), countable_(Require<ICountableContentItem>(item_, "countable")), count_(count) {}
std::string CountableContentReward::FormattedRewardString() const { return countable_->GetFormattedRewardString(count_); }
void CountableContentReward::ApplyPrize(const std::string& eventSource) { countable_->ApplyPrize(count_, eventSource); }
std::string CountableContentReward::ToString() const { return engine::Format("{0}:x{1}", item_->Name(), count_); }

UncountableContentReward::UncountableContentReward(std::shared_ptr<IContentItem> item)
    : item_(std::move(item)), uncountable_(Require<IUncountableContentItem>(item_, "uncountable")) {}
std::string UncountableContentReward::FormattedRewardString() const { return uncountable_->GetFormattedRewardString(); }
void UncountableContentReward::ApplyPrize(const std::string& eventSource) { uncountable_->ApplyPrize(eventSource); }
std::string UncountableContentReward::ToString() const { return item_->Name(); }

ChestContentReward::ChestContentReward(std::shared_ptr<IContentItem> item, MetaLinks* links)
    : item_(std::move(item)), chest_(Require<IChestContentItem>(item_, "a chest")), links_(links) {}
std::string ChestContentReward::FormattedRewardString() const { return chest_->GetFormattedRewardString(); }
std::string ChestContentReward::ToString() const { return item_->Name(); }

const std::shared_ptr<meta::Reward>& ChestContentReward::Reward() {
  if (!reward_) {
    auto& links = links_ != nullptr ? *links_ : SharedMetaLinks();
    // If the draw throws, reward_ stays null and the next call draws again.
    reward_ = links.Require(&MetaLinks::content, "content").GetPoolReward(chest_->ChestId());
  }
  return reward_;
}

void ChestContentReward::ApplyPrize(const std::string& eventSource) {
  // A copy of the shared pointer, which keeps the contents alive through the call.
  auto contents = Reward();
  // Applied contents stay applied: a retry of the outer reward does not pay them twice.
  if (!contents->IsApplied()) chest_->ApplyPrize(*contents, eventSource);
}

const char* Reward::ActionName(Action action) {
  switch (action) {
    case Action::AddItem:
      return "AddItem";
    case Action::SortItems:
      return "SortItems";
    case Action::ApplyPrizes:
      return "ApplyPrizes";
    default:
      return "None";
  }
}

void Reward::CheckNotApplied(Action action) const {
  if (prizes_already_applied_) {
    throw ContentException(
        engine::Format("Reward prizes have been already applied. Can't complete action: {0}", ActionName(action)));
  }
}

// The first matching interface wins, in the order countable, uncountable, chest. The count is used
// for countable items only.
std::shared_ptr<IContentReward> Reward::CreateReward(const std::shared_ptr<IContentItem>& newItem, int count) {
  if (dynamic_cast<ICountableContentItem*>(newItem.get()) != nullptr) {
    return std::make_shared<CountableContentReward>(newItem, count);
  }
  if (dynamic_cast<IUncountableContentItem*>(newItem.get()) != nullptr) {
    return std::make_shared<UncountableContentReward>(newItem);
  }
  if (dynamic_cast<IChestContentItem*>(newItem.get()) != nullptr) {
    return std::make_shared<ChestContentReward>(newItem, links_);
  }
  throw ContentException(engine::Format("Unknown item type {0}", newItem ? newItem->TypeName() : std::string("null")));
}

void Reward::AddItem(const std::shared_ptr<IContentItem>& newItem, int count) {
  CheckNotApplied(Action::AddItem);
  if (!newItem) throw ContentException("Unknown item type null");
  // Entries match by object identity, so two separate items with the same name get two entries.
  const auto found = std::find_if(items_.begin(), items_.end(),
                                  [&](const auto& entry) { return entry->ContentItem().get() == newItem.get(); });
  if (found != items_.end()) {
    // Adding 4 to an entry of 3 makes it 7. An entry without a count is left as it is.
    if (auto* countable = dynamic_cast<ICountable*>(found->get())) {
      countable->SetCount(SaturatedSum(countable->Count(), count));
    }
  } else {
    items_.push_back(CreateReward(newItem, count));
    // Reached only if CreateReward succeeded, so an unknown item type leaves both lists unchanged.
    applied_.push_back(false);
  }
  engine::LogInfo(engine::Format("Adding {0} (x{1}) to reward {2}", newItem->Name(), count, HashOf(this)));
}

void Reward::SortItems() {
  CheckNotApplied(Action::SortItems);
  // Sorts positions instead of entries so that both lists can be rearranged alike; after a partly
  // failed apply each flag stays with its entry. Priorities 1, 5, 5 give the order 1, 2, 0, as
  // equal ones keep their sequence.
  std::vector<std::size_t> order(items_.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return items_[a]->ContentItem()->SortPriority() > items_[b]->ContentItem()->SortPriority();
  });
  std::vector<std::shared_ptr<IContentReward>> items;
  std::vector<bool> applied;
  for (const auto index : order) {
    items.push_back(items_[index]);
    applied.push_back(applied_[index]);
  }
  items_ = std::move(items);
  applied_ = std::move(applied);
}

void Reward::ApplyPrizes(const std::string& eventSource) {
  CheckNotApplied(Action::ApplyPrizes);
  for (std::size_t i = 0; i < items_.size(); ++i) {
    if (applied_[i]) continue;
    const auto& entry = items_[i];
    entry->ApplyPrize(eventSource);
    // Set only after the prize returns. If the second of three throws, the flags are true, false,
    // false, and the next call grants the second and third.
    applied_[i] = true;
    if (const auto* countable = dynamic_cast<const ICountable*>(entry.get())) {
      engine::LogInfo(engine::Format("Collecting {0} (x{1}) from reward {2}", entry->ContentItem()->Name(),
                                     countable->Count(), HashOf(this)));
    } else {
      engine::LogInfo(engine::Format("Collecting {0} from reward {1}", entry->ContentItem()->Name(), HashOf(this)));
    }
  }
  // Reached at once for an empty reward, which then counts as applied too.
  prizes_already_applied_ = true;
}

std::string Reward::ToString() const {
  if (items_.empty()) return "Empty";
  std::string text;
  // Entries are joined by commas without spaces, such as "a:x5,b".
  for (const auto& entry : items_) text += (text.empty() ? "" : ",") + entry->ToString();
  return text;
}

}  // namespace quillmoor::meta
