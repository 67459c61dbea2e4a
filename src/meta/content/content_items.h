/*
 * Turns authored records into prizes that can be named, sorted, shown and granted. ContentItem
 * keeps the fields and the way to the links, and the kinds derived from it add a sort priority, a
 * popup name, a type name and an ApplyPrize. The shape of ApplyPrize follows the interface a kind
 * implements: countable kinds receive an amount, uncountable ones just the event source, and
 * chests a Reward as well. Some kinds also answer IsAvailable, which is a separate call from
 * granting. PiggyBankItem stands apart, as it wraps a currency item and borrows its look.
 */
#pragma once
// Every kind of prize as a content item: currencies, cards, tank and skin unlocks, chests,
// boosters, experience books, colour schemes, infinite charges, the no-ads item and the piggy
// bank. An item holds only its authored fields; what it shows and does it asks its service
// through the links when asked, so nothing is cached on it. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "contracts/meta/content_items.h"
#include "meta/economy/currency_price.h"
#include "meta/meta_links.h"
#include "settings/meta_records/meta_enums.h"

namespace quillmoor::meta {

// The values are sort keys, not identities, and several kinds share one: tank and commander cards
// are both 1000, boosters and experience books both 2500, and soft currency, no-ads and infinite
// charges all 0. Code that must tell kinds apart needs TypeName or a cast. The gaps leave room to
// place a new kind between two existing ones.
struct PriorityConstants {
  static constexpr int LockAdsSortPriority = 0;
  static constexpr int InfiniteChargesActivationPriority = 0;
  static constexpr int SoftCurrencySortPriority = 0;
  static constexpr int HardCurrencySortPriority = 50;
  static constexpr int WeaponCardSortPriority = 500;
  static constexpr int EquipmentCardSortPriority = 600;
  static constexpr int TankCardSortPriority = 1000;
  static constexpr int CommanderCardSortPriority = 1000;
  static constexpr int ChestSortPriority = 2000;
  static constexpr int BoosterSortPriority = 2500;
  static constexpr int ExperienceBookSortPriority = 2500;
  static constexpr int TankUnlockSortPriority = 3000;
  static constexpr int TankSkinUnlockSortPriority = 3100;
  static constexpr int ColorSchemeContentItemSortPriority = 3500;
  // The highest key here, so tickets sort at the opposite end from the other two currencies at 0
  // and 50.
  static constexpr int AdTicketsItemSortPriority = 4000;
};

// The authored fields every kind reads some of.
struct ContentItemFields {
  std::string nameLocalizationKey;
  std::string rewardFormatLocalizationKey;
  std::string iconAssetLink;
  std::string tankId;
  std::string skinId;
  // Read by TankSkinUnlockItem in place of nameLocalizationKey, so a skin record needs this key
  // filled for its name to show.
  std::string skinNameLocalizationKey;
  std::string chestId;
  std::string weaponId;
  std::string equipmentId;
  std::string boosterId;
  std::string colorSchemeId;
  settings::ExperienceBookType bookType = settings::ExperienceBookType::None;
};

// The base is virtual so that a kind reaching IContentItem through several virtual paths still
// holds a single IContentItem, and a conversion to it stays unambiguous. New interfaces should be
// added as public virtual for the same reason.
class ContentItem : public virtual IContentItem {
 public:
  // The links are neither owned nor used here, so an item can be built before the services behind
  // them exist. A non-null pointer must stay valid for as long as the item is in use.
  ContentItem(ContentItemFields fields, MetaLinks* links) : fields_(std::move(fields)), links_(links) {}
  std::string IconAssetLink() const override { return fields_.iconAssetLink; }
  // Returns a reference into the item, so copy what has to outlive it.
  const ContentItemFields& Fields() const noexcept { return fields_; }

 protected:
  // The choice between own and shared links is made on each call, not at construction, so an item
  // built with null links picks up the shared ones whenever it is asked.
  MetaLinks& Links() const { return links_ != nullptr ? *links_ : SharedMetaLinks(); }
  // Localizes on every call, so the text comes from the links' current answer and is not kept on
  // the item.
  std::string LocalizedName() const { return Links().Localize(fields_.nameLocalizationKey); }
  ContentItemFields fields_;

 private:
  MetaLinks* links_;
};

// Common part of the currency kinds. A derived class supplies its CurrencyType and CurrencyMark,
// and ApplyPrize and GetFormattedRewardString are shared, so a new currency needs no grant or text
// code of its own unless it behaves differently.
class CurrencyItem : public ContentItem, public virtual ICountableContentItem {
 public:
  using ContentItem::ContentItem;
  std::string Name() const override { return LocalizedName(); }
  const std::string& RewardFormatLocalizationKey() const noexcept { return fields_.rewardFormatLocalizationKey; }
  void ApplyPrize(int count, const std::string& eventSource) override;
  std::string GetFormattedRewardString(int count) const override;
  // The return type is written meta::CurrencyType because inside the class the plain name
  // CurrencyType finds this function and hides the enum.
  virtual meta::CurrencyType CurrencyType() const = 0;

 protected:
  // The fixed first parameter of the reward text ("0" soft, "1" hard, "3" tickets).
  virtual std::string CurrencyMark() const = 0;
};

class SoftCurrencyItem final : public CurrencyItem {
 public:
  using CurrencyItem::CurrencyItem;
  int SortPriority() const override { return PriorityConstants::SoftCurrencySortPriority; }
  std::string UiItemName() const override { return "Currency_Soft_Reward_Popup"; }
  std::string TypeName() const override { return "SoftCurrencyItem"; }
  meta::CurrencyType CurrencyType() const override;

 protected:
  // The mark is not the enum's number: Soft is 1 in CurrencyType but "0" here, Hard is 2 but "1",
  // and only Tickets matches with 3 and "3". Deriving the mark from the enum would therefore
  // change the soft and hard reward texts.
  std::string CurrencyMark() const override { return "0"; }
};

class HardCurrencyItem final : public CurrencyItem {
 public:
  using CurrencyItem::CurrencyItem;
  int SortPriority() const override { return PriorityConstants::HardCurrencySortPriority; }
  std::string UiItemName() const override { return "Currency_Hard_Reward_Popup"; }
  std::string TypeName() const override { return "HardCurrencyItem"; }
  meta::CurrencyType CurrencyType() const override;

 protected:
  std::string CurrencyMark() const override { return "1"; }
};

class AdTicketsItem final : public CurrencyItem {
 public:
  using CurrencyItem::CurrencyItem;
  int SortPriority() const override { return PriorityConstants::AdTicketsItemSortPriority; }
  std::string UiItemName() const override { return "Currency_Tickets_Reward_Popup"; }
  std::string TypeName() const override { return "AdTicketsItem"; }
  meta::CurrencyType CurrencyType() const override;

 protected:
  std::string CurrencyMark() const override { return "3"; }
};

// Shared by the card and unlock kinds, which differ in how they are granted but find their tank
// the same way, from the authored tankId. It leaves the skin, the sort priority and the popup to
// the derived kinds, so it cannot be created by itself.
class TankContentItem : public ContentItem, public virtual ITankContentItem, public virtual ITankTypeIconLoadable {
 public:
  using ContentItem::ContentItem;
  std::string TankId() const override { return fields_.tankId; }
  std::shared_ptr<vehicles::TankConfig> Config() const override;
  std::string Name() const override;
  std::string TankTypeIconLink() const override;
  int Rarity() const;

 protected:
  void RequireTankId() const;
};

// A countable tank prize: the amount is a number of cards, unlike TankUnlockItem, whose ApplyPrize
// takes no amount. The card and unlock questions are answered on request and not stored, so two
// calls around a grant may differ.
class TankCardItem final : public TankContentItem, public virtual ICountableContentItem, public virtual IConditional {
 public:
  using TankContentItem::TankContentItem;
  int SortPriority() const override { return PriorityConstants::TankCardSortPriority; }
  std::string UiItemName() const override { return "Card_Reward_Popup"; }
  std::string TypeName() const override { return "TankCardItem"; }
  std::string TankSkinId() const override;
  bool IsUnlocked() const;
  bool CanBeUnlockedWithCards() const;
  int CurrentCards() const;
  int CardsToUnlock() const;
  std::optional<int> CardsToPromote() const;
  bool IsProgressionTank() const;
  bool IsFullyUpgraded() const;
  // An unlocked tank still accepts cards, so the item is unavailable only when the tank is both
  // locked and not unlockable with cards. The second question is asked only for a locked tank.
  bool IsAvailable() const override { return IsUnlocked() || CanBeUnlockedWithCards(); }
  void ApplyPrize(int count, const std::string& eventSource) override;
  // The count is ignored and the text is the bare name, so a caller that wants to show the amount
  // has to add it. The weapon, equipment, commander and booster kinds do the same.
  std::string GetFormattedRewardString(int) const override { return Name(); }
};

// Grants a whole tank. The one-line forwards below state which base implementation answers where
// the tank and unlock interfaces meet, so a change in TankContentItem still reaches this class
// through them.
class TankUnlockItem : public TankContentItem, public virtual ITankUnlockItem {
 public:
  using TankContentItem::TankContentItem;
  int SortPriority() const override { return PriorityConstants::TankUnlockSortPriority; }
  std::string UiItemName() const override { return "Tank_Unlock_Reward_Popup"; }
  std::string TypeName() const override { return "TankUnlockItem"; }
  std::string TankId() const override { return fields_.tankId; }
  std::shared_ptr<vehicles::TankConfig> Config() const override { return TankContentItem::Config(); }
  std::string Name() const override { return TankContentItem::Name(); }
  std::string TankTypeIconLink() const override { return TankContentItem::TankTypeIconLink(); }
  std::string IconAssetLink() const override { return ContentItem::IconAssetLink(); }
  std::string TankSkinId() const override;
  // While the tank is locked.
  bool IsAvailable() const override;
  // Throws ContentException "Can not unlock tank (id: <id>)" when the garage refuses.
  void ApplyPrize(const std::string& eventSource) override;
  std::string GetFormattedRewardString() const override;
};

// Reuses the tank unlock's tank lookup but replaces its name, skin, availability and grant. Its
// availability is the reverse of the base's as far as the tank goes: the base wants the tank
// locked, this one wants it unlocked, so for one tank the two are not available together.
class TankSkinUnlockItem final : public TankUnlockItem {
 public:
  using TankUnlockItem::TankUnlockItem;
  int SortPriority() const override { return PriorityConstants::TankSkinUnlockSortPriority; }
  std::string UiItemName() const override { return "Tank_Skin_Unlock_Reward_Popup"; }
  std::string TypeName() const override { return "TankSkinUnlockItem"; }
  // Names the skin, not the tank, and so bypasses both LocalizedName and the tank's own name.
  std::string Name() const override { return Links().Localize(fields_.skinNameLocalizationKey); }
  std::string TankSkinId() const override { return fields_.skinId; }
  // The tank is unlocked and the skin is not.
  bool IsAvailable() const override;
  void ApplyPrize(const std::string& eventSource) override;
};

// A prize that is itself a source of prizes, hence the Reward passed to ApplyPrize. The icon
// override replaces the authored iconAssetLink that other kinds return by default.
class ChestItem : public ContentItem, public virtual IChestContentItem {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::ChestSortPriority; }
  // Shown by the chest popup with its contents, not by the reward popup.
  std::string UiItemName() const override { return ""; }
  std::string TypeName() const override { return "ChestItem"; }
  std::string Name() const override { return LocalizedName(); }
  // The chest data's icon.
  std::string IconAssetLink() const override;
  std::string ChestId() const override { return fields_.chestId; }
  void ApplyPrize(Reward& reward, const std::string& eventSource) override;
  std::string GetFormattedRewardString() const override { return Name(); }
};

// A chest that also answers for a tank. A cast to ITankContentItem finds it, but a cast to
// TankContentItem does not, because its base is ChestItem. Sort priority, the empty popup name and
// the grant come from ChestItem unchanged.
class TankChestItem final : public ChestItem, public virtual ITankContentItem {
 public:
  using ChestItem::ChestItem;
  std::string TypeName() const override { return "TankChestItem"; }
  std::string Name() const override { return ChestItem::Name(); }
  std::string IconAssetLink() const override { return ChestItem::IconAssetLink(); }
  std::string TankId() const override { return fields_.tankId; }
  std::string TankSkinId() const override;
  std::shared_ptr<vehicles::TankConfig> Config() const override;
};

// Rarity and level are fixed at 1 and do not come from the weapon's config, so they say nothing
// about the weapon the player owns.
class WeaponCardItem final : public ContentItem, public virtual IWeaponCardItem {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::WeaponCardSortPriority; }
  std::string UiItemName() const override { return "Weapon_Card_Reward_Popup"; }
  std::string TypeName() const override { return "WeaponCardItem"; }
  std::string Name() const override { return LocalizedName(); }
  int Rarity() const override { return 1; }
  int Level() const override { return 1; }
  std::shared_ptr<weapons::WeaponConfig> WeaponConfig() const override;
  bool IsAvailable() const override { return true; }
  void ApplyPrize(int count, const std::string& eventSource) override;
  std::string GetFormattedRewardString(int) const override { return Name(); }
};

// Built like WeaponCardItem, with the fixed rarity and level of 1, but it resolves an equipment
// config and sorts at 600, apart from weapon cards at 500.
class EquipmentCardItem final : public ContentItem, public virtual IEquipmentCardItem {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::EquipmentCardSortPriority; }
  std::string UiItemName() const override { return "Equipment_Card_Reward_Popup"; }
  std::string TypeName() const override { return "EquipmentCardItem"; }
  std::string Name() const override { return LocalizedName(); }
  int Rarity() const override { return 1; }
  int Level() const override { return 1; }
  std::shared_ptr<teams::EquipmentConfig> Config() const override;
  bool IsAvailable() const override { return true; }
  void ApplyPrize(int count, const std::string& eventSource) override;
  std::string GetFormattedRewardString(int) const override { return Name(); }
};

class CommanderCardItem final : public ContentItem, public virtual ICountableContentItem, public virtual IConditional {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::CommanderCardSortPriority; }
  std::string UiItemName() const override { return "Commander_Card_Reward_Popup"; }
  std::string TypeName() const override { return "CommanderCardItem"; }
  std::string Name() const override { return LocalizedName(); }
  bool IsAvailable() const override { return true; }
  void ApplyPrize(int count, const std::string& eventSource) override;
  std::string GetFormattedRewardString(int) const override { return Name(); }
};

// Unlike most simple kinds, it does not use the inline LocalizedName and the authored icon, but
// overrides both Name and IconAssetLink.
class BoosterItem final : public ContentItem, public virtual ICountableContentItem, public virtual IConditional {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::BoosterSortPriority; }
  std::string UiItemName() const override { return "Booster_Card_Reward_Popup"; }
  std::string TypeName() const override { return "BoosterItem"; }
  std::string Name() const override;
  std::string IconAssetLink() const override;
  bool IsAvailable() const override { return true; }
  void ApplyPrize(int count, const std::string& eventSource) override;
  std::string GetFormattedRewardString(int) const override { return Name(); }
};

// It has no IConditional base, so a cast to that interface gives null and callers must treat that
// as no condition, not as unavailable.
class ExperienceBookItem final : public ContentItem, public virtual ICountableContentItem {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::ExperienceBookSortPriority; }
  std::string UiItemName() const override { return "Experience_Book_Reward_Popup"; }
  std::string TypeName() const override { return "ExperienceBookItem"; }
  std::string Name() const override { return LocalizedName(); }
  // Answers None when the record set no type, as that is the field's default.
  settings::ExperienceBookType BookType() const noexcept { return fields_.bookType; }
  void ApplyPrize(int count, const std::string& eventSource) override;
  std::string GetFormattedRewardString(int count) const override;
};

class ColorSchemeItem final : public ContentItem, public virtual IUncountableContentItem {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::ColorSchemeContentItemSortPriority; }
  std::string UiItemName() const override { return "ColorScheme_Reward_Popup"; }
  std::string TypeName() const override { return "ColorSchemeItem"; }
  std::string Name() const override { return LocalizedName(); }
  void ApplyPrize(const std::string& eventSource) override;
  std::string GetFormattedRewardString() const override { return Name(); }
};

// Both uncountable and conditional: it takes no amount, and a caller can ask first whether
// granting it makes sense.
class InfiniteChargesActivationItem final : public ContentItem, public virtual IUncountableContentItem, public virtual IConditional {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::InfiniteChargesActivationPriority; }
  std::string UiItemName() const override { return "Infinite_Charges_Reward_Popup"; }
  std::string TypeName() const override { return "InfiniteChargesActivationItem"; }
  std::string Name() const override { return LocalizedName(); }
  // While the infinite mode is not active.
  bool IsAvailable() const override;
  void ApplyPrize(const std::string& eventSource) override;
  std::string GetFormattedRewardString() const override { return Name(); }
};

class LockAdsItem final : public ContentItem, public virtual IUncountableContentItem {
 public:
  using ContentItem::ContentItem;
  int SortPriority() const override { return PriorityConstants::LockAdsSortPriority; }
  std::string UiItemName() const override { return "No_Ads_Popup"; }
  std::string TypeName() const override { return "LockAdsItem"; }
  std::string Name() const override { return LocalizedName(); }
  void ApplyPrize(const std::string& eventSource) override;
  std::string GetFormattedRewardString() const override { return Name(); }
};

// Wraps a currency item and passes on its look, but keeps its own type name and is not a
// CurrencyItem. Around a SoftCurrencyItem it sorts at 0 and uses "Currency_Soft_Reward_Popup",
// while TypeName still answers "PiggyBankItem".
class PiggyBankItem final : public ContentItem, public virtual ICountableContentItem {
 public:
  // The currency item must not be null, since the forwards below use it directly. The links given
  // here serve only this wrapper; the wrapped item keeps the links it was built with. Its own
  // authored fields are empty, so Fields() tells nothing about the currency.
  PiggyBankItem(std::shared_ptr<CurrencyItem> currencyItem, MetaLinks* links)
      : ContentItem({}, links), currency_item_(std::move(currencyItem)) {}
  int SortPriority() const override { return currency_item_->SortPriority(); }
  std::string UiItemName() const override { return currency_item_->UiItemName(); }
  std::string TypeName() const override { return "PiggyBankItem"; }
  std::string Name() const override { return currency_item_->Name(); }
  std::string IconAssetLink() const override { return currency_item_->IconAssetLink(); }
  // The saved piggy bank count, at least the first level's amount.
  int Count() const;
  // Both ignore `count`: the piggy bank pays what it holds.
  void ApplyPrize(int count, const std::string& eventSource) override;
  std::string GetFormattedRewardString(int count) const override;

 private:
  std::shared_ptr<CurrencyItem> currency_item_;
};

}  // namespace quillmoor::meta
