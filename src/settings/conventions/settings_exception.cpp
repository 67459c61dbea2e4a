/*
 * Builds the messages of settings failures; the two-argument form takes the id first but prints it
 * after the parameter name.
 */
#include "settings/conventions/settings_exception.h"

namespace quillmoor::settings {

ExternalSettingsException::ExternalSettingsException(const std::string& message) : std::runtime_error(message) {}

ExternalSettingsException::ExternalSettingsException(std::string_view id, std::string_view parameterName)
    : std::runtime_error("Parameter '" + std::string(parameterName) + "' not set to '" + std::string(id) + "'") {}

}  // namespace quillmoor::settings
