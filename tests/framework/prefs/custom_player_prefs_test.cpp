/*
 * Checks how CustomPlayerPrefs turns typed values into the integers, floats and texts of a
 * preferences store and reads them back, with a default for entries that are missing, of another
 * kind or damaged. Booleans become integers; doubles, dates, enumerations and objects become
 * texts. Writes stay in memory until a flagged write, a delete or Save flushes the store, which
 * the tests see by opening a second store on the same directory. The store pointer and the date
 * source are global, so the fixture sets them before each test and takes them away afterwards.
 */
#include "framework/prefs/custom_player_prefs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <locale>
#include <map>
#include <memory>

#include "engine/storage/preferences_store.h"
#include "support/log_capture.h"

namespace quillmoor::framework {
namespace {

namespace fs = std::filesystem;

// Epic is 5, not 2, so a mix-up between number and position shows. By itself an enumeration is
// saved by name, inside an object by number.
enum class Rarity { Common = 0, Rare = 1, Epic = 5 };
QM_ENUM_NAMES(Rarity, Common, Rare, Epic);

// Has no name table, so it is saved as a number. The 8-bit base limits it to -128..127, which the
// damaged-value test uses.
enum class Unnamed : std::int8_t { A = 0, B = 1 };

struct Loadout {
  int id = 0;
  std::string name;
  float weight = 0;
  double ratio = 0;
  bool active = false;
  Rarity rarity = Rarity::Common;
  engine::DateTime bought;
  std::optional<int> slot;
  std::vector<int> upgrades;
  std::map<int, std::string> skins;
};
// The order of this list is the order of the fields in the saved text, which the JSON test
// compares character by character.
QM_JSON_OBJECT(Loadout, id, name, weight, ratio, active, rarity, bought, slot, upgrades, skins)

struct Renamed {
  int level = 0;
  std::shared_ptr<Loadout> loadout;
};
// Gives the fields JSON names that differ from the members, "Level" for level. The parameter has
// no name: only its type counts, to pick the overload.
inline auto QmJsonFields(const Renamed*) {
  return std::make_tuple(JsonField("Level", &Renamed::level), JsonField("Loadout", &Renamed::loadout));
}

// Each test writes through the typed front into a store on its own file; a second store opened
// on the same file shows what reached the disk.
class CustomPlayerPrefsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep parallel runs apart. The directory is cleared first in case an
    // earlier run left one under the same name.
    dir_ = fs::temp_directory_path() / ("qm_cpp_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    ASSERT_TRUE(store_.Open(dir_));
    // The prefs get only a pointer; the fixture owns the store and must withdraw the pointer
    // before closing it.
    CustomPlayerPrefs::SetStore(&store_);
    // Fixes the clock and a zone of UTC+2, so that local dates do not depend on the machine.
    source_ = std::make_shared<engine::ManualDateSource>(engine::DateTime(2024, 5, 1, engine::DateTimeKind::Utc),
                                                         engine::TimeSpan(2, 0, 0));
    engine::SetDateSource(source_);
  }
  void TearDown() override {
    engine::SetDateSource(nullptr);
    CustomPlayerPrefs::SetStore(nullptr);
    store_.Close();
    fs::remove_all(dir_);
  }
  // What the file holds now.
  std::unique_ptr<engine::PreferencesStore> OnDisk() {
    // A new store on each call reads the files, not store_'s memory, so writes that have not been
    // flushed are missing from it.
    auto disk = std::make_unique<engine::PreferencesStore>();
    EXPECT_TRUE(disk->Open(dir_));
    return disk;
  }

  fs::path dir_;
  engine::PreferencesStore store_;
  std::shared_ptr<engine::ManualDateSource> source_;
};

TEST_F(CustomPlayerPrefsTest, BooleansAreTheIntegersOneAndZero) {
  CustomPlayerPrefs::SetBool("b", true);
  EXPECT_EQ(CustomPlayerPrefs::GetInt("b"), 1);
  EXPECT_TRUE(CustomPlayerPrefs::GetBool("b"));
  CustomPlayerPrefs::SetBool("b", false);
  EXPECT_EQ(CustomPlayerPrefs::GetInt("b"), 0);
  CustomPlayerPrefs::SetInt("two", 2);
  // Only 1 reads as true. The key holds an integer, so the default of true below is not used
  // either.
  EXPECT_FALSE(CustomPlayerPrefs::GetBool("two"));
  EXPECT_FALSE(CustomPlayerPrefs::GetBool("two", true));
  EXPECT_TRUE(CustomPlayerPrefs::GetBool("missing", true));
  EXPECT_FALSE(CustomPlayerPrefs::GetBool("missing"));
  // A text under the key is a kind mismatch: the default is handed back.
  CustomPlayerPrefs::SetString("text", "1");
  EXPECT_TRUE(CustomPlayerPrefs::GetBool("text", true));
  EXPECT_EQ(CustomPlayerPrefs::GetInt("text", 7), 7);
}

TEST_F(CustomPlayerPrefsTest, NumbersAndTexts) {
  CustomPlayerPrefs::SetInt("i", std::numeric_limits<int>::min());
  CustomPlayerPrefs::SetFloat("f", 0.1f);
  CustomPlayerPrefs::SetString("s", "x");
  EXPECT_EQ(CustomPlayerPrefs::GetInt("i"), std::numeric_limits<int>::min());
  // An exact comparison: the float must come back without any rounding.
  EXPECT_EQ(CustomPlayerPrefs::GetFloat("f"), 0.1f);
  EXPECT_EQ(CustomPlayerPrefs::GetString("s"), "x");
  EXPECT_EQ(CustomPlayerPrefs::GetInt("none"), 0);
  EXPECT_EQ(CustomPlayerPrefs::GetFloat("none", 2.5f), 2.5f);
  EXPECT_EQ(CustomPlayerPrefs::GetString("none"), "");
  EXPECT_EQ(CustomPlayerPrefs::GetString("none", "d"), "d");
}

TEST_F(CustomPlayerPrefsTest, DoublesAreSeventeenDigitTexts) {
  struct Case {
    double value;
    const char* text;
  };
  // Seventeen significant digits are enough to restore any finite double exactly, and trailing
  // zeros are dropped, so 1.0 is "1". 1e17 would need 18 digits and goes to exponent form; so does
  // 1e-5, with at least two exponent digits.
  for (const Case& c : {Case{0.1, "0.10000000000000001"}, Case{1.0, "1"}, Case{-2.5, "-2.5"}, Case{1e17, "1E+17"},
                        Case{1e-5, "1.0000000000000001E-05"}, Case{0.0, "0"}}) {
    CustomPlayerPrefs::SetDouble("d", c.value);
    EXPECT_EQ(CustomPlayerPrefs::GetString("d"), c.text);
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), c.value) << c.text;
  }
  // The largest and the smallest positive double, a fraction without an end and infinity. Infinity
  // survives although the text "inf" is refused below, so it is written in another spelling.
  for (double value : {std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), -1.0 / 3.0,
                       std::numeric_limits<double>::infinity()}) {
    CustomPlayerPrefs::SetDouble("d", value);
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), value);
  }
  CustomPlayerPrefs::SetDouble("nan", std::nan(""));
  // NaN is not equal to itself, so an ordinary comparison would fail.
  EXPECT_TRUE(std::isnan(CustomPlayerPrefs::GetDouble("nan")));
  // Unreadable or empty text is not an error: the default comes back.
  for (const char* bad : {"", "abc", "1,5", "1.5x", "inf", "0x10"}) {
    // The whole text has to be a decimal number: "1.5x" is not read as 1.5, a comma is no decimal
    // point and hexadecimal is not accepted.
    CustomPlayerPrefs::SetString("d", bad);
    EXPECT_EQ(CustomPlayerPrefs::GetDouble("d", 4.0), 4.0) << bad;
  }
  // Spaces around the number and a leading plus are allowed.
  CustomPlayerPrefs::SetString("d", " +2.5 ");
  EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), 2.5);
}

TEST_F(CustomPlayerPrefsTest, DoubleTextsIgnoreTheProcessLocale) {
  // A locale with a decimal comma, for the C++ streams and (when installed) the C library.
  struct CommaPoint : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
  };
  // The locale takes over the facet and deletes it. A locale built this way has no name, so making
  // it global leaves the C library's locale alone; that one is switched separately below.
  const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  // Copied into a string because a later setlocale call may overwrite the text behind the pointer.
  const std::string previousC = std::setlocale(LC_NUMERIC, nullptr);
  // Null means that the locale is not installed, and nothing was switched.
  const bool haveComma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
  CustomPlayerPrefs::SetDouble("d", 1.25);
  EXPECT_EQ(CustomPlayerPrefs::GetString("d"), "1.25");
  EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), 1.25);
  std::setlocale(LC_NUMERIC, previousC.c_str());
  std::locale::global(previous);
  // Read again with the old locales back: a text written under a decimal comma does not depend on
  // the locale that reads it.
  EXPECT_EQ(CustomPlayerPrefs::GetDouble("d"), 1.25);
  if (!haveComma) GTEST_LOG_(INFO) << "de_DE.UTF-8 is not installed; only the C++ locale was switched";
}

TEST_F(CustomPlayerPrefsTest, DatesAreTheirBinaryFormAsText) {
  const engine::DateTime utc(2024, 5, 6, 7, 8, 9, engine::DateTimeKind::Utc);
  CustomPlayerPrefs::SetDateTime("utc", utc);
  EXPECT_EQ(CustomPlayerPrefs::GetString("utc"), std::to_string(utc.ToBinary()));
  // The kind is part of the number: a UTC date gives a positive one, a local date a negative one,
  // hence the leading minus below.
  EXPECT_GT(std::stoll(CustomPlayerPrefs::GetString("utc")), 0);
  const engine::DateTime local = utc.ToLocalTime();
  CustomPlayerPrefs::SetDateTime("local", local);
  EXPECT_EQ(CustomPlayerPrefs::GetString("local").front(), '-');

  const engine::DateTime readUtc = CustomPlayerPrefs::GetDateTime("utc");
  EXPECT_EQ(readUtc, utc);
  EXPECT_EQ(readUtc.Kind(), engine::DateTimeKind::Utc);
  // The local date comes back as the same instant in the zone current when it is read.
  source_->SetUtcOffset(engine::TimeSpan(-4, 0, 0));
  const engine::DateTime readLocal = CustomPlayerPrefs::GetDateTime("local");
  EXPECT_EQ(readLocal.Kind(), engine::DateTimeKind::Local);
  EXPECT_EQ(readLocal.ToUniversalTime(), utc);
  // The expected date has no kind given and still compares equal, so equality does not cover the
  // kind; that is why Kind() is checked on its own.
  EXPECT_EQ(readLocal, engine::DateTime(2024, 5, 6, 3, 8, 9));
}

// A corrupt saved date reads as the caller's default, with a warning naming the key.
TEST_F(CustomPlayerPrefsTest, DateDefaultsAndCorruptTexts) {
  const engine::DateTime fallback(2020, 1, 1);
  EXPECT_EQ(CustomPlayerPrefs::GetDateTime("missing"), CustomPlayerPrefs::DEFAULT_DATE_TIME);
  CustomPlayerPrefs::SetString("empty", "");
  // An empty text is treated like a missing date, without being one of the corrupt texts below.
  EXPECT_EQ(CustomPlayerPrefs::GetDateTime("empty", fallback), fallback);
  // The long row of nines does not fit 64 bits. The last text is a readable number, but one tick
  // past the latest date.
  for (const std::string& bad : std::vector<std::string>{"12a", "1.5", "99999999999999999999", "-", " ",
                                                         std::to_string(engine::DateTime::kMaxTicks + 1)}) {
    // Made anew for each text, so the count of one warning belongs to this text alone.
    testing::LogCapture log;
    CustomPlayerPrefs::SetString("last_battle", bad);
    engine::DateTime read;
    EXPECT_NO_THROW(read = CustomPlayerPrefs::GetDateTime("last_battle", fallback)) << bad;
    EXPECT_EQ(read, fallback) << bad;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << bad;
    EXPECT_TRUE(log.Contains("'last_battle'")) << bad;
  }
}

TEST_F(CustomPlayerPrefsTest, EnumerationsByName) {
  CustomPlayerPrefs::SetEnumValue("r", Rarity::Epic);
  EXPECT_EQ(CustomPlayerPrefs::GetString("r"), "Epic");
  EXPECT_EQ(CustomPlayerPrefs::GetEnumValue<Rarity>("r"), Rarity::Epic);
  // 3 has no name in the table, so the number itself is saved and read back.
  CustomPlayerPrefs::SetEnumValue("r", static_cast<Rarity>(3));
  EXPECT_EQ(CustomPlayerPrefs::GetString("r"), "3");
  EXPECT_EQ(CustomPlayerPrefs::GetEnumValue<Rarity>("r"), static_cast<Rarity>(3));
  // Without a default the result is the value 0, which is Common here.
  EXPECT_EQ(CustomPlayerPrefs::GetEnumValue<Rarity>("missing"), Rarity::Common);
  EXPECT_EQ(CustomPlayerPrefs::GetEnumValue("missing", Rarity::Rare), Rarity::Rare);
  CustomPlayerPrefs::SetEnumValue("u", Unnamed::B);
  EXPECT_EQ(CustomPlayerPrefs::GetString("u"), "1");
  EXPECT_EQ(CustomPlayerPrefs::GetEnumValue<Unnamed>("u"), Unnamed::B);
}

TEST_F(CustomPlayerPrefsTest, ObjectsAsJson) {
  Loadout loadout;
  loadout.id = 4;
  loadout.name = "heavy \"one\"";
  loadout.weight = 1.0f;
  loadout.ratio = 0.1;
  loadout.active = true;
  loadout.rarity = Rarity::Epic;
  loadout.bought = engine::DateTime(2024, 1, 2, 3, 4, 5, engine::DateTimeKind::Utc);
  loadout.upgrades = {3, 1};
  loadout.skins = {{2, "b"}, {1, "a"}};
  CustomPlayerPrefs::SetObjectValue("o", loadout);
  // Inside an object, ratio is the short 0.1 and not seventeen digits, weight keeps its ".0",
  // rarity is the number 5 and an empty optional is null. The map's integer keys become texts, in
  // the map's sorted order and not the order they were given in.
  EXPECT_EQ(CustomPlayerPrefs::GetString("o"),
            R"({"id":4,"name":"heavy \"one\"","weight":1.0,"ratio":0.1,"active":true,"rarity":5,)"
            R"("bought":"2024-01-02T03:04:05Z","slot":null,"upgrades":[3,1],"skins":{"1":"a","2":"b"}})");
  const Loadout back = CustomPlayerPrefs::GetObjectValue<Loadout>("o");
  EXPECT_EQ(back.id, 4);
  EXPECT_EQ(back.name, loadout.name);
  EXPECT_EQ(back.rarity, Rarity::Epic);
  EXPECT_EQ(back.bought, loadout.bought);
  EXPECT_EQ(back.bought.Kind(), engine::DateTimeKind::Utc);
  EXPECT_FALSE(back.slot);
  EXPECT_EQ(back.upgrades, loadout.upgrades);
  EXPECT_EQ(back.skins, loadout.skins);

  Renamed renamed;
  renamed.level = 2;
  renamed.loadout = std::make_shared<Loadout>(loadout);
  CustomPlayerPrefs::SetObjectValue("n", renamed);
  // The first 21 characters end just after the colon of "Loadout", which shows the renamed fields
  // without repeating the nested object.
  EXPECT_EQ(CustomPlayerPrefs::GetString("n").substr(0, 21), R"({"Level":2,"Loadout":)");
  EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<Renamed>("n").loadout->name, loadout.name);
}

TEST_F(CustomPlayerPrefsTest, ObjectReadsMatchNamesInAnyCaseAndFallBackLeniently) {
  // "ID" fills id, the unknown field is ignored, and rarity is accepted as a name although objects
  // are written with its number. With both "Name" and "name" present, the value under "name" is
  // the one kept.
  CustomPlayerPrefs::SetString("o", R"({"ID":7,"Name":"x","unknown":[1,2],"name":"exact","rarity":"Rare"})");
  const Loadout matched = CustomPlayerPrefs::GetObjectValue<Loadout>("o");
  EXPECT_EQ(matched.id, 7);
  EXPECT_EQ(matched.name, "exact");
  EXPECT_EQ(matched.rarity, Rarity::Rare);
  // The mapper refuses a fractional id; the lenient second read keeps what it can.
  CustomPlayerPrefs::SetString("o", R"({"id":1.5,"name":"kept"})");
  const Loadout lenient = CustomPlayerPrefs::GetObjectValue<Loadout>("o");
  // 1.5 does not fit an int, so id alone keeps its default of 0 and the rest of the object is
  // still read.
  EXPECT_EQ(lenient.id, 0);
  EXPECT_EQ(lenient.name, "kept");
}

// A saved value no reader can read starts from the caller's default: its text is kept under a
// side key and a warning names the key. One damaged value never stops the game.
TEST_F(CustomPlayerPrefsTest, UnreadableValuesReadAsDefaultsAndAreKeptAside) {
  struct Case {
    const char* text;
    // The read is part of the row because the type asked for differs: the same kind of text can be
    // fine for one type and damage for another.
    std::function<bool()> readsDefault;
  };
  Loadout fallback;
  // 42 tells the caller's default apart from a newly made Loadout, whose id is 0.
  fallback.id = 42;
  // Covers broken JSON, JSON of the wrong shape, elements of the wrong type and enumeration texts.
  // "epic" fails because names are matched with their case, and "300" because it exceeds 127; cut
  // to 8 bits it would pass as 44.
  const Case cases[] = {
      {"{not json", [&] { return CustomPlayerPrefs::GetObjectValue("v", fallback).id == 42; }},
      {"[1]", [&] { return CustomPlayerPrefs::GetObjectValue("v", fallback).id == 42; }},
      {R"({"a":)", [] { return CustomPlayerPrefs::GetObjectValue<std::map<std::string, bool>>("v").empty(); }},
      {R"({"a":"yes"})", [] { return CustomPlayerPrefs::GetObjectValue<std::map<std::string, bool>>("v").empty(); }},
      {R"([1,"two"])", [] { return CustomPlayerPrefs::GetObjectValue<std::vector<int>>("v", {7}) == std::vector{7}; }},
      {"epic", [] { return CustomPlayerPrefs::GetEnumValue("v", Rarity::Rare) == Rarity::Rare; }},
      {"300", [] { return CustomPlayerPrefs::GetEnumValue("v", Unnamed::B) == Unnamed::B; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    testing::LogCapture log;
    // Removes the copy the previous row left, so that the text found below must come from this
    // row.
    CustomPlayerPrefs::DeleteKey(CustomPlayerPrefs::BrokenValueKey("v"));
    CustomPlayerPrefs::SetString("v", c.text);
    // The read itself puts the damaged text aside, so it has to run before the side key is looked
    // at.
    EXPECT_TRUE(c.readsDefault());
    EXPECT_EQ(CustomPlayerPrefs::GetString("v.broken"), c.text);
    EXPECT_TRUE(log.Contains("'v' cannot be read"));
    EXPECT_TRUE(log.Contains("'v.broken'"));
  }
  // The side copy can be flushed like other values; what reaches the disk is the text of the last
  // row.
  CustomPlayerPrefs::Save();
  EXPECT_EQ(OnDisk()->GetString("v.broken"), "300");
}

TEST_F(CustomPlayerPrefsTest, EmptyObjectsAreTheEmptyText) {
  // A null pointer still writes its key, with an empty text. Reading that text gives the caller's
  // default, here the very same pointer.
  CustomPlayerPrefs::SetObjectValue("p", std::shared_ptr<Loadout>());
  EXPECT_TRUE(CustomPlayerPrefs::HasKey("p"));
  EXPECT_EQ(CustomPlayerPrefs::GetString("p"), "");
  auto fallback = std::make_shared<Loadout>();
  fallback->id = 9;
  EXPECT_EQ(CustomPlayerPrefs::GetObjectValue("p", fallback), fallback);
  EXPECT_EQ(CustomPlayerPrefs::GetObjectValue<Loadout>("missing").id, 0);
}

TEST_F(CustomPlayerPrefsTest, OnlyFlaggedWritesAndDeletesFlush) {
  CustomPlayerPrefs::SetInt("a", 1);
  CustomPlayerPrefs::SetBool("b", true);
  CustomPlayerPrefs::SetDouble("c", 1.5);
  CustomPlayerPrefs::SetDateTime("d", engine::DateTime(5));
  CustomPlayerPrefs::SetEnumValue("e", Rarity::Rare);
  CustomPlayerPrefs::SetObjectValue("f", Loadout{});
  // Six writes without the flag, and none has reached the disk.
  EXPECT_EQ(OnDisk()->Count(), 0u);

  // The flag flushes the whole store, not just this key: the six waiting values and this one make
  // 7.
  CustomPlayerPrefs::SetString("g", "now", true);
  auto disk = OnDisk();
  EXPECT_EQ(disk->Count(), 7u);
  EXPECT_EQ(disk->GetString("g"), "now");

  CustomPlayerPrefs::SetInt("a", 2);
  // A delete flushes without being asked, and the waiting change of "a" to 2 goes to the disk with
  // it.
  CustomPlayerPrefs::DeleteKey("g");
  disk = OnDisk();
  EXPECT_FALSE(disk->HasKey("g"));
  EXPECT_EQ(disk->GetInt("a"), 2);

  CustomPlayerPrefs::SetInt("h", 1);
  CustomPlayerPrefs::Save();
  EXPECT_TRUE(OnDisk()->HasKey("h"));
  // Clears memory and disk in one step; no Save follows before the empty file is checked.
  CustomPlayerPrefs::DeleteAll();
  EXPECT_FALSE(CustomPlayerPrefs::HasKey("a"));
  EXPECT_EQ(OnDisk()->Count(), 0u);
}

}  // namespace
}  // namespace quillmoor::framework
