#pragma once
// A tank's cards and promotion (0 to 7, bought with the tank's own cards plus soft coins), how a
// locked tank is unlocked, and which of a tank's weapons it may use yet. Prices come from the
// tanks upgrade and promotion settings containers. Main thread only.

#include <optional>
#include <string>

#include "battle/vehicles/data/vehicle_weapon_info.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"
#include "teams/garage/garage_links.h"

namespace quillmoor::settings {
class TankUnlockConfig;
class PromotionConfig;
class TanksUpgradeContainer;
}  // namespace quillmoor::settings

namespace quillmoor::teams {

class TanksUpgradeService : public engine::Object,
                            public ITanksUpgradeService,
                            public framework::IInitializableService {
 public:
  static constexpr int kMaxPromotion = 7;
  QM_INIT_QUEUE_SERVICE(530, ITanksUpgradeService);

  TanksUpgradeService() : engine::Object("TanksUpgradeService") {}
  GarageLinks& Links() noexcept { return links_; }

  void InitializeService(framework::IServiceContainer&, CompleteCallback onComplete, ErrorCallback) override;

  bool CanBeUnlockedWithCards(const std::string& tankId) override;
  bool IsPromotionAvailable(const std::string& tankId) override;
  // Both throw TanksUpgradeServiceException for a negative count.
  void AddTankCards(const std::string& tankId, int count, const std::string& eventSource) override;
  void ReduceTankCards(const std::string& tankId, int count, const std::string& eventSource) override;
  int GetTankCardsCount(const std::string& tankId) override;
  int GetCardsCountToUnlock(const std::string& tankId) override;
  std::optional<int> GetHardCurrencyPrice(const std::string& tankId) override;
  int GetTankPromotion(const std::string& tankId) override;
  bool AreEnoughCoinsToUpgrade(const std::string& tankId) override;
  bool AreEnoughCardsToUpgrade(const std::string& tankId);
  bool IsMaxPromotionReached(const std::string& tankId) override;
  // A locked tank answers None and nothing is taken.
  TankUpgradeResult TryPromoteTank(const std::string& tankId) override;
  std::optional<int> GetCoinsCountToPromote(const std::string& tankId) override;
  std::optional<int> GetCardsCountToPromote(const std::string& tankId) override;
  vehicles::TankWeaponUpgradeData GetWeaponData(const std::string& tankId, const std::string& weaponId) override;

  const settings::TankUnlockConfig& GetUnlockConfig(const std::string& tankId);
  const settings::PromotionConfig& GetPromotionConfig(const std::string& tankId, int level);
  // Throws TanksUpgradeServiceException "Weapon <w> not found in tank <t>.".
  const vehicles::TankWeaponInfo& GetWeaponInfo(const std::string& tankId, const std::string& weaponId);
  bool IsWeaponAvailableByPromotion(const std::string& tankId, const std::string& weaponId);
  bool IsWeaponAvailableByBoxDrop(const std::string& tankId, const std::string& weaponId);
  void SendPromoteTankEvent(const std::string& tankId, int tankCrown);
  void SendUpdateCardsAmountEvent(int count, const std::string& eventSource, const std::string& eventId);

 private:
  void SendEvent(const std::string& name, const analytics::ICustomAnalyticsService::EventParameters& parameters);

  GarageLinks links_;
  const settings::TanksUpgradeContainer* container_ = nullptr;
};

}  // namespace quillmoor::teams

QM_REGISTER_TYPE(quillmoor::teams::TanksUpgradeService, "Quillmoor.Teams", "TanksUpgradeService");
