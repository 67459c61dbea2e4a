#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/same_bits.h"
#include "engine/physics/detail/physics_internal.h"
#include "physics_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

constexpr float kSkin = 0.03f;  // Box2D keeps shapes a small skin apart

// Three boxes in a column below the origin; "Start" holds the cast's origin.
class CastTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    Box("Far", {0, -10}, {4, 1});
    Box("Near", {0, -4}, {4, 1});
    Box("Start", {0, 0}, {4, 1});
    Box("Aside", {5, -4}, {1, 1});
  }
};

TEST_F(CastTest, EveryCastReportsAllHitsNearestFirstWithTheStartOverlapAtZero) {
  struct Case {
    const char* name;
    std::function<int(std::vector<RaycastHit2D>&)> cast;
    float reach;  // half the cast shape's height
  };
  const Case cases[] = {
      {"ray",
       [](auto& out) {
         return PhysicsWorld::RaycastAll({0, 0}, {0, -1}, 20, {}, out);
       },
       0.0f},
      {"circle",
       [](auto& out) {
         return PhysicsWorld::CircleCastAll({0, 0}, 0.25f, {0, -1}, 20, {}, out);
       },
       0.25f},
      {"box",
       [](auto& out) {
         return PhysicsWorld::BoxCastAll({0, 0}, {1, 0.5f}, 0, {0, -1}, 20, {}, out);
       },
       0.25f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<RaycastHit2D> hits;
    ASSERT_EQ(c.cast(hits), 3);
    EXPECT_THAT(Names(hits), ElementsAre("Start", "Near", "Far"));
    EXPECT_EQ(hits[0].distance, 0.0f);
    EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-5f);  // opposes the cast direction
    // The top faces are at y = -3.5 and -9.5.
    EXPECT_NEAR(hits[1].distance, 3.5f - c.reach, kSkin);
    EXPECT_NEAR(hits[2].distance, 9.5f - c.reach, kSkin);
    EXPECT_NEAR(hits[1].point.y, -3.5f, kSkin);
    EXPECT_NEAR(hits[1].normal.x, 0.0f, 1e-4f);
    EXPECT_NEAR(hits[1].normal.y, 1.0f, 1e-4f);
    EXPECT_NEAR(hits[1].fraction, hits[1].distance / 20.0f, 1e-5f);
    EXPECT_NEAR(hits[1].centroid.y, -hits[1].distance, 1e-5f);
  }
}

// A row of colliders of two pieces each (a "U" whose arms the casts cross): every collider is
// reported once, at its nearer arm, nearest first, for a few colliders and for many.
TEST_F(PhysicsTest, CastsThroughARowOfCollidersReportEachOnceNearestFirst) {
  const std::vector<Vector2> u = {{0, 0}, {0, 3}, {1, 3}, {1, 1}, {2, 1}, {2, 3}, {3, 3}, {3, 0}};
  for (const int count : {3, 40}) {
    SCOPED_TRACE(count);
    std::vector<std::string> names;
    for (int k = 0; k < count; ++k) {
      names.push_back("U" + std::to_string(k));
      // Made right to left, so the world's order is not the order along the casts.
      const int at = count - 1 - k;
      Make<PolygonCollider2D>("U" + std::to_string(at), {4.0f * static_cast<float>(at), 0.0f})->SetPoints(u);
    }
    const float length = 4.0f * static_cast<float>(count) + 2.0f;
    std::vector<RaycastHit2D> rays, circles;
    ASSERT_EQ(PhysicsWorld::RaycastAll({-1, 2}, {1, 0}, length, {}, rays), count);
    ASSERT_EQ(PhysicsWorld::CircleCastAll({-1, 2}, 0.25f, {1, 0}, length, {}, circles), count);
    EXPECT_EQ(Names(rays), names);
    EXPECT_EQ(Names(circles), names);
    for (int k = 0; k < count; ++k) {
      EXPECT_NEAR(rays[static_cast<std::size_t>(k)].distance, 1.0f + 4.0f * static_cast<float>(k), kSkin) << k;
      EXPECT_NEAR(circles[static_cast<std::size_t>(k)].distance, 0.75f + 4.0f * static_cast<float>(k), kSkin) << k;
    }
    SceneManager::Reset();
  }
}

// A cast told to leave one collider out reports, bit for bit and in order, what the same cast without
// it reports less that collider: among start overlaps tied at distance 0, among hits further on, for a
// few hits and for more than the short sort handles, and for a collider the cast never meets.
TEST_F(PhysicsTest, CastsLeavingOneColliderOutReportTheOthersAsTheFullCastDoes) {
  // A pile of discs around the origin (all overlap a cast starting there) and a row beyond it, made
  // in an order unlike the order along the cast.
  std::vector<std::shared_ptr<Collider2D>> colliders;
  for (int k = 0; k < 24; ++k) {
    const int at = (k * 7) % 24;
    if (at < 6) {
      colliders.push_back(Circle("Pile" + std::to_string(at), {0.1f * static_cast<float>(at) - 0.25f, 0.05f}, 0.3f));
    } else {
      colliders.push_back(Box("Row" + std::to_string(at), {1.5f * static_cast<float>(at), 0.1f}, {0.5f, 2.0f}));
    }
  }
  colliders.push_back(Box("Away", {0, 30}, {1, 1}));
  const auto sameHit = [](const RaycastHit2D& a, const RaycastHit2D& b) {
    return a.collider == b.collider && SameBits(a.point, b.point) && SameBits(a.normal, b.normal) &&
           SameBits(a.centroid, b.centroid) && SameBits(a.distance, b.distance) && SameBits(a.fraction, b.fraction);
  };
  struct Cast {
    const char* name;
    std::function<int(std::vector<RaycastHit2D>&, const Collider2D*)> run;
  };
  const Cast casts[] = {
      {"circle, short", [](auto& out, auto* ignored) {
         return PhysicsWorld::CircleCastAll({0, 0}, 0.2f, {1, 0}, 12.0f, {}, out, ignored);
       }},
      {"circle, through the row", [](auto& out, auto* ignored) {
         return PhysicsWorld::CircleCastAll({0, 0}, 0.2f, {1, 0.01f}, 60.0f, {}, out, ignored);
       }},
      {"box, through the row", [](auto& out, auto* ignored) {
         return PhysicsWorld::BoxCastAll({0, 0}, {0.4f, 0.3f}, 30.0f, {1, 0}, 60.0f, {}, out, ignored);
       }},
      {"circle, zero length", [](auto& out, auto* ignored) {
         return PhysicsWorld::CircleCastAll({0, 0}, 0.2f, {1, 0}, 0.0f, {}, out, ignored);
       }},
  };
  for (const Cast& cast : casts) {
    SCOPED_TRACE(cast.name);
    std::vector<RaycastHit2D> full, left;
    const int count = cast.run(full, nullptr);
    ASSERT_GE(count, 4);
    for (const auto& ignored : colliders) {
      SCOPED_TRACE(ignored->GetGameObject().GetName());
      std::vector<RaycastHit2D> expected;
      for (const RaycastHit2D& hit : full)
        if (hit.collider != ignored.get()) expected.push_back(hit);
      ASSERT_EQ(cast.run(left, ignored.get()), static_cast<int>(expected.size()));
      ASSERT_EQ(left.size(), expected.size());
      for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(sameHit(left[i], expected[i])) << i;
    }
  }
  std::vector<RaycastHit2D> hits;
  ASSERT_GT(PhysicsWorld::CircleCastAll({0, 0}, 0.2f, {1, 0.01f}, 60.0f, {}, hits), 16);
  EXPECT_EQ(hits.front().distance, 0.0f);
}

TEST_F(CastTest, DistanceLimitsAndSingleHitForms) {
  std::vector<RaycastHit2D> hits;
  EXPECT_EQ(PhysicsWorld::CircleCastAll({0, 2}, 0.25f, {0, -1}, 1.0f, {}, hits), 0);
  EXPECT_EQ(PhysicsWorld::CircleCastAll({0, 2}, 0.25f, {0, -1}, 2.0f, {}, hits), 1);
  // A zero-length cast only reports what it overlaps.
  EXPECT_EQ(PhysicsWorld::CircleCastAll({0, 0}, 0.25f, {0, 0}, 5.0f, {}, hits), 1);
  auto hit = PhysicsWorld::CircleCast({0, -2}, 0.25f, {0, -1}, 20);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GetGameObject().GetName(), "Near");
  EXPECT_FALSE(PhysicsWorld::Raycast({0, 5}, {1, 0}, 100).has_value());
  // Unlimited ray.
  hit = PhysicsWorld::Raycast({0, -2}, {0, -1});
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
}

TEST_F(CastTest, RotatedBoxCastReachesFurther) {
  // A 2 x 0.2 box turned upright reaches 1 unit down instead of 0.1.
  auto hit = PhysicsWorld::BoxCast({0, -1.6f}, {2, 0.2f}, 90, {0, -1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(hit->collider->GetGameObject().GetName(), "Near");
  EXPECT_NEAR(hit->distance, 0.9f, kSkin);
  hit = PhysicsWorld::BoxCast({0, -1.6f}, {2, 0.2f}, 0, {0, -1}, 10);
  ASSERT_TRUE(hit.has_value());
  EXPECT_NEAR(hit->distance, 1.8f, kSkin);
}

TEST_F(CastTest, FiltersByLayerTriggerDepthAndNormal) {
  auto near = GameObject::Find("Near");
  near->SetLayer(3);
  std::vector<RaycastHit2D> hits;
  PhysicsWorld::RaycastAll({0, 0}, {0, -1}, 20, ContactFilter2D::Layers(1u << 3), hits);
  EXPECT_THAT(Names(hits), ElementsAre("Near"));
  PhysicsWorld::RaycastAll({0, 0}, {0, -1}, 20, ContactFilter2D::Layers(~(1u << 3)), hits);
  EXPECT_THAT(Names(hits), ElementsAre("Start", "Far"));

  GameObject::Find("Far")->GetComponent<Collider2D>()->SetIsTrigger(true);
  ContactFilter2D noTriggers;
  noTriggers.useTriggers = false;
  PhysicsWorld::RaycastAll({0, 0}, {0, -1}, 20, noTriggers, hits);
  EXPECT_THAT(Names(hits), ElementsAre("Start", "Near"));

  near->GetTransform().SetPosition({0, -4, 5});
  PhysicsWorld::RaycastAll({0, 0}, {0, -1}, 20, ContactFilter2D{}.SetDepth(4, 6), hits);
  EXPECT_THAT(Names(hits), ElementsAre("Near"));

  // Normal pointing up is 90 degrees; the start overlap's normal too, so a cast upward from
  // below only keeps hits whose normal points down (270).
  PhysicsWorld::RaycastAll({0, -12}, {0, 1}, 20, ContactFilter2D{}.SetNormalAngle(260, 280), hits);
  EXPECT_THAT(Names(hits), ElementsAre("Far", "Near", "Start"));
  PhysicsWorld::RaycastAll({0, -12}, {0, 1}, 20, ContactFilter2D{}.SetNormalAngle(80, 100), hits);
  EXPECT_THAT(hits, IsEmpty());
}

TEST_F(PhysicsTest, OverlapQueriesFindTouchingShapesOnce) {
  Box("Ground", {0, 0}, {10, 2});
  Circle("Ball", {3, 2}, 0.5f);
  Box("Tilted", {-3, 3}, {2, 0.2f})->GetTransform().SetRotation(45);
  std::vector<Collider2D*> found;
  EXPECT_THAT((PhysicsWorld::OverlapCircle({3, 1.2f}, 0.5f, {}, found), Names(found)),
              UnorderedElementsAre("Ground", "Ball"));
  EXPECT_THAT((PhysicsWorld::OverlapPoint({3, 2.2f}, {}, found), Names(found)), ElementsAre("Ball"));
  EXPECT_EQ(PhysicsWorld::OverlapPoint({3, 1.25f}, {}, found), 0);  // between ball and ground
  // The tilted bar runs through (-2.4, 3.6) on its diagonal, not through (-3.6, 3.6).
  EXPECT_THAT((PhysicsWorld::OverlapBox({-2.4f, 3.6f}, {0.1f, 0.1f}, 0, {}, found), Names(found)),
              ElementsAre("Tilted"));
  EXPECT_EQ(PhysicsWorld::OverlapBox({-3.6f, 3.6f}, {0.1f, 0.1f}, 0, {}, found), 0);
  // Turned with the bar, a long thin box lies along it.
  // A thin box beside the bar: parallel to it, it misses; across it, it reaches the bar.
  EXPECT_THAT((PhysicsWorld::OverlapBox({-3.5f, 3.5f}, {0.1f, 1.5f}, -45, {}, found), Names(found)), IsEmpty());
  EXPECT_THAT((PhysicsWorld::OverlapBox({-3.5f, 3.5f}, {0.1f, 1.5f}, 45, {}, found), Names(found)),
              ElementsAre("Tilted"));
  EXPECT_THAT((PhysicsWorld::OverlapArea({-6, 0.5f}, {6, 1.4f}, {}, found), Names(found)), ElementsAre("Ground"));

  auto ball = GameObject::Find("Ball")->GetComponent<Collider2D>();
  EXPECT_EQ(ball->Overlap({}, found), 0);
  ball->GetTransform().SetPosition({3, 1.3f, 0});
  EXPECT_THAT((ball->Overlap({}, found), Names(found)), ElementsAre("Ground"));
}

// A query limited to some layers finds what the unlimited one finds on those layers, in its order:
// a few colliders on the asked layers, many polygons on one (a ridge), triggers, depths, a body of two
// colliders asking about itself, and a collider whose layer changes while it is in the world.
TEST_F(PhysicsTest, LayerLimitedOverlapsFindTheUnlimitedResultsOnTheirLayersInTheirOrder) {
  const auto onLayer = [](const std::shared_ptr<Collider2D>& collider, int layer) {
    collider->GetGameObject().SetLayer(layer);
    return collider;
  };
  std::vector<Vector2> ridge;
  for (int i = 0; i <= 60; ++i) ridge.push_back({-6.0f + i * 0.2f, 1.0f + 0.4f * std::sin(i * 0.9f)});
  ridge.push_back({6.0f, -1.0f});
  ridge.push_back({-6.0f, -1.0f});
  auto ground = Make<PolygonCollider2D>("Ridge", {0, 0});
  ground->SetPoints(ridge);
  ASSERT_GT(ground->GetShapeCount(), 24);
  onLayer(ground, 3);
  onLayer(Box("Ground", {0, -2}, {14, 2}), 0);
  onLayer(Box("Crate", {1, 2}, {1, 1}), 9);
  onLayer(Circle("Ball", {1.6f, 2.4f}, 0.4f), 9);
  auto sensor = onLayer(Box("Sensor", {-2, 2}, {1.5f, 1.5f}), 9);
  sensor->SetIsTrigger(true);
  auto deep = onLayer(Box("Deep", {-2.5f, 1.5f}, {1, 1}), 9);
  deep->GetTransform().SetPosition({-2.5f, 1.5f, 5.0f});
  onLayer(Circle("Aside", {4, 2}, 0.5f), 10);
  auto tank = GameObject::Create("Tank");
  tank->GetTransform().SetPosition({-4, 2, 0});
  tank->SetLayer(9);
  tank->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto hull = tank->AddComponent<BoxCollider2D>();
  hull->SetSize({1.5f, 0.6f});
  auto turret = GameObject::Create("Turret");
  turret->GetTransform().SetParent(&tank->GetTransform(), false);
  turret->GetTransform().SetLocalPosition({0, 0.5f, 0});
  turret->SetLayer(9);
  turret->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  auto gone = onLayer(Box("Gone", {1, 2}, {1, 1}), 9);
  gone->SetEnabled(false);

  const std::uint32_t masks[] = {1u << 9, 1u << 3, 1u << 10, (1u << 9) | (1u << 10), (1u << 3) | (1u << 9), 0u};
  std::vector<Collider2D*> limited, unlimited;
  const auto expectSame = [&](const std::function<int(const ContactFilter2D&, std::vector<Collider2D*>&)>& query,
                              const ContactFilter2D& base) {
    for (const std::uint32_t mask : masks) {
      SCOPED_TRACE(::testing::Message() << "mask " << mask << ", triggers " << base.useTriggers << ", depth "
                                        << base.useDepth);
      ContactFilter2D filter = base;
      filter.SetLayerMask(mask);
      query(base, unlimited);
      std::vector<std::string> expected;
      for (Collider2D* collider : unlimited)
        if ((mask >> collider->GetLayer() & 1u) != 0) expected.push_back(collider->GetGameObject().GetName());
      EXPECT_EQ(query(filter, limited), static_cast<int>(expected.size()));
      EXPECT_EQ(Names(limited), expected);
    }
  };
  const auto everyQuery = [&] {
    for (const bool triggers : {true, false}) {
      for (const bool depth : {false, true}) {
        ContactFilter2D base;
        base.useTriggers = triggers;
        if (depth) base.SetDepth(-1.0f, 1.0f);
        for (float x = -5.0f; x <= 5.0f; x += 0.45f) {
          for (const float y : {1.4f, 2.0f, 2.6f}) {
            SCOPED_TRACE(::testing::Message() << "at " << x << ", " << y);
            expectSame([&](const ContactFilter2D& f, std::vector<Collider2D*>& out) {
              return PhysicsWorld::OverlapBox({x, y}, {0.8f, 0.5f}, 20.0f, f, out);
            }, base);
            expectSame([&](const ContactFilter2D& f, std::vector<Collider2D*>& out) {
              return PhysicsWorld::OverlapCircle({x, y}, 0.7f, f, out);
            }, base);
          }
        }
        // The hull asks about itself: its own body's turret is not an answer.
        for (const float x : {-4.0f, -3.2f, -2.6f}) {
          hull->GetTransform().SetPosition({x, 2, 0});
          expectSame([&](const ContactFilter2D& f, std::vector<Collider2D*>& out) { return hull->Overlap(f, out); },
                     base);
        }
      }
    }
  };
  everyQuery();
  {
    SCOPED_TRACE("the crate and the ball moved to layer 10");
    GameObject::Find("Crate")->SetLayer(10);
    GameObject::Find("Ball")->SetLayer(10);
    everyQuery();
  }
  {
    SCOPED_TRACE("one collider joined and one left");
    gone->SetEnabled(true);
    GameObject::Find("Aside")->GetComponent<Collider2D>()->SetEnabled(false);
    everyQuery();
  }
  {
    SCOPED_TRACE("the crate grew out of its leaf and the turret took a body of its own");
    GameObject::Find("Crate")->GetComponent<BoxCollider2D>()->SetSize({2.5f, 1.2f});
    turret->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
    everyQuery();
  }
  // Spot checks that the table above asks what it means to.
  hull->GetTransform().SetPosition({-4, 2, 0});
  std::vector<Collider2D*> found;
  EXPECT_THAT((PhysicsWorld::OverlapBox({1.3f, 2.2f}, {0.8f, 0.5f}, 0, ContactFilter2D::Layers(1u << 10), found),
               Names(found)),
              UnorderedElementsAre("Crate", "Ball"));
  EXPECT_THAT((PhysicsWorld::OverlapBox({1.3f, 2.2f}, {0.8f, 0.5f}, 0, ContactFilter2D::Layers(1u << 9), found),
               Names(found)),
              ElementsAre("Gone"));
  EXPECT_THAT((PhysicsWorld::OverlapCircle({4, 2}, 0.3f, ContactFilter2D::Layers(1u << 10), found), Names(found)),
              IsEmpty());
  EXPECT_THAT((PhysicsWorld::OverlapBox({-2.2f, 1.8f}, {0.8f, 0.5f}, 0, ContactFilter2D::Layers(1u << 9), found),
               Names(found)),
              UnorderedElementsAre("Sensor", "Deep"));
  EXPECT_THAT((PhysicsWorld::OverlapBox({-2.2f, 1.8f}, {0.8f, 0.5f}, 0, ContactFilter2D::Layers(1u << 9, false),
                                        found),
               Names(found)),
              ElementsAre("Deep"));
}

TEST_F(PhysicsTest, ClosestPointAndBoundsFollowTheTransform) {
  auto box = Box("Box", {0, 0}, {2, 2});
  auto circle = Circle("Circle", {5, 0}, 1);
  circle->SetOffset({0, 1});
  EXPECT_NEAR(box->ClosestPoint({4, 0.5f}).x, 1.0f, 1e-4f);
  EXPECT_NEAR(box->ClosestPoint({4, 0.5f}).y, 0.5f, 1e-4f);
  EXPECT_EQ(box->ClosestPoint({0.5f, 0.5f}), Vector2(0.5f, 0.5f));  // inside
  const Vector2 onCircle = PhysicsWorld::ClosestPoint({5, 4}, *circle);
  EXPECT_NEAR(onCircle.x, 5.0f, 1e-4f);
  EXPECT_NEAR(onCircle.y, 2.0f, 1e-4f);

  Bounds2D bounds = circle->GetBounds();
  EXPECT_NEAR(bounds.center.y, 1.0f, 1e-4f);
  EXPECT_NEAR(bounds.size.x, 2.0f, 1e-4f);

  // Moved, turned and scaled through the transform.
  box->GetTransform().SetPositionAndRotation({10, 0, 0}, 45);
  box->GetTransform().SetLocalScale({2, 1, 1});
  bounds = box->GetBounds();
  EXPECT_NEAR(bounds.center.x, 10.0f, 1e-4f);
  EXPECT_NEAR(bounds.size.x, 3.0f * std::sqrt(2.0f), 1e-3f);  // a 4 x 2 box turned 45 degrees
  std::vector<Collider2D*> found;
  EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 0}, {}, found), 0);
  EXPECT_THAT((PhysicsWorld::OverlapPoint({11.2f, 1.2f}, {}, found), Names(found)), ElementsAre("Box"));
}

// Queries sync only what moved; a move anywhere up the parent chain, a re-parenting or a body's own
// move is still seen by the next query, with nothing left behind at the old place.
TEST_F(PhysicsTest, QueriesSeeMovesOfAnyAncestorAndOfNewParents) {
  auto root = GameObject::Create("Root");
  auto middle = GameObject::Create("Middle", &root->GetTransform());
  auto box = GameObject::Create("Box", &middle->GetTransform())->AddComponent<BoxCollider2D>();
  auto still = Box("Still", {-20, 0}, {1, 1});
  auto bodyObject = GameObject::Create("Body");
  bodyObject->AddComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  auto carried = GameObject::Create("Carried", &bodyObject->GetTransform())->AddComponent<CircleCollider2D>();
  carried->SetRadius(0.5f);
  const auto at = [](Vector2 point) {
    std::vector<Collider2D*> found;
    PhysicsWorld::OverlapPoint(point, {}, found);
    return Names(found);
  };
  EXPECT_THAT(at({0, 0}), UnorderedElementsAre("Box", "Carried"));
  struct Move {
    const char* what;
    std::function<void()> move;
    Vector2 boxAt, carriedAt;
  };
  auto other = GameObject::Create("Other");
  other->GetTransform().SetPosition({0, 30, 0});
  const Move moves[] = {
      {"the grandparent", [&] { root->GetTransform().SetPosition({5, 0, 0}); }, {5, 0}, {0, 0}},
      {"the parent", [&] { middle->GetTransform().SetLocalPosition({0, 3, 0}); }, {5, 3}, {0, 0}},
      {"the parent turns", [&] { middle->GetTransform().SetLocalRotation(90); }, {5, 3}, {0, 0}},
      {"a new parent", [&] { middle->GetTransform().SetParent(&other->GetTransform(), false); }, {0, 33}, {0, 0}},
      {"the body", [&] { bodyObject->GetTransform().SetPosition({-7, -7, 0}); }, {0, 33}, {-7, -7}},
  };
  for (const Move& m : moves) {
    m.move();
    EXPECT_THAT(at(m.boxAt), ::testing::Contains("Box")) << m.what;
    EXPECT_THAT(at(m.carriedAt), ::testing::Contains("Carried")) << m.what;
    EXPECT_THAT(at({-20, 0}), ElementsAre("Still")) << m.what;
  }
  EXPECT_THAT(at({0, 0}), IsEmpty());
}

// Siblings share their parent's chain in a sync: a run of them under one parent, another parent's
// child between, and a late sibling joining after it each follow their own move and every move of
// their own parent, never the neighbour's.
TEST_F(PhysicsTest, SiblingCollidersFollowTheirOwnParentsMovesAndTheirOwn) {
  auto left = GameObject::Create("Left");
  auto right = GameObject::Create("Right");
  right->GetTransform().SetPosition({40, 0, 0});
  const auto child = [](const char* name, GameObject& parent, Vector2 local) {
    auto object = GameObject::Create(name, &parent.GetTransform());
    object->GetTransform().SetLocalPosition({local.x, local.y, 0});
    object->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    return object;
  };
  auto a = child("A", *left, {0, 0});
  auto b = child("B", *left, {2, 0});
  auto d = child("D", *right, {0, 0});
  auto e = child("E", *left, {4, 0});
  auto c = child("C", *right, {2, 0});
  const auto at = [](Vector2 point) {
    std::vector<Collider2D*> found;
    PhysicsWorld::OverlapPoint(point, {}, found);
    return Names(found);
  };
  struct Move {
    const char* what;
    std::function<void()> move;
    Vector2 a, b, e, d, c;
  };
  const Move moves[] = {
      {"nothing", [] {}, {0, 0}, {2, 0}, {4, 0}, {40, 0}, {42, 0}},
      {"one sibling", [&] { b->GetTransform().SetLocalPosition({2, 5, 0}); }, {0, 0}, {2, 5}, {4, 0}, {40, 0}, {42, 0}},
      {"the first parent",
       [&] { left->GetTransform().SetPosition({0, -10, 0}); },
       {0, -10},
       {2, -5},
       {4, -10},
       {40, 0},
       {42, 0}},
      {"the second parent",
       [&] { right->GetTransform().SetPosition({40, 10, 0}); },
       {0, -10},
       {2, -5},
       {4, -10},
       {40, 10},
       {42, 10}},
      {"a sibling and the other parent",
       [&] {
         e->GetTransform().SetLocalPosition({4, 1, 0});
         right->GetTransform().SetPosition({40, 20, 0});
       },
       {0, -10},
       {2, -5},
       {4, -9},
       {40, 20},
       {42, 20}},
      {"the last child alone", [&] { c->GetTransform().SetLocalPosition({3, 0, 0}); }, {0, -10}, {2, -5}, {4, -9},
       {40, 20}, {43, 20}},
  };
  for (const Move& m : moves) {
    SCOPED_TRACE(m.what);
    m.move();
    EXPECT_THAT(at(m.a), ElementsAre("A"));
    EXPECT_THAT(at(m.b), ElementsAre("B"));
    EXPECT_THAT(at(m.e), ElementsAre("E"));
    EXPECT_THAT(at(m.d), ElementsAre("D"));
    EXPECT_THAT(at(m.c), ElementsAre("C"));
  }
  EXPECT_THAT(at({0, 0}), IsEmpty());
  EXPECT_THAT(at({42, 0}), IsEmpty());
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersLeaveTheWorld) {
  auto box = Box("Box", {0, 0}, {2, 2});
  EXPECT_TRUE(box->IsInWorld());
  box->SetEnabled(false);
  EXPECT_FALSE(box->IsInWorld());
  EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 0}), nullptr);
  box->SetEnabled(true);
  box->GetGameObject().SetActive(false);
  EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 0}), nullptr);
  box->GetGameObject().SetActive(true);
  EXPECT_EQ(PhysicsWorld::OverlapPoint({0, 0}), box.get());
  // Templates (no scene) are never in the world.
  auto detached = GameObject::CreateDetached("Template");
  EXPECT_FALSE(detached->AddComponent<CircleCollider2D>()->IsInWorld());
}

// Queries report the colliders in the broad phase's own order, the order Box2D's walk of its tree
// meets their leaves: a grid of discs made in a scrambled order and then swapped about, so the tree
// is no simple row, under areas, circles and zero-length casts (all hits at distance 0, kept in the
// order found) over parts of it. Every disc lies well inside or well outside each query.
TEST_F(PhysicsTest, QueriesReportCollidersInTheBroadPhaseOrder) {
  constexpr int kColumns = 12;
  constexpr int kCount = kColumns * 9;
  constexpr float kRadius = 0.2f;
  const auto place = [](int at) { return Vector2{static_cast<float>(at % kColumns), static_cast<float>(at / kColumns)}; };
  std::vector<std::shared_ptr<CircleCollider2D>> discs;
  std::vector<int> spot;
  for (int k = 0; k < kCount; ++k) {
    spot.push_back((k * 37) % kCount);
    discs.push_back(Circle("Disc" + std::to_string(k), place(spot.back()), kRadius));
  }
  // Swapped pairs leave the tree and go back in elsewhere.
  for (std::size_t k = 0; k + 5 < discs.size(); k += 7) {
    std::swap(spot[k], spot[k + 5]);
    for (const std::size_t d : {k, k + 5}) {
      const Vector2 at = place(spot[d]);
      discs[d]->GetTransform().SetPosition({at.x, at.y, 0});
    }
    PhysicsWorld::SyncTransforms();
  }
  b2World& world = *physics_detail::Access::BodyOf(*discs.front())->GetWorld();
  // Box2D's own query over everything, in its order, less the discs the query leaves out.
  const auto treeOrder = [&](const std::function<bool(Vector2)>& inside) {
    PhysicsWorld::SyncTransforms();
    struct Found final : b2QueryCallback {
      std::vector<const b2Fixture*> fixtures;
      bool ReportFixture(b2Fixture* fixture) override {
        fixtures.push_back(fixture);
        return true;
      }
    } found;
    b2AABB all;
    all.lowerBound.Set(-100.0f, -100.0f);
    all.upperBound.Set(100.0f, 100.0f);
    world.QueryAABB(&found, all);
    std::vector<std::string> names;
    for (const b2Fixture* fixture : found.fixtures) {
      const Collider2D* collider = physics_detail::ColliderOf(fixture);
      if (inside(collider->GetTransform().GetPosition().XY())) names.push_back(collider->GetGameObject().GetName());
    }
    return names;
  };
  struct Area {
    Vector2 lo, hi;
  };
  // Edges half way between grid lines: every disc is 0.3 clear of them or further.
  const Area areas[] = {{{-0.5f, -0.5f}, {11.5f, 8.5f}}, {{2.5f, 1.5f}, {7.5f, 6.5f}}, {{-0.5f, 3.5f}, {11.5f, 4.5f}},
                        {{8.5f, -0.5f}, {9.5f, 8.5f}}, {{4.5f, 4.5f}, {5.5f, 5.5f}}};
  std::vector<Collider2D*> colliders;
  for (const Area& area : areas) {
    SCOPED_TRACE(::testing::Message() << "area from " << area.lo.x << ", " << area.lo.y);
    const auto expected = treeOrder([&](Vector2 p) {
      return p.x > area.lo.x && p.x < area.hi.x && p.y > area.lo.y && p.y < area.hi.y;
    });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(PhysicsWorld::OverlapArea(area.lo, area.hi, {}, colliders), static_cast<int>(expected.size()));
    EXPECT_EQ(Names(colliders), expected);
  }
  struct Round {
    Vector2 center;
    float radius;  // a disc meets it within radius + kRadius: no grid point lies within 0.15 of that
  };
  const Round rounds[] = {{{4.5f, 3.5f}, 2.1f}, {{0.5f, 0.5f}, 1.0f}, {{6.0f, 4.0f}, 4.6f}};
  for (const Round& round : rounds) {
    SCOPED_TRACE(::testing::Message() << "round at " << round.center.x << ", " << round.center.y);
    const auto expected = treeOrder([&](Vector2 p) { return (p - round.center).Magnitude() < round.radius + kRadius; });
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(PhysicsWorld::OverlapCircle(round.center, round.radius, {}, colliders), static_cast<int>(expected.size()));
    EXPECT_EQ(Names(colliders), expected);
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(PhysicsWorld::CircleCastAll(round.center, round.radius, {1, 0}, 0.0f, {}, hits),
              static_cast<int>(expected.size()));
    EXPECT_EQ(Names(hits), expected);
  }
}

// The queries' poses skip the sine and cosine only where Set's would give the same bits.
TEST(QueryPoseTest, IsSetsPoseBitForBit) {
  const float turns[] = {0.0f, -0.0f, 1.0e-30f, -1.0e-30f, 0.5f, -3.14159265f, 1000.0f};
  const b2Vec2 at(12.5f, -3.25f);
  for (const float radians : turns) {
    SCOPED_TRACE(radians);
    b2Transform set;
    set.Set(at, radians);
    const b2Transform pose = physics_detail::PoseAt(at, radians);
    EXPECT_TRUE(SameBits(pose.p.x, set.p.x) && SameBits(pose.p.y, set.p.y));
    EXPECT_TRUE(SameBits(pose.q.s, set.q.s));
    EXPECT_TRUE(SameBits(pose.q.c, set.q.c));
  }
}

}  // namespace
}  // namespace quillmoor::engine::testing
