// A vehicle's reaction to the level's turn start: the acting vehicle's player feels it, the others
// fall silent, each as its presentation settings allow, and only while the vehicle is initialized.

#include <gtest/gtest.h>

#include "team_test_support.h"

namespace quillmoor::teams::testing {
namespace {

using TurnStartTest = TeamTest;

// Both vehicles of a case share one presentation, so each switch is checked on both sides of the
// turn: turning haptics off empties only the acting vehicle's list, and turning affect sound off
// empties only the other's.
TEST_F(TurnStartTest, TheActingVehicleVibratesAndTheOthersStopTheirSoundsAsTheirSettingsAllow) {
  using Calls = std::vector<std::string>;
  struct Case {
    const char* name;
    vehicles::VehiclePresentationSettings presentation;
    Calls acting;
    Calls other;
  };
  // The lists are compared element by element, so the movement sound has to stop before the damage
  // sound.
  const Calls stopped{"stop:movement", "stop:damage"};
  const Case cases[] = {
      {"everything enabled", {}, {"haptic:tank_player_start_turn"}, stopped},
      {"no haptics", {.IsHapticsEnabled = false}, {}, stopped},
      {"no affect sound", {.IsAffectSoundEnabled = false}, {"haptic:tank_player_start_turn"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto acting = MakeReadyEntity("acting", settings::TeamType::Left, 0, {.x = -5.0f, .presentation = c.presentation});
    auto other = MakeReadyEntity("other", settings::TeamType::Right, 0, {.x = 5.0f, .presentation = c.presentation});
    // Whatever setup recorded is dropped here, so the lists below hold only what the turn start
    // caused.
    Feedback(*acting).calls.clear();
    Feedback(*other).calls.clear();
    flow_.StartTurn(*acting);
    EXPECT_EQ(Feedback(*acting).calls, c.acting);
    EXPECT_EQ(Feedback(*other).calls, c.other);
    // The fixture keeps every entity until TearDown, so without this the vehicles of one case
    // would still be listening during the next.
    acting->Deinitialize();
    other->Deinitialize();
  }
}

TEST_F(TurnStartTest, ADeinitializedVehicleNoLongerListens) {
  auto acting = MakeReadyEntity("acting", settings::TeamType::Left, 0);
  const std::size_t listeners = flow_.OnTurnStartedCount();
  acting->Deinitialize();
  EXPECT_EQ(flow_.OnTurnStartedCount(), listeners - 1);
  // Cleared after Deinitialize, so calls recorded while tearing down are not mistaken for a
  // reaction to the turn.
  Feedback(*acting).calls.clear();
  flow_.StartTurn(*acting);
  EXPECT_TRUE(Feedback(*acting).calls.empty());
}

}  // namespace
}  // namespace quillmoor::teams::testing
