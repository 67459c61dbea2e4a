/*
 * Reads and writes the store's saved state through CustomPlayerPrefs, with no copy of the values
 * in the object. Plain supplies the final key for a single value, and PerId builds on it for
 * values kept per store id; both remember their keys for the whole run and share them between all
 * instances. Getters answer with a default when nothing is saved, except where absence itself has
 * a meaning and HasKey is asked first. Changing a cooldown date is the one write that raises an
 * event.
 */
#include "settings/saved/store/store_prefs.h"

#include <map>

#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {
namespace {

using engine::DateTime;
using framework::CustomPlayerPrefs;

const std::string& Plain(std::string_view root) {
  // The transparent std::less<> lets find take the string_view without building a string. Map
  // nodes do not move, so references returned earlier stay valid as more keys are added.
  static std::map<std::string, std::string, std::less<>> keys;
  auto it = keys.find(root);
  if (it == keys.end()) it = keys.emplace(std::string(root), PlayerPrefsHelper::GetFinalKey(root)).first;
  return it->second;
}

// The root goes through Plain first, so the cache is always asked with the final key and not the
// raw prefix.
const std::string& PerId(std::string_view root, std::string_view storeId) {
  static PerIdKeyCache cachedPlayerPrefs;
  return cachedPlayerPrefs.Get(Plain(root), storeId);
}

}  // namespace

// Public and static so that other code can name the exact key the daily deals getter and setter
// use.
const std::string& StorePrefs::GetDailyDealsRegisteredDateKey() {
  return Plain(PlayerPrefsKeys::StoreDailyDealsRegisteredDateKey);
}

int StorePrefs::CurrentSession() const {
  return CustomPlayerPrefs::GetInt(Plain(PlayerPrefsKeys::CurrentSessionKey), 0);
}
void StorePrefs::SetCurrentSession(int value) {
  CustomPlayerPrefs::SetInt(Plain(PlayerPrefsKeys::CurrentSessionKey), value);
}

DateTime StorePrefs::LastPurchaseDate() const {
  // MinValue stands for no recorded purchase, so a date comparison needs no separate check.
  return CustomPlayerPrefs::GetDateTime(Plain(PlayerPrefsKeys::StoreLastPurchaseDateKey), DateTime::MinValue());
}
void StorePrefs::SetLastPurchaseDate(DateTime value) {
  CustomPlayerPrefs::SetDateTime(Plain(PlayerPrefsKeys::StoreLastPurchaseDateKey), value);
}

bool StorePrefs::IsStoreItemViewed(std::string_view storeId) const {
  return CustomPlayerPrefs::GetBool(PerId(PlayerPrefsKeys::StoreViewedItemPrefix, storeId), false);
}
void StorePrefs::SetStoreItemViewed(std::string_view storeId) {
  CustomPlayerPrefs::SetBool(PerId(PlayerPrefsKeys::StoreViewedItemPrefix, storeId), true);
}

bool StorePrefs::IsStoreItemPurchased(std::string_view storeId) const {
  return CustomPlayerPrefs::GetBool(PerId(PlayerPrefsKeys::StorePurchasedItemPrefix, storeId), false);
}
void StorePrefs::SetStoreItemAsPurchased(std::string_view storeId) {
  CustomPlayerPrefs::SetBool(PerId(PlayerPrefsKeys::StorePurchasedItemPrefix, storeId), true);
}
// Writes false and leaves the key in place; IsStoreItemPurchased reads that the same as a missing
// key.
void StorePrefs::ResetStoreItemAsPurchased(std::string_view storeId) {
  CustomPlayerPrefs::SetBool(PerId(PlayerPrefsKeys::StorePurchasedItemPrefix, storeId), false);
}

// An offer that was never registered gives DefaultRegisteredDate, which callers can compare
// against to detect that case.
DateTime StorePrefs::GetOfferRegisteredDate(std::string_view storeId) const {
  return CustomPlayerPrefs::GetDateTime(PerId(PlayerPrefsKeys::StoreOfferRegisteredDatePrefix, storeId),
                                        DefaultRegisteredDate());
}
void StorePrefs::SetOfferRegisteredDate(std::string_view storeId) {
  CustomPlayerPrefs::SetDateTime(PerId(PlayerPrefsKeys::StoreOfferRegisteredDatePrefix, storeId), DateTime::Now());
}

// The default comes from the caller and counts only until SetOfferAvailable has saved a value for
// this id; after that the saved one wins.
bool StorePrefs::IsOfferAvailable(std::string_view storeId, bool defaultAvailability) const {
  return CustomPlayerPrefs::GetBool(PerId(PlayerPrefsKeys::StoreOfferAvailabilityPrefix, storeId), defaultAvailability);
}
void StorePrefs::SetOfferAvailable(std::string_view storeId, bool value) {
  CustomPlayerPrefs::SetBool(PerId(PlayerPrefsKeys::StoreOfferAvailabilityPrefix, storeId), value);
}

bool StorePrefs::IsOfferActive(std::string_view storeId) const {
  return CustomPlayerPrefs::GetBool(PerId(PlayerPrefsKeys::StoreOfferActivePrefix, storeId), false);
}
// After SetOfferActive(id, false) on a new id, IsOfferActive is false but this is true.
// Deactivating must therefore write false and not delete the key.
bool StorePrefs::HasOfferBeenActivated(std::string_view storeId) const {
  return CustomPlayerPrefs::HasKey(PerId(PlayerPrefsKeys::StoreOfferActivePrefix, storeId));
}
void StorePrefs::SetOfferActive(std::string_view storeId, bool value) {
  CustomPlayerPrefs::SetBool(PerId(PlayerPrefsKeys::StoreOfferActivePrefix, storeId), value);
}

bool StorePrefs::WasOfferWidgetDisplayed(std::string_view storeId) const {
  return CustomPlayerPrefs::GetBool(PerId(PlayerPrefsKeys::StoreOfferWidgetActivePrefix, storeId), false);
}
void StorePrefs::SetOfferWidgetAsDisplayed(std::string_view storeId, bool value) {
  CustomPlayerPrefs::SetBool(PerId(PlayerPrefsKeys::StoreOfferWidgetActivePrefix, storeId), value);
}

// A result of 0 can mean either that nothing was saved or that session 0 was.
int StorePrefs::GetOfferDeactivateSession(std::string_view storeId) const {
  return CustomPlayerPrefs::GetInt(PerId(PlayerPrefsKeys::StoreOfferDeactivateSessionPrefix, storeId), 0);
}
void StorePrefs::SetOfferDeactivateSession(std::string_view storeId, int session) {
  CustomPlayerPrefs::SetInt(PerId(PlayerPrefsKeys::StoreOfferDeactivateSessionPrefix, storeId), session);
}

DateTime StorePrefs::GetDailyDealsRegisteredDate() const {
  return CustomPlayerPrefs::GetDateTime(GetDailyDealsRegisteredDateKey(), DateTime::MinValue());
}
void StorePrefs::SetDailyDealsRegisteredDate() {
  CustomPlayerPrefs::SetDateTime(GetDailyDealsRegisteredDateKey(), DateTime::Now());
}

void StorePrefs::SetLastSelectedDailyItemsJson(std::string_view jsonList) {
  CustomPlayerPrefs::SetString(Plain(PlayerPrefsKeys::StoreLastSelectedDailyItemsKey), jsonList);
}
std::optional<std::string> StorePrefs::GetLastSelectedDailyItemsJson() const {
  std::string text = CustomPlayerPrefs::GetString(Plain(PlayerPrefsKeys::StoreLastSelectedDailyItemsKey));
  // Empty text counts as no selection, so the typed form returns nullopt without trying to parse
  // it.
  if (text.empty()) return std::nullopt;
  return text;
}

std::optional<DateTime> StorePrefs::GetLastCooldownUsageDate(std::string_view storeId) const {
  const std::string& key = PerId(PlayerPrefsKeys::StoreLastCooldownUsageDatePrefix, storeId);
  // Asked first because the other date getters' MinValue default would hide the difference between
  // never used and used.
  if (!CustomPlayerPrefs::HasKey(key)) return std::nullopt;
  return CustomPlayerPrefs::GetDateTime(key);
}
void StorePrefs::SetLastCooldownUsageDate(std::string_view storeId, std::optional<DateTime> dateTime) {
  const std::string& key = PerId(PlayerPrefsKeys::StoreLastCooldownUsageDatePrefix, storeId);
  if (dateTime) {
    CustomPlayerPrefs::SetDateTime(key, *dateTime);
  } else {
    CustomPlayerPrefs::DeleteKey(key);
  }
  // Raised after the write or delete, so a handler that calls GetLastCooldownUsageDate sees the
  // new state. The id is copied into a string because the view belongs to the caller.
  on_set_cooldown_usage_data_.Invoke(std::string(storeId));
}

int StorePrefs::GetCooldownUsagesPerDay(std::string_view storeId) const {
  return CustomPlayerPrefs::GetInt(PerId(PlayerPrefsKeys::StoreCooldownUsagesPerDayPrefix, storeId), 0);
}
// Only the number is saved, with no day beside it; this class does not clear it when the date
// changes.
void StorePrefs::SetCooldownUsagesPerDay(std::string_view storeId, int count) {
  CustomPlayerPrefs::SetInt(PerId(PlayerPrefsKeys::StoreCooldownUsagesPerDayPrefix, storeId), count);
}

}  // namespace quillmoor::settings
