#include "battle/weapons/affects/affects_visualizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <stdexcept>

#include "affect_test_support.h"
#include "battle/terrain/terrain_refresh_data.h"
#include "engine/scene/serialization.h"
#include "engine/render/particle_system.h"
#include "engine/render/register_render_components.h"
#include "foundation/creation/pool_holder.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/particles/particle_system_batcher.h"
#include "framework/pools/pool_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/tween/tween.h"

namespace quillmoor::weapons::testing {
namespace {

// A ground whose spline position is its X and whose height the test sets (a crater lowers it).
class FakeGround final : public terrain::IMotionResolver {
 public:
  std::function<float(float)> height = [](float) { return 0.0f; };

  float TotalSplineDistance() const override { return 40.0f; }
  foundation::Bounds Bounds() const override { return {}; }
  float ClampPosition(float s) const override { return s; }
  engine::Vector3 ResolvePosition(float s) const override { return {s, height(s), 0.0f}; }
  engine::Vector3 ResolvePosition(float s, float z) const override { return {s, height(s), z}; }
  float ResolveRotation(float) const override { return 0.0f; }
  float GetSplineTF(const engine::Vector3& p) const override { return p.x / 40.0f; }
  float GetLeftBoundaryDistance(float s) const override { return s; }
  float GetRightBoundaryDistance(float s) const override { return 40.0f - s; }
  float GetNearestSplinePosition(const engine::Vector3& p) const override { return p.x; }
  float GetSplinePosition(float tf) const override { return tf * 40.0f; }
  float GetSplineTF(float s) const override { return s / 40.0f; }
  float GetSplinePositionFromPositionX(float x) const override { return x; }
  engine::Vector2 GetPositionOnSplineFromPositionX(float x) const override { return {x, height(x)}; }
  engine::Vector3 GetNearestSplineWorldPosition(const engine::Vector3& p) const override {
    return {p.x, height(p.x), p.z};
  }
  std::vector<foundation::MinMaxFloat> GetAffectedZoneRangesX(engine::Vector2, float) const override { return {}; }
  // What the test says the last change left as it was (by default nothing).
  terrain::UntouchedX untouched;
  terrain::UntouchedX UntouchedByChange(const terrain::TerrainRefreshData&) const override { return untouched; }
};

class AffectsVisualizerTest : public AffectTest {
 protected:
  void SetUp() override {
    AffectTest::SetUp();
    framework::PoolManager::ResetInstance();
    foundation::PoolHolder::Reset();
    engine::RegisterRenderComponents();
    foundation::RegisterEffectComponents();

    batch_template_ = engine::GameObject::CreateDetached("FireUnit");
    auto flames = engine::GameObject::Create("Flames", &batch_template_->GetTransform());
    auto system = flames->AddComponent<engine::ParticleSystem>();
    system->GetMain().playOnAwake = false;
    system->GetEmission().rateOverTime = 10.0f;
    batch_template_->AddComponent<foundation::ParticleSystemBatcher>()->poolInitCapacity = 4;

    auto visuals = engine::GameObject::Create("Visuals", &level_->GetTransform());
    fire_ = engine::GameObject::Create("Fire", &visuals->GetTransform())->AddComponent<AffectUnitsController>();
    fire_->affectType = AffectType::FireZone;
    fire_->unitRadius = 1.0f;
    fire_->SetBatcherTemplate(batch_template_);
    visualizer_ = visuals->AddComponent<AffectsVisualizer>();
    visualizer_->affectUnitControllers = {fire_};
    manager_->SetVisualizer(visualizer_);
    manager_->Initialize(events_, ground_, terrain_events_, flow_events_, nullptr, nullptr);
  }
  void TearDown() override {
    AffectTest::TearDown();
    foundation::PoolHolder::Reset();
    framework::PoolManager::ResetInstance();
  }

  std::vector<engine::Vector2> UnitPositions() const {
    std::vector<engine::Vector2> positions;
    for (const auto& unit : fire_->SpawnedUnits()) {
      const auto p = unit.emitter->GetTransform().GetPosition();
      positions.push_back({p.x, p.y});
    }
    return positions;
  }

  // A ground refresh, after which every unit must stand where a plain drop from its place puts it,
  // bit for bit; `scratch` is a spare object beside the units that works the drop out.
  void RefreshAndExpectPlainDrops(engine::Transform& scratch) {
    std::vector<engine::Vector3> expected;
    for (const auto& unit : fire_->SpawnedUnits()) {
      scratch.SetLocalPosition(unit.emitter->GetTransform().GetLocalPosition());
      const float x = scratch.GetPosition().x;
      scratch.SetPosition({x, ground_.height(x), 0.0f});
      expected.push_back(scratch.GetLocalPosition());
    }
    auto record = terrain::TerrainRefreshDataPool::Take(10, terrain::TerrainRefreshData::SourceType::TerrainSmoother);
    terrain_events_.CompleteTerrainRefresh(*record);
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const engine::Vector3 local = fire_->SpawnedUnits()[i].emitter->GetTransform().GetLocalPosition();
      EXPECT_EQ(std::memcmp(&local, &expected[i], sizeof local), 0) << i << ": " << local.x << ", " << local.y;
    }
  }

  FakeGround ground_;
  std::shared_ptr<engine::GameObject> batch_template_;
  std::shared_ptr<AffectUnitsController> fire_;
  std::shared_ptr<AffectsVisualizer> visualizer_;
};

TEST(AffectUnitSplinePositionsTest, SpacesUnitsTwoRadiiApartCentredInTheRange) {
  struct Case {
    float s1, s2, radius;
    std::vector<float> expected;
  };
  for (const Case& c : {Case{10.0f, 15.0f, 1.0f, {10.5f, 12.5f, 14.5f}},  // n = 2
                        Case{10.0f, 11.5f, 1.0f, {10.75f}},               // closer than 2 radii: the middle
                        Case{10.0f, 9.0f, 1.0f, {9.5f}},                  // a range narrower than a unit
                        Case{0.0f, 4.0f, 1.0f, {0.0f, 2.0f, 4.0f}}}) {
    SCOPED_TRACE(::testing::Message() << c.s1 << ".." << c.s2);
    const auto positions = AffectUnitSplinePositions(c.s1, c.s2, c.radius);
    ASSERT_EQ(positions.size(), c.expected.size());
    for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_FLOAT_EQ(positions[i], c.expected[i]);
  }
  for (const float radius : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
    EXPECT_THROW(AffectUnitSplinePositions(0.0f, 5.0f, radius), std::invalid_argument) << radius;
}

TEST_F(AffectsVisualizerTest, UnitsStandOnTheZoneAndDropOntoACrater) {
  // Range [9, 16]: s1 = 10, s2 = 15, a length of 5 → units at 10.5, 12.5, 14.5.
  SpawnFire(Ranges({{9.0f, 16.0f}}));
  ASSERT_EQ(UnitPositions().size(), 3u);
  EXPECT_FLOAT_EQ(UnitPositions()[0].x, 10.5f);
  EXPECT_FLOAT_EQ(UnitPositions()[1].x, 12.5f);
  EXPECT_FLOAT_EQ(UnitPositions()[2].x, 14.5f);
  EXPECT_EQ(fire_->Batcher()->GetParticleSystems().size(), 1u);

  // A crater under the middle of the zone; the units keep their X and sink with the ground.
  ground_.height = [](float x) { return x > 11.0f && x < 14.0f ? -3.0f : 0.0f; };
  auto record = terrain::TerrainRefreshDataPool::Take(10, terrain::TerrainRefreshData::SourceType::Indent);
  terrain_events_.CompleteTerrainRefresh(*record);
  const auto dropped = UnitPositions();
  ASSERT_EQ(dropped.size(), 3u);
  EXPECT_FLOAT_EQ(dropped[1].x, 12.5f);
  EXPECT_FLOAT_EQ(dropped[1].y, -3.0f);
  EXPECT_FLOAT_EQ(dropped[0].y, 0.0f);
  EXPECT_FLOAT_EQ(dropped[2].y, 0.0f);
}

// Every refresh leaves each unit bit for bit where a plain drop (read its X, set the ground point
// under it) puts it: after drops that changed nothing, under a ground that changed below one unit,
// under a parent that moved and turned, and for a unit moved by hand. A row with no units is asked
// first and must not end the refresh.
TEST_F(AffectsVisualizerTest, EveryRefreshDropsEachUnitAsAPlainDropWould) {
  auto cold =
      engine::GameObject::Create("Cold", fire_->GetTransform().GetParent())->AddComponent<AffectUnitsController>();
  cold->affectType = AffectType::ColdZone;
  visualizer_->affectUnitControllers.insert(visualizer_->affectUnitControllers.begin(), cold);
  SpawnFire(Ranges({{9.0f, 16.0f}}));
  ASSERT_EQ(fire_->SpawnedUnits().size(), 3u);
  ASSERT_TRUE(cold->SpawnedUnits().empty());
  auto scratch = engine::GameObject::Create("Scratch", &fire_->GetTransform());
  engine::Transform& visuals = *fire_->GetTransform().GetParent();
  const auto refreshAndCompare = [&](const char* what) {
    SCOPED_TRACE(what);
    RefreshAndExpectPlainDrops(scratch->GetTransform());
  };
  for (const char* what : {"first drop", "second drop", "third drop"}) refreshAndCompare(what);
  ground_.height = [](float x) { return x > 12.0f && x < 13.0f ? 0.75f : 0.0f; };
  refreshAndCompare("the ground rose under the middle unit");
  refreshAndCompare("and stayed");
  visuals.SetLocalPosition({0.37f, 1.3f, 0.0f});
  visuals.SetLocalRotation(7.0f);
  ground_.height = [](float x) { return 0.1f * x; };
  refreshAndCompare("the parent moved and turned over a slope");
  refreshAndCompare("settling");
  refreshAndCompare("settled");
  visuals.SetLocalRotation(0.0f);
  refreshAndCompare("the parent turned back");
  auto& moved = fire_->SpawnedUnits()[2].emitter->GetTransform();
  moved.SetPosition(moved.GetPosition() + engine::Vector3{0.5f, 3.0f, 0.0f});
  refreshAndCompare("a unit moved by hand");
  EXPECT_NEAR(moved.GetPosition().y, 0.1f * moved.GetPosition().x, 1e-4f);
}

// The ground under X ≤ 11 is declared untouched by the change (only the unit at 10.5 stands
// there): a unit whose last drop holds is passed by, one moved since is dropped all the same.
TEST_F(AffectsVisualizerTest, UnitsOverUntouchedGroundArePassedByOnlyWhileTheirDropHolds) {
  SpawnFire(Ranges({{9.0f, 16.0f}}));
  ASSERT_EQ(UnitPositions().size(), 3u);
  const auto refresh = [&] {
    auto record = terrain::TerrainRefreshDataPool::Take(10, terrain::TerrainRefreshData::SourceType::TerrainSmoother);
    terrain_events_.CompleteTerrainRefresh(*record);
  };
  refresh();  // the first drop settles every unit
  ground_.untouched.left = 11.0f;
  ground_.height = [](float) { return 1.0f; };
  refresh();
  EXPECT_EQ(UnitPositions()[0].y, 0.0f) << "passed by";
  EXPECT_EQ(UnitPositions()[1].y, 1.0f);
  EXPECT_EQ(UnitPositions()[2].y, 1.0f);

  auto& moved = fire_->SpawnedUnits()[0].emitter->GetTransform();
  moved.SetPosition(moved.GetPosition() + engine::Vector3{0.25f, 2.0f, 0.0f});
  refresh();
  EXPECT_FLOAT_EQ(UnitPositions()[0].x, 10.75f);
  EXPECT_EQ(UnitPositions()[0].y, 1.0f) << "moved since its drop";
}

// A row whose units all settled is passed by as a whole only while a unit-by-unit pass would pass
// each of them by: each step says truthfully which X the change touched, and every unit must then
// sit bit for bit where a plain drop puts it.
TEST_F(AffectsVisualizerTest, ASettledRowIsPassedByOnlyWhileEveryUnitWouldBe) {
  SpawnFire(Ranges({{9.0f, 16.0f}}));
  ASSERT_EQ(fire_->SpawnedUnits().size(), 3u);  // at 10.5, 12.5 and 14.5
  engine::Transform& visuals = *fire_->GetTransform().GetParent();
  // The plain drop is worked out beside the row, under an object placed as the row is, so working
  // it out moves nothing below the row.
  auto mirror = engine::GameObject::Create("Mirror", &visuals);
  auto scratch = engine::GameObject::Create("Scratch", &mirror->GetTransform());
  const auto slope = [](float x) { return 0.1f * x; };
  ground_.height = slope;
  struct Step {
    const char* what;
    float left, right;  // the X the change touched: (left, right]
    std::function<void()> change;
  };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Step steps[] = {
      {"the first drop onto the slope", nan, nan, [] {}},
      {"settling", nan, nan, [] {}},
      {"a change far to the right", 20.0f, 30.0f,
       [&] { ground_.height = [=](float x) { return x > 20.0f ? 4.0f : slope(x); }; }},
      {"and again", 20.0f, 30.0f, [] {}},
      {"a change far to the left", 0.0f, 10.0f,
       [&] { ground_.height = [=](float x) { return x <= 10.0f ? -2.0f : slope(x); }; }},
      {"a change under the middle unit", 12.0f, 13.0f,
       [&] { ground_.height = [=](float x) { return x > 12.0f && x <= 13.0f ? 2.5f : slope(x); }; }},
      {"a change ending right at the last unit", 14.0f, 14.5f,
       [&] { ground_.height = [=](float x) { return x > 14.0f && x <= 14.5f ? -1.5f : slope(x); }; }},
      {"settled at the last unit's change", 20.0f, 30.0f, [] {}},
      {"a change ending right at the first unit", 9.0f, 10.5f,
       [&] {
         ground_.height = [=](float x) {
           return x > 14.0f && x <= 14.5f ? -1.5f : x > 9.0f && x <= 10.5f ? 0.75f : slope(x);
         };
       }},
      {"settled at the first unit's change", 20.0f, 30.0f, [] {}},
      {"a change starting right at the last unit", 14.5f, 18.0f,
       [&] {
         ground_.height = [=](float x) {
           return x > 14.0f && x <= 14.5f   ? -1.5f
                  : x > 9.0f && x <= 10.5f  ? 0.75f
                  : x > 14.5f && x <= 18.0f ? 3.0f
                                            : slope(x);
         };
       }},
      {"back to the slope everywhere", nan, nan, [&] { ground_.height = slope; }},
      {"settled again", 20.0f, 30.0f, [] {}},
      {"a unit moved by hand", 20.0f, 30.0f,
       [&] {
         auto& moved = fire_->SpawnedUnits()[1].emitter->GetTransform();
         moved.SetPosition(moved.GetPosition() + engine::Vector3{0.25f, 3.0f, 0.0f});
       }},
      {"settled after the move", 20.0f, 30.0f, [] {}},
      {"the row's parent moved", 20.0f, 30.0f,
       [&] {
         visuals.SetLocalPosition({0.37f, 1.3f, 0.0f});
       }},
      {"settled after the parent", 20.0f, 30.0f, [] {}},
      {"something else put under the row", 20.0f, 30.0f,
       [&] {
         auto extra = engine::GameObject::Create("Extra", &fire_->GetTransform());
         extra->GetTransform().SetLocalPosition({1, 1, 0});
       }},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ground_.untouched = {step.left, step.right};
    RefreshAndExpectPlainDrops(scratch->GetTransform());
  }
}

TEST_F(AffectsVisualizerTest, RebuildsOnEveryChangeAndDrawsOnlyItsOwnType) {
  SpawnCold(Ranges({{20.0f, 30.0f}}));
  EXPECT_TRUE(UnitPositions().empty()) << "a cold zone is not the fire row's";
  SpawnFire(Ranges({{0.0f, 2.0f}, {4.0f, 6.0f}}), 1, 1);
  EXPECT_EQ(UnitPositions().size(), 2u) << "one unit per narrow range";
  events_.ActAffects();
  EXPECT_TRUE(UnitPositions().empty()) << "the one-round fire expired and its units went back";
  // The returned emitters are handed out again: no leak across rebuilds.
  SpawnFire(Ranges({{0.0f, 2.0f}}));
  EXPECT_EQ(UnitPositions().size(), 1u);
}

// A rebuild keeps each unit that stands where it would lay one, as the same object and once in its
// batch, and lays the others anew: every unit then stands where a full rebuild would put it. From
// a one-round zone [0, 2] (a unit at 1) and a lasting one [9, 16] (units at 10.5, 12.5, 14.5).
TEST_F(AffectsVisualizerTest, ARebuildKeepsOnlyTheUnitsStandingWhereItWouldLayThem) {
  engine::Transform& visuals = *fire_->GetTransform().GetParent();
  struct Case {
    const char* what;
    std::function<void()> rebuild;
    std::vector<float> xs;    // where the units stand after it
    std::vector<bool> kept;   // per unit after it: the object that stood there, untouched
  };
  const auto spawnFarCold = [&] { SpawnCold(Ranges({{30.0f, 31.0f}})); };
  const Case cases[] = {
      {"another zone beside them", [&] { SpawnFire(Ranges({{20.0f, 22.0f}})); },
       {1.0f, 10.5f, 12.5f, 14.5f, 21.0f}, {true, true, true, true, false}},
      {"an act ends the one-round zone", [&] { events_.ActAffects(); }, {10.5f, 12.5f, 14.5f}, {true, true, true}},
      {"a cold zone takes the first zone", [&] { SpawnCold(Ranges({{-1.0f, 3.0f}})); },
       {10.5f, 12.5f, 14.5f}, {true, true, true}},
      {"a cold zone cuts the second zone, whose units move", [&] { SpawnCold(Ranges({{15.0f, 18.0f}})); },
       {1.0f, 10.0f, 12.0f, 14.0f}, {true, false, false, false}},
      {"the ground rose under one unit",
       [&] {
         ground_.height = [](float x) { return x > 12.0f && x < 13.0f ? 0.75f : 0.0f; };
         spawnFarCold();
       },
       {1.0f, 10.5f, 12.5f, 14.5f}, {true, true, false, true}},
      {"a unit moved by hand",
       [&] {
         auto& moved = fire_->SpawnedUnits()[3].emitter->GetTransform();
         moved.SetPosition(moved.GetPosition() + engine::Vector3{0.25f, 1.0f, 0.0f});
         spawnFarCold();
       },
       {1.0f, 10.5f, 12.5f, 14.5f}, {true, true, true, false}},
      {"the row's parent moved",
       [&] {
         visuals.SetLocalPosition({0.37f, 1.3f, 0.0f});
         spawnFarCold();
       },
       {1.0f, 10.5f, 12.5f, 14.5f}, {false, false, false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    manager_->Deinitialize();
    ground_.height = [](float) { return 0.0f; };
    visuals.SetLocalPosition({});
    manager_->Initialize(events_, ground_, terrain_events_, flow_events_, nullptr, nullptr);
    SpawnFire(Ranges({{0.0f, 2.0f}}), 1, 1);
    SpawnFire(Ranges({{9.0f, 16.0f}}));
    ASSERT_EQ(fire_->SpawnedUnits().size(), 4u);
    // A unit let go and handed out again by the pool has been moved under another parent since.
    std::vector<std::pair<const void*, std::uint64_t>> before;
    for (const auto& unit : fire_->SpawnedUnits())
      before.emplace_back(unit.emitter.get(), unit.emitter->GetTransform().Stamp());

    c.rebuild();
    const auto& units = fire_->SpawnedUnits();
    ASSERT_EQ(units.size(), c.xs.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
      const engine::Vector3 at = units[i].emitter->GetTransform().GetPosition();
      EXPECT_FLOAT_EQ(at.x, c.xs[i]) << i;
      EXPECT_EQ(at.y, ground_.height(at.x)) << i;
      EXPECT_EQ(units[i].emitter->GetTransform().GetParent(), &fire_->GetTransform()) << i;
      const std::pair<const void*, std::uint64_t> now{units[i].emitter.get(), units[i].emitter->GetTransform().Stamp()};
      EXPECT_EQ(std::find(before.begin(), before.end(), now) != before.end(), c.kept[i]) << i;
    }
    // Every unit feeds the batch once; the ones let go feed it no more.
    for (const auto& [id, system] : fire_->Batcher()->GetParticleSystems())
      EXPECT_EQ(system->GetEmitters().size(), units.size());
  }
}

TEST_F(AffectsVisualizerTest, ARadiusThatIsNotPositiveIsRefused) {
  manager_->Deinitialize();
  fire_->unitRadius = 0.0f;
  EXPECT_THROW(fire_->Initialize(), std::invalid_argument);

  // And in a file, naming the field.
  RegisterAffectsVisualizerComponents();
  const nlohmann::json file = {{"name", "Bad"},
                               {"components", {{{"type", "AffectUnitsController"}, {"fields", {{"unitRadius", -1}}}}}}};
  try {
    engine::DeserializeObject(file, "bad_zone.json");
    ADD_FAILURE() << "a negative radius was loaded";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("unitRadius"), std::string::npos) << error.what();
  }
}

TEST_F(AffectsVisualizerTest, ZoneDecalsComeFromTheirPoolFadeOutWhenTheZoneGoesAndComeBackWhole) {
  engine::SetContentRoot(QM_CONTENT_DIR);
  RegisterAffectsVisualizerComponents();
  engine::Tweens::KillAll();
  manager_->Deinitialize();
  auto cold = engine::GameObject::Create("Cold", &visualizer_->GetTransform())->AddComponent<AffectUnitsController>();
  cold->affectType = AffectType::ColdZone;
  cold->unitRadius = 1.0f;
  cold->useDecal = true;
  cold->decalTemplate = "decals/AffectDecal_Frost";
  cold->decalsPoolCapacity = 3;
  visualizer_->affectUnitControllers.push_back(cold);
  manager_->Initialize(events_, ground_, terrain_events_, flow_events_, nullptr, nullptr);

  EXPECT_EQ(cold->DecalsPoolId(), "Cold (" + std::to_string(cold->GetInstanceId()) + ")");
  ASSERT_NE(cold->DecalsPool(), nullptr);
  const auto decalTemplate = terrain::Decal::LoadTemplate("decals/AffectDecal_Frost")->GetGameObjectPtr();
  auto idle = [&] {
    return cold->DecalsPool()->GetUnitGroup<engine::GameObject>(decalTemplate.get()).GetIdleList().size();
  };
  EXPECT_EQ(idle(), 3u) << "pre-filled";

  // One decal per unit, on the ground under it, taken from the pool; no batch, no emitters.
  ground_.height = [](float x) { return 0.1f * x; };
  SpawnCold(Ranges({{9.0f, 16.0f}}), 1, 1);
  ASSERT_EQ(cold->SpawnedUnits().size(), 3u);
  EXPECT_EQ(idle(), 0u);
  std::vector<float> xs;
  for (const auto& unit : cold->SpawnedUnits()) {
    ASSERT_NE(unit.decal, nullptr);
    EXPECT_EQ(unit.emitter, nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<AffectDecal>(unit.decal), nullptr);
    const engine::Vector3 at = unit.decal->GetTransform().GetPosition();
    EXPECT_FLOAT_EQ(at.y, 0.1f * at.x);
    xs.push_back(at.x);
  }
  EXPECT_EQ(xs, (std::vector<float>{10.5f, 12.5f, 14.5f}));
  const auto first = std::dynamic_pointer_cast<AffectDecal>(cold->SpawnedUnits()[0].decal);
  const float authoredAlpha = first->SpriteRenderers()[0]->GetColor().a;

  // A crater: the decals drop with the ground.
  ground_.height = [](float) { return -2.0f; };
  auto record = terrain::TerrainRefreshDataPool::Take(10, terrain::TerrainRefreshData::SourceType::Indent);
  terrain_events_.CompleteTerrainRefresh(*record);
  EXPECT_FLOAT_EQ(cold->SpawnedUnits()[1].decal->GetTransform().GetPosition().y, -2.0f);

  // The zone expires: its decals fade, then go back to the pool.
  events_.ActAffects();
  EXPECT_TRUE(cold->SpawnedUnits().empty());
  EXPECT_EQ(cold->FadingDecals().size(), 3u);
  engine::FrameLoop::StepFrames(10);
  EXPECT_LT(first->SpriteRenderers()[0]->GetColor().a, authoredAlpha) << "fading";
  engine::FrameLoop::StepFrames(60);
  EXPECT_TRUE(cold->FadingDecals().empty());
  EXPECT_EQ(idle(), 3u) << "all back in the pool";

  // Laid again, a pooled decal shows its full colours.
  SpawnCold(Ranges({{9.0f, 16.0f}}));
  ASSERT_EQ(cold->SpawnedUnits().size(), 3u);
  for (const auto& unit : cold->SpawnedUnits()) {
    const auto decal = std::dynamic_pointer_cast<AffectDecal>(unit.decal);
    ASSERT_NE(decal, nullptr);
    EXPECT_FLOAT_EQ(decal->SpriteRenderers()[0]->GetColor().a, authoredAlpha);
  }
  // A rebuild that leaves the zone as it was keeps its decals; one that moves its units fades them.
  std::vector<std::shared_ptr<terrain::Decal>> laid;
  for (const auto& unit : cold->SpawnedUnits()) laid.push_back(unit.decal);
  SpawnCold(Ranges({{20.0f, 22.0f}}));
  ASSERT_EQ(cold->SpawnedUnits().size(), 4u);
  EXPECT_TRUE(cold->FadingDecals().empty());
  for (std::size_t i = 0; i < laid.size(); ++i) EXPECT_EQ(cold->SpawnedUnits()[i].decal, laid[i]) << i;
  const auto beside = cold->SpawnedUnits()[3].decal;
  SpawnFire(Ranges({{8.0f, 12.0f}}));  // the cold zone keeps [12, 16]: units at 13 and 15
  ASSERT_EQ(cold->SpawnedUnits().size(), 3u);
  EXPECT_EQ(cold->FadingDecals(), laid);
  EXPECT_FLOAT_EQ(cold->SpawnedUnits()[0].decal->GetTransform().GetPosition().x, 13.0f);
  EXPECT_FLOAT_EQ(cold->SpawnedUnits()[1].decal->GetTransform().GetPosition().x, 15.0f);
  EXPECT_EQ(cold->SpawnedUnits()[2].decal, beside);
  // A rebuild mid-fade, then the level's end: nothing fades on, the pool is dropped.
  manager_->Deinitialize();
  EXPECT_TRUE(cold->FadingDecals().empty());
  EXPECT_TRUE(cold->SpawnedUnits().empty());
  EXPECT_EQ(cold->DecalsPool(), nullptr);
  engine::FrameLoop::StepFrames(60);
  engine::Tweens::KillAll();
}

}  // namespace
}  // namespace quillmoor::weapons::testing
