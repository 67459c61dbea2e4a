/*
 * Looks a stage up by exact key and returns a pointer into the container's own map, without
 * copying.
 */
#include "settings/levels/common_level_configs_container.h"

namespace quillmoor::settings {

const CommonLevelConfig* CommonLevelConfigsContainer::TryGetLevelConfig(int stage) const {
  const auto& configs = LevelConfigs();
  const auto found = configs.find(stage);
  return found == configs.end() ? nullptr : &found->second;
}

}  // namespace quillmoor::settings
