#pragma once
// The battle's deeds that earn experience, and the enemy-damage bonus of a battle's hits.

#include <vector>

#include "contracts/meta/progression_actions.h"

namespace quillmoor::level {

using meta::ExperienceConfig;

// A destroyed animal (IsAnimal) or static prop.
class DeconstructionProgressionAction final : public meta::IProgressionAction, public meta::IExperienceBonusProvider {
 public:
  explicit DeconstructionProgressionAction(bool isAnimal) : is_animal_(isAnimal) {}
  bool IsAnimal() const noexcept { return is_animal_; }
  int GetExperienceBonus(const ExperienceConfig& config) const override {
    return is_animal_ ? config.deconstructionAnimalBonus : config.deconstructionInanimateBonus;
  }

 private:
  bool is_animal_;
};

class PerfectShotProgressionAction final : public meta::IProgressionAction, public meta::IExperienceBonusProvider {
 public:
  int GetExperienceBonus(const ExperienceConfig& config) const override { return config.perfectShotBonus; }
};

// One hit on the opposing vehicle: its clamped damage and the opponent's maximum health at the
// start of the turn.
class EnemyDamagedAction final : public meta::IProgressionAction {
 public:
  EnemyDamagedAction(float damage, float initialHp) : damage_(damage), initial_hp_(initialHp) {}
  float Damage() const noexcept { return damage_; }
  float InitialHp() const noexcept { return initial_hp_; }

 private:
  float damage_;
  float initial_hp_;
};

// The hits grouped by the opponent's maximum health; each full chunk (a percent share of that
// health) of damage in a group earns enemyHpExperienceForChunk. A group of no health, or a
// chunk of 0 %, earns nothing.
class EnemyDamagedActionAggregator final : public meta::IExperienceBonusProvider {
 public:
  void AddAction(const EnemyDamagedAction& action) { actions_.push_back(action); }
  const std::vector<EnemyDamagedAction>& Actions() const noexcept { return actions_; }
  int GetExperienceBonus(const ExperienceConfig& config) const override;

 private:
  std::vector<EnemyDamagedAction> actions_;
};

}  // namespace quillmoor::level
