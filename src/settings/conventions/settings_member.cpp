/*
 * Turns an unset member or id into an ExternalSettingsException at the moment it is read.
 */
#include "settings/conventions/settings_member.h"

namespace quillmoor::settings {

void ThrowMemberNotSet(std::string_view member, std::string_view className) {
  throw ExternalSettingsException("Member '" + std::string(member) + "' was not set for " + std::string(className));
}

const std::string& IdSettingsRecord::Id() const {
  if (!id_) throw ExternalSettingsException("Invalid id");
  return *id_;
}

bool IdSettingsRecord::IsIdValid() const { return !Id().empty(); }

void IdSettingsRecord::ValidateId() const {
  // An unset id already throws inside Id(); this adds the empty id, with the same message.
  if (!IsIdValid()) throw ExternalSettingsException("Invalid id");
}

}  // namespace quillmoor::settings
