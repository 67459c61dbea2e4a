#pragma once
// The smaller garage components: weapon flags, commanders, the weapon and equipment inventories,
// experience books, new-tank marks and booster counts. Every get reads the store. Main thread.

#include <string>
#include <string_view>
#include <vector>

#include "settings/meta_records/meta_enums.h"
#include "settings/saved/garage/inventory_records.h"

namespace quillmoor::settings {

class IWeaponPrefs {
 public:
  virtual ~IWeaponPrefs() = default;
  virtual bool IsFriendlyFireEnabled() const = 0;
  virtual void SetFriendlyFireEnabled(bool value) = 0;
  virtual bool HasWeaponDroppedOnce(std::string_view weaponId) const = 0;
  virtual void SetWeaponDroppedOnce(std::string_view weaponId, bool value) = 0;
};

// Joins its per-id key on every call (no cache).
class WeaponPrefs : public IWeaponPrefs {
 public:
  WeaponPrefs() = default;
  bool IsFriendlyFireEnabled() const override;
  void SetFriendlyFireEnabled(bool value) override;
  bool HasWeaponDroppedOnce(std::string_view weaponId) const override;
  void SetWeaponDroppedOnce(std::string_view weaponId, bool value) override;
};

class ICommanderPrefs {
 public:
  virtual ~ICommanderPrefs() = default;
  virtual int CommanderCardsCount() const = 0;
  virtual void SetCommanderCardsCount(int value) = 0;
  virtual int GetCommanderLevel(std::string_view tankId) const = 0;
  virtual void SetCommanderLevel(std::string_view tankId, int commanderLevel) = 0;
  virtual void IncreaseCommanderLevel(std::string_view tankId) = 0;
};

class CommanderPrefs : public ICommanderPrefs {
 public:
  CommanderPrefs() = default;
  int CommanderCardsCount() const override;
  // Throws PlayerPrefsException below 0.
  void SetCommanderCardsCount(int value) override;
  int GetCommanderLevel(std::string_view tankId) const override;
  // Throws PlayerPrefsException below 1.
  void SetCommanderLevel(std::string_view tankId, int commanderLevel) override;
  // An absent level becomes 1; the int maximum stays.
  void IncreaseCommanderLevel(std::string_view tankId) override;
};

class IInventoryPrefs {
 public:
  virtual ~IInventoryPrefs() = default;
  virtual std::vector<settings::InventoryWeaponData> WeaponsInventory() const = 0;
  virtual std::vector<settings::InventoryEquipmentData> EquipmentsInventory() const = 0;
  virtual bool IsDefaultEquipmentsAdded() const = 0;
  virtual void SetDefaultEquipmentsAdded(bool value) = 0;
  virtual void SetWeaponsInventory(const std::vector<settings::InventoryWeaponData>& weaponsInventory) = 0;
  virtual void SetEquipmentsInventory(const std::vector<settings::InventoryEquipmentData>& equipmentsInventory) = 0;
};

class InventoryPrefs : public IInventoryPrefs {
 public:
  InventoryPrefs();
  // Fresh empty lists while nothing is saved.
  std::vector<settings::InventoryWeaponData> WeaponsInventory() const override;
  std::vector<settings::InventoryEquipmentData> EquipmentsInventory() const override;
  bool IsDefaultEquipmentsAdded() const override;
  void SetDefaultEquipmentsAdded(bool value) override;
  void SetWeaponsInventory(const std::vector<settings::InventoryWeaponData>& weaponsInventory) override;
  void SetEquipmentsInventory(const std::vector<settings::InventoryEquipmentData>& equipmentsInventory) override;

 private:
  std::string weapons_inventory_key_;
  std::string equipments_inventory_key_;
  std::string is_default_equipments_added_key_;
};

class IExperienceBookPrefs {
 public:
  virtual ~IExperienceBookPrefs() = default;
  virtual void AddBooks(settings::ExperienceBookType bookType, int count) = 0;
  virtual int GetBooksCount(settings::ExperienceBookType bookType) const = 0;
  virtual void TakeBooks(settings::ExperienceBookType bookType, int count) = 0;
};

// Counts per book type name: "quillmoor_2_experience_book_count_Epic" and the like.
class ExperienceBookPrefs : public IExperienceBookPrefs {
 public:
  ExperienceBookPrefs() = default;
  // Throws PlayerPrefsException for 0 or less; saturates at the int maximum.
  void AddBooks(settings::ExperienceBookType bookType, int count) override;
  int GetBooksCount(settings::ExperienceBookType bookType) const override;
  // Throws PlayerPrefsException beyond the balance or for a negative count.
  void TakeBooks(settings::ExperienceBookType bookType, int count) override;
};

class ITankSelectionScreenPrefs {
 public:
  virtual ~ITankSelectionScreenPrefs() = default;
  virtual void MarkTankAsNew(std::string_view tankId) = 0;
  virtual void UnmarkTankAsNew(std::string_view tankId) = 0;
  virtual bool IsTankMarkedAsNew(std::string_view tankId) const = 0;
};

class TankSelectionScreenPrefs : public ITankSelectionScreenPrefs {
 public:
  TankSelectionScreenPrefs() = default;
  void MarkTankAsNew(std::string_view tankId) override;
  // Writes false; the key stays.
  void UnmarkTankAsNew(std::string_view tankId) override;
  bool IsTankMarkedAsNew(std::string_view tankId) const override;
};

class IBoostersPrefs {
 public:
  virtual ~IBoostersPrefs() = default;
  virtual int GetCount(std::string_view boosterId) const = 0;
  virtual void SetCount(std::string_view boosterId, int count) = 0;
};

class BoostersPrefs : public IBoostersPrefs {
 public:
  BoostersPrefs() = default;
  int GetCount(std::string_view boosterId) const override;
  // Saves any value; the boosters service owns the rules.
  void SetCount(std::string_view boosterId, int count) override;
};

}  // namespace quillmoor::settings
