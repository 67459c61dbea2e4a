#include "settings/remote/remote_loading_settings.h"

namespace quillmoor::settings {

void RemoteLoadingSettings::FromJson(const nlohmann::json& data) {
  remoteBaseUrl = data.value("remoteBaseUrl", std::string());
  requestTimeoutSeconds = data.value("requestTimeoutSeconds", requestTimeoutSeconds);
}

}  // namespace quillmoor::settings
