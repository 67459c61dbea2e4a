/*
 * Checks the helpers that carry values through JSON and through the field tables of components.
 * One group compares two components, takes the marked differences as field names with JSON texts
 * and applies them to another component, including rectangles whose size depends on a parent. The
 * other group covers single values that remember their kind, values stored as JSON text and
 * dictionaries stored as two parallel lists.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/register_ui_components.h"
#include "framework/serialization/serializable_lists_dictionary.h"
#include "framework/serialization/serialize_utility.h"
#include "framework/serialization/serialized_value.h"

namespace quillmoor::framework {
namespace {

class Knob : public engine::Component {
 public:
  // Fields are reachable by name only when they are listed here. The test below counts on exactly
  // these three.
  static void Describe(engine::ComponentType<Knob>& type) {
    type.Field("turns", &Knob::turns).Field("label", &Knob::label).Field("hidden", &Knob::hidden);
  }
  int turns = 0;
  std::string label = "knob";
  bool hidden = false;
};

TEST(SerializationHelpersTest, DiffFindsMarkedChangedFieldsAndApplyCopiesThem) {
  engine::SceneManager::Reset();
  engine::ComponentRegistry::RegisterOnce<Knob>("SerializationTestKnob");
  auto original = engine::GameObject::Create("A")->AddComponent<Knob>();
  auto edited = engine::GameObject::Create("B")->AddComponent<Knob>();
  edited->turns = 3;
  edited->label = "dial";
  edited->hidden = true;  // changed, but not marked
  const FieldMarker marker{"turns", "label"};
  // An empty marker selects no field, which is different from selecting them all.
  EXPECT_TRUE(SerializeUtility::FindFields(*edited, {}).empty());
  const auto changes = SerializeUtility::DiffFields(*original, *edited, marker);
  ASSERT_EQ(changes.size(), 2u);
  // The label comes first, the reverse of the order in Describe and in the marker as written, so
  // callers should not count on either order.
  EXPECT_EQ(changes[0].field, "label");
  // The value is kept as JSON text, so a string carries its quotes.
  EXPECT_EQ(changes[0].jsonValue, "\"dial\"");
  EXPECT_EQ(changes[1].field, "turns");
  for (const auto& change : changes) change.ApplyValue(original.get());
  EXPECT_EQ(original->turns, 3);
  EXPECT_EQ(original->label, "dial");
  EXPECT_FALSE(original->hidden);
  // A text of another type leaves the field alone.
  SerializedField{"turns", "\"many\""}.ApplyValue(original.get());
  // An unknown field name and, below, a null target are ignored without an error.
  SerializedField{"missing", "1"}.ApplyValue(original.get());
  SerializedField{"turns", "1"}.ApplyValue(nullptr);
  EXPECT_EQ(original->turns, 3);
  EXPECT_EQ(SerializeUtility::GetDeepFields("SerializationTestKnob").size(), 3u);
  EXPECT_NE(SerializeUtility::GetDeepField("SerializationTestKnob", "label"), nullptr);
  engine::SceneManager::Reset();
}

// A field applied by reflection may be one a rectangle kept below was computed from: after each,
// the child's size is what its parent's and its own fields make it.
TEST(SerializationHelpersTest, AppliedRectangleFieldsReachTheRectanglesKeptBelow) {
  engine::SceneManager::Reset();
  engine::RegisterUiComponents();
  auto parent = engine::GameObject::Create("Parent")->AddComponent<engine::RectTransform>();
  auto child = engine::GameObject::Create("Child", &parent->GetTransform())->AddComponent<engine::RectTransform>();
  // Anchors from 0 to 1 stretch the child over its parent, so its size is the parent's size plus
  // the size delta.
  child->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
  child->SetSizeDelta({-10.0f, -20.0f});
  struct Case {
    engine::RectTransform* target;
    SerializedField field;
    engine::Vector2 childSize;
  };
  // The cases build on each other. A parent of 300 × 50 gives 300 - 10 = 290 and 50 - 20 = 30.
  // Halving the anchor width gives 150 - 10 = 140. The new delta then gives 150 + 4 = 154 and 50 +
  // 6 = 56. Reordering them changes the expected sizes.
  const Case cases[] = {
      {parent.get(), {"sizeDelta", "[300, 50]"}, {290.0f, 30.0f}},
      {child.get(), {"anchorMax", "[0.5, 1]"}, {140.0f, 30.0f}},
      {child.get(), {"sizeDelta", "[4, 6]"}, {154.0f, 56.0f}},
  };
  EXPECT_EQ(child->GetSize().x, 90.0f);  // the parent's default size is 100 × 100
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field.field);
    c.field.ApplyValue(c.target);
    EXPECT_EQ(child->GetSize().x, c.childSize.x);
    EXPECT_EQ(child->GetSize().y, c.childSize.y);
  }
  engine::SceneManager::Reset();
}

TEST(SerializationHelpersTest, SerializedValueKeepsTheSlotOfItsKind) {
  enum class Mode { A, B, C };
  SerializedValue number(7, "count");
  EXPECT_EQ(number.parameterType, SerializedType::Integer);
  EXPECT_EQ(std::get<std::int32_t>(number.GetValue()), 7);
  SerializedValue mode(Mode::C, "mode");
  // An enum is stored as its integer, and C is the third value counted from 0.
  EXPECT_EQ(mode.intValue, 2);
  SerializedValue text(std::string("x"), "name");
  text.SetValue(3.5f);  // another kind: ignored
  EXPECT_EQ(std::get<std::string>(text.GetValue()), "x");
  SerializedValue wide(2.0, "double");  // no slot
  EXPECT_EQ(wide.parameterType, SerializedType::None);
  EXPECT_TRUE(std::holds_alternative<std::monostate>(wide.GetValue()));
}

TEST(SerializationHelpersTest, JsonValueRoundTripsAndAnEmptyTextStaysEmpty) {
  JSONSerializedValue<std::vector<int>> value(std::vector<int>{1, 2});
  JSONSerializedValue<std::vector<int>> loaded;
  loaded.json = value.json;
  // Assigning the text alone does not set the value; this call parses it.
  loaded.OnAfterDeserialize();
  ASSERT_TRUE(loaded.GetValue());
  EXPECT_EQ(*loaded.GetValue(), (std::vector<int>{1, 2}));
  JSONSerializedValue<int> empty;
  // Nothing was stored here, so the call leaves the value unset and does not fail.
  empty.OnAfterDeserialize();
  EXPECT_FALSE(empty.GetValue());
}

TEST(SerializationHelpersTest, ListsDictionaryPairsUpToTheShorterListAndTheLaterKeyWins) {
  auto dictionary = nlohmann::json::parse(R"({"keysList": ["a", "b", "c"], "valuesList": [1, 2]})")
                        .get<SerializableListsDictionary<std::string, int>>();
  EXPECT_EQ(dictionary.Count(), 2u);
  // The third key has no partner in the values list and is dropped, so the lookup returns the
  // fallback.
  EXPECT_EQ(dictionary.Item("c", -1), -1);
  auto repeated = nlohmann::json::parse(R"({"keysList": ["a", "a"], "valuesList": [1, 2]})")
                      .get<SerializableListsDictionary<std::string, int>>();
  EXPECT_EQ(repeated["a"], 2);
  // Loading lets a repeated key overwrite the earlier one, but adding an existing key by hand
  // throws.
  EXPECT_THROW(repeated.Add("a", 3), std::invalid_argument);
}

}  // namespace
}  // namespace quillmoor::framework
