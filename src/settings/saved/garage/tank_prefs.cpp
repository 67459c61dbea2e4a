#include "settings/saved/garage/tank_prefs.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {
namespace {

using framework::CustomPlayerPrefs;
using AvailableSkins = std::map<std::string, std::vector<std::string>>;
using SelectedSkins = std::map<std::string, std::string>;

PerIdKeyCache& CachedPlayerPrefs() {
  static PerIdKeyCache cache;
  return cache;
}

const std::string& Plain(std::string_view root) {
  // Few roots; each joined once.
  static std::map<std::string, std::string, std::less<>> keys;
  auto it = keys.find(root);
  if (it == keys.end()) it = keys.emplace(std::string(root), PlayerPrefsHelper::GetFinalKey(root)).first;
  return it->second;
}

const std::string& PerId(std::string_view root, std::string_view id) {
  return CachedPlayerPrefs().Get(Plain(root), id);
}

template <class T>
T ReadSkinDictionary(std::string_view root) {
  const std::string& key = Plain(root);
  if (!CustomPlayerPrefs::HasKey(key)) {
    CustomPlayerPrefs::SetObjectValue(key, T{});
    return T{};
  }
  return CustomPlayerPrefs::GetObjectValue<T>(key, T{});
}

std::vector<std::string> ReadQueue() {
  return CustomPlayerPrefs::GetObjectValue<std::vector<std::string>>(TankPrefs::GetUnlockedTanksKey(), {});
}

}  // namespace

const std::string& TankPrefs::GetUnlockedTanksKey() { return Plain(PlayerPrefsKeys::UnlockedTanks); }
const std::string& TankPrefs::GetTankLevelKey(std::string_view tankId) {
  return PerId(PlayerPrefsKeys::TankLevelKeyPrefix, tankId);
}
const std::string& TankPrefs::GetTankCardsKey(std::string_view tankId) {
  return PerId(PlayerPrefsKeys::TankCardsKeyPrefix, tankId);
}
const std::string& TankPrefs::GetTankPromotionKey(std::string_view tankId) {
  return PerId(PlayerPrefsKeys::TankPromotionKeyPrefix, tankId);
}
const std::string& TankPrefs::GetWeaponSlotsKey(std::string_view tankId) {
  return PerId(PlayerPrefsKeys::TankWeaponSlotsKeyPrefix, tankId);
}
const std::string& TankPrefs::GetEquipmentSlotsKey(std::string_view tankId) {
  return PerId(PlayerPrefsKeys::TankEquipmentSlotsKeyPrefix, tankId);
}

std::string TankPrefs::GetCurrentTankId(std::string_view defaultId) const {
  return CustomPlayerPrefs::GetString(Plain(PlayerPrefsKeys::CurrentTankId), defaultId);
}
void TankPrefs::SetCurrentTankId(std::string_view tankId) {
  CustomPlayerPrefs::SetString(Plain(PlayerPrefsKeys::CurrentTankId), tankId);
}

int TankPrefs::GetTankLevel(std::string_view tankId) const {
  return CustomPlayerPrefs::GetInt(GetTankLevelKey(tankId), 0);
}
void TankPrefs::SetTankLevel(std::string_view tankId, int tankLevel) {
  if (tankLevel < MinTankLevel) {
    throw PlayerPrefsException(engine::Format("Tank level ({0}) cannot be less than min tank level ({1}). Id: {2}",
                                              tankLevel, MinTankLevel, tankId));
  }
  CustomPlayerPrefs::SetInt(GetTankLevelKey(tankId), tankLevel);
}

int TankPrefs::GetTankCardsCount(std::string_view tankId) const {
  return CustomPlayerPrefs::GetInt(GetTankCardsKey(tankId), 0);
}
void TankPrefs::AddTankCards(std::string_view tankId, int count) {
  // A negative add would be a take that skips the below-zero check.
  if (count < 0) {
    throw PlayerPrefsException(
        engine::Format("Tank cards cannot be increased by a negative count ({0}). Id: {1}", count, tankId));
  }
  const std::int64_t sum = static_cast<std::int64_t>(GetTankCardsCount(tankId)) + count;
  CustomPlayerPrefs::SetInt(GetTankCardsKey(tankId), static_cast<int>(std::min<std::int64_t>(sum, INT_MAX)));
}
void TankPrefs::ReduceTankCards(std::string_view tankId, int count) {
  // A negative reduction would add cards.
  if (count < 0) {
    throw PlayerPrefsException(
        engine::Format("Tank cards cannot be reduced by a negative count ({0}). Id: {1}", count, tankId));
  }
  const int cards = GetTankCardsCount(tankId);
  if (cards < count) {
    throw PlayerPrefsException(engine::Format(
        "Tank cards (was {0}, reduced by {1}) cannot become less than zero. Id: {2}", cards, count, tankId));
  }
  CustomPlayerPrefs::SetInt(GetTankCardsKey(tankId), cards - count);
}

int TankPrefs::GetTankPromotion(std::string_view tankId) const {
  return CustomPlayerPrefs::GetInt(GetTankPromotionKey(tankId), 0);
}
void TankPrefs::SetTankPromotion(std::string_view tankId, int tankPromotion) {
  if (tankPromotion < 0 || tankPromotion > MaxTankPromotion) {
    throw PlayerPrefsException(engine::Format("Tank promotion ({0}) is invalid. Tank id: {1}", tankPromotion, tankId));
  }
  CustomPlayerPrefs::SetInt(GetTankPromotionKey(tankId), tankPromotion);
}
void TankPrefs::IncreaseTankPromotion(std::string_view tankId) {
  const std::int64_t next = static_cast<std::int64_t>(GetTankPromotion(tankId)) + 1;
  if (next > MaxTankPromotion) {
    throw PlayerPrefsException(engine::Format("Tank promotion ({0}) is invalid. Tank id: {1}", next, tankId));
  }
  SetTankPromotion(tankId, static_cast<int>(next));
  on_promotion_increased_.Invoke();
}

void TankPrefs::QueueUnlockedTank(std::string_view tankId) {
  std::vector<std::string> queue = ReadQueue();
  if (std::find(queue.begin(), queue.end(), tankId) != queue.end()) return;
  queue.emplace_back(tankId);
  CustomPlayerPrefs::SetObjectValue(GetUnlockedTanksKey(), queue);
}
void TankPrefs::DequeueUnlockedTank(std::string_view tankId) {
  std::vector<std::string> queue = ReadQueue();
  const auto it = std::find(queue.begin(), queue.end(), tankId);
  if (it != queue.end()) queue.erase(it);
  CustomPlayerPrefs::SetObjectValue(GetUnlockedTanksKey(), queue);
}
std::optional<std::string> TankPrefs::TryGetNextQueuedUnlockedTank() const {
  if (!CustomPlayerPrefs::HasKey(GetUnlockedTanksKey())) return std::nullopt;
  const std::vector<std::string> queue = ReadQueue();
  if (queue.empty()) return std::nullopt;
  return queue.front();
}

std::optional<TankSlotsData> TankPrefs::GetWeaponSlots(std::string_view tankId) const {
  return CustomPlayerPrefs::GetObjectValue<std::optional<TankSlotsData>>(GetWeaponSlotsKey(tankId), std::nullopt);
}
void TankPrefs::SetWeaponSlots(std::string_view tankId, const TankSlotsData& slotsData) {
  CustomPlayerPrefs::SetObjectValue(GetWeaponSlotsKey(tankId), slotsData);
}
std::optional<TankSlotsData> TankPrefs::GetEquipmentSlots(std::string_view tankId) const {
  return CustomPlayerPrefs::GetObjectValue<std::optional<TankSlotsData>>(GetEquipmentSlotsKey(tankId), std::nullopt);
}
void TankPrefs::SetEquipmentSlots(std::string_view tankId, const TankSlotsData& slotsData) {
  CustomPlayerPrefs::SetObjectValue(GetEquipmentSlotsKey(tankId), slotsData);
}

bool TankPrefs::TryGetAvailableSkins(std::string_view tankId, std::vector<std::string>& resultAvailableSkins) {
  const auto skins = ReadSkinDictionary<AvailableSkins>(PlayerPrefsKeys::TanksAvailableSkins);
  const auto it = skins.find(std::string(tankId));
  if (it == skins.end()) return false;
  resultAvailableSkins = it->second;
  return true;
}

void TankPrefs::AddAvailableSkin(std::string_view tankId, std::string_view skinId) {
  auto skins = ReadSkinDictionary<AvailableSkins>(PlayerPrefsKeys::TanksAvailableSkins);
  const auto it = skins.find(std::string(tankId));
  if (it != skins.end()) {
    if (std::find(it->second.begin(), it->second.end(), skinId) != it->second.end()) {
      engine::LogException(PlayerPrefsException("Skin has already available ('" + std::string(tankId) + "' - '" +
                                                std::string(skinId) + "')"));
      return;
    }
    it->second.emplace_back(skinId);
  } else {
    skins.emplace(std::string(tankId), std::vector<std::string>{std::string(skinId)});
  }
  CustomPlayerPrefs::SetObjectValue(Plain(PlayerPrefsKeys::TanksAvailableSkins), skins);
}

bool TankPrefs::TryGetSelectedSkin(std::string_view tankId, std::string& skinId) {
  const auto skins = ReadSkinDictionary<SelectedSkins>(PlayerPrefsKeys::TanksSelectedSkins);
  const auto it = skins.find(std::string(tankId));
  if (it == skins.end()) return false;
  skinId = it->second;
  return true;
}

void TankPrefs::SetSkinSelected(std::string_view tankId, std::string_view skinId) {
  auto skins = ReadSkinDictionary<SelectedSkins>(PlayerPrefsKeys::TanksSelectedSkins);
  skins.insert_or_assign(std::string(tankId), std::string(skinId));
  CustomPlayerPrefs::SetObjectValue(Plain(PlayerPrefsKeys::TanksSelectedSkins), skins);
}

}  // namespace quillmoor::settings
