#pragma once
// Weapon components that start something elsewhere: a trail line on the ground, a haptic, the
// shooter's shoot animation, a wait for sub-weapons, a colour scheme for a part. Main thread only.
//
// Template types and fields:
//   "BeaconDestructor": "weaponFilter" (a weapon settings id), "onReadyToDestroy": counts the
//     sub-weapons of that id asked for and raises when the last of them has left its shot.
//   "LineDecalFollower": "lineDecalTemplate" (a line decal template), "anchor" (2 over the
//     ground), "startLineOnInit" (true); operations "StartLineDecal", "EndLineDecal".
//   "WeaponTaptic": "tapticId" ("item_click"), "activateOnInit" (true); operation "PlayTaptics".
//   "TankShootAnimationTrigger": "delayTime" (0.05 s), "activateOnInit" (true); operation
//     "TriggerTankShootAnimation".
//   "WeaponColorSchemeSwitcher": "colorSchemeChanger" (a ColorSchemeChangersController or a
//     single changer): gets the battle's colour scheme with the weapon.

#include <memory>
#include <string>

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/core/object.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"
#include "battle/level/anchors.h"

namespace quillmoor::device {
class ITapticService;
}

namespace quillmoor::weapons {

class BeaconDestructor : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<BeaconDestructor>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  int ActiveWeaponsCount() const noexcept { return active_weapons_count_; }
  void SetWeaponFilter(std::string settingsId) { weapon_filter_ = std::move(settingsId); }
  engine::WiredEvent& OnReadyToDestroy() noexcept { return on_ready_to_destroy_; }

 private:
  std::string weapon_filter_;
  engine::WiredEvent on_ready_to_destroy_;
  int active_weapons_count_ = 0;
  IWeaponEvents* events_ = nullptr;
  int created_token_ = 0;
  int excluded_token_ = 0;
};

class LineDecalFollower : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<LineDecalFollower>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void StartLineDecal();
  void EndLineDecal();
  void SetLineDecalTemplate(std::string name) { line_decal_template_ = std::move(name); }
  void SetStartLineOnInit(bool value) noexcept { start_line_on_init_ = value; }
  int InstanceId() const noexcept { return instance_id_; }

 private:
  std::string line_decal_template_;
  level::AnchorType anchor_ = level::AnchorType::OverTerrain;
  bool start_line_on_init_ = true;
  int instance_id_ = 0;
  bool line_started_ = false;
  terrain::ITerrainEvents* terrain_events_ = nullptr;
  const level::AnchorsContainer* anchors_ = nullptr;
};

class WeaponTaptic : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<WeaponTaptic>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override {}
  void PlayTaptics();
  // The haptics service used instead of the game's (tests).
  void SetTapticService(device::ITapticService* service) noexcept { service_ = service; }
  void SetTapticId(std::string id) { taptic_id_ = std::move(id); }

 private:
  std::string taptic_id_ = "item_click";
  bool activate_on_init_ = true;
  device::ITapticService* service_ = nullptr;
};

class TankShootAnimationTrigger : public engine::Component, public IInitializable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<TankShootAnimationTrigger>& type);
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void TriggerTankShootAnimation();
  void SetDelayTime(float seconds) noexcept { delay_time_ = seconds; }

 private:
  float delay_time_ = 0.05f;
  bool activate_on_init_ = true;
  ShotDataPtr shot_data_;
};

class WeaponColorSchemeSwitcher : public engine::Component, public IColorSchemeChanger {
 public:
  static void Describe(engine::ComponentType<WeaponColorSchemeSwitcher>& type);
  void ApplyColorScheme(const terrain::ColorScheme& colorScheme) override;
  void SetColorSchemeChanger(const std::shared_ptr<engine::Component>& changer) { color_scheme_changer_ = changer; }

 private:
  engine::Handle<engine::Component> color_scheme_changer_;
};

}  // namespace quillmoor::weapons
