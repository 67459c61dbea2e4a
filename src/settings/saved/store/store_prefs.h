#pragma once
// The saved state of the store: sessions, per-item marks, offers and their windows, daily deals and
// per-item cooldown use. "Now" is the device's local clock. Every get reads the store. Main thread.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/date_time.h"
#include "framework/events/multicast_event.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::settings {

class IStorePrefs {
 public:
  virtual ~IStorePrefs() = default;

  // Raised with the store id after SetLastCooldownUsageDate.
  virtual framework::MulticastEvent<std::string>& OnSetCooldownUsageData() = 0;
  virtual engine::DateTime DefaultRegisteredDate() const = 0;
  virtual int CurrentSession() const = 0;
  virtual void SetCurrentSession(int value) = 0;
  virtual engine::DateTime LastPurchaseDate() const = 0;
  virtual void SetLastPurchaseDate(engine::DateTime value) = 0;
  virtual bool IsStoreItemViewed(std::string_view storeId) const = 0;
  virtual void SetStoreItemViewed(std::string_view storeId) = 0;
  virtual bool IsStoreItemPurchased(std::string_view storeId) const = 0;
  virtual void SetStoreItemAsPurchased(std::string_view storeId) = 0;
  virtual void ResetStoreItemAsPurchased(std::string_view storeId) = 0;
  virtual engine::DateTime GetOfferRegisteredDate(std::string_view storeId) const = 0;
  virtual void SetOfferRegisteredDate(std::string_view storeId) = 0;
  virtual bool IsOfferAvailable(std::string_view storeId, bool defaultAvailability) const = 0;
  virtual void SetOfferAvailable(std::string_view storeId, bool value) = 0;
  virtual bool IsOfferActive(std::string_view storeId) const = 0;
  virtual bool HasOfferBeenActivated(std::string_view storeId) const = 0;
  virtual void SetOfferActive(std::string_view storeId, bool value) = 0;
  virtual bool WasOfferWidgetDisplayed(std::string_view storeId) const = 0;
  virtual void SetOfferWidgetAsDisplayed(std::string_view storeId, bool value) = 0;
  virtual int GetOfferDeactivateSession(std::string_view storeId) const = 0;
  virtual void SetOfferDeactivateSession(std::string_view storeId, int session) = 0;
  virtual engine::DateTime GetDailyDealsRegisteredDate() const = 0;
  virtual void SetDailyDealsRegisteredDate() = 0;
  // The last daily selection as the JSON list text of whole daily deal settings records; none when
  // absent. The typed forms below wrap these for the store's own record type.
  virtual void SetLastSelectedDailyItemsJson(std::string_view jsonList) = 0;
  virtual std::optional<std::string> GetLastSelectedDailyItemsJson() const = 0;
  virtual std::optional<engine::DateTime> GetLastCooldownUsageDate(std::string_view storeId) const = 0;
  virtual void SetLastCooldownUsageDate(std::string_view storeId, std::optional<engine::DateTime> dateTime) = 0;
  virtual int GetCooldownUsagesPerDay(std::string_view storeId) const = 0;
  virtual void SetCooldownUsagesPerDay(std::string_view storeId, int count) = 0;

  // T is the daily deal settings record (a JSON record of the object mapper).
  template <class T>
  void SetLastSelectedDailyItems(const std::vector<T>& settingsCollection) {
    SetLastSelectedDailyItemsJson(framework::ToJsonText(settingsCollection));
  }
  template <class T>
  std::optional<std::vector<T>> GetLastSelectedDailyItems() const {
    const std::optional<std::string> text = GetLastSelectedDailyItemsJson();
    if (!text) return std::nullopt;
    return framework::FromJsonText<std::vector<T>>(*text);
  }
};

class StorePrefs : public IStorePrefs {
 public:
  StorePrefs() = default;

  framework::MulticastEvent<std::string>& OnSetCooldownUsageData() override { return on_set_cooldown_usage_data_; }
  engine::DateTime DefaultRegisteredDate() const override { return engine::DateTime::MinValue(); }
  int CurrentSession() const override;
  void SetCurrentSession(int value) override;
  engine::DateTime LastPurchaseDate() const override;
  void SetLastPurchaseDate(engine::DateTime value) override;
  bool IsStoreItemViewed(std::string_view storeId) const override;
  void SetStoreItemViewed(std::string_view storeId) override;
  bool IsStoreItemPurchased(std::string_view storeId) const override;
  void SetStoreItemAsPurchased(std::string_view storeId) override;
  void ResetStoreItemAsPurchased(std::string_view storeId) override;
  engine::DateTime GetOfferRegisteredDate(std::string_view storeId) const override;
  // Writes now.
  void SetOfferRegisteredDate(std::string_view storeId) override;
  bool IsOfferAvailable(std::string_view storeId, bool defaultAvailability) const override;
  void SetOfferAvailable(std::string_view storeId, bool value) override;
  bool IsOfferActive(std::string_view storeId) const override;
  // True once the offer-active key exists, whatever its value.
  bool HasOfferBeenActivated(std::string_view storeId) const override;
  void SetOfferActive(std::string_view storeId, bool value) override;
  bool WasOfferWidgetDisplayed(std::string_view storeId) const override;
  void SetOfferWidgetAsDisplayed(std::string_view storeId, bool value) override;
  int GetOfferDeactivateSession(std::string_view storeId) const override;
  void SetOfferDeactivateSession(std::string_view storeId, int session) override;
  engine::DateTime GetDailyDealsRegisteredDate() const override;
  // Writes now.
  void SetDailyDealsRegisteredDate() override;
  void SetLastSelectedDailyItemsJson(std::string_view jsonList) override;
  std::optional<std::string> GetLastSelectedDailyItemsJson() const override;
  std::optional<engine::DateTime> GetLastCooldownUsageDate(std::string_view storeId) const override;
  // No value deletes the key, which flushes the store; the event follows in both cases.
  void SetLastCooldownUsageDate(std::string_view storeId, std::optional<engine::DateTime> dateTime) override;
  int GetCooldownUsagesPerDay(std::string_view storeId) const override;
  void SetCooldownUsagesPerDay(std::string_view storeId, int count) override;

  static const std::string& GetDailyDealsRegisteredDateKey();

 private:
  framework::MulticastEvent<std::string> on_set_cooldown_usage_data_;
};

}  // namespace quillmoor::settings
