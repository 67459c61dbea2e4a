#pragma once
// The battle's supply boxes: once per turn (the turn flow's "drop_bonus_box" state) it decides
// whether boxes drop, how many, where each lands and of which kind; it asks the hub for each box
// (the terrain-object module creates it at once), keeps the stretch of ground every box blocks
// until the hub reports it gone, and applies what a collected box gives.
//
// Countdowns: each side has its own, started at a draw of "FirstDropTurnWeights" and moved only on
// that side's turns; a turn of the side that does not drop decrements it (below 0 too, while the
// field is full or the right side's wave holds a fort), a turn that drops replaces it by a draw of
// "NextDropTurnWeights", whether a box is then placed or not.
//
// Drop points: every spawn config that is usable now gives one point; a point is refused when the
// box's span (x ± half its width) touches an excluded range (status-effect zones, then the boxes
// on the field, each with "SpawnBlockExtentsX" around it) or lies over one, or when the ground
// there is steeper than "MaxSlopeAngle"; one of the rest is drawn by the configs' weights.
//
// Kinds are tried in a fixed order (weapon, heals, resources, damage all, damage nearest, random),
// each with its own percentage draw, the first that gives content wins. One weapon data object
// per box weapon id is shared by every box and vehicle that gets it; it stays alive while any of
// them holds it, even after the manager is torn down.
//
// Gifts: heals to every alive vehicle of the collector's team (each its own draw); a weapon added
// or replacing the box weapon of every alive teammate; resources only to a collector of the left
// side; damage to every alive enemy, or to the nearest one. Main thread only.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/flow/boxes/bonus_box_records.h"
#include "battle/level/bonus_box_events.h"
#include "battle/level/levels/level_data.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/random/random_weightable.h"
#include "foundation/ranges/min_max_float_boolean_operations.h"
#include "foundation/ranges/min_max_value.h"
#include "settings/bonus_boxes/bonus_box_settings_containers.h"

namespace quillmoor::engine {
class GameObject;
class Transform;
}  // namespace quillmoor::engine
namespace quillmoor::settings {
class IPlayerPrefsService;
class IExternalGameSettingsService;
class ICurrencyPrefs;
}  // namespace quillmoor::settings
namespace quillmoor::teams {
class TeamManager;
class IWeaponsService;
class IBonusesService;
class RewardAnnouncersManager;
}  // namespace quillmoor::teams
namespace quillmoor::terrain {
class IMotionResolver;
}
namespace quillmoor::weapons {
class WeaponData;
class IWeaponBonus;
class WeaponConfig;
class WeaponAssets;
}  // namespace quillmoor::weapons

namespace quillmoor::level {

// One side's drop countdown.
class BonusBoxDropIntervalHelper {
 public:
  BonusBoxDropIntervalHelper(std::vector<foundation::Weightable<int>> nextDropTurnChances,
                             const std::vector<foundation::Weightable<int>>& firstDropTurnChances);
  bool IsReadyToDrop() const noexcept { return turnsLeftForDrop < 1; }
  void PassTurn() noexcept { --turnsLeftForDrop; }
  void GenerateNextTurnInterval();
  int TurnsLeftForDrop() const noexcept { return turnsLeftForDrop; }

  int turnsLeftForDrop = 0;

 private:
  std::vector<foundation::Weightable<int>> nextDropTurnChances_;
};

// Where the manager reaches the garage and the remote settings; each unset one is the game's.
struct BonusBoxManagerServices {
  teams::IWeaponsService* Weapons = nullptr;
  teams::IBonusesService* Bonuses = nullptr;
  settings::IExternalGameSettingsService* Settings = nullptr;
};

class BonusBoxManager : public engine::Component {
 public:
  // The affect manager's ActiveAffectsRanges fits as it is; null entries are skipped.
  using AffectPositionsCallback = std::function<foundation::MinMaxFloatList()>;
  using BonusBoxDataList = std::vector<BonusBoxDataPtr>;
  static constexpr const char* DefaultTemplateName = "bonus_boxes/bonus_box";

  // Template values: the box object (its collider's width spaces boxes), the contents and skins,
  // and whether drop points come from every vehicle of both sides or only the two acting ones.
  // A manager without them takes the content's defaults at Initialize.
  std::shared_ptr<engine::GameObject> bonusBoxTemplate;
  std::shared_ptr<BonusBoxGeneralConfig> generalConfig;
  bool useAllTankFilter = false;

  static void Describe(engine::ComponentType<BonusBoxManager>& type);
  ~BonusBoxManager() override;

  // Once, after the teams and the terrain objects exist. `playerPrefs` pays resource boxes (null:
  // they pay nothing, logged); `getAffectPositionsCallback` answers the X ranges of the active
  // status-effect zones (may be empty); `levelInitData` tells whether the right side's wave holds a
  // fort (may be null). Loads the box weapons; a weapon id the garage lacks fails here.
  void Initialize(terrain::IMotionResolver& motionResolver, IBonusBoxEvents& bonusBoxEvents,
                  const settings::BonusBoxGeneralSettingsContainer& generalSettings,
                  const settings::BonusBoxSpawnSettingsContainer& spawnSettings, engine::Transform& levelRoot,
                  teams::TeamManager& teamManager, settings::IPlayerPrefsService* playerPrefs,
                  AffectPositionsCallback getAffectPositionsCallback,
                  std::shared_ptr<ILevelInitData> levelInitData, BonusBoxManagerServices services = {});
  // Once, at teardown; safe without Initialize and twice.
  void Deinitialize();
  bool IsInitialized() const noexcept { return bonus_box_events_ != nullptr; }

  // The turn's drop. Nothing when no drop is due; an empty list when one was due but no box was
  // placed (the caller treats both alike).
  std::optional<BonusBoxDataList> TryCreateBonusBoxes() { return TryCreateBonusBoxes(nullptr); }
  // With debug data: at most one box, of exactly that kind, countdowns untouched.
  virtual std::optional<BonusBoxDataList> TryCreateBonusBoxes(const BonusBoxDebugData* debugData);
  // A developer's request: one box of the kind, when the hub is set.
  void SpawnDebugBox(const BonusBoxDebugData& debugData);

  // Blocks x ± (half the box's width + "SpawnBlockExtentsX") for `data`; an invalid range is
  // logged and not stored.
  void SaveSpawnedBoxPosition(engine::Vector2 position, const BonusBoxDataPtr& data);
  std::shared_ptr<weapons::IWeaponBonus> GetWeaponBonusData(const std::string& weaponId) const;

  const std::map<BonusBoxDataPtr, foundation::MinMaxFloat>& SpawnedBoxPositions() const noexcept {
    return spawnedBoxPositions_;
  }
  const std::map<std::string, std::shared_ptr<weapons::WeaponData>>& LoadedWeaponsData() const noexcept {
    return loadedWeaponsData_;
  }
  const BonusBoxGeneralConfig& GeneralConfig() const;
  const std::shared_ptr<engine::GameObject>& BonusBoxTemplate() const noexcept { return bonusBoxTemplate; }
  IBonusBoxEvents* BonusBoxEvents() const noexcept { return bonus_box_events_; }
  terrain::IMotionResolver* MotionResolver() const noexcept { return motion_resolver_; }
  teams::TeamManager* TeamManager() const noexcept { return team_manager_; }
  const BonusBoxDropIntervalHelper* TeamADropIntervalHelper() const noexcept { return team_a_interval_.get(); }
  const BonusBoxDropIntervalHelper* TeamBDropIntervalHelper() const noexcept { return team_b_interval_.get(); }
  // The floating reward texts of resource boxes (listeners hear currency, amount, position).
  teams::RewardAnnouncersManager& RewardAnnouncers() noexcept { return *reward_announcers_; }

  // Whether a drop point is free of every excluded range and not too steep (see above).
  bool IsFreePosition(engine::Vector2 point, const std::vector<foundation::MinMaxFloat>& excluded) const;
  // Half the X size of the template's bounds.
  float BoxHalfWidth() const;

 protected:
  // The weapon data of a box: the shared loaded one, at level 1, rarity 1, with its bonus.
  std::shared_ptr<weapons::WeaponData> PrepareBoxWeapon(const std::string& weaponId);

  std::map<std::string, std::shared_ptr<weapons::WeaponData>> loadedWeaponsData_;
  std::map<BonusBoxDataPtr, foundation::MinMaxFloat> spawnedBoxPositions_;

 private:
  struct Slot;
  void LoadWeapons();
  std::shared_ptr<weapons::WeaponData> CreateWeaponData(const std::shared_ptr<weapons::WeaponConfig>& config,
                                                        const std::shared_ptr<weapons::WeaponAssets>& assets);
  settings::BonusBoxSpawnHelperData BuildSpawnHelperData() const;
  std::vector<foundation::MinMaxFloat> ExcludedRanges() const;
  bool TryFindDropPosition(const settings::BonusBoxSpawnHelperData& helperData, engine::Vector2& position) const;
  BonusBoxDataPtr TryCreateBox(engine::Vector2 position, const BonusBoxDebugData* debugData);
  bool IsRightWaveFort() const;

  void HandleHeals(const HealsBoxData& heals, vehicles::VehicleController& collector);
  void HandleWeapon(const WeaponBonusBoxData& data, vehicles::VehicleController& collector);
  void HandleResources(const ResourcesBoxData& resources, vehicles::VehicleController& collector);
  void HandleDamageAll(const DamageBoxData& damage, vehicles::VehicleController& collector);
  void HandleDamageNearest(const DamageBoxData& damage, vehicles::VehicleController& collector);
  void HandleRandom(const RandomBoxData& random, vehicles::VehicleController& collector);
  void HandleDestroyed(const BonusBoxDataPtr& data);
  void Subscribe();
  void Unsubscribe();

  terrain::IMotionResolver* motion_resolver_ = nullptr;
  IBonusBoxEvents* bonus_box_events_ = nullptr;
  const settings::BonusBoxGeneralSettingsContainer* general_settings_ = nullptr;
  const settings::BonusBoxSpawnSettingsContainer* spawn_settings_ = nullptr;
  teams::TeamManager* team_manager_ = nullptr;
  settings::IPlayerPrefsService* player_prefs_ = nullptr;
  AffectPositionsCallback get_affect_positions_;
  std::shared_ptr<ILevelInitData> level_init_data_;
  BonusBoxManagerServices services_;
  std::shared_ptr<BonusBoxDropIntervalHelper> team_a_interval_;
  std::shared_ptr<BonusBoxDropIntervalHelper> team_b_interval_;
  std::shared_ptr<settings::BonusBoxTargetTankOffsetHelper> target_tank_offset_helper_;
  std::shared_ptr<teams::RewardAnnouncersManager> reward_announcers_;
  std::vector<std::function<void()>> unsubscribers_;
};

}  // namespace quillmoor::level
