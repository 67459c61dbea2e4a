#include "engine/physics/detail/convex_shape.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace quillmoor::engine::physics_detail {
namespace {

// The shape made straight from the outline must be the one Box2D's own Set makes, bit for bit:
// contacts, casts and resting bodies read its vertices, normals and centroid.
TEST(ConvexShapeTest, MatchesBox2dsSetForEveryKindOfOutline) {
  struct Case {
    std::string name;
    std::vector<b2Vec2> points;
  };
  const std::vector<Case> cases = {
      // A crater's ground column, counter-clockwise from the bottom left as the ground hands it.
      {"column", {{500.0f, -20.0f}, {500.25f, -20.0f}, {500.25f, 3.1f}, {500.0f, 2.9f}}},
      {"column rising", {{-12.5f, -8.0f}, {-12.25f, -8.0f}, {-12.25f, 1.7f}, {-12.5f, 1.3f}}},
      // Columns merged under a crest: eight vertices.
      {"crest",
       {{40.0f, 0.0f}, {41.25f, 0.0f}, {41.25f, 5.0f}, {41.0f, 5.6f}, {40.75f, 5.9f}, {40.5f, 6.0f},
        {40.25f, 5.8f}, {40.0f, 5.3f}}},
      {"triangle", {{0.0f, 0.0f}, {2.0f, 0.5f}, {0.3f, 1.7f}}},
      {"rotated hexagon",
       {{1.0f, 0.1f}, {0.6f, 0.9f}, {-0.4f, 1.0f}, {-1.0f, 0.2f}, {-0.7f, -0.8f}, {0.3f, -0.9f}}},
      // Set drops the middle samples of a flat top.
      {"flat top", {{0.0f, 0.0f}, {1.0f, 0.0f}, {1.0f, 2.0f}, {0.75f, 2.0f}, {0.5f, 2.0f}, {0.25f, 2.0f}, {0.0f, 2.0f}}},
      {"almost flat top", {{0.0f, 0.0f}, {0.5f, 0.0f}, {0.5f, 2.0f}, {0.25f, 2.000001f}, {0.0f, 2.0f}}},
      {"clockwise", {{0.0f, 0.0f}, {0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}}},
      {"concave dart", {{0.0f, 0.0f}, {2.0f, 1.0f}, {0.0f, 2.0f}, {0.5f, 1.0f}}},
      {"sliver", {{0.0f, 0.0f}, {3000.0f, 0.0f}, {3000.0f, 0.01f}, {0.0f, 0.01f}}},
      {"two rightmost, lower second", {{0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.2f}, {0.0f, 1.5f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    b2PolygonShape expected, made;
    expected.Set(c.points.data(), static_cast<int32>(c.points.size()));
    SetConvexPolygon(made, c.points.data(), static_cast<int>(c.points.size()));
    ASSERT_EQ(made.m_count, expected.m_count);
    for (int i = 0; i < expected.m_count; ++i) {
      EXPECT_EQ(made.m_vertices[i].x, expected.m_vertices[i].x) << i;
      EXPECT_EQ(made.m_vertices[i].y, expected.m_vertices[i].y) << i;
      EXPECT_EQ(made.m_normals[i].x, expected.m_normals[i].x) << i;
      EXPECT_EQ(made.m_normals[i].y, expected.m_normals[i].y) << i;
    }
    EXPECT_EQ(made.m_centroid.x, expected.m_centroid.x);
    EXPECT_EQ(made.m_centroid.y, expected.m_centroid.y);
    EXPECT_EQ(made.m_radius, expected.m_radius);
    b2MassData expectedMass, madeMass;
    expected.ComputeMass(&expectedMass, 2.0f);
    made.ComputeMass(&madeMass, 2.0f);
    EXPECT_EQ(madeMass.mass, expectedMass.mass);
    EXPECT_EQ(madeMass.center.x, expectedMass.center.x);
    EXPECT_EQ(madeMass.center.y, expectedMass.center.y);
    EXPECT_EQ(madeMass.I, expectedMass.I);
  }
}

// Every field Set writes, compared by its bits: a zero's sign or a last-place difference moves
// contacts as much as any other.
void ExpectSameBits(const b2PolygonShape& made, const b2PolygonShape& expected) {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  ASSERT_EQ(made.m_count, expected.m_count);
  for (int i = 0; i < expected.m_count; ++i) {
    EXPECT_EQ(bits(made.m_vertices[i].x), bits(expected.m_vertices[i].x)) << i;
    EXPECT_EQ(bits(made.m_vertices[i].y), bits(expected.m_vertices[i].y)) << i;
    EXPECT_EQ(bits(made.m_normals[i].x), bits(expected.m_normals[i].x)) << i;
    EXPECT_EQ(bits(made.m_normals[i].y), bits(expected.m_normals[i].y)) << i;
  }
  EXPECT_EQ(bits(made.m_centroid.x), bits(expected.m_centroid.x));
  EXPECT_EQ(bits(made.m_centroid.y), bits(expected.m_centroid.y));
  EXPECT_EQ(bits(made.m_radius), bits(expected.m_radius));
}

// Ground columns as a height field hands them (bottom corners, then the top from right to left)
// and convex outlines round the origin, both where zero coordinates and far offsets occur: the
// shortcuts taken for a clearly convex outline must leave every bit as Set has it.
TEST(ConvexShapeTest, MatchesSetsBitsOnManyGroundColumnsAndConvexOutlines) {
  std::mt19937 random(65);
  std::uniform_real_distribution<float> unit(0.0f, 1.0f);
  for (int round = 0; round < 4000; ++round) {
    SCOPED_TRACE(round);
    std::vector<b2Vec2> points;
    if (round % 2 == 0) {
      const int tops = 2 + round / 2 % 5;
      const float width = round % 8 == 0 ? 0.25f : 0.05f + unit(random);
      const float left = round % 6 == 0 ? 0.0f : (unit(random) - 0.5f) * 4000.0f;
      const float bottom = round % 10 == 0 ? 0.0f : -20.0f * unit(random);
      // A top that bends down: the column stays convex, as the ground cuts its columns.
      const float crest = unit(random) * static_cast<float>(tops - 1), height = 1.0f + 10.0f * unit(random);
      const float bend = 0.2f * unit(random);
      points.push_back({left, bottom});
      points.push_back({left + width * static_cast<float>(tops - 1), bottom});
      for (int i = tops - 1; i >= 0; --i) {
        const float d = static_cast<float>(i) - crest;
        points.push_back({left + width * static_cast<float>(i), bottom + height - bend * d * d});
      }
    } else {
      const int count = 3 + round / 2 % 6;
      const float radius = round % 14 == 1 ? 0.02f : 0.1f + 50.0f * unit(random);
      const float turn = unit(random) * 6.2831853f;
      const b2Vec2 center = round % 6 == 1 ? b2Vec2(0.0f, 0.0f) : b2Vec2(300.0f * unit(random), -300.0f * unit(random));
      for (int i = 0; i < count; ++i) {
        const float step = (static_cast<float>(i) + 0.3f * unit(random)) / static_cast<float>(count);
        const float angle = turn + 6.2831853f * step;
        points.push_back({center.x + radius * std::cos(angle), center.y + radius * std::sin(angle)});
      }
    }
    b2PolygonShape expected, made;
    expected.Set(points.data(), static_cast<int32>(points.size()));
    SetConvexPolygon(made, points.data(), static_cast<int>(points.size()));
    ExpectSameBits(made, expected);
    if (HasFailure()) return;
  }
}

}  // namespace
}  // namespace quillmoor::engine::physics_detail
