#pragma once
// The tank skin's effect kinds. Each spawns its template under its transform (moved first to the z
// of its anchor layer when the level's anchors are set), applies the colour scheme, runs its
// after-spawn step and plays. A second Spawn while the instance lives creates no other one: it
// recolours and plays the instance again. TankSkinEffectException "Effect can not be spawn" when
// the particle service gives no instance (spawning switched off); with no particle service at all
// Spawn does nothing.
// - TankSkinAnchorEffect: the instance leaves the anchor keeping its world place (dust stays
//   where the tank was). Template type "TankSkinAnchorEffect", fields "effectAnchor", "isImportant".
// - TankSkinRootEffect: plays under the root and moves with it. "TankSkinRootEffect", "effectRoot",
//   "isImportant".
// - TankSkinBoosterEffect: under the root, world rotation reset when isRotationReset; never
//   important. "TankSkinBoosterEffect", "effectRoot", "isRotationReset".
// Every kind also has "effectId", "effectTemplate" and "anchorType" (default UnderTerrain).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "battle/vehicles/effects/level_effects.h"
#include "engine/scene/transform.h"

namespace quillmoor::vehicles {

struct TankSkinEffectsIds {
  static constexpr std::string_view Burn = "Burn_Effect";
  static constexpr std::string_view Smoke = "Smoke_Effect";
  static constexpr std::string_view DustLeft = "Dust_Left_Effect";
  static constexpr std::string_view DustRight = "Dust_Right_Effect";
  static constexpr std::string_view Destroy = "Destroy_Effect";
  static std::vector<std::string> All() {
    return {std::string(Burn), std::string(Smoke), std::string(DustLeft), std::string(DustRight), std::string(Destroy)};
  }
};

struct BoosterIds {
  static constexpr std::string_view Heal = "heal_booster";
  static constexpr std::string_view Protect = "protect_booster";
  static constexpr std::string_view Damage = "damage_booster";
  static std::vector<std::string> All() { return {std::string(Heal), std::string(Protect), std::string(Damage)}; }
};

class TankSkinEffectBase : public LevelBaseEffect {
 public:
  void Spawn() override;

  level::AnchorType AnchorLayer() const noexcept { return anchor_type_; }
  void SetAnchorLayer(level::AnchorType type) noexcept { anchor_type_ = type; }
  engine::Transform* EffectTransform() const { return transform_.Get(); }
  void SetEffectTransform(const std::shared_ptr<engine::Transform>& transform) { transform_ = transform; }

 protected:
  template <class T>
  static void DescribeSkinEffect(engine::ComponentType<T>& type, const char* transformField) {
    DescribeEffect(type);
    type.Field(transformField, &TankSkinEffectBase::transform_).Field("anchorType", &TankSkinEffectBase::anchor_type_);
  }
  virtual bool IsImportant() const = 0;
  virtual void AfterSpawn(foundation::ParticleSystemWrapper& instance) = 0;

 private:
  engine::Handle<engine::Transform> transform_;
  level::AnchorType anchor_type_ = level::AnchorType::UnderTerrain;
};

class TankSkinAnchorEffect final : public TankSkinEffectBase {
 public:
  static void Describe(engine::ComponentType<TankSkinAnchorEffect>& type);
  std::vector<std::string> AllIDs() const override { return TankSkinEffectsIds::All(); }
  void SetIsImportant(bool value) noexcept { is_important_ = value; }

 protected:
  bool IsImportant() const override { return is_important_; }
  void AfterSpawn(foundation::ParticleSystemWrapper& instance) override;

 private:
  bool is_important_ = false;
};

class TankSkinRootEffect final : public TankSkinEffectBase {
 public:
  static void Describe(engine::ComponentType<TankSkinRootEffect>& type);
  std::vector<std::string> AllIDs() const override { return TankSkinEffectsIds::All(); }
  void SetIsImportant(bool value) noexcept { is_important_ = value; }

 protected:
  bool IsImportant() const override { return is_important_; }
  void AfterSpawn(foundation::ParticleSystemWrapper&) override {}

 private:
  bool is_important_ = false;
};

class TankSkinBoosterEffect final : public TankSkinEffectBase {
 public:
  static void Describe(engine::ComponentType<TankSkinBoosterEffect>& type);
  std::vector<std::string> AllIDs() const override { return BoosterIds::All(); }
  void SetIsRotationReset(bool value) noexcept { is_rotation_reset_ = value; }

 protected:
  bool IsImportant() const override { return false; }
  void AfterSpawn(foundation::ParticleSystemWrapper& instance) override;

 private:
  bool is_rotation_reset_ = false;
};

}  // namespace quillmoor::vehicles
