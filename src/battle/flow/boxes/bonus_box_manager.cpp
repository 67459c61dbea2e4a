/*
 * Decides when supply boxes drop, where and with what, and applies their gifts once collected. A
 * turn's drop passes a countdown per side and a field limit; a weighted choice among free spots
 * then gives the place, and a chain of percentage rolls the kind. New boxes go out through the
 * event hub, which also brings back their collection and destruction. The range kept for each live
 * box counts it against the limit and keeps others away until it is destroyed. Initialize comes
 * first, and the hub must live until Deinitialize has unsubscribed.
 */
#include "battle/flow/boxes/bonus_box_manager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "battle/flow/boxes/bonus_box.h"
#include "battle/flow/boxes/register_bonus_box_components.h"
#include "battle/terrain/motion_resolver.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_bonus.h"
#include "battle/weapons/core/weapon_records.h"
#include "contracts/settings/external_game_settings_service.h"
#include "contracts/settings/player_prefs_service.h"
#include "contracts/teams/service_interfaces.h"
#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "foundation/random/random_utility.h"
#include "foundation/services/cached_services.h"
#include "framework/logging/custom_debug.h"
#include "settings/bonus_boxes/bonus_box_spawn_configs.h"
#include "settings/saved/currency/currency_prefs.h"
#include "teams/boosters/booster_level_manager.h"
#include "teams/interactables/terrain_interactable_objects_manager.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "teams/team.h"
#include "teams/team_manager.h"

namespace quillmoor::level {

namespace {

constexpr const char* kResourcesEventSource = "common_level";

// Uniform in [0, 100]; the kind drops when the draw is at most its percentage.
bool PassesChance(int chancePercent) { return engine::Random::Range(0.0f, 100.0f) <= static_cast<float>(chancePercent); }

// Needs a list that is not empty; the callers test that before they choose a kind.
template <class T>
const T& RandomElement(const std::vector<T>& list) {
  return list[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(list.size())))];
}

}  // namespace

// ---- countdown

BonusBoxDropIntervalHelper::BonusBoxDropIntervalHelper(std::vector<foundation::Weightable<int>> nextDropTurnChances,
                                                       const std::vector<foundation::Weightable<int>>& first)
    : nextDropTurnChances_(std::move(nextDropTurnChances)) {
  turnsLeftForDrop = foundation::RandomUtility::Random(first).Value();
}

// Draws from the weights for later drops. The first-drop weights are used in the constructor only,
// so a side's first box can follow its own timing.
void BonusBoxDropIntervalHelper::GenerateNextTurnInterval() {
  turnsLeftForDrop = foundation::RandomUtility::Random(nextDropTurnChances_).Value();
}

// ---- manager

void BonusBoxManager::Describe(engine::ComponentType<BonusBoxManager>& type) {
  type.Field("bonusBoxTemplate", &BonusBoxManager::bonusBoxTemplate)
      .Field("useAllTankFilter", &BonusBoxManager::useAllTankFilter);
}

BonusBoxManager::~BonusBoxManager() { Deinitialize(); }

// Ends an earlier run first, so a second call does not double the subscriptions. The objects
// passed by reference are kept as raw pointers and must stay valid until Deinitialize. Throws
// BonusBoxException when the template has no box component or a box weapon cannot be prepared.
void BonusBoxManager::Initialize(terrain::IMotionResolver& motionResolver, IBonusBoxEvents& bonusBoxEvents,
                                 const settings::BonusBoxGeneralSettingsContainer& generalSettings,
                                 const settings::BonusBoxSpawnSettingsContainer& spawnSettings,
                                 engine::Transform& /*levelRoot*/, teams::TeamManager& teamManager,
                                 settings::IPlayerPrefsService* playerPrefs,
                                 AffectPositionsCallback getAffectPositionsCallback,
                                 std::shared_ptr<ILevelInitData> levelInitData, BonusBoxManagerServices services) {
  if (IsInitialized()) Deinitialize();
  RegisterBonusBoxComponents();
  // The two loads only fill gaps: a config or template that is already set is kept, and both
  // survive Deinitialize for the next run.
  if (!generalConfig) generalConfig = BonusBoxGeneralConfig::Load();
  if (!bonusBoxTemplate) bonusBoxTemplate = engine::LoadTemplate(DefaultTemplateName);
  if (!bonusBoxTemplate || !bonusBoxTemplate->GetComponent<BonusBox>())
    throw BonusBoxException("The bonus box template has no BonusBox");

  motion_resolver_ = &motionResolver;
  general_settings_ = &generalSettings;
  spawn_settings_ = &spawnSettings;
  team_manager_ = &teamManager;
  player_prefs_ = playerPrefs;
  get_affect_positions_ = std::move(getAffectPositionsCallback);
  level_init_data_ = std::move(levelInitData);
  services_ = services;
  reward_announcers_ = std::make_shared<teams::RewardAnnouncersManager>();

  // Each side has its own countdown with its own first draw, so the two need not get their first
  // box after the same number of turns.
  team_a_interval_ = std::make_shared<BonusBoxDropIntervalHelper>(generalSettings.GetNextDropTurnWeights(),
                                                                  generalSettings.GetFirstDropTurnWeights());
  team_b_interval_ = std::make_shared<BonusBoxDropIntervalHelper>(generalSettings.GetNextDropTurnWeights(),
                                                                  generalSettings.GetFirstDropTurnWeights());
  target_tank_offset_helper_ = std::make_shared<settings::BonusBoxTargetTankOffsetHelper>();
  spawnedBoxPositions_.clear();

  // Reads services_, so it has to follow the assignments above. It may throw, and it runs before
  // the hub is stored and subscribed to, so a failed load leaves no handlers behind.
  LoadWeapons();
  bonus_box_events_ = &bonusBoxEvents;
  Subscribe();
}

void BonusBoxManager::Deinitialize() {
  if (!IsInitialized()) return;
  // The handlers use the members cleared below, so they have to be gone before the first of these
  // is reset.
  Unsubscribe();
  // Vehicles and boxes that hold a box weapon keep it (and its assets) alive; only our hold goes.
  loadedWeaponsData_.clear();
  reward_announcers_.reset();
  get_affect_positions_ = nullptr;
  team_manager_ = nullptr;
  general_settings_ = nullptr;
  spawn_settings_ = nullptr;
  bonus_box_events_ = nullptr;
  motion_resolver_ = nullptr;
  player_prefs_ = nullptr;
  level_init_data_.reset();
  if (target_tank_offset_helper_) target_tank_offset_helper_->Deinitialize();
  target_tank_offset_helper_.reset();
  spawnedBoxPositions_.clear();
}

// Keeps, for each subscription, a function that undoes it with its own token. The handlers capture
// this manager and the undo functions capture the hub pointer, so both objects must still exist
// when Unsubscribe runs.
void BonusBoxManager::Subscribe() {
  IBonusBoxEvents* events = bonus_box_events_;
  const auto keep = [this](std::function<void()> undo) { unsubscribers_.push_back(std::move(undo)); };
  {
    const int token = events->SubscribeOnHealBonusBoxCollected(
        [this](const HealsBonusBoxData& data, vehicles::VehicleController& collector) {
          HandleHeals(data.HealsPercent, collector);
        });
    keep([events, token] { events->UnsubscribeOnHealBonusBoxCollected(token); });
  }
  {
    const int token = events->SubscribeOnWeaponBonusBoxCollected(
        [this](const WeaponBonusBoxData& data, vehicles::VehicleController& collector) { HandleWeapon(data, collector); });
    keep([events, token] { events->UnsubscribeOnWeaponBonusBoxCollected(token); });
  }
  {
    const int token = events->SubscribeOnResourceBonusBoxCollected(
        [this](const ResourceBonusBoxData& data, vehicles::VehicleController& collector) {
          HandleResources(data.Resources, collector);
        });
    keep([events, token] { events->UnsubscribeOnResourceBonusBoxCollected(token); });
  }
  {
    const int token = events->SubscribeOnRandomBonusBoxCollected(
        [this](const RandomBonusBoxData& data, vehicles::VehicleController& collector) {
          HandleRandom(data.RandomBox, collector);
        });
    keep([events, token] { events->UnsubscribeOnRandomBonusBoxCollected(token); });
  }
  {
    const int token = events->SubscribeOnBonusBoxDestroyed([this](const BonusBoxDataPtr& data) { HandleDestroyed(data); });
    // Teardown drops this one first.
    unsubscribers_.insert(unsubscribers_.begin(), [events, token] { events->UnsubscribeOnBonusBoxDestroyed(token); });
  }
  {
    const int token = events->SubscribeOnDamageAllTanksBonusBoxCollected(
        [this](const DamageAllTanksBonusBoxData& data, vehicles::VehicleController& collector) {
          HandleDamageAll(data.DamageBoxData, collector);
        });
    keep([events, token] { events->UnsubscribeOnDamageAllTanksBonusBoxCollected(token); });
  }
  {
    const int token = events->SubscribeOnDamageNearestTankBonusBoxCollected(
        [this](const DamageNearestTankBonusBoxData& data, vehicles::VehicleController& collector) {
          HandleDamageNearest(data.DamageBoxData, collector);
        });
    keep([events, token] { events->UnsubscribeOnDamageNearestTankBonusBoxCollected(token); });
  }
  {
    // This event is reached through a static call and not through the hub, but its handler
    // captures this manager too and so must be removed with the others. A developer drop that
    // fails is logged here, and its exception does not travel into the code that raised the event.
    const int token = BonusBoxesTab::OnBonusBoxSpawnRequested().Add([this](const BonusBoxDebugData& request) {
      try {
        SpawnDebugBox(request);
      } catch (const std::exception& error) {
        engine::LogException(error, "developer bonus box");
      }
    });
    keep([token] { BonusBoxesTab::OnBonusBoxSpawnRequested().Remove(token); });
  }
}

void BonusBoxManager::Unsubscribe() {
  for (auto& undo : unsubscribers_) undo();
  unsubscribers_.clear();
}

const BonusBoxGeneralConfig& BonusBoxManager::GeneralConfig() const {
  if (!generalConfig) throw BonusBoxException("The bonus box manager has no general config");
  return *generalConfig;
}

// ---- box weapons

void BonusBoxManager::LoadWeapons() {
  // Builds the table anew with one record per weapon id, which later drops of that weapon share.
  // With no weapon boxes configured, the weapons service is not needed at all.
  loadedWeaponsData_.clear();
  const auto& ids = GeneralConfig().WeaponBoxes();
  if (ids.empty()) return;
  std::shared_ptr<teams::IWeaponsService> cachedWeapons;
  teams::IWeaponsService* weapons = services_.Weapons;
  // A service passed to Initialize wins. Otherwise the cached one is used, and cachedWeapons holds
  // it until this method ends, because the raw pointer alone would not keep it alive.
  if (weapons == nullptr) {
    cachedWeapons = foundation::CachedServices::Weapons();
    weapons = cachedWeapons.get();
  }
  if (weapons == nullptr) throw BonusBoxException("Box weapons need the weapons service");
  const auto configs = weapons->GetConfigs(ids);
  for (std::size_t i = 0; i < configs.size(); ++i) {
    const auto& config = configs[i];
    // The message finds the id by index, which relies on the configs coming back in the order of
    // ids, one for each.
    if (!config) throw BonusBoxException("Box weapon '" + ids[i] + "' is not in the weapons storage");
    // An id listed twice is loaded once, but TryCreateBox draws from the full list. With the ids
    // A, A, B the table has two records, and A is picked in two of three draws.
    if (loadedWeaponsData_.contains(config->Id())) continue;
    if (services_.Settings != nullptr) config->SetSettingsService(services_.Settings);
    auto assets = weapons->LoadWeaponAssets(*config);
    loadedWeaponsData_[config->Id()] = CreateWeaponData(config, assets);
  }
}

std::shared_ptr<weapons::WeaponData> BonusBoxManager::CreateWeaponData(
    const std::shared_ptr<weapons::WeaponConfig>& config, const std::shared_ptr<weapons::WeaponAssets>& assets) {
  // The template's remote settings are checked here, so a broken box weapon fails at the level's
  // start rather than at its shot. The template itself is left as authored: the weapons manager
  // prepares each pooled copy per shot, and the vehicles share the same template.
  if (!assets || !assets->GameplayWeaponTemplate())
    throw BonusBoxException("Box weapon '" + config->Id() + "' has no gameplay template");
  const auto weapon = assets->GameplayWeaponTemplate()->GetComponent<weapons::Weapon>();
  if (!weapon) throw BonusBoxException("Box weapon '" + config->Id() + "' template has no Weapon");
  weapon->ValidateExternalSettingsInfo();
  std::shared_ptr<settings::IExternalGameSettingsService> cachedSettings;
  settings::IExternalGameSettingsService* remote = services_.Settings;
  if (remote == nullptr) {
    cachedSettings = foundation::CachedServices::ExternalGameSettingsService();
    remote = cachedSettings.get();
  }
  // Only the lookup matters here; its result is not kept. Without a settings service this step is
  // left out.
  if (remote != nullptr) remote->GetWeaponSettings(weapon->ExternalSettingsId(), weapon->UseDevExternalSettings());
  auto data = std::make_shared<weapons::WeaponData>(config, assets, nullptr);
  // Gives the record a bonus from the start; PrepareBoxWeapon replaces it at each drop.
  data->WeaponBonus = GetWeaponBonusData(config->Id());
  return data;
}

std::shared_ptr<weapons::IWeaponBonus> BonusBoxManager::GetWeaponBonusData(const std::string& weaponId) const {
  std::shared_ptr<teams::IBonusesService> cached;
  teams::IBonusesService* bonuses = services_.Bonuses;
  if (bonuses == nullptr) {
    cached = foundation::CachedServices::BonusesService();
    bonuses = cached.get();
  }
  // Without the garage's bonuses (developer scenes) the weapon carries an empty bonus.
  if (bonuses == nullptr) return std::make_shared<weapons::WeaponBonus>(weaponId);
  return bonuses->GetWeaponBonus(weaponId, 1);
}

// Returns the shared record itself and not a copy, so the values set here are also seen through
// every pointer to it handed out by earlier drops. Throws for an id that LoadWeapons did not
// store.
std::shared_ptr<weapons::WeaponData> BonusBoxManager::PrepareBoxWeapon(const std::string& weaponId) {
  const auto found = loadedWeaponsData_.find(weaponId);
  if (found == loadedWeaponsData_.end() || !found->second)
    throw BonusBoxException("Box weapon '" + weaponId + "' was not loaded");
  auto& data = found->second;
  data->CurrentLevel = 1;
  data->CurrentRarity = 1;
  // Asked for again at each drop, so the box carries the bonus as it stands now and not as it
  // stood when the level loaded.
  data->WeaponBonus = GetWeaponBonusData(weaponId);
  return data;
}

// ---- drops

bool BonusBoxManager::IsRightWaveFort() const {
  // The data the level was started with comes first. If there is none, or it is of another type
  // and the cast gives null, the team manager's is used. Without either the answer is false, and
  // the right side's drops follow the countdown alone.
  std::shared_ptr<teams::MatchmakingData> matchmaking;
  if (level_init_data_) matchmaking = std::dynamic_pointer_cast<teams::MatchmakingData>(level_init_data_->GetMatchmakingData());
  if (!matchmaking) matchmaking = team_manager_->GetMatchmakingData();
  return matchmaking && matchmaking->HasFortEnemy(team_manager_->RightTeamWaveIndex());
}

// Returns nullopt when no drop was due this turn, and a list when one was. The list is empty if
// the drop was due but no place or kind came out of it. A debug request skips the fort rule and
// the countdown and draws no new interval, but the field limit still caps its count.
std::optional<BonusBoxManager::BonusBoxDataList> BonusBoxManager::TryCreateBonusBoxes(
    const BonusBoxDebugData* debugData) {
  if (!IsInitialized()) throw BonusBoxException("The bonus box manager is not initialized");
  const int maxOnField = general_settings_->MaxSpawnedBoxesCount();
  const int onField = static_cast<int>(spawnedBoxPositions_.size());
  if (debugData == nullptr) {
    const bool left = team_manager_->LeftTeamIsActive();
    BonusBoxDropIntervalHelper& interval = left ? *team_a_interval_ : *team_b_interval_;
    // A fort in the right side's wave rules out the drop before the countdown is even looked at.
    // The left side's turns are not affected.
    if (!left && IsRightWaveFort()) {
      interval.PassTurn();
      return std::nullopt;
    }
    if (interval.turnsLeftForDrop > 0) {
      interval.PassTurn();
      return std::nullopt;
    }
    if (onField >= maxOnField) {
      interval.PassTurn();
      return std::nullopt;
    }
    // Drawn before a place is sought: a drop that then finds no free spot or wins no roll has
    // still used its chance, and the side waits out the new interval.
    interval.GenerateNextTurnInterval();
  }

  BonusBoxDataList result;
  settings::BonusBoxSpawnHelperData helperData;
  // Only a missing vehicle, reported as BonusBoxException, turns into an empty drop here.
  // Exceptions of other types go on to the caller.
  try {
    helperData = BuildSpawnHelperData();
  } catch (const BonusBoxException& error) {
    engine::LogWarning(std::string("Bonus box drop skipped: ") + error.what());
    return result;
  }
  // The room left on the field caps the batch: with a limit of 5, 4 boxes standing and up to 3 at
  // a time, the count is min(1, 3) = 1. A debug request may find the field full; the count is then
  // 0 or less and the loop does not run.
  int count = std::min(maxOnField - onField, general_settings_->SimultaneousSpawnBoxesMaxCount());
  if (debugData != nullptr) count = std::min(BonusBoxDebugData::SimultaneousSpawnBoxesCount, count);
  for (int slot = 0; slot < count; ++slot) {
    engine::Vector2 position;
    // The taken ranges are gathered again for each slot, so a box placed by an earlier slot
    // already keeps the later ones away. A slot without a spot or a kind is passed over and not
    // tried again.
    if (!TryFindDropPosition(helperData, position)) continue;
    if (auto data = TryCreateBox(position, debugData)) result.push_back(std::move(data));
  }
  return result;
}

// The list is not needed here, since each box was already requested through the hub while it was
// made. Without a hub the request is ignored.
void BonusBoxManager::SpawnDebugBox(const BonusBoxDebugData& debugData) {
  if (bonus_box_events_ != nullptr) TryCreateBonusBoxes(&debugData);
}

// Gathers what the spawn configs measure against: the outermost tanks of both sides and the
// borders of the ground. Throws BonusBoxException if a side has no vehicle to measure.
settings::BonusBoxSpawnHelperData BonusBoxManager::BuildSpawnHelperData() const {
  settings::BonusBoxSpawnHelperData data;
  const auto positionOf = [](const vehicles::VehicleEntity& entity) {
    const engine::Vector3 p = entity.Controller()->GetTransform().GetPosition();
    return engine::Vector2{p.x, p.y};
  };
  // Picks whole points by x alone, so y stays that of the same tank. Tanks at x 4, -2 and 9 give
  // the one at -2 as min and the one at 9 as max; a lone tank is both. Returns false, with both
  // outputs untouched, when no entity has a controller.
  const auto extremes = [&](const teams::VehicleEntityList& list, engine::Vector2& min, engine::Vector2& max) {
    bool any = false;
    for (const auto& entity : list) {
      if (!entity || entity->Controller() == nullptr) continue;
      const engine::Vector2 p = positionOf(*entity);
      if (!any) {
        min = max = p;
        any = true;
        continue;
      }
      if (p.x < min.x) min = p;
      if (p.x > max.x) max = p;
    }
    return any;
  };
  if (useAllTankFilter) {
    if (!extremes(team_manager_->ActingVehicleEntities(), data.ActingTankMinPosition, data.ActingTankMaxPosition) ||
        !extremes(team_manager_->OpponentVehicleEntities(), data.OpponentTankMinPosition,
                  data.OpponentTankMaxPosition))
      throw BonusBoxException("a side has no vehicle");
  } else {
    const vehicles::VehicleEntity* acting = team_manager_->ActingVehicleEntity();
    const vehicles::VehicleEntity* opponent = team_manager_->OpponentVehicleEntity();
    if (acting == nullptr || acting->Controller() == nullptr || opponent == nullptr ||
        opponent->Controller() == nullptr)
      throw BonusBoxException("no acting or opposing vehicle");
    // Without the filter each side is represented by one tank, so its leftmost and rightmost
    // points coincide.
    data.ActingTankMinPosition = data.ActingTankMaxPosition = positionOf(*acting);
    data.OpponentTankMinPosition = data.OpponentTankMaxPosition = positionOf(*opponent);
  }
  const foundation::Bounds bounds = motion_resolver_->Bounds();
  data.LeftBorderPositionX = bounds.min.x;
  data.RightBorderPositionX = bounds.max.x;
  // A borrowed pointer: the returned data must not be used after Deinitialize, which resets the
  // helper.
  data.TankOffsetHelper = target_tank_offset_helper_.get();
  return data;
}

// Measured on the template, so each box counts as equally wide. The result is 0 without a box
// component, which shrinks the span tested for a spot to a single point.
float BonusBoxManager::BoxHalfWidth() const {
  const auto box = bonusBoxTemplate ? bonusBoxTemplate->GetComponent<BonusBox>() : nullptr;
  return box ? box->BoundsSize().x * 0.5f : 0.0f;
}

// Joins the zones from the callback with the ranges of the boxes still on the field. An empty
// entry from the callback stands for no zone and is left out.
std::vector<foundation::MinMaxFloat> BonusBoxManager::ExcludedRanges() const {
  std::vector<foundation::MinMaxFloat> ranges;
  if (get_affect_positions_)
    for (const auto& range : get_affect_positions_())
      if (range) ranges.push_back(*range);
  for (const auto& [data, range] : spawnedBoxPositions_) ranges.push_back(range);
  return ranges;
}

// Tests the ground the box would cover, ends included. With a half width of 1 and a point at x 10
// the span is 9 to 11: a zone from 8 to 9.5 holds its low end, one from 11 to 12 touches its high
// end, and one from 9.5 to 10.5 lies wholly inside. Each of the three refuses the point.
bool BonusBoxManager::IsFreePosition(engine::Vector2 point,
                                     const std::vector<foundation::MinMaxFloat>& excluded) const {
  const float half = BoxHalfWidth();
  const float low = point.x - half;
  const float high = point.x + half;
  for (const auto& range : excluded) {
    if (range.ContainsInclusively(low) || range.ContainsInclusively(high)) return false;
    // A zone or box narrower than the box's span would otherwise slip under it.
    if (range.MinValue() >= low && range.MaxValue() <= high) return false;
  }
  // The slope counts on open ground too: a box must not stand on a wall.
  const float groundPosition = motion_resolver_->GetSplinePositionFromPositionX(point.x);
  // Compared without its sign, so slopes to either side count alike. An angle equal to the limit
  // still passes.
  return std::fabs(motion_resolver_->ResolveRotation(groundPosition)) <=
         static_cast<float>(general_settings_->MaxSlopeAngle());
}

// Returns false and leaves the position untouched when no available config offers a free spot.
bool BonusBoxManager::TryFindDropPosition(const settings::BonusBoxSpawnHelperData& helperData,
                                          engine::Vector2& position) const {
  struct Candidate {
    engine::Vector2 Point;
    float Weight_;
    // The weighted draw below reads a candidate's weight through this method.
    float Weight() const noexcept { return Weight_; }
  };
  const auto excluded = ExcludedRanges();
  std::vector<Candidate> candidates;
  for (const auto& config : spawn_settings_->AllConfigs()) {
    if (!config || !config->TestAvailability(helperData)) continue;
    const engine::Vector2 point = config->GetTargetPosition(helperData);
    const float weight = config->Weight();
    if (IsFreePosition(point, excluded)) candidates.push_back({point, weight});
  }
  if (candidates.empty()) return false;
  // Only the spots that passed share the draw: with two left, weighing 1 and 3, the second is
  // taken three times in four, whatever the refused ones weighed.
  position = foundation::RandomUtility::Random(candidates).Point;
  return true;
}

// Tries the kinds in a fixed order, each with its own roll, and the first that passes wins. A
// later kind therefore gets only what the earlier ones leave: with weapons at 30 and heals at 50,
// heals come out in 0.7 * 0.5 = 35 percent of the drops. If no roll passes, there is no box and
// the result is null. Changing the order of the branches changes the odds.
BonusBoxDataPtr BonusBoxManager::TryCreateBox(engine::Vector2 position, const BonusBoxDebugData* debugData) {
  const BonusBoxGeneralConfig& config = GeneralConfig();
  const float splineTf = motion_resolver_->GetSplineTF(engine::Vector3{position.x, position.y, 0.0f});
  // The chance comes as a function, so a setting is read only when a roll needs it. A debug
  // request compares the kind instead of rolling, so it yields the requested kind or, if that
  // kind's list is empty, nothing.
  const auto chosen = [&](BonusBoxType kind, auto chance) {
    if (debugData != nullptr) return debugData->BonusBoxType == kind;
    return PassesChance(chance());
  };
  const auto& settings = *general_settings_;
  IBonusBoxEvents* events = bonus_box_events_;
  BonusBoxDataPtr data;
  if (!config.WeaponBoxes().empty() &&
      chosen(BonusBoxType::Weapon, [&] { return settings.BoxWeaponsDropWeight(); })) {
    data = std::make_shared<WeaponBonusBoxData>(events, bonusBoxTemplate, config, splineTf,
                                                PrepareBoxWeapon(RandomElement(config.WeaponBoxes())));
  } else if (!config.HealBoxes().empty() &&
             chosen(BonusBoxType::Heals, [&] { return settings.BoxHealsDropWeight(); })) {
    data = std::make_shared<HealsBonusBoxData>(events, bonusBoxTemplate, config, splineTf,
                                               RandomElement(config.HealBoxes()));
  } else if (!config.ResourceBoxes().empty() &&
             chosen(BonusBoxType::Resources, [&] { return settings.BoxResourcesDropWeight(); })) {
    data = std::make_shared<ResourceBonusBoxData>(events, bonusBoxTemplate, config, splineTf,
                                                  RandomElement(config.ResourceBoxes()));
  } else if (!config.DamageAllTanksBoxes().empty() &&
             chosen(BonusBoxType::DamageAllTanks, [&] { return settings.BoxDamageAllTanksDropWeight(); })) {
    data = std::make_shared<DamageAllTanksBonusBoxData>(events, bonusBoxTemplate, config, splineTf,
                                                        RandomElement(config.DamageAllTanksBoxes()));
  } else if (!config.DamageNearestTankBoxes().empty() &&
             chosen(BonusBoxType::DamageNearestTank, [&] { return settings.BoxDamageNearestTankDropWeight(); })) {
    data = std::make_shared<DamageNearestTankBonusBoxData>(events, bonusBoxTemplate, config, splineTf,
                                                           RandomElement(config.DamageNearestTankBoxes()));
  } else if (!config.RandomBoxes().empty() &&
             chosen(BonusBoxType::Random, [&] { return settings.BoxRandomDropWeight(); })) {
    const RandomBoxData* random = &RandomElement(config.RandomBoxes());
    // A debug request drops the random pick and takes the first entry of the requested type. If
    // the config has no such entry, the pointer stays null and no box is made.
    if (debugData != nullptr) {
      random = nullptr;
      for (const auto& entry : config.RandomBoxes())
        if (entry.boxType == debugData->RandomBonusBoxType) {
          random = &entry;
          break;
        }
    }
    if (random != nullptr) data = std::make_shared<RandomBonusBoxData>(events, bonusBoxTemplate, config, splineTf, *random);
  }
  if (!data) return nullptr;
  // Saved before the request goes out: if the box were destroyed while the hub is still handling
  // the request, HandleDestroyed would already find its range.
  SaveSpawnedBoxPosition(position, data);
  events->RequestBonusBox(data);
  return data;
}

// Blocks more ground than the box covers. With a half width of 1, an extent of 3 and the box at x
// 20, the range is 16 to 24. A second box at 25 would span 24 to 26 and is refused, as it touches
// the end; at 25.5 it spans 24.5 to 26.5 and passes.
void BonusBoxManager::SaveSpawnedBoxPosition(engine::Vector2 position, const BonusBoxDataPtr& data) {
  if (!data) return;
  const float half = BoxHalfWidth() + static_cast<float>(general_settings_->SpawnBlockExtentsX());
  const float low = position.x - half;
  const float high = position.x + half;
  // Written as a negation so that a NaN bound is caught along with a reversed range, since each
  // comparison with NaN is false.
  if (!(low <= high)) {
    engine::LogError(engine::Format("Invalid range ({0}, {1})", low, high));
    return;
  }
  spawnedBoxPositions_[data] = foundation::MinMaxFloat(low, high);
}

// Erasing the entry frees the blocked ground and also lowers the count of boxes on the field, so a
// later drop can use both.
void BonusBoxManager::HandleDestroyed(const BonusBoxDataPtr& data) {
  if (data && spawnedBoxPositions_.erase(data) > 0) return;
  // Logged, not thrown: a throw here would end the hub's raise before the drop state and the
  // objects manager hear of the box.
  engine::LogError(engine::Format("Bonus box data with type {0} doesn't exist",
                                  data ? engine::EnumToString(data->BoxType()) : std::string("None")));
}

// ---- gifts

void BonusBoxManager::HandleHeals(const HealsBoxData& heals, vehicles::VehicleController& collector) {
  teams::BoostersActivator::ActivateHealBooster(heals, &collector, *team_manager_);
}

void BonusBoxManager::HandleWeapon(const WeaponBonusBoxData& data, vehicles::VehicleController& collector) {
  // Needed only for the log lines, so a missing weapon or config gives an empty id here and the
  // checks below decide what happens.
  const std::string weaponId = data.Weapon && data.Weapon->Config() ? data.Weapon->Config()->Id() : std::string();
  teams::Team* team = team_manager_->GetTeamOfVehicleController(collector);
  if (team == nullptr) {
    framework::CustomDebug::Log("<color=magenta>Weapon</color> box skipped. Cannot get collector team. (weapon: "
                                "<color=magenta>" + weaponId + "</color>)");
    return;
  }
  const auto alive = teams::TeamExtensions::GetAliveTeamVehicles(*team);
  // One living vehicle that can receive weapons is enough to open the gift to the team. The loop
  // below then passes over only those without an inventory.
  const bool anyCanReceive = std::any_of(alive.begin(), alive.end(), [](const vehicles::VehicleController* vehicle) {
    return vehicle != nullptr && vehicle->CanReceiveWeapons();
  });
  if (!anyCanReceive || !data.Weapon) {
    framework::CustomDebug::Log("<color=magenta>Weapon</color> box skipped (weapon: <color=magenta>" + weaponId +
                                "</color>)");
    return;
  }
  for (vehicles::VehicleController* vehicle : alive) {
    if (vehicle == nullptr || vehicle->WeaponsInventory() == nullptr) continue;
    if (vehicle->IsBoxWeaponsEmpty()) {
      vehicle->AddBoxWeapon(data.Weapon);
    } else {
      vehicle->ChangeBoxWeapon(data.Weapon);
    }
  }
  // Done after the handing out, so the acting tank reselects with the new weapon already in its
  // inventory. This tank may be another one than the collector.
  if (vehicles::VehicleEntity* acting = team->ActingVehicleEntity(); acting != nullptr && acting->Controller() != nullptr)
    if (auto* inventory = acting->Controller()->WeaponsInventory()) inventory->TryReselectBoxWeapon();
  framework::CustomDebug::Log("<color=magenta>Weapon</color> box handled (weapon: <color=magenta>" + weaponId +
                              "</color>)");
}

void BonusBoxManager::HandleResources(const ResourcesBoxData& resources, vehicles::VehicleController& collector) {
  // Stays null without player prefs or for a currency other than these two. The booster is called
  // all the same, and its result tells whether anything was paid.
  settings::ICurrencyPrefs* balance = nullptr;
  if (player_prefs_ != nullptr) {
    if (resources.CurrencyType == settings::CurrencyType::Soft) balance = player_prefs_->SoftCurrency().get();
    if (resources.CurrencyType == settings::CurrencyType::Hard) balance = player_prefs_->HardCurrency().get();
  }
  const bool paid = teams::BoostersActivator::ActivateResourcesPackBooster(
      resources.CurrencyType, resources.Amount, &collector, *team_manager_, balance, kResourcesEventSource);
  // Only soft currency that was really paid is announced, at the place where the collector stands
  // now.
  if (paid && resources.CurrencyType == settings::CurrencyType::Soft && reward_announcers_) {
    const engine::Vector3 at = collector.GetTransform().GetPosition();
    reward_announcers_->Announce(resources.CurrencyType, resources.Amount, {at.x, at.y});
  }
}

void BonusBoxManager::HandleDamageAll(const DamageBoxData& damage, vehicles::VehicleController& collector) {
  // The side to be hit follows from the collector and not from whose turn it is, so a tank that
  // touches the box on the other side's turn still harms its own opponents.
  teams::Team* opponents = team_manager_->GetOpponentTeamForVehicleController(collector);
  if (opponents == nullptr) {
    engine::LogError("Vehicle controller '" + collector.GetGameObject().GetName() + "' does not corresponds any team");
    return;
  }
  for (vehicles::VehicleController* enemy : teams::TeamExtensions::GetAliveTeamVehicles(*opponents))
    if (enemy != nullptr) teams::BoostersActivator::ActivateDamageBooster(damage, *enemy, *team_manager_);
}

void BonusBoxManager::HandleDamageNearest(const DamageBoxData& damage, vehicles::VehicleController& collector) {
  vehicles::VehicleController* nearest = teams::TeamManagerExtensions::GetNearestAliveEnemyVehicle(*team_manager_, collector);
  // With no enemy alive the gift lapses; this is an expected end and is logged as a plain message,
  // not an error.
  if (nearest == nullptr) {
    framework::CustomDebug::Log("No alive enemies");
    return;
  }
  teams::BoostersActivator::ActivateDamageBooster(damage, *nearest, *team_manager_);
}

// Passes the gift to the handler for its type, so a random box acts just like a plain box of that
// kind. The entry has a value for each type handled here, and only the one that matches boxType is
// read. There is no case for weapons, and a type without a case throws before the log line is
// written.
void BonusBoxManager::HandleRandom(const RandomBoxData& random, vehicles::VehicleController& collector) {
  switch (random.boxType) {
    case RandomBonusBoxType::Heals: HandleHeals(random.healValue, collector); break;
    case RandomBonusBoxType::Resources: HandleResources(random.resourceValue, collector); break;
    case RandomBonusBoxType::DamageAllTanks: HandleDamageAll(random.damageAllTanksValue, collector); break;
    case RandomBonusBoxType::DamageNearestTank: HandleDamageNearest(random.damageNearestTankValue, collector); break;
    default:
      throw BonusBoxException(engine::Format("Incorrect random box type ({0})", engine::EnumToString(random.boxType)));
  }
  framework::CustomDebug::LogFormat("<color={0}>Random</color> box handled (type: <color={1}>{2}</color>)", "red", "red",
                                    engine::EnumToString(random.boxType));
}

}  // namespace quillmoor::level
