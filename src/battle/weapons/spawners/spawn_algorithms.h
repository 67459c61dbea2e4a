#pragma once
// Sub-weapons and fragments as later iterations of the same shot. A WeaponSpawner on the weapon
// runs its spawn algorithm when told to (a wired "Spawn", with or without a contact, or at
// Initialize); the algorithm decides how many sub-weapons, where and aimed how, and hands each
// over as a clone of the shot data with one more iteration (numbered one above the current one,
// with its camera priority) through the weapon hub's RequestWeaponCreation.
//
// Algorithm template types and fields ("subWeaponTemplate" is a weapon template name):
//   "DefaultSpawnAlgorithm": "subWeaponTemplate" and the angle fields below.
//   "MultipleSpawnAlgorithm": "subWeaponTemplate", "startDelay" (0.01), "eachShotDelay" (0.1),
//     the angle fields, "angleSpread", "positionSpread", "indexSpread" (regulators, optional);
//     count = remote "Count" for the level + the bonus's spawn-count bonus (truncated).
//   "MultipleSplineSpawnAlgorithm": as the multiple one plus "spawnPositionYOffset",
//     "spawnPositionSplineOffset", "ignoreTerrainChanges", "ignoreZeroPoint": a row along the
//     ground in the shot's direction.
//   "ShiftSpawnAlgorithm": "subWeaponTemplate", the angle fields, "MaxShiftValue", "ShiftTime";
//     count as above; shifts run evenly from −MaxShiftValue to +MaxShiftValue (0 for one).
//   "FragmentsSpawnAlgorithm": "ruptureFragments" ([{"weaponTemplate", "spawnAngle"}]),
//     "isNeedConsiderShotTrajectory", "absoluteDirection", "spawnPositionYOffset".
//   "SplineSpawnAlgorithm": "subWeaponTemplate", "spawnPositionYOffset".
// Angle fields: "angleMode" (0 none, 1 keep the previous aim (default), 2 the motion's velocity,
// 4 "absoluteDirection"), "angleMotion" (the motion read), "absoluteDirection",
// "sideRelatedAbsoluteDirection" (true), "inheritCurrentVelocityMultiplier" (true).
// Main thread only.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/level/upgrade_data.h"
#include "battle/weapons/core/shot_data.h"
#include "battle/weapons/core/weapon_component_data.h"
#include "battle/weapons/core/weapon_component_interfaces.h"
#include "battle/weapons/core/wired_argument_event.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::weapons {

class Weapon;
class BaseAngleSpreadRegulator;
class BasePositionSpreadRegulator;
class BaseIndexSpreadRegulator;

// A camera that frames a group of sub-weapons; activated before they fly.
class IGroupCameraWrapper {
 public:
  virtual ~IGroupCameraWrapper() = default;
  virtual void ActivateCamera() = 0;
};

struct SpawnSettings {
  const weapons::WeaponComponentData* WeaponComponentData = nullptr;
  IGroupCameraWrapper* GroupCameraWrapper = nullptr;
};

enum class AngleMode : std::int32_t {
  None = 0,
  PreservePrevious = 1,
  SetCurrentVelocityDirection = 2,
  SetAbsoluteAngle = 4
};

struct WeaponFragment {
  std::string weaponTemplate;
  float spawnAngle = 0.0f;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE_WITH_DEFAULT(WeaponFragment, weaponTemplate, spawnAngle)

// The weapon template of that name; throws WeaponException naming it when it is not a weapon.
std::shared_ptr<Weapon> LoadWeaponTemplate(const std::string& name);

class BaseSpawnAlgorithm : public engine::Component {
 public:
  // The spawner's completion listener (one).
  void SetOnCompleted(std::function<void()> listener) { on_completed_ = std::move(listener); }
  virtual void SetExternalSettings(const settings::ExternalWeaponSettings& settings);
  virtual void ApplyBonus(const IWeaponBonus& /*bonus*/) {}
  virtual void Initialize(const SpawnSettings& spawnSettings);
  virtual void Deinitialize();
  virtual void Spawn() = 0;
  virtual void Spawn(const ContactData& contactData) = 0;

  const SpawnSettings& Settings() const noexcept { return spawn_settings_; }

 protected:
  void RaiseCompleted();
  void ActivateGroupCamera();
  // Appends the iteration to a clone of the shot and asks for the weapon.
  void HandOver(const std::shared_ptr<Weapon>& weaponTemplate, engine::Vector2 position, engine::Vector2 aim,
                PayloadPtr payload);
  const WeaponComponentData& Data() const;
  ShotIterationData& CurrentIteration() const;

  SpawnSettings spawn_settings_;
  ShotDataPtr shot_data_;
  bool has_settings_ = false;

 private:
  std::function<void()> on_completed_;
};

// The sub-weapon template, the angle rules and a count from the remote "Count".
class SubWeaponSpawnAlgorithm : public BaseSpawnAlgorithm {
 public:
  void Initialize(const SpawnSettings& spawnSettings) override;
  void SetSubWeaponTemplate(std::string name) { sub_weapon_template_name_ = std::move(name); }
  void SetAngle(AngleMode mode, engine::Vector2 absoluteDirection = {}, bool sideRelated = true) {
    angle_mode_ = mode;
    absolute_direction_ = absoluteDirection;
    side_related_absolute_direction_ = sideRelated;
  }
  void SetAngleMotion(const std::shared_ptr<engine::Component>& motion) { angle_motion_ = motion; }

 protected:
  template <class T>
  static void DescribeSubWeapon(engine::ComponentType<T>& type) {
    type.Field("subWeaponTemplate", &SubWeaponSpawnAlgorithm::sub_weapon_template_name_)
        .Field("angleMode", &SubWeaponSpawnAlgorithm::angle_mode_)
        .Field("angleMotion", &SubWeaponSpawnAlgorithm::angle_motion_)
        .Field("absoluteDirection", &SubWeaponSpawnAlgorithm::absolute_direction_)
        .Field("sideRelatedAbsoluteDirection", &SubWeaponSpawnAlgorithm::side_related_absolute_direction_)
        .Field("inheritCurrentVelocityMultiplier", &SubWeaponSpawnAlgorithm::inherit_current_velocity_multiplier_);
  }
  // The aim of a sub-weapon, given the previous aim.
  engine::Vector2 GetAngleVector(engine::Vector2 previousAim) const;

  std::string sub_weapon_template_name_;
  std::shared_ptr<Weapon> sub_weapon_template_;
  AngleMode angle_mode_ = AngleMode::PreservePrevious;
  engine::Handle<engine::Component> angle_motion_;
  engine::Vector2 absolute_direction_;
  bool side_related_absolute_direction_ = true;
  bool inherit_current_velocity_multiplier_ = true;
};

// The count of sub-weapons from the remote "Count" table and the spawn-count bonus.
class CountedSpawnAlgorithm : public SubWeaponSpawnAlgorithm {
 public:
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void Initialize(const SpawnSettings& spawnSettings) override;
  int Count() const noexcept { return count_; }

 protected:
  // Throws std::out_of_range "Count can't be less than one." below 1.
  void RequireCount() const;

  level::ValueByLevel<int> count_by_level_;
  int count_ = 0;
  int count_bonus_value_ = 0;
};

class DefaultSpawnAlgorithm : public SubWeaponSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<DefaultSpawnAlgorithm>& type) { DescribeSubWeapon(type); }
  void Spawn() override;
  void Spawn(const ContactData& contactData) override;
};

class MultipleSpawnAlgorithm : public CountedSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<MultipleSpawnAlgorithm>& type) { DescribeMultiple(type); }
  void Spawn() override;
  void Spawn(const ContactData& contactData) override;
  void Deinitialize() override;

  void SetDelays(float startDelay, float eachShotDelay) noexcept {
    start_delay_ = startDelay;
    each_shot_delay_ = eachShotDelay;
  }
  void SetRegulators(const std::shared_ptr<engine::Component>& angle,
                     const std::shared_ptr<engine::Component>& position,
                     const std::shared_ptr<engine::Component>& index) {
    angle_spread_ = angle;
    position_spread_ = position;
    index_spread_ = index;
  }

 protected:
  template <class T>
  static void DescribeMultiple(engine::ComponentType<T>& type) {
    DescribeSubWeapon(type);
    type.Field("startDelay", &MultipleSpawnAlgorithm::start_delay_, engine::kNonNegative)
        .Field("eachShotDelay", &MultipleSpawnAlgorithm::each_shot_delay_, engine::kNonNegative)
        .Field("angleSpread", &MultipleSpawnAlgorithm::angle_spread_)
        .Field("positionSpread", &MultipleSpawnAlgorithm::position_spread_)
        .Field("indexSpread", &MultipleSpawnAlgorithm::index_spread_);
  }
  void StartSequence(std::optional<ContactData> contact);
  virtual void CreateSubWeapon(int index, const std::optional<ContactData>& contact);

  float start_delay_ = 0.01f;
  float each_shot_delay_ = 0.1f;
  engine::Handle<engine::Component> angle_spread_;
  engine::Handle<engine::Component> position_spread_;
  engine::Handle<engine::Component> index_spread_;
};

class MultipleSplineSpawnAlgorithm final : public MultipleSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<MultipleSplineSpawnAlgorithm>& type);
  // Without a contact the row starts under the component's own position (precalculated from
  // there too when terrain changes are ignored).
  void Spawn() override;
  void Spawn(const ContactData& contactData) override;
  void Deinitialize() override;
  void SetRow(float splineOffset, float yOffset, bool ignoreTerrainChanges, bool ignoreZeroPoint) noexcept {
    spawn_position_spline_offset_ = splineOffset;
    spawn_position_y_offset_ = yOffset;
    ignore_terrain_changes_ = ignoreTerrainChanges;
    ignore_zero_point_ = ignoreZeroPoint;
  }
  const std::vector<engine::Vector2>& PrecalculatedPoints() const noexcept { return precalculated_points_; }

 protected:
  void CreateSubWeapon(int index, const std::optional<ContactData>& contact) override;

 private:
  // The ground point of index i for a row starting at `origin`, and the spline position there.
  engine::Vector2 GroundPosition(int index, engine::Vector2 origin, float& splinePosition) const;
  void Precalculate(engine::Vector2 origin);

  float spawn_position_y_offset_ = 0.0f;
  float spawn_position_spline_offset_ = 0.0f;
  bool ignore_terrain_changes_ = false;
  bool ignore_zero_point_ = false;
  std::vector<engine::Vector2> precalculated_points_;
};

class ShiftSpawnAlgorithm final : public CountedSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<ShiftSpawnAlgorithm>& type);
  void Spawn() override;
  void Spawn(const ContactData& contactData) override;
  void Deinitialize() override;
  void SetShift(float maxShiftValue, float shiftTime) noexcept {
    max_shift_value_ = maxShiftValue;
    shift_time_ = shiftTime;
  }
  // Index i of `count`: −max … +max evenly; a single sub-weapon is not shifted.
  static float ShiftOf(int index, int count, float maxShiftValue);

 private:
  float max_shift_value_ = 0.0f;
  float shift_time_ = 0.0f;
};

class FragmentsSpawnAlgorithm final : public BaseSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<FragmentsSpawnAlgorithm>& type);
  void Initialize(const SpawnSettings& spawnSettings) override;
  void Spawn() override;
  void Spawn(const ContactData& contactData) override;
  void SetFragments(std::vector<WeaponFragment> fragments, bool considerTrajectory, engine::Vector2 direction) {
    rupture_fragments_ = std::move(fragments);
    is_need_consider_shot_trajectory_ = considerTrajectory;
    absolute_direction_ = direction;
  }

 private:
  std::vector<WeaponFragment> rupture_fragments_;
  std::vector<std::shared_ptr<Weapon>> fragment_templates_;
  bool is_need_consider_shot_trajectory_ = false;
  engine::Vector2 absolute_direction_{0.0f, 1.0f};
  float spawn_position_y_offset_ = 0.0f;
};

class SplineSpawnAlgorithm final : public SubWeaponSpawnAlgorithm {
 public:
  static void Describe(engine::ComponentType<SplineSpawnAlgorithm>& type);
  void Spawn() override;
  void Spawn(const ContactData& contactData) override;

 private:
  float spawn_position_y_offset_ = 0.0f;
};

// The weapon component that runs an algorithm. Template type "WeaponSpawner": "isNeedSpawnOnInit",
// "spawnAlgorithm" (a spawn algorithm component), "onCompleted"; operations "Spawn" (with or
// without a contact) and "SetIsActive".
class WeaponSpawner final : public engine::Component,
                            public IInitializable,
                            public IActivatable,
                            public IDeinitializable,
                            public IExternalSettingsReceiver,
                            public IBonusApplier<IWeaponBonus> {
 public:
  static void Describe(engine::ComponentType<WeaponSpawner>& type);
  void SetExternalSettings(const settings::ExternalWeaponSettings& settings) override;
  void ApplyBonus(const IWeaponBonus& bonus) override;
  void Initialize(const WeaponComponentData& data) override;
  void Deinitialize() override;
  void Spawn();
  void Spawn(const ContactData& contactData);
  bool IsActive() const override { return is_active_; }
  void SetIsActive(bool value) override { is_active_ = value; }

  void SetAlgorithm(const std::shared_ptr<engine::Component>& algorithm) { spawn_algorithm_ = algorithm; }
  void SetSpawnOnInit(bool value) noexcept { is_need_spawn_on_init_ = value; }
  void SetGroupCameraWrapper(IGroupCameraWrapper* wrapper) noexcept { group_camera_wrapper_ = wrapper; }
  bool IsSpawnAlgorithmReferenceIsNull() const { return Algorithm() == nullptr; }
  engine::WiredEvent& OnCompleted() noexcept { return on_completed_; }

 private:
  BaseSpawnAlgorithm* Algorithm() const;
  BaseSpawnAlgorithm& RequireAlgorithm() const;

  bool is_need_spawn_on_init_ = false;
  engine::Handle<engine::Component> spawn_algorithm_;
  IGroupCameraWrapper* group_camera_wrapper_ = nullptr;
  // The template's "groupCameraWrapper" (a WeaponGroupCameraWrapper); the setter's wins.
  engine::Handle<engine::Component> group_camera_wrapper_ref_;
  engine::WiredEvent on_completed_;
  const WeaponComponentData* weapon_data_ = nullptr;
  bool is_active_ = true;
};

void RegisterSpawnerComponents();

}  // namespace quillmoor::weapons
