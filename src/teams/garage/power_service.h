#pragma once
// Power, the one number by which vehicles are compared, and the battle health and damage it is
// made of: the base values of the config times the promotion and commander multipliers, with the
// stat bonuses. Single-precision arithmetic, halves rounded to the even neighbour. The multiplier
// is content (content/garage/power_service.json). Main thread only.

#include <string>

#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "teams/garage/garage_links.h"

namespace quillmoor::vehicles {
class TankConfig;
}

namespace quillmoor::teams {

class PowerServiceException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
  PowerServiceException() : std::runtime_error("PowerServiceException") {}
};

// The nearest whole number, halves to the even one (2.5 -> 2, 3.5 -> 4); NaN reads as 0 and the
// result is clamped to the int range, so no conversion is undefined.
int RoundToNearestEven(float value);

class PowerService : public engine::Object, public IPowerService, public framework::IInitializableService {
 public:
  static constexpr const char* kContentName = "power_service";
  // The single-precision value nearest to 1.02, unless the content says otherwise.
  static constexpr float kDefaultPowerMultiplier = 1.02f;
  QM_INIT_QUEUE_SERVICE(600, IPowerService);

  // Reads powerMultiplier from the content.
  PowerService();
  explicit PowerService(float powerMultiplier);

  float PowerMultiplier() const noexcept { return power_multiplier_; }

  // A faulty content file fails the start.
  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override;

  // An armour sum of 1 or more would divide by zero or less: it is held just below 1 and logged
  // as a warning naming the config.
  int CalculatePower(const vehicles::IPowerCalculateConfig& config, const vehicles::IUpgradeBonus& promotion,
                     const vehicles::IUpgradeBonus& commander, const vehicles::BonusData* bonusData) override;
  int CalculateHealth(const vehicles::IPowerCalculateConfig& config, const vehicles::IUpgradeBonus& promotion,
                      const vehicles::IUpgradeBonus& commander, const vehicles::IHealthBonus* healthBonus) override;
  int CalculateDamage(const vehicles::IPowerCalculateConfig& config, const vehicles::IUpgradeBonus& promotion,
                      const vehicles::IUpgradeBonus& commander, const vehicles::IDamageBonus* damageBonus) override;

 private:
  float power_multiplier_;
  std::string content_error_;
};

// The power of a garage tank from the player's saved progress: the commander's level (1 while
// locked), and for an unlocked tank its promotion and the bonuses of what it has installed.
class PowerHelper {
 public:
  static int CalculateTankTotalPower(const vehicles::TankConfig& tankConfig, GarageLinks& links);
  // Through the game's services.
  static int CalculateTankTotalPower(const vehicles::TankConfig& tankConfig);
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::PowerService, "Quillmoor.Teams", "PowerService");
