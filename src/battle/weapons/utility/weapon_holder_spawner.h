#pragma once
// Makes a components holder (a weapon part with its own components, e.g. a burning patch or a
// turret) from a template at the shot's start, at a contact or at the spawner, optionally after
// a delay; turned and placed as the effect spawner does, kept under the weapon parent unless
// "createAsChild", and initialised with the weapon's context. At the weapon's end it is torn down
// and destroyed ("deinitialize", true) or left to live on under the weapon parent.
//
// Template type "WeaponComponentsHolderSpawner": "holderTemplate" (a template whose root carries a
// WeaponComponentsHolder), "startDelay", "spawnOnInit" (true), "deinitialize" (true),
// "createAsChild", "alignmentType", "customDirection", "useCustomAnchor", "customAnchorType".
// Operation "Spawn" (with or without a contact). Main thread only.

#include <memory>
#include <string>

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/utility/weapon_vfx_spawner.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class WeaponComponentsHolder;

class WeaponComponentsHolderSpawner : public engine::Component,
                                      public IInitializable,
                                      public IActivatable,
                                      public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<WeaponComponentsHolderSpawner>& type);

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }

  void Spawn();
  void Spawn(const ContactData& contactData);

  const std::shared_ptr<WeaponComponentsHolder>& Holder() const noexcept { return holder_; }
  void SetHolderTemplate(std::string name) { holder_template_ = std::move(name); }
  void SetStartDelay(float seconds) noexcept { start_delay_ = seconds; }
  void SetSpawnOnInit(bool value) noexcept { spawn_on_init_ = value; }
  void SetDeinitializeHolder(bool value) noexcept { deinitialize_ = value; }

 protected:
  // Throws WeaponException when the template's root is not a weapons component holder.
  virtual void SpawnHolder(engine::Vector2 spawnPosition);

 private:
  void StartSpawn(engine::Vector2 point);

  std::string holder_template_;
  float start_delay_ = 0.0f;
  bool spawn_on_init_ = true;
  bool deinitialize_ = true;
  bool create_as_child_ = false;
  AlignmentType alignment_type_ = AlignmentType::None;
  engine::Vector2 custom_direction_{0.0f, 1.0f};
  bool use_custom_anchor_ = false;
  level::AnchorType custom_anchor_type_ = level::AnchorType::UnderTerrain;

  const WeaponComponentData* weapon_data_ = nullptr;
  // The context the holder was initialised with: it must live as long as the holder does.
  std::shared_ptr<WeaponComponentData> holder_data_;
  std::shared_ptr<WeaponComponentsHolder> holder_;
  bool is_active_ = true;
};

}  // namespace quillmoor::weapons
