/*
 * Runs a drop of capsules from fall to removal, with the manager's counters acting as barriers
 * between the stages. CreateCapsules fixes the target count and spawns the capsules, staggered by
 * the delay; each capsule is a small state machine moved on by skeleton animation callbacks, and
 * reports back through its callback lists. The last landing opens the whole group, the last
 * opening raises the opened event, and the last finish resets the counters and queues the
 * destruction. Initialize has to succeed before CreateCapsules, which throws without a motion
 * resolver.
 */
#include "battle/terrain/capsules/tank_capsules.h"

#include <algorithm>

#include "battle/terrain/controller/battle_ground.h"
#include "battle/terrain/controller/terrain_controller.h"
#include "device/sound/sound_config.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/serialization.h"
#include "foundation/components/do_virtual_wrapper.h"
#include "foundation/creation/object_creator.h"
#include "foundation/particles/particle_system_wrapper.h"
#include "foundation/particles/particle_systems_manager.h"
#include "framework/container/services.h"

namespace quillmoor::terrain {

// ---- Capsule

void TankCapsule::Describe(engine::ComponentType<TankCapsule>& type) {
  type.Field("anchorType", &TankCapsule::anchorType)
      .Field("animation", &TankCapsule::animation)
      .Field("fallAnimationName", &TankCapsule::fallAnimationName)
      .Field("idleAnimationName", &TankCapsule::idleAnimationName)
      .Field("openAnimationName", &TankCapsule::openAnimationName)
      .Field("effects", &TankCapsule::effects)
      .Field("sounds", &TankCapsule::sounds);
}

// Callers subscribe before this call: without a skeleton the capsule lands at once, so on_landed_
// is raised before Initialize returns.
void TankCapsule::Initialize(float splineNormalizedPosition, const IMotionResolver& motionResolver,
                             device::ISoundManager* soundManager,
                             std::shared_ptr<foundation::IParticleSystemsManager> particleSystemsManager,
                             const level::AnchorsContainer* anchors) {
  motion_resolver_ = &motionResolver;
  sound_manager_ = soundManager;
  particles_ = std::move(particleSystemsManager);
  distance_ = motionResolver.GetSplinePosition(splineNormalizedPosition);
  const float z = anchors != nullptr && anchors->Contains(anchorType) ? anchors->GetPositionZ(anchorType) : 0.0f;
  GetTransform().SetPosition(motionResolver.ResolvePosition(distance_, z));
  // Cleared before EnterFalling, which can run straight through to opening; a later reset would
  // wipe the flag that opening had just set.
  opened_ = false;
  EnterFalling();
}

// Token 0 stands for "not subscribed", so a repeated call, or one made before the fall began,
// removes nothing.
void TankCapsule::StopListening() {
  if (auto* skeleton = animation.Get()) {
    if (event_token_ != 0) skeleton->RemoveOnEvent(event_token_);
    if (complete_token_ != 0) skeleton->RemoveOnComplete(complete_token_);
  }
  event_token_ = complete_token_ = 0;
}

void TankCapsule::EnterFalling() {
  state_ = State::Falling;
  PlaySound("Falling");
  PlayEffect("Falling");
  auto* skeleton = animation.Get();
  if (skeleton == nullptr) {
    EnterIdle();
    return;
  }
  // The entry id ties the callbacks to this one playback; events of another animation on the
  // skeleton fail the comparison.
  entry_ = skeleton->SetAnimation(0, fallAnimationName, false).id;
  event_token_ = skeleton->AddOnEvent([this](const engine::TrackEntry& entry, const engine::SkeletonEventData&) {
    if (state_ == State::Falling && entry.id == entry_) EnterIdle();
  });
  // A fall without a user event lands when it ends: the drop must not wait for ever.
  complete_token_ = skeleton->AddOnComplete([this](const engine::TrackEntry& entry) {
    if (state_ == State::Falling && entry.id == entry_) EnterIdle();
  });
}

// Both the user event and the end of the fall lead here. Dropping the listeners first means the
// second of them can't land the capsule again, and EnterOpen starts with free tokens. The ground
// rotation is applied only now, not during the fall.
void TankCapsule::EnterIdle() {
  StopListening();
  state_ = State::Idle;
  if (motion_resolver_ != nullptr) GetTransform().SetLocalRotation(motion_resolver_->ResolveRotation(distance_));
  if (auto* skeleton = animation.Get()) skeleton->SetAnimation(0, idleAnimationName, true);
  PlayEffect("Landing");
  PlaySound("Landing");
  // Raised last, with the state already Idle: the manager may open this capsule from inside the
  // callback, and ExecuteOpenState accepts no other state. Anything played after this line would
  // override the opening animation.
  on_landed_.Raise(*this);
}

void TankCapsule::ExecuteOpenState() {
  if (state_ == State::Idle) EnterOpen();
}

// Opening has two milestones: "opened" at the animation's first user event, and "ready to destroy"
// at its end. Without a skeleton both are raised at once, in that order.
void TankCapsule::EnterOpen() {
  state_ = State::Open;
  PlaySound("Opening");
  auto* skeleton = animation.Get();
  // Reached from the event and again from finish, so opened_ lets the effect and the notification
  // through once per capsule. The manager's count relies on that.
  const auto open = [this] {
    if (opened_) return;
    opened_ = true;
    PlayEffect("Opening");
    on_opened_.Raise(*this);
  };
  // Calls open first, so an animation without a user event still reports "opened" before "ready to
  // destroy".
  const auto finish = [this, open] {
    open();
    StopListening();
    state_ = State::Done;
    on_ready_to_destroy_.Raise(*this);
  };
  if (skeleton == nullptr) {
    finish();
    return;
  }
  entry_ = skeleton->SetAnimation(0, openAnimationName, false).id;
  event_token_ = skeleton->AddOnEvent([this, open](const engine::TrackEntry& entry, const engine::SkeletonEventData&) {
    if (state_ == State::Open && entry.id == entry_) open();
  });
  complete_token_ = skeleton->AddOnComplete([this, finish](const engine::TrackEntry& entry) {
    if (state_ == State::Open && entry.id == entry_) finish();
  });
}

// With the state back at None, the guards in the animation callbacks and in ExecuteOpenState turn
// down whatever still arrives.
void TankCapsule::Deinitialize() {
  StopListening();
  state_ = State::None;
  motion_resolver_ = nullptr;
  sound_manager_ = nullptr;
  particles_.reset();
}

// The first entry with the id decides: if it has no template nothing is shown, even when a later
// entry with the same id has one. Entries that aren't objects or lack an id are skipped.
void TankCapsule::PlayEffect(const std::string& id) {
  for (const auto& entry : effects) {
    if (!entry.is_object() || !entry.contains("id") || entry["id"] != id) continue;
    const std::string name =
        entry.contains("template") && entry["template"].is_string() ? entry["template"].get<std::string>() : "";
    // A capsule given no particle manager, as happens when Start sets up the drop, falls back to
    // the registered service.
    auto manager = particles_ ? particles_ : framework::Services::GetService<foundation::IParticleSystemsManager>();
    if (name.empty() || !manager || !manager->IsParticlesSpawnEnabled()) return;
    // A template that can't be loaded or spawned is logged and swallowed, so a missing effect
    // doesn't interrupt the state change that asked for it.
    try {
      auto effect = engine::LoadTemplate(name)->GetComponent<foundation::ParticleSystemWrapper>();
      if (auto spawned = manager->Spawn(effect, &GetTransform())) spawned->GetTransform().SetLocalPosition({0, 0, 0});
    } catch (...) {
      engine::LogCurrentException("tank capsule effect '" + id + "'");
    }
    return;
  }
}

// Unlike in PlayEffect, an entry without "sound" is passed over and the search goes on to later
// entries with the same id.
void TankCapsule::PlaySound(const std::string& id) {
  if (sound_manager_ == nullptr) return;
  for (const auto& entry : sounds) {
    if (!entry.is_object() || !entry.contains("id") || entry["id"] != id || !entry.contains("sound")) continue;
    try {
      sound_manager_->Play(device::SoundConfig::FromJsonOrName(id, entry["sound"]));
    } catch (...) {
      engine::LogCurrentException("tank capsule sound '" + id + "'");
    }
    return;
  }
}

// ---- Manager

void TankCapsulesManager::Describe(engine::ComponentType<TankCapsulesManager>& type) {
  type.Field("battleGround", &TankCapsulesManager::battle_ground_)
      .Field("tankCapsuleTemplate", &TankCapsulesManager::tankCapsuleTemplate)
      .Field("capsulesSpawnDelay", &TankCapsulesManager::capsulesSpawnDelay, engine::kNonNegative)
      .Field("dropKey", &TankCapsulesManager::dropKey)
      .Field("dropPositions", &TankCapsulesManager::dropPositions);
}

// Tears down the previous setup first, so it can be called again. A bad template throws while the
// resolver is still null, which leaves CreateCapsules refusing to run.
void TankCapsulesManager::Initialize(device::ISoundManager* soundManager,
                                     std::shared_ptr<foundation::IParticleSystemsManager> particleSystemsManager,
                                     const IMotionResolver* motionResolver,
                                     const level::AnchorsContainer* anchors) {
  Deinitialize();
  template_ = engine::LoadTemplate(tankCapsuleTemplate);
  if (!template_ || !template_->GetComponent<TankCapsule>())
    throw TankCapsuleException("Capsule template '" + tankCapsuleTemplate + "' has no TankCapsule");
  sound_manager_ = soundManager;
  particles_ = std::move(particleSystemsManager);
  motion_resolver_ = motionResolver;
  anchors_ = anchors;
}

// Delayed calls are killed before anything else, so no late spawn follows the teardown. A queued
// destruction is killed with them; the capsules are destroyed directly here, without raising
// on_destroyed_.
void TankCapsulesManager::Deinitialize() {
  for (auto& call : pending_) call.Kill();
  pending_.clear();
  ResetHelper();
  DestroyCapsules();
  motion_resolver_ = nullptr;
  sound_manager_ = nullptr;
  particles_.reset();
}

void TankCapsulesManager::ResetHelper() {
  configured_ = false;
  target_ = landed_ = opened_ = ready_ = 0;
}

void TankCapsulesManager::CreateCapsules(const std::vector<float>& targetSplineNormalizedPositions) {
  if (configured_) throw TankCapsuleException("Capsules is already spawned");
  if (motion_resolver_ == nullptr) throw TankCapsuleException("Tank capsules are not initialized");
  for (auto& call : pending_) call.Kill();
  pending_.clear();
  if (targetSplineNormalizedPositions.empty()) {
    // Nothing to wait for: the drop is over at once.
    on_opened_.Raise();
    on_destroyed_.Raise();
    return;
  }
  // Set together with the target before the first spawn: CreateCapsule does nothing while this is
  // false, and a capsule may land inside it. Against a target of 0 the first landing would already
  // open the group.
  configured_ = true;
  target_ = static_cast<int>(targetSplineNormalizedPositions.size());
  const auto self = std::static_pointer_cast<const engine::Object>(shared_from_this());
  for (std::size_t i = 0; i < targetSplineNormalizedPositions.size(); ++i) {
    const float position = targetSplineNormalizedPositions[i];
    // With a delay of 0.5 and three positions the spawns come at 0, 0.5 and 1.0 seconds; the
    // first, and all of them when the delay is 0, happen inside this call.
    const double delay = static_cast<double>(capsulesSpawnDelay) * static_cast<double>(i);
    if (delay <= 0.0) {
      CreateCapsule(position);
      continue;
    }
    pending_.push_back(foundation::DOVirtualWrapper::DelayedCall(self, delay, [this, position] { CreateCapsule(position); }));
  }
}

void TankCapsulesManager::CreateCapsule(float position) {
  if (!configured_ || motion_resolver_ == nullptr) return;
  auto object = foundation::ObjectCreator::CreateObject(template_, &GetTransform());
  auto capsule = object ? object->GetComponent<TankCapsule>() : nullptr;
  if (!capsule) return;
  // Subscribing and storing in created_ come before Initialize, because a capsule without a
  // skeleton lands inside it, and OnLanded opens just the capsules found in created_.
  capsule->OnLanded().Subscribe([this](TankCapsule&) { OnLanded(); });
  capsule->OnOpened().Subscribe([this](TankCapsule&) { OnOpened(); });
  capsule->OnReadyToDestroy().Subscribe([this](TankCapsule&) { OnReadyToDestroy(); });
  created_.push_back(capsule);
  capsule->Initialize(position, *motion_resolver_, sound_manager_, particles_, anchors_);
  // Listeners get the capsule after its setup, so it may already have landed or even opened.
  on_created_.Raise(*capsule);
}

void TankCapsulesManager::OnLanded() {
  if (++landed_ < target_) return;
  // Every capsule opens together, after the last one landed.
  const auto capsules = created_;
  // Walks a copy, since a listener reacting to an opening may tear the manager down and empty
  // created_ during the loop.
  for (const auto& capsule : capsules) capsule->ExecuteOpenState();
}

void TankCapsulesManager::OnOpened() {
  if (++opened_ == target_) on_opened_.Raise();
}

void TankCapsulesManager::OnReadyToDestroy() {
  if (++ready_ < target_) return;
  // The counters are cleared at once and the destruction comes later, so IsDropping is already
  // false while the finished capsules still exist.
  ResetHelper();
  // Not inside the last capsule's own animation callback: destroy on the next tween step.
  engine::Handle<TankCapsulesManager> self(std::static_pointer_cast<TankCapsulesManager>(shared_from_this()));
  // Captures a handle instead of this, and does nothing if the manager can't be resolved when the
  // call fires.
  pending_.push_back(foundation::DOVirtualWrapper::DelayedCall(0.0, [self] {
    if (auto* manager = self.Get()) {
      manager->DestroyCapsules();
      manager->on_destroyed_.Raise();
    }
  }));
}

// The list is taken out of created_ before the loop, so code run by the destruction sees no
// half-destroyed entries. Deinitialize goes first because the animation callbacks capture the
// capsule.
void TankCapsulesManager::DestroyCapsules() {
  auto capsules = std::move(created_);
  created_.clear();
  for (auto& capsule : capsules) {
    capsule->Deinitialize();
    if (auto* object = capsule->TryGetGameObject(); object != nullptr && !object->IsDestroyed())
      foundation::ObjectCreator::DestroyObject(object->GetPtr());
  }
}

// Self-setup for a scene with a wired battle ground; without one, or without a template name, the
// manager waits for an outside Initialize. The null sound manager makes this drop silent.
void TankCapsulesManager::Start() {
  auto* ground = battle_ground_.Get();
  if (ground == nullptr || tankCapsuleTemplate.empty()) return;
  ground->Build();
  if (auto* terrain = ground->Terrain()) Initialize(nullptr, nullptr, &terrain->GetMotionResolver());
}

// Accepts a single letter in either case: "c" becomes 'C', offset 2 from KeyCode::A, which relies
// on consecutive letter codes. Longer names are ignored, and so is the key during a drop, where
// CreateCapsules would throw.
void TankCapsulesManager::Update() {
  if (dropKey.size() != 1 || motion_resolver_ == nullptr || configured_) return;
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(dropKey[0])));
  if (letter < 'A' || letter > 'Z') return;
  const auto key = static_cast<engine::KeyCode>(static_cast<int>(engine::KeyCode::A) + (letter - 'A'));
  if (!engine::Input::GetKeyDown(key)) return;
  try {
    CreateCapsules(dropPositions);
  } catch (...) {
    engine::LogCurrentException("tank capsules");
  }
}

// The delayed spawns capture this, so they must not outlive the component.
void TankCapsulesManager::OnDestroy() {
  for (auto& call : pending_) call.Kill();
  pending_.clear();
}

void RegisterTankCapsuleComponents() {
  engine::ComponentRegistry::RegisterOnce<TankCapsule>("TankCapsule");
  engine::ComponentRegistry::RegisterOnce<TankCapsulesManager>("TankCapsulesManager");
}

}  // namespace quillmoor::terrain
