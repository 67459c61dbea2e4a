/*
 * Checks a dictionary that keeps two views of its data: the list of pairs as loaded and the lookup
 * by key. The first test loads JSON with a repeated key, the second changes the dictionary through
 * its methods, and both compare the two views.
 */
#include "foundation/utils/serializable_dictionary.h"

#include <gtest/gtest.h>

#include <string>

namespace quillmoor::foundation {
namespace {

TEST(SerializableDictionaryTest, RepeatedKeyIsSkippedAndLaterItemsStillLoad) {
  auto dictionary = nlohmann::json::parse(R"([{"key": 1, "value": "a"}, {"key": 2, "value": "b"},
                                               {"key": 1, "value": "c"}, {"key": 3, "value": "d"}])")
                        .get<SerializableDictionary<int, std::string>>();
  EXPECT_TRUE(dictionary.ContainsDuplicates());
  // The first "a" wins for key 1, and the list below still holds all four pairs, so the repeated
  // one is not lost.
  EXPECT_EQ(dictionary.Count(), 3u);
  EXPECT_EQ(dictionary[1], "a");
  EXPECT_EQ(dictionary[3], "d");
  EXPECT_EQ(dictionary.List().size(), 4u);
  // Returns the number of repeated entries: four pairs less three distinct keys is 1.
  EXPECT_EQ(dictionary.OnAfterDeserialize("test.json: colours"), 1u);
  // Reading an absent key throws; it does not insert a default as std::map would.
  EXPECT_THROW(dictionary[9], std::out_of_range);
}

TEST(SerializableDictionaryTest, AddIsVisibleAtOnceAndARepeatedAddChangesNothing) {
  SerializableDictionary<std::string, int> dictionary;
  dictionary.Add("x", 1);
  int value = 0;
  EXPECT_TRUE(dictionary.TryGetValue("x", value));
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(dictionary.ContainsKey("x"));
  EXPECT_THROW(dictionary.Add("x", 2), std::invalid_argument);
  EXPECT_EQ(dictionary.List().size(), 1u);
  EXPECT_FALSE(dictionary.ContainsDuplicates());
  dictionary.Clear();
  // Running the load step after Clear shows that no leftover pair brings "x" back.
  dictionary.OnAfterDeserialize();
  EXPECT_EQ(dictionary.Count(), 0u);
}

}  // namespace
}  // namespace quillmoor::foundation
