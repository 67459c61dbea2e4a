/*
 * Drives a box from its fall to its collection through three sequencer states, with animation
 * events, the skip input and named transitions moving control between them. The fall reports
 * landing through a callback that first tells the owner and then fires the change to idle;
 * collection can cut in from the fall or from idle. The states share the box's motion and
 * animation controllers through raw pointers, so these must outlive the flow. States subscribe on
 * entry and unsubscribe on exit, which keeps late events away from a state that was left.
 */
#include "battle/flow/boxes/bonus_box_flow.h"

#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "foundation/flow/flow_sequencer.h"

namespace quillmoor::level {

// ---- fall

FallState::FallState(terrain::TerrainObjectStaticMotionController* motion, BonusBoxAnimationController* animation,
                     const BonusBoxFallConfig* fallConfig, BonusBoxSoundsPlayer* soundsPlayer,
                     GroundAngleCallback groundAngle, std::function<void()> onLandedCallback)
    : motion_(motion),
      animation_(animation),
      fall_config_(fallConfig),
      sounds_(soundsPlayer),
      ground_angle_(std::move(groundAngle)),
      on_landed_(std::move(onLandedCallback)) {}

FallState::~FallState() { engine::Tweens::Kill(this); }

// Levels the bone and the box before the fall begins. Without an animation controller neither the
// ground hit nor the landing is reported, and only the skip input can land the box.
void FallState::OnEnter() {
  SequencerState::OnEnter();
  rotating_ = false;
  if (animation_ != nullptr) {
    animation_->ResetAnimation();
    animation_->SetBoneRotation(0.0f);
    animation_->ForceUpdateAnimation();
    hit_token_ = animation_->OnHitGround.Subscribe([this] { StartRotation(); });
    landed_token_ = animation_->OnLanded.Subscribe([this] { Land(); });
  }
  if (motion_ != nullptr) {
    // The box itself stays level during the fall; the bone alone shows the tilt until idle hands
    // it over.
    motion_->SetAutoRotate(false);
    motion_->SetRotation(0.0f);
  }
  if (sounds_ != nullptr) sounds_->Play(BonusBoxSoundsIds::Drop_Sound);
}

void FallState::OnExit() {
  engine::Tweens::Kill(this);
  if (animation_ != nullptr) {
    animation_->OnHitGround.Unsubscribe(hit_token_);
    animation_->OnLanded.Unsubscribe(landed_token_);
  }
  hit_token_ = landed_token_ = 0;
  SequencerState::OnExit();
}

// Does by hand what the two animation events do, in the same order. Land comes last because it
// moves the flow out of this state.
void FallState::CheckSkipInput() {
  if (!IsActive()) return;
  if (!engine::Input::GetKeyUp(engine::KeyCode::Space) && engine::Input::GetTouchCount() == 0) return;
  if (animation_ != nullptr) {
    // Set before the landed callback, which leaves this state.
    animation_->ResetTrigger(BonusBoxAnimationController::IdleTrigger);
    animation_->SetTrigger(BonusBoxAnimationController::IdleTrigger);
  }
  StartRotation();
  Land();
}

// Runs once per fall: the flag lets the ground hit and a later skip share one tween instead of
// starting two on the same bone. The ground angle is read now, so the tween aims at the slope
// under the box at the hit, or at 0 without a callback.
void FallState::StartRotation() {
  if (animation_ == nullptr || rotating_) return;
  rotating_ = true;
  const float target = ground_angle_ ? ground_angle_() : 0.0f;
  // A local copy, so the tween's functions hold the controller and not this state, which may be
  // gone first.
  BonusBoxAnimationController* animation = animation_;
  const auto& settings = fall_config_ != nullptr ? fall_config_->rotationTweenSettings : foundation::TweenSettings{};
  // Keyed to the box's animation controller too, so it outlives this state until the box goes.
  engine::Tweens::To<float>([animation] { return animation->BoneRotation(); },
                            [animation](float value) { animation->SetBoneRotation(value); }, target,
                            settings.Duration())
      .SetAs(settings.Parameters())
      .SetTarget(animation_);
}

// The active check lets a fall land only once; a second call after the change to idle does
// nothing.
void FallState::Land() {
  if (!IsActive()) return;
  if (on_landed_) on_landed_();
}

// ---- idle

IdleState::IdleState(terrain::TerrainObjectStaticMotionController* motion, BonusBoxAnimationController* animation,
                     GroundAngleCallback groundAngle)
    : motion_(motion), animation_(animation), ground_angle_(std::move(groundAngle)) {}

// Keeps the pose from the fall until the first adjustment. On a 20 degree slope the bone rests at
// 20 and the box at 0; then the bone goes to 0 and the box to the angle measured at that moment.
void IdleState::OnEnter() {
  SequencerState::OnEnter();
  adjusted_once_ = false;
  if (motion_ == nullptr) return;
  adjusted_token_ = motion_->SubscribeOnPositionAutoAdjusted([this] {
    if (adjusted_once_) return;
    adjusted_once_ = true;
    // From now on the whole box tilts with the ground instead of its bone.
    engine::Tweens::KillTarget(animation_);
    if (animation_ != nullptr) {
      // The tween had to be stopped first, or it would write its own angle over this zero and tilt
      // the bone on top of the box.
      animation_->SetBoneRotation(0.0f);
      animation_->ForceUpdateAnimation();
    }
    motion_->SetAutoRotate(true);
    motion_->SetRotation(ground_angle_ ? ground_angle_() : 0.0f);
  });
}

void IdleState::OnExit() {
  if (motion_ != nullptr) motion_->UnsubscribeOnPositionAutoAdjusted(adjusted_token_);
  adjusted_token_ = 0;
  SequencerState::OnExit();
}

// ---- collect

CollectState::CollectState(terrain::TerrainObjectStaticMotionController* motion, BonusBoxAnimationController* animation,
                           BonusBoxSoundsPlayer* soundsPlayer, std::function<void()> onCollectedCallback)
    : motion_(motion), animation_(animation), sounds_(soundsPlayer), on_collected_(std::move(onCollectedCallback)) {}

void CollectState::OnEnter() {
  SequencerState::OnEnter();
  if (motion_ != nullptr) motion_->SetAutoRotate(false);
  if (sounds_ != nullptr) sounds_->Play(BonusBoxSoundsIds::Collect_Sound);
  // With nothing to animate, the callback runs inside this call, while the transition is still
  // being carried out.
  if (animation_ == nullptr) {
    if (on_collected_) on_collected_();
    return;
  }
  collected_token_ = animation_->OnCollected.Subscribe([this] {
    if (IsActive() && on_collected_) on_collected_();
  });
  // Started after subscribing, so an event raised at once is not missed.
  animation_->Collect();
}

void CollectState::OnExit() {
  if (animation_ != nullptr) animation_->OnCollected.Unsubscribe(collected_token_);
  collected_token_ = 0;
  SequencerState::OnExit();
}

// ---- flow

BonusBoxFlow::BonusBoxFlow(const std::string& id, terrain::TerrainObjectStaticMotionController* motion,
                           BonusBoxAnimationController* animation, const BonusBoxFallConfig* fallConfig,
                           BonusBoxSoundsPlayer* soundsPlayer, GroundAngleCallback groundAngle,
                           std::function<void()> onBoxLanded, std::function<void()> onCollect) {
  sequencer_ = std::make_shared<foundation::FlowSequencer>("weapon_crate_" + id);
  auto idle = std::make_shared<IdleState>(motion, animation, groundAngle);
  auto collect = std::make_shared<CollectState>(motion, animation, soundsPlayer, std::move(onCollect));
  // The sequencer holds the fall state, so that state's callback holds the sequencer weakly; a
  // strong pointer would close a ring that keeps both alive.
  std::weak_ptr<foundation::FlowSequencer> weak = sequencer_;
  fall_ = std::make_shared<FallState>(motion, animation, fallConfig, soundsPlayer, groundAngle,
                                      [onBoxLanded = std::move(onBoxLanded), weak] {
                                        if (onBoxLanded) onBoxLanded();
                                        if (auto sequencer = weak.lock()) sequencer->ExecuteTransition(Transitions::ToIdle);
                                      });
  sequencer_->RegisterState(idle, IdleStateAlias);
  sequencer_->RegisterState(fall_, FallStateAlias);
  sequencer_->RegisterState(collect, CollectStateAlias);
  fall_->MakeTransition(idle)->SetAlias(Transitions::ToIdle);
  fall_->MakeTransition(collect)->SetAlias(Transitions::ToCollect);
  idle->MakeTransition(collect)->SetAlias(Transitions::ToCollect);
  sequencer_->SetEntryState(fall_);
  sequencer_->Run();
}

BonusBoxFlow::~BonusBoxFlow() { Deinitialize(); }

void BonusBoxFlow::ExecuteTransition(const std::string& alias) {
  if (sequencer_) sequencer_->ExecuteTransition(alias);
}

void BonusBoxFlow::Update() {
  if (fall_ && fall_->IsActive()) fall_->CheckSkipInput();
}

void BonusBoxFlow::Deinitialize() {
  if (!sequencer_) return;
  // Taken out of the member first, so a nested call returns at the check above and
  // CurrentStateAlias is already empty while the sequencer stops.
  auto sequencer = std::move(sequencer_);
  sequencer->Stop();
  fall_.reset();
}

const std::string& BonusBoxFlow::CurrentStateAlias() const {
  static const std::string none;
  if (!sequencer_ || !sequencer_->GetCurrentState()) return none;
  return sequencer_->GetCurrentState()->GetStateAlias();
}

const std::string& BonusBoxFlow::Alias() const {
  static const std::string none;
  return sequencer_ ? sequencer_->GetAlias() : none;
}

}  // namespace quillmoor::level
