/*
 * Follows decals from request to pool. A request on the event hub makes the controller take an
 * object from the pool, place it under the terrain, tint it from the colour scheme, register its
 * renderers with the lighting and list it as active. A newer decal nearby, an elapsed delay or a
 * turn start can begin a fade, and the decal stays listed until that fade ends. Time moves only
 * when a test steps frames through the fixture, which initialises the controller before each test
 * and deinitialises it afterwards.
 */
#include "battle/terrain/decals/decal_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "battle/terrain/decals/decal.h"
#include "battle/terrain/decals/decals_test_support.h"
#include "battle/terrain/terrain_exceptions.h"

namespace quillmoor::terrain::testing {
namespace {

using engine::Vector3;

// Compares pointers, not contents. A decal that is still fading counts as active.
bool IsActive(const DecalController& controller, const std::shared_ptr<BaseDecal>& decal) {
  const auto& list = controller.ActiveDecals();
  return std::find(list.begin(), list.end(), decal) != list.end();
}

class DecalControllerTest : public DecalsFixture {};

TEST_F(DecalControllerTest, InitializeSubscribesToTheFourEventsAndDeinitializeLetsGoOfThemAndTheDecals) {
  EXPECT_EQ(events.OnDecalCreatedCount(), 1u);
  EXPECT_EQ(events.OnLineDecalStartedCount(), 1u);
  EXPECT_EQ(events.OnLineDecalEndedCount(), 1u);
  EXPECT_EQ(flow.OnTurnStartedCount(), 1u);

  AddGround(-50, 50);
  auto decal = Paint({0, 0, 0});
  // Held on its own so that the object can be recognised after the controller has dropped the
  // decal.
  auto decalObject = decal->GetGameObjectPtr();
  controller->Deinitialize();

  EXPECT_EQ(events.OnDecalCreatedCount(), 0u);
  EXPECT_EQ(events.OnLineDecalStartedCount(), 0u);
  EXPECT_EQ(events.OnLineDecalEndedCount(), 0u);
  EXPECT_EQ(flow.OnTurnStartedCount(), 0u);
  EXPECT_TRUE(controller->ActiveDecals().empty());
  EXPECT_EQ(fx->RendererCount(), 0u);
  // Back in the pool, not destroyed: the next decal of that template is the same object.
  EXPECT_FALSE(decalObject->IsDestroyed());
  // The same controller can be started again after a teardown; the pool has kept the object in
  // between.
  controller->Initialize(flow, events, &scheme, fx.get(), updater);
  EXPECT_EQ(Paint({0, 0, 0})->GetGameObjectPtr(), decalObject);
  controller->Deinitialize();
  controller->Deinitialize();  // twice is harmless
}

TEST_F(DecalControllerTest, RequestedDecalIsPlacedScaledTintedAndLit) {
  events.CreateDecal(DecalData(Template(), {3, 1, -0.5f}, std::nullopt, {6, 12, 1}));
  ASSERT_EQ(controller->ActiveDecals().size(), 1u);
  auto decal = std::dynamic_pointer_cast<Decal>(controller->ActiveDecals().front());
  ASSERT_TRUE(decal);

  const auto& transform = decal->GetTransform();
  EXPECT_EQ(transform.GetParent(), &terrain->GetTransform());
  EXPECT_EQ(transform.GetPosition(), Vector3(3, 1, -0.5f));
  // Each axis of the requested scale is multiplied by one coefficient: 6 gives 0.5 and 12 gives
  // 1.0, so it is 1/12, and z, requested as 1, comes out as the coefficient itself.
  EXPECT_FLOAT_EQ(transform.GetLocalScale().x, 0.5f);
  EXPECT_FLOAT_EQ(transform.GetLocalScale().y, 1.0f);
  EXPECT_FLOAT_EQ(transform.GetLocalScale().z, DecalController::DefaultScaleCoefficient);
  // The template's spot and crack changers took the scheme's colours.
  ASSERT_EQ(decal->SpriteRenderers().size(), 2u);
  EXPECT_EQ(decal->SpriteRenderers()[0]->GetColor(), scheme.DecalSpotColor());
  EXPECT_EQ(decal->SpriteRenderers()[1]->GetColor(), scheme.DecalCrackColor());
  for (const auto& renderer : decal->Renderers()) EXPECT_TRUE(fx->HasRenderer(renderer.get()));
  // The rim and cracks sprites, 35 local units each, scaled 0.5 × 1: the joined box is 17.5 × 35.
  EXPECT_FLOAT_EQ(decal->Radius(), (8.75f + 17.5f) * 0.5f);
}

TEST_F(DecalControllerTest, NullTemplateFailsWithoutListingAnything) {
  // The exception passes through the event hub to whoever asked for the decal.
  EXPECT_THROW(events.CreateDecal(DecalData(nullptr, {}, std::nullopt, Vector3::One())), TerrainException);
  EXPECT_TRUE(controller->ActiveDecals().empty());
}

TEST_F(DecalControllerTest, FadedDecalLeavesAfterItsFadeAndComesBackFromThePoolAsAuthored) {
  AddGround(-50, 50);
  auto first = std::dynamic_pointer_cast<Decal>(Paint({0, 0, 0}));
  // At scale 1 the 35-unit sprites shrink to 35 / 12, about 2.92, and the radius is the mean of
  // the half extents, about 1.46. At scale 4 it must be about 5.83, so a radius kept from the
  // first use would fail below.
  const float firstRadius = first->Radius();
  controller->FadeOutDecal(first);
  // Seconds rounds to frames and adds two, so this runs 32 frames, about 0.53 s, and the fade is
  // still under way. The next 38 frames bring the total to about 1.17 s, past its end.
  Seconds(0.5f);
  EXPECT_TRUE(IsActive(*controller, first));
  EXPECT_LT(first->SpriteRenderers()[0]->GetColor().a, scheme.DecalSpotColor().a);
  Seconds(0.6f);
  EXPECT_FALSE(IsActive(*controller, first));
  EXPECT_EQ(fx->RendererCount(), 0u);

  // Reused at four times the scale: visible again and measured again.
  auto second = std::dynamic_pointer_cast<Decal>(Paint({20, 0, 0}, std::nullopt, {4, 4, 1}));
  EXPECT_EQ(second, first);
  EXPECT_FALSE(second->IsFading());
  EXPECT_EQ(second->SpriteRenderers()[0]->GetColor(), scheme.DecalSpotColor());
  EXPECT_FLOAT_EQ(second->Radius(), firstRadius * 4.0f);
}

TEST_F(DecalControllerTest, NewDecalFadesStillDecalsWithinTheThresholdOnly) {
  struct Case {
    float distance;
    bool fades;
  };
  // The threshold is inclusive: a decal exactly 5 away fades, one at 5.01 stays. The offset is
  // along y, so height counts towards the distance too.
  for (const Case c : {Case{5.0f, true}, Case{5.01f, false}, Case{3.0f, true}, Case{0.0f, true}}) {
    SCOPED_TRACE(c.distance);
    auto older = Paint({0, 0, 0});
    auto newer = Paint({0, c.distance, 0});
    EXPECT_EQ(older->IsFading(), c.fades);
    EXPECT_FALSE(newer->IsFading());
    Seconds(1.1f);
    EXPECT_EQ(IsActive(*controller, older), !c.fades);
    EXPECT_TRUE(IsActive(*controller, newer));
    // At 5.01 the older decal survives. Left in place, it would be a third decal near the next
    // case's pair.
    controller->DestroyAllDecals();
  }
}

TEST_F(DecalControllerTest, LineDecalsAreNeverCleanedUpByNearbyDecals) {
  auto target = engine::GameObject::Create("Drill");
  events.StartLineDecal(
      LineDecalStartData(LineDecal::LoadTemplate("decals/LineDecal_Track"), {0, 0, 0}, 1, target->GetTransform()));
  // Taken before Paint, which appends its own decal and would make that one the last entry. The
  // painted decal lands on the same spot, a distance at which a still decal fades.
  auto line = controller->ActiveDecals().back();
  Paint({0, 0, 0});
  EXPECT_FALSE(line->IsFading());
}

TEST_F(DecalControllerTest, DelayToDestroyFadesTheDecalLaterAndAnEarlierTeardownCancelsIt) {
  AddGround(-50, 50);
  auto decal = Paint({0, 0, 0}, 0.5f);
  // 26 frames, about 0.43 s, stay short of the 0.5 s delay; 14 more reach about 0.67 s and pass
  // it.
  Seconds(0.4f);
  EXPECT_FALSE(decal->IsFading());
  Seconds(0.2f);
  EXPECT_TRUE(decal->IsFading());
  Seconds(1.1f);
  EXPECT_FALSE(IsActive(*controller, decal));

  auto early = Paint({10, 0, 0}, 0.5f);
  controller->Deinitialize();
  // Runs well past the delay, so a timer that survived the teardown would have started the fade by
  // now.
  Seconds(2.0f);
  EXPECT_FALSE(early->IsFading());
}

TEST_F(DecalControllerTest, TurnStartFadesTheOldestBeyondTheMaximumAndTheyCountUntilGone) {
  AddGround(-50, 400);
  // Makes 31 decals against a maximum of 30. They stand 10 apart, beyond the proximity threshold,
  // and the last is at x = 300, still over the ground, so being one too many is the sole reason to
  // fade.
  for (int i = 0; i < DecalController::DefaultMaxDecalsCount + 1; ++i) Paint({i * 10.0f, 0, 0});
  const auto oldest = controller->ActiveDecals().front();

  controller->OnTurnStarted();
  for (const auto& decal : controller->ActiveDecals()) EXPECT_EQ(decal->IsFading(), decal == oldest);
  // Still fading: it still counts, so another turn start fades nothing more.
  controller->OnTurnStarted();
  // 31 are still listed, so the excess is still one, and it is met by the decal already fading.
  // Leaving fading decals out of the choice of the oldest would start a second fade here.
  EXPECT_EQ(std::count_if(controller->ActiveDecals().begin(), controller->ActiveDecals().end(),
                          [](const auto& d) { return d->IsFading(); }),
            1);
  EXPECT_EQ(controller->ActiveDecals().size(), 31u);
  Seconds(1.1f);
  EXPECT_EQ(controller->ActiveDecals().size(), 30u);
  EXPECT_FALSE(IsActive(*controller, oldest));
  controller->OnTurnStarted();
  for (const auto& decal : controller->ActiveDecals()) EXPECT_FALSE(decal->IsFading());
}

TEST_F(DecalControllerTest, DecalWhoseGroundWentFadesAtTheNextTurnStartOnly) {
  auto kept = AddGround(-5, 5);
  auto blownAway = AddGround(15, 25);
  auto onKept = Paint({0, 0, 0});
  auto onBlownAway = Paint({20, 0, 0});

  // Removed at once, so the collider is already gone when the next frames and the turn start run.
  engine::DestroyImmediate(*blownAway);
  Seconds(0.5f);  // no clean-up per frame
  EXPECT_FALSE(onBlownAway->IsFading());

  controller->OnTurnStarted();
  EXPECT_FALSE(onKept->IsFading());
  EXPECT_TRUE(onBlownAway->IsFading());
  Seconds(1.1f);
  ASSERT_EQ(controller->ActiveDecals().size(), 1u);
  EXPECT_EQ(controller->ActiveDecals().front(), onKept);
}

TEST_F(DecalControllerTest, DecalBothRedundantAndExcessiveIsReturnedOnce) {
  auto ground = AddGround(-5, 5);
  auto redundant = Paint({20, 0, 0});  // nothing under it, and the oldest
  auto kept = Paint({0, 0, 0});
  // With a maximum of 1 the first decal qualifies twice, for missing ground and for being the
  // oldest. It must use up the excess by itself, or the kept one would fade as well.
  controller->SetMaxDecalsCount(1);
  controller->OnTurnStarted();
  EXPECT_TRUE(redundant->IsFading());
  EXPECT_FALSE(kept->IsFading());
  Seconds(1.1f);
  ASSERT_EQ(controller->ActiveDecals().size(), 1u);
  EXPECT_EQ(controller->ActiveDecals().front(), kept);
  auto* group = foundation::PoolHolder::GameplayPool()->FindUnitGroup(Template()->GetGameObjectPtr().get());
  ASSERT_NE(group, nullptr);
  // Two decals were made from this template: one has gone back and one is in use. A second return
  // of the same object would upset these counts.
  EXPECT_EQ(group->GetIdleList().size(), 1u);
  EXPECT_EQ(group->GetWorkList().size(), 1u);
}

TEST_F(DecalControllerTest, ColourSchemeReplacesTheTemplatesItNamesOnly) {
  struct Case {
    const char* requested;
    const char* expected;
  };
  // A replacement named without a folder ("Decal_Small") is found beside the template it replaces.
  for (const Case c : {Case{"decals/Decal_Big", "Decal_Ice"}, Case{"decals/Decal_Blood", "Decal_Small"},
                       Case{"decals/Decal_Medium", "Decal_Small"}, Case{"decals/Decal_Default", "Decal_Default"},
                       Case{"decals/Decal_Ice", "Decal_Ice"}}) {
    SCOPED_TRACE(c.requested);
    // The fixture's scheme lists replacements for Big, Blood and Medium. Default is not listed,
    // and Ice appears there only as a replacement, so both load as requested.
    EXPECT_EQ(Decal::LoadTemplate(c.requested, &scheme)->GetGameObject().GetName(), c.expected);
    EXPECT_EQ(Decal::LoadTemplate(c.requested, nullptr)->GetGameObject().GetName(),
              Decal::LoadTemplate(c.requested)->GetGameObject().GetName());
  }
  EXPECT_THROW(Decal::LoadTemplate("decals/No_Such_Decal"), TerrainException);
  EXPECT_THROW(Decal::LoadTemplate("decals/LineDecal_Track"), TerrainException);  // no Decal on it
}

TEST_F(DecalControllerTest, DecalWithoutSpritesHasRadiusZeroAndCountsWhatThePointTouches) {
  auto bare = engine::GameObject::CreateDetached("Bare");
  auto bareTemplate = bare->AddComponent<Decal>();
  AddGround(-5, 5);
  // The slab spans y = −2 to 0, so a point at y = −1 is inside it at x = 0 and clear of it at x =
  // 20. With a radius of zero, the position alone decides the count.
  auto inside = controller->CreateDecal(bareTemplate, {0, -1, 0}, Vector3::One());
  auto outside = controller->CreateDecal(bareTemplate, {20, -1, 0}, Vector3::One());
  EXPECT_FLOAT_EQ(inside->Radius(), 0.0f);
  EXPECT_EQ(inside->GetIntersectingObjectsCount(controller->ContactFilter()), 1);
  EXPECT_EQ(outside->GetIntersectingObjectsCount(controller->ContactFilter()), 0);
}

}  // namespace
}  // namespace quillmoor::terrain::testing
