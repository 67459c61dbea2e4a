// The sides' health bars and the HP overlays over real tanks of the team manager: segment counts,
// refreshes on hits, and which sides get overlays for which wave sizes.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "battle/contracts/weapons/damage.h"
#include "engine/core/frame_loop.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/scene/serialization.h"
#include "foundation/overrides/override_dev_content_properties.h"
#include "support/log_capture.h"
#include "engine/ui/ui_space.h"
#include "hud_views_fixture.h"
#include "ui/hud_views/health_bars.h"

namespace quillmoor::ui::testing {
namespace {

// Checks health display from the bare segment arithmetic up to bars and overlays over real teams.
// The bar tests feed a bar either fixed numbers or a team's events and compare the segment count
// it aims for with what the segments' alpha shows. The overlay tests follow one path: Start builds
// the tanks, the layer is initialized and shown, the first player action creates the overlays, and
// CustomUpdate places them and removes those of killed tanks. Tests that move the camera or canvas
// compare the placing with one mapped directly through UiSpace.
TEST(HealthSegmentsTest, ALivingSideShowsAtLeastOneSegmentAndNoMaximumShowsNone) {
  // The share is rounded down, then lifted to one while any health is left: 999 of 1000 over ten
  // segments is 9.99 and shows 9, while 1 of 1000 is 0.01 and still shows 1. Negative health, a
  // zero maximum and zero segments give none.
  struct Case {
    int hp, max, segments, shown;
  } cases[] = {{1, 1000, 10, 1}, {0, 1000, 10, 0}, {1000, 1000, 10, 10}, {999, 1000, 10, 9},
               {100, 1000, 10, 1}, {-5, 1000, 10, 0}, {5, 0, 10, 0}, {0, 0, 10, 0}, {50, 100, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(HealthSegmentsCount(c.hp, c.max, c.segments), c.shown) << c.hp << "/" << c.max << " of " << c.segments;
  // A zero maximum gives 0 instead of a division by zero, and health above the maximum is capped:
  // 90 of 60 gives 1, not 1.5.
  EXPECT_EQ(HealthFraction(30, 0), 0.0f);
  EXPECT_EQ(HealthFraction(30, 60), 0.5f);
  EXPECT_EQ(HealthFraction(90, 60), 1.0f);
}

// Health numbers set by hand, so a bar can be given pairs a real tank would not readily reach,
// such as 700 points with a maximum of 0.
class FixedHealth final : public teams::IHealthInfo {
 public:
  int max = 1000, hp = 1000;
  int MaxHealthPoints() const override { return max; }
  int HealthPoints() const override { return hp; }
  // With no acting tank there is no rank or preset to read, and the bar has to initialize all the
  // same.
  vehicles::VehicleEntity* ActingVehicleEntity() const override { return nullptr; }
};

class HealthBarTest : public HudViewsTest {
 protected:
  // Adapts the team's wave event, which passes the team, to the plain callback the bar takes. The
  // token goes back unchanged, so unsubscribing removes the wrapper that was added. The team is
  // held by reference and must outlive the subscription.
  static EventSource<> WaveSource(teams::Team& team) {
    return {[&team](std::function<void()> callback) {
              return team.OnWaveSwitched.Subscribe([callback = std::move(callback)](teams::Team&) { callback(); });
            },
            [&team](int token) { team.OnWaveSwitched.Unsubscribe(token); }};
  }
  std::shared_ptr<HealthBar> MakeBar() {
    auto object = engine::InstantiateTemplate("ui/hud_views/health_bar", &screen_->GetTransform());
    return object->GetComponent<HealthBar>();
  }
  // Counts what is drawn rather than what is intended: a segment in mid-fade falls on one side of
  // 0.5 or the other, so let the frames run before relying on the number.
  static int VisibleSegments(const HealthBar& bar) {
    int visible = 0;
    for (const auto& segment : bar.Segments())
      if (segment.Lock()->GetAlpha() > 0.5f) ++visible;
    return visible;
  }
};

TEST_F(HealthBarTest, OneOfAThousandShowsOneSegmentZeroNoneAndNoMaximumNone) {
  auto bar = MakeBar();
  // The ten segments of the template are the same ten passed to HealthSegmentsCount in the next
  // test; a template with another number needs both changed.
  ASSERT_EQ(bar->Segments().size(), 10u);
  FixedHealth health;
  for (auto [hp, max, shown] : {std::tuple{1, 1000, 1}, std::tuple{0, 1000, 0}, std::tuple{700, 0, 0}}) {
    health.hp = hp;
    health.max = max;
    // The same bar is initialized again for each pair. The event sources are empty, so the refresh
    // has to come from Initialize itself.
    bar->Initialize({}, &health, {}, {});
    // The fades need these frames: ShownSegments gives the target, while VisibleSegments agrees
    // with it once the alphas have settled.
    Frames(30);
    EXPECT_EQ(bar->ShownSegments(), shown) << hp << "/" << max;
    EXPECT_EQ(VisibleSegments(*bar), shown) << hp << "/" << max;
  }
  EXPECT_THROW(bar->Initialize({}, nullptr, {}, {}), InGameScreenException);
}

TEST_F(HealthBarTest, AHitOnTheSideFadesItsSegmentsAndASecondHitFinishesTheFirstFade) {
  Start(LineUp(1, {1}, 100));
  auto bar = MakeBar();
  teams::Team& left = manager_.LeftTeam();
  // The health source is the team's own event, so the hits below reach the bar without a call from
  // the test. The wave source stays empty because no wave changes here.
  bar->Initialize({}, &left,
                  {[&left](std::function<void()> callback) { return left.OnHealthChanged.Subscribe(std::move(callback)); },
                   [&left](int token) { left.OnHealthChanged.Unsubscribe(token); }},
                  {});
  bar->OnShow();
  Frames(30);
  const int full = VisibleSegments(*bar);
  EXPECT_EQ(full, HealthSegmentsCount(left.HealthPoints(), left.MaxHealthPoints(), 10));
  vehicles::VehicleController& tank = Tank(TeamType::Left, 0);
  const int max = left.MaxHealthPoints();
  // With a maximum of 100 these hits are 30 and then 10; if they land in full, 60 points remain
  // and six of the ten segments stay lit.
  tank.ApplyDamage(std::make_shared<weapons::DamageData>("test", nullptr, max * 3 / 10, max * 3 / 10));
  // No frame runs between the hits, so this one arrives while the first fade is still at its
  // start.
  tank.ApplyDamage(std::make_shared<weapons::DamageData>("test", nullptr, max / 10, max / 10));
  // The first refresh jumped to its end when the second began: the second's targets hold.
  EXPECT_EQ(bar->ShownSegments(), HealthSegmentsCount(left.HealthPoints(), max, 10));
  Frames(60);
  EXPECT_EQ(VisibleSegments(*bar), HealthSegmentsCount(left.HealthPoints(), max, 10));
  EXPECT_LT(VisibleSegments(*bar), full);
  bar->OnHidden();
  // A count of zero shows that hiding gave back the subscription made for this bar; one left
  // behind would call into a hidden bar.
  EXPECT_EQ(left.OnHealthChanged.Count(), 0u);
}

// The acting tank's rank badge per wave, a rank beyond the track logged, and the developer text
// following its switch only while the bar is shown.
TEST_F(HealthBarTest, TheBadgeFollowsTheActingWavesRankAndThePresetTextItsSwitch) {
  using Overrides = foundation::OverrideDevContentProperties;
  // Makes a wave of a single tank and sets its rank before the list goes into the wave, so the
  // tank built from it carries that rank.
  auto wave = [](int index, TeamType side, ActorType actor, std::optional<int> rank) {
    auto list = Copies(side == TeamType::Left ? "blue" : "red", actor, 1, 100);
    list.front()->Rank = rank;
    return std::make_shared<teams::MatchmakingWaveData>(index, side, list);
  };
  // The right side's three waves have ranks 2, 5 and 99 in that order. The closing 1 and 3 are the
  // tank totals of the left and right sides, as LineUp passes them.
  Start(std::make_shared<teams::MatchmakingData>(
      std::vector<teams::MatchmakingWaveDataPtr>{wave(0, TeamType::Left, ActorType::Player, 0),
                                                 wave(0, TeamType::Right, ActorType::Ai, 2),
                                                 wave(1, TeamType::Right, ActorType::Ai, 5),
                                                 wave(2, TeamType::Right, ActorType::Ai, 99)},
      1, 3));
  auto bar = MakeBar();
  ASSERT_NE(bar->GetRankLoader(), nullptr);
  ASSERT_NE(bar->PresetTextContainer(), nullptr);
  EXPECT_FALSE(bar->PresetTextContainer()->IsActiveSelf()) << "off unless a developer switches it on";
  HealthBarSettings settings;
  // Ranks up to 10 get a badge and higher ones throw, so the third wave's 99 takes the failing
  // path while 2 and 5 take the normal one.
  settings.GetRankConfig = [](int rank) {
    if (rank > 10) throw std::out_of_range("Rank index " + std::to_string(rank) + " is out of range");
    const std::string n = std::to_string(rank);
    return RankBadge{rank, "textures/ui/icons/ranks/rank_" + n + ".png", "Ranks/rank_" + n + "/name"};
  };
  teams::Team& right = manager_.RightTeam();
  // The health source is left empty, so a badge that changes below does so through the wave event
  // and not through a health refresh.
  bar->Initialize(settings, &right, {}, WaveSource(right));
  bar->OnShow();
  // Gives an empty string when there is no image, it is disabled or it has no texture, so "" means
  // that no badge is drawn. The source is read back without the folder prefix and extension:
  // "textures/ui/icons/ranks/rank_2.png" becomes "ui/icons/ranks/rank_2".
  const auto badge = [&] {
    auto* image = bar->GetRankLoader()->GetComponentInChildren<engine::UiImage>().get();
    return image != nullptr && image->IsEnabled() && image->GetTexture() ? image->GetTexture()->GetSource() : std::string();
  };
  EXPECT_EQ(badge(), "ui/icons/ranks/rank_2");
  Kill(Tank(TeamType::Right, 0));
  manager_.TryCreateNextWave(TeamType::Right);
  // The event is sent after the wave has been created, so the acting tank the bar looks up is
  // already the new one.
  right.SendWaveSwitched();
  EXPECT_EQ(badge(), "ui/icons/ranks/rank_5");
  {
    ::quillmoor::testing::LogCapture log;
    Kill(Tank(TeamType::Right, 0));
    manager_.TryCreateNextWave(TeamType::Right);
    // The exception from the rank lookup must not leave this call: it ends up in the log with its
    // message, and the test goes on.
    right.SendWaveSwitched();
    EXPECT_TRUE(log.Contains("Rank index 99 is out of range"));
  }
  EXPECT_EQ(badge(), "ui/icons/ranks/rank_5") << "a rank beyond the track leaves the badge";

  // Taken from the third wave's tank, the acting one by now; the text has to match this and not an
  // earlier wave's tank.
  const std::string preset = right.ActingVehicleEntity()->CreationData()->ToString();
  Overrides::SetShowPresetsInfo(true);
  EXPECT_TRUE(bar->PresetTextContainer()->IsActiveSelf());
  EXPECT_EQ(bar->PresetText()->GetText(), preset);
  Overrides::SetShowPresetsInfo(false);
  EXPECT_FALSE(bar->PresetTextContainer()->IsActiveSelf());
  bar->OnHidden();
  Overrides::SetShowPresetsInfo(true);
  EXPECT_FALSE(bar->PresetTextContainer()->IsActiveSelf()) << "a hidden bar no longer follows the switch";
  EXPECT_EQ(badge(), "") << "the badge goes with the screen";
  // The switch is static and outlives the test, so it is set back to off, the state the start of
  // this test expects.
  Overrides::SetShowPresetsInfo(false);
}

class HpOverlayTest : public HudViewsTest {
 protected:
  // The minimum is overwritten for the teams of each level before Initialize, so the tests do not
  // depend on the content's numbers. The empty camera argument means that positions are mapped
  // without a level camera.
  std::shared_ptr<HpInfoOverlayLayer> MakeLayer(int minTeamSize) {
    auto object = engine::InstantiateTemplate("ui/hud_views/hp_info_overlay_layer", &screen_->GetTransform());
    auto layer = object->GetComponent<HpInfoOverlayLayer>();
    for (auto& level : layer->PresentationSettings())
      for (auto& team : level.teamSettings) team.minTeamSizeToShow = minTeamSize;
    layer->Initialize(flow_, manager_, settings::LevelType::Common, {}, updater_);
    return layer;
  }
  // An overlay does not name its side, so the team is asked whether it owns the overlay's tank.
  int OverlaysOf(const HpInfoOverlayLayer& layer, TeamType team) {
    int count = 0;
    for (const auto& overlay : layer.Overlays())
      if (manager_.Teams().at(team)->ContainsController(*overlay->Vehicle())) ++count;
    return count;
  }
};

TEST_F(HpOverlayTest, ASideBelowTheMinimumGetsNoneAndALaterWaveOfThreeGetsThree) {
  // With a minimum of 2, the left side's two tanks qualify, the right side's single tank does not,
  // and its second wave of three does.
  Start(LineUp(2, {1, 3}));
  auto layer = MakeLayer(2);
  layer->OnShow();
  EXPECT_TRUE(layer->Overlays().empty()) << "overlays come with the first player action";
  StartPlayerAction(TeamType::Left);
  EXPECT_EQ(OverlaysOf(*layer, TeamType::Left), 2);
  EXPECT_EQ(OverlaysOf(*layer, TeamType::Right), 0);
  // Only the first action creates them.
  StartPlayerAction(TeamType::Left);
  EXPECT_EQ(layer->Overlays().size(), 2u);

  Kill(Tank(TeamType::Right, 0));
  // Once the first action has passed, a new wave gets its overlays without another action or
  // update: the left side's 2 and the new 3 make 5.
  manager_.TryCreateNextWave(TeamType::Right);
  ASSERT_EQ(manager_.RightTeam().VehicleEntities().size(), 3u);
  EXPECT_EQ(OverlaysOf(*layer, TeamType::Right), 3);
  EXPECT_EQ(layer->Overlays().size(), 5u);
  layer->OnHidden();
  EXPECT_TRUE(layer->Overlays().empty());
}

TEST_F(HpOverlayTest, OverlaysFollowTheirTanksShowTheHpAndAKilledOnesGoesAtTheNextFrame) {
  Start(LineUp(2, {1}));
  auto layer = MakeLayer(1);
  layer->OnShow();
  StartPlayerAction(TeamType::Left);
  ASSERT_EQ(layer->Overlays().size(), 3u);
  // Creating an overlay does not settle its place; this update does, and the positions read below
  // depend on it.
  layer->CustomUpdate(0.0f);
  auto first = layer->Overlays()[0];
  // The tank is taken from the overlay itself, so the test does not assume in which order the
  // overlays were made.
  vehicles::VehicleController& tank = *first->Vehicle();
  EXPECT_EQ(first->Label(), std::to_string(tank.CurrentHealthPoints()));
  const float fullWidth = first->BarWidth();
  EXPECT_GT(fullWidth, 0.0f);
  // Over the tank (screen point = world point here) and the template's offset above it.
  const engine::Vector3 at = tank.GetTransform().GetPosition();
  const engine::Vector2 placed = first->GetComponent<engine::RectTransform>()->GetAnchoredPosition();
  // 640 and 360 are half of the 1280 by 720 screen, since anchored positions count from its
  // centre, and 60 is the template's offset. A tank at (700, 400) would put its overlay at (60,
  // 100).
  EXPECT_NEAR(placed.x, at.x - 640.0f, 0.01f);
  EXPECT_NEAR(placed.y, at.y - 360.0f + 60.0f, 0.01f);

  const int max = tank.MaxHealthPoints();
  tank.ApplyDamage(std::make_shared<weapons::DamageData>("test", nullptr, max / 2, max / 2));
  // Label and bar are read without an update in between: health changes show at once, while places
  // and removals wait for CustomUpdate.
  EXPECT_EQ(first->Label(), std::to_string(tank.CurrentHealthPoints()));
  EXPECT_NEAR(first->BarWidth(), fullWidth * HealthFraction(tank.CurrentHealthPoints(), max), 0.01f);
  // Half the maximum is gone and a quarter comes back, so with a maximum of 100 the tank goes from
  // 50 to 75 and the bar must be wider than half.
  tank.Heal(max / 4);
  EXPECT_EQ(first->Label(), std::to_string(tank.CurrentHealthPoints()));
  EXPECT_GT(first->BarWidth(), fullWidth / 2);

  Kill(Tank(TeamType::Right, 0));
  EXPECT_EQ(layer->Overlays().size(), 3u) << "a kill only marks the overlay";
  layer->CustomUpdate(0.0f);
  EXPECT_EQ(layer->Overlays().size(), 2u);
  EXPECT_EQ(OverlaysOf(*layer, TeamType::Right), 0);
  layer->OnHidden();
}

// An overlay keeps its place while nothing its mapping reads changed, and otherwise lands where
// mapping the tank's position afresh puts it: through camera moves and zooms, a tank's drive, a
// tank moved by what holds it, a new canvas scale, a new screen, and another writer moving the overlay.
TEST_F(HpOverlayTest, OverlaysStayWhileNothingMovesAndLandWhereAFreshMappingPutsThem) {
  Start(LineUp(2, {1}));
  auto cameraObject = engine::GameObject::Create("Level camera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(12.0f);
  cameraObject->GetTransform().SetPosition({4, 2, -10});
  auto object = engine::InstantiateTemplate("ui/hud_views/hp_info_overlay_layer", &screen_->GetTransform());
  auto layer = object->GetComponent<HpInfoOverlayLayer>();
  for (auto& level : layer->PresentationSettings())
    for (auto& team : level.teamSettings) team.minTeamSizeToShow = 1;
  // The camera given here must be the one passed to the direct mapping below, or the two results
  // could not be compared.
  layer->Initialize(flow_, manager_, settings::LevelType::Common, {camera.get(), nullptr}, updater_);
  layer->OnShow();
  StartPlayerAction(TeamType::Left);
  ASSERT_EQ(layer->Overlays().size(), 3u);
  layer->CustomUpdate(0.0f);
  auto parent = object->GetComponent<engine::RectTransform>();
  // The reference for the comparisons: it maps the tank's present position anew on each call and
  // keeps nothing from earlier ones.
  auto fresh = [&](const HpInfoOverlay& overlay) {
    engine::Vector2 local;
    EXPECT_TRUE(engine::UiSpace::WorldToLocalPointInRectangle(*parent, overlay.Vehicle()->GetTransform().GetPosition(),
                                                              camera.get(), nullptr, local));
    return local;
  };
  // The template's offset above the tank, as the first placing shows it.
  const auto& first = *layer->Overlays()[0];
  // The offset is measured once and reused for all the steps, so this test checks that placings
  // stay consistent; the offset's actual size is checked in the test before.
  const engine::Vector2 offset = first.GetComponent<engine::RectTransform>()->GetAnchoredPosition() - fresh(first);
  // A stamp changes when a transform is written, so equal stamps show that an overlay was left
  // alone, which comparing positions could not.
  auto stamps = [&] {
    std::vector<std::uint64_t> out;
    for (const auto& overlay : layer->Overlays()) out.push_back(overlay->GetTransform().Stamp());
    return out;
  };
  auto canvas = screen_->GetComponent<engine::Canvas>();
  auto holder = engine::GameObject::Create("Holder");
  auto otherRoot = MakeOtherCanvas();
  // The steps run in order and build on one another, so moving one changes what the later ones
  // test. Changing a canvas setting and laying the canvas out again are separate steps, so the
  // placing is checked in the state between them too.
  const std::vector<std::pair<const char*, std::function<void()>>> steps{
      {"nothing", [] {}},
      {"the camera moved", [&] { cameraObject->GetTransform().SetPosition({9, -1, -10}); }},
      {"the camera zoomed", [&] { camera->SetOrthographicSize(20.0f); }},
      {"the camera turned", [&] { cameraObject->GetTransform().SetRotation(17.5f); }},
      {"the camera turned back", [&] { cameraObject->GetTransform().SetRotation(0.0f); }},
      {"and again as two frames ago", [&] { cameraObject->GetTransform().SetRotation(17.5f); }},
      {"the view letterboxed", [&] { camera->SetAspect(2.5f); }},
      {"a tank drove", [&] { Tank(TeamType::Left, 0).GetTransform().SetPosition({30, 5, 0}); }},
      {"nothing but a tank that went and came back",
       [&] {
         engine::Transform& tank = Tank(TeamType::Left, 1).GetTransform();
         const engine::Vector3 at = tank.GetPosition();
         // The tank is written twice but ends where it began, so the overlays must not be placed
         // again: the position counts, not the fact that it was set.
         tank.SetPosition(at + engine::Vector3{3, 0, 0});
         tank.SetPosition(at);
       }},
      {"a tank put under a holder",
       [&] { Tank(TeamType::Right, 0).GetTransform().SetParent(&holder->GetTransform()); }},
      {"the holder moved", [&] { holder->GetTransform().SetPosition({-6, 4, 0}); }},
      {"the holder turned", [&] { holder->GetTransform().SetRotation(30.0f); }},
      {"the canvas scaled", [&] { canvas->SetScaleFactor(2.0f); }},
      {"the screen re-laid", [&] { canvas->UpdateCanvas(); }},
      {"the canvas scales with the screen", [&] { canvas->SetScaleMode(engine::CanvasScaleMode::ScaleWithScreenSize); }},
      {"its reference width changed", [&] { canvas->SetReferenceResolution({640.0f, 1920.0f}); }},
      {"its reference height changed", [&] { canvas->SetReferenceResolution({640.0f, 480.0f}); }},
      {"its match changed", [&] { canvas->SetMatchWidthOrHeight(1.0f); }},
      {"and re-laid for them", [&] { canvas->UpdateCanvas(); }},
      {"the screen resized", [&] { engine::Input::SetScreenSize(900, 1600); }},
      {"and re-laid for it", [&] { canvas->UpdateCanvas(); }},
      {"the canvas in world space", [&] { canvas->SetRenderMode(engine::CanvasRenderMode::WorldSpace); }},
      {"and back in screen space", [&] { canvas->SetRenderMode(engine::CanvasRenderMode::ScreenSpace); }},
      {"another writer moved an overlay",
       [&] { layer->Overlays()[1]->GetComponent<engine::RectTransform>()->SetAnchoredPosition({1, 1}); }},
      {"the layer under another canvas", [&] { object->GetTransform().SetParent(&otherRoot->GetTransform()); }},
      {"and back", [&] { object->GetTransform().SetParent(&screen_->GetTransform()); }},
      {"no screen: the reference resolution stands in", [&] { engine::Input::SetScreenSize(0, 0); }},
      {"another reference resolution", [&] { canvas->SetReferenceResolution({720.0f, 1280.0f}); }},
      {"and re-laid for that", [&] { canvas->UpdateCanvas(); }},
      {"nothing again", [] {}},
  };
  for (const auto& [name, step] : steps) {
    SCOPED_TRACE(name);
    step();
    // Taken after the step and before the update, so a write made by the step itself is not
    // counted as the layer's.
    const auto before = stamps();
    layer->CustomUpdate(0.0f);
    for (const auto& overlay : layer->Overlays()) {
      const engine::Vector2 expected = fresh(*overlay) + offset;
      const engine::Vector2 placed = overlay->GetComponent<engine::RectTransform>()->GetAnchoredPosition();
      // Compared exactly and not within a tolerance: a place that is kept must equal what a new
      // mapping would give, without drift over the steps.
      EXPECT_EQ(placed.x, expected.x);
      EXPECT_EQ(placed.y, expected.y);
    }
    // The name decides the check: a step that starts with "nothing" must leave the overlays
    // unwritten. Name a new step that way just when it changes no input of the mapping.
    if (std::string_view(name).starts_with("nothing")) {
      EXPECT_EQ(stamps(), before) << "a quiet frame places nothing";
    }
  }
  layer->OnHidden();
}

// A kept placing belongs to the rectangle it was made in: asked with another rectangle's space under
// the same number after the view moved, the overlay maps its tank into its own parent afresh.
TEST_F(HpOverlayTest, AnotherRectanglesSpaceUnderTheSameNumberMapsIntoTheOwnParentAfresh) {
  Start(LineUp(2, {1}));
  auto cameraObject = engine::GameObject::Create("Level camera");
  auto camera = cameraObject->AddComponent<engine::Camera>();
  camera->SetOrthographicSize(12.0f);
  cameraObject->GetTransform().SetPosition({4, 2, -10});
  auto layer = MakeLayer(1);
  // MakeLayer has already initialized the layer without a camera; this second call gives it one
  // before it is shown and creates overlays.
  layer->Initialize(flow_, manager_, settings::LevelType::Common, {camera.get(), nullptr}, updater_);
  layer->OnShow();
  StartPlayerAction(TeamType::Left);
  ASSERT_FALSE(layer->Overlays().empty());
  HpInfoOverlay& overlay = *layer->Overlays()[0];
  auto parent = layer->GetComponent<engine::RectTransform>();
  const auto fresh = [&] {
    engine::Vector2 local;
    EXPECT_TRUE(engine::UiSpace::WorldToLocalPointInRectangle(*parent, overlay.Vehicle()->GetTransform().GetPosition(),
                                                              camera.get(), nullptr, local));
    return local;
  };
  const auto placed = [&] { return overlay.GetComponent<engine::RectTransform>()->GetAnchoredPosition(); };
  const engine::UiSpace::RectangleSpace own = engine::UiSpace::SpaceOf(*parent);
  const engine::UiSpace::MappingKey key = engine::UiSpace::KeyOf(own, camera.get(), nullptr);
  ASSERT_TRUE(key.valid);
  // This call makes the placing that the later one could wrongly reuse; 7 is an arbitrary number
  // that both calls share.
  overlay.UpdatePosition(&own, &key, 7);
  const engine::Vector2 offset = placed() - fresh();
  // The key above was made before this move and is passed on unchanged, so neither it nor the
  // number tells the overlay that the view is different.
  cameraObject->GetTransform().SetPosition({9, -1, -10});
  const engine::UiSpace::RectangleSpace other =
      engine::UiSpace::SpaceOf(*screen_->GetComponent<engine::RectTransform>());
  // Just the rectangle differs from the first call. Keeping the old place would miss the camera's
  // move, and mapping into the screen's rectangle would use the wrong parent.
  overlay.UpdatePosition(&other, &key, 7);
  // Worked out against the layer's own rectangle after the move, with the offset measured before
  // it, so it matches neither the stale placing nor one made blindly from the kept key.
  const engine::Vector2 expected = fresh() + offset;
  EXPECT_EQ(placed().x, expected.x);
  EXPECT_EQ(placed().y, expected.y);
  layer->OnHidden();
}

}  // namespace
}  // namespace quillmoor::ui::testing
