/*
 * Carries weapon and slot settings from vehicle config JSON into plain records, where the
 * default-install flag overrides the other unlock conditions as they are read back. nlohmann::json
 * finds the from_json friends by argument-dependent lookup, so converting a config value fills a
 * record directly. Ids are not checked during parsing; IsIdInvalid is a separate query.
 */
#pragma once
// The weapon and slot records authored inside the vehicle configs.

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace quillmoor::vehicles {

class VehicleWeaponInfo {
 public:
  VehicleWeaponInfo() = default;
  explicit VehicleWeaponInfo(std::string id) : id_(std::move(id)) {}
  virtual ~VehicleWeaponInfo() = default;

  const std::string& Id() const noexcept { return id_; }
  // Empty, or holding a space.
  bool IsIdInvalid() const noexcept { return id_.empty() || id_.find(' ') != std::string::npos; }

 protected:
  std::string id_;
};

class TankWeaponInfo : public VehicleWeaponInfo {
 public:
  TankWeaponInfo() = default;
  TankWeaponInfo(std::string id, bool isDefaultInstalled, std::int32_t tankPromotionToUse = 0,
                 bool waitDropFromBoxToUse = false)
      : VehicleWeaponInfo(std::move(id)),
        is_default_installed_(isDefaultInstalled),
        tank_promotion_to_use_(tankPromotionToUse),
        wait_drop_from_box_to_use_(waitDropFromBoxToUse) {}

  bool IsDefaultInstalled() const noexcept { return is_default_installed_; }
  // A default weapon is usable from the start, whatever was authored.
  std::int32_t TankPromotionToUse() const noexcept { return is_default_installed_ ? 0 : tank_promotion_to_use_; }
  // The stored field keeps the authored value; only this getter masks it for a default weapon.
  bool WaitDropFromBoxToUse() const noexcept { return !is_default_installed_ && wait_drop_from_box_to_use_; }

  // {"id", "isDefaultInstalled", "tankPromotionToUse", "waitDropFromBoxToUse"}; missing members keep
  // their defaults.
  friend void from_json(const nlohmann::json& json, TankWeaponInfo& info) {
    // The fallback applies to a missing key alone: a present member of the wrong type, null
    // included, throws a type_error.
    info.id_ = json.value("id", std::string{});
    info.is_default_installed_ = json.value("isDefaultInstalled", false);
    info.tank_promotion_to_use_ = json.value("tankPromotionToUse", 0);
    info.wait_drop_from_box_to_use_ = json.value("waitDropFromBoxToUse", false);
  }

 private:
  bool is_default_installed_ = false;
  // Read it through TankPromotionToUse: an authored 3 on a default weapon must count as 0.
  std::int32_t tank_promotion_to_use_ = 0;
  bool wait_drop_from_box_to_use_ = false;
};

struct TankWeaponSlotInfo {
  bool isAvailableByDefault = false;
  bool canDefaultBeInstalled = false;
  std::int32_t promotionToUnlock = 0;

  // Assigns every field, so reading into a used record resets whatever the JSON omits.
  friend void from_json(const nlohmann::json& json, TankWeaponSlotInfo& info) {
    info.isAvailableByDefault = json.value("isAvailableByDefault", false);
    info.canDefaultBeInstalled = json.value("canDefaultBeInstalled", false);
    info.promotionToUnlock = json.value("promotionToUnlock", 0);
  }
};

// Holds its own copy of the weapon record; whoever fills it must set both flags, as nothing here
// derives them.
struct TankWeaponUpgradeData {
  TankWeaponInfo WeaponInfo;
  bool IsAvailableByPromotion = false;
  bool IsAvailableByBoxDrop = false;
};

}  // namespace quillmoor::vehicles
