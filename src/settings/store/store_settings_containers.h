/*
 * Declares the catalogue records of the store and the containers a SettingsReader fills with them.
 * A container's ReadJson calls its base first and then reads the record list, and each record type
 * names its members in a ReadJson of its own. The filled fields stay open as optionals whose names
 * end in Json. Callers go through the getters, which give a default for an absent member, hand the
 * optional on, or throw. A gap in a required member therefore shows up at the getter call, not
 * while the list is read.
 */
#pragma once
// The store settings of the Store group: the catalogue records and their containers. Members are
// optional fields checked when read: a missing required member throws StoreSettingsException
// "Member '<Name>Json' was not set for <class>" (CooldownSettingsException for cooldowns).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/type_enum.h"
#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {

class StoreSettingsException : public std::runtime_error {
 public:
  explicit StoreSettingsException(const std::string& message) : std::runtime_error(message) {}
};
// A sibling of StoreSettingsException, not a subclass: a handler for one does not catch the other.
// Code that reads cooldown numbers has to catch this one too, or std::runtime_error for both.
class CooldownSettingsException : public std::runtime_error {
 public:
  explicit CooldownSettingsException(const std::string& message) : std::runtime_error(message) {}
};

// The values skip 3, so they cannot serve as a dense index: five names are spread over 0 to 5.
enum class StorePaymentType : std::int32_t { None = 0, Soft = 1, Hard = 2, Free = 4, Ads = 5 };
QM_ENUM_NAMES(StorePaymentType, None, Soft, Hard, Free, Ads);

enum class RewardShopStoreItemType : std::int32_t { None = 0, AdChest = 1, AdRoulette = 2 };
QM_ENUM_NAMES(RewardShopStoreItemType, None, AdChest, AdRoulette);

enum class OfferAvailabilityType : std::int32_t {
  None = 0,
  FromStart = 1,
  OnNewSessionAfterOfferDeactivated = 2,
  Always = 3,
  InterstitialViewedOnceAfterTutorialCompleted = 4
};
QM_ENUM_NAMES(OfferAvailabilityType, None, FromStart, OnNewSessionAfterOfferDeactivated, Always,
              InterstitialViewedOnceAfterTutorialCompleted);

namespace detail {
// Returns a reference into the optional itself, so it must not outlive the record or a reset of
// the field. The member and class names only go into the message and are not checked against the
// real field: a renamed field needs its string changed by hand.
template <class T>
const T& RequireStoreMember(const std::optional<T>& field, std::string_view member, std::string_view className) {
  if (!field) {
    throw StoreSettingsException("Member '" + std::string(member) + "' was not set for " + std::string(className));
  }
  return *field;
}
}  // namespace detail

struct StoreItem {
  std::optional<std::string> FieldJson;  // "Field", required
  std::optional<int> CountJson;          // "Count", required
  const std::string& Field() const { return detail::RequireStoreMember(FieldJson, "FieldJson", "StoreItem"); }
  int Count() const { return detail::RequireStoreMember(CountJson, "CountJson", "StoreItem"); }
  void ReadJson(const SettingsReader& reader) {
    reader.Member("Field", FieldJson);
    // kNonNegative rules out negative counts; a count of 0 passes.
    reader.Member("Count", CountJson, engine::kNonNegative);
  }
};

struct PriceSettings {
  // Declaring the two-value constructor below removes the implicit default one, so it is asked for
  // here.
  PriceSettings() = default;
  PriceSettings(StorePaymentType paymentType, int price) : PaymentTypeJson(paymentType), PriceJson(price) {}
  std::optional<StorePaymentType> PaymentTypeJson;
  std::optional<int> PriceJson;
  // An absent type reads as None and an absent price as 0: an entry with only Hard set gives Hard
  // at price 0. To tell an absent price from a written 0, look at PriceJson.
  StorePaymentType PaymentType() const { return PaymentTypeJson.value_or(StorePaymentType::None); }
  int Price() const { return PriceJson.value_or(0); }
  void ReadJson(const SettingsReader& reader) {
    reader.Member("PaymentType", PaymentTypeJson);
    reader.Member("Price", PriceJson, engine::kNonNegative);
  }
};

// All three numbers must be present, though each may be 0: a cooldown of 30 minutes still needs
// "Hours" written as 0, or Hours() throws.
struct CooldownSettings {
  std::optional<int> MinutesJson;         // required
  std::optional<int> HoursJson;           // required
  std::optional<int> MaxCountPerDayJson;  // required
  int Minutes() const { return Require(MinutesJson, "MinutesJson"); }
  int Hours() const { return Require(HoursJson, "HoursJson"); }
  int MaxCountPerDay() const { return Require(MaxCountPerDayJson, "MaxCountPerDayJson"); }
  void ReadJson(const SettingsReader& reader) {
    reader.Member("Minutes", MinutesJson, engine::kNonNegative);
    reader.Member("Hours", HoursJson, engine::kNonNegative);
    reader.Member("MaxCountPerDay", MaxCountPerDayJson, engine::kNonNegative);
  }

 private:
  // Does the same check as RequireStoreMember but with the cooldown exception type, so the two
  // cannot be swapped without changing what callers catch.
  static int Require(const std::optional<int>& field, std::string_view member) {
    if (!field)
      throw CooldownSettingsException("Member '" + std::string(member) + "' was not set for CooldownSettings");
    return *field;
  }
};

// The shared part of the chest, daily, offer and reward shop records, and a full record by itself
// in DefaultStoreSettingsContainer. The containers hold records by value in vectors of their exact
// type; copying a derived record into a BaseStoreSettings would drop its extra fields.
class BaseStoreSettings {
 public:
  virtual ~BaseStoreSettings() = default;
  std::optional<std::string> StoreIdJson;
  std::optional<std::vector<StoreItem>> StoreItemsJson;
  std::optional<StorePaymentType> PaymentTypeJson;
  std::optional<int> PriceJson;
  std::optional<double> DiscountJson;
  std::optional<bool> IsDiscountVisibleJson;
  std::optional<bool> ConsumableJson;
  std::optional<std::vector<std::string>> IncludedIdsJson;
  // The settings:: prefix is needed because inside this class the plain name means the method
  // CooldownSettings(). The same holds for PriceSettings.
  std::optional<settings::CooldownSettings> CooldownSettingsJson;
  std::optional<bool> CheckItemsAvailabilityJson;

  const std::string& StoreId() const { return Require(StoreIdJson, "StoreIdJson"); }
  // An absent list counts as empty.
  const std::vector<StoreItem>& StoreItems() const;
  // Built from "PaymentType" and "Price" on the first read and kept; nothing for a chest without prices.
  virtual const std::optional<settings::PriceSettings>& PriceSettings() const;
  double Discount() const { return DiscountJson.value_or(0.0); }
  bool IsDiscountVisible() const { return IsDiscountVisibleJson.value_or(false); }
  bool Consumable() const { return Require(ConsumableJson, "ConsumableJson"); }
  // Hands the optional on as it is, so the caller must deal with absence; StoreItems() turns an
  // absent list into an empty one instead.
  const std::optional<std::vector<std::string>>& IncludedIds() const { return IncludedIdsJson; }
  // Ask this before CooldownSettings(), which throws StoreSettingsException for a record without
  // one. True only says that the object is there: its numbers can still be missing and throw
  // CooldownSettingsException.
  bool HasCooldown() const { return CooldownSettingsJson.has_value(); }
  const settings::CooldownSettings& CooldownSettings() const {
    return Require(CooldownSettingsJson, "CooldownSettingsJson");
  }
  bool CheckItemsAvailability() const { return CheckItemsAvailabilityJson.value_or(false); }

  virtual void ReadJson(const SettingsReader& reader);

 protected:
  // Derived records are reported as BaseStoreSettings too, so a chest without "StoreId" fails
  // under the base class name.
  template <class T>
  static const T& Require(const std::optional<T>& field, std::string_view member) {
    return detail::RequireStoreMember(field, member, "BaseStoreSettings");
  }
  // The outer optional tells whether the price was worked out, the inner one holds the answer, so
  // that "no price" can be kept as well. It is mutable because a const getter fills it. Set the
  // payment fields before the first read: a price already kept does not follow later changes.
  mutable std::optional<std::optional<settings::PriceSettings>> priceSettings_;
};

// Pays by a list instead of a single price: with "Prices" of Hard 50 and then Ads 0,
// PriceSettings() gives Hard 50. Code that holds only a BaseStoreSettings reference gets the same
// answer, since the getter is virtual.
class ChestStoreSettings : public BaseStoreSettings {
 public:
  std::optional<std::vector<settings::PriceSettings>> PricesJson;
  // The ways to pay, in order of preference; an absent list counts as empty.
  const std::vector<settings::PriceSettings>& Prices() const;
  // The first entry of "Prices"; nothing for an empty list.
  const std::optional<settings::PriceSettings>& PriceSettings() const override;
  void ReadJson(const SettingsReader& reader) override;
};

class DailyStoreSettings : public BaseStoreSettings {
 public:
  std::optional<int> RankMinJson;
  std::optional<int> RankMaxJson;
  // An absent rank bound reads as 0, the same as a written 0; only the Json field tells them
  // apart.
  int RankMin() const { return RankMinJson.value_or(0); }
  int RankMax() const { return RankMaxJson.value_or(0); }
  void ReadJson(const SettingsReader& reader) override;
};

class OffersStoreSettings : public BaseStoreSettings {
 public:
  std::optional<double> DurationJson;
  std::optional<bool> IsFullPriceVisibleJson;
  std::optional<bool> IsAvailableByDefaultJson;
  // Minutes from the offer's registration.
  double Duration() const { return DurationJson.value_or(0.0); }
  // An absent duration reads as 0.0, so that offer has no timer, just like one with a written 0; a
  // duration of 90 gives a timer.
  bool HasTimer() const { return Duration() > 0.0; }
  bool IsFullPriceVisible() const { return IsFullPriceVisibleJson.value_or(false); }
  // Unlike the other flags with a default, absence means true here; an offer has to write false to
  // turn it off.
  bool IsAvailableByDefault() const { return IsAvailableByDefaultJson.value_or(true); }
  void ReadJson(const SettingsReader& reader) override;
};

class RewardShopStoreSettings : public BaseStoreSettings {
 public:
  static constexpr std::string_view ItemTypeKey = "ItemType";
  // Kept as text rather than as the enum, which leaves the matching of names to ItemType() and
  // lets an unknown name load.
  std::optional<std::string> ItemTypeJson;
  // Any letter case; absent or unknown names read as None.
  RewardShopStoreItemType ItemType() const;
  void ReadJson(const SettingsReader& reader) override;
};

struct OfferPopupSettings {
  std::optional<std::string> StoreIdJson;
  std::optional<std::string> PopupTemplateIdJson;
  std::optional<bool> HasLastChanceJson;
  std::optional<bool> HasButtonJson;
  std::optional<std::string> ButtonTemplateIdJson;
  std::optional<bool> InRotationJson;
  std::optional<std::vector<std::string>> ExcludesStoreIdsJson;
  std::optional<OfferAvailabilityType> AvailabilityTypeJson;
  std::optional<std::string> AvailabilityParameterJson;

  const std::string& StoreId() const { return Require(StoreIdJson, "StoreIdJson"); }
  const std::string& PopupTemplateId() const { return Require(PopupTemplateIdJson, "PopupTemplateIdJson"); }
  bool HasLastChance() const { return HasLastChanceJson.value_or(false); }
  bool HasButton() const { return HasButtonJson.value_or(false); }
  // Not tied to HasButton(): a popup can have a button and no template id, so test the optional
  // before using it.
  const std::optional<std::string>& ButtonTemplateId() const { return ButtonTemplateIdJson; }
  bool InRotation() const { return InRotationJson.value_or(false); }
  // The list is required but may be empty: a popup that excludes nothing still has to carry an
  // empty list, or this throws.
  const std::vector<std::string>& ExcludesStoreIds() const {
    return Require(ExcludesStoreIdsJson, "ExcludesStoreIdsJson");
  }
  // None is returned like any other value; only an absent member throws.
  OfferAvailabilityType AvailabilityType() const { return Require(AvailabilityTypeJson, "AvailabilityTypeJson"); }
  const std::optional<std::string>& AvailabilityParameter() const { return AvailabilityParameterJson; }
  void ReadJson(const SettingsReader& reader);

 private:
  template <class T>
  static const T& Require(const std::optional<T>& field, std::string_view member) {
    return detail::RequireStoreMember(field, member, "OfferPopupSettings");
  }
};

// "version" and "Settings", the record list (required).
template <class T>
class BaseStoreSettingsContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::vector<T>> SettingsJson;
  // One class name serves every record type, so the message for a missing list does not tell which
  // store container it came from.
  const std::vector<T>& Settings() const {
    return detail::RequireStoreMember(SettingsJson, "SettingsJson", "BaseStoreSettingsContainer");
  }
  void ReadJson(const SettingsReader& reader) override {
    // The base members are read by this call alone; an override that leaves it out loses them.
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Settings", SettingsJson);
  }
};

class DefaultStoreSettingsContainer : public BaseStoreSettingsContainer<BaseStoreSettings> {
 public:
  static constexpr std::string_view FullTypeName = "Store.Settings.Containers.DefaultStoreSettingsContainer";
  std::string_view TypeName() const override { return "DefaultStoreSettingsContainer"; }
};

class ChestStoreSettingsContainer : public BaseStoreSettingsContainer<ChestStoreSettings> {
 public:
  std::string_view TypeName() const override { return "ChestStoreSettingsContainer"; }
};

class DailyStoreSettingsContainer : public BaseStoreSettingsContainer<DailyStoreSettings> {
 public:
  std::optional<double> DurationJson;  // minutes of one daily selection, required
  std::optional<int> ItemsCountJson;   // deals in one selection, required
  std::string_view TypeName() const override { return "DailyStoreSettingsContainer"; }
  // A failure here is reported under the same class name as a missing record list; the member name
  // in the message tells them apart.
  double Duration() const {
    return detail::RequireStoreMember(DurationJson, "DurationJson", "BaseStoreSettingsContainer");
  }
  int ItemsCount() const {
    return detail::RequireStoreMember(ItemsCountJson, "ItemsCountJson", "BaseStoreSettingsContainer");
  }
  void ReadJson(const SettingsReader& reader) override {
    // Inside this class the bare template name means
    // BaseStoreSettingsContainer<DailyStoreSettings>, so this reads the shared part and the
    // records before the two extra members.
    BaseStoreSettingsContainer::ReadJson(reader);
    // Zero passes for both numbers, so code that divides by Duration() or ItemsCount() must allow
    // for it.
    reader.Member("Duration", DurationJson, engine::kNonNegative);
    reader.Member("ItemsCount", ItemsCountJson, engine::kNonNegative);
  }
};

class OffersStoreSettingsContainer : public BaseStoreSettingsContainer<OffersStoreSettings> {
 public:
  std::string_view TypeName() const override { return "OffersStoreSettingsContainer"; }
  // Ask this first when the id may be unknown, since TryGetSettings throws rather than returning
  // nothing.
  bool Contains(std::string_view storeId) const;
  // Throws StoreSettingsException "Setting not found by id <storeId>".
  const OffersStoreSettings& TryGetSettings(std::string_view storeId) const;
};

class RewardShopStoreSettingsContainer : public BaseStoreSettingsContainer<RewardShopStoreSettings> {
 public:
  std::string_view TypeName() const override { return "RewardShopStoreSettingsContainer"; }
};

// Stands beside the BaseStoreSettingsContainer template, not under it: code written for that
// template does not accept this container, and a missing list is reported under this class's own
// name.
class OfferPopupSettingsContainer : public BaseExternalSettingsContainer {
 public:
  std::optional<std::vector<OfferPopupSettings>> SettingsJson;
  std::string_view TypeName() const override { return "OfferPopupSettingsContainer"; }
  const std::vector<OfferPopupSettings>& Settings() const {
    return detail::RequireStoreMember(SettingsJson, "SettingsJson", "OfferPopupSettingsContainer");
  }
  void ReadJson(const SettingsReader& reader) override {
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Settings", SettingsJson);
  }
};

}  // namespace quillmoor::settings
