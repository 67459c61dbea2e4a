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
// "alignmentType", "customDirection" ([0, 1]), "useCustomAnchor", "customAnchorType" (4 under
// the ground). Operations "Spawn" (with or without a contact),
// "StopVfx". Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "battle/level/anchors.h"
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

// How a spawned effect or part is turned and placed, shared by the effect and holder spawners.
struct SpawnPlacement {
  bool createAsChild = false;
  AlignmentType alignmentType = AlignmentType::None;
  engine::Vector2 customDirection{0.0f, 1.0f};
  bool useCustomAnchor = false;
  level::AnchorType customAnchorType = level::AnchorType::UnderTerrain;

  // The Z angle by alignmentType (`current` for None), for a spawn at `point` by `spawner`.
  float Angle(float current, engine::Vector2 point, const engine::Transform& spawner,
              const WeaponComponentData* data) const;
  // The point at the custom anchor's depth, else at the spawner's own depth.
  engine::Vector3 Position(engine::Vector2 point, const engine::Transform& spawner,
                           const WeaponComponentData* data) const;
};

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
  void SetCustomAnchor(bool use, level::AnchorType anchor) noexcept {
    use_custom_anchor_ = use;
    custom_anchor_type_ = anchor;
  }
  SpawnPlacement Placement() const {
    return {create_as_child_, alignment_type_, custom_direction_, use_custom_anchor_, custom_anchor_type_};
  }

 protected:
  template <class T>
  static void DescribeSpawner(engine::ComponentType<T>& type);
  virtual void SpawnVfx(engine::Vector2 spawnPosition);
  const WeaponComponentData* Data() const noexcept { return weapon_data_; }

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
  bool use_custom_anchor_ = false;
  level::AnchorType custom_anchor_type_ = level::AnchorType::UnderTerrain;

  const WeaponComponentData* weapon_data_ = nullptr;
  foundation::IParticleSystemsManager* manager_ = nullptr;
  std::shared_ptr<foundation::ParticleSystemWrapper> vfx_wrapper_;
  bool is_active_ = true;
};

// Moves the effect to the centre of the live weapon camera's view: its Y with
// "centerOnScreenVertically", its X with "centerOnScreenHorizontally". Without a live weapon
// camera the effect stands at the spawn point. Template type "ScreenCenteredVfxSpawner" (the
// fields of "WeaponVfxSpawner" besides).
class ScreenCenteredVfxSpawner : public WeaponVfxSpawner {
 public:
  static void Describe(engine::ComponentType<ScreenCenteredVfxSpawner>& type);
  // Where an effect spawned at `point` goes.
  engine::Vector2 CenteredPoint(engine::Vector2 point) const;
  void SetCentering(bool vertically, bool horizontally) noexcept {
    center_on_screen_vertically_ = vertically;
    center_on_screen_horizontally_ = horizontally;
  }

 protected:
  void SpawnVfx(engine::Vector2 spawnPosition) override;

 private:
  bool center_on_screen_vertically_ = false;
  bool center_on_screen_horizontally_ = false;
};

template <class T>
void WeaponVfxSpawner::DescribeSpawner(engine::ComponentType<T>& type) {
  type.Field("vfxTemplate", &T::vfx_template_)
      .Field("startDelay", &T::start_delay_, engine::kNonNegative)
      .Field("spawnOnInit", &T::spawn_on_init_)
      .Field("stopOnDeinitialize", &T::stop_on_deinitialize_)
      .Field("isImportant", &T::is_important_)
      .Field("createAsChild", &T::create_as_child_)
      .Field("alignmentType", &T::alignment_type_)
      .Field("customDirection", &T::custom_direction_)
      .Field("useCustomAnchor", &T::use_custom_anchor_)
      .Field("customAnchorType", &T::custom_anchor_type_)
      .Operation("Spawn", static_cast<void (T::*)()>(&T::Spawn))
      .Operation("StopVfx", &T::StopVfx);
}

}  // namespace quillmoor::weapons
