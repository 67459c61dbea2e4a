#pragma once
// The battle's boosters: it answers the booster hub's requests by picking the target vehicles and
// handing the booster's remote settings to each one's implementor, keeps the active ones and
// counts them down at every action report (the turn flow's "boosters" step), switching off those
// that ran out.
//
// Heal: every alive vehicle of the left (player) team. Protect: the same, unless a protect
// booster of that id is already active (then nothing happens and the request answers false).
// Damage: the alive right-team vehicle with the smallest ground distance; none alive answers
// false. The activator of every booster is the vehicle whose turn it is. A booster with
// "RoundsCount" n is switched off at the n-th report; one left with no round at a report (a
// "RoundsCount" below 1 from the remote settings) is switched off there. Main thread only.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "battle/vehicles/boosters/booster.h"
#include "battle/vehicles/boosters/booster_events.h"
#include "contracts/settings/enums.h"

namespace quillmoor::settings {
class BoosterSettingsContainer;
class ICurrencyPrefs;
}
namespace quillmoor::terrain {
class IMotionResolver;
}
namespace quillmoor::vehicles {
class VehicleController;
}

namespace quillmoor::teams {

class TeamManager;

class BaseBoosterManager {
 public:
  BaseBoosterManager(settings::BoosterSettingsContainer& settingsContainer, vehicles::IReadOnlyBoosterEvents& events);
  virtual ~BaseBoosterManager();
  BaseBoosterManager(const BaseBoosterManager&) = delete;
  BaseBoosterManager& operator=(const BaseBoosterManager&) = delete;

  void Initialize();
  // Drops the list without switching the boosters off.
  void Deinitialize();
  // Throws settings::ExternalSettingsException for an unknown id.
  const settings::ExternalBoosterSettings& GetSettings(const std::string& boosterId) const;
  void ActivateBooster(const std::shared_ptr<vehicles::IBoosterImplementor>& implementor,
                       const settings::ExternalBoosterSettings& settings, weapons::IShooter* boosterActivator);
  void DeactivateBooster(vehicles::IBoosterImplementor& implementor, const settings::ExternalBoosterSettings& settings);
  // One countdown of every active booster.
  void HandleBoosterAction();
  const std::vector<vehicles::Booster>& ActiveBoosters() const noexcept { return active_boosters_; }

 protected:
  virtual bool HandleHealBoosterRequest(const std::string& boosterId) = 0;
  virtual bool HandleProtectBoosterRequest(const std::string& boosterId) = 0;
  virtual bool HandleDamageBoosterRequest(const std::string& boosterId) = 0;

 private:
  vehicles::IReadOnlyBoosterEvents& booster_events_;
  settings::BoosterSettingsContainer& booster_settings_container_;
  std::vector<vehicles::Booster> active_boosters_;
  std::vector<int> tokens_;
  bool initialized_ = false;
};

class BoosterLevelManager final : public BaseBoosterManager {
 public:
  BoosterLevelManager(TeamManager& teamManager, const terrain::IMotionResolver* motionResolver,
                      settings::BoosterSettingsContainer& settingsContainer, vehicles::IReadOnlyBoosterEvents& events);

  // The controller of the acting vehicle; null between turns.
  vehicles::VehicleController* ActingShooter() const;

 protected:
  bool HandleHealBoosterRequest(const std::string& boosterId) override;
  bool HandleProtectBoosterRequest(const std::string& boosterId) override;
  bool HandleDamageBoosterRequest(const std::string& boosterId) override;

 private:
  bool ActivateOnLeftTeam(const std::string& boosterId);

  TeamManager& team_manager_;
  const terrain::IMotionResolver* motion_resolver_;
};

// Pick-ups (heal packs, bonus boxes): the booster goes straight to the collector's alive team
// mates, with nothing to count down. Throws std::invalid_argument for a missing collector.
struct BoostersActivator {
  static void ActivateHealBooster(const settings::IBoosterData& healData, vehicles::VehicleController* collector,
                                  TeamManager& teamManager);
  // A resources pick-up: pays `amount` of the currency into the saved balance when a player's
  // vehicle collected it (the computer's collect nothing). Answers whether it paid; a missing
  // balance is logged and pays nothing. Throws std::invalid_argument for a missing collector.
  static bool ActivateResourcesBooster(settings::CurrencyType currency, int amount,
                                       vehicles::VehicleController* collector, settings::ICurrencyPrefs* balance);
  // A bonus box's resources: paid only when the collector belongs to the left (player) side, whoever
  // drives it; the balance is the currency's (`balanceOf` answers null for none: logged, not paid).
  // Throws settings::BonusBoxException for a currency other than soft or hard, std::invalid_argument
  // for a missing collector.
  static bool ActivateResourcesPackBooster(settings::CurrencyType currency, int amount,
                                           vehicles::VehicleController* collector, const TeamManager& teamManager,
                                           settings::ICurrencyPrefs* balance, std::string_view eventSource);
  // The damage booster to one vehicle through its implementor, credited to the turn's acting vehicle.
  static void ActivateDamageBooster(const settings::IBoosterData& damageData, vehicles::VehicleController& target,
                                    const TeamManager& teamManager);
};

}  // namespace quillmoor::teams
