/*
 * Boosters are requested through hub events and end at action reports. Initialize subscribes one
 * handler per event; the request handlers of BoosterLevelManager pick vehicles and go through
 * ActivateBooster, which switches the booster on and records it in the active list.
 * HandleBoosterAction later works through that same list, takes a round off the entries and
 * switches off the expired ones. BoostersActivator stands apart: it keeps no state and goes
 * directly to an implementor or a currency balance, so its boosters do not enter the list.
 */
#include "teams/boosters/booster_level_manager.h"

#include "engine/core/type_enum.h"
#include "settings/saved/currency/currency_prefs.h"

#include <algorithm>
#include <stdexcept>

#include "battle/vehicles/boosters/booster_components_implementor.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/core/log.h"
#include "settings/boosters/booster_settings_container.h"
#include "settings/bonus_boxes/bonus_box_spawn_helper_data.h"
#include "engine/core/format.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::teams {
namespace {

// Turns the vehicle's raw implementor pointer into shared ownership, which ActivateBooster needs
// for its record. shared_from_this requires the implementor to be owned by a shared_ptr already.
// Null means the vehicle takes no boosters, and the callers skip it.
std::shared_ptr<vehicles::IBoosterImplementor> ImplementorOf(vehicles::VehicleController& vehicle) {
  vehicles::BoosterComponentsImplementor* implementor = vehicle.BoosterImplementor();
  if (implementor == nullptr) return nullptr;
  return std::static_pointer_cast<vehicles::BoosterComponentsImplementor>(implementor->shared_from_this());
}

}  // namespace

// Both arguments are kept as references. The destructor may still unsubscribe from the events, so
// they must outlive the manager.
BaseBoosterManager::BaseBoosterManager(settings::BoosterSettingsContainer& settingsContainer,
                                       vehicles::IReadOnlyBoosterEvents& events)
    : booster_events_(events), booster_settings_container_(settingsContainer) {}

BaseBoosterManager::~BaseBoosterManager() {
  // Teardown order of a level is not for the manager to trust: never leave a dangling subscriber.
  if (initialized_) {
    // Destructors are noexcept by default, so an exception escaping from here would terminate the
    // program; it is logged instead.
    try {
      Deinitialize();
    } catch (...) {
      engine::LogCurrentException("booster manager teardown");
    }
  }
}

void BaseBoosterManager::Initialize() {
  // A second Initialize drops the earlier subscriptions first; otherwise each request would be
  // handled twice and each report would take two rounds.
  if (initialized_) Deinitialize();
  active_boosters_.clear();
  // The order matters: Deinitialize finds the tokens by index, 0 heal, 1 protect, 2 damage, 3
  // action report. A braced list is evaluated left to right, so the subscriptions are also made in
  // this order.
  tokens_ = {
      booster_events_.SubscribeOnHealBoosterRequested(
          [this](const std::string& id) { return HandleHealBoosterRequest(id); }),
      booster_events_.SubscribeOnProtectBoosterRequested(
          [this](const std::string& id) { return HandleProtectBoosterRequest(id); }),
      booster_events_.SubscribeOnDamageBoosterRequested(
          [this](const std::string& id) { return HandleDamageBoosterRequest(id); }),
      booster_events_.SubscribeOnBoostersActionReported([this] { HandleBoosterAction(); }),
  };
  initialized_ = true;
}

void BaseBoosterManager::Deinitialize() {
  // After a first call the tokens are empty, so calling Deinitialize again unsubscribes nothing.
  if (tokens_.size() == 4) {
    booster_events_.UnsubscribeOnHealBoosterRequested(tokens_[0]);
    booster_events_.UnsubscribeOnProtectBoosterRequested(tokens_[1]);
    booster_events_.UnsubscribeOnDamageBoosterRequested(tokens_[2]);
    booster_events_.UnsubscribeOnBoostersActionReported(tokens_[3]);
  }
  tokens_.clear();
  active_boosters_.clear();
  initialized_ = false;
}

const settings::ExternalBoosterSettings& BaseBoosterManager::GetSettings(const std::string& boosterId) const {
  return booster_settings_container_.GetSettingsById(boosterId);
}

// The implementor is switched on before the entry is stored, so if it throws, nothing is left in
// the list to count down. A null implementor is ignored.
void BaseBoosterManager::ActivateBooster(const std::shared_ptr<vehicles::IBoosterImplementor>& implementor,
                                         const settings::ExternalBoosterSettings& settings,
                                         weapons::IShooter* boosterActivator) {
  if (!implementor) return;
  implementor->ActivateBooster(settings, boosterActivator);
  active_boosters_.emplace_back(implementor, settings);
}

// Switches the effect off but leaves the active list alone; HandleBoosterAction has already erased
// the entry when it calls this.
void BaseBoosterManager::DeactivateBooster(vehicles::IBoosterImplementor& implementor,
                                           const settings::ExternalBoosterSettings& settings) {
  implementor.DeactivateBooster(settings);
}

// Counts down first, then collects, erases and switches off. With two entries of 1 and 3 rounds,
// one report expires the first, which is erased and deactivated, and leaves the second with 2.
void BaseBoosterManager::HandleBoosterAction() {
  for (auto& booster : active_boosters_) {
    // Out of rounds already (a remote count below 1): switched off below instead of failing the turn.
    if (booster.IsExpired()) continue;
    booster.TryReduceRounds();
  }
  // The expired entries are copied because erasing destroys the originals, while their implementor
  // and settings are still needed for the switch-off. Erasing first also means ActiveBoosters() no
  // longer shows them while the implementors run.
  std::vector<vehicles::Booster> expired;
  for (const auto& booster : active_boosters_)
    if (booster.IsExpired()) expired.push_back(booster);
  std::erase_if(active_boosters_, [](const vehicles::Booster& booster) { return booster.IsExpired(); });
  for (const auto& booster : expired)
    if (auto implementor = booster.Implementor()) DeactivateBooster(*implementor, booster.Settings());
}

BoosterLevelManager::BoosterLevelManager(TeamManager& teamManager, const terrain::IMotionResolver* motionResolver,
                                         settings::BoosterSettingsContainer& settingsContainer,
                                         vehicles::IReadOnlyBoosterEvents& events)
    : BaseBoosterManager(settingsContainer, events), team_manager_(teamManager), motion_resolver_(motionResolver) {}

vehicles::VehicleController* BoosterLevelManager::ActingShooter() const {
  vehicles::VehicleEntity* acting = team_manager_.ActingVehicleEntity();
  return acting != nullptr ? acting->Controller() : nullptr;
}

// Adds one list entry per vehicle, each with its own countdown. With three alive vehicles of which
// one has no implementor, two are boosted and the answer is true; it is false when no vehicle took
// the booster.
bool BoosterLevelManager::ActivateOnLeftTeam(const std::string& boosterId) {
  // Looked up before the vehicles, so an unknown id throws even when the team has nobody alive.
  const auto& settings = GetSettings(boosterId);
  bool any = false;
  for (vehicles::VehicleController* vehicle : TeamExtensions::GetAliveTeamVehicles(team_manager_.LeftTeam())) {
    auto implementor = ImplementorOf(*vehicle);
    if (!implementor) continue;
    ActivateBooster(implementor, settings, ActingShooter());
    any = true;
  }
  return any;
}

bool BoosterLevelManager::HandleHealBoosterRequest(const std::string& boosterId) {
  return ActivateOnLeftTeam(boosterId);
}

bool BoosterLevelManager::HandleProtectBoosterRequest(const std::string& boosterId) {
  const auto& settings = GetSettings(boosterId);
  const auto& active = ActiveBoosters();
  // One matching entry is enough to refuse, so a protect booster still running on a single vehicle
  // blocks the request for the whole team.
  if (std::any_of(active.begin(), active.end(),
                  [&](const vehicles::Booster& booster) { return booster.BoosterId() == settings.Id(); }))
    return false;
  return ActivateOnLeftTeam(boosterId);
}

bool BoosterLevelManager::HandleDamageBoosterRequest(const std::string& boosterId) {
  const auto& settings = GetSettings(boosterId);
  vehicles::VehicleController* target = TeamExtensions::GetLeftmostAliveVehicle(team_manager_.RightTeam());
  if (target == nullptr) {
    engine::LogInfo("No alive enemies, booster activation skipped");
    return false;
  }
  auto implementor = ImplementorOf(*target);
  // There is no second choice: if the chosen target has no implementor, the request fails rather
  // than moving on to the next enemy.
  if (!implementor) return false;
  ActivateBooster(implementor, settings, ActingShooter());
  return true;
}

void BoostersActivator::ActivateHealBooster(const settings::IBoosterData& healData,
                                            vehicles::VehicleController* collector, TeamManager& teamManager) {
  if (collector == nullptr) throw std::invalid_argument("collector");
  // The team is the collector's own, left or right. A collector without a team is logged and
  // nobody is healed, whereas a null collector throws.
  Team* team = teamManager.FindTeam(*collector);
  if (team == nullptr) {
    engine::LogWarning("Vehicle controller '" + collector->GetGameObject().GetName() +
                       "' does not corresponds any team");
    return;
  }
  vehicles::VehicleEntity* acting = teamManager.ActingVehicleEntity();
  // Between turns there is no acting vehicle, and the booster is then activated with a null
  // activator.
  weapons::IShooter* activator = acting != nullptr ? acting->Controller() : nullptr;
  for (vehicles::VehicleController* mate : TeamExtensions::GetAliveTeamVehicles(*team))
    if (auto implementor = ImplementorOf(*mate)) implementor->ActivateBooster(healData, activator);
  engine::LogInfo("Heal booster handled");
}

bool BoostersActivator::ActivateResourcesBooster(settings::CurrencyType currency, int amount,
                                                 vehicles::VehicleController* collector,
                                                 settings::ICurrencyPrefs* balance) {
  if (collector == nullptr) throw std::invalid_argument("collector");
  // Tested before the balance, so a computer's vehicle or an amount of 0 or less returns quietly,
  // without the missing balance warning.
  if (collector->VehicleActorType() != vehicles::ActorType::Player || amount <= 0) return false;
  if (balance == nullptr) {
    engine::LogWarning("Resources pick-up: no saved balance for " + engine::EnumToString(currency) + ", not paid");
    return false;
  }
  balance->AddCurrency(amount, "resources_pack", true, true);
  engine::LogInfo("Resources booster handled");
  return true;
}

bool BoostersActivator::ActivateResourcesPackBooster(settings::CurrencyType currency, int amount,
                                                     vehicles::VehicleController* collector,
                                                     const TeamManager& teamManager,
                                                     settings::ICurrencyPrefs* balance, std::string_view eventSource) {
  if (collector == nullptr) throw std::invalid_argument("collector");
  // The currency is checked before side and amount, so an unsupported one throws even when nothing
  // would have been paid.
  if (currency != settings::CurrencyType::Soft && currency != settings::CurrencyType::Hard)
    throw settings::BonusBoxException(engine::Format("Resource bonus box CurrencyType with type {0} doesn't exist",
                                                     engine::EnumToString(currency)));
  const Team* team = teamManager.GetTeamOfVehicleController(*collector);
  // The side decides here, not the actor type as in ActivateResourcesBooster: an AI vehicle on the
  // left team is paid, a player's vehicle on the right team is not.
  if (team == nullptr || team->Type() != settings::TeamType::Left || amount <= 0) return false;
  if (balance == nullptr) {
    engine::LogWarning("Resources box: no saved balance for " + engine::EnumToString(currency) + ", not paid");
    return false;
  }
  balance->AddCurrency(amount, eventSource, true, true);
  return true;
}

void BoostersActivator::ActivateDamageBooster(const settings::IBoosterData& damageData,
                                              vehicles::VehicleController& target, const TeamManager& teamManager) {
  auto implementor = ImplementorOf(target);
  // A target without an implementor is skipped silently; the caller gets no answer about it.
  if (!implementor) return;
  vehicles::VehicleEntity* acting = teamManager.ActingVehicleEntity();
  implementor->ActivateBooster(damageData, acting != nullptr ? acting->Controller() : nullptr);
}

}  // namespace quillmoor::teams
