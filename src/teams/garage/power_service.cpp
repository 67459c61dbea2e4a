/*
 * Turns a vehicle's base values, its promotion and commander multipliers and optional bonuses into
 * health, damage and a single power number. Health and damage run through one shared template;
 * power is the square root of their product divided by the share that armour lets through, scaled
 * by the service's multiplier. PowerHelper gathers the inputs from the garage services and passes
 * them to the power service held in the links. A failure to read the multiplier is kept at
 * construction and thrown when the service is initialized.
 */
#include "teams/garage/power_service.h"

#include <cfenv>
#include <climits>
#include <cmath>

#include "battle/vehicles/data/vehicle_config.h"
#include "engine/core/log.h"
#include "settings/saved/garage/inventory_records.h"
#include "teams/garage/catalogue_services.h"

namespace quillmoor::teams {

namespace {

// The largest float below 1: the armour share that still leaves some damage through.
constexpr float kArmorCap = 0.99999994f;

template <class Base, class Bonus>
int Calculate(const vehicles::IUpgradeBonus& promotion, const vehicles::IUpgradeBonus& commander, int tankBase,
              int commanderBase, const Bonus* bonus, Base value, Base multiplier) {
  const int tank = RoundToNearestEven(promotion.TotalUpgradeMultiplier() * static_cast<float>(tankBase));
  const int cmd = RoundToNearestEven(commander.TotalUpgradeMultiplier() * static_cast<float>(commanderBase));
  const float sum = static_cast<float>(static_cast<std::int64_t>(tank) + cmd);
  if (bonus == nullptr) return RoundToNearestEven(sum);
  return RoundToNearestEven((1.0f + (bonus->*multiplier)()) * sum + (bonus->*value)());
}

}  // namespace

int RoundToNearestEven(float value) {
  if (std::isnan(value)) return 0;
  // INT_MAX has no exact float and becomes 2147483648, one past the int range, so equality must be
  // caught too. The next float below, 2147483520, converts without trouble.
  if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
  // The default rounding mode sends halves to the even neighbour.
  return static_cast<int>(std::nearbyint(value));
}

// Delegating first sets the default multiplier, which stays in place if the content cannot be read
// or lacks a numeric powerMultiplier. The error text is held for InitializeService, so
// construction itself gets past such a failure.
PowerService::PowerService() : PowerService(kDefaultPowerMultiplier) {
  try {
    const auto json = ReadGarageContent(kContentName);
    power_multiplier_ = json.at("powerMultiplier").get<float>();
  } catch (const std::exception& error) {
    content_error_ = std::string("garage/") + kContentName + ": " + error.what();
  }
}

// The error leaves as an exception, not through the error callback, and onComplete is then not
// called. A service built with an explicit multiplier has no error text and completes.
void PowerService::InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) {
  if (!content_error_.empty()) throw PowerServiceException(content_error_);
  onComplete();
}

PowerService::PowerService(float powerMultiplier) : engine::Object("PowerService"), power_multiplier_(powerMultiplier) {}

int PowerService::CalculateHealth(const vehicles::IPowerCalculateConfig& config,
                                  const vehicles::IUpgradeBonus& promotion, const vehicles::IUpgradeBonus& commander,
                                  const vehicles::IHealthBonus* healthBonus) {
  return Calculate(promotion, commander, config.BaseTankHealth(), config.BaseCommanderHealth(), healthBonus,
                   &vehicles::IHealthBonus::HealthBonusValue, &vehicles::IHealthBonus::HealthBonusMultiplier);
}

int PowerService::CalculateDamage(const vehicles::IPowerCalculateConfig& config,
                                  const vehicles::IUpgradeBonus& promotion, const vehicles::IUpgradeBonus& commander,
                                  const vehicles::IDamageBonus* damageBonus) {
  return Calculate(promotion, commander, config.BaseTankDamage(), config.BaseCommanderDamage(), damageBonus,
                   &vehicles::IDamageBonus::DamageBonusValue, &vehicles::IDamageBonus::DamageBonusMultiplier);
}

int PowerService::CalculatePower(const vehicles::IPowerCalculateConfig& config,
                                 const vehicles::IUpgradeBonus& promotion, const vehicles::IUpgradeBonus& commander,
                                 const vehicles::BonusData* bonusData) {
  const int health = CalculateHealth(config, promotion, commander, bonusData ? bonusData->HealthBonus.get() : nullptr);
  const int damage = CalculateDamage(config, promotion, commander, bonusData ? bonusData->DamageBonus.get() : nullptr);
  float armor = config.ArmorMultiplier();
  if (bonusData != nullptr && bonusData->ArmorBonus) armor += bonusData->ArmorBonus->ArmorBonusMultiplier();
  // Written as a negated comparison so that a NaN armour is caught as well; armor >= 1.0f would
  // let it through.
  if (!(armor < 1.0f)) {
    engine::LogWarning("Power of " + config.Id() + ": armour " + std::to_string(armor) +
                       " is 1 or more; counted just below 1");
    // With the cap, 1 - armor is 2^-24, so the root comes out 4096 times what it would be without
    // armour: large but finite.
    armor = kArmorCap;
  }
  // Multiplied in 64 bits, since two ints can overflow 32. Health 400, damage 100 and armour 0.75
  // give 40000 / 0.25 = 160000, root 400, and with multiplier 1.02 a power of 408. A negative
  // product makes the root NaN, which rounds to 0.
  const float product = static_cast<float>(static_cast<std::int64_t>(health) * damage);
  const float root = std::sqrt(product / (1.0f - armor));
  return RoundToNearestEven(root * power_multiplier_);
}

// A locked tank is rated at promotion 0 with no installed bonuses, though an unlocked commander's
// level still counts. The tanks upgrade service is required only for an unlocked tank. A link that
// stays empty after resolving throws TanksServiceException.
int PowerHelper::CalculateTankTotalPower(const vehicles::TankConfig& tankConfig, GarageLinks& links) {
  const std::string& id = tankConfig.Id();
  auto& commanders = links.Require(&GarageLinks::commanders, "commanders");
  auto& tanks = links.Require(&GarageLinks::tanks, "tanks");
  auto& bonuses = links.Require(&GarageLinks::bonuses, "bonuses");
  const int commanderLevel = commanders.IsCommanderUnlocked(id) ? commanders.GetCommanderLevel(id) : 1;
  int promotion = 0;
  std::shared_ptr<vehicles::BonusData> bonusData;
  if (tanks.IsTankUnlocked(id)) {
    promotion = links.Require(&GarageLinks::tanksUpgrade, "tanks upgrade").GetTankPromotion(id);
    bonusData = bonuses.GetBonusData(commanderLevel, tankConfig, tanks.GetInstalledWeapons(id),
                                     tanks.GetInstalledEquipments(id));
  }
  return links.Require(&GarageLinks::power, "power")
      .CalculatePower(tankConfig, *bonuses.GetTankPromotionBonus(promotion),
                      *bonuses.GetCommanderLevelBonus(commanderLevel), bonusData.get());
}

// Starts from empty links, so each Require fills them from the game's services on demand; they are
// dropped after the call.
int PowerHelper::CalculateTankTotalPower(const vehicles::TankConfig& tankConfig) {
  GarageLinks links;
  return CalculateTankTotalPower(tankConfig, links);
}

}  // namespace quillmoor::teams
