#pragma once
// "drop_bonus_box": the turn's supply drop. The box camera follows the last box of the drop; the
// state closes once every box of it has landed or is gone, at once when none drops.

#include <optional>
#include <vector>

#include "battle/flow/states/turn_camera.h"
#include "battle/level/bonus_box_events.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::level {

class BonusBoxManager;

class DropBonusBoxState final : public foundation::SequencerState {
 public:
  void Initialize(IBonusBoxEvents* bonusBoxEvents, BonusBoxManager* bonusBoxManager, ITurnCamera* cameraController);
  void OnEnter() override;
  void OnExit() override;

  // The boxes of this drop still in the air; none outside the state.
  const std::optional<std::vector<BonusBoxDataPtr>>& BonusBoxesData() const noexcept { return bonus_boxes_data_; }

 private:
  void FollowBoxes();
  void Remove(const BonusBoxDataPtr& data);

  IBonusBoxEvents* bonus_box_events_ = nullptr;
  BonusBoxManager* bonus_box_manager_ = nullptr;
  ITurnCamera* camera_ = nullptr;
  std::optional<std::vector<BonusBoxDataPtr>> bonus_boxes_data_;
  std::optional<int> landed_token_;
  std::optional<int> destroyed_token_;
  bool camera_activated_ = false;
  bool closing_ = false;
};

}  // namespace quillmoor::level
