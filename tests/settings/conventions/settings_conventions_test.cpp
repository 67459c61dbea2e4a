/*
 * Pins down the shared rules for reading settings, using small sample records and containers made
 * for the purpose. A record's ReadJson binds JSON properties to optional members, and an absent or
 * null property leaves its member empty. Values of the wrong kind or outside their range fail
 * during reading with SettingsJsonException, while an empty member fails only when an accessor
 * requires it, with ExternalSettingsException. The later tests cover ranges, ordered pairs, map
 * keys, lists and the version text of a container.
 */
#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "settings/conventions/settings_conventions.h"

namespace quillmoor::settings {
namespace {

// Holds one optional member for each kind of value under test: integer, float, flag, string and
// enumeration. The members are public so that a test can tell an empty one from a set one without
// going through a throwing accessor.
struct SampleRecord {
  std::optional<int> CardsCountJson;
  std::optional<float> ValueJson;
  std::optional<bool> EnabledJson;
  std::optional<std::string> NameJson;
  std::optional<TankRarity> RarityJson;

  // The member and record names are passed as text and go into the error message unchanged, so
  // they have to be kept in step with the declarations by hand.
  int CardsCount() const { return RequireMember(CardsCountJson, "CardsCountJson", "SampleRecord"); }

  void ReadJson(const SettingsReader& reader) {
    reader.Member("CardsCount", CardsCountJson);
    reader.Member("Value", ValueJson);
    reader.Member("Enabled", EnabledJson);
    reader.Member("Name", NameJson);
    reader.Member("Rarity", RarityJson);
  }
};

// A record that carries an id. RequireParameter checks the id before the member, so its errors can
// say which record lacks the value.
struct SampleIdRecord : IdSettingsRecord {
  std::optional<float> GravityJson;
  float Gravity() const { return RequireParameter(GravityJson, "Gravity"); }
  void ReadJson(const SettingsReader& reader) { reader.Member("Gravity", GravityJson); }
};

// Covers the three shapes of table: a map with text keys, a map with integer keys and a list. Its
// TypeName deliberately differs from the class name, which shows that the version text is built
// from TypeName.
class SampleContainer : public BaseExternalSettingsContainer {
 public:
  std::string_view TypeName() const override { return "UpgradeMultiplierContainer"; }
  void ReadJson(const SettingsReader& reader) override {
    // The base class reads the version. Without this call the version would stay empty and
    // Version() would report N/A for every text.
    BaseExternalSettingsContainer::ReadJson(reader);
    reader.Member("Configs", ConfigsJson);
    reader.Member("Levels", LevelsJson);
    reader.Member("List", ListJson);
  }
  std::optional<std::map<std::string, SampleIdRecord>> ConfigsJson;
  std::optional<std::map<int, SampleRecord>> LevelsJson;
  std::optional<std::vector<SampleRecord>> ListJson;
};

// Inherits all the members and changes only the name, so the version text of two containers with
// the same content can be compared.
class WeaponSettingsContainer : public SampleContainer {
 public:
  std::string_view TypeName() const override { return "WeaponSettingsContainer"; }
};

// Parses and binds in one step, so a test that expects bad JSON values to throw can wrap just this
// call.
SampleRecord ReadSample(const std::string& text) { return ReadSettingsRecord<SampleRecord>(ParseSettingsText(text)); }

TEST(SettingsMemberTest, MissingOrNullMemberThrowsOnEveryRead) {
  // A null property must behave exactly like an absent one.
  for (const char* text : {R"({})", R"({"CardsCount": null})"}) {
    SCOPED_TRACE(text);
    const SampleRecord record = ReadSample(text);
    EXPECT_FALSE(record.CardsCountJson.has_value());
    // Reads twice because the first failure must not change the record in a way that lets the
    // second read succeed.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        record.CardsCount();
        FAIL() << "expected a missing member";
      } catch (const ExternalSettingsException& error) {
        EXPECT_STREQ("Member 'CardsCountJson' was not set for SampleRecord", error.what());
      }
    }
  }
  EXPECT_EQ(3, ReadSample(R"({"CardsCount": 3})").CardsCount());
}

TEST(SettingsMemberTest, ExceptionForms) {
  EXPECT_STREQ("plain", ExternalSettingsException("plain").what());
  // The two-argument form takes the id first and the parameter name second, while the message
  // prints them the other way round.
  EXPECT_STREQ("Parameter 'RankMin' not set to 'tank_1'", ExternalSettingsException("tank_1", "RankMin").what());
}

TEST(SettingsMemberTest, IdRecordWithoutIdThrowsInvalidIdFirst) {
  SampleIdRecord record = ReadSettingsRecord<SampleIdRecord>(ParseSettingsText("{}"));
  // The inner catch checks the text and throws again, so that the macro outside still sees the
  // exception and can check its type.
  EXPECT_THROW(
      {
        try {
          record.Gravity();
        } catch (const ExternalSettingsException& error) {
          EXPECT_STREQ("Invalid id", error.what());
          throw;
        }
      },
      ExternalSettingsException);
  // An id that was never set makes IsIdValid throw. It returns false only for an id that was set
  // but is empty, as below.
  EXPECT_THROW(record.IsIdValid(), ExternalSettingsException);

  record.SetId("");
  EXPECT_FALSE(record.IsIdValid());
  EXPECT_THROW(record.ValidateId(), ExternalSettingsException);

  // With a valid id the check moves on to the member, and the still missing gravity is now
  // reported together with the id.
  record.SetId("cannon");
  EXPECT_NO_THROW(record.ValidateId());
  try {
    record.Gravity();
    FAIL() << "expected a missing parameter";
  } catch (const ExternalSettingsException& error) {
    EXPECT_STREQ("Parameter 'Gravity' not set to 'cannon'", error.what());
  }
}

TEST(SettingsReaderTest, PropertyNamesMatchExactlyThenInAnyCase) {
  EXPECT_EQ(5, ReadSample(R"({"cardscount": 5})").CardsCount());
  EXPECT_EQ(6, ReadSample(R"({"CARDSCOUNT": 6})").CardsCount());
  // The exact name wins over a case variant, whatever their order.
  EXPECT_EQ(7, ReadSample(R"({"cardsCount": 1, "CardsCount": 7})").CardsCount());
  EXPECT_EQ(7, ReadSample(R"({"CardsCount": 7, "cardsCount": 1})").CardsCount());
  // A repeated property keeps the last value; unknown properties are ignored.
  EXPECT_EQ(9, ReadSample(R"({"CardsCount": 8, "CardsCount": 9, "Other": [1, 2]})").CardsCount());
}

// The json field is inserted into the text as it stands, so its quotes matter: "6" in quotes is a
// string of digits, and 4 without them is a number.
struct EnumCase {
  const char* json;
  std::optional<TankRarity> expected;  // nothing: the text fails
};

TEST(SettingsReaderTest, EnumerationsReadByNameOrNumber) {
  // Names match in any letter case, and digits work with or without quotes. An unknown name fails,
  // but an unknown number such as 42 is kept. The last case, 4294967296, is 2 to the power of 32;
  // cut down to 32 bits it would become 0 and pass for None, so it has to be rejected.
  const EnumCase cases[] = {
      {R"("Epic")", TankRarity::Epic}, {R"(4)", TankRarity::Epic},
      {R"("epic")", TankRarity::Epic}, {R"("SUPERRARE")", TankRarity::SuperRare},
      {R"("None")", TankRarity::None}, {R"(0)", TankRarity::None},
      {R"("6")", TankRarity::Mythic},  {R"(42)", static_cast<TankRarity>(42)},  // numbers need not name a member
      {R"("Unknown")", std::nullopt},  {R"("")", std::nullopt},
      {R"(4.5)", std::nullopt},        {R"(true)", std::nullopt},
      {R"(4294967296)", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    // For the case 4 this builds {"Rarity": 4}.
    const std::string text = std::string(R"({"Rarity": )") + c.json + "}";
    if (c.expected) {
      // Compares with the optional itself, so a member left empty counts as a mismatch too.
      EXPECT_EQ(*c.expected, ReadSample(text).RarityJson);
    } else {
      EXPECT_THROW(ReadSample(text), SettingsJsonException);
    }
  }
}

TEST(SettingsReaderTest, ValueKindsAcceptOnlyFittingJson) {
  const SampleRecord record = ReadSample(R"({"CardsCount": -2, "Value": 3, "Enabled": true, "Name": "x"})");
  EXPECT_EQ(-2, record.CardsCount());
  // A whole number is accepted for a float member, but the reverse fails: 1.5 is rejected for an
  // integer below.
  EXPECT_FLOAT_EQ(3.0f, *record.ValueJson);
  EXPECT_TRUE(*record.EnabledJson);
  EXPECT_EQ("x", *record.NameJson);
  EXPECT_FLOAT_EQ(0.25f, *ReadSample(R"({"Value": 0.25})").ValueJson);
  // A number is accepted for a string member and kept as its text. A quoted number for a numeric
  // member is not converted and fails.
  EXPECT_EQ("7", *ReadSample(R"({"Name": 7})").NameJson);

  // 3000000000 is a whole number but lies above 2147483647, the largest 32-bit int, so it is
  // rejected instead of wrapping to a negative value.
  for (const char* bad : {R"({"CardsCount": 1.5})", R"({"CardsCount": "3"})", R"({"CardsCount": 3000000000})",
                          R"({"Value": "1.5"})", R"({"Enabled": 1})", R"({"Name": [1]})", R"({"Name": {}})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(ReadSample(bad), SettingsJsonException);
  }
}

TEST(SettingsReaderTest, InvalidOrEmptyTexts) {
  // Broken JSON and a root that is not an object throw, whereas an empty, blank or null text gives
  // a null pointer. Callers therefore have two outcomes to handle besides a loaded container.
  EXPECT_THROW(DeserializeSettings<WeaponSettingsContainer>("{"), SettingsJsonException);
  EXPECT_THROW(DeserializeSettings<WeaponSettingsContainer>("[1, 2]"), SettingsJsonException);
  EXPECT_EQ(nullptr, DeserializeSettings<WeaponSettingsContainer>(""));
  EXPECT_EQ(nullptr, DeserializeSettings<WeaponSettingsContainer>("  \n"));
  EXPECT_EQ(nullptr, DeserializeSettings<WeaponSettingsContainer>("null"));
}

TEST(SettingsReaderTest, ErrorNamesThePathOfTheBadValue) {
  try {
    DeserializeSettings<WeaponSettingsContainer>(R"({"Levels": {"3": {"CardsCount": "many"}}})");
    FAIL() << "expected a mapping failure";
  } catch (const SettingsJsonException& error) {
    // Looks for the path only and leaves the rest of the message open. The path includes the map
    // key, so the bad entry can be found in a long table.
    EXPECT_NE(std::string(error.what()).find("Levels.3.CardsCount"), std::string::npos) << error.what();
  }
}


// Numbers outside their meaningful range fail the whole text with the value's path and the
// allowed range; non-finite numbers and too deep nesting fail too.
struct RangedRecord {
  std::optional<int> HealthJson;
  std::optional<float> PositionJson;
  std::optional<std::map<int, float>> SpeedsJson;
  std::optional<std::vector<int>> CountsJson;
  void ReadJson(const SettingsReader& reader) {
    reader.Member("Health", HealthJson, engine::AtLeast(1));
    reader.Member("Position", PositionJson, engine::kUnitInterval);
    // For a map or a list the range applies to each element and not to the table as a whole. The
    // keys of the map are not limited by it.
    reader.Member("Speeds", SpeedsJson, engine::kNonNegative);
    reader.Member("Counts", CountsJson, engine::kNonNegative);
  }
};

TEST(SettingsReaderTest, OutOfRangeValuesFailWithThePathAndTheAllowedRange) {
  struct Case {
    const char* text;
    const char* message;  // empty: the text reads
  };
  // A value of the right kind outside its range gets the "allowed" message, and a value of the
  // wrong kind gets the "Cannot read" one. 1e300 is valid JSON and fits a double, but it is far
  // beyond the largest float of about 3.4e38, so it counts as not finite.
  const Case cases[] = {
      {R"({"Health": 300, "Position": 0.5, "Speeds": {"1": 0, "2": 4.5}, "Counts": [0, 3]})", ""},
      {R"({"Health": 0})", "Settings value at 'Health' is 0, allowed 1 or more."},
      {R"({"Health": -5})", "Settings value at 'Health' is -5, allowed 1 or more."},
      {R"({"Position": 1.25})", "Settings value at 'Position' is 1.25, allowed from 0 to 1."},
      {R"({"Position": -0.1})", "Settings value at 'Position' is -0.1, allowed from 0 to 1."},
      {R"({"Speeds": {"1": 2, "7": -3}})", "Settings value at 'Speeds.7' is -3, allowed 0 or more."},
      {R"({"Counts": [1, -2]})", "Settings value at 'Counts[1]' is -2, allowed 0 or more."},
      {R"({"Position": 1e300})", "Cannot read settings value at 'Position': expected a finite number"},
      {R"({"Position": "half"})", "Cannot read settings value at 'Position': expected a number, found string."},
      {R"({"Health": [300]})", "Cannot read settings value at 'Health': expected an integer in range, found array."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)ReadSettingsRecord<RangedRecord>(ParseSettingsText(c.text));
      // Reached only when the text was read, which is right only for a case with an empty message.
      EXPECT_STREQ(c.message, "");
    } catch (const SettingsJsonException& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
      // Searching for an empty message always succeeds, so the line above cannot notice a good
      // text that failed. This check does.
      EXPECT_STRNE(c.message, "");
    }
  }
  // The container binds no "Counts" property, so the failure comes from the nesting alone, even in
  // a part of the text that would otherwise be ignored.
  const std::string deep = "{\"Counts\": " + std::string(5000, '[') + std::string(5000, ']') + "}";
  try {
    (void)DeserializeSettings<WeaponSettingsContainer>(deep);
    ADD_FAILURE() << "a text nested 5000 deep was read";
  } catch (const SettingsJsonException& error) {
    EXPECT_NE(std::string(error.what()).find("nested deeper than 64"), std::string::npos) << error.what();
  }
}

// Paired bounds fail when the lower one is greater, naming both paths; maps keyed by levels fail
// on a key outside its range, naming the key.
struct BoundedRecord {
  std::optional<int> MinPointsJson;
  std::optional<int> MaxPointsJson;
  std::optional<float> LowJson;
  std::optional<float> HighJson;
  std::optional<std::map<int, int>> ByLevelJson;
  std::optional<std::map<int, float>> RadiusByLevelJson;
  void ReadJson(const SettingsReader& reader) {
    reader.Member("MinPoints", MinPointsJson, engine::kNonNegative);
    reader.Member("MaxPoints", MaxPointsJson, engine::kNonNegative);
    // Has to follow both Member calls, because it compares the values already read. If it ran
    // first, both members would still be empty, and a pair that is not complete passes.
    reader.Ordered("MinPoints", MinPointsJson, "MaxPoints", MaxPointsJson);
    reader.Member("Low", LowJson);
    reader.Member("High", HighJson);
    reader.Ordered("Low", LowJson, "High", HighJson);
    // Only the keys are limited here, so a value of -3 under level 1 reads. The next line limits
    // the values with its first range and the keys with KeysIn.
    reader.Member("ByLevel", ByLevelJson, KeysIn{engine::AtLeast(1)});
    reader.Member("RadiusByLevel", RadiusByLevelJson, engine::kNonNegative, KeysIn{engine::kNonNegative});
  }
};

// Wraps the bounded records in a list so that the expected paths also show the position of the
// failing record.
struct BoundedList {
  std::optional<std::vector<BoundedRecord>> ItemsJson;
  void ReadJson(const SettingsReader& reader) { reader.Member("Items", ItemsJson); }
};

TEST(SettingsReaderTest, PairedBoundsAndLevelKeys) {
  struct Case {
    const char* text;
    const char* message;  // empty: the text reads
  };
  // In a pair, the upper bound found in the text becomes the limit of the lower one: 10 and 5 each
  // pass their own range, but together they give "10, allowed 5 or less". The error is placed at
  // the lower bound and also names the path of the upper. Equal bounds pass, and so does one bound
  // alone.
  const Case cases[] = {
      // Equal bounds, one bound alone, and keys in range read.
      {R"({"Items": [{"MinPoints": 5, "MaxPoints": 5, "Low": -2.5, "High": -2.5}]})", ""},
      {R"({"Items": [{"MinPoints": 50}, {"MaxPoints": 0}, {"High": -1}]})", ""},
      {R"({"Items": [{"ByLevel": {"1": -3, "10": 2}, "RadiusByLevel": {"0": 1.5}}]})", ""},
      {R"({"Items": [{}, {"MinPoints": 10, "MaxPoints": 5}]})",
       "Settings value at 'Items[1].MinPoints' is 10, allowed 5 or less (the value at 'Items[1].MaxPoints')."},
      {R"({"Items": [{"Low": 0.5, "High": -0.25}]})",
       "Settings value at 'Items[0].Low' is 0.5, allowed -0.25 or less (the value at 'Items[0].High')."},
      // The property's case does not matter; the message uses the record's names.
      {R"({"Items": [{"minpoints": 3, "MAXPOINTS": 2}]})",
       "Settings value at 'Items[0].MinPoints' is 3, allowed 2 or less (the value at 'Items[0].MaxPoints')."},
      {R"({"Items": [{"ByLevel": {"1": 4, "0": 4}}]})",
       "Settings key at 'Items[0].ByLevel.0' is 0, allowed 1 or more."},
      {R"({"Items": [{"RadiusByLevel": {"2": 1, "-1": 1}}]})",
       "Settings key at 'Items[0].RadiusByLevel.-1' is -1, allowed 0 or more."},
      {R"({"Items": [{"RadiusByLevel": {"3": -1}}]})",
       "Settings value at 'Items[0].RadiusByLevel.3' is -1, allowed 0 or more."},
      {R"({"Items": [{"ByLevel": {"first": 1}}]})",
       "Cannot read settings value at 'Items[0].ByLevel.first': the key 'first' is not a decimal integer."},
      {R"({"Items": [{"ByLevel": {"1.5": 1}}]})",
       "Cannot read settings value at 'Items[0].ByLevel.1.5': the key '1.5' is not a decimal integer."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      (void)ReadSettingsRecord<BoundedList>(ParseSettingsText(c.text));
      EXPECT_STREQ(c.message, "");
    } catch (const SettingsJsonException& error) {
      // Compares the whole message, unlike the range test above. A case with an empty message
      // fails here as well if its text throws.
      EXPECT_STREQ(c.message, error.what());
    }
  }
}

TEST(SettingsReaderTest, MapsAndLists) {
  // The keys are given out of order, one record is empty and one list entry is null, to show what
  // happens to order and gaps.
  const auto container = DeserializeSettings<WeaponSettingsContainer>(R"({
    "Configs": {"b": {"Gravity": 2}, "a": {}},
    "Levels": {"10": {"CardsCount": 10}, "2": {"CardsCount": 2}, "-1": {"CardsCount": -1}},
    "List": [{"CardsCount": 3}, null, {"CardsCount": 1}]
  })");
  ASSERT_NE(nullptr, container);
  ASSERT_EQ(2u, container->ConfigsJson->size());
  EXPECT_FLOAT_EQ(2.0f, *container->ConfigsJson->at("b").GravityJson);
  // Reading a map does not hand the key to the record as its id, so the id stays unset until
  // something calls SetId.
  EXPECT_FALSE(container->ConfigsJson->at("a").IdField().has_value());

  const auto& levels = *container->LevelsJson;
  // With three entries, the first, the second and the last give the complete order. Integer keys
  // sort as numbers, so 2 comes before 10; sorted as text, "10" would come before "2".
  EXPECT_EQ((std::vector<int>{-1, 2, 10}),
            (std::vector<int>{levels.begin()->first, std::next(levels.begin())->first, levels.rbegin()->first}));
  EXPECT_EQ(10, levels.at(10).CardsCount());

  const auto& list = *container->ListJson;
  ASSERT_EQ(3u, list.size());
  EXPECT_EQ(3, list[0].CardsCount());
  EXPECT_THROW(list[1].CardsCount(), ExternalSettingsException);  // a null entry is an empty record
  EXPECT_EQ(1, list[2].CardsCount());

  // A map needs a JSON object and a list needs an array, and neither stands in for the other. A
  // list entry that is a number fails, although a null entry was accepted above.
  for (const char* bad : {R"({"Levels": {"one": {}}})", R"({"Levels": {"1.5": {}}})", R"({"Levels": []})",
                          R"({"List": {}})", R"({"List": [1]})"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(DeserializeSettings<WeaponSettingsContainer>(bad), SettingsJsonException);
  }
}

TEST(BaseExternalSettingsContainerTest, VersionText) {
  // The name comes from TypeName with "Container" dropped and the words joined by underscores in
  // lower case, so UpgradeMultiplierContainer becomes upgrade_multiplier. A missing version shows
  // as N/A in the text, while VersionJson stays empty.
  const auto noVersion = DeserializeSettings<SampleContainer>("{}");
  EXPECT_FALSE(noVersion->VersionJson().has_value());
  EXPECT_EQ("upgrade_multiplier : N/A", noVersion->Version());

  // The version may be a number or a string and is printed as text in both cases.
  const auto numbered = DeserializeSettings<WeaponSettingsContainer>(R"({"version": 7})");
  EXPECT_EQ("weapon_settings : 7", numbered->Version());
  EXPECT_EQ("weapon_settings : 1.2", DeserializeSettings<WeaponSettingsContainer>(R"({"VERSION": "1.2"})")->Version());

  auto overridden = DeserializeSettings<WeaponSettingsContainer>(R"({"version": "a"})");
  // The override replaces the version that was read, "a", and not just its printed form.
  overridden->OverrideVersion("b");
  EXPECT_EQ("b", overridden->VersionJson());
}

}  // namespace
}  // namespace quillmoor::settings
