// The HUD's zone effects over real tanks: on while a living tank of the acting player side stands
// in a zone, off when it leaves and on a computer turn, replayed from the same effect object.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "battle/vehicles/affects/affect_controller.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/object_creator.h"
#include "foundation/particles/particle_systems_manager.h"
#include "hud_views_fixture.h"
#include "ui/hud_views/screen_affects.h"

namespace quillmoor::ui::testing {
namespace {

// Copies the template under the root, as the service does, and counts what it made.
class CopyingParticles final : public foundation::IParticleSystemsManager {
 public:
  bool IsParticlesSpawnEnabled() const override { return true; }
  void SetParticlesSpawnEnabled(bool) override {}
  std::shared_ptr<foundation::ParticleSystemWrapper> Spawn(const std::shared_ptr<foundation::ParticleSystemWrapper>& wrapper,
                                                           engine::Transform* root,
                                                           const std::shared_ptr<framework::Pool>&, FinishCallback,
                                                           bool) override {
    ++spawned;
    auto copy = foundation::ObjectCreator::CreateObject<foundation::ParticleSystemWrapper>(wrapper->GetGameObjectPtr(), root);
    if (copy) copy->GetGameObject().SetActive(true);
    return copy;
  }
  void Kill(const std::shared_ptr<foundation::ParticleSystemWrapper>& wrapper) override {
    ++killed;
    foundation::ObjectCreator::DestroyObject(wrapper->GetGameObjectPtr());
  }
  void Kill(const foundation::ParticleId&) override {}
  int spawned = 0, killed = 0;
};

class ScreenAffectsTest : public HudViewsTest {
 protected:
  void SetUp() override {
    HudViewsTest::SetUp();
    Start(LineUp(2, {1}));
    controller_ = engine::InstantiateTemplate("ui/hud_views/screen_affects", &screen_->GetTransform())
                      ->GetComponent<ScreenAffectsController>();
    particles_ = std::make_shared<CopyingParticles>();
    controller_->Initialize(affect_events_, manager_, particles_);
    controller_->OnShow();
  }
  void TearDown() override {
    controller_->OnHidden();
    HudViewsTest::TearDown();
  }
  // The template tanks carry no affect controller: each gets one, as the content's tank has.
  static vehicles::AffectController& Affects(vehicles::VehicleController& tank) {
    if (tank.AffectableComponent() == nullptr)
      tank.affectController = tank.GetGameObject().AddComponent<vehicles::AffectController>();
    return *tank.AffectableComponent();
  }
  void InZone(vehicles::VehicleController& tank, settings::AffectType type, bool inside) {
    Affects(tank).SetIsAffectingByType(type, inside);
  }
  // The affect hub reports one processed vehicle, as the affect manager does.
  void Processed(vehicles::VehicleController& tank) { affect_events_.AffectableProcessed(Affects(tank), {}); }
  vehicles::VehicleController& Acting() { return *manager_.ActingVehicleEntity()->Controller(); }
  // The acting side's two tanks of the line-up.
  struct Side {
    vehicles::VehicleController& first;
    vehicles::VehicleController& second;
  };
  Side ActingSide() {
    const auto& side = manager_.ActingVehicleEntities();
    EXPECT_EQ(side.size(), 2u);
    return {*side.at(0)->Controller(), *side.at(1)->Controller()};
  }

  // A controller of the shipped template whose anchors take the types given by name (the
  // fixture's own controller stops listening).
  std::shared_ptr<ScreenAffectsController> WithTypes(const std::map<std::string, settings::AffectType>& types) {
    controller_->OnHidden();
    std::ifstream file(engine::GetContentRoot() / "templates/ui/hud_views/screen_affects.json");
    nlohmann::json json = nlohmann::json::parse(file);
    for (auto& group : json["children"])
      if (group["name"] == "Anchors")
        for (auto& anchor : group["children"])
          if (auto found = types.find(anchor["name"].get<std::string>()); found != types.end())
            for (auto& component : anchor["components"])
              if (component["type"] == "ScreenAnchorAffect") component["fields"]["type"] = static_cast<int>(found->second);
    auto object = engine::Instantiate(*engine::DeserializeObject(json, "screen_affects, types replaced"),
                                      &screen_->GetTransform());
    auto controller = object->GetComponent<ScreenAffectsController>();
    controller->Initialize(affect_events_, manager_, particles_);
    controller->OnShow();
    return controller;
  }

  std::shared_ptr<ScreenAffectsController> controller_;
  std::shared_ptr<CopyingParticles> particles_;
};

// Two entries of one type: the first takes the effect for both, the second never plays; an entry
// of no type is refused when a report reaches it.
TEST_F(ScreenAffectsTest, TheFirstEntryOfATypeTakesItsEffectAndAnEntryOfNoTypeIsRefused) {
  auto controller = WithTypes({{"Cold", settings::AffectType::FireZone}});
  auto first = controller->EntryOf(settings::AffectType::FireZone);
  ASSERT_TRUE(first);
  EXPECT_FALSE(controller->EntryOf(settings::AffectType::ColdZone));
  InZone(Acting(), settings::AffectType::FireZone, true);
  Processed(Acting());
  EXPECT_TRUE(first->IsPlaying());
  EXPECT_EQ(particles_->spawned, 1);
  InZone(Acting(), settings::AffectType::FireZone, false);
  Processed(Acting());
  EXPECT_FALSE(first->IsPlaying());
  controller->OnHidden();

  auto refusing = WithTypes({{"Frost", settings::AffectType::None}});
  EXPECT_THROW(Processed(Acting()), InGameScreenException);
  refusing->OnHidden();
}

TEST_F(ScreenAffectsTest, LeavingTheZoneStopsItsEffectAndEnteringAgainReplaysTheSameOne) {
  ASSERT_EQ(manager_.ActingTeamType(), TeamType::Left);
  auto fire = controller_->EntryOf(settings::AffectType::FireZone);
  ASSERT_TRUE(fire);
  InZone(Acting(), settings::AffectType::FireZone, true);
  Processed(Acting());
  EXPECT_TRUE(fire->IsPlaying());
  EXPECT_FALSE(controller_->EntryOf(settings::AffectType::ColdZone)->IsPlaying());
  const auto created = fire->CreatedAffect();
  InZone(Acting(), settings::AffectType::FireZone, false);
  Processed(Acting());
  EXPECT_FALSE(fire->IsPlaying());
  InZone(Acting(), settings::AffectType::FireZone, true);
  Processed(Acting());
  EXPECT_TRUE(fire->IsPlaying());
  EXPECT_EQ(fire->CreatedAffect(), created);
  EXPECT_EQ(particles_->spawned, 1);
  EXPECT_THROW(controller_->EntryOf(settings::AffectType::None), InGameScreenException);
}

TEST_F(ScreenAffectsTest, AnEffectTheManagerTookBackIsMadeAgainNotTouched) {
  auto fire = controller_->EntryOf(settings::AffectType::FireZone);
  InZone(Acting(), settings::AffectType::FireZone, true);
  Processed(Acting());
  InZone(Acting(), settings::AffectType::FireZone, false);
  Processed(Acting());
  // The game's manager takes back a stopped effect that does not loop.
  auto object = fire->CreatedAffect()->GetGameObjectPtr();
  particles_->Kill(fire->CreatedAffect());
  if (!object->IsDestroyed()) engine::DestroyImmediate(*object);
  EXPECT_NO_THROW(Processed(Acting()));
  InZone(Acting(), settings::AffectType::FireZone, true);
  EXPECT_NO_THROW(Processed(Acting()));
  EXPECT_TRUE(fire->IsPlaying());
  EXPECT_EQ(particles_->spawned, 2);
}

// Each effect asks every living tank of the acting side, whichever tank the hub reported: two
// zones held by the second tank both show, one held by the other side does not.
TEST_F(ScreenAffectsTest, EveryEffectAsksEveryLivingTankOfTheActingSide) {
  auto [first, second] = ActingSide();
  Affects(first);
  InZone(second, settings::AffectType::FireZone, true);
  InZone(second, settings::AffectType::ColdZone, true);
  manager_.SwitchActingTeam();
  InZone(Acting(), settings::AffectType::RadiationZone, true);
  manager_.SwitchActingTeam();
  Processed(first);
  EXPECT_TRUE(controller_->EntryOf(settings::AffectType::FireZone)->IsPlaying());
  EXPECT_TRUE(controller_->EntryOf(settings::AffectType::ColdZone)->IsPlaying());
  EXPECT_FALSE(controller_->EntryOf(settings::AffectType::RadiationZone)->IsPlaying());
  InZone(second, settings::AffectType::FireZone, false);
  InZone(first, settings::AffectType::RadiationZone, true);
  Processed(second);
  EXPECT_FALSE(controller_->EntryOf(settings::AffectType::FireZone)->IsPlaying());
  EXPECT_TRUE(controller_->EntryOf(settings::AffectType::ColdZone)->IsPlaying());
  EXPECT_TRUE(controller_->EntryOf(settings::AffectType::RadiationZone)->IsPlaying());
}

TEST_F(ScreenAffectsTest, AComputerTurnStopsEveryEffectAndADeadTankKeepsNoneOn) {
  vehicles::VehicleController& player = Acting();
  InZone(player, settings::AffectType::RadiationZone, true);
  Processed(player);
  auto radiation = controller_->EntryOf(settings::AffectType::RadiationZone);
  EXPECT_TRUE(radiation->IsPlaying());
  manager_.SwitchActingTeam();
  ASSERT_EQ(manager_.ActingTeamType(), TeamType::Right);
  Processed(player);
  EXPECT_FALSE(radiation->IsPlaying()) << "the computer's turn shows no zone effect";
  manager_.SwitchActingTeam();
  Processed(player);
  EXPECT_TRUE(radiation->IsPlaying());
  // The tank in the zone dies; its living teammate stands outside.
  Kill(player);
  Processed(Acting());
  EXPECT_FALSE(radiation->IsPlaying());
}

// Reports come several times a frame with the same answer; each must still act on whatever moved
// since the last one: a zone set on a tank nobody reported, an effect taken back or stopped behind
// the controller's back, a tank that died.
TEST_F(ScreenAffectsTest, ARepeatedReportChangesNothingButOneAfterAnyChangeActsOnIt) {
  auto [first, second] = ActingSide();
  Affects(second);
  auto fire = controller_->EntryOf(settings::AffectType::FireZone);
  auto cold = controller_->EntryOf(settings::AffectType::ColdZone);
  InZone(first, settings::AffectType::FireZone, true);
  Processed(first);
  const auto created = fire->CreatedAffect();
  for (int i = 0; i < 3; ++i) Processed(second);
  EXPECT_TRUE(fire->IsPlaying());
  EXPECT_EQ(fire->CreatedAffect(), created);
  EXPECT_EQ(particles_->spawned, 1);

  InZone(second, settings::AffectType::ColdZone, true);  // no report for it
  Processed(first);
  EXPECT_TRUE(cold->IsPlaying()) << "a zone set on another tank of the side";

  auto object = fire->CreatedAffect()->GetGameObjectPtr();  // the manager takes the playing effect back
  particles_->Kill(fire->CreatedAffect());
  if (!object->IsDestroyed()) engine::DestroyImmediate(*object);
  Processed(first);
  EXPECT_TRUE(fire->IsPlaying());
  EXPECT_NE(fire->CreatedAffect(), nullptr);
  EXPECT_EQ(particles_->spawned, 3);

  fire->Stop();
  Processed(first);
  EXPECT_TRUE(fire->IsPlaying()) << "an entry stopped from outside is spawned again";

  Kill(first);
  Processed(second);
  EXPECT_FALSE(fire->IsPlaying()) << "the tank in the fire died";
  EXPECT_TRUE(cold->IsPlaying());
  InZone(second, settings::AffectType::ColdZone, false);
  Processed(second);
  EXPECT_FALSE(cold->IsPlaying());
}

// With no tank of the acting side in a zone, reports leave idle entries be; an effect started
// behind the controller's back still stops at the next report, whether or not a tank of the other
// side stands in a zone meanwhile.
TEST_F(ScreenAffectsTest, WithTheSideOutOfEveryZoneAnEffectStartedBehindItsBackStopsAtTheNextReport) {
  for (const bool otherSideInZone : {false, true}) {
    SCOPED_TRACE(otherSideInZone ? "the other side in a zone" : "no tank in any zone");
    auto [first, second] = ActingSide();
    manager_.SwitchActingTeam();
    InZone(Acting(), settings::AffectType::FireZone, otherSideInZone);
    manager_.SwitchActingTeam();
    auto cold = controller_->EntryOf(settings::AffectType::ColdZone);
    for (int i = 0; i < 2; ++i) Processed(first);
    EXPECT_FALSE(cold->IsMarkedAsActive());
    EXPECT_FALSE(cold->CreatedAffect());

    const int spawned = particles_->spawned;
    cold->Spawn();
    ASSERT_TRUE(cold->IsPlaying());
    Processed(second);
    EXPECT_FALSE(cold->IsPlaying());
    EXPECT_FALSE(cold->IsMarkedAsActive());
    EXPECT_EQ(particles_->spawned, spawned + 1);
    // The stopped effect is taken back; later reports find nothing to do.
    auto object = cold->CreatedAffect()->GetGameObjectPtr();
    particles_->Kill(cold->CreatedAffect());
    if (!object->IsDestroyed()) engine::DestroyImmediate(*object);
    Processed(first);
    EXPECT_FALSE(cold->CreatedAffect());
    EXPECT_FALSE(cold->IsMarkedAsActive());
    EXPECT_EQ(particles_->spawned, spawned + 1);
  }
}

// A change to the acting side between two reports: the kept controller ends where a controller
// made after the change ends after its first report.
enum class SideChange { TheLastTankInAZoneDies, TheFirstTankInAZoneDies, AnUnreportedTankEntersAZone, TheTurnPasses };

class ScreenAffectsSideChangeTest : public ScreenAffectsTest, public ::testing::WithParamInterface<SideChange> {
 protected:
  // Another controller of the shipped template, listening beside the fixture's.
  std::shared_ptr<ScreenAffectsController> Fresh() {
    auto controller = engine::InstantiateTemplate("ui/hud_views/screen_affects", &screen_->GetTransform())
                          ->GetComponent<ScreenAffectsController>();
    controller->Initialize(affect_events_, manager_, particles_);
    controller->OnShow();
    return controller;
  }
};

TEST_P(ScreenAffectsSideChangeTest, AReportAfterTheChangeEndsWhereAFreshControllerDoes) {
  auto [first, second] = ActingSide();
  InZone(first, settings::AffectType::ColdZone, true);
  InZone(second, settings::AffectType::FireZone, true);
  Processed(first);
  ASSERT_TRUE(controller_->EntryOf(settings::AffectType::FireZone)->IsPlaying());
  ASSERT_TRUE(controller_->EntryOf(settings::AffectType::ColdZone)->IsPlaying());
  switch (GetParam()) {
    case SideChange::TheLastTankInAZoneDies: Kill(second); break;
    case SideChange::TheFirstTankInAZoneDies: Kill(first); break;
    case SideChange::AnUnreportedTankEntersAZone: InZone(second, settings::AffectType::ElectricityZone, true); break;
    case SideChange::TheTurnPasses: manager_.SwitchActingTeam(); break;
  }
  auto fresh = Fresh();
  Processed(first);
  for (const settings::AffectType type :
       {settings::AffectType::FireZone, settings::AffectType::ColdZone, settings::AffectType::FrostExplosion,
        settings::AffectType::RadiationZone, settings::AffectType::ElectricityZone}) {
    SCOPED_TRACE(static_cast<int>(type));
    EXPECT_EQ(controller_->EntryOf(type)->IsMarkedAsActive(), fresh->EntryOf(type)->IsMarkedAsActive());
    EXPECT_EQ(controller_->EntryOf(type)->IsPlaying(), fresh->EntryOf(type)->IsPlaying());
  }
  fresh->OnHidden();
}

INSTANTIATE_TEST_SUITE_P(Changes, ScreenAffectsSideChangeTest,
                         ::testing::Values(SideChange::TheLastTankInAZoneDies, SideChange::TheFirstTankInAZoneDies,
                                           SideChange::AnUnreportedTankEntersAZone, SideChange::TheTurnPasses),
                         [](const ::testing::TestParamInfo<SideChange>& info) -> std::string {
                           switch (info.param) {
                             case SideChange::TheLastTankInAZoneDies: return "TheLastTankInAZoneDies";
                             case SideChange::TheFirstTankInAZoneDies: return "TheFirstTankInAZoneDies";
                             case SideChange::AnUnreportedTankEntersAZone: return "AnUnreportedTankEntersAZone";
                             case SideChange::TheTurnPasses: return "TheTurnPasses";
                           }
                           return "Unknown";
                         });

// An entry that ends between two reports, while nothing else changed: the next report finds the
// type's next entry and hands it the effect, whether the entry or its whole object ended.
TEST_F(ScreenAffectsTest, AnEntryThatEndsHandsItsTypeToTheNextEntryOfItsType) {
  for (const bool wholeObject : {false, true}) {
    SCOPED_TRACE(wholeObject ? "its object destroyed" : "the entry destroyed");
    auto controller = WithTypes({{"Cold", settings::AffectType::FireZone}});
    InZone(Acting(), settings::AffectType::FireZone, true);
    Processed(Acting());
    auto first = controller->EntryOf(settings::AffectType::FireZone);
    ASSERT_TRUE(first->IsPlaying());
    Processed(Acting());
    if (wholeObject)
      engine::DestroyImmediate(first->GetGameObject());
    else
      engine::DestroyImmediate(*first);
    auto next = controller->EntryOf(settings::AffectType::FireZone);
    ASSERT_TRUE(next);
    ASSERT_NE(next, first);
    EXPECT_FALSE(next->IsMarkedAsActive());
    Processed(Acting());
    EXPECT_TRUE(next->IsMarkedAsActive());
    EXPECT_TRUE(next->IsPlaying());
    InZone(Acting(), settings::AffectType::FireZone, false);
    controller->OnHidden();
  }
}

TEST_F(ScreenAffectsTest, WithTheSwitchOffASpawnOnlyMarksAndSwitchingOnPlaysIt) {
  controller_->SetUiAffectsVfxEnabled(false);
  InZone(Acting(), settings::AffectType::ElectricityZone, true);
  Processed(Acting());
  auto electricity = controller_->EntryOf(settings::AffectType::ElectricityZone);
  EXPECT_TRUE(electricity->IsMarkedAsActive());
  EXPECT_FALSE(electricity->CreatedAffect());
  controller_->SetUiAffectsVfxEnabled(true);
  EXPECT_TRUE(electricity->IsPlaying());
  EXPECT_EQ(particles_->spawned, 1);
  controller_->OnHidden();
  EXPECT_EQ(particles_->killed, 1);
  EXPECT_FALSE(electricity->CreatedAffect());
  controller_->OnShow();
}

}  // namespace
}  // namespace quillmoor::ui::testing
