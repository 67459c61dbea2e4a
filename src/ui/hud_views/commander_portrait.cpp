/*
 * Shows a commander's animated portrait that reacts to what happens to one team. The loader picks
 * a skin template from the team's acting vehicle, creates the controller and hands it the team's
 * events; the controller creates the skin and a small state flow that plays idle, shot and damage
 * animations on it. Shots and damage go through the flow, whereas the wounded look and the effects
 * are applied to the skin directly. Initialize comes before OnShow, which makes the subscriptions,
 * and OnHidden drops them and tears everything down, so another showing needs a new Initialize. A
 * wave switch swaps the skin while the controller and its subscriptions stay.
 */
#include "ui/hud_views/commander_portrait.h"

#include "battle/level/level_flow_events.h"
#include "battle/vehicles/boosters/booster_events.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/entities/vehicle_creation_data.h"
#include "battle/vehicles/entities/vehicle_entity.h"
#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/object_creator.h"
#include "teams/team.h"

namespace quillmoor::ui {

// Wraps the team's events as subscribe and unsubscribe pairs with plain callbacks, dropping the
// damage data and team arguments that the portrait does not use. The lambdas hold the team by
// reference, so it must outlive the side and every copy made of it.
CommanderPortraitSide CommanderPortraitSide::Of(teams::Team& team) {
  CommanderPortraitSide side;
  side.Team = &team;
  side.OnShotRequested = {[&team](std::function<void()> callback) { return team.OnShotRequested.Subscribe(std::move(callback)); },
                          [&team](int token) { team.OnShotRequested.Unsubscribe(token); }};
  side.OnVehicleDamaged = {[&team](std::function<void()> callback) {
                             return team.OnVehicleDamaged.Subscribe(
                                 [callback = std::move(callback)](const weapons::DamageData&) { callback(); });
                           },
                           [&team](int token) { team.OnVehicleDamaged.Unsubscribe(token); }};
  side.OnWaveSwitched = {[&team](std::function<void()> callback) {
                           return team.OnWaveSwitched.Subscribe([callback = std::move(callback)](teams::Team&) { callback(); });
                         },
                         [&team](int token) { team.OnWaveSwitched.Unsubscribe(token); }};
  return side;
}

// --- skin ------------------------------------------------------------------------------------------

void CommanderPortraitSkin::Describe(engine::ComponentType<CommanderPortraitSkin>& type) {
  type.Field("animationController", &CommanderPortraitSkin::animation_controller_)
      .Field("effectsController", &CommanderPortraitSkin::effects_controller_)
      .Field("idleAnimationNames", &CommanderPortraitSkin::idle_animation_names_)
      .Field("shootAnimationNames", &CommanderPortraitSkin::shoot_animation_names_)
      .Field("damageAnimationNames", &CommanderPortraitSkin::damage_animation_names_)
      .Field("normalSkinName", &CommanderPortraitSkin::normal_skin_name_)
      .Field("sadSkinName", &CommanderPortraitSkin::sad_skin_name_);
}

// A null effect root is passed on as null. A non-null one must already be owned by a shared_ptr,
// because shared ownership is taken from it here.
void CommanderPortraitSkin::Initialize(engine::RectTransform* effectRoot) {
  if (auto effects = effects_controller_.Lock())
    effects->Initialize(effectRoot != nullptr
                            ? std::static_pointer_cast<engine::RectTransform>(effectRoot->shared_from_this())
                            : nullptr);
  if (auto animation = animation_controller_.Lock()) animation->Initialize();
}

void CommanderPortraitSkin::Deinitialize() {
  if (auto animation = animation_controller_.Lock()) animation->Deinitialize();
}

// Plays one name picked at random. An empty list throws, since there would be no valid index to
// draw. Without an animation controller nothing plays and onComplete is not called.
void CommanderPortraitSkin::PlayRandom(const std::vector<std::string>& names, bool isLoop,
                                       std::function<void()> onComplete) {
  if (names.empty()) throw CommanderPortraitException("Animation names is null or empty");
  // The size is passed as the upper bound, so the pick relies on Range excluding it: three names
  // give index 0, 1 or 2.
  const auto& name = names[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(names.size())))];
  if (auto animation = animation_controller_.Lock()) animation->Play(name, isLoop, std::move(onComplete));
}

void CommanderPortraitSkin::Idle(bool isLoop, std::function<void()> onComplete) {
  PlayRandom(idle_animation_names_, isLoop, std::move(onComplete));
}
void CommanderPortraitSkin::Shot(bool isLoop, std::function<void()> onComplete) {
  // Counts requests, not finished plays: it goes up before the animation is chosen.
  ++shot_plays_;
  PlayRandom(shoot_animation_names_, isLoop, std::move(onComplete));
}
void CommanderPortraitSkin::Damage(bool isLoop, std::function<void()> onComplete) {
  ++damage_plays_;
  PlayRandom(damage_animation_names_, isLoop, std::move(onComplete));
}

// The flag is stored even when there is no animation controller to show the change.
void CommanderPortraitSkin::ChangeSkin(bool isWounded) {
  wounded_ = isWounded;
  if (auto animation = animation_controller_.Lock()) animation->ChangeSkin(isWounded ? sad_skin_name_ : normal_skin_name_);
}

void CommanderPortraitSkin::SpawnEffects(const std::string& effectId) {
  ++spawns_[effectId];
  if (auto effects = effects_controller_.Lock()) effects->SpawnEffects(effectId);
}

void CommanderPortraitSkin::StopEffects(const std::string& effectId) {
  if (auto effects = effects_controller_.Lock()) effects->StopEffects(effectId);
}

// Looks up with find, as operator[] would insert an entry and cannot be used in a const method; an
// effect never spawned reads as 0.
int CommanderPortraitSkin::Spawns(const std::string& effectId) const {
  auto found = spawns_.find(effectId);
  return found == spawns_.end() ? 0 : found->second;
}

// --- flow ------------------------------------------------------------------------------------------

namespace {

// Base of the three states. They share one skin, which has to be assigned before a state is
// entered because OnEnter uses it unchecked.
class PortraitState : public foundation::SequencerState {
 public:
  std::shared_ptr<BaseCommanderPortraitSkin> skin;

 protected:
  // Builds the completion callback for a one-shot animation. The weak pointer covers a callback
  // that outlives the state, and active_ covers one that arrives after the state was left, when
  // closing it again would disturb whatever runs next. `this` is touched only after the lock has
  // succeeded.
  std::function<void()> CloseWhenDone() {
    std::weak_ptr<foundation::SequencerState> self = shared_from_this();
    return [self, this] {
      if (auto state = self.lock(); state && active_) state->CloseState();
    };
  }
  bool active_ = false;
};

// Loops without a completion callback, so idle never ends by itself and is left only through a
// transition requested from outside.
class PortraitIdleState final : public PortraitState {
 public:
  void OnEnter() override {
    PortraitState::OnEnter();
    skin->Idle(true, nullptr);
  }
};

class PortraitShotState final : public PortraitState {
 public:
  void OnEnter() override {
    PortraitState::OnEnter();
    // Set before playing, so a completion that fires inside the Shot call still closes the state.
    active_ = true;
    skin->Shot(false, CloseWhenDone());
  }
  void OnExit() override {
    // Turns a late completion of this animation into a no-op.
    active_ = false;
    PortraitState::OnExit();
  }
};

class PortraitDamageState final : public PortraitState {
 public:
  void OnEnter() override {
    PortraitState::OnEnter();
    // Same order as in the shot state: the flag has to be up before the animation can report its
    // end.
    active_ = true;
    skin->Damage(false, CloseWhenDone());
  }
  void OnExit() override {
    active_ = false;
    PortraitState::OnExit();
  }
};

}  // namespace

// Builds a fresh sequencer around the given skin and starts it in idle. Shot and damage are linked
// from idle only and lead back to it, with no direct link between the two.
void CommanderPortraitFlow::BuildAndRun(const std::shared_ptr<BaseCommanderPortraitSkin>& skin) {
  sequencer_ = std::make_unique<foundation::FlowSequencer>(SequencerAlias);
  auto idle = sequencer_->CreateState<PortraitIdleState>("commander_portrait_idle");
  auto shot = sequencer_->CreateState<PortraitShotState>("commander_portrait_shot");
  auto damage = sequencer_->CreateState<PortraitDamageState>("commander_portrait_state");
  // Assigned before SetState below, because entering idle plays on the skin at once.
  idle->skin = shot->skin = damage->skin = skin;
  idle->MakeTransition(shot)->SetAlias(Transitions::ToShot);
  idle->MakeTransition(damage)->SetAlias(Transitions::ToDamage);
  shot->MakeTransition(idle);
  damage->MakeTransition(idle);
  sequencer_->SetState(idle);
}

// Throws when nothing is running, so each call needs its own BuildAndRun before it.
void CommanderPortraitFlow::CleanupAndStop() {
  if (!sequencer_) throw CommanderPortraitException("Sequencer is null");
  sequencer_->Stop();
  sequencer_.reset();
}

void CommanderPortraitFlow::ExecuteToShot() {
  if (!sequencer_) throw CommanderPortraitException("Sequencer is null");
  sequencer_->ExecuteTransition(Transitions::ToShot);
}

void CommanderPortraitFlow::ExecuteToDamage() {
  if (!sequencer_) throw CommanderPortraitException("Sequencer is null");
  sequencer_->ExecuteTransition(Transitions::ToDamage);
}

// Unlike the Execute methods, this answers with an empty string when no sequencer is running.
std::string CommanderPortraitFlow::CurrentState() const {
  if (!sequencer_) return {};
  auto state = sequencer_->GetCurrentState();
  return state ? state->GetStateAlias() : std::string();
}

// --- controller -------------------------------------------------------------------------------------

void CommanderPortraitController::Describe(engine::ComponentType<CommanderPortraitController>& type) {
  type.Field("skinAnchor", &CommanderPortraitController::skin_anchor_)
      .Field("sadAliveVehiclesCountPercent", &CommanderPortraitController::sad_alive_vehicles_count_percent_);
}

// Stores the sources and builds skin and flow, but listens to nothing until OnShow. The effects
// root is set first because CreateSkin passes it to the skin, and the flow comes last because its
// idle state needs a finished skin.
void CommanderPortraitController::Initialize(level::IReadOnlyLevelFlowEvents* levelFlowEvents, CommanderPortraitSide side,
                                             const std::shared_ptr<engine::GameObject>& skinTemplate,
                                             vehicles::IReadOnlyBoosterEvents* boosterEvents,
                                             HealBoxCollectedSource healBoxCollected, engine::RectTransform* effectsRoot) {
  effects_root_ = effectsRoot;
  level_flow_events_ = levelFlowEvents;
  side_ = std::move(side);
  booster_events_ = boosterEvents;
  heal_box_collected_ = std::move(healBoxCollected);
  was_damaged_ = was_wounded_ = false;
  CreateSkin(skinTemplate);
  flow_ = std::make_unique<CommanderPortraitFlow>();
  flow_->BuildAndRun(created_skin_);
}

void CommanderPortraitController::CreateSkin(const std::shared_ptr<engine::GameObject>& skinTemplate) {
  auto anchor = skin_anchor_.Lock();
  // Without an anchor the skin is parented to the controller's own transform.
  created_skin_ = foundation::ObjectCreator::CreateObject<BaseCommanderPortraitSkin>(
      skinTemplate, anchor ? &anchor->GetTransform() : &GetTransform(), nullptr, true);
  if (!created_skin_) throw CommanderPortraitException("Skin is null");
  created_skin_->GetGameObject().SetActive(true);
  created_skin_->Initialize(effects_root_);
}

// Throws without a skin, so callers that may have none check first. The skin is deinitialized
// while its object still exists.
void CommanderPortraitController::DestroySkin() {
  if (!created_skin_) throw CommanderPortraitException("Skin is null");
  created_skin_->Deinitialize();
  foundation::ObjectCreator::DestroyObject(created_skin_->GetGameObjectPtr());
  created_skin_.reset();
}

// Returns the portrait to its healthy look. The flag is cleared even when there is no skin, so the
// next UpdateWoundState decides afresh.
void CommanderPortraitController::Recover() {
  if (created_skin_) {
    created_skin_->ChangeSkin(false);
    created_skin_->StopEffects(CommanderPortraitSkinEffectsIds::Fire_Effect);
  }
  was_wounded_ = false;
}

// Compares the share of living vehicles with the threshold and acts only on a crossing. With a
// threshold of 50, a drop to 50 turns the skin sad and starts the fire, and a rise to 51 undoes
// it. was_wounded_ keeps repeated calls from spawning the fire again.
void CommanderPortraitController::UpdateWoundState() {
  if (side_.Team == nullptr || !created_skin_) return;
  const int percent = side_.Team->AliveVehiclesCountPercent();
  if (!was_wounded_ && percent <= sad_alive_vehicles_count_percent_) {
    created_skin_->ChangeSkin(true);
    created_skin_->SpawnEffects(CommanderPortraitSkinEffectsIds::Fire_Effect);
    was_wounded_ = true;
  } else if (was_wounded_ && percent > sad_alive_vehicles_count_percent_) {
    Recover();
  }
}

// Subscribes to every source given to Initialize; the level and booster events may be null and are
// then skipped.
void CommanderPortraitController::OnShow() {
  if (level_flow_events_ != nullptr)
    switch_token_ = level_flow_events_->SubscribeOnSwitchPlayerState([this] {
      // Allows one new damage animation after each switch, and rechecks the wound state for losses
      // that the damage handler skipped.
      was_damaged_ = false;
      UpdateWoundState();
    });
  shot_token_ = side_.OnShotRequested.Subscribe([this] {
    if (!flow_) throw CommanderPortraitException("Flow is null");
    flow_->ExecuteToShot();
  });
  damaged_token_ = side_.OnVehicleDamaged.Subscribe([this] {
    if (!flow_) throw CommanderPortraitException("Flow is null");
    // Further hits before the next switch end here, so a burst plays a single animation and the
    // wound check for those hits waits for the switch.
    if (was_damaged_) return;
    flow_->ExecuteToDamage();
    was_damaged_ = true;
    UpdateWoundState();
  });
  if (booster_events_ != nullptr)
    heal_token_ = booster_events_->SubscribeOnHealBoosterRequested([this](const std::string&) {
      // Heal requests carry no team that is looked at here, so only the portrait of the team with
      // alias "Left" shows the effect.
      if (side_.Team != nullptr && side_.Team->Alias() == "Left" && created_skin_)
        created_skin_->SpawnEffects(CommanderPortraitSkinEffectsIds::Heal_Effect);
      // The portrait only watches; the booster manager answers the request.
      return false;
    });
  box_token_ = heal_box_collected_.Subscribe([this](vehicles::VehicleController& collector) {
    // The event covers collectors of either side, so the portrait reacts only when the collector
    // belongs to its own team.
    if (side_.Team != nullptr && side_.Team->ContainsController(collector) && created_skin_)
      created_skin_->SpawnEffects(CommanderPortraitSkinEffectsIds::Heart_Effect);
  });
}

// Swaps the skin in place. Event callbacks reach skin and flow through `this`, so the
// subscriptions survive. Recover runs first to stop the fire on the old skin and clear the wound
// flag, which lets the new skin start normal and be wounded again at the next check.
void CommanderPortraitController::SwitchSkin(const std::shared_ptr<engine::GameObject>& skinTemplate) {
  Recover();
  // The states keep shared pointers to the old skin, so the flow is stopped before that skin is
  // destroyed and then rebuilt around the new one.
  if (flow_) flow_->CleanupAndStop();
  DestroySkin();
  CreateSkin(skinTemplate);
  if (flow_) flow_->BuildAndRun(created_skin_);
}

// Undoes OnShow and Initialize together. The tokens are returned while the sources are still set,
// because side_ and heal_box_collected_ hold the unsubscribe functions themselves.
void CommanderPortraitController::OnHidden() {
  if (level_flow_events_ != nullptr) level_flow_events_->UnsubscribeOnSwitchPlayerState(switch_token_);
  side_.OnShotRequested.Unsubscribe(shot_token_);
  side_.OnVehicleDamaged.Unsubscribe(damaged_token_);
  if (booster_events_ != nullptr) booster_events_->UnsubscribeOnHealBoosterRequested(heal_token_);
  heal_box_collected_.Unsubscribe(box_token_);
  switch_token_ = shot_token_ = damaged_token_ = heal_token_ = box_token_ = 0;
  // Checked here because DestroySkin throws when there is no skin.
  if (created_skin_) DestroySkin();
  if (flow_) {
    flow_->CleanupAndStop();
    flow_.reset();
  }
  was_damaged_ = false;
  level_flow_events_ = nullptr;
  side_ = {};
  booster_events_ = nullptr;
  heal_box_collected_ = {};
}

// --- loader ----------------------------------------------------------------------------------------

void CommanderPortraitLoader::Describe(engine::ComponentType<CommanderPortraitLoader>& type) {
  type.Field("skinsStorage", &CommanderPortraitLoader::skins_storage_)
      .Field("controllerTemplate", &CommanderPortraitLoader::controller_template_)
      .Field("effectsRoot", &CommanderPortraitLoader::effects_root_);
}

// Finds the portrait for the skin id of the team's acting vehicle. An id without an entry,
// including when team, entity or creation data is missing, falls back to "default"; if that is
// absent too, it throws.
std::shared_ptr<engine::GameObject> CommanderPortraitLoader::LoadSkinTemplate() {
  std::string skinId;
  if (side_.Team != nullptr)
    if (const vehicles::VehicleEntity* entity = side_.Team->ActingVehicleEntity(); entity && entity->CreationData())
      skinId = entity->CreationData()->SkinId;
  // The previous template is let go before the lookup, so a throw below leaves none held.
  skin_template_.reset();
  auto found = skins_storage_.find(skinId);
  if (found == skins_storage_.end()) found = skins_storage_.find("default");
  if (found == skins_storage_.end()) throw CommanderPortraitException("No portrait skin for vehicle skin '" + skinId + "'");
  skin_template_ = engine::LoadTemplate(found->second);
  return skin_template_;
}

// The template is loaded before the controller is created, so a missing skin throws without
// leaving a controller behind.
void CommanderPortraitLoader::Initialize(level::IReadOnlyLevelFlowEvents* levelFlowEvents, CommanderPortraitSide side,
                                         vehicles::IReadOnlyBoosterEvents* boosterEvents,
                                         HealBoxCollectedSource healBoxCollected) {
  // Copied rather than moved, since the loader needs the team and the wave event for itself and
  // the controller receives the original below.
  side_ = side;
  auto skinTemplate = LoadSkinTemplate();
  created_controller_ =
      foundation::ObjectCreator::CreateObject<CommanderPortraitController>(controller_template_, &GetTransform());
  if (!created_controller_) throw CommanderPortraitException("The portrait controller template has no controller");
  created_controller_->GetGameObject().SetActive(true);
  created_controller_->Initialize(levelFlowEvents, std::move(side), skinTemplate, boosterEvents,
                                  std::move(healBoxCollected), effects_root_.Get());
}

void CommanderPortraitLoader::SwitchCommander() {
  // Loaded first, so if it throws the current skin is still in place and running.
  auto skinTemplate = LoadSkinTemplate();
  if (created_controller_) created_controller_->SwitchSkin(skinTemplate);
}

// Needs Initialize first, as the wave event comes from side_.
void CommanderPortraitLoader::OnShow() {
  wave_token_ = side_.OnWaveSwitched.Subscribe([this] { SwitchCommander(); });
  if (created_controller_) created_controller_->OnShow();
}

// Works from the outside in: no wave switch can arrive once the subscription is gone, and the
// controller drops its own subscriptions before its object is destroyed. side_ is cleared last
// because the unsubscribe goes through it.
void CommanderPortraitLoader::OnHidden() {
  side_.OnWaveSwitched.Unsubscribe(wave_token_);
  wave_token_ = 0;
  if (created_controller_) {
    created_controller_->OnHidden();
    foundation::ObjectCreator::DestroyObject(created_controller_->GetGameObjectPtr());
    created_controller_.reset();
  }
  skin_template_.reset();
  side_ = {};
}

}  // namespace quillmoor::ui
