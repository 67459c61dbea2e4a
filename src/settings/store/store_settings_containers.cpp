/*
 * Fills store records from JSON and answers price, item and offer queries from the fields read.
 * The chest, daily, offer and reward shop records read the shared base members first and then
 * their own, while popup records stand apart from that base. Fields stay optional, so absent
 * members get their fallback in the getters, not during reading. Prices are worked out on first
 * request and kept until the record is read again.
 */
#include "settings/store/store_settings_containers.h"

namespace quillmoor::settings {

const std::vector<StoreItem>& BaseStoreSettings::StoreItems() const {
  // The fallback is static because the method returns a reference, which must outlive the call.
  static const std::vector<StoreItem> kEmpty;
  return StoreItemsJson ? *StoreItemsJson : kEmpty;
}

const std::optional<PriceSettings>& BaseStoreSettings::PriceSettings() const {
  if (!priceSettings_) {
    // The outer optional marks whether the price has been worked out. A record with neither member
    // still yields a price here: payment type None, amount 0.
    priceSettings_.emplace(
        settings::PriceSettings(PaymentTypeJson.value_or(StorePaymentType::None), PriceJson.value_or(0)));
  }
  return *priceSettings_;
}

void BaseStoreSettings::ReadJson(const SettingsReader& reader) {
  reader.Member("StoreId", StoreIdJson);
  reader.Member("StoreItems", StoreItemsJson);
  reader.Member("PaymentType", PaymentTypeJson);
  reader.Member("Price", PriceJson, engine::kNonNegative);
  reader.Member("Discount", DiscountJson, engine::Between(0, 100));
  reader.Member("IsDiscountVisible", IsDiscountVisibleJson);
  reader.Member("Consumable", ConsumableJson);
  reader.Member("IncludedIds", IncludedIdsJson);
  reader.Member("CooldownSettings", CooldownSettingsJson);
  reader.Member("CheckItemsAvailability", CheckItemsAvailabilityJson);
  // Drops the kept price so the next PriceSettings call uses the new fields. Without this, a
  // record asked for its price at 100 and then read again with 50 would still answer 100.
  priceSettings_.reset();
}

const std::vector<PriceSettings>& ChestStoreSettings::Prices() const {
  static const std::vector<settings::PriceSettings> kEmpty;
  return PricesJson ? *PricesJson : kEmpty;
}

const std::optional<PriceSettings>& ChestStoreSettings::PriceSettings() const {
  if (!priceSettings_) {
    // The first entry of Prices stands for the whole chest, and the base PaymentType and Price are
    // not consulted. With an empty list the kept result is "no price", which still counts as
    // worked out.
    priceSettings_.emplace(Prices().empty() ? std::nullopt : std::optional<settings::PriceSettings>(Prices().front()));
  }
  return *priceSettings_;
}

void ChestStoreSettings::ReadJson(const SettingsReader& reader) {
  BaseStoreSettings::ReadJson(reader);
  reader.Member("Prices", PricesJson);
}

void DailyStoreSettings::ReadJson(const SettingsReader& reader) {
  BaseStoreSettings::ReadJson(reader);
  reader.Member("RankMin", RankMinJson, engine::kNonNegative);
  reader.Member("RankMax", RankMaxJson, engine::kNonNegative);
  // Compares the two parsed fields, so it must follow both reads.
  reader.Ordered("RankMin", RankMinJson, "RankMax", RankMaxJson);
}

void OffersStoreSettings::ReadJson(const SettingsReader& reader) {
  BaseStoreSettings::ReadJson(reader);
  reader.Member("Duration", DurationJson);
  reader.Member("IsFullPriceVisible", IsFullPriceVisibleJson);
  reader.Member("IsAvailableByDefault", IsAvailableByDefaultJson);
}

RewardShopStoreItemType RewardShopStoreSettings::ItemType() const {
  if (!ItemTypeJson) return RewardShopStoreItemType::None;
  // Text that names no known item type becomes None, just like an absent member, and raises no
  // error here.
  return engine::EnumTryParse<RewardShopStoreItemType>(*ItemTypeJson, true).value_or(RewardShopStoreItemType::None);
}

void RewardShopStoreSettings::ReadJson(const SettingsReader& reader) {
  BaseStoreSettings::ReadJson(reader);
  reader.Member(ItemTypeKey, ItemTypeJson);
}

void OfferPopupSettings::ReadJson(const SettingsReader& reader) {
  reader.Member("StoreId", StoreIdJson);
  reader.Member("PopupTemplateId", PopupTemplateIdJson);
  reader.Member("HasLastChance", HasLastChanceJson);
  reader.Member("HasButton", HasButtonJson);
  reader.Member("ButtonTemplateId", ButtonTemplateIdJson);
  reader.Member("InRotation", InRotationJson);
  reader.Member("ExcludesStoreIds", ExcludesStoreIdsJson);
  reader.Member("AvailabilityType", AvailabilityTypeJson);
  reader.Member("AvailabilityParameter", AvailabilityParameterJson);
}

bool OffersStoreSettingsContainer::Contains(std::string_view storeId) const {
  if (!SettingsJson) return false;
  for (const auto& record : *SettingsJson) {
    // A record without a StoreId is skipped and can never match.
    if (record.StoreIdJson && *record.StoreIdJson == storeId) return true;
  }
  return false;
}

// Throws when no record matches, despite its name, so call Contains first if the id may be absent.
// With duplicate ids the earliest record wins.
const OffersStoreSettings& OffersStoreSettingsContainer::TryGetSettings(std::string_view storeId) const {
  if (SettingsJson) {
    for (const auto& record : *SettingsJson) {
      if (record.StoreIdJson && *record.StoreIdJson == storeId) return record;
    }
  }
  throw StoreSettingsException("Setting not found by id " + std::string(storeId));
}

}  // namespace quillmoor::settings
