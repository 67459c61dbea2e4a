#pragma once
// What a battle reports to the experience bonus service: a marker per notable deed, and the
// experience settings the bonuses are read from.

namespace quillmoor::meta {

// The values of the battle experience settings that a deed's bonus is read from; the defaults are
// those of a new settings file.
struct ExperienceConfig {
  int winBonus = 50;
  int loseBonus = 10;
  int perfectShotBonus = 10;
  int enemyHpChunkForBonus = 10;  // percent of an opponent's maximum health that makes one chunk
  int enemyHpExperienceForChunk = 1;
  int deconstructionAnimalBonus = 2;
  int deconstructionInanimateBonus = 1;
  int deconstructionBonusLimit = 10;
};

// A deed that earns battle experience.
class IProgressionAction {
 public:
  virtual ~IProgressionAction() = default;
};

// A deed (or a collection of them) whose bonus follows from the settings alone.
class IExperienceBonusProvider {
 public:
  virtual ~IExperienceBonusProvider() = default;
  virtual int GetExperienceBonus(const ExperienceConfig& config) const = 0;
};

}  // namespace quillmoor::meta
