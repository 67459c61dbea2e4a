/*
 * Holds the state the preview kinds share: an alpha multiplier, the anchor's active flag and the
 * tween that raises the multiplier. Subclasses copy the multiplier into their colours, so a change
 * here reaches the view through UpdateTrajectory or HideCompletely. Initialize has to come before
 * Show or ShowForced, which do nothing until it has passed isVisible as true. After Deinitialize
 * there is no aim source, and CustomUpdate returns at once.
 */
#include "battle/vehicles/aiming/aim_trajectory.h"

#include "engine/scene/game_object.h"
#include "engine/tween/tween.h"
#include "foundation/effects/color_changer.h"

namespace quillmoor::vehicles {

BaseAimTrajectory::~BaseAimTrajectory() { KillTweens(); }

void BaseAimTrajectory::OnDestroy() { KillTweens(); }

// The fade's lambdas capture this, so it has to end before the preview does.
void BaseAimTrajectory::KillTweens() { engine::Tweens::Kill(static_cast<const void*>(this)); }

void BaseAimTrajectory::SetAnchorActive(bool active) const {
  if (const auto anchor = trajectory_anchor_.Lock()) anchor->SetActive(active);
}

void BaseAimTrajectory::Prepare() { HideSilently(); }

void BaseAimTrajectory::Initialize(const weapons::ITrajectoryPredictable* weapon, IAimSource* aimSource,
                                   bool isVisible) {
  selected_weapon_ = weapon;
  aim_source_ = aimSource;
  is_visible_ = isVisible;
  alpha_multiplier_ = 0.0f;
  anchor_hides_ = false;
  if (!is_visible_) HideSilently();
}

void BaseAimTrajectory::Deinitialize() {
  selected_weapon_ = nullptr;
  aim_source_ = nullptr;
  is_visible_ = false;
  HideSilently();
  // Raised last: listeners already find the weapon and aim source null and the preview hidden.
  OnDeinitialized.Invoke(this);
}

void BaseAimTrajectory::HideSilently() {
  KillTweens();
  // Zeroed before HideCompletely, which writes this value into the colours; the other way round
  // they would keep the old alpha.
  alpha_multiplier_ = 0.0f;
  HideCompletely();
  SetAnchorActive(false);
}

void BaseAimTrajectory::HideForced() {
  HideSilently();
  OnHiddenForced.Invoke(this);
}

void BaseAimTrajectory::ShowForced() {
  if (!is_visible_) return;
  KillTweens();
  alpha_multiplier_ = 1.0f;
  SetAnchorActive(true);
  OnShownForced.Invoke(this);
}

void BaseAimTrajectory::Show() {
  if (!is_visible_) return;
  KillTweens();
  alpha_multiplier_ = 0.0f;
  SetAnchorActive(true);
  auto fade = engine::Tweens::To<float>([this] { return alpha_multiplier_; },
                                        [this](float value) { alpha_multiplier_ = value; }, 1.0f, appear_duration_);
  // With the default 1 and 0.5 the multiplier stays 0 for one second and reaches 1 at 1.5 seconds.
  engine::Tweens::CreateSequence().AppendInterval(appear_delay_).Append(fade).SetId(static_cast<const void*>(this));
  OnShown.Invoke(this);
}

void BaseAimTrajectory::CustomUpdate(float deltaTime) {
  if (aim_source_ == nullptr) return;
  if (frame_step_ != nullptr)
    frame_step_(*this, deltaTime);
  else
    UpdateTrajectory(deltaTime);
  if (const auto& disabled = foundation::OverrideDevContentProperties::IsInGameAimDisabled()) [[unlikely]]
    ApplyAimOverride(*disabled);
}

void BaseAimTrajectory::ApplyAimOverride(bool disabled) {
  if (disabled)
    HideSilently();
  else
    ShowForced();
}

bool BaseAimTrajectory::IsHiddenByAnchor() const {
  if (alpha_multiplier_ != 0.0f) return false;
  const engine::GameObject* anchor = trajectory_anchor_.Get();
  // No anchor counts as not hidden, so such a preview keeps updating.
  return anchor != nullptr && !anchor->IsActiveInHierarchy();
}

bool BaseAimTrajectory::AskIsHiddenByAnchor(std::uint64_t structure) {
  anchor_hides_ = IsHiddenByAnchor();
  anchor_hides_at_ = structure;
  return anchor_hides_;
}

engine::Vector3 BaseAimTrajectory::WithAnchorZ(engine::Vector3 position) const {
  if (anchors_ != nullptr) position.z = anchors_->GetPositionZ(anchor_type_);
  return position;
}

}  // namespace quillmoor::vehicles
