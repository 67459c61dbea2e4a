/*
 * Builds and runs the animated tank models shown in menus. UiTankLoader turns a skin id into a
 * template and creates a UiVehicleController, which creates the skin and a UiVehicleFlow over it.
 * The flow's states share that one skin and tell it what to animate, spawn and sound as they are
 * entered and left. A tap travels through the relay to the controller and the flow into the shot
 * state, and the skeleton's completion event travels back to close that state. The skin must be
 * initialized before the flow is built, because building enters the first state at once.
 */
#include "ui/hud_views/ui_skins.h"

#include "contracts/device/game_service_interfaces.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "foundation/creation/object_creator.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/services/cached_services.h"
#include "ui/hud_views/ui_tap_relay.h"

namespace quillmoor::ui {

// --- UiSkinAnimationController ---------------------------------------------------------------------

void UiSkinAnimationController::Describe(engine::ComponentType<UiSkinAnimationController>& type) {
  type.Field("skeletonView", &UiSkinAnimationController::skeleton_view_);
}

// A token of 0 stands for no subscription. The handle is locked first because the skeleton may be
// gone already, in which case only the bookkeeping is cleared.
void UiSkinAnimationController::Unsubscribe() {
  if (auto skeleton = subscribed_to_.Lock(); skeleton && complete_token_ != 0) skeleton->RemoveOnComplete(complete_token_);
  complete_token_ = 0;
  subscribed_to_ = nullptr;
}

void UiSkinAnimationController::Initialize() {
  current_entry_ = 0;
  animation_complete_callback_ = nullptr;
}

void UiSkinAnimationController::Deinitialize() {
  Unsubscribe();
  animation_complete_callback_ = nullptr;
  current_entry_ = 0;
}

void UiSkinAnimationController::OnDestroy() { Unsubscribe(); }

// The old callback goes first, even when no skeleton is left to play on. Without a skeleton
// nothing plays and onComplete is dropped uncalled.
void UiSkinAnimationController::Play(const std::string& animationName, bool isLoop, std::function<void()> onComplete) {
  animation_complete_callback_ = nullptr;
  auto skeleton = skeleton_view_.Lock();
  if (!skeleton) return;
  current_entry_ = skeleton->SetAnimation(0, animationName, isLoop).id;
  // With no callback wanted, an earlier subscription stays in place; its handler then finds an
  // empty callback and calls nothing.
  if (!onComplete) return;
  animation_complete_callback_ = std::move(onComplete);
  // One handler serves all plays on a skeleton, so ten shots on the same one still add a single
  // listener. Only a changed skeleton causes a new subscription, after the old one is removed. The
  // handler captures this, which is why OnDestroy has to unsubscribe.
  if (subscribed_to_.Get() != skeleton.get()) {
    Unsubscribe();
    subscribed_to_ = skeleton;
    complete_token_ = skeleton->AddOnComplete([this](const engine::TrackEntry& entry) {
      // Completions of other tracks and of replaced animations are ignored: if entry 7 was
      // replaced by entry 8, a late completion of 7 does not match and the callback for 8 keeps
      // waiting.
      if (entry.trackIndex != 0 || entry.id != current_entry_) return;
      // Forgetting the id makes the callback one-shot, so a looping animation reports only its
      // first completed lap.
      current_entry_ = 0;
      // The callback is moved to a local before it runs because it may call Play again, as the end
      // of a shot does when the flow goes on to idle. Clearing the member afterwards instead would
      // wipe the callback that the nested Play had just stored.
      auto callback = std::move(animation_complete_callback_);
      animation_complete_callback_ = nullptr;
      if (callback) callback();
    });
  }
}

void UiSkinAnimationController::ChangeSkin(const std::string& skinName) {
  if (auto skeleton = skeleton_view_.Lock()) skeleton->SetSkin(skinName);
}

// Empty when there is no skeleton, nothing on track 0, or an entry without an animation.
std::string UiSkinAnimationController::CurrentAnimation() const {
  auto skeleton = skeleton_view_.Lock();
  const engine::TrackEntry* entry = skeleton ? skeleton->GetCurrent(0) : nullptr;
  return entry != nullptr && entry->animation != nullptr ? entry->GetAnimationName() : std::string();
}

// --- UiSpawnedEffect -----------------------------------------------------------------------------

template <class E, bool MovesToAnchor>
void UiSpawnedEffect<E, MovesToAnchor>::Spawn() {
  // An effect that is still held is reused, so repeated spawns do not stack instances. Without an
  // effect root the instance is created under this component's own transform.
  if (!CreatedEffect()) {
    auto root = EffectRoot();
    SetCreatedEffect(SpawnInstance(root ? &root->GetTransform() : &GetTransform(), is_important_));
  }
  if (!CreatedEffect()) throw E("Effect can not be spawn");
  // This also runs for a reused effect, so it returns under the current default anchor at every
  // spawn. With MovesToAnchor false the parent stays as it was.
  if (auto anchor = DefaultEffectAnchor(); anchor && MovesToAnchor) CreatedEffect()->GetTransform().SetParent(&anchor->GetTransform(), true);
  CreatedEffect()->Play();
}

// The body of Spawn is visible only in this source file, so every combination the header's aliases
// name has to be instantiated here; a new alias without its line fails to link.
template class UiSpawnedEffect<TankUiSkinEffectException, false>;
template class UiSpawnedEffect<TankUiSkinEffectException, true>;
template class UiSpawnedEffect<CommanderPortraitEffectException, true>;

// --- skins ---------------------------------------------------------------------------------------

// --- sounds and haptics --------------------------------------------------------------------------

void TankUiSkinSoundsPlayer::Describe(engine::ComponentType<TankUiSkinSoundsPlayer>& type) {
  type.Field("tankUiSounds", &TankUiSkinSoundsPlayer::tank_ui_sounds_);
}

void TankUiSkinSoundsPlayer::Initialize(device::ISoundManager* soundManager) {
  SoundConfigsPlayer::Initialize(soundManager);
  current_idle_animation_name_.clear();
  // The table is built aside and handed over only when complete, so a duplicate id throws before
  // any part of it is installed.
  SoundsDictionary table;
  if (tank_ui_sounds_.is_array()) {
    for (const auto& entry : tank_ui_sounds_) {
      // Entries that are not objects or lack a string id are skipped without an error.
      if (!entry.is_object() || !entry.contains("id") || !entry["id"].is_string()) continue;
      const std::string id = entry["id"].get<std::string>();
      // The check has to come before table[id], which would insert the key itself. An id without
      // "soundConfigs" still gets an empty list and so still counts as listed: a second
      // "Shoot_Sound" throws even if the first had no configs.
      if (table.contains(id)) throw TankUiSkinException("Sound " + id + " is listed twice in " + GetName());
      auto& configs = table[id];
      for (const auto& config : entry.value("soundConfigs", nlohmann::json::array()))
        configs.push_back(device::SoundConfig::FromJsonOrName(id, config));
    }
  }
  SetSoundsDictionary(std::move(table));
}

// Without a manager this returns silently, with no log entry. Exceptions end here because flow
// states call this while being entered, and a bad clip must not break off the transition.
void TankUiSkinSoundsPlayer::Play(std::string_view soundId) {
  if (GetSoundManager() == nullptr) return;
  try {
    PlaySound(soundId);
  } catch (const std::exception& error) {
    engine::LogException(error, "menu tank sound '" + std::string(soundId) + "'");
  }
}

void TankUiSkinSoundsPlayer::Start(std::string_view soundId) {
  if (GetSoundManager() == nullptr) return;
  try {
    StartSound(soundId);
  } catch (const std::exception& error) {
    engine::LogException(error, "menu tank sound '" + std::string(soundId) + "'");
  }
}

// Going from "idle" to "idle" stops and restarts the sound; going from "idle" to any other name
// only stops it.
void TankUiSkinSoundsPlayer::StartIdleSoundByAnimationName(const std::string& animationName) {
  if (!current_idle_animation_name_.empty()) StopIdleSound();
  if (animationName != "idle") return;
  Start(TankUiSkinSoundsIds::Idle_Sound);
  current_idle_animation_name_ = animationName;
}

// The stored name doubles as the flag that the idle sound was started, so a second call does
// nothing.
void TankUiSkinSoundsPlayer::StopIdleSound() {
  if (current_idle_animation_name_.empty()) return;
  StopSound(TankUiSkinSoundsIds::Idle_Sound);
  current_idle_animation_name_.clear();
}

void TankUiSkinTaptic::Describe(engine::ComponentType<TankUiSkinTaptic>& type) {
  type.Field("shotTaptic", &TankUiSkinTaptic::shot_taptic_);
}

// A service set on the component takes precedence over the cached one.
void TankUiSkinTaptic::PlayShot() {
  if (Service != nullptr) {
    Service->Play(shot_taptic_);
  } else if (auto service = foundation::CachedServices::TapticService()) {
    service->Play(shot_taptic_);
  }
}

// The flag decides only about the background sound; the player is started either way. The journal
// entry is written even when the skin has no player.
void BaseVehicleUiSkin::Initialize(device::ISoundManager* soundManager, bool soundEnabled) {
  if (auto* player = SoundsPlayer()) player->Initialize(soundManager);
  if (soundEnabled) {
    Note("sound:Background_Sound");
    if (auto* player = SoundsPlayer()) player->Start(TankUiSkinSoundsIds::Background_Sound);
  }
}

void BaseVehicleUiSkin::Deinitialize() {
  if (auto* player = SoundsPlayer()) {
    player->StopAllSounds();
    player->Deinitialize();
  }
}

void BaseVehicleUiSkin::Note(std::string entry) {
  // The journal holds at most 64 entries: the 65th note pushes out the first, so a long-lived
  // model does not grow it without bound.
  if (journal_.size() >= 64) journal_.erase(journal_.begin());
  journal_.push_back(std::move(entry));
}

void TankUiSkin::Describe(engine::ComponentType<TankUiSkin>& type) {
  DescribeSkin(type);
  type.Field("animationController", &TankUiSkin::animation_controller_)
      .Field("effectsController", &TankUiSkin::effects_controller_)
      .Field("idleAnimationNames", &TankUiSkin::idle_animation_names_)
      .Field("shootAnimationNames", &TankUiSkin::shoot_animation_names_)
      .Field("staticAnimationName", &TankUiSkin::static_animation_name_);
}

// This is an overload, not an override: a call with two arguments reaches the base version, which
// leaves the effects and animation controllers uninitialized. A non-null tankRoot must be owned by
// a shared_ptr, since shared_from_this throws otherwise.
void TankUiSkin::Initialize(engine::RectTransform* tankRoot, device::ISoundManager* soundManager, bool soundEnabled) {
  BaseVehicleUiSkin::Initialize(soundManager, soundEnabled);
  if (auto effects = effects_controller_.Lock())
    effects->Initialize(tankRoot != nullptr ? std::static_pointer_cast<engine::RectTransform>(tankRoot->shared_from_this())
                                            : nullptr);
  if (auto animation = animation_controller_.Lock()) animation->Initialize();
}

void TankUiSkin::Deinitialize() {
  BaseVehicleUiSkin::Deinitialize();
  // This drops the pending completion callback, so a shot cut short by teardown no longer closes
  // its state.
  if (auto animation = animation_controller_.Lock()) animation->Deinitialize();
}

std::string TankUiSkin::PlayRandom(const std::vector<std::string>& names, bool isLoop, std::function<void()> onComplete) {
  if (names.empty()) throw TankUiSkinException("Animation names is null or empty");
  // The size is passed as the upper bound, so Range has to exclude it: three names give an index
  // from 0 to 2.
  const std::string& name = names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
  // Without an animation controller the name is still returned and onComplete is never called.
  if (auto animation = animation_controller_.Lock()) animation->Play(name, isLoop, std::move(onComplete));
  return name;
}

std::string TankUiSkin::Idle(bool isLoop, std::function<void()> onComplete) {
  return PlayRandom(idle_animation_names_, isLoop, std::move(onComplete));
}

std::string TankUiSkin::Shoot(bool isLoop, std::function<void()> onComplete) {
  const std::string name = PlayRandom(shoot_animation_names_, isLoop, std::move(onComplete));
  Note("shoot:" + name);
  return name;
}

void TankUiSkin::ShowStaticPose(bool isLoop, std::function<void()> onComplete) {
  if (auto animation = animation_controller_.Lock()) animation->Play(static_animation_name_, isLoop, std::move(onComplete));
}

void TankUiSkin::SpawnEffects(const std::string& effectId) {
  // The journal records the request, whether or not an effects controller is there to carry it
  // out.
  Note("spawn:" + effectId);
  if (auto effects = effects_controller_.Lock()) effects->SpawnEffects(effectId);
}

void TankUiSkin::StopEffects(const std::string& effectId) {
  Note("stop:" + effectId);
  if (auto effects = effects_controller_.Lock()) effects->StopEffects(effectId);
}

// --- UiVehicleFlow -------------------------------------------------------------------------------

namespace {

// Base of the states that act on a skin. The skin is assigned in UiVehicleFlow::Build before any
// state is entered, and the states use it without a null check.
class SkinState : public foundation::SequencerState {
 public:
  std::shared_ptr<BaseVehicleUiSkin> skin;
};

// Loops an idle animation with no completion callback, so it lasts until the flow is closed or
// moved from outside. Unlike IdleState it starts no idle sound, even if the animation picked is
// "idle".
class EntryState final : public SkinState {
 public:
  void OnEnter() override {
    SkinState::OnEnter();
    skin->Idle(true, nullptr);
    skin->SpawnEffects("Smoke_Effect");
  }
  void OnExit() override {
    skin->StopEffects("Smoke_Effect");
    SkinState::OnExit();
  }
};

class IdleState final : public SkinState {
 public:
  void OnEnter() override {
    SkinState::OnEnter();
    const std::string name = skin->Idle(true, nullptr);
    skin->SpawnEffects("Smoke_Effect");
    // Only the animation named exactly "idle" carries the idle sound.
    if (name == "idle") {
      skin->Note("sound:Idle_Sound");
      // Remembered so that the journal gets a stop entry only after a start entry; the sound
      // player keeps its own record.
      idle_sound_ = true;
    }
    // An empty name means the skin played nothing, as DummyVehicleUiSkin reports, so the player is
    // left alone.
    if (!name.empty())
      if (auto* player = skin->SoundsPlayer()) player->StartIdleSoundByAnimationName(name);
  }
  void OnExit() override {
    skin->StopEffects("Smoke_Effect");
    if (idle_sound_) skin->Note("stop-sound:Idle_Sound");
    idle_sound_ = false;
    if (auto* player = skin->SoundsPlayer()) player->StopIdleSound();
    SkinState::OnExit();
  }

 private:
  bool idle_sound_ = false;
};

// Plays one shot and closes itself when the animation completes. With effects, sound and haptics
// present, the journal reads "shoot:<name>", "spawn:Shoot_Effect", "sound:Shoot_Sound",
// "haptic:<id>".
class ShootState final : public SkinState {
 public:
  void OnEnter() override {
    SkinState::OnEnter();
    active_ = true;
    // The callback is stored in the animation controller, so it holds the state weakly; a strong
    // reference would keep the state, and through it the skin, alive as long as the callback is
    // stored.
    std::weak_ptr<foundation::SequencerState> self = shared_from_this();
    skin->Shoot(false, [self] {
      auto state = std::static_pointer_cast<ShootState>(self.lock());
      // A completion arriving after the state was left must not close anything. A restarted shot
      // sets active_ again on the same object, so there it is Play, by dropping the old callback,
      // that keeps the first shot from ending the second.
      if (state && state->active_) state->CloseState();
    });
    skin->SpawnEffects("Shoot_Effect");
    skin->Note("sound:Shoot_Sound");
    if (auto* player = skin->SoundsPlayer()) player->Play(TankUiSkinSoundsIds::Shoot_Sound);
    if (auto* taptic = skin->Taptic()) {
      skin->Note("haptic:" + taptic->ShotTaptic());
      taptic->PlayShot();
    }
  }
  void OnExit() override {
    active_ = false;
    skin->StopEffects("Shoot_Effect");
    SkinState::OnExit();
  }

 private:
  bool active_ = false;
};

// Build gives this state no outgoing transitions, so a static model stays in its pose.
class StaticState final : public SkinState {
 public:
  void OnEnter() override {
    SkinState::OnEnter();
    skin->ShowStaticPose(true, nullptr);
  }
};

}  // namespace

UiVehicleFlow::UiVehicleFlow(std::shared_ptr<BaseVehicleUiSkin> skin, bool isStatic)
    : skin_(std::move(skin)), sequencer_("Hangar_Tank"), is_static_(isStatic) {}

// Works once per flow: is_ready_ is not reset by Deinitialize, so a new model needs a new
// UiVehicleFlow, as UiVehicleController makes.
void UiVehicleFlow::Build() {
  if (is_ready_) throw UiTankException("Hangar tank flow has already built");
  if (!skin_) throw UiTankException("Dependencies not set for hangar tank flow builder");
  auto entry = sequencer_.CreateState<EntryState>("entry_state");
  auto idle = sequencer_.CreateState<IdleState>("idle_state");
  auto shoot = sequencer_.CreateState<ShootState>("shoot_state");
  auto still = sequencer_.CreateState<StaticState>("static_state");
  // Has to precede SetState below, which enters a state that uses the skin immediately.
  entry->skin = idle->skin = shoot->skin = still->skin = skin_;
  entry->MakeTransition(shoot)->SetAlias("to_shoot");
  entry->MakeTransition(idle);
  idle->MakeTransition(shoot)->SetAlias("to_shoot");
  idle->MakeTransition(entry)->SetAlias("to_entry");
  // The way out of a finished shot. There is no transition from the shot to itself, which is why
  // RequestShoot closes the current state before asking for "to_shoot".
  shoot->MakeTransition(idle);
  shoot->MakeTransition(entry)->SetAlias("to_entry");
  is_ready_ = true;
  if (is_static_)
    sequencer_.SetState(still);
  else
    sequencer_.SetState(entry);
}

void UiVehicleFlow::CloseCurrentState() {
  if (!is_ready_) throw UiTankException("Hangar tank flow not ready");
  sequencer_.CloseCurrentState();
}

void UiVehicleFlow::ExecuteTransition(const std::string& transitionAlias) {
  if (!is_ready_) throw UiTankException("Hangar tank flow not ready");
  sequencer_.ExecuteTransition(transitionAlias);
}

void UiVehicleFlow::Deinitialize() {
  if (is_ready_) sequencer_.Stop();
}

std::string UiVehicleFlow::CurrentState() const {
  auto state = sequencer_.GetCurrentState();
  return state ? state->GetStateAlias() : std::string();
}

// --- UiVehicleController ----------------------------------------------------------------------------

void UiVehicleController::Describe(engine::ComponentType<UiVehicleController>& type) {
  type.Field("skinAnchor", &UiVehicleController::skin_anchor_);
}

void UiVehicleController::Initialize(const std::shared_ptr<engine::GameObject>& skinTemplate, bool isShootEnabled,
                                     bool soundEnabled, bool isStaticPose, device::ISoundManager* soundManager,
                                     std::function<void()> onShotRequested) {
  on_shot_requested_ = std::move(onShotRequested);
  is_shoot_enabled_ = isShootEnabled;
  is_static_pose_ = isStaticPose;
  auto anchor = skin_anchor_.Lock();
  created_skin_ = foundation::ObjectCreator::CreateObject<BaseVehicleUiSkin>(
      skinTemplate, anchor ? &anchor->GetTransform() : &GetTransform(), nullptr, false);
  if (!created_skin_) throw UiTankException("Skin is null");
  created_skin_->GetGameObject().SetActive(true);
  // TankUiSkin needs the tank's own rectangle for its effects and has a separate three-argument
  // Initialize, so the concrete type is looked up here. Other skins go through the virtual one.
  if (auto tank = std::dynamic_pointer_cast<TankUiSkin>(created_skin_))
    tank->Initialize(GetComponent<engine::RectTransform>().get(), soundManager, soundEnabled);
  else
    created_skin_->Initialize(soundManager, soundEnabled);
  flow_ = std::make_unique<UiVehicleFlow>(created_skin_, is_static_pose_);
  // Enters the first state and starts its animation. Initializing the skin after this would make
  // its animation controller forget the entry just started.
  flow_->Build();
  // A static pose turns taps off even when isShootEnabled was passed as true.
  if (IsShootEnabled()) {
    if (auto trigger = created_skin_->ShootEventTrigger()) {
      auto relay = trigger->GetComponent<UiTapRelay>();
      if (!relay) relay = trigger->GetGameObject().AddComponent<UiTapRelay>();
      // The handler captures this and must be removed before the controller goes, which
      // Deinitialize does. The shot starts before the listener hears of it.
      relay->AddClick([this] {
        RequestShoot();
        if (on_shot_requested_) on_shot_requested_();
      });
      tap_entry_ = true;
    }
  }
  if (!soundEnabled) StopSkinSounds();
}

void UiVehicleController::StopSkinSounds() {
  if (!created_skin_) return;
  created_skin_->Note("stop-sounds");
  if (auto* player = created_skin_->SoundsPlayer()) player->StopAllSounds();
}

// The order matters: the tap handlers go while the trigger can still be reached through the skin,
// the skin drops its sounds and pending callback before the flow stops, and the object is
// destroyed last. Every step checks its pointer or flag, so a second call does nothing.
void UiVehicleController::Deinitialize() {
  if (tap_entry_ && created_skin_)
    if (auto trigger = created_skin_->ShootEventTrigger())
      if (auto relay = trigger->GetComponent<UiTapRelay>()) relay->RemoveAll();
  tap_entry_ = false;
  if (created_skin_) created_skin_->Deinitialize();
  if (flow_) flow_->Deinitialize();
  if (created_skin_) foundation::ObjectCreator::DestroyObject(created_skin_->GetGameObjectPtr());
  created_skin_.reset();
  flow_.reset();
}

// Does not look at IsShootEnabled; that check sits in TryTap and in the tap setup. A direct call
// also leaves on_shot_requested_ uncalled.
void UiVehicleController::RequestShoot() {
  if (!flow_) {
    engine::LogError("UiTankException: Hangar tank flow is null");
    return;
  }
  // From a shot this passes through idle into the shot again, so the shot restarts.
  flow_->CloseCurrentState();
  flow_->ExecuteTransition("to_shoot");
}

// The entry state starts no sound of its own, so after the reset the model stays silent until it
// goes idle or fires.
void UiVehicleController::ResetTank() {
  StopSkinSounds();
  if (flow_) flow_->ExecuteTransition("to_entry");
}

// The trigger needs a Graphic on it and a Canvas above it, or the tap counts as a miss. Going
// through the relay, rather than calling RequestShoot, also notifies the shot listener.
bool UiVehicleController::TryTap(engine::Vector2 screenPoint) {
  if (!IsShootEnabled() || !created_skin_) return false;
  auto trigger = created_skin_->ShootEventTrigger();
  auto graphic = trigger ? trigger->GetComponent<engine::Graphic>() : nullptr;
  auto canvas = trigger ? trigger->GetComponentInParent<engine::Canvas>() : nullptr;
  if (!graphic || !canvas) return false;
  if (!graphic->ContainsWorldPoint(canvas->ScreenToWorldPoint(screenPoint))) return false;
  if (auto relay = trigger->GetComponent<UiTapRelay>()) relay->Click();
  return true;
}

std::shared_ptr<engine::RectTransform> UiVehicleController::ShootRect() const {
  return created_skin_ ? created_skin_->ShootRect() : nullptr;
}

void UiVehicleController::Update() {}

// --- UiTankLoader -------------------------------------------------------------------------------

void UiTankLoader::Describe(engine::ComponentType<UiTankLoader>& type) {
  type.Field("skinsStorage", &UiTankLoader::skins_storage_)
      .Field("uiTankControllerTemplate", &UiTankLoader::ui_tank_controller_template_)
      .Field("isShootEnabled", &UiTankLoader::is_shoot_enabled_)
      .Field("isSoundsEnabled", &UiTankLoader::is_sounds_enabled_)
      .Field("isStaticPose", &UiTankLoader::is_static_pose_);
}

void UiTankLoader::Initialize(const std::string& tankSkinId, std::function<void()> onShotRequested) {
  Initialize(tankSkinId, foundation::CachedServices::SoundManager().get(), std::move(onShotRequested));
}

void UiTankLoader::Initialize(const std::string& tankSkinId, device::ISoundManager* soundManager,
                              std::function<void()> onShotRequested) {
  // The lookup comes first, so an unknown id throws before anything is loaded or created.
  auto found = skins_storage_.find(tankSkinId);
  if (found == skins_storage_.end()) throw UiTankException("Unknown tank skin '" + tankSkinId + "'");
  skin_template_ = engine::LoadTemplate(found->second);
  created_controller_ =
      foundation::ObjectCreator::CreateObject<UiVehicleController>(ui_tank_controller_template_, &GetTransform());
  if (!created_controller_) throw UiTankException("The tank controller template has no UiVehicleController");
  created_controller_->GetGameObject().SetActive(true);
  created_controller_->Initialize(skin_template_, is_shoot_enabled_, is_sounds_enabled_, is_static_pose_,
                                  soundManager, std::move(onShotRequested));
}

// The controller cleans up before its object is destroyed, while its skin and flow still exist.
// The reset pointers make the call repeatable, which matters because OnDestroy calls it again
// after an explicit one.
void UiTankLoader::Deinitialize() {
  if (created_controller_) {
    created_controller_->Deinitialize();
    foundation::ObjectCreator::DestroyObject(created_controller_->GetGameObjectPtr());
    created_controller_.reset();
  }
  skin_template_.reset();
}

// --- MenuTankShowcase ----------------------------------------------------------------------------

void MenuTankShowcase::Describe(engine::ComponentType<MenuTankShowcase>& type) {
  type.Field("loaders", &MenuTankShowcase::loaders_).Field("skinIds", &MenuTankShowcase::skin_ids_);
}

void MenuTankShowcase::Start() {
  // Loaders and ids pair up by index until the shorter list ends: with three loaders and two ids
  // the third stays empty. A dead loader is skipped along with its id, and an unknown id throws
  // out of the loop, so later loaders are not started.
  for (std::size_t i = 0; i < loaders_.size() && i < skin_ids_.size(); ++i)
    if (auto loader = loaders_[i].Lock()) loader->Initialize(skin_ids_[i]);
}

}  // namespace quillmoor::ui
