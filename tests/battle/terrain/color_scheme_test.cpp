/*
 * Checks how a terrain colour scheme is chosen, read and loaded. The choice tests use small
 * configs built in memory and follow the order of preference: a scheme fixed for the level, then
 * the first opened one not yet played, then a random pick. The reading tests feed JSON text to the
 * parser and look at defaults, decal overrides and error messages. The last tests load the real
 * content through the loader, which holds one current scheme until it is unloaded.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "battle/terrain/color_scheme.h"
#include "battle/terrain/color_schemes_config.h"
#include "battle/terrain/terrain_exceptions.h"
#include "engine/scene/serialization.h"
#include "foundation/assets/asset_registries.h"

namespace quillmoor::terrain {
namespace {

using ::testing::ElementsAre;

// Derives each path from the id, so "a" is stored as "terrain/colour_schemes/a.json". Those files
// need not exist, because choosing a scheme returns an id and loads nothing.
ColorSchemesConfig Config(std::vector<std::string> ids, std::vector<std::string> defaults = {},
                          std::map<int, std::string> predefined = {}) {
  ColorSchemesConfig config;
  for (auto& id : ids) config.colorSchemesStorage.emplace_back(id, "terrain/colour_schemes/" + id + ".json");
  config.defaultColorSchemes = std::move(defaults);
  config.predefinedColorSchemes = std::move(predefined);
  return config;
}

// Level 3 is fixed to "a", which is also the excluded id and not among the opened ones, yet it is
// returned. The callback stays silent, as it reports newly found schemes and not fixed ones.
TEST(ColorSchemeChoice, PredefinedLevelWinsEvenOverTheExclusion) {
  auto config = Config({"a", "b"}, {}, {{3, "a"}});
  int calls = 0;
  auto id = config.GetRandomColorSchemeId({{"b", false}}, 3, "a", [&](const std::string&) { ++calls; });
  EXPECT_EQ(id, "a");
  EXPECT_EQ(calls, 0);
}

// The map holds the opened schemes, with true for those already played. Candidates are tried in
// the order of the config and not in that of the map.
TEST(ColorSchemeChoice, FirstOpenedUnplayedSchemeIsChosenAndReportedOnce) {
  auto config = Config({"a", "b", "c", "d"});
  std::vector<std::string> reported;
  auto record = [&](const std::string& id) { reported.push_back(id); };
  // "a" is excluded, "b" is not opened, "c" was played: "d" is the first new one.
  EXPECT_EQ(config.GetRandomColorSchemeId({{"a", false}, {"c", true}, {"d", false}}, 1, "a", record), "d");
  EXPECT_THAT(reported, ElementsAre("d"));
  // A null callback is allowed, and so is having no excluded id.
  EXPECT_EQ(config.GetRandomColorSchemeId({{"d", false}}, 1, std::nullopt, nullptr), "d");
}

// Both opened schemes were played, so the choice falls to chance. The pool is the used "a" and "b"
// plus the defaults "c" and "a"; without the excluded "a" it leaves "b" and "c".
TEST(ColorSchemeChoice, RandomPicksStayWithinUsedAndDefaultSchemes) {
  auto config = Config({"a", "b", "c"}, {"c", "c", "a"});
  // Passing a seeded generator makes the 200 picks repeatable.
  std::mt19937 random(7);
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i)
    seen.insert(*config.GetRandomColorSchemeId({{"a", true}, {"b", true}}, 1, "a", nullptr, &random));
  // Equality of the sets checks two things: nothing outside the pool was picked, and each member
  // of it came up at least once.
  EXPECT_EQ(seen, (std::set<std::string>{"b", "c"}));

  // Nothing opened and no defaults: any stored id but the excluded one.
  seen.clear();
  auto bare = Config({"a", "b", "c"});
  for (int i = 0; i < 200; ++i) seen.insert(*bare.GetRandomColorSchemeId({}, 1, "b", nullptr, &random));
  EXPECT_EQ(seen, (std::set<std::string>{"a", "c"}));
}

// Exclusion is not relaxed when it removes the last candidate, so callers must be ready for an
// empty result, as with a config that stores no schemes.
TEST(ColorSchemeChoice, NothingLeftGivesNoId) {
  EXPECT_EQ(Config({"a"}).GetRandomColorSchemeId({{"a", true}}, 1, "a", nullptr), std::nullopt);
  EXPECT_EQ(Config({}).GetRandomColorSchemeId({}, 1, std::nullopt, nullptr), std::nullopt);
}

// An override of type Custom is matched by its name field, the others by the name of their type,
// which may be given as text or as a number: 6 answers to "Decal_Ice".
TEST(ColorSchemeDecals, OverridesMatchByCustomNameOrByTypeName) {
  auto scheme = ColorScheme::FromJson(nlohmann::json::parse(R"({"overridenExplosionDecals": [
      {"type": "Custom", "name": "Crater_Wide", "decalTemplate": "Crater_Wide_Snow"},
      {"type": 6, "decalTemplate": "Decal_Ice_Snow"},
      {"type": "Decal_Big", "decalTemplate": "Decal_Big_Snow"}]})"));
  const std::vector<std::pair<std::string, std::string>> cases = {{"Crater_Wide", "Crater_Wide_Snow"},
                                                                  {"Decal_Ice", "Decal_Ice_Snow"},
                                                                  {"Decal_Big", "Decal_Big_Snow"},
                                                                  {"Decal_Small_Ice", "Decal_Small_Ice"},
                                                                  {"Custom", "Custom"},
                                                                  {"crater_wide", "crater_wide"}};
  // A name without an override comes back unchanged, so callers can use the result directly. The
  // match is exact and case matters, hence "crater_wide" finds nothing, and "Custom" is no name by
  // itself.
  for (const auto& [given, expected] : cases) EXPECT_EQ(scheme.TryGetOverridenDecal(given), expected) << given;
  EXPECT_THROW(ColorScheme::FromJson(nlohmann::json::parse(R"({"overridenExplosionDecals": [{"type": 99}]})")),
               TerrainException);
  // Two components are too few for a colour; the list is refused and not filled up.
  EXPECT_THROW(ColorScheme::FromJson(nlohmann::json::parse(R"({"pebblesColor": [1, 0]})")), TerrainException);
  EXPECT_THROW(ColorScheme::FromJson(nlohmann::json::parse(R"({"musicId": 3})")), TerrainException);
}

// An empty object is a valid scheme. An unknown decal id gives a null pointer and no exception, so
// callers must check it.
TEST(ColorSchemeDefaults, MissingFieldsKeepTheirDefaults) {
  auto scheme = ColorScheme::FromJson(nlohmann::json::object());
  EXPECT_FLOAT_EQ(scheme.SplineMeshThickness(), 12.0f);
  EXPECT_FLOAT_EQ(scheme.SplineTextureAspectRatio(), 0.016f);
  EXPECT_FLOAT_EQ(scheme.UvIncrementalLinePosition(), 0.5f);
  EXPECT_EQ(scheme.PebblesColor(), engine::Color::Clear());
  EXPECT_EQ(scheme.GetStaticDecalReferenceById("any"), nullptr);
}


// A field of the wrong kind or outside its range fails naming the field and the allowed range.
TEST(ColorSchemeDefaults, BadFieldsFailNamingTheField) {
  // Pairs a JSON text with a fragment of the message it must cause. The number 1e400 is beyond the
  // largest double, about 1.8e308, so it can arrive as infinity.
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {R"({"musicId": 3})", "field 'musicId' must be a text, not number"},
      {R"({"splineMeshThickness": "thick"})", "field 'splineMeshThickness' must be a number, not string"},
      {R"({"splineMeshThickness": -1})", "field 'splineMeshThickness' is -1, allowed 0 or more"},
      {R"({"uvIncrementalLinePosition": 1.5})", "field 'uvIncrementalLinePosition' is 1.5, allowed from 0 to 1"},
      {R"({"pebblesColor": [0.5, 2, 0.5]})", "field 'pebblesColor' is 2, allowed from 0 to 1"},
      {R"({"skyTopColor": [0.5, "red", 0.5]})", "field 'skyTopColor' must be a number, not string"},
      {R"({"globalLightVector": [0, 1e400, 0]})", "field 'globalLightVector' is inf"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ColorScheme::FromJson(nlohmann::json::parse(c.text));
      // Reached when the bad text was accepted without an exception.
      ADD_FAILURE() << "read";
    } catch (const TerrainException& error) {
      EXPECT_THAT(error.what(), ::testing::HasSubstr(c.message));
    } catch (const nlohmann::json::exception&) {
      // 1e400 is refused by the parser itself on some library versions.
      EXPECT_STREQ(c.message, "field 'globalLightVector' is inf");
    }
  }
}

// Works on the real content and not on made-up configs, so these tests also fail when a scheme
// file there is broken.
class ColorSchemeContent : public ::testing::Test {
 protected:
  void SetUp() override {
    // Comes first because the stored scheme paths are relative to this root.
    engine::SetContentRoot(QM_CONTENT_DIR);
    config_ = ColorSchemesConfig::FromJson(nlohmann::json::parse(
        std::ifstream(std::string(QM_CONTENT_DIR) + "/terrain/colour_scheme_configs/default.json")));
    loader_.Initialize(config_.ColorSchemesStorage());
  }
  ColorSchemesConfig config_;
  ColorSchemeLoader loader_;
};

TEST_F(ColorSchemeContent, EveryStoredSchemeLoadsWithItsOwnLook) {
  // With fewer than two schemes the comparison of their surfaces below would prove nothing.
  ASSERT_GE(config_.ColorSchemesStorage().size(), 2u);
  std::set<std::string> surfaces;
  for (const auto& [id, path] : config_.ColorSchemesStorage()) {
    loader_.LoadById(id);
    // Asserted and not just expected, as the pointer is dereferenced two lines further on.
    ASSERT_NE(loader_.CurrentColorScheme(), nullptr);
    EXPECT_EQ(loader_.CurrentColorSchemeId(), id);
    const auto& scheme = *loader_.CurrentColorScheme();
    EXPECT_FALSE(scheme.TerrainMeshMaterial().empty()) << id;
    EXPECT_GT(scheme.SplineMeshThickness(), 0.0f) << id;
    EXPECT_NE(scheme.SkyTopColor(), scheme.TerrainMeshColor()) << id;
    surfaces.insert(scheme.SplineMeshMaterial());
  }
  // A set drops duplicates, so the sizes agree only if no two schemes share a spline mesh
  // material.
  EXPECT_EQ(surfaces.size(), config_.ColorSchemesStorage().size());

  // Loads directly over the scheme left by the loop; no Unload is needed in between.
  loader_.LoadById("winter_snow");
  const auto* lake = loader_.CurrentColorScheme()->GetStaticDecalReferenceById("frozen_lake");
  ASSERT_NE(lake, nullptr);
  EXPECT_EQ(*lake, "StaticDecal_FrozenLake");
  EXPECT_EQ(loader_.CurrentColorScheme()->TryGetOverridenDecal("Decal_Default"), "Decal_Ice");
  // Drops the scheme and its id together. Whatever is needed from the scheme has to be read before
  // this call.
  loader_.Unload();
  EXPECT_EQ(loader_.CurrentColorScheme(), nullptr);
  EXPECT_EQ(loader_.CurrentColorSchemeId(), std::nullopt);
}

TEST_F(ColorSchemeContent, UnknownIdsAndPathsOutsideTheContentAreRefused) {
  // An id missing from the storage raises the registry's exception, whereas the ids below are
  // registered and fail on their path with a TerrainException.
  EXPECT_THROW(loader_.LoadById("volcano"), foundation::AssetReferenceNotFoundException);
  ColorSchemeLoader loader;
  // One path climbs out of the content root, one is absolute, and one stays inside but names no
  // file.
  loader.Initialize({{"up", "../outside.json"}, {"abs", "/etc/passwd"}, {"gone", "terrain/colour_schemes/none.json"}});
  EXPECT_THROW(loader.LoadById("up"), TerrainException);
  EXPECT_THROW(loader.LoadById("abs"), TerrainException);
  EXPECT_THROW(loader.LoadById("gone"), TerrainException);
  // A failed load must not leave a half-read scheme as the current one.
  EXPECT_EQ(loader.CurrentColorScheme(), nullptr);
}

}  // namespace
}  // namespace quillmoor::terrain
