/*
 * Turns a spawn request into one or more sub-weapon requests, each carried by its own clone of the
 * current shot data. WeaponSpawner forwards settings, bonuses and spawn calls to its algorithm
 * component, which works out positions and aims and passes them to HandOver, the single way out to
 * the weapon hub. External settings and bonuses must arrive before Initialize, because counted
 * algorithms compute their count there. Spawning needs the state that Initialize stores and
 * Deinitialize clears. After the last request, RaiseCompleted reports back to the spawner, which
 * fires its wired event.
 */
#include "battle/weapons/spawners/spawn_algorithms.h"

#include <cmath>
#include <stdexcept>

#include "battle/terrain/motion_resolver.h"
#include "battle/weapons/core/weapon.h"
#include "battle/weapons/core/weapon_events.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "battle/weapons/spawners/spread_regulators.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/scene/transform.h"
#include "engine/tween/tween.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

engine::Vector2 OwnPosition(const engine::Component& component) { return component.GetTransform().GetPosition().XY(); }

// Zero counts as the right side, so a motion without horizontal speed leaves a direction
// unmirrored.
float SideOf(float x) { return x < 0.0f ? -1.0f : 1.0f; }

}  // namespace

// A template that yields no object and one without a Weapon component end in the same exception,
// so callers can store the result without a null check.
std::shared_ptr<Weapon> LoadWeaponTemplate(const std::string& name) {
  if (name.empty()) throw WeaponException("A spawn algorithm has no sub-weapon template");
  auto object = engine::LoadTemplate(name);
  auto weapon = object ? object->GetComponent<Weapon>() : nullptr;
  if (!weapon) throw WeaponException("Template '" + name + "' is not a weapon");
  return weapon;
}

// ---- Base

void BaseSpawnAlgorithm::SetExternalSettings(const settings::ExternalWeaponSettings& /*settings*/) {
  has_settings_ = true;
}

// The settings hold raw pointers, so the component data and the camera wrapper must stay alive
// until Deinitialize.
void BaseSpawnAlgorithm::Initialize(const SpawnSettings& spawnSettings) {
  spawn_settings_ = spawnSettings;
  shot_data_ = spawnSettings.WeaponComponentData != nullptr ? spawnSettings.WeaponComponentData->ShotData : nullptr;
}

// From here until the next Initialize, Data and CurrentIteration throw, so a late spawn cannot
// continue the previous shot.
void BaseSpawnAlgorithm::Deinitialize() {
  spawn_settings_ = {};
  shot_data_.reset();
  has_settings_ = false;
}

void BaseSpawnAlgorithm::RaiseCompleted() {
  if (on_completed_) on_completed_();
}

void BaseSpawnAlgorithm::ActivateGroupCamera() {
  if (spawn_settings_.GroupCameraWrapper != nullptr) spawn_settings_.GroupCameraWrapper->ActivateCamera();
}

const WeaponComponentData& BaseSpawnAlgorithm::Data() const {
  if (spawn_settings_.WeaponComponentData == nullptr) throw WeaponException("A spawn algorithm is not initialized");
  return *spawn_settings_.WeaponComponentData;
}

ShotIterationData& BaseSpawnAlgorithm::CurrentIteration() const {
  if (!shot_data_) throw WeaponException("A spawn algorithm is not initialized");
  return shot_data_->CurrentIteration();
}

// Each call clones the shot again, so sub-weapons of one spawn are siblings and not a chain: three
// calls during iteration 1 give three clones, each with its own iteration 2. The new iteration is
// built from this weapon's current one and added to the clone.
void BaseSpawnAlgorithm::HandOver(const std::shared_ptr<Weapon>& weaponTemplate, engine::Vector2 position,
                                  engine::Vector2 aim, PayloadPtr payload) {
  const WeaponComponentData& data = Data();
  if (data.WeaponEvents == nullptr) throw WeaponException("A spawn algorithm has no weapon hub");
  auto clone = shot_data_->Clone();
  clone->AddIteration(
      std::make_shared<ShotIterationData>(weaponTemplate, position, aim, CurrentIteration(), std::move(payload)));
  data.WeaponEvents->RequestWeaponCreation(clone);
}

// ---- Sub-weapons

void SubWeaponSpawnAlgorithm::Initialize(const SpawnSettings& spawnSettings) {
  BaseSpawnAlgorithm::Initialize(spawnSettings);
  // Loaded once and kept through Deinitialize, so the template name must be set before the first
  // Initialize; a later SetSubWeaponTemplate changes the name but not the weapon used.
  if (!sub_weapon_template_) sub_weapon_template_ = LoadWeaponTemplate(sub_weapon_template_name_);
}

engine::Vector2 SubWeaponSpawnAlgorithm::GetAngleVector(engine::Vector2 previousAim) const {
  const auto* motion = dynamic_cast<const IMotion*>(angle_motion_.Get());
  switch (angle_mode_) {
    case AngleMode::SetCurrentVelocityDirection: {
      if (motion == nullptr) return previousAim;
      const engine::Vector2 velocity = motion->Velocity();
      // Dividing by the initial speed keeps the speed ratio in the aim's length. A velocity of (3,
      // 4) with initial speed 10 gives (0.3, 0.4), of length 0.5, where the normalized branch
      // below gives (0.6, 0.8).
      if (inherit_current_velocity_multiplier_ && motion->InitialSpeed() > 0.0f)
        return velocity / motion->InitialSpeed();
      const float length = velocity.Magnitude();
      // A motion that is practically at rest has no direction, so the previous aim stands in and a
      // division by zero is avoided.
      return length > 1e-12f ? velocity / length : previousAim;
    }
    case AngleMode::SetAbsoluteAngle: {
      engine::Vector2 direction = absolute_direction_;
      // Mirrors the direction for a weapon moving left: (1, 2) becomes (-1, 2). Without a motion
      // to read, the direction is used as authored.
      if (side_related_absolute_direction_ && motion != nullptr) direction.x *= SideOf(motion->Velocity().x);
      return direction;
    }
    // None and PreservePrevious both end here and behave alike.
    default: return previousAim;
  }
}

void CountedSpawnAlgorithm::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  SubWeaponSpawnAlgorithm::SetExternalSettings(settings);
  count_by_level_.Assign(settings.Count());
}

void CountedSpawnAlgorithm::ApplyBonus(const IWeaponBonus& bonus) {
  // Truncation goes toward zero: a bonus of 2.9 adds 2, and -1.5 takes away 1.
  count_bonus_value_ = static_cast<int>(std::trunc(bonus.SpawnCountBonusValue()));
}

// The base call comes first because Data throws until the settings are stored. The count is the
// table value for the weapon's upgrade level plus the bonus: 3 from the table and a bonus of 2
// give 5.
void CountedSpawnAlgorithm::Initialize(const SpawnSettings& spawnSettings) {
  SubWeaponSpawnAlgorithm::Initialize(spawnSettings);
  int value = 0;
  if (!level::TryGetValueByLevel(count_by_level_, Data().UpgradeData, value))
    WeaponException::ThrowExternalSettingsKeyNotFound(Data().UpgradeData);
  count_ = value + count_bonus_value_;
}

// Initialize accepts a count below one, for example 1 from the table with a bonus of -1, and the
// exception comes only when a spawn is requested.
void CountedSpawnAlgorithm::RequireCount() const {
  if (count_ < 1) throw std::out_of_range("Count: Count can't be less than one.");
}

// ---- Default

void DefaultSpawnAlgorithm::Spawn() { Spawn(ContactData(OwnPosition(*this))); }

// The request and the completion both happen inside this call, so the completion listener has to
// be set beforehand.
void DefaultSpawnAlgorithm::Spawn(const ContactData& contactData) {
  ActivateGroupCamera();
  HandOver(sub_weapon_template_, contactData.Point(), GetAngleVector(CurrentIteration().AimVector()),
           contactData.Payload());
  RaiseCompleted();
}

// ---- Multiple

void MultipleSpawnAlgorithm::Spawn() { StartSequence(std::nullopt); }

void MultipleSpawnAlgorithm::Spawn(const ContactData& contactData) { StartSequence(contactData); }

// Lays the whole volley out as one timed sequence. With the default delays and three sub-weapons,
// the camera and the first launch come at 0.01, the others at 0.11 and 0.21, and completion
// follows the last launch without a further delay.
void MultipleSpawnAlgorithm::StartSequence(std::optional<ContactData> contact) {
  RequireCount();
  auto sequence = engine::Tweens::CreateSequence();
  // The callbacks capture this object, and the id is what lets Deinitialize find and kill the
  // sequence.
  sequence.SetId(static_cast<const void*>(this));
  sequence.AppendInterval(start_delay_);
  sequence.AppendCallback([this] { ActivateGroupCamera(); });
  std::vector<int> indices;
  // The regulator decides the launch order. Each index also selects the sub-weapon's place in the
  // spread, so reordering changes when a place is filled, not where it lies.
  if (auto* regulator = dynamic_cast<BaseIndexSpreadRegulator*>(index_spread_.Get()))
    indices = regulator->GetIndices(0, count_);
  else
    for (int i = 0; i < count_; ++i) indices.push_back(i);
  for (std::size_t k = 0; k < indices.size(); ++k) {
    if (k > 0) sequence.AppendInterval(each_shot_delay_);
    const int index = indices[k];
    // The contact is captured by value because the caller's reference may be gone when the
    // callback runs. CreateSubWeapon is virtual, so the ground row reuses this timing with its own
    // placement.
    sequence.AppendCallback([this, index, contact] { CreateSubWeapon(index, contact); });
  }
  sequence.AppendCallback([this] { RaiseCompleted(); });
}

void MultipleSpawnAlgorithm::CreateSubWeapon(int index, const std::optional<ContactData>& contact) {
  // Without a contact a moving carrier drops its sub-weapons along its path.
  const engine::Vector2 point = contact ? contact->Point() : OwnPosition(*this);
  const PayloadPtr payload = contact ? contact->Payload() : nullptr;
  // Read at launch time and not when the sequence is built, so with a velocity-based angle mode
  // each sub-weapon follows the motion's velocity at that moment.
  const engine::Vector2 baseAim = GetAngleVector(CurrentIteration().AimVector());
  engine::Vector2 position = point;
  // The position is settled before the aim, because the angle regulator receives both the origin
  // and the final position.
  if (auto* regulator = dynamic_cast<BasePositionSpreadRegulator*>(position_spread_.Get()))
    position = regulator->GetPosition(count_, index, point, Data().WeaponBounds);
  engine::Vector2 aim = baseAim;
  if (auto* regulator = dynamic_cast<BaseAngleSpreadRegulator*>(angle_spread_.Get()))
    aim = regulator->GetAimVector(count_, index, baseAim, point, position);
  HandOver(sub_weapon_template_, position, aim, payload);
}

void MultipleSpawnAlgorithm::Deinitialize() {
  // Pending launches must be killed before the base call clears the settings; a callback running
  // afterwards would throw from Data or CurrentIteration.
  engine::Tweens::Kill(static_cast<const void*>(this));
  CountedSpawnAlgorithm::Deinitialize();
}

// ---- Row along the ground

void MultipleSplineSpawnAlgorithm::Describe(engine::ComponentType<MultipleSplineSpawnAlgorithm>& type) {
  DescribeMultiple(type);
  type.Field("spawnPositionYOffset", &MultipleSplineSpawnAlgorithm::spawn_position_y_offset_)
      .Field("spawnPositionSplineOffset", &MultipleSplineSpawnAlgorithm::spawn_position_spline_offset_)
      .Field("ignoreTerrainChanges", &MultipleSplineSpawnAlgorithm::ignore_terrain_changes_)
      .Field("ignoreZeroPoint", &MultipleSplineSpawnAlgorithm::ignore_zero_point_);
}

void MultipleSplineSpawnAlgorithm::Spawn() {
  // StartSequence rejects a count below one, so it has to run before Precalculate sizes its vector
  // by that count. The start delay leaves time for the points to be filled in before the first
  // launch.
  MultipleSpawnAlgorithm::Spawn();
  if (ignore_terrain_changes_) Precalculate(OwnPosition(*this));
}

void MultipleSplineSpawnAlgorithm::Spawn(const ContactData& contactData) {
  MultipleSpawnAlgorithm::Spawn(contactData);
  if (ignore_terrain_changes_) Precalculate(contactData.Point());
}

// Fixes all ground points at the moment of spawning, so later changes to the terrain or to the
// carrier's position do not move the row.
void MultipleSplineSpawnAlgorithm::Precalculate(engine::Vector2 origin) {
  precalculated_points_.assign(static_cast<std::size_t>(count_), {});
  float s = 0.0f;
  for (int i = 0; i < count_; ++i) precalculated_points_[static_cast<std::size_t>(i)] = GroundPosition(i, origin, s);
}

// Steps along the terrain spline from the point nearest to the origin, toward the side of the
// current aim. With a nearest position of 10, an offset of 2 and an aim to the right, indices 0, 1
// and 2 land at 10, 12 and 14, or at 12, 14 and 16 when the zero point is ignored. An aim whose x
// is exactly 0 steps in the negative direction.
engine::Vector2 MultipleSplineSpawnAlgorithm::GroundPosition(int index, engine::Vector2 origin,
                                                             float& splinePosition) const {
  const terrain::IMotionResolver* resolver = Data().MotionResolver;
  if (resolver == nullptr) throw WeaponException("A ground row needs the motion resolver");
  const float s0 = resolver->GetNearestSplinePosition({origin.x, origin.y, 0.0f});
  const float d = CurrentIteration().AimVector().x > 0.0f ? 1.0f : -1.0f;
  splinePosition = s0 + spawn_position_spline_offset_ * d * static_cast<float>(index + (ignore_zero_point_ ? 1 : 0));
  engine::Vector3 point = resolver->ResolvePosition(splinePosition);
  return {point.x, point.y + spawn_position_y_offset_};
}

// Replaces the base placement entirely: the position and angle regulators and the angle mode have
// no effect on a row, while the index regulator still sets its order. Precalculated points are
// launched straight up; otherwise the ground is looked up at launch.
void MultipleSplineSpawnAlgorithm::CreateSubWeapon(int index, const std::optional<ContactData>& contact) {
  const PayloadPtr payload = contact ? contact->Payload() : nullptr;
  engine::Vector2 position;
  engine::Vector2 aim{0.0f, 1.0f};
  if (ignore_terrain_changes_ && static_cast<std::size_t>(index) < precalculated_points_.size()) {
    position = precalculated_points_[static_cast<std::size_t>(index)];
  } else {
    float s = 0.0f;
    position = GroundPosition(index, contact ? contact->Point() : OwnPosition(*this), s);
    // Turns straight up by the ground's rotation at the spline position GroundPosition has just
    // written to s. That call also throws on a missing resolver, so it must come first.
    aim = RotateDegrees({0.0f, 1.0f}, Data().MotionResolver->ResolveRotation(s));
  }
  HandOver(sub_weapon_template_, position, aim, payload);
}

void MultipleSplineSpawnAlgorithm::Deinitialize() {
  // The sequence is killed before the points it reads are cleared.
  MultipleSpawnAlgorithm::Deinitialize();
  precalculated_points_.clear();
}

// ---- Shift

void ShiftSpawnAlgorithm::Describe(engine::ComponentType<ShiftSpawnAlgorithm>& type) {
  DescribeSubWeapon(type);
  type.Field("MaxShiftValue", &ShiftSpawnAlgorithm::max_shift_value_)
      .Field("ShiftTime", &ShiftSpawnAlgorithm::shift_time_, engine::kNonNegative);
}

// Maps the index linearly onto the range. Five sub-weapons with a maximum of 2 get -2, -1, 0, 1
// and 2. The early return also keeps count - 1 from being a zero divisor.
float ShiftSpawnAlgorithm::ShiftOf(int index, int count, float maxShiftValue) {
  if (count < 2) return 0.0f;
  return maxShiftValue * (2.0f * static_cast<float>(index) / static_cast<float>(count - 1) - 1.0f);
}

void ShiftSpawnAlgorithm::Spawn() { Spawn(ContactData(OwnPosition(*this))); }

// Launches all sub-weapons at once from the same point with the same aim; only the ShiftPayload
// tells them apart. It takes the place of any payload the contact carries.
void ShiftSpawnAlgorithm::Spawn(const ContactData& contactData) {
  RequireCount();
  ActivateGroupCamera();
  const engine::Vector2 aim = GetAngleVector(CurrentIteration().AimVector());
  for (int i = 0; i < count_; ++i) {
    HandOver(sub_weapon_template_, contactData.Point(), aim,
             std::make_shared<ShiftPayload>(ShiftOf(i, count_, max_shift_value_), shift_time_));
  }
  RaiseCompleted();
}

void ShiftSpawnAlgorithm::Deinitialize() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  CountedSpawnAlgorithm::Deinitialize();
}

// ---- Fragments

void FragmentsSpawnAlgorithm::Describe(engine::ComponentType<FragmentsSpawnAlgorithm>& type) {
  type.Field("ruptureFragments", &FragmentsSpawnAlgorithm::rupture_fragments_)
      .Field("isNeedConsiderShotTrajectory", &FragmentsSpawnAlgorithm::is_need_consider_shot_trajectory_)
      .Field("absoluteDirection", &FragmentsSpawnAlgorithm::absolute_direction_)
      .Field("spawnPositionYOffset", &FragmentsSpawnAlgorithm::spawn_position_y_offset_);
}

void FragmentsSpawnAlgorithm::Initialize(const SpawnSettings& spawnSettings) {
  BaseSpawnAlgorithm::Initialize(spawnSettings);
  // Templates stay loaded through Deinitialize, so a reused weapon skips this while the number of
  // fragments is unchanged. If a load throws midway, the sizes still differ and the next
  // Initialize starts over.
  if (fragment_templates_.size() != rupture_fragments_.size()) {
    fragment_templates_.clear();
    for (const auto& fragment : rupture_fragments_)
      fragment_templates_.push_back(LoadWeaponTemplate(fragment.weaponTemplate));
  }
}

void FragmentsSpawnAlgorithm::Spawn() { Spawn(ContactData(OwnPosition(*this))); }

void FragmentsSpawnAlgorithm::Spawn(const ContactData& contactData) {
  if (rupture_fragments_.empty()) throw WeaponException("Given collection you tried to use is null or empty");
  const float side = CurrentIteration().AimVector().x < 0.0f ? -1.0f : 1.0f;
  const engine::Vector2 position = contactData.Point() + engine::Vector2{0.0f, spawn_position_y_offset_};
  for (std::size_t i = 0; i < rupture_fragments_.size(); ++i) {
    float angle = rupture_fragments_[i].spawnAngle;
    // Mirrors the spread for a shot aimed left: a spawn angle of 30 becomes -30. An aim with x of
    // 0 counts as right.
    if (is_need_consider_shot_trajectory_) angle *= side;
    HandOver(fragment_templates_[i], position, RotateDegrees(absolute_direction_, angle), contactData.Payload());
  }
  RaiseCompleted();
}

// ---- One on the ground

void SplineSpawnAlgorithm::Describe(engine::ComponentType<SplineSpawnAlgorithm>& type) {
  DescribeSubWeapon(type);
  type.Field("spawnPositionYOffset", &SplineSpawnAlgorithm::spawn_position_y_offset_);
}

void SplineSpawnAlgorithm::Spawn() { Spawn(ContactData(OwnPosition(*this))); }

// Drops the sub-weapon onto the ground nearest to the contact and passes the current aim on
// unchanged, so the angle mode plays no part here.
void SplineSpawnAlgorithm::Spawn(const ContactData& contactData) {
  const terrain::IMotionResolver* resolver = Data().MotionResolver;
  if (resolver == nullptr) throw WeaponException("A ground spawn needs the motion resolver");
  const engine::Vector2 p = contactData.Point();
  const engine::Vector3 ground = resolver->GetNearestSplineWorldPosition({p.x, p.y, 0.0f});
  HandOver(sub_weapon_template_, {ground.x, ground.y + spawn_position_y_offset_}, CurrentIteration().AimVector(),
           contactData.Payload());
  RaiseCompleted();
}

// ---- The spawner

void WeaponSpawner::Describe(engine::ComponentType<WeaponSpawner>& type) {
  // The cast selects the overload without arguments; the one taking a contact is registered in
  // RegisterSpawnerComponents.
  type.Field("isNeedSpawnOnInit", &WeaponSpawner::is_need_spawn_on_init_)
      .Field("spawnAlgorithm", &WeaponSpawner::spawn_algorithm_)
      .Field("groupCameraWrapper", &WeaponSpawner::group_camera_wrapper_ref_)
      .Field("onCompleted", &WeaponSpawner::on_completed_)
      .Operation("Spawn", static_cast<void (WeaponSpawner::*)()>(&WeaponSpawner::Spawn))
      .Operation("SetIsActive", &WeaponSpawner::SetIsActive);
}

BaseSpawnAlgorithm* WeaponSpawner::Algorithm() const {
  return engine::component_cast::TryCast<BaseSpawnAlgorithm>(spawn_algorithm_.Get());
}

BaseSpawnAlgorithm& WeaponSpawner::RequireAlgorithm() const {
  BaseSpawnAlgorithm* algorithm = Algorithm();
  if (algorithm == nullptr)
    throw WeaponException("Weapon spawner '" + GetGameObject().GetName() + "' has no spawn algorithm");
  return *algorithm;
}

void WeaponSpawner::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  RequireAlgorithm().SetExternalSettings(settings);
}

void WeaponSpawner::ApplyBonus(const IWeaponBonus& bonus) { RequireAlgorithm().ApplyBonus(bonus); }

// The algorithm must be initialized and its listener set before the optional spawn, because some
// algorithms complete within Spawn and the wired event would otherwise be missed. With no camera
// wrapper from either source the pointer stays null, and ActivateGroupCamera does nothing.
void WeaponSpawner::Initialize(const WeaponComponentData& data) {
  weapon_data_ = &data;
  BaseSpawnAlgorithm& algorithm = RequireAlgorithm();
  IGroupCameraWrapper* groupCamera = group_camera_wrapper_;
  if (groupCamera == nullptr) groupCamera = dynamic_cast<IGroupCameraWrapper*>(group_camera_wrapper_ref_.Get());
  algorithm.Initialize(SpawnSettings{&data, groupCamera});
  algorithm.SetOnCompleted([this] { on_completed_.Invoke(); });
  if (is_need_spawn_on_init_) algorithm.Spawn();
}

void WeaponSpawner::Spawn() { RequireAlgorithm().Spawn(); }

void WeaponSpawner::Spawn(const ContactData& contactData) { RequireAlgorithm().Spawn(contactData); }

void WeaponSpawner::Deinitialize() {
  weapon_data_ = nullptr;
  is_active_ = true;
  // Uses Algorithm instead of RequireAlgorithm, so tearing down a spawner without an algorithm
  // does not throw. The listener captures this spawner and is dropped first.
  if (BaseSpawnAlgorithm* algorithm = Algorithm()) {
    algorithm->SetOnCompleted(nullptr);
    algorithm->Deinitialize();
  }
}

void RegisterSpawnerComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<DefaultSpawnAlgorithm>("DefaultSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<MultipleSpawnAlgorithm>("MultipleSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<MultipleSplineSpawnAlgorithm>("MultipleSplineSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<ShiftSpawnAlgorithm>("ShiftSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<FragmentsSpawnAlgorithm>("FragmentsSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<SplineSpawnAlgorithm>("SplineSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<WeaponSpawner>("WeaponSpawner");
  // Makes the contact overload available under the same operation name, so a wired event that
  // carries a ContactData can pass it to the algorithm.
  ArgumentOperations<ContactData>::Register<WeaponSpawner>(
      "Spawn", static_cast<void (WeaponSpawner::*)(const ContactData&)>(&WeaponSpawner::Spawn));
  RegisterSpreadRegulatorComponents();
}

}  // namespace quillmoor::weapons
