#include "battle/flow/boxes/bonus_box_manager.h"

#include "teams/interactables/terrain_interactable_objects_manager.h"
#include "settings/bonus_boxes/bonus_box_spawn_helper_data.h"

namespace quillmoor::level {

BonusBoxDropIntervalHelper::BonusBoxDropIntervalHelper(std::vector<foundation::Weightable<int>> next,
                                                       const std::vector<foundation::Weightable<int>>&)
    : nextDropTurnChances_(std::move(next)) {}
void BonusBoxDropIntervalHelper::GenerateNextTurnInterval() {}

void BonusBoxManager::Describe(engine::ComponentType<BonusBoxManager>&) {}
BonusBoxManager::~BonusBoxManager() = default;

void BonusBoxManager::Initialize(terrain::IMotionResolver& motionResolver, IBonusBoxEvents& bonusBoxEvents,
                                 const settings::BonusBoxGeneralSettingsContainer& generalSettings,
                                 const settings::BonusBoxSpawnSettingsContainer& spawnSettings, engine::Transform&,
                                 teams::TeamManager& teamManager, settings::IPlayerPrefsService* playerPrefs,
                                 AffectPositionsCallback getAffectPositionsCallback,
                                 std::shared_ptr<ILevelInitData> levelInitData, BonusBoxManagerServices services) {
  motion_resolver_ = &motionResolver;
  bonus_box_events_ = &bonusBoxEvents;
  general_settings_ = &generalSettings;
  spawn_settings_ = &spawnSettings;
  team_manager_ = &teamManager;
  player_prefs_ = playerPrefs;
  get_affect_positions_ = std::move(getAffectPositionsCallback);
  level_init_data_ = std::move(levelInitData);
  services_ = services;
}

void BonusBoxManager::Deinitialize() { bonus_box_events_ = nullptr; }

std::optional<BonusBoxManager::BonusBoxDataList> BonusBoxManager::TryCreateBonusBoxes(const BonusBoxDebugData*) {
  return std::nullopt;
}
void BonusBoxManager::SpawnDebugBox(const BonusBoxDebugData& debugData) {
  if (bonus_box_events_ != nullptr) TryCreateBonusBoxes(&debugData);
}
void BonusBoxManager::SaveSpawnedBoxPosition(engine::Vector2, const BonusBoxDataPtr&) {}
std::shared_ptr<weapons::IWeaponBonus> BonusBoxManager::GetWeaponBonusData(const std::string&) const { return nullptr; }
const BonusBoxGeneralConfig& BonusBoxManager::GeneralConfig() const { return *generalConfig; }
bool BonusBoxManager::IsFreePosition(engine::Vector2, const std::vector<foundation::MinMaxFloat>&) const { return true; }
float BonusBoxManager::BoxHalfWidth() const { return 0.5f; }

}  // namespace quillmoor::level
