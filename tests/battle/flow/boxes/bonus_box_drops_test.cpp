// When supply boxes drop, where, and of which kind: the manager over the duel's ground and teams.

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/weapons/core/weapon_records.h"

#include "battle/level/levels/level_data.h"
#include "engine/core/random.h"
#include "support/log_capture.h"
#include "teams/matchmaking/matchmaking_data.h"
#include "bonus_box_test_support.h"

namespace quillmoor::level {
namespace {

using settings::TeamType;
using testing::BoxBattle;

int Count(const std::optional<BonusBoxManager::BonusBoxDataList>& drop) {
  return drop ? static_cast<int>(drop->size()) : -1;
}

// Per side the countdown starts at its first draw and moves only on that side's turns: a draw of
// 0 drops on the side's first own turn, a draw of 2 on its third, and the other side's turns in
// between change nothing.
TEST(BonusBoxDropsTest, EachSideDropsWhenItsOwnCountdownRunsOut) {
  for (const int firstDraw : {0, 2}) {
    SCOPED_TRACE(firstDraw);
    BoxBattle battle;
    battle.General().FirstDropTurnWeightsJson = std::map<int, int>{{firstDraw, 1}};
    // Each side drops in front of its own tank.
    battle.DropAt({[&] {
      const float x = BoxBattle::Position(battle.Teams().ActingVehicleEntity()).x;
      return battle.Ground(battle.Teams().LeftTeamIsActive() ? x + 3.0f : x - 3.0f);
    }});
    battle.Start();
    std::vector<int> left, right;
    for (int turn = 0; turn <= firstDraw; ++turn) {
      right.push_back(Count(battle.TurnOf(TeamType::Right)));
      left.push_back(Count(battle.TurnOf(TeamType::Left)));
    }
    std::vector<int> expected(static_cast<std::size_t>(firstDraw), -1);
    expected.push_back(1);
    EXPECT_EQ(left, expected);
    EXPECT_EQ(right, expected);
    EXPECT_EQ(battle.Manager().TeamADropIntervalHelper()->TurnsLeftForDrop(), 3) << "the next draw replaces it";
  }
}

// A full field keeps the countdown falling below 0, so the side drops again at its first turn after
// a box is gone; a due drop that finds no free point still starts a new interval.
TEST(BonusBoxDropsTest, AFullFieldCountsBelowZeroAndADropWithoutRoomStartsANewInterval) {
  BoxBattle battle;
  battle.General().MaxSpawnedBoxesCountJson = 1;
  battle.General().SpawnBlockExtentsXJson = 0;
  battle.DropAt({[&] { return battle.Middle(); }});
  battle.Start();
  const auto first = battle.TurnOf(TeamType::Left);
  ASSERT_EQ(Count(first), 1);
  const auto* countdown = battle.Manager().TeamADropIntervalHelper();
  ASSERT_EQ(countdown->TurnsLeftForDrop(), 3);
  for (int turn = 0; turn < 6; ++turn) EXPECT_FALSE(battle.TurnOf(TeamType::Left));
  EXPECT_EQ(countdown->TurnsLeftForDrop(), -3) << "three turns to 0, then three more with the field full";
  battle.Hub().SendBonusBoxDestroyed(first->front());
  EXPECT_EQ(Count(battle.TurnOf(TeamType::Left)), 1) << "the first turn after the box went drops at once";

  // The one point is blocked by the box now lying there: the drop is due but places nothing.
  battle.General().MaxSpawnedBoxesCountJson = 2;
  for (int turn = 0; turn < 3; ++turn) EXPECT_FALSE(battle.TurnOf(TeamType::Left));
  const auto blocked = battle.TurnOf(TeamType::Left);
  ASSERT_TRUE(blocked) << "due";
  EXPECT_TRUE(blocked->empty());
  EXPECT_EQ(countdown->TurnsLeftForDrop(), 3) << "a new interval all the same";
}

// While the right side's current wave holds a fort its turns never drop, but its countdown falls.
TEST(BonusBoxDropsTest, AFortWaveNeverDropsButItsCountdownFalls) {
  struct Fort final : vehicles::VehicleCreationData {
    settings::VehicleType VehicleType() const override { return settings::VehicleType::Fort; }
  };
  auto tank = std::make_shared<vehicles::TankCreationData>();
  const std::vector<teams::MatchmakingWaveDataPtr> waves{
      std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Left, teams::VehicleCreationDataList{tank}),
      std::make_shared<teams::MatchmakingWaveData>(0, TeamType::Right,
                                                   teams::VehicleCreationDataList{std::make_shared<Fort>()})};
  auto initData = std::make_shared<BaseLevelInitData>(settings::GameMode::Campaign, nullptr,
                                                      std::make_shared<teams::MatchmakingData>(waves, 1, 1), nullptr);
  BoxBattle battle;
  battle.DropAt({[&] { return battle.Middle(); }});
  battle.Start(initData);
  for (int turn = 0; turn < 5; ++turn) EXPECT_FALSE(battle.TurnOf(TeamType::Right));
  EXPECT_EQ(battle.Manager().TeamBDropIntervalHelper()->TurnsLeftForDrop(), -5);
  EXPECT_EQ(Count(battle.TurnOf(TeamType::Left)), 1) << "the left side is not held back";
}

// Two boxes in one turn keep apart by the first one's blocked range, which reaches
// "SpawnBlockExtentsX" beyond the box's own half width on each side.
TEST(BonusBoxDropsTest, TheSecondBoxOfATurnAvoidsTheFirstOnesBlockedRange) {
  struct Case {
    int extents;
    float gap;  // between the two points, in box widths
    int placed;
  };
  for (const Case c : {Case{0, 1.5f, 2}, Case{2, 1.5f, 1}, Case{2, 1.5f + 4.0f / 1.2f + 0.1f, 2}}) {
    SCOPED_TRACE(::testing::Message() << "extents " << c.extents << " gap " << c.gap);
    BoxBattle battle;
    battle.General().SimultaneousSpawnBoxesMaxCountJson = 2;
    battle.General().SpawnBlockExtentsXJson = c.extents;
    const float width = 1.2f;
    battle.DropAt({[&] { return battle.Middle(); },
                   [&, c] { return battle.Ground(battle.Middle().x + c.gap * width); }});
    battle.Start();
    const auto drop = battle.TurnOf(TeamType::Left);
    ASSERT_TRUE(drop);
    EXPECT_EQ(static_cast<int>(drop->size()), c.placed);
    std::set<float> lows;
    for (const auto& [data, range] : battle.Manager().SpawnedBoxPositions()) {
      EXPECT_NEAR(range.Length(), width + 2.0f * static_cast<float>(c.extents), 1e-4f);
      lows.insert(range.MinValue());
    }
    EXPECT_EQ(static_cast<int>(lows.size()), c.placed) << "never two boxes at one point";
  }
}

// The kinds are tried in order, each with its own percentage draw: a weapon chance of 100 makes
// every box a weapon box; at 0 the heals that follow take over. Weapon boxes of one id share one
// weapon data object, at level 1 and rarity 1.
TEST(BonusBoxDropsTest, KindChancesPickTheKindAndOneWeaponIdSharesOneData) {
  BoxBattle battle;
  battle.General().BoxWeaponsDropWeightJson = 100;
  battle.General().MaxSpawnedBoxesCountJson = 6;
  battle.General().SimultaneousSpawnBoxesMaxCountJson = 3;
  battle.General().SpawnBlockExtentsXJson = 0;
  battle.General().NextDropTurnWeightsJson = std::map<int, int>{{0, 1}};
  auto config = BonusBoxGeneralConfig::Load();
  config->weaponBoxes = {"napalm"};
  battle.Manager().generalConfig = config;
  battle.DropAt({[&] { return battle.Ground(battle.Middle().x - 4.0f); }, [&] { return battle.Middle(); },
                 [&] { return battle.Ground(battle.Middle().x + 4.0f); }});
  battle.Start();
  ASSERT_EQ(battle.Weapons().loads, 1);
  const auto first = battle.TurnOf(TeamType::Left);
  ASSERT_TRUE(first);
  ASSERT_EQ(first->size(), 3u) << "three free points, three boxes";
  std::set<const weapons::WeaponData*> shared;
  for (const auto& data : *first) {
    ASSERT_EQ(data->BoxType(), BonusBoxType::Weapon);
    const auto& weapon = static_cast<const WeaponBonusBoxData&>(*data).Weapon;
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->CurrentLevel, 1);
    EXPECT_EQ(weapon->CurrentRarity, 1);
    EXPECT_TRUE(weapon->WeaponBonus);
    shared.insert(weapon.get());
  }
  EXPECT_EQ(shared.size(), 1u);
  EXPECT_EQ(shared.count(battle.Manager().LoadedWeaponsData().at("napalm").get()), 1u);

  battle.General().BoxWeaponsDropWeightJson = 0;
  for (const auto& data : *first) battle.Hub().SendBonusBoxDestroyed(data);
  const auto second = battle.TurnOf(TeamType::Left);
  ASSERT_TRUE(second);
  ASSERT_EQ(second->size(), 3u);
  for (const auto& data : *second) EXPECT_EQ(data->BoxType(), BonusBoxType::Heals);
}

// A developer's request drops one box of exactly its kind, whatever the chances, and leaves both
// countdowns alone; a random box of a type no record has drops nothing.
TEST(BonusBoxDropsTest, ADeveloperRequestDropsExactlyOneBoxOfItsKind) {
  BoxBattle battle;
  battle.General().FirstDropTurnWeightsJson = std::map<int, int>{{4, 1}};
  battle.General().SimultaneousSpawnBoxesMaxCountJson = 3;
  battle.General().SpawnBlockExtentsXJson = 0;
  battle.DropAt({[&] { return battle.Ground(battle.Middle().x - 4.0f); }, [&] { return battle.Middle(); },
                 [&] { return battle.Ground(battle.Middle().x + 4.0f); }});
  battle.Start();
  int requested = 0;
  battle.Hub().SubscribeOnBonusBoxRequested([&](const BonusBoxDataPtr&) { ++requested; });
  for (const BonusBoxType kind : {BonusBoxType::Resources, BonusBoxType::DamageNearestTank, BonusBoxType::Random}) {
    SCOPED_TRACE(engine::EnumToString(kind));
    BonusBoxDebugData request;
    request.BonusBoxType = kind;
    request.RandomBonusBoxType = RandomBonusBoxType::Resources;
    const auto drop = battle.Manager().TryCreateBonusBoxes(&request);
    ASSERT_TRUE(drop);
    ASSERT_EQ(drop->size(), 1u);
    EXPECT_EQ(drop->front()->BoxType(), kind);
    if (kind == BonusBoxType::Random) {
      EXPECT_EQ(static_cast<const RandomBonusBoxData&>(*drop->front()).RandomBox.boxType, RandomBonusBoxType::Resources);
    }
    battle.Hub().SendBonusBoxDestroyed(drop->front());
  }
  EXPECT_EQ(requested, 3);
  // The developer menu's button goes the same way.
  BonusBoxDebugData heals;
  heals.BonusBoxType = BonusBoxType::Heals;
  BonusBoxesTab::OnBonusBoxSpawnRequested().Invoke(heals);
  EXPECT_EQ(requested, 4);
  ASSERT_EQ(battle.Manager().SpawnedBoxPositions().size(), 1u);
  EXPECT_EQ(battle.Manager().SpawnedBoxPositions().begin()->first->BoxType(), BonusBoxType::Heals);
  battle.Hub().SendBonusBoxDestroyed(battle.Manager().SpawnedBoxPositions().begin()->first);
  EXPECT_EQ(battle.Manager().TeamADropIntervalHelper()->TurnsLeftForDrop(), 4);
  EXPECT_EQ(battle.Manager().TeamBDropIntervalHelper()->TurnsLeftForDrop(), 4);

  auto config = BonusBoxGeneralConfig::Load();
  std::erase_if(config->randomBoxes, [](const RandomBoxData& box) { return box.boxType == RandomBonusBoxType::Heals; });
  battle.Manager().generalConfig = config;
  BonusBoxDebugData missing;
  missing.BonusBoxType = BonusBoxType::Random;
  missing.RandomBonusBoxType = RandomBonusBoxType::Heals;
  const auto none = battle.Manager().TryCreateBonusBoxes(&missing);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
  EXPECT_EQ(requested, 4) << "nothing more was requested";
}

// A point is refused when the box's span touches an excluded range, when a range lies wholly
// inside the span, or when the ground is steeper than "MaxSlopeAngle" - on open ground too.
TEST(BonusBoxDropsTest, BlockedAndSteepPointsAreRefused) {
  BoxBattle battle;
  battle.Start();
  const BonusBoxManager& manager = battle.Manager();
  const engine::Vector2 point = battle.Middle();
  const float half = manager.BoxHalfWidth();
  ASSERT_NEAR(half, 0.6f, 1e-5f) << "the template's collider is 1.2 wide";
  using Range = foundation::MinMaxFloat;
  struct Case {
    const char* what;
    std::vector<Range> excluded;
    bool free;
  };
  const float x = point.x;
  for (const Case& c : {Case{"open ground", {}, true},
                        Case{"a zone beside the span", {Range(x + half + 0.01f, x + 5.0f)}, true},
                        Case{"a zone touching the span's edge", {Range(x + half, x + 5.0f)}, false},
                        Case{"a zone over the point", {Range(x - 5.0f, x + 5.0f)}, false},
                        Case{"a narrow zone inside the span", {Range(x - 0.1f, x + 0.1f)}, false}}) {
    EXPECT_EQ(manager.IsFreePosition(point, c.excluded), c.free) << c.what;
  }
  const float slope = std::fabs(battle.Resolver().ResolveRotation(battle.Resolver().GetSplinePositionFromPositionX(x)));
  battle.General().MaxSlopeAngleJson = static_cast<int>(std::ceil(slope));
  EXPECT_TRUE(manager.IsFreePosition(point, {}));
  battle.General().MaxSlopeAngleJson = static_cast<int>(std::floor(slope)) - 1;
  EXPECT_FALSE(manager.IsFreePosition(point, {})) << "too steep even with nothing excluded";
}

// The active status-effect zones are asked at every drop and keep boxes off them.
TEST(BonusBoxDropsTest, StatusEffectZonesKeepBoxesOff) {
  BoxBattle battle;
  battle.DropAt({[&] { return battle.Middle(); }});
  float zoneCenter = 0.0f;
  battle.Start(nullptr, [&] {
    return foundation::MinMaxFloatList{std::make_shared<foundation::MinMaxFloat>(zoneCenter - 1.0f, zoneCenter + 1.0f)};
  });
  zoneCenter = battle.Middle().x;
  const auto blocked = battle.TurnOf(TeamType::Left);
  ASSERT_TRUE(blocked);
  EXPECT_TRUE(blocked->empty());
  zoneCenter = battle.Middle().x + 10.0f;
  EXPECT_EQ(Count(battle.TurnOf(TeamType::Right)), 1);
}

// The hub's destroyed event frees the box's ground; one without a range is logged and the raise
// goes on to the listeners after the manager.
TEST(BonusBoxDropsTest, AnUnknownDestroyedBoxIsLoggedAndTheOtherListenersStillHearIt) {
  ::quillmoor::testing::LogCapture log;
  BoxBattle battle;
  battle.DropAt({[&] { return battle.Middle(); }});
  battle.Start();
  int heard = 0;
  battle.Hub().SubscribeOnBonusBoxDestroyed([&](const BonusBoxDataPtr&) { ++heard; });
  const auto drop = battle.TurnOf(TeamType::Left);
  ASSERT_EQ(Count(drop), 1);
  EXPECT_EQ(battle.Manager().SpawnedBoxPositions().size(), 1u);
  battle.Hub().SendBonusBoxDestroyed(drop->front());
  EXPECT_TRUE(battle.Manager().SpawnedBoxPositions().empty());
  EXPECT_NO_THROW(battle.Hub().SendBonusBoxDestroyed(drop->front()));
  EXPECT_EQ(heard, 2);
  EXPECT_TRUE(log.Contains("Bonus box data with type Heals doesn't exist"));
}

TEST(BonusBoxDropsTest, TeardownLeavesNoSubscriptionAndIsSafeTwice) {
  BoxBattle battle;
  battle.Start();
  EXPECT_EQ(battle.Hub().OnHealBonusBoxCollectedCount(), 1u);
  EXPECT_EQ(battle.Hub().OnBonusBoxDestroyedCount(), 1u);
  battle.Manager().Deinitialize();
  battle.Manager().Deinitialize();
  for (const std::size_t count :
       {battle.Hub().OnHealBonusBoxCollectedCount(), battle.Hub().OnWeaponBonusBoxCollectedCount(),
        battle.Hub().OnResourceBonusBoxCollectedCount(), battle.Hub().OnRandomBonusBoxCollectedCount(),
        battle.Hub().OnBonusBoxDestroyedCount(), battle.Hub().OnDamageAllTanksBonusBoxCollectedCount(),
        battle.Hub().OnDamageNearestTankBonusBoxCollectedCount()})
    EXPECT_EQ(count, 0u);
  EXPECT_THROW(battle.Manager().TryCreateBonusBoxes(), settings::BonusBoxException);
  EXPECT_EQ(BonusBoxesTab::OnBonusBoxSpawnRequested().Count(), 0u);
}

// The damage boxes hurt enemies by their own draw of a share of the current hit points: every
// alive enemy, or the nearest one only; a random box gives its own kind's value.
TEST(BonusBoxGiftsTest, DamageBoxesHurtTheEnemyAndRandomBoxesGiveTheirKind) {
  BoxBattle battle;
  battle.Start();
  const auto config = BonusBoxGeneralConfig::Load();
  auto& left = *battle.Teams().Teams().at(TeamType::Left);
  auto& right = *battle.Teams().Teams().at(TeamType::Right);
  vehicles::VehicleController& collector = *left.ActingVehicleEntity()->Controller();
  const auto hitPoints = [](teams::Team& team) {
    std::vector<int> points;
    for (auto* vehicle : teams::TeamExtensions::GetAliveTeamVehicles(team)) points.push_back(vehicle->CurrentHealthPoints());
    return points;
  };
  const auto enemiesBefore = hitPoints(right);
  const auto matesBefore = hitPoints(left);
  DamageAllTanksBonusBoxData all(&battle.Hub(), nullptr, *config, 0.5f, DamageBoxData({0.5f, 0.5f}));
  all.OnCollect(collector);
  const auto enemiesAfter = hitPoints(right);
  ASSERT_EQ(enemiesAfter.size(), enemiesBefore.size());
  for (std::size_t i = 0; i < enemiesBefore.size(); ++i)
    EXPECT_NEAR(enemiesAfter[i], enemiesBefore[i] / 2.0, 1.0) << "enemy " << i;
  EXPECT_EQ(hitPoints(left), matesBefore) << "the collector's side is spared";

  vehicles::VehicleController* nearest = teams::TeamManagerExtensions::GetNearestAliveEnemyVehicle(battle.Teams(), collector);
  ASSERT_NE(nearest, nullptr);
  const int nearestBefore = nearest->CurrentHealthPoints();
  const auto othersBefore = hitPoints(right);
  DamageNearestTankBonusBoxData one(&battle.Hub(), nullptr, *config, 0.5f, DamageBoxData({0.5f, 0.5f}));
  one.OnCollect(collector);
  EXPECT_NEAR(nearest->CurrentHealthPoints(), nearestBefore / 2.0, 1.0);
  int changed = 0;
  const auto othersAfter = hitPoints(right);
  for (std::size_t i = 0; i < othersAfter.size(); ++i) changed += othersAfter[i] != othersBefore[i] ? 1 : 0;
  EXPECT_EQ(changed, 1) << "only the nearest";

  auto* hurt = teams::TeamExtensions::GetAliveTeamVehicles(left).front();
  hurt->damageReceiver.Get()->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, 50, 50));
  const int hurtBefore = hurt->CurrentHealthPoints();
  RandomBoxData random;
  random.boxType = RandomBonusBoxType::Heals;
  random.healValue = HealsBoxData({0.1f, 0.1f});
  RandomBonusBoxData gift(&battle.Hub(), nullptr, *config, 0.5f, random);
  gift.OnCollect(collector);
  EXPECT_EQ(hurt->CurrentHealthPoints(), hurtBefore + static_cast<int>(std::lround(0.1 * hurt->MaxHealthPoints())));
}

}  // namespace
}  // namespace quillmoor::level
