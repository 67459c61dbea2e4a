/*
 * Runs a drone from its placement in a box to its removal: steering, damage, animation and the
 * final drop. DroneObject receives the damage; a hit that leaves health goes to DroneSkin, while
 * empty health starts the fall animation, reports the death through DroneData and then switches
 * DroneMotionController to falling. The controller calls back at the ground, and that callback
 * creates the destroy effect and reports the object ready to be destroyed. Falling ends only when
 * the controller is initialized again.
 */
#include "battle/terrain/interactables/drone.h"

#include <cmath>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/objects/register_terrain_object_components.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "foundation/particles/particle_system_wrapper.h"

namespace quillmoor::terrain {

// ---- Motion

void DroneMotionController::Describe(engine::ComponentType<DroneMotionController>& type) {
  type.Field("droneTransform", &DroneMotionController::droneTransform)
      .Field("fallGravity", &DroneMotionController::fallGravity);
}

// This controller reads and writes the position only through here, so flight moves the referenced
// transform when one is set and the component's own otherwise.
engine::Transform& DroneMotionController::Moved() const {
  if (auto* own = droneTransform.Get()) return *own;
  return GetTransform();
}

void DroneMotionController::Initialize(ITerrainEvents& terrainEvents, const foundation::Bounds& bounds,
                                       float worldPositionZ, IMotionResolver& motionResolver) {
  BaseTerrainObjectMotionController::Initialize(terrainEvents, bounds, worldPositionZ, motionResolver);
  bounds_ = bounds;
  // State from an earlier use is cleared here; a leftover falling_ would make the drone drop at
  // once.
  falling_ = false;
  landed_ = nullptr;
  velocity_ = {};
  const engine::Vector3 at{engine::Random::Range(bounds.min.x, bounds.max.x),
                           engine::Random::Range(bounds.min.y, bounds.max.y), worldPositionZ};
  engine::Transform& moved = Moved();
  moved.SetPosition(at);
  engine::Vector3 scale = moved.GetLocalScale();
  scale.x = scale.x * engine::Random::Range(0.0f, 1.0f) > 0.5f ? 1.0f : -1.0f;
  moved.SetLocalScale(scale);
  // The target equals the start, so nothing pulls the drone until the first pause ends and
  // ChooseTarget runs.
  target_ = at;
  StartPause();
  // The service must be set before this point: set later, the drone is not registered, and
  // FixedUpdate no longer steps it either. registered_ keeps a repeated Initialize from
  // registering twice, and shared_from_this needs the component to be owned by a shared_ptr.
  if (updater_ && !registered_) {
    updater_->Register(std::static_pointer_cast<DroneMotionController>(shared_from_this()));
    registered_ = true;
  }
}

void DroneMotionController::Deinitialize() {
  if (updater_ && registered_) updater_->Unregister(std::static_pointer_cast<DroneMotionController>(shared_from_this()));
  registered_ = false;
  landed_ = nullptr;
  // A null resolver also switches stepping off: CustomFixedUpdate returns at once and
  // SplinePosition gives 0.
  motion_resolver_ = nullptr;
}

void DroneMotionController::FixedUpdate() {
  // Without an updater service the drone steps itself with the physics step.
  if (!updater_) CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
}

void DroneMotionController::StartPause() { delay_ = engine::Random::Range(0.0f, max_delay_); }

// Only one axis is redrawn; the other keeps its current value. From (2, 5) the next target may be
// (7, 5) or (2, 1), never (7, 1). A drone pushed out of its box on one axis returns on that axis
// only once a draw picks it.
void DroneMotionController::ChooseTarget() {
  target_ = Moved().GetPosition();
  if (engine::Random::Range(0.0f, 1.0f) > 0.5f)
    target_.x = engine::Random::Range(bounds_.min.x, bounds_.max.x);
  else
    target_.y = engine::Random::Range(bounds_.min.y, bounds_.max.y);
}

void DroneMotionController::CustomFixedUpdate(float fixedDeltaTime) {
  if (motion_resolver_ == nullptr) return;
  engine::Transform& moved = Moved();
  engine::Vector3 position = moved.GetPosition();
  if (falling_) {
    velocity_.y += fallGravity * fixedDeltaTime;
    position = position + velocity_ * fixedDeltaTime;
    moved.SetPosition(position);
    // The ground height is found by projecting the position onto the spline and resolving that
    // parameter back to a point.
    const float ground = motion_resolver_->ResolvePosition(motion_resolver_->GetNearestSplinePosition(position)).y;
    if (position.y <= ground && landed_) {
      // The callback is moved out before the call because it may lead to Deinitialize, which
      // clears landed_ and would destroy the function while it runs. The explicit null is needed
      // since a moved-from std::function has an unspecified value; it makes the landing report
      // happen once.
      auto landed = std::move(landed_);
      landed_ = nullptr;
      landed();
    }
    return;
  }
  float t = fixedDeltaTime;
  // A pause that ends inside a step passes on only the leftover time: with delay_ at 0.005 and a
  // step of 0.02, delay_ becomes -0.015 and t is 0.015. While resting, velocity_ is kept but not
  // applied, so a push received then shows when the pause ends.
  if (delay_ > 0.0f) {
    delay_ -= fixedDeltaTime;
    if (delay_ > 0.0f) return;
    ChooseTarget();
    t = -delay_;
  }
  // The pull is the distance to the target less half the velocity, which damps the swing. At rest
  // 4 units away with t = 0.02, diff is 4, velocity becomes 0.08 and the drone moves 0.0016.
  const engine::Vector3 diff = target_ - (position + velocity_ * 0.5f);
  velocity_ = velocity_ + diff * t;
  moved.SetPosition(position + velocity_ * t);
  // Squared lengths are compared, so the limit is 0.01. As diff includes the damping term, this
  // tests the remaining pull and not the plain distance.
  if (diff.x * diff.x + diff.y * diff.y + diff.z * diff.z < CloseDistance * CloseDistance) StartPause();
}

void DroneMotionController::RequestPush(float pushForce, engine::Vector2 hitPoint, float /*pushForceFraction*/) {
  // A drone always takes the whole force.
  const engine::Vector3 at = Moved().GetPosition();
  const engine::Vector2 away{at.x - hitPoint.x, at.y - hitPoint.y};
  const float length = away.Magnitude();
  // A hit at the drone's own position gives no direction, and dividing by its length would spoil
  // the velocity. Otherwise the force is added along the unit vector: a drone at (3, 4) hit from
  // (0, 0) with force 10 gains (6, 8).
  if (length <= 1e-6f) return;
  velocity_.x += away.x / length * pushForce;
  velocity_.y += away.y / length * pushForce;
}

void DroneMotionController::StartFalling(std::function<void()> landed) {
  falling_ = true;
  // Sideways and upward speed is dropped and downward speed kept: (3, 2) becomes (0, 0), and (3,
  // -2) becomes (0, -2).
  velocity_ = {0.0f, std::min(velocity_.y, 0.0f), 0.0f};
  landed_ = std::move(landed);
}

float DroneMotionController::SplinePosition() const {
  return motion_resolver_ != nullptr ? motion_resolver_->GetNearestSplinePosition(Moved().GetPosition()) : 0.0f;
}

float DroneMotionController::Speed() const { return velocity_.Magnitude(); }

// ---- Object

// ---- Skin

void DroneSkin::Describe(engine::ComponentType<DroneSkin>& type) {
  type.Field("skeleton", &DroneSkin::skeleton)
      .Field("damageAnimationName", &DroneSkin::damageAnimationName)
      .Field("fallAnimationName", &DroneSkin::fallAnimationName)
      .Field("idleLoopAnimationName", &DroneSkin::idleLoopAnimationName)
      .Field("idleSpecialAnimationName", &DroneSkin::idleSpecialAnimationName)
      .Field("minIdleLoops", &DroneSkin::minIdleLoops, engine::kNonNegative)
      .Field("maxIdleLoops", &DroneSkin::maxIdleLoops, engine::kNonNegative);
}

bool DroneSkin::Play(const std::string& name, bool loop) {
  auto* own = skeleton.Get();
  // On failure the current animation is left running, and the caller picks the fallback.
  if (own == nullptr || !own->GetSkeletonData() || own->GetSkeletonData()->FindAnimation(name) == nullptr) return false;
  own->SetAnimation(0, name, loop);
  return true;
}

void DroneSkin::Initialize(const ColorScheme* colorScheme) {
  // Drops the listener of an earlier Initialize, so that one finished loop is not counted twice.
  Deinitialize();
  auto* own = skeleton.Get();
  if (own == nullptr) return;
  if (colorScheme != nullptr && !colorScheme->DroneSkinName().empty()) {
    const auto& data = own->GetSkeletonData();
    if (data && data->HasSkin(colorScheme->DroneSkinName())) own->SetSkin(colorScheme->DroneSkinName());
    else
      engine::LogWarning("Drone skeleton '" + (data ? data->GetName() : std::string{}) + "' has no skin '" +
                         colorScheme->DroneSkinName() + "': it keeps its own");
  }
  complete_token_ = own->AddOnComplete([this](const engine::TrackEntry& entry) { OnComplete(entry); });
  PlayIdleLoop();
  // Somewhere into its first loop, so that drones side by side do not move in step.
  if (auto* entry = own->GetCurrent(0)) own->SetTrackTime(0, engine::Random::Range(0.0f, entry->GetAnimationEnd()));
}

void DroneSkin::Deinitialize() {
  if (complete_token_ != 0)
    if (auto* own = skeleton.Get()) own->RemoveOnComplete(complete_token_);
  complete_token_ = 0;
}

void DroneSkin::PlayIdleLoop() {
  // The upper bound is excluded, and a maximum not above the minimum gives exactly the minimum.
  loops_left_ = maxIdleLoops > minIdleLoops ? engine::Random::Range(minIdleLoops, maxIdleLoops) : minIdleLoops;
  Play(idleLoopAnimationName, true);
}

void DroneSkin::OnComplete(const engine::TrackEntry& entry) {
  const std::string& name = entry.GetAnimationName();
  if (name == idleLoopAnimationName) {
    // With loops_left_ at 2, the first completion leaves 1 and the idle goes on; the second
    // reaches 0 and starts the special idle. A skeleton without that animation gets a new loop
    // count instead.
    if (--loops_left_ > 0) return;
    if (!Play(idleSpecialAnimationName, false)) PlayIdleLoop();
  } else if (name == idleSpecialAnimationName || name == damageAnimationName) {
    PlayIdleLoop();
  }
}

void DroneSkin::HandleDamage() {
  if (!Play(damageAnimationName, false)) PlayIdleLoop();
}

void DroneSkin::HandleFall() { Play(fallAnimationName, true); }

// ---- Object

void DroneObject::Describe(engine::ComponentType<DroneObject>& type) {
  DescribeDamageable(type);
  type.Field("boundsSize", &DroneObject::boundsSize)
      .Field("burnStartRate", &DroneObject::burnStartRate, engine::kUnitInterval)
      .Field("burnEffect", &DroneObject::burnEffect)
      .Field("skin", &DroneObject::skin);
}

void DroneObject::Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController, float splineTf,
                             ITerrainEvents& terrainEvents, IMotionResolver& motionResolver, InteractableDataPtr data,
                             ITerrainInteractableObjectInternalEvents& internalEvents,
                             const ColorScheme* colorScheme) {
  BaseTerrainDamageableObject::Initialize(vfxRoot, fxController, splineTf, terrainEvents, motionResolver,
                                          std::move(data), internalEvents, colorScheme);
  if (auto* own = skin.Get()) own->Initialize(colorScheme);
}

void DroneObject::Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController,
                             const foundation::Bounds& box, ITerrainEvents& terrainEvents,
                             IMotionResolver& motionResolver, InteractableDataPtr data,
                             ITerrainInteractableObjectInternalEvents& internalEvents,
                             const ColorScheme* colorScheme) {
  BaseTerrainDamageableObject::Initialize(vfxRoot, fxController, box, terrainEvents, motionResolver, std::move(data),
                                          internalEvents, colorScheme);
  if (auto* own = skin.Get()) own->Initialize(colorScheme);
}

void DroneObject::AfterInitialize(ITerrainInteractableObjectInternalEvents& /*internalEvents*/) {
  burning_ = false;
  dead_ = false;
  // If either cast fails, the controller keeps the maximum delay it has.
  if (auto* data = dynamic_cast<DroneData*>(Data().get()))
    if (auto* drone = dynamic_cast<DroneMotionController*>(motion.Get())) drone->SetMaxDelay(data->Config().MaxDelay);
  if (auto* effect = burnEffect.Get()) effect->SetActive(false);
}

// Reads the receiver and not dead_, so it can be true before HandleDamageReceived has run. An
// object without a receiver counts as dead.
bool DroneObject::IsDead() const {
  const auto* receiver = damageReceiver.Get();
  return receiver == nullptr || receiver->IsEmptyHealthPoints();
}

void DroneObject::HandleDamageReceived() {
  auto* receiver = damageReceiver.Get();
  if (receiver == nullptr || dead_ || !Data()) return;
  // The comparison is strict and repeated for each hit: at a rate of 0.9 and 100 maximum health,
  // 89 lights the effect and 95 does not. Nothing here puts it out again.
  if (burnStartRate * static_cast<float>(receiver->MaxHealthPoints()) > static_cast<float>(receiver->CurrentHealthPoints())) {
    burning_ = true;
    if (auto* effect = burnEffect.Get()) effect->SetActive(true);
  }
  if (!receiver->IsEmptyHealthPoints()) {
    if (auto* own = skin.Get()) own->HandleDamage();
    return;
  }
  // Set before the death is reported, so damage that comes back to this drone during the report
  // stops at the check above and cannot start a second death.
  dead_ = true;
  if (auto* own = skin.Get()) own->HandleFall();
  auto* drone = dynamic_cast<DroneMotionController*>(motion.Get());
  if (auto* data = dynamic_cast<DroneData*>(Data().get())) {
    // An exception from a subscriber is logged and goes no further, because the drone must still
    // fall and be removed.
    try {
      data->HandleLethalDamaged(GetTransform(), this);
    } catch (...) {
      engine::LogCurrentException("drone '" + GetGameObject().GetName() + "'");
    }
  }
  // Without this controller no landing would ever be reported, so removal is requested at once.
  if (drone == nullptr) {
    DispatchOnReadyToDestroy();
    return;
  }
  // The position is read at landing, which places the effect where the drone came down and not
  // where it was killed.
  drone->StartFalling([this] {
    const engine::Vector3 at = GetTransform().GetPosition();
    CreateDestroyVfx({at.x, at.y});
    DispatchOnReadyToDestroy();
  });
}

void DroneObject::Deinitialize() {
  if (auto* own = skin.Get()) own->Deinitialize();
  BaseTerrainDamageableObject::Deinitialize();
}

// ---- Boxes

void DronesBoundsHolder::Describe(engine::ComponentType<DronesBoundsHolder>& type) {
  type.Field("boxes", &DronesBoundsHolder::boxes);
}

BoundsList DronesBoundsHolder::Boxes() const {
  BoundsList list;
  for (const auto& box : boxes) {
    // The size test comes first, so the indexing after it stays in range. Equal edges pass: [1, 0,
    // 1, 5] is a box of zero width, while [2, 0, 1, 5] is skipped.
    if (box.size() != 4 || box[0] > box[2] || box[1] > box[3]) {
      engine::LogWarning("Drone box is not [minX, minY, maxX, maxY]: skipped");
      continue;
    }
    list.push_back({{box[0], box[1], -1.0f}, {box[2], box[3], 1.0f}});
  }
  return list;
}

void RegisterDroneComponents() {
  RegisterTerrainObjectComponents();
  engine::ComponentRegistry::RegisterOnce<DroneMotionController>("DroneMotionController");
  engine::ComponentRegistry::RegisterOnce<DroneSkin>("DroneSkin");
  engine::ComponentRegistry::RegisterOnce<DroneObject>("DroneObject");
  engine::ComponentRegistry::RegisterOnce<DronesBoundsHolder>("DronesBoundsHolder");
}

}  // namespace quillmoor::terrain
