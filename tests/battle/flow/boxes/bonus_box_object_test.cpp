// The box object on the duel's ground: made on request, falling, landing, collected by a real tank
// (and what the gift does to the tanks), destroyed by a hit.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "battle/flow/boxes/bonus_box_flow.h"
#include "battle/terrain/objects/terrain_object_collision.h"
#include "battle/terrain/objects/terrain_object_motion_controllers.h"
#include "battle/terrain/objects/terrain_object_damage_receiver.h"
#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "battle/vehicles/data/weapons_inventory.h"
#include "battle/weapons/core/weapon_records.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/physics/collider2d.h"
#include "foundation/effects/collision_reporters.h"
#include "engine/input/input.h"
#include "foundation/updater/updater_service.h"
#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/currency/currency_prefs.h"
#include "teams/interactables/terrain_interactable_objects_manager.h"
#include "support/log_capture.h"
#include "bonus_box_test_support.h"

namespace quillmoor::level {
namespace {

using settings::TeamType;
using testing::BoxBattle;

class BonusBoxObjectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    battle_ = std::make_unique<BoxBattle>(2);
    updater_ = std::make_shared<foundation::UpdaterService>();
    MakeObjects();
    battle_->Hub().SubscribeOnBonusBoxLanded([this](BonusBox& box) { landed_.push_back(&box); });
    battle_->Hub().SubscribeOnBonusBoxDestroyed([this](const BonusBoxDataPtr& data) { destroyed_.push_back(data); });
  }
  void TearDown() override {
    module_.reset();
    battle_.reset();
    engine::Input::Reset();
  }
  void MakeObjects() {
    terrain::ModuleCommonSettings common;
    common.MainManager = battle_->Duel().BattlefieldObjects()->Manager();
    common.MotionResolver = &battle_->Resolver();
    common.TerrainEvents = &battle_->Duel().Ground()->GetTerrainEvents();
    common.LevelFlowEvents = &battle_->Duel().Ground()->GetLevelFlowEvents();
    module_ = std::make_unique<BonusBoxModule>(common, battle_->Hub(), updater_);
  }
  // One frame and one physics step of the boxes' contact tests.
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      engine::FrameLoop::StepFrames(1);
      updater_->CustomFixedUpdate(1.0f / 60.0f);
    }
  }
  template <class Predicate>
  bool StepUntil(Predicate done, int maxFrames = 300) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Step();
    }
    return done();
  }

  // One box of the kind, dropped onto the acting tank of `side` (or between the tanks).
  BonusBox& DropOnto(TeamType side, BonusBoxType kind, RandomBonusBoxType random = RandomBonusBoxType::None,
                     bool betweenTanks = false) {
    if (betweenTanks) {
      battle_->DropAt({[this] { return battle_->Middle(); }});
    } else {
      battle_->DropAt({[this] { return BoxBattle::Position(battle_->Teams().ActingVehicleEntity()); }});
    }
    if (!battle_->Manager().IsInitialized()) battle_->Start();
    battle_->ActAs(side);
    BonusBoxDebugData request;
    request.BonusBoxType = kind;
    request.RandomBonusBoxType = random;
    const auto drop = battle_->Manager().TryCreateBonusBoxes(&request);
    EXPECT_TRUE(drop && drop->size() == 1u);
    auto boxes = module_->ActiveBoxes();
    EXPECT_FALSE(boxes.empty());
    return *boxes.back();
  }
  std::vector<vehicles::VehicleController*> Side(TeamType side) {
    return teams::TeamExtensions::GetAliveTeamVehicles(*battle_->Teams().Teams().at(side));
  }
  static void Hurt(vehicles::VehicleController& vehicle, int damage) {
    vehicle.damageReceiver.Get()->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, damage, damage));
  }

  std::unique_ptr<BoxBattle> battle_;
  std::shared_ptr<foundation::UpdaterService> updater_;
  std::unique_ptr<BonusBoxModule> module_;
  std::vector<BonusBox*> landed_;
  std::vector<BonusBoxDataPtr> destroyed_;
};

TEST_F(BonusBoxObjectTest, TheTemplateHasEveryPartAndASkinForEveryKind) {
  auto box = engine::LoadTemplate(BonusBoxManager::DefaultTemplateName)->GetComponent<BonusBox>();
  ASSERT_TRUE(box);
  EXPECT_NEAR(box->BoundsSize().x, 1.2f, 1e-5f);
  EXPECT_TRUE(box->motion.Get() && box->damageReceiver.Get() && box->collision.Get() &&
              box->animationController.Get() && box->skinController.Get() && box->soundsPlayer.Get());
  const auto skeleton = engine::SkeletonData::Load("bonus_box");
  const auto config = BonusBoxGeneralConfig::Load();
  for (const BonusBoxType kind : {BonusBoxType::Heals, BonusBoxType::Weapon, BonusBoxType::Resources, BonusBoxType::Random,
                                  BonusBoxType::DamageAllTanks, BonusBoxType::DamageNearestTank})
    EXPECT_TRUE(skeleton->HasSkin(config->GetBonusBoxSkinName(kind))) << engine::EnumToString(kind);
  for (const char* animation : {"fall", "idle", "collect"}) EXPECT_TRUE(skeleton->FindAnimation(animation)) << animation;
}

// Made the moment it is requested, the box falls, can't be picked up while falling, and lands
// once, at the end of its fall, standing in "idle_state" with its contact tests running.
TEST_F(BonusBoxObjectTest, ABoxFallsThenLandsOnceAndOnlyThenCanBeTaken) {
  vehicles::VehicleController& tank = *battle_->Teams().LeftTeamEntity()->Controller();
  Hurt(tank, 40);
  const int hurt = tank.CurrentHealthPoints();
  BonusBox& box = DropOnto(TeamType::Left, BonusBoxType::Heals);
  EXPECT_EQ(box.CurrentStateAlias(), BonusBoxFlow::FallStateAlias);
  EXPECT_FALSE(box.IsLanded());
  ASSERT_TRUE(box.Data());
  EXPECT_NE(box.Data()->BoxTransform(), nullptr) << "the drop camera's target";
  Step(20);
  EXPECT_TRUE(landed_.empty());
  EXPECT_EQ(tank.CurrentHealthPoints(), hurt) << "not taken while falling, though the tank is right under it";
  ASSERT_TRUE(StepUntil([&] { return !landed_.empty(); }, 120)) << "the box never landed";
  EXPECT_EQ(landed_.size(), 1u);
  EXPECT_EQ(landed_.front(), &box);
}

// Releasing Space or touching the screen while it falls lands it at the next frame.
TEST_F(BonusBoxObjectTest, SkipInputLandsAFallingBoxAtOnce) {
  battle_->Duel().SetEnabled(false);  // its keys would fire the acting tank
  for (const bool touch : {false, true}) {
    SCOPED_TRACE(touch ? "touch" : "space");
    landed_.clear();
    BonusBox& box = DropOnto(TeamType::Right, BonusBoxType::Resources, RandomBonusBoxType::None, true);
    Step(2);
    ASSERT_TRUE(landed_.empty());
    if (touch) {
      engine::Input::InjectTouchBegan(0, {100.0f, 100.0f});
    } else {
      engine::Input::InjectKeyDown(engine::KeyCode::Space);
      Step(1);
      engine::Input::InjectKeyUp(engine::KeyCode::Space);
    }
    Step(1);
    ASSERT_EQ(landed_.size(), 1u);
    EXPECT_EQ(landed_.front(), &box);
    EXPECT_EQ(box.CurrentStateAlias(), BonusBoxFlow::IdleStateAlias);
    if (touch) engine::Input::InjectTouchEnded(0);
    Step(1);
    battle_->Hub().SendBonusBoxDestroyed(box.Data());  // make room for the next one
  }
}

// A heal box taken by a tank heals every alive vehicle of its side by its own draw of the share
// of its maximum; the box then animates away, reports itself gone and leaves the ground.
TEST_F(BonusBoxObjectTest, AHealBoxHealsEveryTeammateAndIsGoneAfterItsCollectAnimation) {
  const auto left = Side(TeamType::Left);
  ASSERT_EQ(left.size(), 2u);
  std::vector<int> before;
  for (auto* vehicle : left) {
    Hurt(*vehicle, vehicle->MaxHealthPoints() / 2);
    before.push_back(vehicle->CurrentHealthPoints());
  }
  const auto right = Side(TeamType::Right);
  Hurt(*right.front(), right.front()->MaxHealthPoints() / 2);
  const int enemyBefore = right.front()->CurrentHealthPoints();

  battle_->Start();  // the manager listens first
  int collected = 0;
  battle_->Hub().SubscribeOnHealBonusBoxCollected([&](const HealsBonusBoxData&, vehicles::VehicleController&) {
    ++collected;
    EXPECT_GT(left.front()->CurrentHealthPoints(), before.front()) << "the manager heard first and healed";
  });
  BonusBox& box = DropOnto(TeamType::Left, BonusBoxType::Heals);
  const auto data = std::static_pointer_cast<HealsBonusBoxData>(box.Data());
  ASSERT_TRUE(StepUntil([&] { return collected > 0; }, 200)) << "the tank under the box never took it";
  EXPECT_EQ(collected, 1);
  const auto range = data->HealsPercent.healsMultiplierRange;
  for (std::size_t i = 0; i < left.size(); ++i) {
    const int healed = left[i]->CurrentHealthPoints() - before[i];
    const float max = static_cast<float>(left[i]->MaxHealthPoints());
    EXPECT_GE(healed, static_cast<int>(std::floor(range.MinValue() * max))) << i;
    EXPECT_LE(healed, static_cast<int>(std::ceil(range.MaxValue() * max))) << i;
  }
  EXPECT_EQ(right.front()->CurrentHealthPoints(), enemyBefore) << "the enemy is not healed";
  EXPECT_EQ(box.CurrentStateAlias(), BonusBoxFlow::CollectStateAlias);
  ASSERT_TRUE(StepUntil([&] { return !destroyed_.empty(); }, 120)) << "the collect animation never ended";
  EXPECT_EQ(destroyed_.front(), data);
  EXPECT_TRUE(module_->ActiveBoxes().empty());
  EXPECT_TRUE(battle_->Manager().SpawnedBoxPositions().empty());
  Step(30);
  EXPECT_EQ(collected, 1) << "taken once";
  EXPECT_EQ(destroyed_.size(), 1u);
}

// Every alive tank of the collector's side gets the box weapon; one already holding a box weapon
// has it replaced. The weapon data is the manager's shared one and stays usable after the
// manager has gone.
TEST_F(BonusBoxObjectTest, AWeaponBoxAddsOrReplacesTheBoxWeaponOfEveryTeammate) {
  auto config = BonusBoxGeneralConfig::Load();
  config->weaponBoxes = {"napalm"};
  battle_->Manager().generalConfig = config;
  const auto left = Side(TeamType::Left);
  const auto old = std::make_shared<weapons::WeaponData>(std::make_shared<weapons::WeaponConfig>("old", "old", "", ""),
                                                         nullptr, nullptr);
  left.back()->AddBoxWeapon(old);
  ASSERT_FALSE(left.back()->IsBoxWeaponsEmpty());
  ASSERT_TRUE(left.front()->IsBoxWeaponsEmpty());

  DropOnto(TeamType::Left, BonusBoxType::Weapon);
  ASSERT_TRUE(StepUntil([&] { return !destroyed_.empty(); }, 300)) << "never taken";
  const auto& shared = battle_->Manager().LoadedWeaponsData().at("napalm");
  for (auto* vehicle : left) {
    const auto& boxWeapons = vehicle->WeaponsInventory()->CurrentBoxWeapons();
    ASSERT_EQ(boxWeapons.size(), 1u) << "added, or replacing the old one";
    EXPECT_EQ(boxWeapons.front()->Data(), shared);
  }
  for (auto* vehicle : Side(TeamType::Right)) EXPECT_TRUE(vehicle->IsBoxWeaponsEmpty());

  const std::weak_ptr<weapons::WeaponData> watched = shared;
  battle_->Manager().Deinitialize();
  ASSERT_FALSE(watched.expired()) << "the tanks still hold it";
  EXPECT_EQ(left.front()->WeaponsInventory()->CurrentBoxWeapons().front()->Data()->Config()->Id(), "napalm");
}

// Resources pay only a collector of the left side, whoever drives it (in the duel both sides are
// played at the keyboard); the box is used up either way, and a paid soft amount floats up.
TEST_F(BonusBoxObjectTest, ResourcesPayOnlyTheLeftSide) {
  engine::PreferencesStore store;
  framework::CustomPlayerPrefs::SetStore(&store);
  struct Prefs final : settings::IPlayerPrefsService {
#define QM_FAKE_PREFS_SLOT(Name, Type) \
  std::shared_ptr<Type> Name##_;       \
  std::shared_ptr<Type> Name() const override { return Name##_; }
    QM_PLAYER_PREFS_SLOTS(QM_FAKE_PREFS_SLOT)
#undef QM_FAKE_PREFS_SLOT
  } prefs;
  prefs.SoftCurrency_ = std::make_shared<settings::SoftCurrencyPrefs>();
  battle_->prefs = &prefs;
  auto config = BonusBoxGeneralConfig::Load();
  config->resourceBoxes = {{settings::CurrencyType::Soft, 70}};
  battle_->Manager().generalConfig = config;
  battle_->DropAt({[this] { return BoxBattle::Position(battle_->Teams().ActingVehicleEntity()); }});
  battle_->Start();
  std::vector<int> announced;
  battle_->Manager().RewardAnnouncers().OnAnnounced().Subscribe(
      [&](settings::CurrencyType, int amount, engine::Vector2) { announced.push_back(amount); });

  for (const TeamType side : {TeamType::Right, TeamType::Left}) {
    SCOPED_TRACE(engine::EnumToString(side));
    destroyed_.clear();
    DropOnto(side, BonusBoxType::Resources);
    ASSERT_TRUE(StepUntil([&] { return !destroyed_.empty(); }, 300)) << "never taken";
    EXPECT_EQ(prefs.SoftCurrency_->CurrencyCount(), side == TeamType::Left ? 70 : 0);
  }
  EXPECT_EQ(announced, std::vector<int>{70});
  module_.reset();
  battle_.reset();
  framework::CustomPlayerPrefs::SetStore(nullptr);
}

// Only tanks pick boxes up: a collider whose reporter leads to a tank counts, any other does not.
TEST_F(BonusBoxObjectTest, OnlyTankCollidersPickBoxesUp) {
  bool tankPicks = false;
  for (const auto& collider : battle_->Teams().LeftTeamEntity()->Controller()->GetGameObject().GetComponentsInChildren<engine::Collider2D>())
    tankPicks |= BonusBoxCollision::IsBoxPicker(collider.get());
  EXPECT_TRUE(tankPicks);
  auto crate = engine::GameObject::Create("Other object");
  auto collider = crate->AddComponent<engine::BoxCollider2D>();
  auto reporter = crate->AddComponent<foundation::CollisionReporter2D>();
  reporter->SetTarget(crate->AddComponent<terrain::TerrainObjectDamageReceiver>());
  EXPECT_FALSE(BonusBoxCollision::IsBoxPicker(collider.get()));
  reporter->SetTarget(nullptr);
  EXPECT_FALSE(BonusBoxCollision::IsBoxPicker(collider.get()));
  EXPECT_FALSE(BonusBoxCollision::IsBoxPicker(nullptr));
}

// Any hit destroys a box with its effect: only the destroyed event, never a collected one, and its
// ground is free again.
TEST_F(BonusBoxObjectTest, AnyHitDestroysABoxWithoutCollectingIt) {
  int collected = 0;
  battle_->Hub().SubscribeOnResourceBonusBoxCollected(
      [&](const ResourceBonusBoxData&, vehicles::VehicleController&) { ++collected; });
  battle_->DropAt({[this] { return battle_->Middle(); }});
  battle_->Start();
  BonusBoxDebugData request;
  request.BonusBoxType = BonusBoxType::Resources;
  ASSERT_EQ(battle_->Manager().TryCreateBonusBoxes(&request)->size(), 1u);
  BonusBox& box = *module_->ActiveBoxes().front();
  ASSERT_TRUE(StepUntil([&] { return !landed_.empty(); }, 120));
  const auto data = box.Data();
  box.damageReceiver.Get()->ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, 1, 1));
  ASSERT_EQ(destroyed_.size(), 1u);
  EXPECT_EQ(destroyed_.front(), data);
  EXPECT_EQ(collected, 0);
  EXPECT_TRUE(module_->ActiveBoxes().empty());
  EXPECT_TRUE(battle_->Manager().SpawnedBoxPositions().empty());
}

}  // namespace
}  // namespace quillmoor::level
