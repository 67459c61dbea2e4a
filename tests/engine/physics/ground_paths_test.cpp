// A ground chunk's path changes (the ground smoothed under driving tanks) are made into fixtures only
// when something could tell: these tests read the world every way there is right after a change and
// expect the new ground, and expect several changes made at once to give the fixtures the last one
// alone gives.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "engine/physics/detail/physics_internal.h"
#include "physics_fixture.h"

namespace quillmoor::engine::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Per fixture, its polygon (count, centroid, vertices and normals) in body space.
std::vector<std::vector<float>> Pieces(const Collider2D& collider) {
  std::vector<std::vector<float>> out;
  for (const b2Fixture* fixture : physics_detail::Access::FixturesOf(collider)) {
    const auto* polygon = static_cast<const b2PolygonShape*>(fixture->GetShape());
    std::vector<float> piece{static_cast<float>(polygon->m_count), polygon->m_centroid.x, polygon->m_centroid.y};
    for (int v = 0; v < polygon->m_count; ++v)
      piece.insert(piece.end(), {polygon->m_vertices[v].x, polygon->m_vertices[v].y, polygon->m_normals[v].x,
                                 polygon->m_normals[v].y});
    out.push_back(std::move(piece));
  }
  return out;
}

class GroundPathsTest : public PhysicsTest {
 protected:
  // 81 samples 0.25 apart from x = 0 to 20 at `height`, down to a bottom at y = 0.
  static std::vector<Vector2> Flat(float height) {
    std::vector<Vector2> outline;
    for (int i = 0; i <= 80; ++i) outline.push_back({i * 0.25f, height});
    outline.push_back({20, 0});
    outline.push_back({0, 0});
    return outline;
  }
  static std::shared_ptr<PolygonCollider2D> Ground(const std::string& name, Vector2 at,
                                                   const std::vector<Vector2>& outline) {
    auto ground = Make<PolygonCollider2D>(name, at);
    ground->SetPoints(outline);
    return ground;
  }
  // Samples [first, last] raised by `dy`, more in the middle (a smoothing pass or a bump).
  // The Box2D fixtures the collider holds now, in order.
  static std::vector<const b2Fixture*> Built(const PolygonCollider2D& ground) {
    std::vector<const b2Fixture*> fixtures;
    for (const b2Fixture* fixture : physics_detail::Access::BuiltFixturesOf(ground)) fixtures.push_back(fixture);
    return fixtures;
  }
  static void Raise(std::vector<Vector2>& outline, int first, int last, float dy) {
    const float middle = 0.5f * static_cast<float>(first + last);
    const float half = 0.5f * static_cast<float>(last - first) + 1.0f;
    for (int i = first; i <= last; ++i) {
      const float t = (static_cast<float>(i) - middle) / half;
      outline[static_cast<std::size_t>(i)].y += dy * (1.0f - t * t);
    }
  }
};

// Passes in a row with nothing reading between them, against the same passes each read at once:
// the pieces come out the same, bit for bit, whatever the passes overlap, wherever they lie.
TEST_F(GroundPathsTest, PassesMadeTogetherGiveThePiecesOfPassesMadeOneByOne) {
  struct Pass {
    int first, last;
    float dy;
  };
  const struct {
    const char* name;
    std::vector<Pass> passes;
  } cases[] = {
      {"one pass", {{30, 45, 0.3f}}},
      {"a drive on", {{30, 45, 0.02f}, {31, 46, -0.013f}, {32, 47, 0.011f}, {33, 48, -0.02f}}},
      {"both ends of the chunk", {{2, 9, 0.4f}, {70, 78, -0.5f}}},
      {"out and back", {{36, 44, -1.0f}, {36, 44, 1.0f}}},
      {"one sample, a block boundary", {{45, 45, 0.7f}, {40, 40, -0.2f}}},
      {"five tanks", {{10, 18, 0.01f}, {20, 28, 0.01f}, {30, 38, 0.01f}, {40, 48, 0.01f}, {50, 58, 0.01f}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector2> outline = Flat(5.0f);
    for (int i = 0; i <= 80; ++i) outline[static_cast<std::size_t>(i)].y += 0.4f * std::sin(i * 0.3f);
    auto oneByOne = Ground("OneByOne", {0, 0}, outline);
    auto together = Ground("Together", {100, 0}, outline);
    for (const Pass& pass : c.passes) {
      Raise(outline, pass.first, pass.last, pass.dy);
      oneByOne->SetPoints(outline);
      (void)Pieces(*oneByOne);
      together->SetPoints(outline);
    }
    EXPECT_EQ(Pieces(*together), Pieces(*oneByOne));
    auto fresh = Ground("Fresh", {200, 0}, outline);
    EXPECT_EQ(Pieces(*together), Pieces(*fresh));
    for (const auto& collider : {oneByOne, together, fresh}) DestroyImmediate(collider->GetGameObject());
  }
}

// A caller that tells the span its change lies in gets what handing over the whole path gives: the
// same points and, bit for bit, the same pieces, whether the change waits (own static body) or is
// made at once (on a rigidbody), and whatever the span holds beyond the change.
TEST_F(GroundPathsTest, AChangeToldWithItsSpanGivesWhatTheWholePathGives) {
  const struct {
    const char* name;
    std::size_t first, last;  // the span told
    int raisedFirst, raisedLast;
    float dy;
  } cases[] = {
      {"the span is the change", 30, 45, 30, 45, 0.3f},
      {"a span wider than the change", 20, 60, 30, 45, -0.4f},
      {"one sample at a block boundary", 45, 45, 45, 45, 0.7f},
      {"the first samples", 0, 9, 0, 9, 0.5f},
      {"nothing moved in the span", 30, 45, 30, 45, 0.0f},
      {"the whole outline, corners too", 0, 82, 70, 78, -0.5f},
      {"a span past the end", 70, 90, 72, 80, 0.2f},
      {"a span turned round", 45, 30, 30, 45, 0.3f},
  };
  for (const bool onBody : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (onBody ? ", on a rigidbody" : ""));
      const auto make = [&](const std::string& name, Vector2 at, const std::vector<Vector2>& outline) {
        if (!onBody) return Ground(name, at, outline);
        auto body = Make<Rigidbody2D>(name, at);
        body->SetBodyType(RigidbodyType2D::Kinematic);
        auto ground = body->GetGameObject().AddComponent<PolygonCollider2D>();
        ground->SetPoints(outline);
        return ground;
      };
      std::vector<Vector2> outline = Flat(5.0f);
      for (int i = 0; i <= 80; ++i) outline[static_cast<std::size_t>(i)].y += 0.4f * std::sin(i * 0.3f);
      auto whole = make("Whole", {0, 0}, outline);
      auto spanned = make("Spanned", {100, 0}, outline);
      // Two changes in a row, the second over the first, then one more after the world was read.
      for (const float sign : {1.0f, -0.5f, 2.0f}) {
        Raise(outline, c.raisedFirst, c.raisedLast, sign * c.dy);
        whole->SetPoints(outline);
        spanned->SetPoints(outline, c.first, c.last);
        if (sign < 0.0f) continue;
        EXPECT_EQ(spanned->GetPoints(), whole->GetPoints());
        EXPECT_EQ(Pieces(*spanned), Pieces(*whole));
      }
      EXPECT_EQ(spanned->GetPoints(), outline);
      for (const auto& collider : {whole, spanned}) DestroyImmediate(collider->GetGameObject());
    }
  }
}

// The box a pending change waits on, worked out the long way for a chunk at rest at the origin (`m`:
// collider space to body space, the identity unless scaled): every column of the moved samples' blocks and the next, old and new
// place, then the bottom corners, the skin, and the box of the change still pending before it.
std::array<std::uint32_t, 4> WalkedBox(const std::vector<Vector2>& before, const std::vector<Vector2>& after,
                                      Vector2 offset, const float* pending, std::array<float, 6> m = {1, 0, 0, 1, 0, 0}) {
  const std::size_t n = after.size(), tops = n - 2;
  std::size_t first = 0;
  while (before[first] == after[first]) ++first;
  std::size_t last = n - 1;
  while (before[last] == after[last]) --last;
  const std::size_t lo = first > 6 ? first - 6 : 0, hi = std::min(tops - 1, last + 6);
  const float bottom = (after[n - 1] + offset).y;
  float minX = std::numeric_limits<float>::max(), maxX = -std::numeric_limits<float>::max(), maxY = bottom;
  for (std::size_t i = lo; i <= hi; ++i) {
    const Vector2 now = after[i] + offset, was = before[i] + offset;
    minX = std::min({minX, now.x, was.x});
    maxX = std::max({maxX, now.x, was.x});
    maxY = std::max({maxY, now.y, was.y});
  }
  b2AABB box;
  box.lowerBound.Set(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
  box.upperBound = -box.lowerBound;
  for (const Vector2 corner : {Vector2{minX, bottom}, Vector2{maxX, bottom}, Vector2{maxX, maxY}, Vector2{minX, maxY}}) {
    const b2Vec2 mapped(m[0] * corner.x + m[2] * corner.y + m[4], m[1] * corner.x + m[3] * corner.y + m[5]);
    box.lowerBound = b2Min(box.lowerBound, mapped);
    box.upperBound = b2Max(box.upperBound, mapped);
  }
  const float skin = b2_aabbExtension + b2_polygonRadius + b2_linearSlop;
  box.lowerBound -= b2Vec2(skin, skin);
  box.upperBound += b2Vec2(skin, skin);
  if (pending != nullptr) {
    box.lowerBound = b2Min(box.lowerBound, b2Vec2(pending[0], pending[1]));
    box.upperBound = b2Max(box.upperBound, b2Vec2(pending[2], pending[3]));
  }
  return {std::bit_cast<std::uint32_t>(box.lowerBound.x), std::bit_cast<std::uint32_t>(box.lowerBound.y),
          std::bit_cast<std::uint32_t>(box.upperBound.x), std::bit_cast<std::uint32_t>(box.upperBound.y)};
}

// Whatever the passes dig or raise, wherever they lie and however they pile up before a read, the
// box a pending change waits on is, bit for bit, the one the long way gives, also when the caller
// says the samples rise in X (the box's X ends then come without a walk); a pass that moves a
// sample's X or takes it to the bottom is made at once instead.
TEST_F(GroundPathsTest, APendingChangeWaitsOnTheBoxOfEveryColumnItsRebuildReads) {
  struct Pass {
    int first, last;
    float dy;
    bool waits = true;
  };
  const struct {
    const char* name;
    Vector2 offset;
    std::vector<Pass> passes;
    float wave = 0.4f;  // of the ground before the passes
  } cases[] = {
      {"a bump", {0, 0}, {{30, 45, 0.3f}}},
      {"a dig: the old ground is the higher", {0, 0}, {{30, 45, -0.8f}}},
      {"the first samples", {0, 0}, {{0, 4, -0.5f}}},
      {"the last samples", {0, 0}, {{76, 80, -0.5f}}},
      {"a drive on, digging deeper", {0, 0}, {{30, 45, 0.3f}, {32, 47, -0.9f}, {33, 48, -0.2f}}},
      {"passes far apart", {0, 0}, {{2, 9, -0.4f}, {70, 78, 0.5f}}},
      {"an offset chunk", {0.5f, -1.0f}, {{10, 20, -0.6f}, {12, 22, 0.2f}}},
      {"down to the bottom", {0, 0}, {{30, 45, 0.3f}, {40, 41, -20.0f, false}}},
      {"one sample, then two", {0, 0}, {{40, 40, -0.3f}, {40, 41, 0.2f}}},
      {"digs in a ground at zero", {0, -5.0f}, {{30, 45, -0.3f}, {29, 44, -0.2f}}, 0.0f},
  };
  for (const auto& c : cases)
    for (const bool told : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.name << (told ? ", told the samples rise" : ""));
      std::vector<Vector2> outline = Flat(5.0f);
      for (int i = 0; i <= 80; ++i) outline[static_cast<std::size_t>(i)].y += c.wave * std::sin(i * 0.3f);
      auto ground = Make<PolygonCollider2D>("Ground", {0, 0});
      ground->SetOffset(c.offset);
      ground->SetPoints(outline);
      for (const Pass& pass : c.passes) {
        std::vector<Vector2> after = outline;
        Raise(after, pass.first, pass.last, pass.dy);
        const float* pending = physics_detail::Access::PendingBoxOf(*ground);
        std::array<float, 4> held{};
        if (pending != nullptr) std::copy(pending, pending + 4, held.begin());
        const auto expected = WalkedBox(outline, after, c.offset, pending != nullptr ? held.data() : nullptr);
        if (told)
          ground->SetPoints(after, 0, after.size() - 1, true);
        else
          ground->SetPoints(after);
        outline = after;
        const float* box = physics_detail::Access::PendingBoxOf(*ground);
        ASSERT_EQ(box != nullptr, pass.waits) << pass.first << ".." << pass.last;
        if (box == nullptr) continue;
        EXPECT_EQ(
            (std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(box[0]), std::bit_cast<std::uint32_t>(box[1]),
                                          std::bit_cast<std::uint32_t>(box[2]), std::bit_cast<std::uint32_t>(box[3])}),
            expected)
            << pass.first << ".." << pass.last;
      }
      // An X moved is made at once, with what was pending before it.
      outline[20].x += 0.01f;
      ground->SetPoints(outline);
      EXPECT_EQ(physics_detail::Access::PendingBoxOf(*ground), nullptr);
      auto fresh = Make<PolygonCollider2D>("Fresh", {0, 0});
      fresh->SetOffset(c.offset);
      fresh->SetPoints(outline);
      EXPECT_EQ(Pieces(*ground), Pieces(*fresh));
      DestroyImmediate(ground->GetGameObject());
      DestroyImmediate(fresh->GetGameObject());
    }
}

// The mapping a pending change's box is made with is kept between changes: scaled between two
// passes (itself or its parent), a chunk's next pass waits on the box of its new scale, bit for bit.
TEST_F(GroundPathsTest, AChunkScaledBetweenPassesWaitsOnTheBoxOfItsNewScale) {
  const struct {
    const char* name;
    bool parent;
    Vector3 scale;
  } cases[] = {
      {"itself stretched", false, {2, 1, 1}},
      {"its parent stretched", true, {2, 1, 1}},
      {"its parent raised", true, {1, 1.5f, 1}},
      {"its parent turned over", true, {-1, 1, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto parent = GameObject::Create("Colliders");
    auto object = GameObject::Create("Ground");
    object->GetTransform().SetParent(&parent->GetTransform());
    auto ground = object->AddComponent<PolygonCollider2D>();
    std::vector<Vector2> outline = Flat(5.0f);
    ground->SetPoints(outline);
    const auto pass = [&](int first, int last, float dy, std::array<float, 6> m) {
      std::vector<Vector2> after = outline;
      Raise(after, first, last, dy);
      const float* pending = physics_detail::Access::PendingBoxOf(*ground);
      std::array<float, 4> held{};
      if (pending != nullptr) std::copy(pending, pending + 4, held.begin());
      const auto expected = WalkedBox(outline, after, {0, 0}, pending != nullptr ? held.data() : nullptr, m);
      ground->SetPoints(after);
      outline = after;
      const float* box = physics_detail::Access::PendingBoxOf(*ground);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ((std::array<std::uint32_t, 4>{std::bit_cast<std::uint32_t>(box[0]), std::bit_cast<std::uint32_t>(box[1]),
                                              std::bit_cast<std::uint32_t>(box[2]), std::bit_cast<std::uint32_t>(box[3])}),
                expected);
    };
    pass(30, 45, 0.3f, {1, 0, 0, 1, 0, 0});
    (c.parent ? parent : object)->GetTransform().SetLocalScale(c.scale);
    PhysicsWorld::SyncTransforms();
    pass(32, 47, -0.4f, {c.scale.x, 0, 0, c.scale.y, 0, 0});
    pass(33, 48, 0.2f, {c.scale.x, 0, 0, c.scale.y, 0, 0});
    DestroyImmediate(*parent);
  }
}

// Every way of reading the world, asked first thing after a bump is raised on the ground: each must
// find the bump (and, asked before it, must not), as it would had the fixtures been made at once.
TEST_F(GroundPathsTest, EveryReadOfTheWorldFindsAChangeMadeJustBefore) {
  std::vector<Collider2D*> found;
  std::vector<RaycastHit2D> hits;
  // The bump's top is at (10, 6); the ground around it at 5.
  const struct {
    const char* name;
    std::function<bool(PolygonCollider2D&, std::uint64_t)> findsBump;
  } reads[] = {
      {"raycast",
       [&](PolygonCollider2D&, std::uint64_t) {
         const auto hit = PhysicsWorld::Raycast({10, 9}, {0, -1}, 10.0f);
         return hit && std::fabs(hit->point.y - 6.0f) < 0.01f;
       }},
      {"raycast all",
       [&](PolygonCollider2D&, std::uint64_t) {
         return PhysicsWorld::RaycastAll({10, 9}, {0, -1}, 10.0f, {}, hits) == 1 &&
                std::fabs(hits[0].point.y - 6.0f) < 0.01f;
       }},
      {"sideways ray",
       [&](PolygonCollider2D&, std::uint64_t) {
         return PhysicsWorld::Raycast({-5, 5.3f}, {1, 0}, 30.0f).has_value();
       }},
      {"circle cast",
       [&](PolygonCollider2D&, std::uint64_t) {
         const auto hit = PhysicsWorld::CircleCast({10, 9}, 0.2f, {0, -1}, 10.0f);
         return hit && std::fabs(hit->centroid.y - 6.2f) < 0.05f;
       }},
      {"box cast",
       [&](PolygonCollider2D&, std::uint64_t) {
         const auto hit = PhysicsWorld::BoxCast({10, 9}, {0.2f, 0.2f}, 0.0f, {0, -1}, 10.0f);
         return hit && hit->centroid.y > 6.0f && hit->centroid.y < 6.2f;
       }},
      {"overlap circle",
       [&](PolygonCollider2D&, std::uint64_t) {
         return PhysicsWorld::OverlapCircle({10, 5.6f}, 0.2f, {}, found) == 1;
       }},
      {"overlap box",
       [&](PolygonCollider2D&, std::uint64_t) {
         return PhysicsWorld::OverlapBox({10, 5.6f}, {0.3f, 0.3f}, 0.0f, {}, found) == 1;
       }},
      {"overlap area",
       [&](PolygonCollider2D&, std::uint64_t) {
         return PhysicsWorld::OverlapArea({9.9f, 5.5f}, {10.1f, 5.7f}, {}, found) == 1;
       }},
      {"overlap point",
       [&](PolygonCollider2D&, std::uint64_t) {
         return PhysicsWorld::OverlapPoint({10, 5.6f}) != nullptr;
       }},
      {"layer-limited overlap",
       [&](PolygonCollider2D&, std::uint64_t) {
         return PhysicsWorld::OverlapCircle({10, 5.6f}, 0.2f, ContactFilter2D::Layers(1u), found) == 1;
       }},
      {"the collider's point test",
       [&](PolygonCollider2D& ground, std::uint64_t) {
         return ground.OverlapPoint({10, 5.6f});
       }},
      {"the collider's closest point",
       [&](PolygonCollider2D& ground, std::uint64_t) {
         return std::fabs(ground.ClosestPoint({10, 7}).y - 6.0f) < 0.01f;
       }},
      {"the collider's bounds", [&](PolygonCollider2D& ground,
                                    std::uint64_t) { return std::fabs(ground.GetBounds().GetMax().y - 6.0f) < 0.01f; }},
      {"the collider's overlaps",
       [&](PolygonCollider2D& ground, std::uint64_t) {
         return ground.Overlap({}, found) == 1;  // the post
       }},
      {"a change count",
       [&](PolygonCollider2D&, std::uint64_t count) {
         return PhysicsWorld::ChangedAround(count, {10, 5.5f}, {1, 1});
       }},
  };
  for (const auto& read : reads) {
    SCOPED_TRACE(read.name);
    auto ground = Ground("Ground", {0, 0}, Flat(5.0f));
    // Above the ground beside the bump's top, in the bump once raised (at 5.76 there).
    auto post = Box("Post", {10.6f, 5.95f}, {0.1f, 0.7f});
    const std::uint64_t count = PhysicsWorld::ChangeCount();
    EXPECT_FALSE(read.findsBump(*ground, count));
    std::vector<Vector2> outline = Flat(5.0f);
    Raise(outline, 36, 44, 1.0f);  // 1.0 at sample 40 (x = 10)
    ground->SetPoints(outline);
    EXPECT_TRUE(read.findsBump(*ground, count));
    DestroyImmediate(post->GetGameObject());
    DestroyImmediate(ground->GetGameObject());
  }
}

// A query elsewhere, and a change count asked elsewhere, leave a change where it is: nothing there
// could tell. (This is what makes a drive cheap; the reads above make it.)
TEST_F(GroundPathsTest, ReadsFarFromAChangeLeaveItToBeMadeLater) {
  std::vector<Vector2> outline = Flat(5.0f);
  auto ground = Ground("Ground", {0, 0}, outline);
  const auto built = [&] { return Built(*ground); };
  const auto before = built();
  const std::uint64_t count = PhysicsWorld::ChangeCount();
  Raise(outline, 60, 70, 0.5f);
  ground->SetPoints(outline);
  std::vector<Collider2D*> found;
  EXPECT_EQ(PhysicsWorld::OverlapCircle({3, 5.2f}, 0.5f, {}, found), 1);
  EXPECT_TRUE(PhysicsWorld::Raycast({2, 9}, {0, -1}, 10.0f).has_value());
  EXPECT_FALSE(PhysicsWorld::ChangedAround(count, {3, 5}, {2, 2}));
  EXPECT_EQ(built(), before);
  // A body far away steps without it too.
  auto ball = Make<Rigidbody2D>("Ball", {1.5f, 9});
  ball->GetGameObject().AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  Frames(3);
  EXPECT_EQ(built(), before);
  EXPECT_TRUE(PhysicsWorld::ChangedAround(count, {16.25f, 5}, {2, 2}));
  EXPECT_NE(built(), before);
}

// A change left pending by reads far from it is looked for where its chunk is now: moved (or turned)
// after those reads, the chunk's change is made by a read at its new place, and a read at the old
// place no longer makes it.
TEST_F(GroundPathsTest, AChangeLeftPendingIsFoundWhereItsChunkHasMovedSince) {
  const struct {
    const char* name;
    Vector3 position;
    float degrees;
    Vector2 oldPlace, newPlace;  // of the bump, in the world
  } cases[] = {
      {"moved right", {30, 0, 0}, 0.0f, {16.25f, 5.5f}, {46.25f, 5.5f}},
      {"turned upside down", {0, 0, 0}, 180.0f, {16.25f, 5.5f}, {-16.25f, -5.5f}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vector2> outline = Flat(5.0f);
    auto ground = Ground("Ground", {0, 0}, outline);
    const auto built = [&] { return Built(*ground); };
    const std::uint64_t count = PhysicsWorld::ChangeCount();
    Raise(outline, 60, 70, 0.5f);
    ground->SetPoints(outline);
    const auto before = built();
    std::vector<Collider2D*> found;
    PhysicsWorld::OverlapCircle({3, 5.2f}, 0.5f, {}, found);
    EXPECT_FALSE(PhysicsWorld::ChangedAround(count, {3, 5}, {2, 2}));
    ASSERT_EQ(built(), before);
    ground->GetTransform().SetPositionAndRotation(c.position, c.degrees);
    PhysicsWorld::SyncTransforms();
    const std::uint64_t moved = PhysicsWorld::ChangeCount();
    EXPECT_FALSE(PhysicsWorld::ChangedAround(moved, c.oldPlace, {2, 2}));
    EXPECT_EQ(built(), before);
    EXPECT_TRUE(PhysicsWorld::ChangedAround(moved, c.newPlace, {2, 2}));
    EXPECT_NE(built(), before);
    DestroyImmediate(ground->GetGameObject());
  }
}

// A read makes exactly the pending changes whose box in the world meets its own, the ones a walk over
// every pending change finds, whatever befell the changes since the read before: one joined, one grew,
// a chunk moved or turned over with its change, a read made one.
TEST_F(GroundPathsTest, AReadMakesThePendingChangesAWalkOverEveryOneFinds) {
  using Chunks = std::vector<std::shared_ptr<PolygonCollider2D>>;
  const auto raised = [](int first, int last) {
    std::vector<Vector2> outline = Flat(5.0f);
    Raise(outline, first, last, 0.4f);
    return outline;
  };
  const auto worldBox = [](const PolygonCollider2D& ground) {
    const float* box = physics_detail::Access::PendingBoxOf(ground);
    const b2Transform& at = physics_detail::Access::BodyOf(ground)->GetTransform();
    b2AABB out;
    out.lowerBound = out.upperBound = b2Mul(at, b2Vec2(box[0], box[1]));
    for (const b2Vec2 corner : {b2Vec2(box[2], box[1]), b2Vec2(box[2], box[3]), b2Vec2(box[0], box[3])}) {
      out.lowerBound = b2Min(out.lowerBound, b2Mul(at, corner));
      out.upperBound = b2Max(out.upperBound, b2Mul(at, corner));
    }
    return out;
  };
  const struct {
    const char* name;
    std::function<void(Chunks&)> then;  // after a first read far from every change
  } cases[] = {
      {"nothing", [](Chunks&) {}},
      {"a change joins on another chunk",
       [&](Chunks& chunks) { chunks[2]->SetPoints(raised(30, 40)); }},
      {"a change grows where nothing else waits",
       [&](Chunks& chunks) {
         std::vector<Vector2> outline = raised(60, 70);
         Raise(outline, 2, 8, -0.3f);
         chunks[0]->SetPoints(outline);
       }},
      {"a chunk moved with its change",
       [](Chunks& chunks) {
         chunks[1]->GetTransform().SetPosition({65, 0, 0});
         PhysicsWorld::SyncTransforms();
       }},
      {"a chunk turned over with its change",
       [](Chunks& chunks) {
         chunks[1]->GetTransform().SetPositionAndRotation({25, 0, 0}, 180.0f);
         PhysicsWorld::SyncTransforms();
       }},
      {"a read made one", [](Chunks&) { PhysicsWorld::ChangedAround(0, {16.25f, 5.5f}, {1, 1}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Changes at x 15..17.5 and 27.5..30: every case's new place for one lies outside both.
    Chunks chunks{Ground("Left", {0, 0}, Flat(5.0f)), Ground("Middle", {25, 0}, Flat(5.0f)),
                  Ground("Right", {50, 0}, Flat(5.0f))};
    const std::uint64_t count = PhysicsWorld::ChangeCount();
    chunks[0]->SetPoints(raised(60, 70));
    chunks[1]->SetPoints(raised(10, 20));
    ASSERT_NE(physics_detail::Access::PendingBoxOf(*chunks[0]), nullptr);
    ASSERT_NE(physics_detail::Access::PendingBoxOf(*chunks[1]), nullptr);
    EXPECT_FALSE(PhysicsWorld::ChangedAround(count, {-40, 5}, {1, 1}));  // far from both: makes neither
    ASSERT_NE(physics_detail::Access::PendingBoxOf(*chunks[0]), nullptr);
    c.then(chunks);
    for (float x = -30.0f; x <= 80.0f; x += 2.0f)
      for (float y = -8.0f; y <= 10.0f; y += 3.0f) {
        std::vector<bool> expected;
        const b2Vec2 half(0.5f + b2_linearSlop, 0.5f + b2_linearSlop);
        b2AABB read;
        read.lowerBound = b2Vec2(x, y) - half;
        read.upperBound = b2Vec2(x, y) + half;
        for (const auto& chunk : chunks)
          expected.push_back(physics_detail::Access::PendingBoxOf(*chunk) != nullptr &&
                             !b2TestOverlap(worldBox(*chunk), read));
        PhysicsWorld::ChangedAround(count, {x, y}, {1, 1});
        for (std::size_t i = 0; i < chunks.size(); ++i)
          EXPECT_EQ(physics_detail::Access::PendingBoxOf(*chunks[i]) != nullptr, expected[i])
              << "chunk " << i << " after a read at " << x << ", " << y;
      }
    for (const auto& chunk : chunks) EXPECT_EQ(physics_detail::Access::PendingBoxOf(*chunk), nullptr);
    for (const auto& chunk : chunks) DestroyImmediate(chunk->GetGameObject());
  }
}

// Bodies meet the changed ground in the step: one at rest on it wakes at once when a dip is cut
// under it (as a rebuild at once would wake it) and settles in the dip; one falling fast onto a
// bump raised while it is still well above lands on the bump, not inside it.
TEST_F(GroundPathsTest, BodiesMeetTheChangedGroundInTheStep) {
  std::vector<Vector2> outline = Flat(5.0f);
  auto ground = Ground("Ground", {0, 0}, outline);
  auto ball = Make<Rigidbody2D>("Ball", {10, 5.5f});
  ball->GetGameObject().AddComponent<CircleCollider2D>()->SetRadius(0.5f);
  for (int i = 0; i < 600 && ball->IsAwake(); ++i) Frame();
  ASSERT_FALSE(ball->IsAwake());
  Raise(outline, 32, 48, -1.5f);
  ground->SetPoints(outline);
  EXPECT_TRUE(ball->IsAwake());
  Frames(120);
  EXPECT_NEAR(ball->GetTransform().GetPosition().y, 4.0f, 0.05f);

  auto stone = Make<Rigidbody2D>("Stone", {4, 30});
  stone->GetGameObject().AddComponent<CircleCollider2D>()->SetRadius(0.25f);
  stone->SetVelocity({0, -100});
  Frames(9);  // 2 units a step at most: still above y = 11
  ASSERT_GT(stone->GetTransform().GetPosition().y, 11.0f);
  for (int i = 8; i <= 24; ++i) outline[static_cast<std::size_t>(i)].y = 9.0f;  // a mesa from x = 2 to 6
  ground->SetPoints(outline);
  Frames(120);
  EXPECT_NEAR(stone->GetTransform().GetPosition().y, 9.0f + 0.25f, 0.05f);
}

// A change still pending goes with its collider: disabled (and enabled again, with the last shape),
// destroyed, moved, or the world reset.
TEST_F(GroundPathsTest, ChangesPendingGoWithTheirColliderWhateverHappensToIt) {
  const auto surfaceAt = [](float x) {
    const auto hit = PhysicsWorld::Raycast({x, 20}, {0, -1}, 30.0f);
    return hit ? hit->point.y : -1.0f;
  };
  std::vector<Vector2> outline = Flat(5.0f);
  Raise(outline, 36, 44, 1.0f);
  const std::vector<Vector2> bumped = outline;
  const struct {
    const char* name;
    std::function<void(PolygonCollider2D&)> then;
    float bumpAt, expected;
  } cases[] = {
      {"disabled", [](PolygonCollider2D& ground) { ground.SetEnabled(false); }, 10.0f, -1.0f},
      {"disabled and enabled",
       [](PolygonCollider2D& ground) {
         ground.SetEnabled(false);
         ground.SetEnabled(true);
       },
       10.0f, 6.0f},
      {"its object inactive and back",
       [](PolygonCollider2D& ground) {
         ground.GetGameObject().SetActive(false);
         ground.GetGameObject().SetActive(true);
       },
       10.0f, 6.0f},
      {"moved",
       [](PolygonCollider2D& ground) {
         ground.GetTransform().SetPosition({3, 1, 0});
       },
       13.0f, 7.0f},
      {"turned over",
       [](PolygonCollider2D& ground) {
         ground.GetTransform().SetLocalScale({-1, 1, 1});
       },
       -10.0f, 6.0f},
      {"destroyed", [](PolygonCollider2D& ground) { DestroyImmediate(ground.GetGameObject()); }, 10.0f, -1.0f},
      {"the world reset", [](PolygonCollider2D&) { PhysicsWorld::Reset(); }, 10.0f, -1.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto ground = Ground("Ground", {0, 0}, Flat(5.0f));
    ground->SetPoints(bumped);
    c.then(*ground);
    EXPECT_NEAR(surfaceAt(c.bumpAt), c.expected, 0.01f);
    Frames(2);
    EXPECT_NEAR(surfaceAt(c.bumpAt), c.expected, 0.01f);
    if (!ground->IsDestroyed()) DestroyImmediate(ground->GetGameObject());
    PhysicsWorld::Install();
  }
}

// Chunks side by side, each changed in a frame: the same in every run.
TEST_F(GroundPathsTest, ChunksChangedTogetherStepAlikeInEveryRun) {
  const auto run = [&] {
    SceneManager::Reset();
    PhysicsWorld::Reset();
    Time::Reset();
    FrameLoop::ResetAccumulator();
    std::vector<std::vector<Vector2>> outlines;
    std::vector<std::shared_ptr<PolygonCollider2D>> chunks;
    for (int k = 0; k < 3; ++k) {
      outlines.push_back(Flat(5.0f));
      chunks.push_back(Ground("Chunk" + std::to_string(k), {20.0f * static_cast<float>(k), 0}, outlines.back()));
    }
    std::vector<std::shared_ptr<Rigidbody2D>> stones;
    for (int i = 0; i < 8; ++i) {
      stones.push_back(Make<Rigidbody2D>("Stone" + std::to_string(i), {3.0f + 7.0f * static_cast<float>(i), 7}));
      stones.back()->GetGameObject().AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    }
    for (int frame = 0; frame < 90; ++frame) {
      for (int k = 2; k >= 0; --k) {
        Raise(outlines[static_cast<std::size_t>(k)], 10 + frame % 40, 30 + frame % 40, frame % 2 == 0 ? 0.05f : -0.03f);
        chunks[static_cast<std::size_t>(k)]->SetPoints(outlines[static_cast<std::size_t>(k)]);
      }
      Frame();
    }
    std::vector<float> placements;
    for (const auto& stone : stones) {
      placements.push_back(stone->GetTransform().GetPosition().x);
      placements.push_back(stone->GetTransform().GetPosition().y);
    }
    return placements;
  };
  const auto first = run();
  EXPECT_EQ(run(), first);
}

}  // namespace
}  // namespace quillmoor::engine::testing
