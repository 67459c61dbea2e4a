/*
 * Checks curve sampling, polynomial roots, the integer vector, a randomizer that avoids recent
 * picks, a one-shot callback cache, an exception with a stack trace and a component that fits a
 * collider to a rectangle. Most tests compare against values that can be worked out by hand, with
 * tolerances for float results. The randomizer test seeds the engine's generator first, and the
 * collider test resets the scene manager before and after, since both are shared by the whole
 * process.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/random.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "framework/math/bezier.h"
#include "framework/math/small_utilities.h"

namespace quillmoor::framework {
namespace {

using engine::Vector3;

void ExpectNear(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  // Stops this helper when the sizes differ, because the loop would otherwise read past the end of
  // b. The calling test carries on.
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    EXPECT_NEAR(a[i].x, b[i].x, 1e-5) << i;
    EXPECT_NEAR(a[i].y, b[i].y, 1e-5) << i;
    EXPECT_NEAR(a[i].z, b[i].z, 1e-5) << i;
  }
}

TEST(BezierTest, CurvesSampleFromTheFirstStepToTheEnd) {
  // The start point is not part of the result: 4 steps give the points at 1/4, 2/4, 3/4 and 4/4.
  ExpectNear(Bezier::GetLinearCurve({0, 0, 0}, {4, 0, 0}, 4), {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}});
  // Zero curviness puts the pivot on the middle of the segment, where the quadratic formula
  // reduces to even steps along the line.
  ExpectNear(Bezier::GetQuadraticCurve({0, 0, 0}, {2, 0, 0}, 0.0f, 3), Bezier::GetLinearCurve({0, 0, 0}, {2, 0, 0}, 3));
  // The pivot lies off the midpoint (1, 0), at a right angle to the segment; positive curviness on
  // a segment pointing to +x bends it towards -y.
  const Vector3 pivot = Bezier::GetCurvinessPivot({0, 0, 0}, {2, 0, 0}, 1.0f);
  EXPECT_NEAR(pivot.x, 1, 1e-6);
  EXPECT_NEAR(pivot.y, -1, 1e-6);
  // Two equal pivots must give the samples of the quadratic curve with that one pivot. The cubic
  // polynomial alone would not: at t = 0.4 it has y = 2.16 against 1.44.
  ExpectNear(Bezier::GetCubicCurve({0, 0, 0}, {2, 0, 0}, {1, 3, 0}, {1, 3, 0}, 5),
             Bezier::GetQuadraticCurve({0, 0, 0}, {2, 0, 0}, Vector3{1, 3, 0}, 5));
  // At t = 0.5 each pivot weighs 3/8, so y is 3/8 * 2 + 3/8 * 2 = 1.5.
  const Vector3 mid = Bezier::GetCubicPoint({0, 0, 0}, {3, 0, 0}, {1, 2, 0}, {2, 2, 0}, 0.5f);
  EXPECT_NEAR(mid.y, 1.5f, 1e-6);
}

TEST(PolynomialTest, CubicAndQuarticRoots) {
  const auto cubic = CubicFunction::Solutions(1, -6, 11, -6);
  ASSERT_EQ(cubic.size(), 3u);
  // The polynomial is (x-1)(x-2)(x-3). The roots are expected in the solver's own order, 1, 3, 2,
  // so these checks depend on that order, unlike the sorted quartic ones.
  EXPECT_NEAR(cubic[0], 1, 1e-4);
  EXPECT_NEAR(cubic[1], 3, 1e-4);
  EXPECT_NEAR(cubic[2], 2, 1e-4);
  // x³ = 8 has one real root; the complex pair is left out, so the size is 1 and not 3.
  const auto single = CubicFunction::Solutions(1, 0, 0, -8);
  ASSERT_EQ(single.size(), 1u);
  EXPECT_NEAR(single[0], 2, 1e-4);
  // (x-1)(x-2)(x-3)(x-4) = x⁴ - 10x³ + 35x² - 50x + 24
  auto quartic = QuadraticFunction::Solutions(1, -10, 35, -50, 24);
  std::sort(quartic.begin(), quartic.end());
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(quartic[i], i + 1, 1e-3);
  // (x-1)(x-2)(x-3)(x-5) = x⁴ - 11x³ + 41x² - 61x + 30: the resolvent-cubic branch.
  quartic = QuadraticFunction::Solutions(1, -11, 41, -61, 30);
  std::sort(quartic.begin(), quartic.end());
  const float expected[] = {1, 2, 3, 5};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(quartic[i], expected[i], 1e-3);
  // x⁴ - 5x² + 4 = (x²-1)(x²-4).
  quartic = QuadraticFunction::Solutions(1, 0, -5, 0, 4);
  std::sort(quartic.begin(), quartic.end());
  // After sorting, the outermost roots are the square roots of 4; the inner pair ±1 is not
  // checked.
  EXPECT_NEAR(quartic[0], -2, 1e-5);
  EXPECT_NEAR(quartic[3], 2, 1e-5);
  // x⁴ + 1 has no real root.
  for (float root : QuadraticFunction::Solutions(1, 0, 0, 0, 1)) EXPECT_TRUE(std::isnan(root));
}

TEST(Vector2iTest, ParsingDistanceAndText) {
  // A run of spaces counts as one separator, which is also what lets the two-space form from
  // ToString be read back. Text without exactly two numbers yields zero instead of an exception.
  EXPECT_EQ(Vector2i::Parse("3    4"), Vector2i(3, 4));
  EXPECT_EQ(Vector2i::Parse("3"), Vector2i::zero());
  EXPECT_EQ(Vector2i::Parse("1 2 3"), Vector2i::zero());
  EXPECT_EQ(Vector2i::Parse(""), Vector2i::zero());
  EXPECT_EQ(Vector2i::Distance({1, 2}, {-2, 6}), 7);
  // The widest difference, 2147483647 + 2147483648, needs 64 bits, so the subtraction must be
  // widened before it is done.
  EXPECT_EQ(Vector2i::Distance({INT32_MIN, 0}, {INT32_MAX, 0}), 4294967295LL);
  EXPECT_EQ(Vector2i(3, 4).ToString(), "3  4");
  EXPECT_EQ(Vector2i::left() + Vector2i::up(), Vector2i(-1, 1));
}

TEST(StackRandomizerTest, RecentPicksAreAvoided) {
  engine::Random::Seed(7);
  StackRandomizer randomizer(3, 5);
  // Five remembered picks were asked for, but with three indices at most two can be barred, or no
  // index would be left to choose.
  EXPECT_EQ(randomizer.GetStackSize(), 2);
  for (int round = 0; round < 20; ++round) {
    std::vector<int> picks;
    for (int i = 0; i < 3; ++i) picks.push_back(randomizer.GetRandomIndex());
    EXPECT_EQ(std::set<int>(picks.begin(), picks.end()), (std::set<int>{0, 1, 2}));
    // With the last two picks barred only one index remains, so the sequence repeats with period 3
    // and the fourth pick equals the first.
    EXPECT_EQ(randomizer.GetRandomIndex(), picks[0]);
    randomizer.GetRandomIndex();
    randomizer.GetRandomIndex();  // back in step: the next three are a full round again
  }
  // Picks start at 10 and cover two values, with one remembered, so after the first pick only the
  // other value is left.
  StackRandomizer offset(10, 2, 1);
  const int first = offset.GetRandomIndex();
  EXPECT_TRUE(first == 10 || first == 11);
  EXPECT_NE(offset.GetRandomIndex(), first);
}

TEST(CallbackCacheTest, EachCallbackRunsOnceInAddingOrder) {
  CallbackCache<int> cache;
  std::vector<int> calls;
  auto first = cache.AddCallback("k", [&](const int& value) { calls.push_back(value); });
  // Adding the same callback under the same key again is ignored, so Call below runs it once.
  cache.AddCallback("k", first);  // already there
  cache.AddCallback("k", [&](const int& value) { calls.push_back(value * 10); });
  EXPECT_TRUE(cache.DoesCallersExist("k"));
  EXPECT_TRUE(cache.Call("k", 2));
  EXPECT_EQ(calls, (std::vector<int>{2, 20}));
  // The first Call used up the callbacks, so nothing is left under the key and the result is
  // false.
  EXPECT_FALSE(cache.Call("k", 3));
  cache.AddCallback("j", [&](const int&) { calls.push_back(0); });
  // Drops the callback without running it; otherwise Call would return true.
  cache.RemoveAll("j");
  EXPECT_FALSE(cache.Call("j", 1));
}

TEST(AssertionExceptionTest, CarriesItsMessageAndAStackTrace) {
  try {
    throw AssertionException("broken");
  } catch (const AssertionException& error) {
    EXPECT_STREQ(error.what(), "broken");
    EXPECT_FALSE(error.StackTrace().empty());
    // Equal addresses show that the trace is held by the exception and handed out by reference,
    // not built anew for each call.
    EXPECT_EQ(&error.StackTrace(), &error.StackTrace());
  }
}

TEST(Box2dColliderScalerTest, ColliderFollowsTheRectangle) {
  engine::SceneManager::Reset();
  auto object = engine::GameObject::Create("Button");
  auto rect = object->AddComponent<engine::RectTransform>();
  rect->SetSizeDelta({40, 20});
  auto collider = object->AddComponent<engine::BoxCollider2D>();
  // Added last, because the scaler needs the rectangle and the collider on the same object; the
  // size check after it passes without a call to Fit, so adding the component already fits the
  // collider.
  auto scaler = object->AddComponent<Box2dColliderScaler>();
  EXPECT_EQ(collider->GetSize(), engine::Vector2(40, 20));
  rect->SetSizeDelta({10, 30});
  // No frame is stepped in this test, so the new size is applied by an explicit call.
  scaler->Fit();
  EXPECT_EQ(collider->GetSize(), engine::Vector2(10, 30));
  EXPECT_EQ(collider->GetOffset(), rect->GetRect().Center());
  engine::SceneManager::Reset();
}

}  // namespace
}  // namespace quillmoor::framework
