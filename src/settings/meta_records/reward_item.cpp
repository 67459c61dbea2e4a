/*
 * Reads a reward item's optional id as plain text and rejects an absent or empty one.
 */
#include "settings/meta_records/reward_item.h"

namespace quillmoor::settings {

const std::string& RewardItem::Id() const {
  // Static, because the returned reference must outlive the call.
  static const std::string empty;
  return ProbabilityIdJson ? *ProbabilityIdJson : empty;
}

void RewardItem::ValidateId() const {
  if (!IsIdValid()) throw settings::ExternalSettingsException("Invalid id");
}

}  // namespace quillmoor::settings
