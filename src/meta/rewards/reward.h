#pragma once
// A prize as the meta-game hands it out: an ordered list of entries, each a content item with its
// count where it has one. A reward is applied exactly once; afterwards it refuses every action.
// Each entry remembers that it was applied, so after a prize that fails the reward can be applied
// again and grants only the entries not yet applied. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "contracts/meta/content_items.h"

namespace quillmoor::meta {

struct MetaLinks;

class IContentReward {
 public:
  virtual ~IContentReward() = default;
  virtual const std::shared_ptr<IContentItem>& ContentItem() const = 0;
  virtual std::string FormattedRewardString() const = 0;
  virtual void ApplyPrize(const std::string& eventSource) = 0;
  // "name:xcount" for an entry with a count, else the name.
  virtual std::string ToString() const = 0;
};

class ICountable {
 public:
  virtual ~ICountable() = default;
  virtual int Count() const = 0;
  virtual void SetCount(int count) = 0;
};

class CountableContentReward final : public IContentReward, public ICountable {
 public:
  CountableContentReward(std::shared_ptr<IContentItem> item, int count);
  const std::shared_ptr<IContentItem>& ContentItem() const override { return item_; }
  std::string FormattedRewardString() const override;
  void ApplyPrize(const std::string& eventSource) override;
  std::string ToString() const override;
  int Count() const override { return count_; }
  void SetCount(int count) override { count_ = count; }

 private:
  std::shared_ptr<IContentItem> item_;
  ICountableContentItem* countable_;
  int count_;
};

class UncountableContentReward final : public IContentReward {
 public:
  explicit UncountableContentReward(std::shared_ptr<IContentItem> item);
  const std::shared_ptr<IContentItem>& ContentItem() const override { return item_; }
  std::string FormattedRewardString() const override;
  void ApplyPrize(const std::string& eventSource) override;
  std::string ToString() const override;

 private:
  std::shared_ptr<IContentItem> item_;
  IUncountableContentItem* uncountable_;
};

// A chest: its contents are drawn from the pool of its chest id on first read and kept, so what
// the chest popup shows is what applying grants.
class ChestContentReward final : public IContentReward {
 public:
  ChestContentReward(std::shared_ptr<IContentItem> item, MetaLinks* links);
  const std::shared_ptr<IContentItem>& ContentItem() const override { return item_; }
  std::string FormattedRewardString() const override;
  void ApplyPrize(const std::string& eventSource) override;
  std::string ToString() const override;
  // The chest's contents, drawn once at the player's current rank.
  const std::shared_ptr<meta::Reward>& Reward();

 private:
  std::shared_ptr<IContentItem> item_;
  IChestContentItem* chest_;
  MetaLinks* links_;
  std::shared_ptr<meta::Reward> reward_;
};

class Reward {
 public:
  enum class Action : std::int32_t { None = 0, AddItem = 1, SortItems = 2, ApplyPrizes = 3 };

  // `links` reach the content service for chest contents; null means the game's shared links.
  explicit Reward(MetaLinks* links = nullptr) : links_(links) {}

  const std::vector<std::shared_ptr<IContentReward>>& Items() const noexcept { return items_; }
  int ItemsCount() const noexcept { return static_cast<int>(items_.size()); }
  bool IsEmpty() const noexcept { return items_.empty(); }
  bool IsApplied() const noexcept { return prizes_already_applied_; }

  // Merges the count into the entry of that very item (an uncountable item or a chest is listed
  // once); counts saturate at the int limit. Refused once applied.
  void AddItem(const std::shared_ptr<IContentItem>& newItem, int count);
  // By descending SortPriority. Refused once applied.
  void SortItems();
  // Applies the entries not applied yet, in order; the reward counts as applied once all are.
  // A failing prize stops the loop and propagates; the entries before it stay applied.
  void ApplyPrizes(const std::string& eventSource);
  std::string ToString() const;
  static const char* ActionName(Action action);

 private:
  void CheckNotApplied(Action action) const;
  std::shared_ptr<IContentReward> CreateReward(const std::shared_ptr<IContentItem>& newItem, int count);

  MetaLinks* links_;
  std::vector<std::shared_ptr<IContentReward>> items_;
  std::vector<bool> applied_;
  bool prizes_already_applied_ = false;
};

}  // namespace quillmoor::meta
