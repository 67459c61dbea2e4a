/*
 * Checks how shader property names become integer ids, with the built-in numbering and with an
 * installed lookup. The lookup is global, so the fixture removes it after each test.
 */
#include "foundation/components/material_properties.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace quillmoor::foundation {
namespace {

class MaterialPropertiesTest : public ::testing::Test {
 protected:
  // The lookup installed below captures a local vector by reference; left in place, it would
  // dangle once the test ends.
  void TearDown() override { MaterialProperties::SetPropertyIdLookup(nullptr); }
  // A braced list is evaluated left to right, so this order is also the order in which names reach
  // the lookup.
  static std::vector<std::int32_t> All() {
    return {MaterialProperties::MainTexture(), MaterialProperties::MainColor(), MaterialProperties::ShadowColor(),
            MaterialProperties::MaskOffset(),  MaterialProperties::Color(),     MaterialProperties::EmissionColor(),
            MaterialProperties::TintColour()};
  }
};

TEST_F(MaterialPropertiesTest, BuiltInIdsAreStableAndDistinctPerName) {
  const auto ids = All();
  EXPECT_EQ(std::set<std::int32_t>(ids.begin(), ids.end()).size(), 7u);
  EXPECT_EQ(MaterialProperties::MainTexture(), MaterialProperties::PropertyToId("_MainTex"));
  EXPECT_EQ(MaterialProperties::TintColour(), MaterialProperties::PropertyToId("_TintColor"));
  EXPECT_EQ(MaterialProperties::MaskOffset(), MaterialProperties::PropertyToId("_Mask_Offset"));
  EXPECT_NE(MaterialProperties::PropertyToId("_Other"), MaterialProperties::Color());
}

TEST_F(MaterialPropertiesTest, IdsComeOnceFromTheInstalledLookup) {
  std::vector<std::string> asked;
  MaterialProperties::SetPropertyIdLookup([&](std::string_view name) {
    // The name is stored before the size is read, so the first id is 1000 + 1 = 1001.
    asked.emplace_back(name);
    return static_cast<std::int32_t>(1000 + asked.size());
  });
  const auto first = All();
  // The second round must be served from the stored ids: asked still holds seven names, not
  // fourteen.
  const auto second = All();
  EXPECT_EQ(asked, (std::vector<std::string>{"_MainTex", "_MainColor", "_ShadowColor", "_Mask_Offset", "_Color",
                                             "_EmissionColor", "_TintColor"}));
  EXPECT_EQ(first, (std::vector<std::int32_t>{1001, 1002, 1003, 1004, 1005, 1006, 1007}));
  EXPECT_EQ(second, first);
}

}  // namespace
}  // namespace quillmoor::foundation
