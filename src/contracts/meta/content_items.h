#pragma once
// What a prize is: a content item listed under an id in the content database, and the
// capabilities rewards and pools dispatch on (given with a count, given once, a chest drawn from
// its pool, available only under a condition). meta/content/ implements every kind. Items are
// shared, read-only and live as long as their database. Main thread only.

#include <memory>
#include <stdexcept>
#include <string>

namespace quillmoor::vehicles {
class TankConfig;
}  // namespace quillmoor::vehicles
namespace quillmoor::weapons {
class WeaponConfig;
}  // namespace quillmoor::weapons
namespace quillmoor::teams {
class EquipmentConfig;
}  // namespace quillmoor::teams

namespace quillmoor::meta {

class Reward;

// The message-only failure of content items, rewards and reward pools.
class ContentException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class IContentItem {
 public:
  virtual ~IContentItem() = default;
  // Larger comes first in a sorted reward.
  virtual int SortPriority() const = 0;
  // The alias of the popup that shows this item as a prize.
  virtual std::string UiItemName() const = 0;
  // Localized when read.
  virtual std::string Name() const = 0;
  // The content path of the item's icon picture.
  virtual std::string IconAssetLink() const = 0;
  // The kind's class name (messages).
  virtual std::string TypeName() const = 0;
};

class ICountableContentItem : public virtual IContentItem {
 public:
  virtual void ApplyPrize(int count, const std::string& eventSource) = 0;
  virtual std::string GetFormattedRewardString(int count) const = 0;
};

class IUncountableContentItem : public virtual IContentItem {
 public:
  virtual void ApplyPrize(const std::string& eventSource) = 0;
  virtual std::string GetFormattedRewardString() const = 0;
};

class IChestContentItem : public virtual IContentItem {
 public:
  // The pool the chest's contents are drawn from, and its chest data.
  virtual std::string ChestId() const = 0;
  virtual void ApplyPrize(Reward& reward, const std::string& eventSource) = 0;
  virtual std::string GetFormattedRewardString() const = 0;
};

class IConditional {
 public:
  virtual ~IConditional() = default;
  // Pools skip an item that is not available.
  virtual bool IsAvailable() const = 0;
};

class ITankContentItem : public virtual IContentItem {
 public:
  virtual std::string TankId() const = 0;
  virtual std::string TankSkinId() const = 0;
  // Null when the garage does not know the tank.
  virtual std::shared_ptr<vehicles::TankConfig> Config() const = 0;
};

class ITankTypeIconLoadable {
 public:
  virtual ~ITankTypeIconLoadable() = default;
  virtual std::string TankTypeIconLink() const = 0;
};

class ITankUnlockItem : public virtual ITankContentItem,
                        public virtual IUncountableContentItem,
                        public virtual IConditional,
                        public virtual ITankTypeIconLoadable {};

class IWeaponCardItem : public virtual ICountableContentItem, public virtual IConditional {
 public:
  virtual int Rarity() const = 0;
  virtual int Level() const = 0;
  virtual std::shared_ptr<weapons::WeaponConfig> WeaponConfig() const = 0;
};

class IEquipmentCardItem : public virtual ICountableContentItem, public virtual IConditional {
 public:
  virtual int Rarity() const = 0;
  virtual int Level() const = 0;
  virtual std::shared_ptr<teams::EquipmentConfig> Config() const = 0;
};

}  // namespace quillmoor::meta
