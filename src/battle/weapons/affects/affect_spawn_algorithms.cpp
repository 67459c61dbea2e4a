/*
 * Turns remote weapon settings and the current upgrade level into ready affect values, then hands
 * the affect hub a short-lived spawner for each affect. An algorithm goes through three stages:
 * SetExternalSettings fills the level tables, Initialize picks the values for the level, and a
 * spawn passes them on. Point algorithms work from a contact point, tracing ones from a range of
 * x. AffectTraceSpawner drives a tracing algorithm, remembering where the open stretch began and
 * which way it last moved.
 */
#include "battle/weapons/affects/affect_spawn_algorithms.h"

#include "battle/terrain/motion_resolver.h"
#include "battle/weapons/affects/affect_events.h"
#include "battle/weapons/affects/affect_spawners.h"
#include "battle/weapons/core/weapon_exceptions.h"
#include "engine/scene/transform.h"
#include "foundation/utils/numeric_extensions.h"
#include "settings/weapons/weapon_settings_container.h"

namespace quillmoor::weapons {
namespace {

// A level missing from the table throws here, during Initialize, so it shows up before the first
// spawn and not at a hit.
template <class T>
T ValueForLevel(const level::ValueByLevel<T>& table, const level::UpgradeData& upgrade) {
  T value{};
  if (!level::TryGetValueByLevel(table, upgrade, value)) WeaponException::ThrowExternalSettingsKeyNotFound(upgrade);
  return value;
}

// The multipliers are applied one after the other with an int in between, so rounding happens
// twice. With damage 5 and both at 1.5, 7.5 becomes 8 and 8 then gives 12, where a single step
// with 2.25 would give 11. Without shot data the table's damage stands.
int MultipliedDamage(int damage, const WeaponComponentData& data) {
  if (!data.ShotData) return damage;
  damage = foundation::NumericExtensions::NullableMultiply(damage, data.ShotData->WeaponDamageMultiplier());
  return foundation::NumericExtensions::NullableMultiply(damage, data.ShotData->VehicleDamageMultiplier());
}

IShooter* ShooterOf(const WeaponComponentData* data) {
  return data != nullptr && data->ShotData ? data->ShotData->Shooter() : nullptr;
}

}  // namespace

// ---- Point algorithms

void AffectSpawnAlgorithm::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  BaseSpawnAlgorithm::SetExternalSettings(settings);
  radius_by_level_.Assign(settings.AffectRadius());
  lifetime_rounds_by_level_.Assign(settings.AffectLifetimeRounds());
}

// The tables must be filled by now. The radius and lifetime stay as picked until the next
// Initialize, while Level() reads the upgrade data afresh on each call.
void AffectSpawnAlgorithm::Initialize(const SpawnSettings& spawnSettings) {
  BaseSpawnAlgorithm::Initialize(spawnSettings);
  radius_ = ValueForLevel(radius_by_level_, Data().UpgradeData);
  lifetime_rounds_ = ValueForLevel(lifetime_rounds_by_level_, Data().UpgradeData);
}

int AffectSpawnAlgorithm::Level() const { return Data().UpgradeData.CurrentLevel; }

IShooter* AffectSpawnAlgorithm::Shooter() const { return ShooterOf(spawn_settings_.WeaponComponentData); }

// Without a contact the affect is centred on this component's own position, with z dropped.
void AffectSpawnAlgorithm::Spawn() { Spawn(ContactData(GetTransform().GetPosition().XY())); }

// The spawner lives only until this call returns, so the hub has to finish with it inside
// SpawnAffect. Completion is raised last: if the hub is absent or SpawnAffect throws,
// RaiseCompleted is not reached.
void AffectSpawnAlgorithm::Spawn(const ContactData& contactData) {
  const WeaponComponentData& data = Data();
  if (data.AffectEvents == nullptr) throw WeaponException("An affect spawn algorithm has no affect hub");
  const auto spawner = CreateAffectSpawner(contactData.Point());
  data.AffectEvents->SpawnAffect(*spawner);
  RaiseCompleted();
}

void DamageAffectSpawnAlgorithm::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  AffectSpawnAlgorithm::SetExternalSettings(settings);
  damage_by_level_.Assign(settings.AffectDamage());
}

void DamageAffectSpawnAlgorithm::Initialize(const SpawnSettings& spawnSettings) {
  AffectSpawnAlgorithm::Initialize(spawnSettings);
  damage_ = MultipliedDamage(ValueForLevel(damage_by_level_, Data().UpgradeData), Data());
}

// Level and lifetime are both ints, so swapping them would still compile. The frost spawner takes
// them in another place, after the point and the radius.
std::unique_ptr<IAffectSpawner> FireAffectSpawnAlgorithm::CreateAffectSpawner(engine::Vector2 contactPoint) {
  return std::make_unique<FireAffectSpawner>(Level(), lifetime_rounds_, contactPoint, radius_, damage_, Shooter());
}

std::unique_ptr<IAffectSpawner> RadiationAffectSpawnAlgorithm::CreateAffectSpawner(engine::Vector2 contactPoint) {
  return std::make_unique<RadiationAffectSpawner>(Level(), lifetime_rounds_, contactPoint, radius_, damage_, Shooter());
}

std::unique_ptr<IAffectSpawner> ElectricityAffectSpawnAlgorithm::CreateAffectSpawner(engine::Vector2 contactPoint) {
  return std::make_unique<ElectricityAffectSpawner>(Level(), lifetime_rounds_, contactPoint, radius_, damage_,
                                                    Shooter());
}

void ColdAffectSpawnAlgorithm::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  AffectSpawnAlgorithm::SetExternalSettings(settings);
  speed_multiplier_by_level_.Assign(settings.AffectSpeedMultiplier());
}

void ColdAffectSpawnAlgorithm::Initialize(const SpawnSettings& spawnSettings) {
  AffectSpawnAlgorithm::Initialize(spawnSettings);
  speed_multiplier_ = ValueForLevel(speed_multiplier_by_level_, Data().UpgradeData);
}

std::unique_ptr<IAffectSpawner> ColdAffectSpawnAlgorithm::CreateAffectSpawner(engine::Vector2 contactPoint) {
  return std::make_unique<ColdAffectSpawner>(Level(), lifetime_rounds_, contactPoint, radius_, speed_multiplier_);
}

void FrostAffectSpawnAlgorithm::Describe(engine::ComponentType<FrostAffectSpawnAlgorithm>& type) {
  type.Field("frostContactFilter", &FrostAffectSpawnAlgorithm::frost_contact_filter_);
}

// Shooters and affectables are matched by index, and the shorter list sets the end. With shooters
// [alive, null] and affectables [a, b, c], the chain holds a with false and b with true; c has no
// shooter beside it and is left out.
std::unique_ptr<IAffectSpawner> FrostAffectSpawnAlgorithm::CreateAffectSpawner(engine::Vector2 contactPoint) {
  AffectablesChain chain;
  const auto& shooters = Data().OpponentShooters;
  const auto& affectables = Data().OpponentAffectables;
  for (std::size_t i = 0; i < shooters.size() && i < affectables.size(); ++i) {
    IAffectable* affectable = affectables[i].get();
    if (affectable == nullptr) continue;
    for (const auto& entry : chain)
      if (entry.first == affectable) throw AffectException("An opponent's affectable is listed twice");
    // A missing shooter counts as gone. The flag is a snapshot taken at the spawn and does not
    // follow later deaths.
    const bool gone = shooters[i] == nullptr || shooters[i]->IsDead() || shooters[i]->IsReadyToDie();
    chain.emplace_back(affectable, gone);
  }
  return std::make_unique<FrostAffectSpawner>(contactPoint, radius_, Level(), lifetime_rounds_, frost_contact_filter_,
                                              std::move(chain));
}

// ---- Tracing

void TracingAffectSpawnAlgorithm::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  lifetime_rounds_by_level_.Assign(settings.AffectLifetimeRounds());
}

// Keeps a pointer to the data, not a copy, so the data has to outlive this algorithm's use: Level,
// Shooter and Spawn read through it later.
void TracingAffectSpawnAlgorithm::Initialize(const WeaponComponentData& data) {
  component_data_ = &data;
  lifetime_rounds_ = ValueForLevel(lifetime_rounds_by_level_, data.UpgradeData);
}

int TracingAffectSpawnAlgorithm::Level() const {
  return component_data_ != nullptr ? component_data_->UpgradeData.CurrentLevel : 0;
}

IShooter* TracingAffectSpawnAlgorithm::Shooter() const { return ShooterOf(component_data_); }

void TracingAffectSpawnAlgorithm::Spawn(const foundation::MinMaxFloatPtr& rangeX) {
  if (component_data_ == nullptr || component_data_->AffectEvents == nullptr)
    throw WeaponException("A tracing affect algorithm has no affect hub");
  const auto spawner = CreateAffectSpawner(rangeX);
  component_data_->AffectEvents->SpawnAffect(*spawner);
}

void FireTracingAffectSpawnAlgorithm::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  TracingAffectSpawnAlgorithm::SetExternalSettings(settings);
  damage_by_level_.Assign(settings.AffectDamage());
}

void FireTracingAffectSpawnAlgorithm::Initialize(const WeaponComponentData& data) {
  TracingAffectSpawnAlgorithm::Initialize(data);
  damage_ = MultipliedDamage(ValueForLevel(damage_by_level_, data.UpgradeData), data);
}

std::unique_ptr<IAffectSpawner> FireTracingAffectSpawnAlgorithm::CreateAffectSpawner(
    const foundation::MinMaxFloatPtr& rangeX) {
  return std::make_unique<FireAffectSpawner>(Level(), lifetime_rounds_, MinMaxFloatList{rangeX}, damage_, Shooter());
}

void ColdTracingAffectSpawnAlgorithm::SetExternalSettings(const settings::ExternalWeaponSettings& settings) {
  TracingAffectSpawnAlgorithm::SetExternalSettings(settings);
  speed_multiplier_by_level_.Assign(settings.AffectSpeedMultiplier());
}

void ColdTracingAffectSpawnAlgorithm::Initialize(const WeaponComponentData& data) {
  TracingAffectSpawnAlgorithm::Initialize(data);
  speed_multiplier_ = ValueForLevel(speed_multiplier_by_level_, data.UpgradeData);
}

std::unique_ptr<IAffectSpawner> ColdTracingAffectSpawnAlgorithm::CreateAffectSpawner(
    const foundation::MinMaxFloatPtr& rangeX) {
  return std::make_unique<ColdAffectSpawner>(Level(), lifetime_rounds_, MinMaxFloatList{rangeX}, speed_multiplier_);
}

// ---- The trace

void AffectTraceSpawner::Describe(engine::ComponentType<AffectTraceSpawner>& type) {
  type.Field("spawnAlgorithm", &AffectTraceSpawner::spawn_algorithm_)
      .Operation("Complete", &AffectTraceSpawner::Complete);
}

// Opens the first stretch at the present position, so the transform must already be in place. The
// checkpoint distance is read once, from a template field, so the algorithm itself needs
// initializing only before the first range is laid.
void AffectTraceSpawner::Initialize(const WeaponComponentData& data) {
  motion_resolver_ = data.MotionResolver;
  auto* algorithm = dynamic_cast<TracingAffectSpawnAlgorithm*>(spawn_algorithm_.Get());
  if (algorithm == nullptr) throw WeaponException("An affect trace spawner has no tracing algorithm");
  if (motion_resolver_ == nullptr) throw WeaponException("An affect trace spawner needs the motion resolver");
  min_checkpoint_distance_ = algorithm->CheckpointDistance();
  last_direction_ = 1;
  const engine::Vector3 own = GetTransform().GetPosition();
  last_start_position_x_ = own.x;
  last_start_spline_position_ = motion_resolver_->GetNearestSplinePosition(own);
  last_processed_spline_position_ = last_start_spline_position_;
}

void AffectTraceSpawner::Move(const float& splinePosition) { MoveTo(splinePosition, false); }

// Before Initialize there is no resolver and nothing happens. Afterwards, passing true lays the
// remaining stretch even when it is shorter than the checkpoint distance.
void AffectTraceSpawner::Complete() {
  if (motion_resolver_ == nullptr) return;
  MoveTo(motion_resolver_->GetNearestSplinePosition(GetTransform().GetPosition()), true);
}

// A reversal closes the open stretch whatever its length. CheckStretch gets the old direction,
// because the stretch being closed was travelled that way and the direction decides which end is
// passed as the smaller x. That is why last_direction_ is updated only afterwards.
void AffectTraceSpawner::MoveTo(float splinePosition, bool ignoreCheckpoints) {
  const int direction = last_processed_spline_position_ < splinePosition ? 1 : -1;
  if (direction != last_direction_) ignoreCheckpoints = true;
  CheckStretch(last_direction_, splinePosition, ignoreCheckpoints);
  last_processed_spline_position_ = splinePosition;
  last_direction_ = direction;
}

// Distance is compared along the spline but the range is laid in x, so both start values are kept
// and move together. With a checkpoint distance of 1 and a start at 5.0, a move to 5.6 lays
// nothing; one to 6.1 lays a range and makes 6.1 the new start. A distance of exactly 1 is not
// enough.
void AffectTraceSpawner::CheckStretch(int direction, float splinePosition, bool ignoreCheckpoints) {
  // The x comes from the transform and not from the spline position, so the carrier must already
  // have been moved when Move is called.
  const float currentX = GetTransform().GetPosition().x;
  bool lay = false;
  if (direction >= 1) {
    lay = ignoreCheckpoints || splinePosition - last_start_spline_position_ > min_checkpoint_distance_;
    if (lay) LayRange(last_start_position_x_, currentX);
  } else {
    lay = ignoreCheckpoints || last_start_spline_position_ - splinePosition > min_checkpoint_distance_;
    if (lay) LayRange(currentX, last_start_position_x_);
  }
  if (lay) {
    last_start_position_x_ = currentX;
    last_start_spline_position_ = splinePosition;
  }
}

// A range that TryCreate refuses is dropped, and CheckStretch still moves the start on. The same
// holds when the handle no longer yields a tracing algorithm.
void AffectTraceSpawner::LayRange(float minX, float maxX) {
  foundation::MinMaxFloatPtr range;
  if (!foundation::MinMaxFloat::TryCreate(minX, maxX, range)) return;
  if (auto* algorithm = dynamic_cast<TracingAffectSpawnAlgorithm*>(spawn_algorithm_.Get())) algorithm->Spawn(range);
}

// Templates refer to these strings, so renaming one breaks the templates that use it. The abstract
// bases are not registered.
void RegisterAffectSpawnAlgorithmComponents() {
  using engine::ComponentRegistry;
  ComponentRegistry::RegisterOnce<FireAffectSpawnAlgorithm>("FireAffectSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<RadiationAffectSpawnAlgorithm>("RadiationAffectSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<ElectricityAffectSpawnAlgorithm>("ElectricityAffectSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<ColdAffectSpawnAlgorithm>("ColdAffectSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<FrostAffectSpawnAlgorithm>("FrostAffectSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<FireTracingAffectSpawnAlgorithm>("FireTracingAffectSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<ColdTracingAffectSpawnAlgorithm>("ColdTracingAffectSpawnAlgorithm");
  ComponentRegistry::RegisterOnce<AffectTraceSpawner>("AffectTraceSpawner");
  ArgumentOperations<float>::Register<AffectTraceSpawner>("Move", &AffectTraceSpawner::Move);
}

}  // namespace quillmoor::weapons
