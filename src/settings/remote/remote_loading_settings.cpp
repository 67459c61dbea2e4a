/*
 * Reads the endpoint address and time-out from JSON: an absent address becomes empty, while an
 * absent time-out keeps the member's current value, initially 15.
 */
#include "settings/remote/remote_loading_settings.h"

#include "engine/core/content.h"

namespace quillmoor::settings {

void RemoteLoadingSettings::FromJson(const nlohmann::json& data) {
  remoteBaseUrl = data.value("remoteBaseUrl", std::string());
  requestTimeoutSeconds = data.value("requestTimeoutSeconds", requestTimeoutSeconds);
  // 0 asks for the network layer's default time-out.
  engine::CheckRange(requestTimeoutSeconds, engine::kNonNegative, "RemoteLoadingSettings.json", "requestTimeoutSeconds");
}

}  // namespace quillmoor::settings
