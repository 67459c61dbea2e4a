#pragma once
// The developer overrides' six saved flags, read and written through the running saved-state
// service, or straight through the saved store when it is not running (headless tools, tests).

#include "foundation/overrides/override_dev_content_properties.h"

namespace quillmoor::game {

class DevOverrideSavedFlags final : public foundation::IDevOverrideSavedFlags {
 public:
  bool IsAdsDisabled() const override;
  void SetIsAdsDisabled(bool value) override;
  std::optional<bool> CanShowDebugTanks() const override;
  void SetCanShowDebugTanks(std::optional<bool> value) override;
  bool IsUnlimitedFuel() const override;
  void SetIsUnlimitedFuel(bool value) override;
  bool IsFriendlyFireEnabled() const override;
  void SetIsFriendlyFireEnabled(bool value) override;
  bool IsCampaignFortLevelsOverride() const override;
  void SetIsCampaignFortLevelsOverride(bool value) override;
  bool IsAllModesAvailable() const override;
  void SetIsAllModesAvailable(bool value) override;
};

}  // namespace quillmoor::game
