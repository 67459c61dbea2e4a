/*
 * Tests the reader that turns the matchmaking presets text into a container, and the token reader
 * for JSON. Preset values are taken by position, so the tests concentrate on what keeps that
 * sound: known property names must stand in their expected slots, integers must be whole and in
 * range, and presets must be sorted by power. Malformed JSON and wrong integer tokens raise
 * SettingsJsonException, while wrong enum text, misplaced names and unsorted presets raise
 * ExternalSettingsException. The built-in text is held to the same sort order.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "settings/matchmaking/json_token_reader.h"
#include "settings/matchmaking/matchmaking_presets_deserializer.h"
#include "settings/settings_content.h"

namespace quillmoor::settings {
namespace {

// Uses a new deserializer for each call, so no reader state carries over between cases.
std::shared_ptr<MatchmakingPresetsContainer> Read(const std::string& text) {
  return MatchmakingPresetsContainerDeserializer().Deserialize(text);
}

// Builds one preset with its properties in the order the reader requires. Rarity and type are
// inserted as raw JSON, so callers supply the quotes themselves and can also pass a bare number or
// null.
std::string Preset(const std::string& rarity, const std::string& type, int promotion, int level, int commander,
                   int power, int skin) {
  return "{\"Rarity\":" + rarity + ",\"TankType\":" + type + ",\"Promotion\":" + std::to_string(promotion) +
         ",\"Level\":" + std::to_string(level) + ",\"CommanderLevel\":" + std::to_string(commander) +
         ",\"Power\":" + std::to_string(power) + ",\"AlternativeSkinChance\":" + std::to_string(skin) + "}";
}

const std::string kFirst = Preset("\"Common\"", "\"Light\"", 0, 1, 2, 100, 5);
// Its power of 400 is above the 100 of kFirst, so the two are correctly sorted only when kFirst
// comes first.
const std::string kSecond = Preset("\"Epic\"", "\"Heavy\"", 2, 7, 9, 400, 20);

// Returns the text of an exception of type E. Other exception types pass through and fail the
// test, and a normal return gives a marker text that does not match the expected messages.
template <class E>
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "(no exception)";
}

TEST(MatchmakingPresetsReaderTest, ReadsPresetsInOrderAndVersionAfterArray) {
  const auto container = Read("{\"presets\":[" + kFirst + "," + kSecond + "],\"version\":\"12\"}");
  ASSERT_EQ(container->Presets().size(), 2u);
  const auto& first = container->Presets()[0];
  EXPECT_EQ(first.Rarity(), TankRarity::Common);
  EXPECT_EQ(first.Type(), TankType::Light);
  EXPECT_EQ(first.Promotion(), 0);
  EXPECT_EQ(first.Level(), 1);
  EXPECT_EQ(first.CommanderLevel(), 2);
  EXPECT_EQ(first.Power(), 100);
  EXPECT_EQ(first.AlternativeSkinChance(), 5);
  EXPECT_EQ(container->Presets()[1].Rarity(), TankRarity::Epic);
  // VersionJson holds the value as written, while Version() puts the settings name in front of it.
  EXPECT_EQ(container->VersionJson(), "12");
  EXPECT_EQ(container->Version(), "matchmaking_presets : 12");
  EXPECT_EQ(first.ToString(),
            "Rarity: Common, Type: Light, Level: 1, CommanderLevel: 2, Promotion: 0, Power: 100, "
            "AlternativeSkinChance: 5");
}

TEST(MatchmakingPresetsReaderTest, TextShapes) {
  struct Case {
    std::string text;
    std::size_t count;
    std::optional<std::string> version;
  };
  // Expected results for the accepted outer shapes. A version is picked up only when it follows
  // the array, so the first row ends with none although its text has one. Empty text and text
  // without an array still give a container, with no presets in it.
  const Case cases[] = {
      {"{\"version\":\"12\",\"presets\":[" + kFirst + "]}", 1, std::nullopt},  // version before: none
      {"[" + kFirst + "," + kSecond + "]", 2, std::nullopt},                   // bare array
      {"{\"presets\":[],\"version\":\"3\"}", 0, "3"},                          // empty array
      {"{\"presets\":[" + kFirst + "],\"version\":7}", 1, "7"},                // numeric version as text
      {"{\"presets\":[1, \"x\", " + kFirst + ", null]}", 1, std::nullopt},     // other tokens skipped
      {"", 0, std::nullopt},
      {"{\"version\":\"2\"}", 0, std::nullopt},  // no array at all
  };
  for (const auto& c : cases) {
    const auto container = Read(c.text);
    EXPECT_EQ(container->Presets().size(), c.count) << c.text;
    EXPECT_EQ(container->VersionJson(), c.version) << c.text;
  }
}

TEST(MatchmakingPresetsReaderTest, EnumsByNameInAnyCaseOrNumber) {
  // The second preset gives its enums as numbers, once bare and once in quotes: 6 reads as Mythic
  // and "2" as Medium. The powers 10 and 20 keep the pair sorted, so only the enum handling is
  // under test.
  const auto container = Read("[" + Preset("\"legendary\"", "\"HEAVY\"", 0, 1, 1, 10, 0) + "," +
                              Preset("6", "\"2\"", 0, 1, 1, 20, 0) + "]");
  EXPECT_EQ(container->Presets()[0].Rarity(), TankRarity::Legendary);
  EXPECT_EQ(container->Presets()[0].Type(), TankType::Heavy);
  EXPECT_EQ(container->Presets()[1].Rarity(), TankRarity::Mythic);
  EXPECT_EQ(container->Presets()[1].Type(), TankType::Medium);
}

TEST(MatchmakingPresetsReaderTest, UnknownEnumTextIsAWrongToken) {
  // The message ends with the kind of token and its text. A null token has no text, so the second
  // message stops after the dash and the space.
  EXPECT_EQ(
      MessageOf<ExternalSettingsException>([] { Read("[" + Preset("\"Shiny\"", "\"Light\"", 0, 1, 1, 1, 0) + "]"); }),
      "Wrong token MatchmakingPreset: String - Shiny");
  EXPECT_EQ(MessageOf<ExternalSettingsException>([] { Read("[" + Preset("\"Rare\"", "null", 0, 1, 1, 1, 0) + "]"); }),
            "Wrong token MatchmakingPreset: Null - ");
}

TEST(MatchmakingPresetsReaderTest, OtherPropertyNamesReadByPosition) {
  // None of these names is known, so position alone decides: the third value, 1, becomes the
  // promotion and the sixth, 4, becomes the power.
  const auto container = Read(R"([{"r":"Rare","t":"Medium","a":1,"b":2,"c":3,"d":4,"e":5}])");
  const auto& preset = container->Presets().at(0);
  EXPECT_EQ(preset.Rarity(), TankRarity::Rare);
  EXPECT_EQ(preset.Type(), TankType::Medium);
  EXPECT_EQ(preset.Promotion(), 1);
  EXPECT_EQ(preset.Level(), 2);
  EXPECT_EQ(preset.CommanderLevel(), 3);
  EXPECT_EQ(preset.Power(), 4);
  EXPECT_EQ(preset.AlternativeSkinChance(), 5);
  // Letter case of known names and the short "Type" name are accepted.
  EXPECT_NO_THROW(Read(
      R"([{"rarity":"Rare","type":"Medium","promotion":1,"LEVEL":2,"commanderLevel":3,"power":4,"alternativeskinchance":5}])"));
}

TEST(MatchmakingPresetsReaderTest, ReorderedKeysFailInsteadOfSwappingValues) {
  // Written in alphabetical order, as a re-export might.
  const std::string sorted =
      R"([{"AlternativeSkinChance":5,"CommanderLevel":3,"Level":2,"Power":4,"Promotion":1,"Rarity":"Rare","TankType":"Light"}])";
  // Unknown names are accepted in any slot, but a known name in the wrong slot is an error. The
  // message gives the first mismatch, here at the very first property, and then the full required
  // order.
  EXPECT_EQ(MessageOf<ExternalSettingsException>([&] { Read(sorted); }),
            "Matchmaking presets text: preset 0 has the property 'AlternativeSkinChance' where 'Rarity' belongs; the "
            "properties must stand in the order Rarity, TankType, Promotion, Level, CommanderLevel, Power, "
            "AlternativeSkinChance");
  // Level and promotion swapped in the second preset.
  const std::string swapped =
      "[" + kFirst +
      R"(,{"Rarity":"Rare","TankType":"Light","Level":2,"Promotion":1,"CommanderLevel":3,"Power":400,"AlternativeSkinChance":5}])";
  // Both swapped values are valid integers, so no type check would notice. Read by position alone,
  // they would give promotion 2 and level 1.
  const std::string message = MessageOf<ExternalSettingsException>([&] { Read(swapped); });
  EXPECT_NE(message.find("preset 1 has the property 'Level' where 'Promotion' belongs"), std::string::npos) << message;
}

TEST(MatchmakingPresetsReaderTest, PresetsOutOfPowerOrderFail) {
  // Presets are counted from 0, so the one blamed is the second, whose 100 follows 400.
  EXPECT_EQ(MessageOf<ExternalSettingsException>([] { Read("[" + kSecond + "," + kFirst + "]"); }),
            "Matchmaking presets text: preset 1 has power 100 after a preset of power 400; the presets must be sorted "
            "by power");
  EXPECT_NO_THROW(Read("[" + kFirst + "," + kFirst + "]"));  // equal powers keep the order
}

TEST(MatchmakingPresetsReaderTest, NonIntegerValuesAndMalformedJsonFail) {
  // The first four rows put an unusable token where the promotion belongs: null, a quoted number,
  // a fraction, and a whole number too large for a 32-bit int. The other rows break the structure,
  // either of the preset or of the JSON around it.
  const std::string cases[] = {
      R"([{"Rarity":"Rare","TankType":"Light","Promotion":null,"Level":1,"CommanderLevel":1,"Power":1,"AlternativeSkinChance":0}])",
      R"([{"Rarity":"Rare","TankType":"Light","Promotion":"1","Level":1,"CommanderLevel":1,"Power":1,"AlternativeSkinChance":0}])",
      R"([{"Rarity":"Rare","TankType":"Light","Promotion":1.5,"Level":1,"CommanderLevel":1,"Power":1,"AlternativeSkinChance":0}])",
      R"([{"Rarity":"Rare","TankType":"Light","Promotion":9999999999,"Level":1,"CommanderLevel":1,"Power":1,"AlternativeSkinChance":0}])",
      R"([{"Rarity":"Rare","TankType":"Light","Promotion":1,"Level":1,"CommanderLevel":1,"Power":1}])",  // six values
      R"({"presets":[)" + kFirst,                                                                        // unterminated
      R"({"presets":[)" + kFirst + ",]}",  // trailing comma
      R"({"presets" [)" + kFirst + "]}",   // no colon
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_THROW(Read(cases[i]), SettingsJsonException) << cases[i];
  }
  // Index 2 is the row with 1.5, so a row inserted above it would have to shift this index. The
  // message must name the preset, the property and the offending token.
  const std::string message = MessageOf<SettingsJsonException>([&] { Read(cases[2]); });
  EXPECT_NE(message.find("preset 0, Promotion: Error reading integer. Unexpected token: Float '1.5'"),
            std::string::npos)
      << message;
}

TEST(JsonTokenReaderTest, TokensAndDecodedStrings) {
  JsonTokenReader reader(R"({"a\u00e9\n":[true,-1.5e3,null,"x\"y"],"b":{}})");
  // Numbers keep their source spelling, so -1.5e3 is not turned into -1500, while true is reported
  // as True with a capital. The last two EndObject tokens close the inner object of b and then the
  // outer one.
  const std::pair<JsonToken, std::string> expected[] = {
      {JsonToken::StartObject, ""},   {JsonToken::PropertyName, "a\xC3\xA9\n"},
      {JsonToken::StartArray, ""},    {JsonToken::Boolean, "True"},
      {JsonToken::Float, "-1.5e3"},   {JsonToken::Null, ""},
      {JsonToken::String, "x\"y"},    {JsonToken::EndArray, ""},
      {JsonToken::PropertyName, "b"}, {JsonToken::StartObject, ""},
      {JsonToken::EndObject, ""},     {JsonToken::EndObject, ""},
  };
  for (const auto& [token, value] : expected) {
    // Stops at the first failed read, since the later comparisons would look at a stale token.
    ASSERT_TRUE(reader.Read());
    EXPECT_EQ(reader.Token(), token) << JsonTokenName(token);
    EXPECT_EQ(reader.Value(), value);
  }
  // The end of well-formed text is reported by false, not by an exception.
  EXPECT_FALSE(reader.Read());

  // The first two reads consume the opening and closing brace of the first object. The third meets
  // a second top-level value, which is an error and not an end of text.
  JsonTokenReader twoValues("{} {}");
  EXPECT_TRUE(twoValues.Read());
  EXPECT_TRUE(twoValues.Read());
  EXPECT_THROW(twoValues.Read(), SettingsJsonException);
}

TEST(MatchmakingPresetsReaderTest, BuiltInTextLoadsSortedByPower) {
  const auto container = Read(::quillmoor::testing::ReadSettingsContent("Common/MatchmakingPresets.json"));
  const auto& presets = container->Presets();
  ASSERT_GT(presets.size(), 1000u);
  EXPECT_EQ(container->VersionJson(), "1");
  // Starts at 1 because each preset is compared with the one before it. Equal powers are allowed,
  // and the assertion stops at the first pair out of order.
  for (std::size_t i = 1; i < presets.size(); ++i) ASSERT_LE(presets[i - 1].Power(), presets[i].Power()) << i;
  EXPECT_EQ(presets.front().Rarity(), TankRarity::Common);
  EXPECT_EQ(presets.back().Rarity(), TankRarity::Mythic);
  EXPECT_EQ(presets.back().Type(), TankType::Heavy);
  EXPECT_GE(presets.front().Level(), 1);
}

// The presets read by position check their integers' ranges too, naming the preset and the value.
TEST(MatchmakingPresetsReaderTest, OutOfRangeValuesFailWithThePresetAndTheRange) {
  const auto read = [](const std::string& text) { (void)MatchmakingPresetsContainerDeserializer().Deserialize(text); };
  // Puts a valid preset of power 96 in front, so the preset under test is number 1. Callers give
  // it power 100, which satisfies the sort order and leaves the range error as the one to be
  // reported.
  const auto preset = [](const std::string& values) {
    return R"({"presets": [{"Rarity": "Common", "TankType": "Light", "Promotion": 0, "Level": 1, "CommanderLevel": 1,
        "Power": 96, "AlternativeSkinChance": 0}, {"Rarity": "Common", "TankType": "Light", )" + values + "}]}";
  };
  const auto label = std::string("Matchmaking presets text: preset 1, ");
  // Level must be at least 1, so 0 is refused there although it is valid for Promotion. The path
  // in each message is just the property name; the label in front of it tells which preset it
  // belongs to.
  testing::ExpectRangeFailures({
      {"MatchmakingPreset", preset(R"("Promotion": 0, "Level": 0, "CommanderLevel": 1, "Power": 100, "AlternativeSkinChance": 0)"),
       read, label + "Level: Settings value at 'Level' is 0, allowed 1 or more."},
      {"MatchmakingPreset", preset(R"("Promotion": -1, "Level": 1, "CommanderLevel": 1, "Power": 100, "AlternativeSkinChance": 0)"),
       read, label + "Promotion: Settings value at 'Promotion' is -1, allowed 0 or more."},
      {"MatchmakingPreset", preset(R"("Promotion": 0, "Level": 1, "CommanderLevel": 1, "Power": 100, "AlternativeSkinChance": 101)"),
       read, label + "AlternativeSkinChance: Settings value at 'AlternativeSkinChance' is 101, allowed from 0 to 100."},
  });
}

}  // namespace
}  // namespace quillmoor::settings
