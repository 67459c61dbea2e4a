// The small parts on a prepared tank over the battle's real hubs and ground: the damage numbers of
// a hit, the health effects, the pointer from preparation to teardown and the death explosion made
// through the template's explosion wrapper.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/level/anchors.h"
#include "battle/level/damage_announcers.h"
#include "battle/terrain/explosion.h"
#include "battle/terrain/indent.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/effects/health_dependent_effects.h"
#include "battle/vehicles/parts/explosion_controller.h"
#include "battle/vehicles/parts/register_vehicle_parts.h"
#include "battle/vehicles/parts/vehicle_impacts_helper.h"
#include "battle/vehicles/parts/vehicle_pointer_controller.h"
#include "engine/render/text_renderer.h"
#include "engine/tween/tween.h"
#include "support/tank_fixture.h"

namespace quillmoor::vehicles {
namespace {

using engine::GameObject;
using engine::Vector3;
using testing::RecordingSkin;
using weapons::testing::kStep;

// The depth registered for the UnderUi anchor. It differs from the Vehicle anchor's 0, so a
// pointer left at the tank's own depth would fail the z check.
constexpr float kPointerDepth = -4.0f;

// SetUp only builds the skin and death explosion templates. Each test calls MakeTank first,
// because the tank and part pointers are null until then.
class VehiclePartsOnTankTest : public testing::TankFixture {
 protected:
  void SetUp() override {
    // The base goes first, since the lines below use the level and the common settings it holds.
    TankFixture::SetUp();
    RegisterVehiclePartsComponents();
    // Tweens are shared by the whole process, so they are killed at both ends of a test and none
    // runs on into the next.
    engine::Tweens::KillAll();
    anchors_.Register(level::AnchorType::UnderUi, kPointerDepth);
    anchors_.Register(level::AnchorType::Vehicle, 0.0f);
    common_->LevelRoot = &level_->GetTransform();
    // A skin without a collider, with a pointer anchor 2 above its origin.
    skinTemplate_ = GameObject::CreateDetached("Skin");
    auto skin = skinTemplate_->AddComponent<RecordingSkin>();
    skin->collides = false;
    skin->deathConfig.hasGrave = false;
    skin->deathConfig.ExplosionOffset = {0.5f, 0.7f};
    GameObject::Create("PointerAnchor", &skinTemplate_->GetTransform())
        ->GetTransform()
        .SetLocalPosition({0.0f, 2.0f, 0.0f});
    // The death explosion as content makes it: the wrapper on top, the blast on a child off centre,
    // so that only the wrapper's placement puts the crater at the tank plus the offset.
    deathTemplate_ = GameObject::CreateDetached("Death Explosion");
    auto wrapper = deathTemplate_->AddComponent<ExplosionController>();
    auto blast = GameObject::Create("Blast", &deathTemplate_->GetTransform());
    // With this offset a wrapper merely placed at the target would blast at the tank plus (1.5,
    // 1.7). The death test expects plus (0.5, 0.7), so the wrapper has to make up for the child's
    // own position.
    blast->GetTransform().SetLocalPosition({1.0f, 1.0f, 0.0f});
    auto indent = blast->AddComponent<terrain::CircleIndentInternalSettings>(1.0f);
    indent->SetRadius(1.0f);
    auto explosion = blast->AddComponent<terrain::Explosion>();
    explosion->indent = indent;
    wrapper->explosion = explosion;
  }

  void TearDown() override {
    // The tanks are released while the fixture is still whole; the base is torn down last.
    ReleaseTanks();
    tank_.reset();
    engine::Tweens::KillAll();
    TankFixture::TearDown();
  }

  // A tank wired as its controller template wires it, with the pointer, the damage numbers and
  // the impacts helper on children, prepared and initialized at ground x 0.
  void MakeTank() {
    auto object = GameObject::Create("Tank");
    tank_ = testing::WireTank(*object, {.deathExplosion = deathTemplate_});
    auto pointerObject = GameObject::Create("Pointer", &object->GetTransform());
    pointer_ = pointerObject->AddComponent<VehiclePointerController>();
    auto announcersObject = GameObject::Create("Announcers", &object->GetTransform());
    // Raised 1.5 above the tank, so a number shown at the tank's origin instead of at the
    // announcers fails the position check.
    announcersObject->GetTransform().SetLocalPosition({0.0f, 1.5f, 0.0f});
    announcers_ = announcersObject->AddComponent<level::DamageAnnouncersManager>();
    auto impacts = GameObject::Create("Impacts", &object->GetTransform());
    healthEffects_ = impacts->AddComponent<HealthDependentEffectsController>();
    // The threshold is a share of full health: at 100 points the smoke is off at 70 and on at 40.
    healthEffects_->SetEntries({{0.5f, "smoke"}});
    auto impactsHelper = impacts->AddComponent<VehicleImpactsHelper>();
    impactsHelper->healthDependentEffectsController = healthEffects_;
    // The parts are attached before ReadyTank, so that preparation and initialization find them in
    // place.
    tank_->pointerController = pointer_;
    tank_->damageAnnouncersManager = announcers_;
    tank_->impactsHelper = impactsHelper;

    VehicleInitializationData init = BattleServices();
    init.Anchors = &anchors_;
    // Zero armor keeps the arithmetic plain: a hit of 30 takes 30 points and is announced as "30".
    ReadyTank(tank_, {.id = "parts", .actor = ActorType::Ai, .armor = 0.0f}, init);
  }

  // This name hides the base's Skin, hence the qualified call. It dereferences the tank, so
  // MakeTank must have run.
  RecordingSkin& Skin() const { return TankFixture::Skin(*tank_); }

  static void Damage(VehicleController& tank, int amount) {
    tank.ApplyDamage(std::make_shared<weapons::DamageData>("", nullptr, amount, amount));
  }

  // Initialization is handed a plain pointer to this container, so it has to outlive the tank.
  // TearDown drops the tank while the fixture's members are still alive.
  level::AnchorsContainer anchors_;
  std::shared_ptr<GameObject> deathTemplate_;
  std::shared_ptr<TankController> tank_;
  std::shared_ptr<VehiclePointerController> pointer_;
  std::shared_ptr<level::DamageAnnouncersManager> announcers_;
  std::shared_ptr<HealthDependentEffectsController> healthEffects_;
};

// Health goes 100, 70, 40, then 90 after the heal, crossing the smoke's threshold of 50 once in
// each direction.
TEST_F(VehiclePartsOnTankTest, AHitAnnouncesItsDamageWhereTheAnnouncersStandAndShowsTheHealthEffects) {
  MakeTank();
  Damage(*tank_, 30);
  // An assertion that stops the test, because front() on an empty list would be undefined.
  ASSERT_EQ(announcers_->ShownTexts().size(), 1u);
  const engine::TextRenderer& number = *announcers_->ShownTexts().front();
  EXPECT_EQ(number.GetText(), "30");
  const Vector3 shownAt = number.GetTransform().GetPosition();
  const Vector3 announcersAt = announcers_->GetTransform().GetPosition();
  EXPECT_FLOAT_EQ(shownAt.x, announcersAt.x);
  EXPECT_FLOAT_EQ(shownAt.y, announcersAt.y);
  EXPECT_EQ(number.GetTransform().GetParent(), &level_->GetTransform()) << "numbers live under the level root";
  EXPECT_TRUE(Skin().effects.empty()) << "70 of 100 is above the smoke's threshold";

  Damage(*tank_, 30);
  // No frame runs between the hits, so the first number is still up beside the second.
  EXPECT_EQ(announcers_->ShownTexts().size(), 2u);
  // The comparison includes order: the old smoke is killed before the new one is spawned.
  EXPECT_EQ(Skin().effects, (std::vector<std::string>{"kill smoke", "spawn smoke"}));

  // A heal shows no number and puts the effects back for the new health.
  Skin().effects.clear();
  // 40 + 50 gives 90 of 100, above the threshold, so the smoke is killed and not spawned again.
  tank_->Heal(50);
  EXPECT_EQ(announcers_->ShownTexts().size(), 2u);
  EXPECT_EQ(Skin().effects, (std::vector<std::string>{"kill smoke"}));
  EXPECT_FALSE(healthEffects_->IsShowing());
}

TEST_F(VehiclePartsOnTankTest, PointerWaitsHiddenAtTheSkinsAnchorAndTeardownHidesItAndClearsTheNumbers) {
  MakeTank();
  EXPECT_FALSE(pointer_->IsShown());
  const Vector3 anchor = Skin().PointerAnchor()->GetPosition();
  const Vector3 placed = pointer_->GetTransform().GetPosition();
  EXPECT_NEAR(placed.x, anchor.x, 1e-4f);
  EXPECT_NEAR(placed.y, anchor.y, 1e-4f);
  EXPECT_EQ(tank_->PointerController(), pointer_.get());

  pointer_->Enable();
  EXPECT_TRUE(pointer_->IsShown());
  EXPECT_FLOAT_EQ(pointer_->GetTransform().GetPosition().z, kPointerDepth);
  // Puts a live number up before the teardown; without it the empty checks below would prove
  // nothing.
  Damage(*tank_, 10);
  ASSERT_EQ(announcers_->ShownTexts().size(), 1u);

  tank_->Deinitialize();
  EXPECT_FALSE(pointer_->IsShown());
  EXPECT_TRUE(announcers_->ShownTexts().empty());
  // Numbers must not be kept for reuse either: both the shown list and the pool end empty.
  EXPECT_EQ(announcers_->PooledCount(), 0);
  // A frame runs before the level's children are walked, so a removal put off to the end of the
  // frame has happened by then.
  Frames(1);
  for (int i = 0; i < level_->GetChildCount(); ++i)
    EXPECT_NE(level_->GetChild(i).GetName(), "Damage Announcer") << "a number outlived its tank";
}

TEST_F(VehiclePartsOnTankTest, TheDeathHidesThePointerAndBlastsAtTheTankPlusItsOffsetThroughTheWrapper) {
  MakeTank();
  pointer_->Enable();
  const Vector3 at = tank_->GetTransform().GetPosition();
  int completed = 0;
  tank_->ReadOnlyVehicleEvents().SubscribeOnVehicleDeathCompleted([&](VehicleController&) { ++completed; });
  // Fatal damage only makes the tank ready to die; the death sequence starts with Kill.
  tank_->ApplyFatalDamage();
  ASSERT_TRUE(tank_->IsReadyToDie());
  tank_->Kill();
  EXPECT_TRUE(pointer_->IsShown()) << "shown until the explosion";

  // Drops anything recorded so far, so the single blast counted below belongs to the death.
  explosions_.clear();
  // The cast drops the fraction of a step and the five extra frames more than cover it: a delay of
  // 10.6 steps gives 10 + 5 = 15 frames.
  const int delayFrames = static_cast<int>(Skin().deathConfig.deadTankExplosionDelay / kStep) + 5;
  Frames(delayFrames);
  EXPECT_FALSE(pointer_->IsShown());
  ASSERT_EQ(explosions_.size(), 1u);
  EXPECT_NEAR(explosions_.front().x, at.x + 0.5f, 1e-3f);
  EXPECT_NEAR(explosions_.front().y, at.y + 0.7f, 1e-3f);
  Frames(2);
  EXPECT_EQ(completed, 1);
  // The name is searched for the template's name, not compared whole, so a copy with something
  // added to its name is caught too.
  for (int i = 0; i < level_->GetChildCount(); ++i)
    EXPECT_EQ(level_->GetChild(i).GetName().find("Death Explosion"), std::string::npos)
        << "the explosion's object is gone once the blast is done";
}

}  // namespace
}  // namespace quillmoor::vehicles
