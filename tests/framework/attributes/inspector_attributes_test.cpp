/*
 * Checks that marks attached to field names keep their data and can be looked up by field, and
 * that the attribute types have the expected base classes.
 */
#include "framework/attributes/inspector_attributes.h"

#include <gtest/gtest.h>

namespace quillmoor::framework {
namespace {

enum class Slot { Gun, Armour };

TEST(InspectorAttributesTest, MarksCarryTheirDataAndAreFoundByField) {
  // The "layer" field appears twice because a field may carry several marks, and a lookup must
  // return both.
  const std::vector<FieldMark> marks{
      {"icon", ResourceLinkAttribute()},
      {"layer", SortingLayerAttribute("SortingLayer")},
      {"slots", EnumArrayAttribute("slots", typeid(Slot))},
      {"layer", OverrideAttribute()},
  };
  // Without an argument the link accepts the general Object type. std::get throws if the mark
  // holds another kind.
  EXPECT_EQ(std::get<ResourceLinkAttribute>(marks[0].attribute).resourceType, std::type_index(typeid(engine::Object)));
  EXPECT_EQ(std::get<SortingLayerAttribute>(marks[1].attribute).PropertyName(), "SortingLayer");
  EXPECT_EQ(std::get<EnumArrayAttribute>(marks[2].attribute).EnumType(), std::type_index(typeid(Slot)));
  EXPECT_EQ(FindFieldMarks(marks, "layer").size(), 2u);
  EXPECT_TRUE(FindFieldMarks(marks, "none").empty());
  // These are checked while compiling, so a changed base class stops the build.
  static_assert(std::is_base_of_v<PropertyValueAttribute, SortingLayerAttribute>);
  static_assert(!std::is_base_of_v<PropertyAttribute, OverrideAttribute>);
}

}  // namespace
}  // namespace quillmoor::framework
