/*
 * Drives dotted and beam aim previews update by update and compares what they leave on their scene
 * objects with values worked out from the weapon's predicted flight. A typical test builds a
 * preview over an anchor object, initializes it with a weapon and the shared aim source, shows it
 * or leaves it hidden, writes an aim into the source and calls CustomUpdate, which reads that aim
 * and moves the objects. Fades run on the engine's clock instead, so the tests that need one also
 * step the frame loop. The last tests leave updates aside and check pair lookup, copying and the
 * ranges of authored fields.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "aim_test_support.h"
#include "support/component_ranges.h"
#include "battle/vehicles/aiming/aim_exceptions.h"
#include "battle/vehicles/aiming/aim_trajectories_container.h"
#include "battle/vehicles/aiming/beam_trajectories.h"
#include "battle/vehicles/aiming/dotty_trajectory.h"
#include "battle/vehicles/aiming/register_aiming_components.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/render/render_types.h"
#include "engine/scene/scene.h"
#include "engine/tween/tween.h"
#include "foundation/effects/color_changer.h"

namespace quillmoor::vehicles {
namespace {

using engine::Vector2;
using engine::Vector3;
using testing::ArcWeapon;
using testing::RecordingAimSource;
using testing::StraightWeapon;

// Differs from the start depth of 1.25 used below, so a dot moved to the anchors' depth can be
// told from one that kept its own. A float holds −3.5 exactly, which allows bitwise comparison.
constexpr float kZ = -3.5f;

// Scenes, clock, tweens and the developer override are shared by the whole process, so they are
// reset around the tests to keep one from changing the next. The anchors, source and weapon are
// members because previews receive their addresses: they have to stay alive for as long as a
// preview is updated.
class PreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::SceneManager::Reset();
    engine::Time::Reset();
    // Matches the 1/60 s steps that the fade tests give the frame loop.
    engine::Time::SetTargetFrameRate(60);
    RegisterAimingComponents();
    foundation::OverrideDevContentProperties::IsInGameAimDisabled().reset();
    anchors_.Register(level::AnchorType::OverTerrain, kZ);
  }
  void TearDown() override {
    foundation::OverrideDevContentProperties::IsInGameAimDisabled().reset();
    // A test can end with a fade still under way, as the "fading in" case does, so tweens are
    // stopped before the scene objects go.
    engine::Tweens::KillAll();
    engine::SceneManager::Reset();
  }

  // Builds root, anchor and dots as three levels of parent and child. The preview component sits
  // on the root, so hiding the anchor hides the dots without deactivating the preview. The result
  // still needs Initialize, and a Show or ShowForced, before its dots can be seen.
  std::shared_ptr<DottyTrajectory> MakeDotty(int dotCount) {
    auto root = engine::GameObject::Create("Preview");
    auto anchor = engine::GameObject::Create("Anchor", &root->GetTransform());
    auto preview = root->AddComponent<DottyTrajectory>();
    preview->SetTrajectoryAnchor(anchor);
    preview->SetAnchorType(level::AnchorType::OverTerrain);
    preview->SetAnchors(&anchors_);
    std::vector<std::shared_ptr<engine::SpriteRenderer>> dots;
    for (int i = 0; i < dotCount; ++i)
      dots.push_back(engine::GameObject::Create("Dot" + std::to_string(i), &anchor->GetTransform())
                         ->AddComponent<engine::SpriteRenderer>());
    // The order of the list is the order along the trail: index 0 lies nearest the aim start
    // point.
    preview->SetDots(std::move(dots));
    preview->Prepare();
    return preview;
  }

  // Counts each dot's own flag, so dots under a hidden anchor still count. It dereferences every
  // entry and therefore can't be used on a list with a missing dot.
  static int ActiveDots(const DottyTrajectory& preview) {
    int active = 0;
    for (const auto& dot : preview.Dots()) active += dot->GetGameObject().IsActiveSelf() ? 1 : 0;
    return active;
  }

  level::AnchorsContainer anchors_;
  RecordingAimSource source_;
  ArcWeapon arc_;
};

// At full strength every dot shows, one dot interval (0.05 s of flight) apart, on the arc the
// weapon would fly from the aim start point, at the preview's depth.
TEST_F(PreviewTest, DotsSitOnThePredictedArc) {
  auto preview = MakeDotty(10);
  preview->Initialize(&arc_, &source_, true);
  preview->ShowForced();
  // The length is 1 (0.36 + 0.64), which is full strength: all ten dots show and the interval is
  // at its shortest.
  source_.aim = {0.6f, 0.8f};
  preview->CustomUpdate(0.0f);  // crawl phase -0.5: dot i at i intervals

  ASSERT_EQ(ActiveDots(*preview), 10);
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    const float t = 0.05f * static_cast<float>(i);
    // The weapon launches at 20 times the aim and drops by 5t². For dot 4, t is 0.2, so x moves
    // 0.6 × 20 × 0.2 = 2.4 and y moves 3.2 − 0.2 = 3.0.
    const Vector3 expected{source_.start.x + 0.6f * 20.0f * t, source_.start.y + 0.8f * 20.0f * t - 5.0f * t * t, kZ};
    const auto& dot = preview->Dots()[static_cast<std::size_t>(i)];
    const Vector3 position = dot->GetTransform().GetPosition();
    EXPECT_NEAR(position.x, expected.x, 1e-4f);
    EXPECT_NEAR(position.y, expected.y, 1e-4f);
    EXPECT_FLOAT_EQ(position.z, kZ);
    // Larger near the start, fading in along the path with the default colours.
    EXPECT_NEAR(dot->GetTransform().GetLocalScale().x, 2.0f - static_cast<float>(i) / 11.0f, 1e-5f);
    // Alpha divides by the ten visible dots, scale by one more than that. Dot 0 is thus fully
    // transparent at scale 2, while dot 9 has alpha 0.9 and a scale of about 1.18.
    EXPECT_NEAR(dot->GetColor().a, static_cast<float>(i) / 10.0f, 1e-5f);
  }

  // The dots crawl forward: a quarter second later each sits a quarter interval further on.
  preview->CustomUpdate(0.25f);
  // The phase is now −0.5 + 0.25 = −0.25, which puts dot 2 at 2 + 0.5 − 0.25 = 2.25 intervals.
  // That is 0.1125 s of flight, or 1.35 units along x.
  const Vector3 moved = preview->Dots()[2]->GetTransform().GetPosition();
  EXPECT_NEAR(moved.x, source_.start.x + 0.6f * 20.0f * 0.05f * 2.25f, 1e-4f);
}

// A dot's scale and colour are the trail's blend at its place along it, to the bit, for every dot
// count, the authored or the tutorial's colours and a fade under way.
TEST_F(PreviewTest, EachDotLooksAsTheTrailBlendsAtItsPlace) {
  const engine::Color authoredStart{0.9f, 0.2f, 0.7f, 1.0f}, authoredEnd{0.1f, 0.8f, 0.35f, 0.3f};
  const engine::Color tutorialStart{1.0f, 0.15f, 0.1f, 0.95f}, tutorialEnd{0.3f, 0.05f, 0.6f, 0.2f};
  // The field dots is the number expected to show out of nine, and fading picks a fade caught
  // midway instead of a forced show.
  struct Case {
    const char* name;
    Vector2 aim;
    bool tutorialColors, fading;
    int dots;
  };
  // The counts follow round(t × (9 − 3) + 3). Taking strengths from 0.3 to 1 as the range, an aim
  // length of 0.65 gives t = 0.5 and six dots, and (0.48, 0.6), about 0.768 long, gives t ≈ 0.67
  // and seven.
  const Case cases[] = {
      {"full strength", {0.6f, 0.8f}, false, false, 9},
      {"half strength", {0.0f, 0.65f}, false, false, 6},
      {"weakest", {0.3f, 0.0f}, false, false, 3},
      {"tutorial colours", {0.48f, 0.6f}, true, false, 7},
      {"fading in", {0.6f, 0.8f}, false, true, 9},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto preview = MakeDotty(9);
    preview->SetColors(authoredStart, authoredEnd);
    preview->SetDotScales(0.6f, 1.3f);
    preview->Initialize(&arc_, &source_, true);
    // Given after Initialize, this pair replaces the authored colours, which from and to below
    // rely on.
    if (c.tutorialColors) preview->SetDotColors(tutorialStart, tutorialEnd);
    if (c.fading) {
      preview->Show();
      // 78 steps make 1.3 s, past the appear delay but short of the fade's end. The two assertions
      // below stop the case if that timing no longer holds, since a multiplier of 0 or 1 would
      // prove little.
      for (int i = 0; i < 78; ++i) engine::FrameLoop::Step(1.0 / 60.0);
      ASSERT_GT(preview->AlphaMultiplier(), 0.0f);
      ASSERT_LT(preview->AlphaMultiplier(), 1.0f);
    } else {
      preview->ShowForced();
    }
    source_.aim = c.aim;
    preview->CustomUpdate(0.37f);
    ASSERT_EQ(ActiveDots(*preview), c.dots);
    const engine::Color from = c.tutorialColors ? tutorialStart : authoredStart;
    const engine::Color to = c.tutorialColors ? tutorialEnd : authoredEnd;
    // Comparing bit patterns allows no tolerance and even tells −0 from +0. The expected values
    // below therefore depend on the order of their float operations: an algebraically equal
    // rewrite can fail.
    const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
    for (int i = 0; i < c.dots; ++i) {
      SCOPED_TRACE(i);
      const auto& dot = *preview->Dots()[static_cast<std::size_t>(i)];
      // One update of 0.37 leaves the phase at −0.13, so b is about i + 0.37. For dot 0 of nine
      // the scale is 1.3 − 0.7 × 0.037 ≈ 1.274, and the colour lies 0.37 / 9 ≈ 0.041 of the way to
      // the end colour.
      const float b = static_cast<float>(i) + 0.5f + preview->IndexOffset();
      const float scale = 1.3f - (1.3f - 0.6f) * std::clamp(b / static_cast<float>(c.dots + 1), 0.0f, 1.0f);
      engine::Color color = engine::Lerp(from, to, std::clamp(b / static_cast<float>(c.dots), 0.0f, 1.0f));
      // The fade scales only the blended alpha; red, green and blue stay as blended.
      color.a *= preview->AlphaMultiplier();
      const Vector3 scaled = dot.GetTransform().GetLocalScale();
      EXPECT_EQ(bits(scaled.x), bits(scale));
      EXPECT_EQ(bits(scaled.y), bits(scale));
      const engine::Color shown = dot.GetColor();
      EXPECT_EQ(bits(shown.r), bits(color.r));
      EXPECT_EQ(bits(shown.g), bits(color.g));
      EXPECT_EQ(bits(shown.b), bits(color.b));
      EXPECT_EQ(bits(shown.a), bits(color.a));
    }
  }
}

// Every dot takes the anchors' depth when the preview has anchors, and keeps the depth of the
// point it was predicted at when it has none.
TEST_F(PreviewTest, DotsTakeTheAnchorsDepthOrKeepTheirOwn) {
  struct Case {
    const char* name;
    bool anchors;
    float startZ, expectedZ;
  };
  const Case cases[] = {{"anchors", true, 1.25f, kZ}, {"no anchors", false, 1.25f, 1.25f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto preview = MakeDotty(6);
    // Null is a valid setting here and means that the predicted depth is kept.
    if (!c.anchors) preview->SetAnchors(nullptr);
    preview->Initialize(&arc_, &source_, true);
    preview->ShowForced();
    source_.aim = {0.6f, 0.8f};
    // The row without anchors expects exactly 1.25 back, so the predicted flight must add nothing
    // in z.
    source_.start.z = c.startZ;
    preview->CustomUpdate(0.1f);
    ASSERT_EQ(ActiveDots(*preview), 6);
    for (const auto& dot : preview->Dots()) {
      const float z = dot->GetTransform().GetPosition().z;
      EXPECT_EQ(std::bit_cast<std::uint32_t>(z), std::bit_cast<std::uint32_t>(c.expectedZ));
    }
  }
}

// Each dot's local position is the predicted point mapped by its parent's inverse, origin and axes
// in that order, to the bit: under a parent turned and scaled unevenly, with and without the
// anchors' depth, for more dots than the preview places in one run and with a missing dot among them.
TEST_F(PreviewTest, DotsSitUnderTheirParentAsItsInverseMapsThePredictedPoint) {
  // The field missing is the index of a dot replaced by null, or −1 when the list is whole.
  struct Case {
    const char* name;
    bool anchors;
    int dots, missing;
  };
  const Case cases[] = {
      {"one run", true, 9, -1},
      {"two runs", true, 21, -1},
      {"a missing dot in the second run", true, 21, 17},
      {"a missing dot, no anchors", false, 21, 4},
  };
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto preview = MakeDotty(c.dots);
    if (!c.anchors) preview->SetAnchors(nullptr);
    if (c.missing >= 0) {
      // Edits a copy and hands it back through SetDots. The null keeps its slot, so the dots after
      // it hold on to their indices and with them their places on the arc.
      auto dots = preview->Dots();
      dots[static_cast<std::size_t>(c.missing)] = nullptr;
      preview->SetDots(std::move(dots));
    }
    engine::Transform& parent = preview->TrajectoryAnchor()->GetTransform();
    // Turning the parent makes x and y mix, and the uneven scale gives each axis its own factor,
    // so a swapped or skipped axis shows up in the result.
    parent.SetLocalPosition({-4.25f, 1.5f, 0.75f});
    parent.SetLocalRotation(37.0f);
    parent.SetLocalScale({1.5f, 0.625f, 2.0f});
    preview->Initialize(&arc_, &source_, true);
    preview->ShowForced();
    source_.aim = {0.6f, 0.8f};
    source_.start = {2.0f, 3.0f, 1.25f};
    preview->CustomUpdate(0.37f);

    // The inverse is affine: mapping zero yields its origin, mapping the unit vectors yields its
    // axes, and any point is then origin + axisX·x + axisY·y + axisZ·z. Float addition is not
    // associative, so summing from left to right in that order is part of what the bitwise checks
    // pin down.
    const Vector3 origin = parent.InverseTransformPoint(Vector3::Zero());
    const Vector3 axisX = parent.InverseTransformVector({1.0f, 0.0f, 0.0f});
    const Vector3 axisY = parent.InverseTransformVector({0.0f, 1.0f, 0.0f});
    const Vector3 axisZ = parent.InverseTransformVector({0.0f, 0.0f, 1.0f});
    const float interval = preview->DotTimeInterval(source_.aim.Magnitude());
    for (int i = 0; i < c.dots; ++i) {
      // The slot is null, and the code below dereferences the dot.
      if (i == c.missing) continue;
      SCOPED_TRACE(i);
      const float b = static_cast<float>(i) + 0.5f + preview->IndexOffset();
      const Vector3 point = source_.start + arc_.PredictTrajectoryAtTime(interval * b, source_.aim, Vector2::Zero());
      // The anchors' depth replaces the world z before the mapping, not the local z after it.
      // Under this parent, at 0.75 and scaled by 2 in z, −3.5 becomes (−3.5 − 0.75) / 2 = −2.125.
      const float z = c.anchors ? kZ : point.z;
      const Vector3 expected = origin + axisX * point.x + axisY * point.y + axisZ * z;
      const auto& dot = *preview->Dots()[static_cast<std::size_t>(i)];
      ASSERT_TRUE(dot.GetGameObject().IsActiveSelf());
      // The local position is read because a world position would pass through the parent's
      // transform again and could round differently.
      const Vector3 local = dot.GetTransform().GetLocalPosition();
      EXPECT_EQ(bits(local.x), bits(expected.x));
      EXPECT_EQ(bits(local.y), bits(expected.y));
      EXPECT_EQ(bits(local.z), bits(expected.z));
    }
  }
}

// As the aim weakens the trail loses dots, while the time between neighbours grows from 0.05 s to
// 0.08 s.
TEST_F(PreviewTest, WeakerAimShowsFewerDotsFartherApartInTime) {
  auto preview = MakeDotty(7);
  preview->SetVisualStrengths(0.0f, 1.0f);  // strength fraction = aim length
  struct Case {
    float aimLength;
    int dots;
  };
  // count = round(t × (7 − 3) + 3), halves to even.
  const Case cases[] = {{0.0f, 3}, {0.125f, 4}, {0.375f, 4}, {0.625f, 6}, {1.0f, 7}, {3.0f, 7}};
  // An aim of 0.125 gives 3.5 and 0.375 gives 4.5, and both round to 4; 0.625 gives 5.5 and rounds
  // to 6. An aim of 3 is clamped to full strength, so the count stops at the seven dots there are.
  for (const auto& c : cases) EXPECT_EQ(preview->VisibleDotCount(c.aimLength), c.dots) << c.aimLength;
  EXPECT_FLOAT_EQ(preview->DotTimeInterval(0.0f), 0.08f);
  EXPECT_FLOAT_EQ(preview->DotTimeInterval(1.0f), 0.05f);

  // With the defaults an aim of 0.3 or less shows only the first three, which stay as they are.
  auto defaults = MakeDotty(7);
  defaults->Initialize(&arc_, &source_, true);
  defaults->ShowForced();
  // Switched off by hand to show that updates leave the flags of the first three dots alone. Dot 1
  // stays off through both updates, so the counts come out one short: 2 of 3, then 6 of 7.
  defaults->Dots()[1]->GetGameObject().SetActive(false);
  source_.aim = {0.0f, 0.2f};
  defaults->CustomUpdate(0.0f);
  EXPECT_EQ(ActiveDots(*defaults), 2);
  EXPECT_FALSE(defaults->Dots()[1]->GetGameObject().IsActiveSelf());
  EXPECT_FALSE(defaults->Dots()[3]->GetGameObject().IsActiveSelf());
  source_.aim = {0.0f, 1.0f};
  defaults->CustomUpdate(0.0f);
  EXPECT_EQ(ActiveDots(*defaults), 6);
}

// Whether the chain above its dot holds the stamps of all the dots whenever the dot shows or
// hides: those life-cycle calls run amid the placing and must see every change made before them.
class ChainWatcher : public engine::Component {
 public:
  // Holds one entry for each enable or disable call, in the order they came, so its size also
  // tells how often the dot was toggled.
  std::vector<bool> covered;

 protected:
  void OnEnable() override { Note(); }
  void OnDisable() override { Note(); }

 private:
  // Compares every sibling dot with every link from the parent up to the top. A link may hold a
  // newer stamp than a given dot but not an older one, hence the >=, and one stale link makes the
  // whole entry false. The dot must have a parent, as the loop reads it without a null check.
  void Note() {
    const engine::Transform* above = GetTransform().GetParent();
    bool all = true;
    for (int i = 0; i < above->GetChildCount(); ++i)
      for (const engine::Transform* link = above; link != nullptr; link = link->GetParent())
        all = all && link->SubtreeStamp() >= above->GetChild(i).Stamp();
    covered.push_back(all);
  }
};

// Every dot that crawls takes a new stamp, in the dots' order, and the links above end each update
// holding the newest; a dot shown or hidden mid-placing sees the dots placed before it held there.
TEST_F(PreviewTest, PlacedDotsMarkTheChainAboveAsEachChangeWould) {
  auto preview = MakeDotty(7);
  preview->Initialize(&arc_, &source_, true);
  preview->ShowForced();
  source_.aim = {0.0f, 0.2f};  // the first three
  preview->CustomUpdate(0.0f);
  std::vector<std::shared_ptr<ChainWatcher>> watchers;
  // Both dots are hidden at this point, so adding the component triggers no enable call. On
  // visible dots the count of three below would be off.
  for (const int i : {4, 6}) watchers.push_back(preview->Dots()[i]->GetGameObject().AddComponent<ChainWatcher>());
  const engine::Transform& anchor = *preview->Dots()[0]->GetTransform().GetParent();
  const Vector2 aims[] = {{0.0f, 1.0f}, {0.6f, 0.8f}, {0.0f, 0.2f}, {0.8f, 0.6f}};
  for (const Vector2 aim : aims) {
    SCOPED_TRACE(::testing::Message() << aim.x << ", " << aim.y);
    source_.aim = aim;
    // Stamps come from one growing counter, so a stamp above this value was handed out during the
    // update that follows.
    const std::uint64_t before = engine::Transform::LastStamp();
    preview->CustomUpdate(0.1f);
    std::uint64_t last = before;
    for (const auto& dot : preview->Dots()) {
      // Hidden dots are not placed and may still carry a stamp from an earlier update.
      if (!dot->GetGameObject().IsActiveSelf()) continue;
      EXPECT_GT(dot->GetTransform().Stamp(), last);
      last = dot->GetTransform().Stamp();
    }
    // Equality is stricter than the watcher's check: once the update is over, each link up to the
    // root must hold exactly the last visible dot's stamp, not an older or a newer one.
    for (const engine::Transform* link = &anchor; link != nullptr; link = link->GetParent())
      EXPECT_EQ(link->SubtreeStamp(), last) << link->GetGameObject().GetName();
  }
  for (const auto& watcher : watchers) {
    // The aim lengths are 1, 1, 0.2 and 1. The second update changes no flag, which leaves three
    // calls out of four updates.
    EXPECT_EQ(watcher->covered.size(), 3u);  // shown, hidden, shown
    for (const bool covered : watcher->covered) EXPECT_TRUE(covered);
  }
}

// The phase stays at −0.5 or above and below 0.5, so dot i moves from i towards i + 1 intervals.
// At the wrap it falls back to i just as the dot behind it would have arrived there, and the trail
// seems to flow on without a jump. Quarter steps are exact in float, so the fourth lands precisely
// on 0.5 and must wrap at once.
TEST_F(PreviewTest, CrawlPhaseWrapsOnTheFrameItReachesHalf) {
  auto preview = MakeDotty(5);
  preview->Initialize(&arc_, &source_, true);
  const float steps[] = {0.25f, 0.25f, 0.25f, 0.25f};
  const float expected[] = {-0.25f, 0.0f, 0.25f, -0.5f};
  for (int i = 0; i < 4; ++i) {
    preview->CustomUpdate(steps[i]);
    EXPECT_FLOAT_EQ(preview->IndexOffset(), expected[i]) << i;
  }
}

// A preview hidden behind its anchor keeps its dots transparent and lets the crawl go on; the
// first update once shown leaves every dot it shows as a preview shown all along would have it.
TEST_F(PreviewTest, AHiddenPreviewCatchesUpOnItsFirstUpdateShown) {
  auto hidden = MakeDotty(7);
  auto shown = MakeDotty(7);
  for (auto* preview : {hidden.get(), shown.get()}) preview->Initialize(&arc_, &source_, true);
  shown->ShowForced();
  // The lengths are about 1, 0.36 and 0.98, so the number of dots to show changes twice while one
  // preview is hidden.
  const Vector2 aims[] = {{0.6f, 0.8f}, {0.2f, 0.3f}, {-0.9f, 0.4f}};
  for (const Vector2 aim : aims) {
    source_.aim = aim;
    for (auto* preview : {hidden.get(), shown.get()}) preview->CustomUpdate(0.15f);
    EXPECT_FALSE(hidden->TrajectoryAnchor()->IsActiveSelf());
    for (const auto& dot : hidden->Dots()) EXPECT_FLOAT_EQ(dot->GetColor().a, 0.0f);
    EXPECT_FLOAT_EQ(hidden->IndexOffset(), shown->IndexOffset());
  }
  hidden->ShowForced();
  // About 0.86 long, which shows six of the seven dots and gives the comparison a hidden dot as
  // well.
  source_.aim = {0.5f, 0.7f};
  for (auto* preview : {hidden.get(), shown.get()}) preview->CustomUpdate(0.15f);
  ASSERT_EQ(ActiveDots(*hidden), ActiveDots(*shown));
  for (std::size_t i = 0; i < shown->Dots().size(); ++i) {
    SCOPED_TRACE(i);
    const auto& a = *hidden->Dots()[i];
    const auto& b = *shown->Dots()[i];
    ASSERT_EQ(a.GetGameObject().IsActiveSelf(), b.GetGameObject().IsActiveSelf());
    // A hidden dot is not placed, so the two previews may hold different leftovers from earlier
    // aims.
    if (!b.GetGameObject().IsActiveSelf()) continue;
    EXPECT_EQ(a.GetTransform().GetPosition(), b.GetTransform().GetPosition());
    EXPECT_EQ(a.GetTransform().GetLocalScale(), b.GetTransform().GetLocalScale());
    EXPECT_EQ(a.GetColor(), b.GetColor());
  }
  // Guards against an empty success, where both previews match only because every dot is
  // transparent.
  EXPECT_GT(hidden->Dots()[2]->GetColor().a, 0.0f);
}

// A preview waiting hidden behind its anchor, updated while it waits, places its dots at the first
// update after the anchor shows again, however it shows, as a preview whose anchor showed all along.
TEST_F(PreviewTest, AWaitingPreviewPlacesItsDotsOnceItsAnchorShowsHoweverItShows) {
  struct Case {
    const char* name;
    // wait puts the preview into its waiting state before the updates; show makes the anchor
    // active again in the way the case names.
    std::function<void(DottyTrajectory&)> wait, show;
  };
  const auto anchorOf = [](DottyTrajectory& preview) { return preview.TrajectoryAnchor(); };
  const Case cases[] = {
      {"its anchor set active", [](DottyTrajectory&) {}, [&](DottyTrajectory& p) { anchorOf(p)->SetActive(true); }},
      {"a fade begun", [](DottyTrajectory&) {}, [](DottyTrajectory& p) { p.Show(); }},
      {"its anchor's parent active again",
       [&](DottyTrajectory& p) {
         // The anchor's own flag is on, yet it stays inactive through its parent. A preview that
         // looked only at the anchor's own flag would stop waiting too early.
         anchorOf(p)->GetParent()->SetActive(false);
         anchorOf(p)->SetActive(true);
       },
       [&](DottyTrajectory& p) { anchorOf(p)->GetParent()->SetActive(true); }},
      {"its anchor moved under an active object",
       [&](DottyTrajectory& p) {
         anchorOf(p)->GetParent()->SetActive(false);
         anchorOf(p)->SetActive(true);
       },
       [&](DottyTrajectory& p) { anchorOf(p)->GetTransform().SetParent(nullptr); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto waiting = MakeDotty(7);
    auto shown = MakeDotty(7);
    for (auto* preview : {waiting.get(), shown.get()}) preview->Initialize(&arc_, &source_, true);
    shown->TrajectoryAnchor()->SetActive(true);  // no alpha either, as a fade's start
    c.wait(*waiting);
    source_.aim = {0.6f, 0.8f};
    for (int frame = 0; frame < 3; ++frame)
      for (auto* preview : {waiting.get(), shown.get()}) preview->CustomUpdate(0.1f);
    // Untouched dots sit at zero, whereas placing them would at least have moved them to the depth
    // kZ.
    for (const auto& dot : waiting->Dots()) ASSERT_EQ(dot->GetTransform().GetPosition(), Vector3{}) << "still waiting";
    c.show(*waiting);
    // Slightly different from the aim used while waiting but still strong enough for seven dots,
    // so matching positions can only come from the update after the anchor showed.
    source_.aim = {0.62f, 0.78f};
    for (auto* preview : {waiting.get(), shown.get()}) preview->CustomUpdate(0.1f);
    ASSERT_EQ(ActiveDots(*shown), 7);
    for (std::size_t i = 0; i < shown->Dots().size(); ++i) {
      SCOPED_TRACE(i);
      const auto& a = *waiting->Dots()[i];
      const auto& b = *shown->Dots()[i];
      EXPECT_EQ(a.GetGameObject().IsActiveSelf(), b.GetGameObject().IsActiveSelf());
      EXPECT_EQ(a.GetTransform().GetPosition(), b.GetTransform().GetPosition());
      EXPECT_EQ(a.GetTransform().GetLocalScale(), b.GetTransform().GetLocalScale());
      EXPECT_EQ(a.GetColor(), b.GetColor());
    }
  }
}

// Show fades in on the game clock after the appear delay; OnShown comes at once. A forced hide
// during the fade stops it for good.
TEST_F(PreviewTest, ShowFadesInOnTheSteppedClockAndHideForcedStopsIt) {
  auto preview = MakeDotty(4);
  preview->Initialize(&arc_, &source_, true);
  int shown = 0, hidden = 0;
  preview->OnShown.Add([&](BaseAimTrajectory*) { ++shown; });
  preview->OnHiddenForced.Add([&](BaseAimTrajectory*) { ++hidden; });

  preview->Show();
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(preview->TrajectoryAnchor()->IsActiveSelf());
  EXPECT_FLOAT_EQ(preview->AlphaMultiplier(), 0.0f);
  for (int i = 0; i < 54; ++i) engine::FrameLoop::Step(1.0 / 60.0);  // 0.9 s: still waiting
  EXPECT_FLOAT_EQ(preview->AlphaMultiplier(), 0.0f);
  for (int i = 0; i < 24; ++i) engine::FrameLoop::Step(1.0 / 60.0);  // 1.3 s: fading
  const float mid = preview->AlphaMultiplier();
  EXPECT_GT(mid, 0.0f);
  EXPECT_LT(mid, 1.0f);
  preview->CustomUpdate(0.0f);
  // With the phase at −0.5, dot 3 of four lies at b = 3, and the default colours give it an alpha
  // of 3 / 4 before the fade is applied.
  EXPECT_NEAR(preview->Dots()[3]->GetColor().a, 0.75f * mid, 1e-5f);  // the dots follow the fade

  preview->HideForced();
  EXPECT_EQ(hidden, 1);
  EXPECT_FALSE(preview->TrajectoryAnchor()->IsActiveSelf());
  // This second takes the clock to 2.3 s after Show, beyond the point where the fade would have
  // been complete, so a tween that survived the hide would show up here.
  for (int i = 0; i < 60; ++i) engine::FrameLoop::Step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(preview->AlphaMultiplier(), 0.0f);
  for (const auto& dot : preview->Dots()) EXPECT_FLOAT_EQ(dot->GetColor().a, 0.0f);

  preview->Show();
  // 100 steps, about 1.67 s, cover both delay and fade. The forced hide ends the running fade but
  // does not block a later Show.
  for (int i = 0; i < 100; ++i) engine::FrameLoop::Step(1.0 / 60.0);
  EXPECT_FLOAT_EQ(preview->AlphaMultiplier(), 1.0f);
}

TEST_F(PreviewTest, InvisiblePreviewNeverShowsAndDeinitializeHidesIt) {
  auto preview = MakeDotty(4);
  preview->Initialize(&arc_, &source_, false);
  // One counter serves both events, so it stays at zero only if neither way of showing gets
  // through.
  int events = 0;
  preview->OnShown.Add([&](BaseAimTrajectory*) { ++events; });
  preview->OnShownForced.Add([&](BaseAimTrajectory*) { ++events; });
  preview->Show();
  preview->ShowForced();
  EXPECT_EQ(events, 0);
  EXPECT_FALSE(preview->TrajectoryAnchor()->IsActiveSelf());

  // Initializing again with visibility on is enough to let the preview show; no Deinitialize is
  // needed in between.
  preview->Initialize(&arc_, &source_, true);
  preview->ShowForced();
  int deinitialized = 0;
  preview->OnDeinitialized.Add([&](BaseAimTrajectory*) { ++deinitialized; });
  preview->Deinitialize();
  EXPECT_EQ(deinitialized, 1);
  EXPECT_FALSE(preview->IsVisible());
  EXPECT_EQ(preview->AimSource(), nullptr);
  EXPECT_FALSE(preview->TrajectoryAnchor()->IsActiveSelf());
  preview->CustomUpdate(0.1f);  // without an aim source: nothing, no crash
}

TEST_F(PreviewTest, DeveloperOverrideWinsOverTheVehicleEveryFrame) {
  auto preview = MakeDotty(4);
  preview->Initialize(&arc_, &source_, true);
  // The override has three states: empty leaves the choice to the preview, true hides it at the
  // next update, and false shows it at the next update.
  foundation::OverrideDevContentProperties::IsInGameAimDisabled() = true;
  preview->ShowForced();
  preview->CustomUpdate(0.016f);
  EXPECT_FALSE(preview->TrajectoryAnchor()->IsActiveSelf());
  EXPECT_FLOAT_EQ(preview->AlphaMultiplier(), 0.0f);

  foundation::OverrideDevContentProperties::IsInGameAimDisabled() = false;
  // Hidden first, so the update has to bring back both the anchor and full alpha by itself, with
  // no call to a show method.
  preview->HideForced();
  preview->CustomUpdate(0.016f);
  EXPECT_TRUE(preview->TrajectoryAnchor()->IsActiveSelf());
  EXPECT_FLOAT_EQ(preview->AlphaMultiplier(), 1.0f);
}

TEST_F(PreviewTest, BeamPointsAlongTheAimWithTheFlightLengthAndSideKeepsItsSize) {
  auto root = engine::GameObject::Create("Beam");
  auto anchor = engine::GameObject::Create("Anchor", &root->GetTransform());
  auto view = engine::GameObject::Create("View", &anchor->GetTransform())->AddComponent<engine::SpriteRenderer>();
  view->SetSize({0.5f, 1.0f});
  auto beam = root->AddComponent<LinearTrajectory>();
  beam->SetTrajectoryAnchor(anchor);
  beam->SetTrajectoryView(view);
  beam->SetMaxAvailableLengthMultiplier(0.5f);
  StraightWeapon straight;
  beam->Initialize(&straight, &source_, true);
  beam->ShowForced();

  struct Case {
    Vector2 aim;
    float rotation;
  };
  // Rotation is in degrees, counterclockwise from straight up, and lies between 0 and 360: an aim
  // to the right gives 270 rather than −90, and one up and to the left gives 45. The lengths
  // differ on purpose, as strength must not affect the beam's length.
  const Case cases[] = {{{0.0f, 0.4f}, 0.0f}, {{1.0f, 0.0f}, 270.0f}, {{-0.3f, 0.3f}, 45.0f}};
  for (const auto& c : cases) {
    source_.aim = c.aim;
    beam->CustomUpdate(0.016f);
    const auto& transform = anchor->GetTransform();
    EXPECT_NEAR(transform.GetRotation(), c.rotation, 1e-3f);
    EXPECT_NEAR(transform.GetPosition().x, source_.start.x, 1e-5f);
    EXPECT_NEAR(transform.GetPosition().y, source_.start.y, 1e-5f);
    EXPECT_NEAR(view->GetSize().y, 6.0f, 1e-4f);  // 12 units/s for 0.5 s, whatever the strength
    EXPECT_FLOAT_EQ(view->GetSize().x, 0.5f);
    EXPECT_FLOAT_EQ(view->GetColor().a, 1.0f);
  }

  // Works on the beam's own anchor and view. It turns the anchor to 90 for an aim to the left but
  // leaves the view's length at the 6 the beam set.
  auto side = root->AddComponent<SideTrajectory>();
  side->SetTrajectoryAnchor(anchor);
  side->SetTrajectoryView(view);
  side->Initialize(&straight, &source_, true);
  source_.aim = {-1.0f, 0.0f};
  side->CustomUpdate(0.016f);
  EXPECT_NEAR(anchor->GetTransform().GetRotation(), 90.0f, 1e-3f);
  EXPECT_NEAR(view->GetSize().y, 6.0f, 1e-4f);
  side->HideForced();
  EXPECT_FLOAT_EQ(view->GetColor().a, 0.0f);
}

// A beam waiting hidden behind its anchor, updated while it waits, is placed and sized at the first
// update after the anchor shows, however it shows, as a beam whose anchor showed all along; its view
// stays transparent meanwhile.
TEST_F(PreviewTest, AWaitingBeamIsPlacedOnceItsAnchorShowsHoweverItShows) {
  // Keeps the first anchor at hand even after the preview has taken another one, so a test can
  // still look at both.
  struct Beam {
    std::shared_ptr<engine::GameObject> root, anchor;
    std::shared_ptr<engine::SpriteRenderer> view;
    std::shared_ptr<BeamTrajectoryBase> preview;
  };
  const auto makeBeam = [](bool linear) {
    Beam beam;
    beam.root = engine::GameObject::Create("Beam");
    beam.anchor = engine::GameObject::Create("Anchor", &beam.root->GetTransform());
    beam.view = engine::GameObject::Create("View", &beam.anchor->GetTransform())->AddComponent<engine::SpriteRenderer>();
    beam.view->SetSize({0.5f, 1.0f});
    if (linear)
      beam.preview = beam.root->AddComponent<LinearTrajectory>();
    else
      beam.preview = beam.root->AddComponent<SideTrajectory>();
    beam.preview->SetTrajectoryAnchor(beam.anchor);
    beam.preview->SetTrajectoryView(beam.view);
    beam.preview->Prepare();
    return beam;
  };
  struct Case {
    const char* name;
    std::function<void(Beam&)> wait, show;
  };
  const auto nothing = [](Beam&) {};
  // An anchor made before the wait, so that taking it changes nothing in the scenes' structure.
  std::shared_ptr<engine::GameObject> other;
  const Case cases[] = {
      {"its anchor set active", nothing, [](Beam& b) { b.anchor->SetActive(true); }},
      {"a fade begun", nothing, [](Beam& b) { b.preview->Show(); }},
      {"shown forced", nothing, [](Beam& b) { b.preview->ShowForced(); }},
      {"its anchor's parent active again",
       [](Beam& b) {
         b.root->SetActive(false);
         b.anchor->SetActive(true);
       },
       [](Beam& b) { b.root->SetActive(true); }},
      {"an active anchor taken", nothing, [&](Beam& b) { b.preview->SetTrajectoryAnchor(other); }},
  };
  StraightWeapon straight;
  // Both kinds run through every case because the waiting is expected of each, though only the
  // linear one sizes its view.
  for (const bool linear : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(linear ? "linear, " : "side, ") + c.name);
      Beam waiting = makeBeam(linear);
      Beam shown = makeBeam(linear);
      // The last case captures other by reference and so takes the object made here, a new one for
      // each round. It has no parent and is active from the start.
      other = engine::GameObject::Create("Other anchor");
      waiting.preview->Initialize(&straight, &source_, true);
      shown.preview->Initialize(&straight, &source_, true);
      shown.anchor->SetActive(true);  // no alpha either, as a fade's start
      c.wait(waiting);
      source_.aim = {0.6f, 0.8f};
      for (int frame = 0; frame < 3; ++frame)
        for (Beam* beam : {&waiting, &shown}) beam->preview->CustomUpdate(0.1f);
      ASSERT_EQ(waiting.anchor->GetTransform().GetPosition(), Vector3{}) << "still waiting";
      EXPECT_EQ(waiting.view->GetColor().a, 0.0f);

      c.show(waiting);
      // Differs from the aim used while waiting, so a placement left over from that time would not
      // match.
      source_.aim = {-0.3f, 0.5f};
      for (Beam* beam : {&waiting, &shown}) beam->preview->CustomUpdate(0.1f);
      // Asks the preview for its anchor, since in the last case that is other and no longer
      // waiting.anchor.
      const engine::Transform& placed = waiting.preview->TrajectoryAnchor()->GetTransform();
      EXPECT_EQ(placed.GetPosition(), shown.anchor->GetTransform().GetPosition());
      EXPECT_EQ(placed.GetRotation(), shown.anchor->GetTransform().GetRotation());
      EXPECT_EQ(waiting.view->GetSize(), shown.view->GetSize());
      // Compared with the beam's own multiplier instead of the other view, because the ways of
      // showing differ in alpha: a forced show is opaque at once, while a fade just begun is still
      // at zero.
      EXPECT_EQ(waiting.view->GetColor().a, waiting.preview->AlphaMultiplier());
    }
  }
}

// The view is coloured again by a waiting beam when something else gave it an alpha the update
// would not: it is not as the hide left it.
TEST_F(PreviewTest, AWaitingBeamStillColoursAViewColouredMeanwhile) {
  auto root = engine::GameObject::Create("Beam");
  auto anchor = engine::GameObject::Create("Anchor", &root->GetTransform());
  auto view = engine::GameObject::Create("View", &anchor->GetTransform())->AddComponent<engine::SpriteRenderer>();
  auto beam = root->AddComponent<LinearTrajectory>();
  beam->SetTrajectoryAnchor(anchor);
  beam->SetTrajectoryView(view);
  StraightWeapon straight;
  // Initialized as not visible, so the alpha the updates want for the view is 0 throughout.
  beam->Initialize(&straight, &source_, false);
  beam->CustomUpdate(0.1f);
  ASSERT_EQ(anchor->GetTransform().GetPosition(), Vector3{}) << "waits";
  // White brings the alpha to 1. The next update can no longer skip its work: it sets the alpha
  // back to 0 and, in the same pass, places the anchor too, although that is still hidden.
  view->SetColor(engine::Color::White());
  beam->CustomUpdate(0.1f);
  EXPECT_EQ(view->GetColor().a, 0.0f);
  EXPECT_NEAR(anchor->GetTransform().GetPosition().x, source_.start.x, 1e-5f);
}

TEST_F(PreviewTest, ContainerFindsTheLastEntryOfAKindAndNamesAMissingOne) {
  auto object = engine::GameObject::Create("Controller");
  auto dottyHandler = object->AddComponent<DottyAimHandler>();
  auto otherHandler = object->AddComponent<DottyAimHandler>();
  auto dotty = MakeDotty(3);
  auto container = object->AddComponent<AimTrajectoriesContainer>();
  // The order matters, as the later of the two Dotty entries must win. The Linear entry has a
  // trajectory but no handler, and such a half-filled pair counts as missing.
  container->SetTrajectories({{TrajectoryViewType::Dotty, dottyHandler, dotty},
                              {TrajectoryViewType::Dotty, otherHandler, dotty},
                              {TrajectoryViewType::Linear, nullptr, dotty}});
  EXPECT_EQ(container->GetTrajectoryByType(TrajectoryViewType::Dotty).aimHandler, otherHandler);
  EXPECT_TRUE(container->ContainsDuplicates());

  std::shared_ptr<BaseAimHandler> handler;
  std::shared_ptr<BaseAimTrajectory> trajectory;
  EXPECT_FALSE(container->TryGetTrajectoryByType(TrajectoryViewType::Linear, handler, trajectory));
  // Linear has an incomplete entry and Side has none at all; both must fail with the same wording,
  // naming the kind asked for.
  const TrajectoryViewType missing[] = {TrajectoryViewType::Linear, TrajectoryViewType::Side};
  const char* messages[] = {"There is no trajectory with type : Linear", "There is no trajectory with type : Side"};
  for (int i = 0; i < 2; ++i) {
    try {
      container->GetTrajectoryByType(missing[i]);
      // Reached only when nothing was thrown, which would otherwise pass unnoticed.
      ADD_FAILURE() << messages[i];
    } catch (const AimTrajectoryException& error) {
      EXPECT_STREQ(error.what(), messages[i]);
    }
  }
  // Setting the list again replaces the old entries instead of adding to them, so the duplicate is
  // gone.
  container->SetTrajectories({{TrajectoryViewType::Dotty, dottyHandler, dotty}});
  EXPECT_FALSE(container->ContainsDuplicates());
}

// A controller template copied for each vehicle carries its own pairs, not the template's.
TEST_F(PreviewTest, CopiedContainerPointsAtTheCopiesComponents) {
  auto original = engine::GameObject::Create("ControllerTemplate");
  auto handler = original->AddComponent<LinearAimHandler>();
  auto beam = original->AddComponent<LinearTrajectory>();
  // The pairs refer to components on the same object, and copying has to turn exactly these
  // references towards the copy.
  original->AddComponent<AimTrajectoriesContainer>()->SetTrajectories({{TrajectoryViewType::Linear, handler, beam}});

  auto copy = engine::Instantiate(*original);
  const auto pair = copy->GetComponent<AimTrajectoriesContainer>()->GetTrajectoryByType(TrajectoryViewType::Linear);
  // The pointers are compared by identity, so a copied pair still referring to the template's
  // handler would fail even though that handler is of the same type.
  EXPECT_EQ(pair.aimHandler, copy->GetComponent<LinearAimHandler>());
  EXPECT_EQ(pair.aimTrajectory, copy->GetComponent<LinearTrajectory>());
}

// Preview fields outside the ranges they are authored in fail the file, naming the field.
TEST_F(PreviewTest, FieldsOutsideTheirRangeAreRefused) {
  // Each row gives a component type, its fields as JSON and the message expected, which quotes the
  // value and the allowed range. The check after the table covers the bounds: the float nearest to
  // 0.2 is about 0.200000003, so comparing it with the double 0.2 would wrongly refuse a value
  // that lies exactly on the bound.
  quillmoor::testing::ExpectComponentFieldFailures({
      {"DottyTrajectory", R"({"minDotTimeInterval": -0.05})",
       "field 'minDotTimeInterval': is -0.05, allowed from 0 to 0.2"},
      {"DottyTrajectory", R"({"maxDotTimeInterval": 0.5})", "field 'maxDotTimeInterval': is 0.5, allowed from 0 to 0.2"},
      {"DottyTrajectory", R"({"minVisualStrength": 1.5})", "field 'minVisualStrength': is 1.5, allowed from 0 to 1"},
      {"DottyTrajectory", R"({"maxVisualStrength": -1})", "field 'maxVisualStrength': is -1, allowed from 0 to 1"},
      {"DottyTrajectory", R"({"minDotScale": -1})", "field 'minDotScale': is -1, allowed from 0 to 5"},
      {"DottyTrajectory", R"({"maxDotScale": 6})", "field 'maxDotScale': is 6, allowed from 0 to 5"},
      {"DottyTrajectory", R"({"dotsSpeedMultiplier": -1})", "field 'dotsSpeedMultiplier': is -1, allowed 0 or more"},
      {"DottyTrajectory", R"({"dotsAtMinimumStrength": -3})", "field 'dotsAtMinimumStrength': is -3, allowed 0 or more"},
      {"LinearTrajectory", R"({"appearDelay": -1})", "field 'appearDelay': is -1, allowed 0 or more"},
      {"DottyTrajectory", R"({"appearDuration": -0.15})", "field 'appearDuration': is -0.15, allowed 0 or more"},
      {"LinearTrajectory", R"({"maxAvailableLengthMultiplier": 1.5})",
       "field 'maxAvailableLengthMultiplier': is 1.5, allowed from 0 to 1"},
      // The starting strength is a fraction of the strongest shot.
      {"DottyAimHandler", R"({"defaultAimStrength": 1.2})", "field 'defaultAimStrength': is 1.2, allowed from 0 to 1"},
      {"SideAimHandler", R"({"magnitudeToMinStrength": -5})",
       "field 'magnitudeToMinStrength': is -5, allowed 0 or more"},
      {"LinearAimHandler", R"({"magnitudeToMaxStrength": -30})",
       "field 'magnitudeToMaxStrength': is -30, allowed 0 or more"},
  });
  // The bounds themselves lie inside, also 0.2 once it is read into a float.
  EXPECT_NO_THROW((void)engine::DeserializeObject(nlohmann::json::parse(R"({"name": "D", "components": [
      {"type": "DottyTrajectory", "fields": {"minDotTimeInterval": 0, "maxDotTimeInterval": 0.2, "maxDotScale": 5,
                                             "maxVisualStrength": 1}}]})"),
                                                  "dotty.json"));
}

}  // namespace
}  // namespace quillmoor::vehicles
