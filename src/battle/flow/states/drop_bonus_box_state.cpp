#include "battle/flow/states/drop_bonus_box_state.h"

#include <algorithm>

#include "battle/flow/boxes/bonus_box.h"
#include "battle/flow/boxes/bonus_box_manager.h"
#include "engine/tween/tween.h"

namespace quillmoor::level {

void DropBonusBoxState::Initialize(IBonusBoxEvents* bonusBoxEvents, BonusBoxManager* bonusBoxManager,
                                   ITurnCamera* cameraController) {
  bonus_box_events_ = bonusBoxEvents;
  bonus_box_manager_ = bonusBoxManager;
  camera_ = cameraController;
}

void DropBonusBoxState::OnEnter() {
  SequencerState::OnEnter();
  closing_ = false;
  bonus_boxes_data_.reset();
  if (bonus_box_manager_) bonus_boxes_data_ = bonus_box_manager_->TryCreateBonusBoxes();
  // Without a hub nobody would report the boxes' landing: the state does not wait then.
  if (!bonus_boxes_data_ || bonus_boxes_data_->empty() || !bonus_box_events_) {
    closing_ = true;
    CloseState();
    return;
  }
  landed_token_ = bonus_box_events_->SubscribeOnBonusBoxLanded([this](BonusBox& box) { Remove(box.Data()); });
  destroyed_token_ =
      bonus_box_events_->SubscribeOnBonusBoxDestroyed([this](const BonusBoxDataPtr& data) { Remove(data); });
  if (camera_) {
    camera_activated_ = true;
    camera_->ActivateCamera(InGameCameraType::Bonus_Box);
    FollowBoxes();
    // A box object that starts after its request has no bone yet: follow again a frame later.
    if (!bonus_boxes_data_->back() || !bonus_boxes_data_->back()->BoxTransform())
      engine::Tweens::DelayedCall(0.0, [this] { FollowBoxes(); }, false).SetId(static_cast<const void*>(this));
  }
}

void DropBonusBoxState::FollowBoxes() {
  if (!camera_ || !bonus_boxes_data_) return;
  // Each call replaces the target, so the camera ends on the last box of the drop.
  for (const auto& data : *bonus_boxes_data_) {
    if (data) camera_->SetVirtualCameraFollowTarget(InGameCameraType::Bonus_Box, data->BoxTransform());
  }
}

void DropBonusBoxState::Remove(const BonusBoxDataPtr& data) {
  if (!IsActive() || closing_ || !bonus_boxes_data_) return;
  auto& list = *bonus_boxes_data_;
  auto found = std::find(list.begin(), list.end(), data);
  if (found == list.end()) return;
  list.erase(found);
  if (list.empty()) {
    closing_ = true;
    CloseState();
  }
}

void DropBonusBoxState::OnExit() {
  engine::Tweens::Kill(static_cast<const void*>(this));
  // A turn without boxes leaves the camera alone.
  if (camera_ && camera_activated_) {
    camera_->ResetCamera(InGameCameraType::Bonus_Box);
    camera_->SetVirtualCameraFollowTarget(InGameCameraType::Bonus_Box, nullptr);
  }
  camera_activated_ = false;
  if (bonus_box_events_) {
    if (landed_token_) bonus_box_events_->UnsubscribeOnBonusBoxLanded(*landed_token_);
    if (destroyed_token_) bonus_box_events_->UnsubscribeOnBonusBoxDestroyed(*destroyed_token_);
  }
  landed_token_.reset();
  destroyed_token_.reset();
  bonus_boxes_data_.reset();
  SequencerState::OnExit();
}

}  // namespace quillmoor::level
