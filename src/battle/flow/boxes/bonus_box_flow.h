#pragma once
// A box's small state flow: "fall_state" until it lands, "idle_state" while it waits on the ground
// (tilting with the ground once the ground under it changes), "collect_state" while it animates
// away after a tank took it. Transitions "to_idle" (fall -> idle) and "to_collect" (fall or idle
// -> collect) are fired by name. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "battle/flow/boxes/bonus_box_parts.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::foundation {
class FlowSequencer;
}
namespace quillmoor::terrain {
class TerrainObjectStaticMotionController;
class IMotionResolver;
}  // namespace quillmoor::terrain

namespace quillmoor::level {

// The ground angle at the box's place, in degrees.
using GroundAngleCallback = std::function<float()>;

class FallState final : public foundation::SequencerState {
 public:
  FallState(terrain::TerrainObjectStaticMotionController* motion, BonusBoxAnimationController* animation,
            const BonusBoxFallConfig* fallConfig, BonusBoxSoundsPlayer* soundsPlayer, GroundAngleCallback groundAngle,
            std::function<void()> onLandedCallback);
  FallState() = default;
  ~FallState() override;

  void OnEnter() override;
  void OnExit() override;
  // Once a frame while falling: Space released this frame or any finger down lands the box at once.
  void CheckSkipInput();

 private:
  void StartRotation();
  void Land();

  terrain::TerrainObjectStaticMotionController* motion_ = nullptr;
  BonusBoxAnimationController* animation_ = nullptr;
  const BonusBoxFallConfig* fall_config_ = nullptr;
  BonusBoxSoundsPlayer* sounds_ = nullptr;
  GroundAngleCallback ground_angle_;
  std::function<void()> on_landed_;
  int hit_token_ = 0;
  int landed_token_ = 0;
  bool rotating_ = false;
};

class IdleState final : public foundation::SequencerState {
 public:
  IdleState(terrain::TerrainObjectStaticMotionController* motion, BonusBoxAnimationController* animation,
            GroundAngleCallback groundAngle);
  IdleState() = default;
  void OnEnter() override;
  void OnExit() override;

 private:
  terrain::TerrainObjectStaticMotionController* motion_ = nullptr;
  BonusBoxAnimationController* animation_ = nullptr;
  GroundAngleCallback ground_angle_;
  int adjusted_token_ = 0;
  bool adjusted_once_ = false;
};

class CollectState final : public foundation::SequencerState {
 public:
  CollectState(terrain::TerrainObjectStaticMotionController* motion, BonusBoxAnimationController* animation,
               BonusBoxSoundsPlayer* soundsPlayer, std::function<void()> onCollectedCallback);
  CollectState() = default;
  void OnEnter() override;
  void OnExit() override;

 private:
  terrain::TerrainObjectStaticMotionController* motion_ = nullptr;
  BonusBoxAnimationController* animation_ = nullptr;
  BonusBoxSoundsPlayer* sounds_ = nullptr;
  std::function<void()> on_collected_;
  int collected_token_ = 0;
};

class BonusBoxFlow {
 public:
  struct Transitions {
    static constexpr const char* ToIdle = "to_idle";
    static constexpr const char* ToCollect = "to_collect";
  };
  static constexpr const char* FallStateAlias = "fall_state";
  static constexpr const char* IdleStateAlias = "idle_state";
  static constexpr const char* CollectStateAlias = "collect_state";

  // Runs at once, in "fall_state". `onBoxLanded` is called before the flow moves to idle.
  BonusBoxFlow(const std::string& id, terrain::TerrainObjectStaticMotionController* motion,
               BonusBoxAnimationController* animation, const BonusBoxFallConfig* fallConfig,
               BonusBoxSoundsPlayer* soundsPlayer, GroundAngleCallback groundAngle, std::function<void()> onBoxLanded,
               std::function<void()> onCollect);
  ~BonusBoxFlow();
  BonusBoxFlow(const BonusBoxFlow&) = delete;
  BonusBoxFlow& operator=(const BonusBoxFlow&) = delete;

  void ExecuteTransition(const std::string& alias);
  // The per-frame part of the current state.
  void Update();
  void Deinitialize();
  // Empty once stopped.
  const std::string& CurrentStateAlias() const;
  const std::string& Alias() const;

 private:
  std::shared_ptr<foundation::FlowSequencer> sequencer_;
  std::shared_ptr<FallState> fall_;
};

}  // namespace quillmoor::level
