/*
 * Parses small JSON texts into the bonus box containers and checks what the getters, spawn
 * positions and errors give back. Missing members are allowed while parsing and fail when they are
 * read, whereas bad types, wrong value kinds and values out of range fail the parse itself. The
 * position tests share a fixture with fixed tank and border positions plus an offset helper that
 * remembers the last draw per config, so the order of draws matters there. The last tests load the
 * built-in settings and compare the range errors word for word.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/core/random.h"
#include "foundation/random/random_utility.h"
#include "settings/bonus_boxes/bonus_box_settings_containers.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

// Passes only if the action throws E with exactly this text. A missing exception is recorded as a
// failure, and an exception of another type is not caught, so it fails the calling test.
template <class E = ExternalSettingsException>
void ExpectMessage(const std::function<void()>& action, const std::string& message) {
  try {
    action();
    ADD_FAILURE() << "expected: " << message;
  } catch (const E& e) {
    EXPECT_EQ(std::string(e.what()), message);
  }
}

// Wraps comma-separated elements in a SpawnConfigs array, so a test writes only the elements.
// Parse errors come out of this call, before any config is read.
std::shared_ptr<BonusBoxSpawnSettingsContainer> Spawn(const std::string& configs) {
  return DeserializeSettings<BonusBoxSpawnSettingsContainer>(R"({"SpawnConfigs":[)" + configs + "]}");
}

TEST(BonusBoxGeneralSettingsTest, TurnWeightListsAreBuiltOnceInTurnOrder) {
  auto settings = DeserializeSettings<BonusBoxGeneralSettingsContainer>(
      R"({"FirstDropTurnWeights":{"2":1,"3":3},"NextDropTurnWeights":{"10":2,"4":-1}})");
  const auto& first = settings->GetFirstDropTurnWeights();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].Value(), 2);
  EXPECT_EQ(first[0].Weight(), 1.0f);
  EXPECT_EQ(first[1].Value(), 3);
  EXPECT_EQ(first[1].Weight(), 3.0f);
  // The same address on the second call shows that the list is kept after the first build and not
  // made anew.
  EXPECT_EQ(&settings->GetFirstDropTurnWeights(), &first);

  const auto& next = settings->GetNextDropTurnWeights();
  ASSERT_EQ(next.size(), 2u);
  // The text lists "10" before "4", and sorting the keys as text would keep that order. Getting 4
  // first shows that they are sorted as numbers.
  EXPECT_EQ(next[0].Value(), 4);
  EXPECT_EQ(next[0].Weight(), 0.0f);  // negative weight kept as 0
  EXPECT_EQ(next[1].Value(), 10);
}

TEST(BonusBoxGeneralSettingsTest, MissingMembersUseTheirMessageNames) {
  // An empty object parses without error; each getter then reports its own unset member.
  auto settings = DeserializeSettings<BonusBoxGeneralSettingsContainer>("{}");
  // The expected names are written out because they don't always match the getter: the two weight
  // lists are reported with a "Json" ending.
  const std::pair<std::function<void()>, std::string> cases[] = {
      {[&] { settings->GetFirstDropTurnWeights(); }, "FirstDropTurnWeightsJson"},
      {[&] { settings->GetNextDropTurnWeights(); }, "NextDropTurnWeightsJson"},
      {[&] { settings->BoxWeaponsDropWeight(); }, "BoxWeaponsDropWeight"},
      {[&] { settings->BoxHealsDropWeight(); }, "BoxHealsDropWeight"},
      {[&] { settings->BoxResourcesDropWeight(); }, "BoxResourcesDropWeight"},
      {[&] { settings->BoxRandomDropWeight(); }, "BoxRandomDropWeight"},
      {[&] { settings->BoxDamageAllTanksDropWeight(); }, "BoxDamageAllTanksDropWeight"},
      {[&] { settings->BoxDamageNearestTankDropWeight(); }, "BoxDamageNearestTankDropWeight"},
      {[&] { settings->MaxSpawnedBoxesCount(); }, "MaxSpawnedBoxesCount"},
      {[&] { settings->SimultaneousSpawnBoxesMaxCount(); }, "SimultaneousSpawnBoxesMaxCount"},
      {[&] { settings->MaxSlopeAngle(); }, "MaxSlopeAngle"},
      {[&] { settings->SpawnBlockExtentsX(); }, "SpawnBlockExtentsX"},
  };
  for (const auto& [read, member] : cases) {
    ExpectMessage(read, "Member '" + member + "' was not set for BonusBoxGeneralSettingsContainer");
  }
  // A failed build keeps nothing: the next call fails again.
  ExpectMessage([&] { settings->GetFirstDropTurnWeights(); },
                "Member 'FirstDropTurnWeightsJson' was not set for BonusBoxGeneralSettingsContainer");
}

TEST(BonusBoxSpawnConverterTest, TypePicksTheConfigClass) {
  auto container = Spawn(R"({"Type":"BetweenTanksTargetActing","Weight":2},
                            {"Type":"BetweenTanksTargetOpponent","TargetActingTank":true},
                            {"Type":"BetweenTankAndEdge","Weight":1.5,"Unknown":3})");
  // Three type texts lead to two classes: both "BetweenTanks" texts give BetweenTanksSpawnConfig.
  // The second element has no weight and the third has an unknown key, and neither stops the
  // parse.
  const auto& configs = container->AllConfigs();
  ASSERT_EQ(configs.size(), 3u);
  EXPECT_EQ(configs[0]->TypeName(), "BetweenTanksSpawnConfig");
  EXPECT_EQ(configs[0]->Weight(), 2.0f);
  auto* opponent = dynamic_cast<const BetweenTanksSpawnConfig*>(configs[1].get());
  ASSERT_NE(opponent, nullptr);
  EXPECT_TRUE(opponent->TargetActingTank());  // the type text does not decide it
  EXPECT_EQ(configs[2]->TypeName(), "BonusBoxNearEdgeSpawnConfig");
  EXPECT_EQ(configs[2]->Weight(), 1.5f);
  EXPECT_EQ(BonusBoxSpawnConfigTypes::AllConstantValues().size(), 3u);
}

TEST(BonusBoxSpawnConverterTest, BadElementsFailTheText) {
  // Type texts are case-sensitive, so a small first letter makes the type unknown.
  ExpectMessage([] { Spawn(R"({"Type":"betweenTankAndEdge"})"); },
                "Unknown bonus box setting type 'betweenTankAndEdge'");
  ExpectMessage([] { Spawn(R"({"Weight":1})"); }, "Passed bonus box spawn config is null or has no type set");
  ExpectMessage([] { Spawn("null"); }, "Passed bonus box spawn config is null or has no type set");
  // The type is fine here but the weight is text, which gives the JSON exception instead of the
  // settings one.
  EXPECT_THROW(Spawn(R"({"Type":"BetweenTankAndEdge","Weight":"heavy"})"), SettingsJsonException);
  // Spawn configs can be read but not written: the converter refuses to write even a plain config.
  EXPECT_THROW(BonusBoxSpawnSettingsConverter::WriteJson(BonusBoxOnTankSpawnConfig{}), std::logic_error);
  // A text without SpawnConfigs still parses; the error comes at the read and uses the getter's
  // name, not the JSON key.
  ExpectMessage([] { DeserializeSettings<BonusBoxSpawnSettingsContainer>("{}")->AllConfigs(); },
                "Member 'AllConfigs' was not set for BonusBoxSpawnSettingsContainer");
}

TEST(BonusBoxSpawnConfigTest, UnsetMembersNameTheConfigClass) {
  auto container = Spawn(R"({"Type":"BetweenTanksTargetActing"},{"Type":"BetweenTankAndEdge"})");
  // The references point into configs owned by the container, so it has to stay alive for the
  // whole test. A wrong class would throw std::bad_cast here.
  const auto& between = dynamic_cast<const BetweenTanksSpawnConfig&>(*container->AllConfigs()[0]);
  const auto& edge = dynamic_cast<const BonusBoxNearEdgeSpawnConfig&>(*container->AllConfigs()[1]);
  // Weight is common to all the configs, yet the message must name the concrete class, as the edge
  // and on-tank checks below also require.
  ExpectMessage([&] { between.Weight(); }, "Member 'Weight' was not set for BetweenTanksSpawnConfig");
  ExpectMessage([&] { between.TargetTankRandomOffsetMin(); },
                "Member 'TargetTankRandomOffsetMin' was not set for BetweenTanksSpawnConfig");
  ExpectMessage([&] { between.TargetTankRandomOffsetMax(); },
                "Member 'TargetTankRandomOffsetMax' was not set for BetweenTanksSpawnConfig");
  ExpectMessage([&] { between.MinDistanceBetween(); },
                "Member 'MinDistanceBetweenJson' was not set for BetweenTanksSpawnConfig");
  ExpectMessage([&] { between.TargetActingTank(); },
                "Member 'TargetActingTank' was not set for BetweenTanksSpawnConfig");
  ExpectMessage([&] { edge.MinDistanceBetween(); },
                "Member 'MinDistanceBetweenJson' was not set for BonusBoxNearEdgeSpawnConfig");
  ExpectMessage([] { BonusBoxOnTankSpawnConfig{}.Weight(); },
                "Member 'Weight' was not set for BonusBoxOnTankSpawnConfig");
}

// The acting tank spans x 10 to 14 and the opponent 60 to 64, between borders at 0 and 100, so the
// gap between the tanks is 60 - 14 = 46. The four points have different y values, so the y of a
// result tells which point it was measured from.
class SpawnPositionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed makes the random offsets the same on each run.
    engine::Random::Seed(42);
    data.ActingTankMinPosition = {10.0f, 1.0f};
    data.ActingTankMaxPosition = {14.0f, 2.0f};
    data.OpponentTankMinPosition = {60.0f, 3.0f};
    data.OpponentTankMaxPosition = {64.0f, 4.0f};
    data.LeftBorderPositionX = 0.0f;
    data.RightBorderPositionX = 100.0f;
    // A raw pointer to the member below: the position data and the test read and write the same
    // remembered offsets.
    data.TankOffsetHelper = &helper;
  }

  // Returns the first config as a shared pointer, which keeps it alive after the temporary
  // container is gone.
  static std::shared_ptr<BonusBoxBaseSpawnConfig> Config(const std::string& json) {
    return Spawn(json)->AllConfigs().front();
  }

  BonusBoxTargetTankOffsetHelper helper;
  BonusBoxSpawnHelperData data;
};

TEST_F(SpawnPositionTest, BetweenTanksMeasuresFromTheChosenTank) {
  // Equal minimum and maximum offsets take the randomness out, so the positions can be compared
  // exactly. The type text names the opponent, but TargetActingTank is what counts.
  auto acting = Config(R"({"Type":"BetweenTanksTargetOpponent","Weight":1,"TargetTankRandomOffsetMin":5,
                          "TargetTankRandomOffsetMax":5,"MinDistanceBetween":46,"TargetActingTank":true})");
  EXPECT_TRUE(acting->TestAvailability(data));  // gap 46
  // From the acting tank's maximum point (14, 2) toward the opponent: 14 + 5 = 19.
  EXPECT_EQ(acting->GetTargetPosition(data), (engine::Vector2{19.0f, 2.0f}));

  auto opponent = Config(R"({"Type":"BetweenTanksTargetActing","Weight":1,"TargetTankRandomOffsetMin":5,
                            "TargetTankRandomOffsetMax":5,"MinDistanceBetween":47,"TargetActingTank":false})");
  // The gap of 46 is below the required 47. The position is still worked out without an
  // availability check: from the opponent's minimum point (60, 3), 60 - 5 = 55.
  EXPECT_FALSE(opponent->TestAvailability(data));
  EXPECT_EQ(opponent->GetTargetPosition(data), (engine::Vector2{55.0f, 3.0f}));

  // Opponent on the left: the direction turns round.
  std::swap(data.ActingTankMinPosition, data.OpponentTankMinPosition);
  std::swap(data.ActingTankMaxPosition, data.OpponentTankMaxPosition);
  // The acting tank's maximum point is now (64, 4) and the opponent lies to the left, so 64 - 5 =
  // 59. The measuring point stays the maximum one; only the sign of the offset changes.
  EXPECT_EQ(acting->GetTargetPosition(data), (engine::Vector2{59.0f, 4.0f}));
}

TEST_F(SpawnPositionTest, FarOffsetIsFollowedByANearerOne) {
  auto config = Config(R"({"Type":"BetweenTanksTargetActing","Weight":1,"TargetTankRandomOffsetMin":5,
                          "TargetTankRandomOffsetMax":40,"MinDistanceBetween":1,"TargetActingTank":true})");
  float offset = 0.0f;
  // Nothing is remembered for a config before its first draw, and that is reported as false, not
  // as an error.
  EXPECT_FALSE(helper.TryGetOffset(config.get(), offset));
  for (int i = 0; i < 200; ++i) {
    float last = 0.0f;
    // Read before the draw, because GetTargetPosition replaces the remembered offset with the new
    // one.
    const bool remembered = helper.TryGetOffset(config.get(), last);
    const float drawn = config->GetTargetPosition(data).x - data.ActingTankMaxPosition.x;
    ASSERT_TRUE(helper.TryGetOffset(config.get(), offset));
    // The drawn value comes from subtracting 14 from a position, so it may differ from the stored
    // offset by rounding.
    EXPECT_FLOAT_EQ(offset, drawn);
    EXPECT_GE(drawn, 5.0f);
    // After an offset above 30 the next one may be at most 25; otherwise the full maximum of 40
    // applies. For example, a draw of 33 limits the next to 5 to 25, and after a draw of 12 the
    // range is 5 to 40 again.
    EXPECT_LE(drawn, remembered && last > 30.0f ? 25.0f : 40.0f) << "after " << last;
  }
  helper.Add(config.get(), 35.0f);
  for (int i = 0; i < 50; ++i) {
    // Put back on every pass, since the draw overwrites it; this way each of the 50 draws follows
    // a far offset of 35.
    helper.Add(config.get(), 35.0f);
    const float drawn = config->GetTargetPosition(data).x - data.ActingTankMaxPosition.x;
    EXPECT_GE(drawn, 5.0f);
    EXPECT_LE(drawn, 25.0f);
  }
}

TEST_F(SpawnPositionTest, MinimumAboveTheCapDrawsBetweenCapAndMinimum) {
  // After an offset of 35 the cap of 25 applies, but the minimum is 28. The two limits then swap
  // roles and the draw falls between 25 and 28, leaving the maximum of 40 out of play.
  auto config = Config(R"({"Type":"BetweenTankAndEdge","Weight":1,"TargetTankRandomOffsetMin":28,
                          "TargetTankRandomOffsetMax":40,"MinDistanceBetween":1})");
  for (int i = 0; i < 50; ++i) {
    helper.Add(config.get(), 35.0f);
    const float drawn = config->GetTargetPosition(data).x - data.ActingTankMinPosition.x;
    // The left border is nearer, so the box lies to the left of the tank and the difference is
    // negative; only its size is checked.
    EXPECT_GE(std::fabs(drawn), 25.0f);
    EXPECT_LE(std::fabs(drawn), 28.0f);
  }
}

TEST_F(SpawnPositionTest, NearEdgeGoesTowardTheNearerBorder) {
  auto config = Config(R"({"Type":"BetweenTankAndEdge","Weight":1,"TargetTankRandomOffsetMin":4,
                          "TargetTankRandomOffsetMax":4,"MinDistanceBetween":10})");
  EXPECT_TRUE(config->TestAvailability(data));  // 10 to the left border, 86 to the right
  // Measured from the tank's minimum point (10, 1) toward the left border: 10 - 4 = 6.
  EXPECT_EQ(config->GetTargetPosition(data), (engine::Vector2{6.0f, 1.0f}));

  data.LeftBorderPositionX = 1.0f;
  // The left distance is now 9, under the required 10. The 86 on the right would do, but only the
  // nearer border is looked at.
  EXPECT_FALSE(config->TestAvailability(data));

  // Equally far from both borders: from the rightmost point toward the right border.
  data.LeftBorderPositionX = 0.0f;
  data.RightBorderPositionX = 24.0f;
  // Both distances are 10, from 10 to 0 and from 14 to 24. The tie goes to the right: 14 + 4 = 18
  // at the maximum point's y of 2.
  EXPECT_EQ(config->GetTargetPosition(data), (engine::Vector2{18.0f, 2.0f}));
}

TEST_F(SpawnPositionTest, OnTankConfigAndOffsetHelperLifetime) {
  // No member is set on this config, so neither the availability nor the position may read one.
  BonusBoxOnTankSpawnConfig onTank;
  EXPECT_TRUE(onTank.TestAvailability(data));
  EXPECT_EQ(onTank.GetTargetPosition(data), data.ActingTankMaxPosition);

  helper.Add(&onTank, 3.0f);
  // A second add for the same config replaces the first, so 4 is remembered, not 3.
  helper.Add(&onTank, 4.0f);
  float offset = 0.0f;
  ASSERT_TRUE(helper.TryGetOffset(&onTank, offset));
  EXPECT_EQ(offset, 4.0f);
  // After this call the helper refuses both reads and writes by throwing, unlike the plain false
  // it gives for a config it has not seen.
  helper.Deinitialize();
  ExpectMessage<BonusBoxException>([&] { helper.TryGetOffset(&onTank, offset); }, "Can't get offset");
  ExpectMessage<BonusBoxException>([&] { helper.Add(&onTank, 1.0f); }, "Can't replace offset");
}

TEST(BonusBoxSettingsContentTest, BuiltInTextsLoad) {
  auto general = DeserializeSettings<BonusBoxGeneralSettingsContainer>(
      ::quillmoor::testing::ReadSettingsContent("Common/BonusBoxGeneralSettings.json"));
  ASSERT_TRUE(general);
  EXPECT_EQ(general->Version(), "bonus_box_general_settings : 1");
  EXPECT_FALSE(general->GetFirstDropTurnWeights().empty());
  EXPECT_FALSE(general->GetNextDropTurnWeights().empty());
  // With a total weight of 0 no turn could be favoured by a weighted pick, so at least one weight
  // must be positive.
  EXPECT_GT(foundation::RandomUtility::TotalWeight(general->GetFirstDropTurnWeights()), 0.0f);
  for (int chance : {general->BoxWeaponsDropWeight(), general->BoxHealsDropWeight(), general->BoxResourcesDropWeight(),
                     general->BoxRandomDropWeight(), general->BoxDamageAllTanksDropWeight(),
                     general->BoxDamageNearestTankDropWeight()}) {
    EXPECT_GE(chance, 0);
    EXPECT_LE(chance, 100);
  }
  // One simultaneous spawn may not be larger than the number of boxes allowed on the field.
  EXPECT_GE(general->MaxSpawnedBoxesCount(), general->SimultaneousSpawnBoxesMaxCount());
  EXPECT_GT(general->MaxSlopeAngle(), 0);
  EXPECT_GE(general->SpawnBlockExtentsX(), 0);

  auto spawn = DeserializeSettings<BonusBoxSpawnSettingsContainer>(
      ::quillmoor::testing::ReadSettingsContent("Common/BonusBoxSpawnSettings.json"));
  ASSERT_TRUE(spawn);
  ASSERT_FALSE(spawn->AllConfigs().empty());
  BonusBoxTargetTankOffsetHelper helper;
  BonusBoxSpawnHelperData data{{10, 0}, {14, 0}, {90, 0}, {94, 0}, 0, 200, &helper};
  for (const auto& config : spawn->AllConfigs()) {
    EXPECT_GT(config->Weight(), 0.0f);
    // Only configs that aim at a tank with an offset have these members; others skip the block.
    if (auto* target = dynamic_cast<const BonusBoxTargetTankSpawnConfig*>(config.get())) {
      // Keeps the built-in minimum within the helper's limit for the draw that follows a far
      // offset, so the content stays clear of the swapped range tested above.
      EXPECT_LE(target->TargetTankRandomOffsetMin(), BonusBoxTargetTankOffsetHelper::NextMaxAvailableOffset);
      EXPECT_LE(target->TargetTankRandomOffsetMin(), target->TargetTankRandomOffsetMax());
      EXPECT_GT(target->MinDistanceBetween(), 0.0f);
    }
    if (auto* between = dynamic_cast<const BetweenTanksSpawnConfig*>(config.get())) {
      // Reading an unset flag throws, so this makes sure the built-in text sets it.
      EXPECT_NO_THROW(between->TargetActingTank());
    }
    // A config may be unavailable for this layout, and then its position is not asked for.
    if (config->TestAvailability(data)) {
      EXPECT_NO_THROW(config->GetTargetPosition(data));
    }
  }
}

// A value outside its meaningful range fails the whole text with its path and the allowed range.
TEST(BonusBoxSettingsTest, OutOfRangeValuesFailWithThePathAndTheRange) {
  using General = BonusBoxGeneralSettingsContainer;
  using SpawnSettings = BonusBoxSpawnSettingsContainer;
  // Each case pairs a text with its whole error message. Limits can have two ends, such as 0 to
  // 100, or only a lower one, or depend on another member: in the offset case the first element
  // passes with 5 under 15, and the second fails with 20 over 6, so the path must carry index 1.
  // Table keys are checked as well, both for their value and for being decimal integers.
  testing::ExpectRangeFailures({
      // The drop weights are percent chances.
      testing::RangeCase<General>(R"({"BoxHealsDropWeight": 101})",
                                  "Settings value at 'BoxHealsDropWeight' is 101, allowed from 0 to 100."),
      testing::RangeCase<General>(R"({"BoxWeaponsDropWeight": -1})",
                                  "Settings value at 'BoxWeaponsDropWeight' is -1, allowed from 0 to 100."),
      testing::RangeCase<General>(R"({"MaxSlopeAngle": 95})",
                                  "Settings value at 'MaxSlopeAngle' is 95, allowed from 0 to 90."),
      testing::RangeCase<General>(R"({"MaxSpawnedBoxesCount": -3})",
                                  "Settings value at 'MaxSpawnedBoxesCount' is -3, allowed 0 or more."),
      testing::RangeCase<SpawnSettings>(R"({"SpawnConfigs": [{"Type": "BetweenTanksTargetActing", "Weight": -2}]})",
                                        "Settings value at 'SpawnConfigs[0].Weight' is -2, allowed 0 or more."),
      testing::RangeCase<SpawnSettings>(
          R"({"SpawnConfigs": [{"Type": "BetweenTankAndEdge", "Weight": 1, "MinDistanceBetween": -20}]})",
          "Settings value at 'SpawnConfigs[0].MinDistanceBetween' is -20, allowed 0 or more."),
      testing::RangeCase<SpawnSettings>(
          R"({"SpawnConfigs": [{"Type": "BetweenTankAndEdge", "TargetTankRandomOffsetMin": 5,
              "TargetTankRandomOffsetMax": 15}, {"Type": "BetweenTanksTargetOpponent",
              "TargetTankRandomOffsetMin": 20, "TargetTankRandomOffsetMax": 6}]})",
          "Settings value at 'SpawnConfigs[1].TargetTankRandomOffsetMin' is 20, allowed 6 or less (the value at "
          "'SpawnConfigs[1].TargetTankRandomOffsetMax')."),
      // The turn tables are keyed by a number of turns.
      testing::RangeCase<General>(R"({"FirstDropTurnWeights": {"2": 1, "-1": 3}})",
                                  "Settings key at 'FirstDropTurnWeights.-1' is -1, allowed 0 or more."),
      testing::RangeCase<General>(
          R"({"NextDropTurnWeights": {"2": 1, "three": 3}})",
          "Cannot read settings value at 'NextDropTurnWeights.three': the key 'three' is not a decimal integer."),
  });
}

}  // namespace
}  // namespace quillmoor::settings
