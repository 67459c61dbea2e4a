/*
 * Checks static developer overrides of several kinds: plain values, flags that raise an event when
 * set, scroll parameters made on demand, and flags kept in an outside store. As the state is
 * static, the fixture resets it before and after a test and takes the store away at the end. An
 * in-memory store stands in for the saved flags.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "foundation/overrides/override_dev_content_properties.h"

namespace quillmoor::foundation {
namespace {

using Overrides = OverrideDevContentProperties;

class OverridesTest : public ::testing::Test {
 protected:
  void SetUp() override { Overrides::ResetForTests(); }
  void TearDown() override {
    Overrides::ResetForTests();
    // Drops the store a test installed, so that the next one starts with none; the saved flags
    // test relies on that for its first checks.
    Overrides::SetSavedFlags(nullptr);
  }
};

TEST_F(OverridesTest, StartsWithNothingSetAndTheThreeVisualSwitchesOn) {
  EXPECT_FALSE(Overrides::LeftTeamSize());
  EXPECT_FALSE(Overrides::FirstActingTeam());
  EXPECT_TRUE(Overrides::RightTankId().empty());
  EXPECT_EQ(Overrides::CurrentInventoryType(), vehicles::InventoryType::None);
  EXPECT_FALSE(Overrides::IsBattleEmulatorActive());
  EXPECT_TRUE(Overrides::EnableBackground());
  EXPECT_TRUE(Overrides::EnableTerrainAffectsVfx());
  EXPECT_TRUE(Overrides::EnableUiAffectsVfx());
  EXPECT_FALSE(Overrides::ShowPresetsInfo());
  EXPECT_EQ(Overrides::GetTankScaleData().TeamType, settings::TeamType::None);
}

TEST_F(OverridesTest, EachFlagSetterRaisesItsOwnEventEvenForTheSameValue) {
  int background = 0, terrain = 0, ui = 0, presets = 0;
  // The handlers capture local counters by reference while the events are static, so the tokens
  // are kept and the handlers removed before the test returns.
  const int a = Overrides::OnBackgroundStateChanged().Add([&] { ++background; });
  const int b = Overrides::OnTerrainAffectsVfxStateChanged().Add([&] { ++terrain; });
  const int c = Overrides::OnUiAffectsVfxStateChanged().Add([&] { ++ui; });
  const int d = Overrides::OnShowPresetsInfoStateChanged().Add([&] { ++presets; });
  Overrides::SetEnableBackground(true);  // already true
  Overrides::SetEnableBackground(false);
  Overrides::SetEnableTerrainAffectsVfx(false);
  Overrides::SetShowPresetsInfo(true);
  // Setting true over true counts as well as the change to false, which makes two. The untouched
  // switch stays at zero, so the events are not shared.
  EXPECT_EQ(background, 2);
  EXPECT_EQ(terrain, 1);
  EXPECT_EQ(ui, 0);
  EXPECT_EQ(presets, 1);
  EXPECT_FALSE(Overrides::EnableBackground());
  EXPECT_TRUE(Overrides::ShowPresetsInfo());
  Overrides::OnBackgroundStateChanged().Remove(a);
  Overrides::OnTerrainAffectsVfxStateChanged().Remove(b);
  Overrides::OnUiAffectsVfxStateChanged().Remove(c);
  Overrides::OnShowPresetsInfoStateChanged().Remove(d);
}

TEST_F(OverridesTest, TheScrollParamsAreMadeOnFirstReadAndAgainAfterAReset) {
  const auto first = Overrides::MainScreenScrollParams();
  // A changed value makes the reset visible: the second object must differ in identity and also
  // carry the default sensitivity again.
  first->ScrollSensitivity = 3.0f;
  EXPECT_EQ(Overrides::MainScreenScrollParams(), first);
  Overrides::ResetMainScreenScrollParams();
  const auto second = Overrides::MainScreenScrollParams();
  EXPECT_NE(second, first);
  EXPECT_FLOAT_EQ(second->ScrollSensitivity, ScrollParams{}.ScrollSensitivity);
}

// Keeps the flags in public fields, so a test can see what a setter wrote and can also change a
// value without going through the overrides.
class FakeSavedFlags final : public IDevOverrideSavedFlags {
 public:
  bool ads = false, fuel = false, friendly = false, fort = false, modes = false;
  // Three states: empty means no choice was made, which differs from a stored false.
  std::optional<bool> debug;
  bool IsAdsDisabled() const override { return ads; }
  void SetIsAdsDisabled(bool v) override { ads = v; }
  std::optional<bool> CanShowDebugTanks() const override { return debug; }
  void SetCanShowDebugTanks(std::optional<bool> v) override { debug = v; }
  bool IsUnlimitedFuel() const override { return fuel; }
  void SetIsUnlimitedFuel(bool v) override { fuel = v; }
  bool IsFriendlyFireEnabled() const override { return friendly; }
  void SetIsFriendlyFireEnabled(bool v) override { friendly = v; }
  bool IsCampaignFortLevelsOverride() const override { return fort; }
  void SetIsCampaignFortLevelsOverride(bool v) override { fort = v; }
  bool IsAllModesAvailable() const override { return modes; }
  void SetIsAllModesAvailable(bool v) override { modes = v; }
};

TEST_F(OverridesTest, SavedFlagsGoToTheStoreAndRefuseToBeSetWithoutOne) {
  // Without a store a read gives false or unset and does not fail; a write throws.
  EXPECT_FALSE(Overrides::IsAllModesAvailable());
  EXPECT_FALSE(Overrides::CanShowDebugTanks());
  EXPECT_THROW(Overrides::SetIsAllModesAvailable(true), std::logic_error) << "a set with no store would be lost";

  auto store = std::make_shared<FakeSavedFlags>();
  Overrides::SetSavedFlags(store);
  Overrides::SetIsAllModesAvailable(true);
  Overrides::SetIsUnlimitedFuel(true);
  Overrides::SetCanShowDebugTanks(false);
  EXPECT_TRUE(store->modes);
  EXPECT_TRUE(store->fuel);
  // Compared as a whole optional, because as a condition an optional that holds false is still
  // true.
  EXPECT_EQ(store->debug, std::optional<bool>(false));
  // Written straight to the store after it was installed; a value copied at installation would
  // still read false.
  store->friendly = true;
  EXPECT_TRUE(Overrides::IsFriendlyFireEnabled()) << "read at every access";
}

}  // namespace
}  // namespace quillmoor::foundation
