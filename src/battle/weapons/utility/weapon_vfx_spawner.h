#pragma once
// A weapon's particle effect (muzzle flash, trail, burst): played from the game's particle
// service at the shot's spawn point when the weapon starts, or at a contact, optionally after a
// delay; turned by "alignmentType" (0 none, 1 "customDirection", 2 the weapon's aim, 3 the ground's
// normal) and kept under the weapon parent unless "createAsChild". With effects switched off (a
// low setting, headless runs) nothing is spawned and nothing fails; a template that is not a
// particle effect still fails with TemplateIsNotParticleEffectException.
//
// Template type "WeaponVfxSpawner": "vfxTemplate" (an effect template name), "startDelay",
// "spawnOnInit" (true), "stopOnDeinitialize" (true), "isImportant", "createAsChild",
// "alignmentType", "customDirection" ([0, 1]). Operations "Spawn" (with or without a contact),
// "StopVfx". Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::foundation {
class ParticleSystemWrapper;
class IParticleSystemsManager;
}  // namespace quillmoor::foundation

namespace quillmoor::weapons {

enum class AlignmentType : std::int32_t { None = 0, CustomDirection = 1, WeaponDirection = 2, TerrainNormal = 3 };

class WeaponVfxSpawner : public engine::Component, public IInitializable, public IActivatable, public IDeinitializable {
 public:
  static void Describe(engine::ComponentType<WeaponVfxSpawner>& type);

  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }

  void Spawn();
  void Spawn(const ContactData& contactData);
  void StopVfx();

  const std::shared_ptr<foundation::ParticleSystemWrapper>& Effect() const noexcept { return vfx_wrapper_; }
  void SetTemplate(std::string name) { vfx_template_ = std::move(name); }
  void SetStartDelay(float seconds) noexcept { start_delay_ = seconds; }
  void SetSpawnOnInit(bool value) noexcept { spawn_on_init_ = value; }
  void SetManager(foundation::IParticleSystemsManager* manager) noexcept { manager_ = manager; }

 protected:
  virtual void SpawnVfx(engine::Vector2 spawnPosition);

 private:
  void StartSpawn(engine::Vector2 point);

  std::string vfx_template_;
  float start_delay_ = 0.0f;
  bool spawn_on_init_ = true;
  bool stop_on_deinitialize_ = true;
  bool is_important_ = false;
  bool create_as_child_ = false;
  AlignmentType alignment_type_ = AlignmentType::None;
  engine::Vector2 custom_direction_{0.0f, 1.0f};

  const WeaponComponentData* weapon_data_ = nullptr;
  foundation::IParticleSystemsManager* manager_ = nullptr;
  std::shared_ptr<foundation::ParticleSystemWrapper> vfx_wrapper_;
  bool is_active_ = true;
};

}  // namespace quillmoor::weapons
