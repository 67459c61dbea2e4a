/*
 * Checks enum lookup, listing and parsing against the names that QM_ENUM_NAMES records. Entries
 * keep the order given to the macro, while the value list is sorted. Text that cannot be parsed
 * gives an empty optional, not an exception.
 */
#include "engine/core/type_enum.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quillmoor::enumtest {

// Tutorial is 3 but stands last, so declaration order and value order differ and the tests can
// tell them apart.
enum class LevelType { None = 0, Common = 1, Campaign = 5, Competition = 6, Tutorial = 3 };
QM_ENUM_NAMES(LevelType, None, Common, Campaign, Competition, Tutorial);

enum class Flags : std::uint8_t { None = 0, Google = 1, Amazon = 2, Huawei = 4, All = 7 };
QM_ENUM_NAMES(Flags, None, Google, Amazon, Huawei, All);

struct Holder {
  enum Kind { Small = -1, Big = 2 };
};

}  // namespace quillmoor::enumtest

// Kind sits inside a struct, so its names are recorded from global scope with the full path.
QM_ENUM_NAMES(quillmoor::enumtest::Holder::Kind, Small, Big);

namespace quillmoor::engine {
namespace {

using enumtest::Flags;
using enumtest::Holder;
using enumtest::LevelType;

TEST(TypeEnumTest, NamesAndValues) {
  EXPECT_EQ(EnumEntries<LevelType>().size(), 5u);
  EXPECT_EQ(EnumEntries<LevelType>()[2].name, "Campaign");
  EXPECT_EQ(EnumToString(LevelType::Competition), "Competition");
  // With no name for 42, the text falls back to the number.
  EXPECT_EQ(EnumToString(static_cast<LevelType>(42)), "42");
  EXPECT_FALSE(EnumName(static_cast<LevelType>(42)).has_value());
  EXPECT_TRUE(EnumIsDefined(LevelType::Tutorial));
  EXPECT_FALSE(EnumIsDefined(static_cast<LevelType>(2)));
  EXPECT_EQ(EnumValues<LevelType>(), (std::vector<LevelType>{LevelType::None, LevelType::Common, LevelType::Tutorial,
                                                             LevelType::Campaign, LevelType::Competition}));
  // Ordered by unsigned magnitude: a negative value comes last.
  EXPECT_EQ(EnumValues<Holder::Kind>(), (std::vector<Holder::Kind>{Holder::Big, Holder::Small}));
  EXPECT_EQ(EnumToString(Holder::Small), "Small");
}

TEST(TypeEnumTest, Parsing) {
  struct Case {
    std::string text;
    bool ignore_case;
    std::optional<LevelType> expected;
  };
  // Blanks around the text are dropped, case matters unless told otherwise, and a signed number is
  // taken even when no enumerator has it. 99999999999 does not fit the enum's int, so it is
  // refused.
  const std::vector<Case> cases = {
      {"Campaign", false, LevelType::Campaign},
      {"  Campaign ", false, LevelType::Campaign},
      {"campaign", false, std::nullopt},
      {"campaign", true, LevelType::Campaign},
      {"CAMPAIGN", true, LevelType::Campaign},
      {"5", false, LevelType::Campaign},
      {"+6", false, LevelType::Competition},
      {"42", false, static_cast<LevelType>(42)},
      {"-3", false, static_cast<LevelType>(-3)},
      {"1x", false, std::nullopt},
      {"99999999999", false, std::nullopt},
      {"", false, std::nullopt},
      {"   ", false, std::nullopt},
      {"Unknown", true, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(EnumTryParse<LevelType>(c.text, c.ignore_case), c.expected) << c.text;

  // Names joined by commas are combined as bits: Google 1 and Huawei 4 give 5.
  EXPECT_EQ(EnumTryParse<Flags>("Google, Huawei"), static_cast<Flags>(5));
  EXPECT_EQ(EnumTryParse<Flags>("Google,Nope"), std::nullopt);
  // The underlying type is an unsigned byte, so numbers outside 0 to 255 are refused on either
  // side.
  EXPECT_EQ(EnumTryParse<Flags>("-1"), std::nullopt);
  EXPECT_EQ(EnumTryParse<Flags>("256"), std::nullopt);
  EXPECT_EQ(EnumTryParse<Holder::Kind>("small", true), Holder::Small);
}

}  // namespace
}  // namespace quillmoor::engine
