/*
 * Starts line decals by event on a moving drill object, steps frames and reads the points, colours
 * and textures back from the line's renderer. Start places the drill, raises the start event and
 * picks up the new decal; Drive then moves the drill while the line grows. The id given at the
 * start is what the end event and the controller's map of running lines go by. Taking a line off
 * its target is separate from removing it from the active decals. The last case feeds a renderer
 * directly, with no controller.
 */
#include "battle/terrain/decals/line_decal.h"

#include <gtest/gtest.h>

#include "battle/terrain/decals/decal_line_renderer.h"
#include "battle/terrain/decals/decals_test_support.h"

namespace quillmoor::terrain::testing {
namespace {

using engine::Vector3;

class LineDecalTest : public DecalsFixture {
 protected:
  void SetUp() override {
    DecalsFixture::SetUp();
    drill = engine::GameObject::Create("Drill");
  }
  // The drill is placed first, so the line's start and its target agree on the position. The new
  // decal is taken from the back of the active list, and the cast gives null if that is no line
  // decal. A pointDelta of 0 keeps the template's own spacing.
  std::shared_ptr<LineDecal> Start(std::int32_t id, Vector3 at, float pointDelta = 0.0f) {
    drill->GetTransform().SetPosition(at);
    auto lineTemplate = LineDecal::LoadTemplate("decals/LineDecal_Track");
    if (pointDelta > 0) lineTemplate->SetNewPointDistanceDelta(pointDelta);
    events.StartLineDecal(LineDecalStartData(lineTemplate, at, id, drill->GetTransform()));
    return std::dynamic_pointer_cast<LineDecal>(controller->ActiveDecals().back());
  }
  // The drill moves `steps` times by `step`, one frame each.
  void Drive(int steps, Vector3 step) {
    for (int i = 0; i < steps; ++i) {
      drill->GetTransform().SetPosition(drill->GetTransform().GetPosition() + step);
      Frames(1);
    }
  }
  std::shared_ptr<engine::GameObject> drill;
};

TEST_F(LineDecalTest, StartedLineBeginsWithTwoPointsAtItsPositionTintedAndTextured) {
  auto line = Start(4, {2, 3, -1});
  ASSERT_TRUE(line);
  EXPECT_TRUE(line->IsFollowingTarget());
  EXPECT_EQ(controller->ActiveLineDecals().at(4), line);
  EXPECT_FLOAT_EQ(line->GetTransform().GetLocalScale().x, DecalController::DefaultScaleCoefficient);
  const auto& renderer = *line->LineRenderer();
  ASSERT_EQ(renderer.GetPositionCount(), LineDecal::DefaultPointsCount);
  EXPECT_EQ(renderer.GetPosition(0), Vector3(2, 3, -1));
  EXPECT_EQ(renderer.GetPosition(1), Vector3(2, 3, -1));
  EXPECT_EQ(renderer.GetStartColor(), scheme.DecalCrackColor());
  engine::MaterialPropertyBlock block;
  renderer.GetPropertyBlock(block);
  ASSERT_TRUE(block.GetTexture("_MainTex"));
  EXPECT_EQ(block.GetTexture("_MainTex")->GetSource(), "decals/line_track");
  EXPECT_TRUE(fx->HasRenderer(&renderer));
}

TEST_F(LineDecalTest, EndRidesOnTheTargetAndAPointIsFixedEveryDeltaOfTravel) {
  // 250 units in steps of 1 with the default delta of 100: start, two fixed points, moving end.
  auto line = Start(1, {0, 0, 0}, LineDecal::DefaultNewPointDistanceDelta);
  Drive(250, {1, 0, 0});
  const auto& renderer = *line->LineRenderer();
  ASSERT_EQ(line->PointsCount(), 4);
  ASSERT_EQ(renderer.GetPositionCount(), 4);
  EXPECT_EQ(renderer.GetPosition(0), Vector3(0, 0, 0));
  // Points are fixed at frame positions, which are 1 apart here, so one may miss its exact delta
  // by a step; the second is allowed two because a first miss can carry over.
  EXPECT_NEAR(renderer.GetPosition(1).x, 100.0f, 1.0f);
  EXPECT_NEAR(renderer.GetPosition(2).x, 200.0f, 2.0f);
  EXPECT_EQ(renderer.GetPosition(3), Vector3(250, 0, 0));
}

TEST_F(LineDecalTest, EndedLineStaysButNoLongerFollowsAndUnknownIdsAreIgnored) {
  auto line = Start(9, {0, 0, 0}, 5.0f);
  Drive(3, {1, 0, 0});
  events.EndLineDecal(LineDecalEndData(42));
  EXPECT_TRUE(line->IsFollowingTarget());
  events.EndLineDecal(LineDecalEndData(9));
  EXPECT_FALSE(line->IsFollowingTarget());
  EXPECT_TRUE(controller->ActiveLineDecals().empty());
  // The drill goes on from x 3 to 13, but the ended line's last point stays at 3.
  Drive(10, {1, 0, 0});
  EXPECT_EQ(line->LineRenderer()->GetPosition(line->LineRenderer()->GetPositionCount() - 1), Vector3(3, 0, 0));
  ASSERT_EQ(controller->ActiveDecals().size(), 1u);
  events.EndLineDecal(LineDecalEndData(9));  // a second end is as unknown as any other
}

TEST_F(LineDecalTest, LineWhoseTargetIsGoneStopsWhereItWasLastSeen) {
  auto line = Start(2, {0, 0, 0}, 5.0f);
  Drive(4, {1, 0, 0});
  // Four units are short of the delta of 5, so no point has been fixed yet and index 1 is still
  // the moving end.
  engine::DestroyImmediate(*drill);
  Frames(3);
  EXPECT_FALSE(line->IsFollowingTarget());
  EXPECT_EQ(line->LineRenderer()->GetPosition(1), Vector3(4, 0, 0));
}

TEST_F(LineDecalTest, LineFadedWhileBuildingLeavesTheRunningLinesAndFadesItsColours) {
  auto line = Start(3, {0, 0, 0}, 5.0f);
  controller->FadeOutDecal(line);
  // Half a second catches the fade midway; the further 0.6 takes it past the end.
  Seconds(0.5f);
  EXPECT_LT(line->LineRenderer()->GetStartColor().a, scheme.DecalCrackColor().a);
  EXPECT_NEAR(line->LineRenderer()->GetEndColor().a, line->LineRenderer()->GetStartColor().a, 1e-5f);
  Seconds(0.6f);
  EXPECT_TRUE(controller->ActiveDecals().empty());
  EXPECT_TRUE(controller->ActiveLineDecals().empty());
  EXPECT_FALSE(line->IsFollowingTarget());
  events.EndLineDecal(LineDecalEndData(3));
  // Reused from the pool with its authored look.
  auto again = Start(5, {0, 0, 0});
  EXPECT_EQ(again, line);
  EXPECT_EQ(again->LineRenderer()->GetStartColor(), scheme.DecalCrackColor());
}

TEST_F(LineDecalTest, LineOverGroundSurvivesTheTurnStartAndOneOverNothingFades) {
  AddGround(-5, 5);
  // The first line is laid from x -3 to 3 over the ground, the second from 20 to 26, well clear of
  // it. No end event is sent for either before the turn starts.
  auto onGround = Start(1, {-3, 0, 0}, 1.0f);
  Drive(6, {1, 0, 0});
  auto overNothing = Start(2, {20, 0, 0}, 1.0f);
  Drive(6, {1, 0, 0});
  controller->OnTurnStarted();
  EXPECT_FALSE(onGround->IsFading());
  EXPECT_TRUE(overNothing->IsFading());
}

TEST_F(LineDecalTest, LineDrawsOneStripOfItsWidthBlendingStartToEndColour) {
  auto object = engine::GameObject::Create("Line");
  auto renderer = object->AddComponent<DecalLineRenderer>();
  renderer->SetWidth(2.0f);
  renderer->SetStartColor({1, 0, 0, 1});
  renderer->SetEndColor({0, 0, 1, 0});
  renderer->SetPositionCount(3);
  renderer->SetPosition(0, {0, 0, 0});
  renderer->SetPosition(1, {3, 0, 0});
  renderer->SetPosition(2, {4, 0, 0});
  engine::DrawList list;
  renderer->CollectDraws(list);
  ASSERT_EQ(list.items.size(), 1u);
  // Three points give two vertices each, hence 6, and two segments of two triangles take 12
  // indices. Vertices 2 and 3 belong to the middle point; its colour goes by length, 3 / 4 = 0.75,
  // and not by index, which would give 0.5.
  ASSERT_EQ(list.vertices.size(), 6u);
  EXPECT_EQ(list.items[0].index_count, 12u);
  EXPECT_FLOAT_EQ(list.vertices[0].y - list.vertices[1].y, 2.0f);
  EXPECT_FLOAT_EQ(list.vertices[2].r, 0.25f);  // 3 of 4 units along
  EXPECT_FLOAT_EQ(list.vertices[2].b, 0.75f);
  EXPECT_FLOAT_EQ(list.vertices[5].a, 0.0f);

  renderer->SetPositionCount(1);  // a single point draws nothing
  list.Clear();
  renderer->CollectDraws(list);
  EXPECT_TRUE(list.items.empty());
}

}  // namespace
}  // namespace quillmoor::terrain::testing
