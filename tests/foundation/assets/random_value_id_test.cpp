/*
 * Checks the random choice of a key from a string-keyed storage, with and without one key
 * excluded.
 */
#include <gtest/gtest.h>

#include "foundation/assets/concrete_registries.h"

namespace quillmoor::foundation {
namespace {

// Goes through FromJson, so duplicate keys stay separate entries; every entry gets the same link
// because only the keys matter here.
ReferencesStorageString StorageOf(const std::vector<std::string>& keys) {
  nlohmann::json references = nlohmann::json::array();
  for (const auto& key : keys) references.push_back({{"key", key}, {"link", "0123456789abcdef0123456789abcdef"}});
  ReferencesStorageString storage;
  storage.FromJson({{"references", references}});
  return storage;
}

TEST(ReferenceStorageStringExtensionTest, RandomKeyOtherThanTheGivenOne) {
  // Excluding the sole key leaves no candidate, so the result is nullopt rather than the excluded
  // key.
  EXPECT_EQ(ReferenceStorageStringExtension::GetRandomValueId(StorageOf({"only"}), "only"), std::nullopt);
  EXPECT_EQ(ReferenceStorageStringExtension::GetRandomValueId(StorageOf({}), ""), std::nullopt);
  const auto storage = StorageOf({"a", "a", "b"});
  // The choice is random, so it is repeated: with "b" excluded, all 20 draws must give "a".
  for (int i = 0; i < 20; ++i) EXPECT_EQ(ReferenceStorageStringExtension::GetRandomValueId(storage, "b"), "a");
  const auto any = ReferenceStorageStringExtension::GetRandomValueId(storage);
  ASSERT_TRUE(any.has_value());
  EXPECT_TRUE(*any == "a" || *any == "b");
}

}  // namespace
}  // namespace quillmoor::foundation
