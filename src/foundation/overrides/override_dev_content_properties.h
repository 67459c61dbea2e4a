#pragma once
// The developer overrides: one process-wide holder that gameplay, AI, matchmaking, terrain, camera
// and screen code read before their own configured values. A set optional (or a non-empty id)
// wins; an unset one leaves the reader's own value. Only the developer tools and the battle
// emulator write it; in normal play everything keeps its default, so nothing here changes a
// player's battle. Nothing is saved except six flags that are forwarded to the saved state.
// Main thread only (the change events may be subscribed from any thread).

#include <memory>
#include <optional>
#include <string>

#include "contracts/analytics/services.h"
#include "contracts/settings/enums.h"
#include "contracts/terrain/light_render_mode.h"
#include "contracts/vehicles/inventory_type.h"
#include "engine/core/math.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::foundation {

enum class SpawnChanceType : std::int32_t { None = 0, Always = 1, Never = 2 };

// The tank scroller's feel on the main screen, tuned from the developer menu.
struct ScrollParams {
  float ScrollSensitivity = 1.0f;
  float DecelerationRate = 0.135f;
  bool IsSnapEnabled = true;
  float SnapSpeed = 10.0f;
  float ClickDraggingThreshold = 10.0f;
};

// A developer request to rescale one vehicle of a side.
struct TankScaleData {
  settings::TeamType TeamType = settings::TeamType::None;
  int TankIndex = 0;
  float TankScale = 1.0f;
};

// The six flags that live in the saved state; the game registers the store at start-up.
class IDevOverrideSavedFlags {
 public:
  virtual ~IDevOverrideSavedFlags() = default;
  virtual bool IsAdsDisabled() const = 0;
  virtual void SetIsAdsDisabled(bool value) = 0;
  virtual std::optional<bool> CanShowDebugTanks() const = 0;
  virtual void SetCanShowDebugTanks(std::optional<bool> value) = 0;
  virtual bool IsUnlimitedFuel() const = 0;
  virtual void SetIsUnlimitedFuel(bool value) = 0;
  virtual bool IsFriendlyFireEnabled() const = 0;
  virtual void SetIsFriendlyFireEnabled(bool value) = 0;
  virtual bool IsCampaignFortLevelsOverride() const = 0;
  virtual void SetIsCampaignFortLevelsOverride(bool value) = 0;
  virtual bool IsAllModesAvailable() const = 0;
  virtual void SetIsAllModesAvailable(bool value) = 0;
};

class OverrideDevContentProperties {
 public:
  OverrideDevContentProperties() = delete;

  // Stored values: the accessor is both getter and setter.
  static std::optional<terrain::LightRenderMode>& LightRenderMode();
  static std::optional<engine::Color>& BackgroundColor();
  static std::optional<float>& CameraZoom();
  static std::optional<bool>& isPlayerControlledLeftTank();
  static std::optional<bool>& isPlayerControlledRightTank();
  static vehicles::InventoryType& CurrentInventoryType();
  // Ids are set when non-empty.
  static std::string& LeftTankId();
  static std::string& RightTankId();
  static std::optional<float>& AiStepLength();
  static std::optional<float>& AiAngleSpread();
  static std::optional<float>& AiAngleSpreadExclude();
  static std::optional<float>& AiStrengthSpread();
  static std::optional<float>& AiPointSelectionAccuracy();
  static std::optional<float>& AiWeaponBoxWeight();
  static std::optional<float>& AiPointAimWeight();
  static std::optional<float>& AiMineWeight();
  static std::optional<float>& AiAffectWeight();
  static std::optional<float>& AiBonusBoxWeight();
  static std::optional<float>& AiDamagedTankWeight();
  static std::optional<float>& AiDistancePriorityWeight();
  static std::optional<float>& AiNearEnemyDistanceWeight();
  static std::optional<float>& AiBarrelWeight();
  static std::optional<float>& AiInteractableMineWeight();
  static std::optional<float>& AiResourcesPackWeight();
  static std::optional<float>& AiHealPackWeight();
  static std::optional<float>& AiMinTankWorldDistance();
  static std::optional<int>& LeftAiDifficulty();
  static std::optional<int>& RightAiDifficulty();
  static std::optional<int>& LeftTankUpgradesLevel();
  static std::optional<int>& LeftCommanderLevel();
  static std::optional<int>& LeftTankPromotion();
  static std::optional<int>& LeftAiRank();
  static std::optional<int>& RightTankUpgradesLevel();
  static std::optional<int>& RightCommanderLevel();
  static std::optional<int>& RightTankPromotion();
  static std::optional<int>& RightAiRank();
  static std::optional<float>& PlayerWinRate();
  static std::optional<int>& PlayerWinStreak();
  static std::optional<int>& PlayerLoseStreak();
  // Set only by the battle emulator: every mode loads the common level, matchmaking takes the
  // emulator's tanks and the introduction tutorial answers no to all its questions.
  static bool& IsBattleEmulatorActive();
  static std::string& ColorSchemeId();
  static std::optional<int>& TerrainAnimalMaxCount();
  static std::optional<int>& NoSpawnExtent();
  static std::string& PreAssembledTerrainId();
  static SpawnChanceType& DronesSpawnChance();
  static SpawnChanceType& BarrelSpawnChance();
  static SpawnChanceType& MineSpawnChance();
  static std::optional<analytics::AdActionResultType>& RvButtonResultOverride();
  static std::optional<bool>& ShouldIgnoreOffersConditions();
  // Made with its defaults on first read; the tank selection drops it when torn down.
  static std::shared_ptr<ScrollParams> MainScreenScrollParams();
  static void ResetMainScreenScrollParams();
  static bool& IsMainScreenUiDisabled();
  static std::optional<int>& MatchmakingAlternativeSkinChance();
  static bool& IsFreeCameraEnabled();
  static bool& IsInGameTopButtonsDisabled();
  static bool& IsInGameHealthBarDisabled();
  static bool& IsInGameWeaponsPanelDisabled();
  static bool& IsInGameAimInfoDisabled();
  static std::optional<bool>& IsInGameAimDisabled();
  static bool& IsInGameDamageAnnouncersDisabled();
  static std::optional<engine::Color>& InGameCameraColor();
  static bool& IsExplosionCameraShakesDisabled();
  static bool& IsDeathCameraShakesDisabled();
  static std::optional<int>& LeftTeamSize();
  static std::optional<int>& RightTeamSize();
  static std::optional<float>& LeftTeamScale();
  static std::optional<float>& RightTeamScale();
  static TankScaleData& GetTankScaleData();
  static std::optional<settings::TeamType>& FirstActingTeam();
  static std::optional<bool>& IsOpponentActingTeamChanceEnabled();
  static std::optional<float>& OpponentActingTeamChance();
  static std::optional<bool>& IsCompetitionWaitingTimerForced();

  // The four flags whose setters raise their event after storing, on every set.
  static bool EnableBackground();
  static void SetEnableBackground(bool value);
  static bool EnableTerrainAffectsVfx();
  static void SetEnableTerrainAffectsVfx(bool value);
  static bool EnableUiAffectsVfx();
  static void SetEnableUiAffectsVfx(bool value);
  static bool ShowPresetsInfo();
  static void SetShowPresetsInfo(bool value);
  static framework::MulticastEvent<>& OnBackgroundStateChanged();
  static framework::MulticastEvent<>& OnTerrainAffectsVfxStateChanged();
  static framework::MulticastEvent<>& OnUiAffectsVfxStateChanged();
  static framework::MulticastEvent<>& OnShowPresetsInfoStateChanged();
  // Stores IsInGameWeaponsPanelDisabled and raises OnInGameWeaponsPanelVisibilityChanged, which
  // the weapon bar's cells follow.
  static void SetInGameWeaponsPanelDisabled(bool value);
  static framework::MulticastEvent<>& OnInGameWeaponsPanelVisibilityChanged();

  // Forwarded to the saved state at every access. Without a registered store the getters answer
  // the saved defaults and the setters throw std::logic_error (nothing would keep the value).
  static bool IsAdsDisabled();
  static void SetIsAdsDisabled(bool value);
  static std::optional<bool> CanShowDebugTanks();
  // Unset deletes the saved key.
  static void SetCanShowDebugTanks(std::optional<bool> value);
  static bool IsUnlimitedFuel();
  static void SetIsUnlimitedFuel(bool value);
  static bool IsFriendlyFireEnabled();
  static void SetIsFriendlyFireEnabled(bool value);
  static bool IsCampaignFortLevelsOverride();
  static void SetIsCampaignFortLevelsOverride(bool value);
  static bool IsAllModesAvailable();
  static void SetIsAllModesAvailable(bool value);
  static void SetSavedFlags(std::shared_ptr<IDevOverrideSavedFlags> store);

  // Every stored value back to its default (tests; nothing in the game resets the registry).
  static void ResetForTests();
};

}  // namespace quillmoor::foundation
