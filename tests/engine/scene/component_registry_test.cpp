#include <gtest/gtest.h>

#include "scene_fixture.h"

namespace quillmoor::engine::testing {
namespace {

class Sprocket : public Component {
 public:
  static void Describe(ComponentType<Sprocket>& type) { type.Field("teeth", &Sprocket::teeth); }
  int teeth = 12;
};
class Flywheel : public Component {};

// One field of each kind a clone may or may not have to redirect.
class Gearbox : public Component {
 public:
  static void Describe(ComponentType<Gearbox>& type) {
    type.Field("ratio", &Gearbox::ratio)
        .Field("label", &Gearbox::label)
        .Field("offset", &Gearbox::offset)
        .Field("steps", &Gearbox::steps)
        .Field("shaft", &Gearbox::shaft)
        .Field("partner", &Gearbox::partner)
        .Field("shafts", &Gearbox::shafts)
        .Field("onShift", &Gearbox::on_shift);
  }
  float ratio = 1;
  std::string label;
  Vector2 offset;
  std::vector<int> steps;
  Handle<GameObject> shaft;
  std::shared_ptr<Sprocket> partner;
  std::vector<Handle<GameObject>> shafts;
  WiredEvent on_shift;
};

// Look-ups by name, by type and by a component's dynamic type answer what registration,
// registering again and unregistering left, whatever was asked before.
TEST(ComponentRegistryTest, LookUpsFollowRegistrationReplacementAndRemoval) {
  const Sprocket sprocket;
  const Flywheel flywheel;
  // Asked for before they are known: nothing, and that answer is not kept.
  EXPECT_EQ(ComponentRegistry::FindFor(sprocket), nullptr);
  EXPECT_EQ(ComponentRegistry::Find("TestSprocket"), nullptr);

  ComponentRegistry::Register<Sprocket>("TestSprocket");
  const ComponentTypeInfo* first = ComponentRegistry::Find("TestSprocket");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(ComponentRegistry::Find(std::type_index(typeid(Sprocket))), first);
  EXPECT_EQ(ComponentRegistry::FindFor(sprocket), first);
  EXPECT_EQ(ComponentRegistry::FindFor(flywheel), nullptr);
  EXPECT_NE(first->FindField("teeth"), nullptr);

  // Another type in between, then the first again: each answer is its own type's.
  ComponentRegistry::Register<Flywheel>("TestFlywheel");
  const ComponentTypeInfo* wheel = ComponentRegistry::FindFor(flywheel);
  ASSERT_NE(wheel, nullptr);
  EXPECT_EQ(wheel->name, "TestFlywheel");
  EXPECT_EQ(ComponentRegistry::FindFor(sprocket), first);
  EXPECT_EQ(ComponentRegistry::Find(std::string_view("TestFlywheel")), wheel);

  // Registering again replaces the entry: every look-up gives the new one.
  ComponentRegistry::Register<Sprocket>("TestSprocket");
  const ComponentTypeInfo* second = ComponentRegistry::Find("TestSprocket");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(ComponentRegistry::FindFor(sprocket), second);
  EXPECT_EQ(ComponentRegistry::Find(std::type_index(typeid(Sprocket))), second);
  EXPECT_THROW(ComponentRegistry::Register<Flywheel>("TestSprocket"), std::logic_error);
  EXPECT_EQ(ComponentRegistry::FindFor(flywheel), wheel);

  // Unregistered: gone by every key, the other one kept.
  ComponentRegistry::Unregister("TestSprocket");
  EXPECT_EQ(ComponentRegistry::Find("TestSprocket"), nullptr);
  EXPECT_EQ(ComponentRegistry::Find(std::type_index(typeid(Sprocket))), nullptr);
  EXPECT_EQ(ComponentRegistry::FindFor(sprocket), nullptr);
  EXPECT_EQ(ComponentRegistry::FindFor(flywheel), wheel);
  EXPECT_EQ(ComponentRegistry::Create("TestSprocket"), nullptr);
  ASSERT_NE(ComponentRegistry::Create("TestFlywheel"), nullptr);
  ComponentRegistry::Unregister("TestFlywheel");
  EXPECT_EQ(ComponentRegistry::FindFor(flywheel), nullptr);
}

// A clone skips the fields whose values never point into the copied tree, and only those.
TEST(ComponentRegistryTest, OnlyFieldsThatCanPointIntoATreeAreRemapped) {
  ComponentRegistry::Register<Gearbox>("TestGearbox");
  const ComponentTypeInfo* info = ComponentRegistry::Find("TestGearbox");
  ASSERT_NE(info, nullptr);
  const std::pair<const char*, bool> cases[] = {
      {"ratio", false},  {"label", false},   {"offset", false}, {"steps", false},
      {"shaft", true},   {"partner", true},  {"shafts", true},  {"onShift", true},
  };
  for (const auto& [name, remaps] : cases) {
    const FieldInfo* field = info->FindField(name);
    ASSERT_NE(field, nullptr) << name;
    EXPECT_EQ(field->remaps, remaps) << name;
  }
  ComponentRegistry::Unregister("TestGearbox");
}

}  // namespace
}  // namespace quillmoor::engine::testing
