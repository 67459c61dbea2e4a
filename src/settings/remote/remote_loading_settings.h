#pragma once
// Where settings bundles come from: content/resources/RemoteLoadingSettings.json.
//   {"remoteBaseUrl": "https://host/path" (no trailing slash; empty: no endpoint),
//    "requestTimeoutSeconds": 15}

#include <string>

#include "framework/singletons/scriptable_singleton.h"

namespace quillmoor::settings {

class RemoteLoadingSettings : public framework::ScriptableSingleton<RemoteLoadingSettings> {
 public:
  std::string remoteBaseUrl;
  double requestTimeoutSeconds = 15.0;

  void FromJson(const nlohmann::json& data) override;
};

}  // namespace quillmoor::settings

QM_REGISTER_TYPE(quillmoor::settings::RemoteLoadingSettings, "Quillmoor.Settings", "RemoteLoadingSettings");
