/*
 * Keeps the registered deeds in arrival order and counts the perfect shots as they come in, until
 * a reset clears the list and both numbers together.
 */
#include "meta/experience/experience_bonus_service.h"

#include "battle/level/progression_actions.h"
#include "engine/core/log.h"

namespace quillmoor::meta {

void ExperienceBonusService::RegisterLevelAction(std::shared_ptr<const IProgressionAction> action) {
  if (!action) {
    engine::LogWarning("Experience bonus service: a null level action was refused");
    return;
  }
  // The kind is read before the move below empties `action`.
  if (dynamic_cast<const level::PerfectShotProgressionAction*>(action.get()) != nullptr) ++perfect_shots_counter_;
  actions_.push_back(std::move(action));
}

void ExperienceBonusService::ResetLevelExperienceBonus() {
  actions_.clear();
  perfect_shots_counter_ = 0;
  current_level_experience_bonus_ = 0;
}

}  // namespace quillmoor::meta
