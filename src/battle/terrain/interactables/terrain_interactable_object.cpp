/*
 * Sets up and tears down damageable terrain objects, and gives ground objects their single
 * reaction. A touch, a turn start or damage can each trigger it; the first two end in Interact,
 * damage in its own handler. Three flags shared by these paths decide who wins: one for listening
 * to touches, one for a claimed interaction and one for a reaction that has run. The base class
 * must be initialized before any trigger counts, since each handler returns when there is no data.
 */
#include "battle/terrain/interactables/terrain_interactable_object.h"

#include "battle/terrain/interactables/drone.h"

#include <stdexcept>

#include "battle/terrain/motion/spline_path_rotation.h"
#include "battle/terrain/motion/terrain_motion.h"
#include "battle/terrain/objects/register_terrain_object_components.h"
#include "engine/core/log.h"
#include "foundation/components/do_virtual_wrapper.h"
#include "foundation/effects/collision_reporters.h"
#include "foundation/particles/particle_system_wrapper.h"

namespace quillmoor::terrain {

// ---- Base

engine::Vector2 BaseTerrainDamageableObject::BoundsSize() const {
  // Without a wired collision the object counts as one unit square.
  const auto* own = collision.Get();
  return own != nullptr ? own->BoundsSize() : engine::Vector2{1.0f, 1.0f};
}

float BaseTerrainDamageableObject::SplinePosition() const {
  const auto* own = motion.Get();
  return own != nullptr ? own->SplinePosition() : 0.0f;
}

void BaseTerrainDamageableObject::CommonSetUp(engine::Transform* vfxRoot, TerrainFxController* fxController,
                                              InteractableDataPtr data) {
  // Setting up a live object tears it down first, so old subscriptions are not left beside the new
  // ones. The checks come before data_ is stored, so a throw leaves IsInitialized false.
  if (IsInitialized()) Deinitialize();
  if (!data) throw std::invalid_argument("An interactable object needs its data");
  auto* receiver = damageReceiver.Get();
  if (receiver == nullptr || motion.Get() == nullptr)
    throw std::invalid_argument("An interactable object needs its damage receiver and motion");
  BaseTerrainObject::Initialize(vfxRoot, fxController);
  data_ = std::move(data);
  if (auto* own = collision.Get()) own->Initialize();
  receiver->Initialize(data_->MaxHealthPoints());
  damaged_token_ = receiver->SubscribeOnDamaged([this] { HandleDamageReceived(); });
}

namespace {
// Takes the depth from the main anchor when the object has one, else from its own transform.
float DepthOf(const BaseTerrainObject& object) {
  const auto* anchors = object.Anchors();
  return anchors != nullptr && anchors->Contains(object.MainAnchor()) ? anchors->GetPositionZ(object.MainAnchor())
                                                                      : object.GetTransform().GetPosition().z;
}
}  // namespace

void BaseTerrainDamageableObject::Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController,
                                             float splineTf, ITerrainEvents& terrainEvents,
                                             IMotionResolver& motionResolver, InteractableDataPtr data,
                                             ITerrainInteractableObjectInternalEvents& internalEvents,
                                             const ColorScheme* /*colorScheme*/) {
  CommonSetUp(vfxRoot, fxController, std::move(data));
  // CommonSetUp has thrown if the motion is missing, so it needs no check here. AfterInitialize
  // runs last, so a subclass subscribes only once data, receiver and motion are ready.
  motion.Get()->Initialize(terrainEvents, splineTf, DepthOf(*this), motionResolver);
  AfterInitialize(internalEvents);
}

void BaseTerrainDamageableObject::Initialize(engine::Transform* vfxRoot, TerrainFxController* fxController,
                                             const foundation::Bounds& box, ITerrainEvents& terrainEvents,
                                             IMotionResolver& motionResolver, InteractableDataPtr data,
                                             ITerrainInteractableObjectInternalEvents& internalEvents,
                                             const ColorScheme* /*colorScheme*/) {
  CommonSetUp(vfxRoot, fxController, std::move(data));
  motion.Get()->Initialize(terrainEvents, box, DepthOf(*this), motionResolver);
  AfterInitialize(internalEvents);
}

void BaseTerrainDamageableObject::Deinitialize() {
  if (!IsInitialized()) return;
  if (auto* own = motion.Get()) own->Deinitialize();
  if (auto* own = collision.Get(); own != nullptr && own->IsInitialized()) own->Deinitialize();
  if (auto* receiver = damageReceiver.Get()) receiver->UnsubscribeOnDamaged(damaged_token_);
  damaged_token_ = 0;
  // Dropping the data is what makes IsInitialized false, and a second call then returns at the
  // top.
  data_.reset();
  BaseTerrainObject::Deinitialize();
}

// ---- Ground interactable object

void TerrainInteractableObject::Describe(engine::ComponentType<TerrainInteractableObject>& type) {
  DescribeDamageable(type);
  type.Field("skin", &TerrainInteractableObject::skin)
      .Field("activatorOnCollisionEnter", &TerrainInteractableObject::activatorOnCollisionEnter);
}

TerrainInteractableObjectType TerrainInteractableObject::Type() const {
  return Data() ? Data()->Type() : TerrainInteractableObjectType::None;
}

engine::Transform& TerrainInteractableObject::SkinTransform() const {
  if (auto* own = skin.Get()) return *own;
  return GetTransform();
}

void TerrainInteractableObject::AfterInitialize(ITerrainInteractableObjectInternalEvents& internalEvents) {
  // Kept as a plain pointer, so the events object must live until Deinitialize unsubscribes from
  // it.
  internal_events_ = &internalEvents;
  is_tracking_collisions_ = true;
  // Clearing both flags here lets the same object react again after a new set-up. Deinitialize
  // leaves them alone, so HasInteracted keeps its answer after teardown.
  interaction_started_ = false;
  done_ = false;
  if (auto* own = collision.Get())
    enter_token_ = own->SubscribeOnCollisionEnter(
        [this](const std::vector<engine::Collider2D*>& colliders) { OnCollisionEnter(colliders); });
  turn_token_ = internalEvents.SubscribeOnStartTurn([this](int turn) { OnStartTurn(turn); });
}

void TerrainInteractableObject::Deinitialize() {
  // The waiting call goes first so that it can't fire into a torn-down object. This part also runs
  // on an object that was never set up, hence the null check on the events.
  delayed_interaction_.Kill();
  if (auto* own = collision.Get()) own->UnsubscribeOnCollisionEnter(enter_token_);
  if (internal_events_ != nullptr) internal_events_->UnsubscribeOnStartTurn(turn_token_);
  enter_token_ = turn_token_ = 0;
  internal_events_ = nullptr;
  is_tracking_collisions_ = false;
  BaseTerrainDamageableObject::Deinitialize();
}

void TerrainInteractableObject::OnCollisionEnter(const std::vector<engine::Collider2D*>& colliders) {
  if (!is_tracking_collisions_ || interaction_started_ || !Data()) return;
  auto* own = collision.Get();
  if (own == nullptr) return;
  // The vehicle is whatever carries a ground motion behind the collider's reporter.
  engine::Component* vehicle = nullptr;
  for (engine::Collider2D* collider : colliders) {
    if (collider == nullptr || collider->IsDestroyed() || collider->TryGetGameObject() == nullptr) continue;
    const auto reporter = collider->GetGameObject().GetComponent<foundation::CollisionReporter2D>();
    if (!reporter) continue;
    engine::Component* target = reporter->Target();
    if (!engine::IsAlive(target) || target->TryGetGameObject() == nullptr) continue;
    // The motion may sit on the target or on a child of it. The first match ends both loops, so
    // one contact report yields at most one vehicle, and only its collider is ignored until the
    // contact breaks.
    for (const auto& component : target->GetGameObject().GetComponentsInChildren<engine::Component>())
      if (dynamic_cast<ITerrainMotion*>(component.get()) != nullptr) {
        own->IgnoreColliderUntilContactBreak(collider);
        vehicle = target;
        break;
      }
    if (vehicle != nullptr) break;
  }
  if (vehicle == nullptr) return;
  // Both flags change before the activator runs, so a touch or turn start that it sets off finds
  // the object already claimed.
  is_tracking_collisions_ = false;
  interaction_started_ = true;
  activatorOnCollisionEnter.Invoke();
  const float delay = Data()->CollisionReactionDelay();
  // The delayed call keeps a handle and resolves it when it fires, so no raw vehicle pointer is
  // held through the wait.
  engine::Handle<engine::Component> collector(
      std::static_pointer_cast<engine::Component>(vehicle->shared_from_this()));
  if (delay <= 0.0f) {
    Interact(vehicle);
    return;
  }
  const auto self = std::static_pointer_cast<const engine::Object>(shared_from_this());
  delayed_interaction_ =
      foundation::DOVirtualWrapper::DelayedCall(self, delay, [this, collector] { Interact(collector.Get()); });
}

void TerrainInteractableObject::OnStartTurn(int turn) {
  // A touch already waiting (or an interaction done) owns the object: the timer must not fire it again.
  if (!Data() || interaction_started_ || !Data()->HasGameTurnsTimer()) return;
  // The test is "at least", not "equal": with a count of 3, turns 1 and 2 do nothing, turn 3
  // fires, and turn 4 would fire if 3 was not reported.
  if (turn < Data()->TurnsCountToActivation()) return;
  interaction_started_ = true;
  is_tracking_collisions_ = false;
  Interact(nullptr);
}

// Runs the reaction for a touch or the turn timer; collector is null for the timer. done_ is set
// before the handler, so damage caused by the reaction itself can't start a second one.
void TerrainInteractableObject::Interact(engine::Component* collector) {
  if (done_ || !Data()) return;
  done_ = true;
  // This copy of the pointer keeps the data alive if the handler leads to Deinitialize, which
  // resets data_.
  const auto data = Data();
  engine::Transform& at = SkinTransform();
  try {
    data->HandleCollided(collector, at);
  } catch (...) {
    // A throwing handler is logged and goes no further, so the effect and the removal request
    // still follow.
    engine::LogCurrentException("interactable object '" + GetGameObject().GetName() + "'");
  }
  const engine::Vector3 position = at.GetPosition();
  CreateDestroyVfx({position.x, position.y});
  // Sent last because a listener may tear the object down; no member is used after it.
  DispatchOnReadyToDestroy();
}

void TerrainInteractableObject::HandleDamageReceived() {
  if (done_ || !Data()) return;
  // Only done_ blocks damage, so a touch still waiting for its delay loses to it: a mine touched
  // and then shot runs HandleDamaged alone. Setting interaction_started_ as well shuts out later
  // touches and the turn timer. Unlike Interact, this path creates no destruction effect itself.
  done_ = true;
  interaction_started_ = true;
  delayed_interaction_.Kill();
  const auto data = Data();
  try {
    data->HandleDamaged(SkinTransform());
  } catch (...) {
    engine::LogCurrentException("interactable object '" + GetGameObject().GetName() + "'");
  }
  DispatchOnReadyToDestroy();
}

void RegisterInteractableObjectComponents() {
  RegisterTerrainObjectComponents();
  RegisterTerrainMotionComponents();
  engine::ComponentRegistry::RegisterOnce<TerrainInteractableObject>("TerrainInteractableObject");
  RegisterDroneComponents();
}

}  // namespace quillmoor::terrain
