#pragma once
// The saved state of the player's tanks: current tank, levels, cards, promotion, the queue of newly
// unlocked tanks, weapon and equipment slots and skins. Every get reads the store. Main thread.

#include <initializer_list>
#include <map>
#include <utility>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/multicast_event.h"
#include "framework/prefs/json_object_mapper.h"

namespace quillmoor::settings {

// Slot index to the guid of an inventory record, in the order the slots were first filled; the
// saved JSON object keeps that order. Refilling a slot keeps its place.
class TankSlotsData {
 public:
  using key_type = int;
  using mapped_type = std::string;
  using value_type = std::pair<int, std::string>;

  TankSlotsData() = default;
  TankSlotsData(std::initializer_list<value_type> entries) {
    for (const auto& [key, value] : entries) insert_or_assign(key, value);
  }

  void insert_or_assign(int slotIndex, std::string guid) {
    for (auto& entry : entries_) {
      if (entry.first == slotIndex) {
        entry.second = std::move(guid);
        return;
      }
    }
    entries_.emplace_back(slotIndex, std::move(guid));
  }
  // Null when the slot has no entry.
  const std::string* Find(int slotIndex) const {
    for (const auto& entry : entries_) {
      if (entry.first == slotIndex) return &entry.second;
    }
    return nullptr;
  }
  bool empty() const noexcept { return entries_.empty(); }
  std::size_t size() const noexcept { return entries_.size(); }
  auto begin() const noexcept { return entries_.begin(); }
  auto end() const noexcept { return entries_.end(); }
  bool operator==(const TankSlotsData&) const = default;

 private:
  std::vector<value_type> entries_;
};

class ITankPrefs {
 public:
  virtual ~ITankPrefs() = default;

  virtual framework::MulticastEvent<>& OnPromotionIncreased() = 0;
  virtual std::string GetCurrentTankId(std::string_view defaultId) const = 0;
  virtual void SetCurrentTankId(std::string_view tankId) = 0;
  virtual int GetTankLevel(std::string_view tankId) const = 0;
  virtual void SetTankLevel(std::string_view tankId, int tankLevel) = 0;
  virtual int GetTankCardsCount(std::string_view tankId) const = 0;
  virtual void AddTankCards(std::string_view tankId, int count) = 0;
  virtual void ReduceTankCards(std::string_view tankId, int count) = 0;
  virtual int GetTankPromotion(std::string_view tankId) const = 0;
  virtual void SetTankPromotion(std::string_view tankId, int tankPromotion) = 0;
  virtual void IncreaseTankPromotion(std::string_view tankId) = 0;
  virtual void QueueUnlockedTank(std::string_view tankId) = 0;
  virtual void DequeueUnlockedTank(std::string_view tankId) = 0;
  virtual std::optional<std::string> TryGetNextQueuedUnlockedTank() const = 0;
  virtual std::optional<TankSlotsData> GetWeaponSlots(std::string_view tankId) const = 0;
  virtual void SetWeaponSlots(std::string_view tankId, const TankSlotsData& slotsData) = 0;
  virtual std::optional<TankSlotsData> GetEquipmentSlots(std::string_view tankId) const = 0;
  virtual void SetEquipmentSlots(std::string_view tankId, const TankSlotsData& slotsData) = 0;
  virtual bool TryGetAvailableSkins(std::string_view tankId, std::vector<std::string>& resultAvailableSkins) = 0;
  virtual void AddAvailableSkin(std::string_view tankId, std::string_view skinId) = 0;
  virtual bool TryGetSelectedSkin(std::string_view tankId, std::string& skinId) = 0;
  virtual void SetSkinSelected(std::string_view tankId, std::string_view skinId) = 0;
};

class TankPrefs : public ITankPrefs {
 public:
  static constexpr int MinTankLevel = 1;
  static constexpr int MaxTankPromotion = 7;

  TankPrefs() = default;

  framework::MulticastEvent<>& OnPromotionIncreased() override { return on_promotion_increased_; }
  std::string GetCurrentTankId(std::string_view defaultId) const override;
  void SetCurrentTankId(std::string_view tankId) override;
  int GetTankLevel(std::string_view tankId) const override;
  // Throws PlayerPrefsException below MinTankLevel.
  void SetTankLevel(std::string_view tankId, int tankLevel) override;
  int GetTankCardsCount(std::string_view tankId) const override;
  // Saturates at the int maximum; a negative count throws PlayerPrefsException.
  void AddTankCards(std::string_view tankId, int count) override;
  // Throws PlayerPrefsException for a negative count or a result below 0.
  void ReduceTankCards(std::string_view tankId, int count) override;
  int GetTankPromotion(std::string_view tankId) const override;
  // Throws PlayerPrefsException outside 0..7.
  void SetTankPromotion(std::string_view tankId, int tankPromotion) override;
  void IncreaseTankPromotion(std::string_view tankId) override;
  void QueueUnlockedTank(std::string_view tankId) override;
  void DequeueUnlockedTank(std::string_view tankId) override;
  std::optional<std::string> TryGetNextQueuedUnlockedTank() const override;
  std::optional<TankSlotsData> GetWeaponSlots(std::string_view tankId) const override;
  void SetWeaponSlots(std::string_view tankId, const TankSlotsData& slotsData) override;
  std::optional<TankSlotsData> GetEquipmentSlots(std::string_view tankId) const override;
  void SetEquipmentSlots(std::string_view tankId, const TankSlotsData& slotsData) override;
  // The two skin dictionaries are written as empty ones when first read from an empty store.
  bool TryGetAvailableSkins(std::string_view tankId, std::vector<std::string>& resultAvailableSkins) override;
  // A skin already present is logged as an error and nothing is saved.
  void AddAvailableSkin(std::string_view tankId, std::string_view skinId) override;
  bool TryGetSelectedSkin(std::string_view tankId, std::string& skinId) override;
  void SetSkinSelected(std::string_view tankId, std::string_view skinId) override;

  static const std::string& GetUnlockedTanksKey();
  static const std::string& GetTankLevelKey(std::string_view tankId);
  static const std::string& GetTankCardsKey(std::string_view tankId);
  static const std::string& GetTankPromotionKey(std::string_view tankId);
  static const std::string& GetWeaponSlotsKey(std::string_view tankId);
  static const std::string& GetEquipmentSlotsKey(std::string_view tankId);

 private:
  framework::MulticastEvent<> on_promotion_increased_;
};

}  // namespace quillmoor::settings

// Written and read as a JSON object, like a map, in entry order.
template <>
struct quillmoor::framework::json_detail::IsMap<quillmoor::settings::TankSlotsData> : std::true_type {};
