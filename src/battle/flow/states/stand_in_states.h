#pragma once
// States of the turn graphs whose real work is not built yet: they keep their place and aliases
// in the graph and close at once, so a battle of any mode runs through them.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "contracts/settings/enums.h"
#include "foundation/flow/flow_sequencer.h"
#include "foundation/flow/sequencer_state.h"

namespace quillmoor::level {

class ILevelInitData;

// The area's general flow error (the revival states throw it).
class LevelFlowException : public std::runtime_error {
 public:
  explicit LevelFlowException(const std::string& message) : std::runtime_error(message) {}
};

// A state that only closes.
class PassingState : public foundation::SequencerState {
 public:
  void OnEnter() override;
};

// "in_level_interstitial": asks the turn count (an advertisement would show every few turns);
// no advertisement is shown yet.
class InLevelInterstitialState final : public PassingState {
 public:
  void Initialize(std::function<int()> turnsCount) { turns_count_ = std::move(turnsCount); }
  int TurnsCount() const { return turns_count_ ? turns_count_() : 0; }

 private:
  std::function<int()> turns_count_;
};

// "weapon_selection" (random insanity): the weapons stay those of the line-up.
class RandomInsanityWeaponSelectionState final : public PassingState {
 public:
  void Initialize(std::shared_ptr<ILevelInitData> randomInsanityLevelInitData) {
    init_data_ = std::move(randomInsanityLevelInitData);
  }

 private:
  std::shared_ptr<ILevelInitData> init_data_;
};

}  // namespace quillmoor::level
