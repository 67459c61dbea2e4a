/*
 * Checks that developer overrides set through static setters reach the saved preferences and read
 * back from there. The fixture puts its own store behind the static preferences for each test, and
 * the test installs the forwarding object before touching a flag.
 */
#include "game/startup/dev_override_saved_flags.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/storage/preferences_store.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/garage/garage_prefs.h"

namespace quillmoor::game {
namespace {

using framework::CustomPlayerPrefs;

class DevOverrideSavedFlagsTest : public ::testing::Test {
 protected:
  void SetUp() override { CustomPlayerPrefs::SetStore(&store_); }
  // The static preferences hold a bare pointer to store_, so it is cleared before the fixture is
  // destroyed.
  void TearDown() override { CustomPlayerPrefs::SetStore(nullptr); }
  engine::PreferencesStore store_;
};

TEST_F(DevOverrideSavedFlagsTest, TheDeveloperOverridesForwardTheirSavedFlagsToTheSavedState) {
  using Overrides = foundation::OverrideDevContentProperties;
  Overrides::SetSavedFlags(std::make_shared<DevOverrideSavedFlags>());
  // Spelled out in full, so a renamed key fails here.
  const std::string key = "quillmoor_2_override_dev_content__can_show_debug_tanks";
  Overrides::SetCanShowDebugTanks(true);
  EXPECT_TRUE(CustomPlayerPrefs::HasKey(key));
  EXPECT_EQ(Overrides::CanShowDebugTanks(), std::optional<bool>(true));
  // Unset is a state of its own: it must read back as nullopt, not as false.
  Overrides::SetCanShowDebugTanks(std::nullopt);
  EXPECT_FALSE(CustomPlayerPrefs::HasKey(key)) << "unset deletes the saved key";
  EXPECT_EQ(Overrides::CanShowDebugTanks(), std::nullopt);

  Overrides::SetIsFriendlyFireEnabled(true);
  EXPECT_TRUE(settings::WeaponPrefs().IsFriendlyFireEnabled()) << "the weapons read the same saved value";
  Overrides::SetIsFriendlyFireEnabled(false);
  EXPECT_FALSE(Overrides::IsFriendlyFireEnabled());
  // The forwarder is static and would outlive this test; the checks above are all EXPECTs, so a
  // failed one still reaches this reset.
  Overrides::SetSavedFlags(nullptr);
}

}  // namespace
}  // namespace quillmoor::game
