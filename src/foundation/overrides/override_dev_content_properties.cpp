/*
 * Keeps the developer overrides in process-wide storage behind static accessors. One macro list
 * generates both the fields of the record and their accessors, so the two cannot drift apart. Most
 * values are handed out as mutable references and change silently; a few go through setters that
 * raise an event. A separate group of flags lives in a store supplied through SetSavedFlags, which
 * must be called before those flags can be written.
 */
#include "foundation/overrides/override_dev_content_properties.h"

#include <stdexcept>

namespace quillmoor::foundation {

namespace {

// One record of every stored value, so a reset is one assignment.
#define QM_DEV_OVERRIDES(X)                                          \
  X(std::optional<terrain::LightRenderMode>, LightRenderMode, )      \
  X(std::optional<engine::Color>, BackgroundColor, )                 \
  X(std::optional<float>, CameraZoom, )                              \
  X(std::optional<bool>, isPlayerControlledLeftTank, )               \
  X(std::optional<bool>, isPlayerControlledRightTank, )              \
  X(vehicles::InventoryType, CurrentInventoryType, = vehicles::InventoryType::None) \
  X(std::string, LeftTankId, )                                       \
  X(std::string, RightTankId, )                                      \
  X(std::optional<float>, AiStepLength, )                            \
  X(std::optional<float>, AiAngleSpread, )                           \
  X(std::optional<float>, AiAngleSpreadExclude, )                    \
  X(std::optional<float>, AiStrengthSpread, )                        \
  X(std::optional<float>, AiPointSelectionAccuracy, )                \
  X(std::optional<float>, AiWeaponBoxWeight, )                       \
  X(std::optional<float>, AiPointAimWeight, )                        \
  X(std::optional<float>, AiMineWeight, )                            \
  X(std::optional<float>, AiAffectWeight, )                          \
  X(std::optional<float>, AiBonusBoxWeight, )                        \
  X(std::optional<float>, AiDamagedTankWeight, )                     \
  X(std::optional<float>, AiDistancePriorityWeight, )                \
  X(std::optional<float>, AiNearEnemyDistanceWeight, )               \
  X(std::optional<float>, AiBarrelWeight, )                          \
  X(std::optional<float>, AiInteractableMineWeight, )                \
  X(std::optional<float>, AiResourcesPackWeight, )                   \
  X(std::optional<float>, AiHealPackWeight, )                        \
  X(std::optional<float>, AiMinTankWorldDistance, )                  \
  X(std::optional<int>, LeftAiDifficulty, )                          \
  X(std::optional<int>, RightAiDifficulty, )                         \
  X(std::optional<int>, LeftTankUpgradesLevel, )                     \
  X(std::optional<int>, LeftCommanderLevel, )                        \
  X(std::optional<int>, LeftTankPromotion, )                         \
  X(std::optional<int>, LeftAiRank, )                                \
  X(std::optional<int>, RightTankUpgradesLevel, )                    \
  X(std::optional<int>, RightCommanderLevel, )                       \
  X(std::optional<int>, RightTankPromotion, )                        \
  X(std::optional<int>, RightAiRank, )                               \
  X(std::optional<float>, PlayerWinRate, )                           \
  X(std::optional<int>, PlayerWinStreak, )                           \
  X(std::optional<int>, PlayerLoseStreak, )                          \
  X(bool, IsBattleEmulatorActive, = false)                           \
  X(std::string, ColorSchemeId, )                                    \
  X(std::optional<int>, TerrainAnimalMaxCount, )                     \
  X(std::optional<int>, NoSpawnExtent, )                             \
  X(std::string, PreAssembledTerrainId, )                            \
  X(SpawnChanceType, DronesSpawnChance, = SpawnChanceType::None)     \
  X(SpawnChanceType, BarrelSpawnChance, = SpawnChanceType::None)     \
  X(SpawnChanceType, MineSpawnChance, = SpawnChanceType::None)       \
  X(std::optional<analytics::AdActionResultType>, RvButtonResultOverride, ) \
  X(std::optional<bool>, ShouldIgnoreOffersConditions, )             \
  X(bool, IsMainScreenUiDisabled, = false)                           \
  X(std::optional<int>, MatchmakingAlternativeSkinChance, )          \
  X(bool, IsFreeCameraEnabled, = false)                              \
  X(bool, IsInGameTopButtonsDisabled, = false)                       \
  X(bool, IsInGameHealthBarDisabled, = false)                        \
  X(bool, IsInGameWeaponsPanelDisabled, = false)                     \
  X(bool, IsInGameAimInfoDisabled, = false)                          \
  X(std::optional<bool>, IsInGameAimDisabled, )                      \
  X(bool, IsInGameDamageAnnouncersDisabled, = false)                 \
  X(std::optional<engine::Color>, InGameCameraColor, )               \
  X(bool, IsExplosionCameraShakesDisabled, = false)                  \
  X(bool, IsDeathCameraShakesDisabled, = false)                      \
  X(std::optional<int>, LeftTeamSize, )                              \
  X(std::optional<int>, RightTeamSize, )                             \
  X(std::optional<float>, LeftTeamScale, )                           \
  X(std::optional<float>, RightTeamScale, )                          \
  X(std::optional<settings::TeamType>, FirstActingTeam, )            \
  X(std::optional<bool>, IsOpponentActingTeamChanceEnabled, )        \
  X(std::optional<float>, OpponentActingTeamChance, )                \
  X(std::optional<bool>, IsCompetitionWaitingTimerForced, )

// Holds the values from the list plus those that need their own accessors. Default member
// initialisers define the state a reset returns to, so a new field's default belongs here or in
// its list row.
struct Stored {
// The third column is pasted after the name: the row for IsFreeCameraEnabled becomes "bool
// IsFreeCameraEnabled = false;", while an empty column, as for CameraZoom, leaves the optional
// empty. A type containing a comma outside parentheses would be split into two macro arguments, so
// such a type needs an alias.
#define QM_FIELD(type, name, init) type name init;
  QM_DEV_OVERRIDES(QM_FIELD)
#undef QM_FIELD
  TankScaleData TankScale;
  // Stays null until MainScreenScrollParams is first called.
  std::shared_ptr<ScrollParams> ScrollParamsValue;
  bool EnableBackground = true;
  bool EnableTerrainAffectsVfx = true;
  bool EnableUiAffectsVfx = true;
  bool ShowPresetsInfo = false;
};

// A function-local static is built on first use, so the overrides can be read during the start-up
// of other static objects.
Stored& State() {
  static Stored state;
  return state;
}

// Null until a store is supplied. It is kept apart from Stored, so resetting the record does not
// detach it.
std::shared_ptr<IDevOverrideSavedFlags>& SavedFlags() {
  static std::shared_ptr<IDevOverrideSavedFlags> store;
  return store;
}

// Used by the setters: a write with no store throws instead of being lost, while the getters fall
// back to a default.
IDevOverrideSavedFlags& RequireSavedFlags() {
  if (!SavedFlags()) throw std::logic_error("Developer override flags need the saved state, which is not running.");
  return *SavedFlags();
}

}  // namespace

// Returns a reference into the record, so one function serves for reading and for writing, as in
// CameraZoom() = 2.0f. Such a write raises no event. A new row also needs a matching declaration
// in the class, because a member cannot be defined without one.
#define QM_ACCESSOR(type, name, init) \
  type& OverrideDevContentProperties::name() { return State().name; }
QM_DEV_OVERRIDES(QM_ACCESSOR)
#undef QM_ACCESSOR

std::shared_ptr<ScrollParams> OverrideDevContentProperties::MainScreenScrollParams() {
  // Taken by reference so that the object created below is stored and later calls return the same
  // one.
  auto& params = State().ScrollParamsValue;
  if (!params) params = std::make_shared<ScrollParams>();
  return params;
}
// Only the stored share is dropped: callers still holding the old parameters keep them, and the
// next MainScreenScrollParams call creates a fresh object.
void OverrideDevContentProperties::ResetMainScreenScrollParams() { State().ScrollParamsValue.reset(); }
TankScaleData& OverrideDevContentProperties::GetTankScaleData() { return State().TankScale; }

// Generates a getter and a setter for a value whose changes are announced. The getter returns a
// copy, so callers have to write through the setter. The value is stored before the event is
// raised, so a handler that calls the getter sees the new one. Setting the same value again raises
// the event too.
#define QM_EVENTED(name)                                                              \
  bool OverrideDevContentProperties::name() { return State().name; }                 \
  void OverrideDevContentProperties::Set##name(bool value) {                         \
    State().name = value;                                                            \
    QM_EVENT_OF_##name().Invoke();                                                    \
  }
// Event names cannot be formed from the value names, so these aliases map them. For
// EnableBackground the setter pastes QM_EVENT_OF_EnableBackground, which expands to
// OnBackgroundStateChanged. Each alias must be defined before the QM_EVENTED line that uses it, or
// the pasted name stays undeclared and compilation fails.
#define QM_EVENT_OF_EnableBackground OnBackgroundStateChanged
#define QM_EVENT_OF_EnableTerrainAffectsVfx OnTerrainAffectsVfxStateChanged
#define QM_EVENT_OF_EnableUiAffectsVfx OnUiAffectsVfxStateChanged
#define QM_EVENT_OF_ShowPresetsInfo OnShowPresetsInfoStateChanged
QM_EVENTED(EnableBackground)
QM_EVENTED(EnableTerrainAffectsVfx)
QM_EVENTED(EnableUiAffectsVfx)
QM_EVENTED(ShowPresetsInfo)
#undef QM_EVENTED

framework::MulticastEvent<>& OverrideDevContentProperties::OnBackgroundStateChanged() {
  // The event lives outside Stored, so subscriptions survive a reset of the values.
  static framework::MulticastEvent<> event;
  return event;
}
framework::MulticastEvent<>& OverrideDevContentProperties::OnTerrainAffectsVfxStateChanged() {
  static framework::MulticastEvent<> event;
  return event;
}
framework::MulticastEvent<>& OverrideDevContentProperties::OnUiAffectsVfxStateChanged() {
  static framework::MulticastEvent<> event;
  return event;
}
framework::MulticastEvent<>& OverrideDevContentProperties::OnShowPresetsInfoStateChanged() {
  static framework::MulticastEvent<> event;
  return event;
}

// The announced way to change this value. IsInGameWeaponsPanelDisabled also gives out a mutable
// reference, and a write through that does not notify the listeners.
void OverrideDevContentProperties::SetInGameWeaponsPanelDisabled(bool value) {
  IsInGameWeaponsPanelDisabled() = value;
  OnInGameWeaponsPanelVisibilityChanged().Invoke();
}
framework::MulticastEvent<>& OverrideDevContentProperties::OnInGameWeaponsPanelVisibilityChanged() {
  static framework::MulticastEvent<> event;
  return event;
}

// Without a store this reads as false, and so do the other boolean saved flags below.
bool OverrideDevContentProperties::IsAdsDisabled() { return SavedFlags() && SavedFlags()->IsAdsDisabled(); }
void OverrideDevContentProperties::SetIsAdsDisabled(bool value) { RequireSavedFlags().SetIsAdsDisabled(value); }
std::optional<bool> OverrideDevContentProperties::CanShowDebugTanks() {
  // Without a store the result is empty, not false, so callers can tell an unset choice from an
  // explicit no.
  return SavedFlags() ? SavedFlags()->CanShowDebugTanks() : std::nullopt;
}
void OverrideDevContentProperties::SetCanShowDebugTanks(std::optional<bool> value) {
  RequireSavedFlags().SetCanShowDebugTanks(value);
}
bool OverrideDevContentProperties::IsUnlimitedFuel() { return SavedFlags() && SavedFlags()->IsUnlimitedFuel(); }
void OverrideDevContentProperties::SetIsUnlimitedFuel(bool value) { RequireSavedFlags().SetIsUnlimitedFuel(value); }
bool OverrideDevContentProperties::IsFriendlyFireEnabled() {
  return SavedFlags() && SavedFlags()->IsFriendlyFireEnabled();
}
void OverrideDevContentProperties::SetIsFriendlyFireEnabled(bool value) {
  RequireSavedFlags().SetIsFriendlyFireEnabled(value);
}
bool OverrideDevContentProperties::IsCampaignFortLevelsOverride() {
  return SavedFlags() && SavedFlags()->IsCampaignFortLevelsOverride();
}
void OverrideDevContentProperties::SetIsCampaignFortLevelsOverride(bool value) {
  RequireSavedFlags().SetIsCampaignFortLevelsOverride(value);
}
bool OverrideDevContentProperties::IsAllModesAvailable() {
  return SavedFlags() && SavedFlags()->IsAllModesAvailable();
}
void OverrideDevContentProperties::SetIsAllModesAvailable(bool value) {
  RequireSavedFlags().SetIsAllModesAvailable(value);
}
// Replaces the store and shares its ownership. Passing null detaches it: the getters return their
// defaults again and the setters throw.
void OverrideDevContentProperties::SetSavedFlags(std::shared_ptr<IDevOverrideSavedFlags> store) {
  SavedFlags() = std::move(store);
}

// Assigns over the existing record, so references obtained from the accessors stay valid and read
// the defaults afterwards. No event is raised, and the saved-flag store and the event
// subscriptions are left as they are.
void OverrideDevContentProperties::ResetForTests() { State() = Stored{}; }

}  // namespace quillmoor::foundation
