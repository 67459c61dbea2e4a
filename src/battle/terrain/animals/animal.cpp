/*
 * Runs a terrain animal as a state machine: it idles, walks to random places, flees danger, hops
 * when pushed and dies from harm. Initialize wires its parts to handlers and ends in Idle; from
 * there delayed calls, the frame update and the handlers move it between states. Changes go
 * through Enter, except that OnDead and Deinitialize set None directly. Walking and running share
 * one target and one direction, the target being picked from the gap between neighbouring tanks.
 * Death ends in OnDead, which leaves a decal and reports the object ready to be destroyed.
 */
#include "battle/terrain/animals/animal.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "battle/contracts/weapons/animal_interactable.h"
#include "battle/terrain/decals/decal.h"
#include "battle/terrain/decals/decal_data.h"
#include "engine/scene/serialization.h"
#include "battle/terrain/motion_resolver.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "foundation/components/do_virtual_wrapper.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/services/cached_services.h"
#include "foundation/updater/updater_service.h"

namespace quillmoor::terrain {

// The base's fields are described first, then the animal's own. The limits matter to the code
// below: a check interval of 0 turns the periodic perception check off, and a death duration of 0
// ends the death at once when no death animation is found.
void AnimalTerrainObject::Describe(engine::ComponentType<AnimalTerrainObject>& type) {
  DescribeTerrainObject(type);
  type.Field("skin", &AnimalTerrainObject::skin)
      .Field("motion", &AnimalTerrainObject::motion)
      .Field("collision", &AnimalTerrainObject::collision)
      .Field("damageReceiver", &AnimalTerrainObject::damageReceiver)
      .Field("pushReceiver", &AnimalTerrainObject::pushReceiver)
      .Field("jumpController", &AnimalTerrainObject::jumpController)
      .Field("affectableComponent", &AnimalTerrainObject::affectableComponent)
      .Field("perception", &AnimalTerrainObject::perception)
      .Field("soundsPlayer", &AnimalTerrainObject::soundsPlayer)
      .Field("bloodDecalTemplate", &AnimalTerrainObject::bloodDecalTemplate)
      .Field("bloodDecalAnchor", &AnimalTerrainObject::bloodDecalAnchor)
      .Field("bloodDecalFadeOutDelay", &AnimalTerrainObject::bloodDecalFadeOutDelay, engine::kNonNegative)
      .Field("randomTargetPositionLerpFactor", &AnimalTerrainObject::randomTargetPositionLerpFactor)
      .Field("randomIdleCooldown", &AnimalTerrainObject::randomIdleCooldown)
      .Field("perceptionZoneCheckInterval", &AnimalTerrainObject::perceptionZoneCheckInterval, engine::kNonNegative)
      .Field("perceptionRadius", &AnimalTerrainObject::perceptionRadius, engine::kNonNegative)
      .Field("perceptionFilter", &AnimalTerrainObject::perceptionFilter)
      .Field("minDistanceToMove", &AnimalTerrainObject::minDistanceToMove, engine::kNonNegative)
      .Field("trappedWaitDelay", &AnimalTerrainObject::trappedWaitDelay, engine::kNonNegative)
      .Field("deathDuration", &AnimalTerrainObject::deathDuration, engine::kNonNegative)
      .Field("skeleton", &AnimalTerrainObject::skeleton)
      .Field("idleAnimationName", &AnimalTerrainObject::idleAnimationName)
      .Field("walkAnimationName", &AnimalTerrainObject::walkAnimationName)
      .Field("runAnimationName", &AnimalTerrainObject::runAnimationName)
      .Field("deathAnimationName", &AnimalTerrainObject::deathAnimationName);
}

// Answers the length of the named animation, or nothing when the skeleton, its data or the
// animation is missing; what was playing then goes on. With keep set, an animation already current
// on track 0 is not restarted, so going from Trapped to Idle does not make the idle loop jump. The
// length is answered in that case too.
std::optional<float> AnimalTerrainObject::PlayAnimation(const std::string& name, bool loop, bool keep) {
  auto* own = skeleton.Get();
  if (own == nullptr || !own->GetSkeletonData()) return std::nullopt;
  const auto* animation = own->GetSkeletonData()->FindAnimation(name);
  if (animation == nullptr) return std::nullopt;
  const auto* current = own->GetCurrent(0);
  if (!(keep && current != nullptr && current->GetAnimationName() == name)) own->SetAnimation(0, name, loop);
  return animation->duration;
}

// Without a collision part the size is taken as 1 by 1, so the half width given to the affectable
// body in Initialize becomes 0.5.
engine::Vector2 AnimalTerrainObject::BoundsSize() const {
  const auto* own = collision.Get();
  return own != nullptr ? own->BoundsSize() : engine::Vector2{1.0f, 1.0f};
}

float AnimalTerrainObject::SplinePosition() const {
  const auto* own = motion.Get();
  return own != nullptr ? own->SplinePosition() : 0.0f;
}

// Harmful unless shown otherwise: a collider with no object, no reporter or a target that is not
// animal-aware counts as harming. Just a null collider, or an interactable that says so itself, is
// let off. New objects that should spare animals must therefore implement the interface and be
// reachable through their reporter.
bool AnimalHelper::IsObjectCanHarmAnimal(const engine::Collider2D* collider) {
  if (collider == nullptr) return false;
  auto* object = collider->TryGetGameObject();
  if (object == nullptr) return true;
  const auto reporter = object->GetComponent<foundation::CollisionReporter2D>();
  if (!reporter) return true;
  const auto* interactable = dynamic_cast<const weapons::IAnimalInteractable*>(reporter->Target());
  return interactable == nullptr || interactable->CanHarmAnimal();
}

// An empty list answers false, so a contact report without colliders kills nothing.
bool AnimalHelper::HasAnyHarmingObject(const std::vector<engine::Collider2D*>& colliders) {
  return std::any_of(colliders.begin(), colliders.end(), IsObjectCanHarmAnimal);
}

void AnimalHelper::FilterCollisions(std::vector<engine::Collider2D*>& colliders) {
  std::erase_if(colliders, [](engine::Collider2D* collider) { return !IsObjectCanHarmAnimal(collider); });
}

void AnimalTerrainObject::Initialize(float splineTf, ITerrainEvents& terrainEvents,
                                     weapons::IAffectablesRegistry* affectables, IMotionResolver& motionResolver,
                                     engine::Transform* vfxRoot, std::vector<const ITerrainMotion*> tankMotions,
                                     TerrainFxController* fxController, device::ISoundManager* soundManager) {
  // Tearing down first keeps a second Initialize from doubling the subscriptions and
  // registrations.
  if (initialized_) Deinitialize();
  auto* ownMotion = motion.Get();
  auto* receiver = damageReceiver.Get();
  // Checked before any new state is stored, so a throw leaves the animal uninitialized.
  if (ownMotion == nullptr || receiver == nullptr)
    throw std::invalid_argument("An animal needs its motion and damage receiver");
  BaseTerrainObject::Initialize(vfxRoot, fxController);
  terrain_events_ = &terrainEvents;
  affectables_ = affectables;
  resolver_ = &motionResolver;
  // These are borrowed pointers, read at each waypoint pick, so the motions must live until
  // Deinitialize clears the list. Null entries are skipped.
  tank_motions_ = std::move(tankMotions);
  initialized_ = true;
  if (auto* player = soundsPlayer.Get()) player->Initialize(soundManager);
  // The main anchor decides the depth if the anchors know it; otherwise the object keeps its own
  // z.
  const float z = Anchors() != nullptr && Anchors()->Contains(MainAnchor()) ? Anchors()->GetPositionZ(MainAnchor())
                                                                            : GetTransform().GetPosition().z;
  ownMotion->Initialize(terrainEvents, splineTf, z, motionResolver);
  if (auto* own = collision.Get()) own->Initialize();
  if (auto* jump = jumpController.Get()) jump->Initialize();
  receiver->Initialize(1);
  if (auto* body = affectableComponent.Get()) body->Initialize(0.5f * BoundsSize().x, receiver);
  if (auto* zone = perception.Get()) zone->Initialize(perceptionRadius, nullptr);
  perception_timer_ = perceptionZoneCheckInterval;
  direction_ = 0.0f;
  // Read after the motion is initialized, so the target starts at the animal's own place.
  target_x_ = SplinePosition();

  // The tokens go into one plain list, and Deinitialize takes them out by position. The order
  // here, and the skipping of absent parts, must match there: a subscription added in the middle
  // needs the same place in both.
  if (auto* own = collision.Get())
    tokens_.push_back(own->SubscribeOnCollisionEnter(
        [this](const std::vector<engine::Collider2D*>& colliders) { OnCollisionEnter(colliders); }));
  // The amount of damage is not asked for: one damage report is enough to kill.
  tokens_.push_back(receiver->SubscribeOnDamaged([this] { Kill(); }));
  if (auto* push = pushReceiver.Get())
    tokens_.push_back(push->SubscribeOnPushRequested(
        [this](float force, engine::Vector2 hitPoint, float fraction) { OnPushRequested(force, hitPoint, fraction); }));
  if (auto* body = affectableComponent.Get()) tokens_.push_back(body->SubscribeOnAffectContacted([this] { Kill(); }));
  // A zone spreading onto the perception zone is danger: flee away from it.
  if (auto* zone = perception.Get())
    tokens_.push_back(zone->SubscribeOnAffectContacted([this] { OnDangerSensed(direction_ != 0.0f ? -direction_ : -1.0f); }));
  // Changed terrain may cut off the target, so it is brought back into reach without a change of
  // state. If a target of 90 is clamped to 60 while the animal walks right at 70, the next update
  // counts it as arrived.
  tokens_.push_back(terrainEvents.SubscribeOnTerrainRefreshed([this](TerrainRefreshData&) {
    if (resolver_ != nullptr) target_x_ = resolver_->ClampPosition(target_x_);
  }));
  if (affectables_ != nullptr) {
    if (auto* body = affectableComponent.Get()) affectables_->AddAffectable(*body);
    if (auto* zone = perception.Get()) affectables_->AddAffectable(*zone);
  }
  // Comes last because it starts the first delayed call and makes Kill effective, which ignores
  // the None state.
  EnterIdle();
}

// Takes Initialize back. The handlers are unsubscribed before the parts they belong to are
// deinitialized, and the borrowed pointers are dropped after their last use. Calling it on an
// uninitialized animal does nothing.
void AnimalTerrainObject::Deinitialize() {
  if (!initialized_) return;
  // A death under way still leaves its decal and completes.
  const bool dying = state_ == State::Death;
  // Killed before OnDead runs below, so the pending call cannot complete the same death again, nor
  // reach this object later.
  state_call_.Kill();
  // Must run while terrain_events_ is still set, since the blood decal is created through it.
  if (dying) OnDead();
  initialized_ = false;
  // Walks the tokens in the order Initialize pushed them, moving on only for parts that are
  // present.
  std::size_t i = 0;
  if (auto* own = collision.Get()) own->UnsubscribeOnCollisionEnter(tokens_[i++]);
  if (auto* receiver = damageReceiver.Get()) receiver->UnsubscribeOnDamaged(tokens_[i++]);
  if (auto* push = pushReceiver.Get()) push->UnsubscribeOnPushRequested(tokens_[i++]);
  if (auto* body = affectableComponent.Get()) body->UnsubscribeOnAffectContacted(tokens_[i++]);
  if (auto* zone = perception.Get()) zone->UnsubscribeOnAffectContacted(tokens_[i++]);
  if (terrain_events_ != nullptr && i < tokens_.size()) terrain_events_->UnsubscribeOnTerrainRefreshed(tokens_[i++]);
  tokens_.clear();
  if (affectables_ != nullptr) {
    if (auto* body = affectableComponent.Get()) affectables_->RemoveAffectable(*body);
    if (auto* zone = perception.Get()) affectables_->RemoveAffectable(*zone);
  }
  if (auto* own = motion.Get()) {
    own->Brake();
    own->Deinitialize();
  }
  if (auto* own = collision.Get(); own != nullptr && own->IsInitialized()) own->Deinitialize();
  if (auto* jump = jumpController.Get()) jump->Deinitialize();
  if (auto* body = affectableComponent.Get()) body->Deinitialize();
  if (auto* zone = perception.Get()) zone->Deinitialize();
  state_ = State::None;
  terrain_events_ = nullptr;
  affectables_ = nullptr;
  resolver_ = nullptr;
  tank_motions_.clear();
  BaseTerrainObject::Deinitialize();
}

namespace {

// The walk over the sorted places (below) stops at the first place `at` is not past by more than
// 1e-4, the places before it all being such that it is: so it answers the largest place `at` is
// past (or `low`) and the smallest it is not (or `high`), and one pass finds both. Only when the
// sort's order cannot matter: no NaN, and no zero (the one value equal to another of other bits);
// and `at` within `low`'s tolerance, which the walk's first step asks. The places are read from the
// motions themselves (plain reads: the sorted walk reads the same ones again if it must).
bool FindGapInOnePass(const std::vector<const ITerrainMotion*>& tanks, float low, float high, float at,
                      engine::Vector2& gap) {
  if (std::isnan(low) || std::isnan(high) || std::isnan(at) || !(at >= low - 1e-4f)) return false;
  bool past_any = false, short_of_any = false;
  float past = 0.0f, short_of = 0.0f;
  // With low 0, high 100, the animal at 40 and tanks at 20, 60 and 90, past becomes 20 and
  // short_of 60, so the gap is {20, 60}. An animal standing on a tank's place counts as not yet
  // past it.
  for (const ITerrainMotion* tank : tanks) {
    if (tank == nullptr) continue;
    const float stop = tank->SplinePosition();
    if (std::isnan(stop) || stop == 0.0f) return false;
    if (at <= stop + 1e-4f) {
      if (!short_of_any || stop < short_of) short_of = stop;
      short_of_any = true;
    } else {
      if (!past_any || stop > past) past = stop;
      past_any = true;
    }
  }
  const float from = past_any ? past : low;
  if (short_of_any)
    gap = {from, short_of};
  else if (at <= high + 1e-4f)
    gap = {from, high};
  else
    gap = {low, high};
  return true;
}

}  // namespace

// The stretch of spline the animal can walk without passing a tank, as {from, to}. Without tanks
// it is the whole reach between low and high; without a resolver it is empty at 0.
engine::Vector2 AnimalTerrainObject::AvailableMotionInterval() const {
  if (resolver_ == nullptr) return {0.0f, 0.0f};
  const float low = resolver_->ClampPosition(0.0f);
  const float high = resolver_->ClampPosition(resolver_->GetSplinePosition(1.0f));
  const float at = std::clamp(SplinePosition(), low, high);
  // Without the list and the sort: a fleeing animal asks every frame a zone covers it.
  if (engine::Vector2 gap; FindGapInOnePass(tank_motions_, low, high, at, gap)) return gap;
  // Kept storage, to reuse its buffer.
  std::vector<float>& stops = stops_scratch_;
  stops.clear();
  for (const ITerrainMotion* tank : tank_motions_)
    if (tank != nullptr) stops.push_back(tank->SplinePosition());
  // Sorted places make each neighbouring pair a gap. The far end is appended afterwards as the
  // last stop, closing the gap behind the last tank.
  std::sort(stops.begin(), stops.end());
  float from = low;
  stops.push_back(high);
  for (const float to : stops) {
    if (at >= from - 1e-4f && at <= to + 1e-4f) return {from, to};
    from = to;
  }
  return {low, high};
}

// Picks a target towards one side of the gap. A walk heads for the roomier side, a run keeps to
// direction_. With a gap of 0 to 100 and t = 0.7, an animal at 20 walks to max(70, 20) = 70, and
// one at 80 walks to min(30, 80) = 30. The max and min keep a target from falling behind the
// animal.
float AnimalTerrainObject::PickWaypoint(bool run) const {
  const engine::Vector2 gap = AvailableMotionInterval();
  const float low = gap.x, high = gap.y;
  const float at = SplinePosition();
  // Also guards the division by the gap's width below, which a run never reaches.
  if (!run && std::fabs(high - low) < 1e-4f) return low;
  const float t = engine::Random::Range(randomTargetPositionLerpFactor.x, randomTargetPositionLerpFactor.y);
  const float right = std::max(low + (high - low) * t, at);
  const float left = std::min(low + (high - low) * (1.0f - t), at);
  bool preferRight, preferLeft;
  if (run) {
    preferRight = direction_ > 0.0f;
    preferLeft = direction_ < 0.0f;
  } else {
    const float place = std::clamp((at - low) / (high - low), 0.0f, 1.0f);
    preferRight = place <= 0.5f;
    preferLeft = place >= 0.5f;
  }
  if (preferRight) return right;
  if (preferLeft) return left;
  return right;
}

// Kills the pending delayed call, so a timer of the state being left cannot fire into the new one.
// A hop is stopped only when the new state is not itself Jump.
void AnimalTerrainObject::Enter(State state) {
  state_call_.Kill();
  if (auto* jump = jumpController.Get(); jump != nullptr && state_ == State::Jump && state != State::Jump)
    jump->StopJumping(true);
  state_ = state;
}

void AnimalTerrainObject::EnterIdle() {
  Enter(State::Idle);
  if (auto* own = motion.Get()) own->Brake();
  PlayAnimation(idleAnimationName, true, true);
  // The delayed call is given the object as its owner beside the callback, which holds a bare
  // this.
  const auto self = std::static_pointer_cast<const engine::Object>(shared_from_this());
  state_call_ = foundation::DOVirtualWrapper::DelayedCall(
      self, engine::Random::Range(randomIdleCooldown.x, randomIdleCooldown.y), [this] { EnterMove(false); });
}

// Begins a walk or a run. Enter has already put the state in place when the target turns out too
// near, so the switch to Trapped goes through Enter again.
void AnimalTerrainObject::EnterMove(bool run) {
  Enter(run ? State::Run : State::Walk);
  // A run reads direction_ here, so callers must set it beforehand; a walk gets its direction from
  // the target on the next line.
  target_x_ = PickWaypoint(run);
  if (!run) direction_ = target_x_ - SplinePosition() >= 0.0f ? 1.0f : -1.0f;
  // A fleeing animal at the end of its gap ends here: at 100 in a gap of 0 to 100, running right
  // with t = 0.7, the target is max(70, 100) = 100, a distance of 0.
  if (std::fabs(SplinePosition() - target_x_) <= minDistanceToMove) {
    EnterTrapped();
    return;
  }
  auto* own = motion.Get();
  own->SetSpeedDirection(direction_);
  if (auto* body = skin.Get()) {
    engine::Vector3 scale = body->GetLocalScale();
    // The absolute value comes first so that repeated turns do not flip the skin back: -2 with
    // direction 1 gives 2, and stays 2.
    scale.x = std::fabs(scale.x) * direction_;
    body->SetLocalScale(scale);
  }
  PlayAnimation(run ? runAnimationName : walkAnimationName, true);
  own->ChangeRunState(run);
  own->Move();
}

// Stops the animal and hops with the stored push; landing turns into a run the way direction_
// points. Without a jump controller the run starts at once.
void AnimalTerrainObject::EnterJump() {
  Enter(State::Jump);
  if (auto* own = motion.Get()) own->Brake();
  PlayAnimation(idleAnimationName, true);
  auto* jump = jumpController.Get();
  if (jump == nullptr) {
    EnterMove(true);
    return;
  }
  jump->Jump(push_force_, push_fraction_, [this] {
    // Runs on only if the hop was not cut short by another state, such as death.
    if (state_ == State::Jump) EnterMove(true);
  });
}

// A pause for an animal with nowhere to go. Sensed danger is ignored meanwhile, while a push or
// harm still takes effect. After the delay it idles and later tries a walk.
void AnimalTerrainObject::EnterTrapped() {
  Enter(State::Trapped);
  if (auto* own = motion.Get()) own->Brake();
  PlayAnimation(idleAnimationName, true, true);
  const auto self = std::static_pointer_cast<const engine::Object>(shared_from_this());
  state_call_ = foundation::DOVirtualWrapper::DelayedCall(self, trappedWaitDelay, [this] { EnterIdle(); });
}

// Plays out the death, then hands over to OnDead. A missing or failing sound is only logged, so it
// cannot hold up the rest.
void AnimalTerrainObject::EnterDeath() {
  Enter(State::Death);
  if (auto* own = motion.Get()) own->Brake();
  auto* player = soundsPlayer.Get();
  if (player == nullptr || !player->GetConfig()) {
    engine::LogWarning("Animal '" + GetGameObject().GetName() + "' has no \"Death\" sound: its death is silent");
  } else {
    try {
      player->PlaySound();
    } catch (...) {
      engine::LogCurrentException("animal death sound");
    }
  }
  const engine::Transform* body = skin.Get();
  const engine::Vector3 at = body != nullptr ? body->GetPosition() : GetTransform().GetPosition();
  CreateDestroyVfx({at.x, at.y});
  // The animation's own length wins over deathDuration: with 1.2 and 2.0 the death takes 1.2. The
  // field counts only when the animation cannot be found.
  const float duration = PlayAnimation(deathAnimationName, false).value_or(deathDuration);
  if (duration <= 0.0f) {
    OnDead();
    return;
  }
  const auto self = std::static_pointer_cast<const engine::Object>(shared_from_this());
  state_call_ = foundation::DOVirtualWrapper::DelayedCall(self, duration, [this] { OnDead(); });
}

// Completes a death once. The state is set to None before the decal and the dispatch, so a
// listener that calls Deinitialize does not find a death under way and start this again.
void AnimalTerrainObject::OnDead() {
  if (state_ != State::Death) return;
  state_ = State::None;
  const engine::Transform* body = skin.Get();
  const engine::Vector3 at = body != nullptr ? body->GetPosition() : GetTransform().GetPosition();
  PerformDestroyActions({at.x, at.y});
  DispatchOnReadyToDestroy();
}

// Leaves the blood decal at the given place, with its depth from the decal anchor, or 0 without
// one. An empty template name means no decal. A failed load is logged and swallowed, so OnDead
// still reports the object ready.
void AnimalTerrainObject::PerformDestroyActions(engine::Vector2 position) {
  if (terrain_events_ == nullptr || bloodDecalTemplate.empty()) return;
  const float z = Anchors() != nullptr && Anchors()->Contains(bloodDecalAnchor) ? Anchors()->GetPositionZ(bloodDecalAnchor)
                                                                                : 0.0f;
  std::shared_ptr<Decal> decal;
  try {
    auto loaded = engine::LoadTemplate(bloodDecalTemplate);
    decal = loaded ? loaded->GetComponent<Decal>() : nullptr;
  } catch (...) {
    engine::LogCurrentException("animal blood decal '" + bloodDecalTemplate + "'");
  }
  if (!decal) return;
  terrain_events_->CreateDecal(DecalData(decal, {position.x, position.y, z}, bloodDecalFadeOutDelay, {1.0f, 1.0f, 1.0f}));
}

// Collisions, damage and affects all end here, and several may come in one frame; the check lets
// just the first start a death.
void AnimalTerrainObject::Kill() {
  if (state_ == State::Death || state_ == State::None) return;
  EnterDeath();
}

void AnimalTerrainObject::OnCollisionEnter(const std::vector<engine::Collider2D*>& colliders) {
  if (AnimalHelper::HasAnyHarmingObject(colliders)) Kill();
}

void AnimalTerrainObject::OnPushRequested(float force, engine::Vector2 hitPoint, float fraction) {
  // A dying or hopping animal takes no new push.
  if (state_ == State::Death || state_ == State::Jump || state_ == State::None) return;
  push_force_ = force;
  push_fraction_ = fraction;
  // Away from the hit: at x = 10 with a hit at 12 the difference is -2, so the animal goes left. A
  // hit at the same x sends it right.
  direction_ = GetTransform().GetPosition().x - hitPoint.x >= 0.0f ? 1.0f : -1.0f;
  EnterJump();
}

// The argument points towards the danger, and the animal runs the other way: 1, danger on the
// right, sets direction_ to -1. A running animal gets a fresh target too. Trapped, hopping, dying
// and inactive animals do not react.
void AnimalTerrainObject::OnDangerSensed(float direction) {
  if (state_ != State::Idle && state_ != State::Walk && state_ != State::Run) return;
  direction_ = direction > 0.0f ? -1.0f : 1.0f;
  EnterMove(true);
}

// Looks for the nearest harming collider along x and flees from its side. With colliders at -3 and
// 5 from the animal, best ends at 3 and nearest at -1, so it runs right. Distance is measured to
// the collider's transform, not to its edge, and of two equally near the first found counts.
void AnimalTerrainObject::CheckPerception() {
  const engine::Vector3 at = GetTransform().GetPosition();
  sensed_.clear();
  engine::PhysicsWorld::OverlapCircle({at.x, at.y}, perceptionRadius, perceptionFilter, sensed_);
  AnimalHelper::FilterCollisions(sensed_);
  const auto* own = collision.Get();
  float nearest = 0.0f, best = 1e9f;
  for (engine::Collider2D* collider : sensed_) {
    // The harm filter lets colliders without an object through, so they are dropped here before
    // their object is read.
    if (collider == nullptr || collider->TryGetGameObject() == nullptr) continue;
    if (&collider->GetGameObject() == TryGetGameObject()) continue;
    if (own != nullptr && own->IsIgnored(collider)) continue;
    const float dx = collider->GetTransform().GetPosition().x - at.x;
    if (std::fabs(dx) < best) {
      best = std::fabs(dx);
      nearest = dx >= 0.0f ? 1.0f : -1.0f;
    }
  }
  // An untouched best means nothing was sensed, and the current state goes on.
  if (best < 1e9f) OnDangerSensed(nearest);
}

void AnimalTerrainObject::CustomUpdate(float deltaTime) {
  if (!initialized_) return;
  if (state_ == State::Walk || state_ == State::Run) {
    if (auto* body = affectableComponent.Get()) body->UpdateState();
    if (auto* zone = perception.Get()) zone->UpdateState();
    const float at = SplinePosition();
    // Arrival is tested by side rather than by equality, so a step that overshoots the target
    // still counts.
    if ((direction_ < 0.0f && at <= target_x_) || (direction_ > 0.0f && at >= target_x_)) EnterIdle();
  }
  // The timer runs in every state and restarts at the full interval, without carrying the
  // overshoot over. With an interval of 0.5 and frames of 0.2 it falls to 0.3, 0.1 and -0.1, so
  // the check runs on the third frame.
  if (perceptionZoneCheckInterval > 0.0f && (perception_timer_ -= deltaTime) <= 0.0f) {
    perception_timer_ = perceptionZoneCheckInterval;
    CheckPerception();
  }
}

void AnimalTerrainObject::Update() { CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime())); }

void RegisterAnimalComponents() {
  // The sound components are registered only if the registry does not know SoundPlayer yet, so
  // this may run before or after other code that registers them.
  if (engine::ComponentRegistry::Find("SoundPlayer") == nullptr) device::RegisterSoundComponents();
  engine::ComponentRegistry::RegisterOnce<AnimalTerrainObject>("AnimalTerrainObject");
}

}  // namespace quillmoor::terrain
