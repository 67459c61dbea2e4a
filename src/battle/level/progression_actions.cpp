#include "battle/level/progression_actions.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace quillmoor::level {

int EnemyDamagedActionAggregator::GetExperienceBonus(const ExperienceConfig& config) const {
  // Zero health or a zero chunk would divide into infinity (or NaN) and turn into a huge or
  // undefined integer: such groups earn nothing.
  if (config.enemyHpChunkForBonus <= 0) return 0;
  std::vector<std::pair<float, float>> groups;  // initial hp -> damage sum, in first-seen order
  for (const auto& action : actions_) {
    auto found = std::find_if(groups.begin(), groups.end(),
                              [&action](const auto& group) { return group.first == action.InitialHp(); });
    if (found == groups.end()) {
      groups.emplace_back(action.InitialHp(), action.Damage());
    } else {
      found->second += action.Damage();
    }
  }
  int bonus = 0;
  for (const auto& [initialHp, sum] : groups) {
    if (!(initialHp > 0.0f) || !(sum > 0.0f)) continue;
    const float share = sum / initialHp / static_cast<float>(config.enemyHpChunkForBonus) * 100.0f;
    if (!std::isfinite(share)) continue;
    const int chunks = static_cast<int>(std::floor(share));
    bonus += chunks * config.enemyHpExperienceForChunk;
  }
  return bonus;
}

}  // namespace quillmoor::level
