#pragma once
// The root component of a weapon template. It knows the template's remote settings id, depth
// layer and spawn point, whether the shot waits for it and whether it may harm animals, and drives
// its components holder through one use: Prepare → SetExternalSettings → ApplyBonus →
// ApplyColorScheme → Initialize → Launch → fixed steps → exclusion from the shot (at most once per
// use) → ready to destroy → Deinitialize (restores the authored state). A weapon object comes from
// the gameplay pool and serves many uses. Main thread only.
//
// Template fields: "useDevExternalSettings" (false), "externalSettingsId" (""), "anchorType"
// (level::AnchorType number, OverTerrain), "spawnPointType" (WeaponSpawnPointType number,
// TankGun), "isCanHarmAnimals" (true), "isDelayedActionWeapon" (false), "overrideAiConfig" (JSON,
// null for none). The template's root also carries a WeaponComponentsHolder.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/contracts/weapons/animal_interactable.h"
#include "battle/level/anchors.h"
#include "battle/weapons/core/motion_interface.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class WeaponComponentsHolder;

enum class WeaponSpawnPointType : std::int32_t {
  None = 0,
  TankGun = 1,     // the vehicle's weapon spawn anchor
  TankCenter = 2,  // the vehicle's own transform
};

// The motion kinds of the remote weapon config's "MotionType".
struct WeaponMotionTypes {
  static constexpr std::string_view Arc = "Arc";
  static constexpr std::string_view Straight = "Straight";
};

class Weapon final : public engine::Component,
                     public ITrajectoryPredictable,
                     public IHolderIgnorableComponent,
                     public IPreparable,
                     public IExternalSettingsReceiver,
                     public IInitializable,
                     public IDeinitializable,
                     public IFixedUpdatable,
                     public IColorSchemeChanger,
                     public IPoolBlocker,
                     public IAnimalInteractable,
                     public IBonusApplier<IWeaponBonus> {
 public:
  static void Describe(engine::ComponentType<Weapon>& type);

  // The main motion's prediction (zero without a predictable main motion). Works on templates.
  engine::Vector3 PredictTrajectoryAtTime(float time, engine::Vector2 aimVector,
                                          engine::Vector2 additionalForce) const override;
  // The main motion's prediction side (null without a predictable main motion).
  const ITrajectoryPredictable* Predictor() const override;

  // What a spawned copy of this weapon would predict once given `settings` and `bonus` (a template
  // never gets them, so its own prediction is the authored motion's). Null: the main motion's
  // prediction does not depend on them, or there is no main motion.
  std::shared_ptr<const ITrajectoryPredictable> TrajectoryPreview(const settings::ExternalWeaponSettings& settings,
                                                                  const IWeaponBonus& bonus) const;

  // Throws WeaponException when the remote settings id is empty or developer settings are asked
  // for (this build has none).
  void ValidateExternalSettingsInfo() const;
  void Prepare() override;
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void ApplyColorScheme(const terrain::ColorScheme& colorScheme) override;
  // Clears the per-use flags, keeps the context, switches the cast detection's shooter filter on
  // when the shot asks for it, then initializes the holder.
  void Initialize(const WeaponComponentData& data) override;
  // Throws WeaponException once IsReadyToDestroy is set.
  void Launch(const IShotData& shotData);
  void CustomFixedUpdate(float fixedDeltaTime) override;
  // Once per use: asks the context's weapon hub to take this weapon out of its shot.
  void ExcludeFromShot();
  // ExcludeFromShot, then IsReadyToDestroy.
  void PrepareToDestroy();
  // Drops the context, deinitializes the holder and restores what Initialize switched.
  void Deinitialize() override;

  bool CanReturnToPool() const override;
  std::shared_ptr<engine::GameObject> SceneObject() const override;
  bool CanHarmAnimal() const noexcept override { return is_can_harm_animals_; }

  // The holder on the same object. Throws WeaponException when there is none.
  WeaponComponentsHolder& ComponentsHolder() const;
  bool CanDealDamage() const;
  const std::vector<std::shared_ptr<ISplashDamageDealer>>& DamageDealers() const;
  std::shared_ptr<IMotion> MainMotion() const;
  std::shared_ptr<IAiAimCorrection> AiAimCorrection() const;
  std::shared_ptr<ICastCollisionDetection> CastCollisionDetection() const;
  // The main motion's preview type (None without a motion).
  weapons::TrajectoryViewType TrajectoryViewType() const;

  level::AnchorType AnchorType() const noexcept { return anchor_type_; }
  void SetAnchorType(level::AnchorType value) noexcept { anchor_type_ = value; }
  WeaponSpawnPointType SpawnPointType() const noexcept { return spawn_point_type_; }
  void SetSpawnPointType(WeaponSpawnPointType value) noexcept { spawn_point_type_ = value; }
  const std::string& ExternalSettingsId() const noexcept { return external_settings_id_; }
  void SetExternalSettingsId(std::string value) { external_settings_id_ = std::move(value); }
  bool IsExternalSettingsIdNullOrEmpty() const noexcept { return external_settings_id_.empty(); }
  bool UseDevExternalSettings() const noexcept { return use_dev_external_settings_; }
  void SetUseDevExternalSettings(bool value) noexcept { use_dev_external_settings_ = value; }
  bool IsDelayedActionWeapon() const noexcept { return is_delayed_action_weapon_; }
  void SetIsDelayedActionWeapon(bool value) noexcept { is_delayed_action_weapon_ = value; }
  void SetIsCanHarmAnimals(bool value) noexcept { is_can_harm_animals_ = value; }
  // Null JSON when the template has none.
  const nlohmann::json& OverrideAiConfig() const noexcept { return override_ai_config_; }

  // The context of the current use; null outside a use.
  const WeaponComponentData* WeaponData() const noexcept { return weapon_data_ ? &*weapon_data_ : nullptr; }
  bool IsAlreadyExcludedFromShot() const noexcept { return is_already_excluded_from_shot_; }

  // The manager removes the weapon at its next fixed step.
  bool IsReadyToDestroy() const noexcept { return is_ready_to_destroy_; }
  void SetIsReadyToDestroy(bool value) noexcept { is_ready_to_destroy_ = value; }
  // The manager skips the weapon's fixed steps.
  bool IsFixedUpdateDisabled() const noexcept { return is_fixed_update_disabled_; }
  void SetIsFixedUpdateDisabled(bool value) noexcept { is_fixed_update_disabled_ = value; }

 private:
  bool use_dev_external_settings_ = false;
  std::string external_settings_id_;
  level::AnchorType anchor_type_ = level::AnchorType::OverTerrain;
  WeaponSpawnPointType spawn_point_type_ = WeaponSpawnPointType::TankGun;
  bool is_can_harm_animals_ = true;
  bool is_delayed_action_weapon_ = false;
  nlohmann::json override_ai_config_;

  std::optional<WeaponComponentData> weapon_data_;
  // The cast detection's own shooter filter, while a use has switched it.
  std::optional<bool> authored_ignore_shooter_collider_;
  // What the manager's step reads of every weapon, together.
  bool is_already_excluded_from_shot_ = false;
  bool is_ready_to_destroy_ = false;
  bool is_fixed_update_disabled_ = false;
  // The preview asks for many points a frame: the holder found on the object is kept while it is
  // still on it (components are only appended and removed, so it stays the first one), and the
  // motion's prediction side while the motion is the same object.
  mutable WeaponComponentsHolder* holder_seen_ = nullptr;
  // Endings() when the kept holder was last found on this object (0: not since it was kept).
  mutable std::uint64_t holder_checked_at_ = 0;
  mutable std::weak_ptr<WeaponComponentsHolder> holder_;
  mutable std::weak_ptr<IMotion> predicted_motion_;
  mutable const IMotion* predicted_motion_seen_ = nullptr;
  mutable const ITrajectoryPredictable* predictable_ = nullptr;
};

// Registers the weapon frame's component types (Weapon, WeaponComponentsHolder) with the
// component registry. Call once at start-up before any weapon template is loaded; calling again
// is harmless.
void RegisterWeaponsCoreComponents();

}  // namespace quillmoor::weapons
