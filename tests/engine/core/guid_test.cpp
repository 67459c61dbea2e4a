/*
 * Checks GUIDs mostly through their text: whatever accepted spelling goes in, one layout comes
 * out, 36 characters with dashes and lower-case digits. Fresh values feed the format test and the
 * round trip, fixed ones the list of spellings.
 */
#include "engine/core/guid.h"

#include <gtest/gtest.h>

#include <set>
#include <stdexcept>

namespace quillmoor::engine {
namespace {

TEST(GuidTest, NewGuidsAreDistinctVersionFourAndLowerCase) {
  std::set<Guid> seen;
  for (int i = 0; i < 1000; ++i) {
    const Guid guid = Guid::NewGuid();
    EXPECT_TRUE(seen.insert(guid).second);
    const std::string text = guid.ToString();
    ASSERT_EQ(text.size(), 36u);
    // Index 14 opens the third group: eight digits, a dash, four digits and a dash come before it.
    EXPECT_EQ(text[14], '4');
    EXPECT_NE(text.find_first_of("89ab", 19), std::string::npos);
    EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos);
  }
}

TEST(GuidTest, ParseAcceptsCommonFormsAndRoundTrips) {
  const Guid guid = Guid::NewGuid();
  EXPECT_EQ(Guid::Parse(guid.ToString()), guid);
  // Upper case, missing dashes, braces and surrounding blanks are variations on one value, so a
  // single expected text serves them.
  const char* forms[] = {"0123abcd-4567-89ef-0123-456789abcdef", "0123ABCD-4567-89EF-0123-456789ABCDEF",
                         "0123abcd456789ef0123456789abcdef", "{0123abcd-4567-89ef-0123-456789abcdef}",
                         "  0123abcd-4567-89ef-0123-456789abcdef "};
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    EXPECT_EQ(Guid::Parse(form).ToString(), "0123abcd-4567-89ef-0123-456789abcdef");
  }
}

TEST(GuidTest, ParseRejectsMalformedText) {
  // In order: no text, one digit short, a letter beyond f, an underscore where a dash belongs, one
  // digit too many.
  const char* bad[] = {"", "0123abcd-4567-89ef-0123-456789abcde", "0123abcd-4567-89ef-0123-456789abcdeg",
                       "0123abcd_4567-89ef-0123-456789abcdef", "0123abcd-4567-89ef-0123-456789abcdef0"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Guid::TryParse(text).has_value());
    EXPECT_THROW(Guid::Parse(text), std::invalid_argument);
  }
}

TEST(GuidTest, EmptyIsAllZero) {
  EXPECT_TRUE(Guid::Empty().IsEmpty());
  EXPECT_EQ(Guid::Empty().ToString(), "00000000-0000-0000-0000-000000000000");
  EXPECT_FALSE(Guid::NewGuid().IsEmpty());
}

}  // namespace
}  // namespace quillmoor::engine
