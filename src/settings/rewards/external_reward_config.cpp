/*
 * Treats a reward's id as optional: unset reads as an empty text, and unset and empty both fail
 * validation.
 */
#include "settings/rewards/external_reward_config.h"

namespace quillmoor::settings {

const std::string& ExternalRewardConfig::Id() const {
  // Static because a reference to it is returned.
  static const std::string empty;
  return id_ ? *id_ : empty;
}

bool ExternalRewardConfig::IsIdValid() const { return id_ && !id_->empty(); }

void ExternalRewardConfig::ValidateId() const {
  if (!IsIdValid()) throw ExternalSettingsException("Invalid id " + Id());
}

}  // namespace quillmoor::settings
