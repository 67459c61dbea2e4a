#include "battle/flow/boxes/bonus_box_records.h"

#include "battle/level/bonus_box_events.h"
#include "engine/core/format.h"
#include "engine/core/random.h"

namespace quillmoor::level {

const std::string& HealsBoxData::Id() const {
  static const std::string id = BoosterId;
  return id;
}
float HealsBoxData::Multiplier() const {
  return engine::Random::Range(healsMultiplierRange.MinValue(), healsMultiplierRange.MaxValue());
}
const std::string& DamageBoxData::Id() const {
  static const std::string id = BoosterId;
  return id;
}
float DamageBoxData::Multiplier() const {
  return engine::Random::Range(hpMultiplierRange.MinValue(), hpMultiplierRange.MaxValue());
}

const std::string& BonusBoxGeneralConfig::GetBonusBoxSkinName(BonusBoxType boxType) const {
  for (const auto& info : skinSettings)
    if (info.boxType == boxType) return info.skinName;
  throw BonusBoxException(
      engine::Format("Can't find for bonus box type {0} skin settings", engine::EnumToString(boxType)));
}

void HealsBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendHealsBonusBoxCollected(*this, collector);
}
void WeaponBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendWeaponBonusBoxCollected(*this, collector);
}
void ResourceBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendResourceBonusBoxCollected(*this, collector);
}
void RandomBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendRandomBonusBoxCollected(*this, collector);
}
void DamageAllTanksBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendDamageAllTanksBonusBoxCollected(*this, collector);
}
void DamageNearestTankBonusBoxData::OnCollect(vehicles::VehicleController& collector) {
  bonusBoxEvents_->SendDamageNearestTankBonusBoxCollected(*this, collector);
}

std::shared_ptr<BonusBoxGeneralConfig> BonusBoxGeneralConfig::Load(const std::string&) {
  return std::make_shared<BonusBoxGeneralConfig>();
}
std::shared_ptr<BonusBoxGeneralConfig> BonusBoxGeneralConfig::FromJson(const nlohmann::json&, const std::string&) {
  return std::make_shared<BonusBoxGeneralConfig>();
}

}  // namespace quillmoor::level
