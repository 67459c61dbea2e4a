// Lookups remember each cast's answer by concrete type: the answers must stay the cast's own,
// however the type is laid out, on the first lookup and on every later one.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "engine/scene/component_registry.h"
#include "scene_fixture.h"

namespace quillmoor::engine::testing {
namespace {

struct IHealth {
  virtual ~IHealth() = default;
  int health = 1;
};
struct ISound {
  virtual ~ISound() = default;
};
struct Shared {
  virtual ~Shared() = default;
};
struct LeftSide : Shared {};
struct RightSide : Shared {};

// The interface comes first, so the Component sits after it inside the object.
class Louder : public ISound, public IHealth, public Component {};
class Plain : public Component {};
class Derived : public Plain, public IHealth {};
// Two Shared inside: the cast is ambiguous and answers null.
class Twice : public Component, public LeftSide, public RightSide {};
struct VirtualBase : virtual Component {};
class FromVirtual : public VirtualBase, public IHealth {
 public:
  std::shared_ptr<Component> Clone() const override { return std::make_shared<FromVirtual>(*this); }
};

class ComponentLookupTest : public SceneTest {};

template <class T>
T* Expected(GameObject& object) {
  for (const auto& component : object.GetAllComponents())
    if (auto* match = dynamic_cast<T*>(component.get())) return match;
  return nullptr;
}

template <class T>
void ExpectSameAsCast(GameObject& object) {
  // Twice: the first fills the remembered answer, the second uses it.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(object.GetComponent<T>().get(), Expected<T>(object)) << typeid(T).name() << " round " << round;
    std::vector<T*> expected, found;
    for (const auto& component : object.GetAllComponents())
      if (auto* match = dynamic_cast<T*>(component.get())) expected.push_back(match);
    for (const auto& component : object.GetComponents<T>()) found.push_back(component.get());
    EXPECT_EQ(found, expected) << typeid(T).name() << " round " << round;
  }
}

template <class... T>
void ExpectAllSameAsCast(GameObject& object) {
  (ExpectSameAsCast<T>(object), ...);
  (ExpectSameAsCast<const T>(object), ...);
}

TEST_F(ComponentLookupTest, EveryLayoutAnswersAsTheCast) {
  // Objects holding the same types in other orders and mixes: an answer remembered from one must
  // hold on the others.
  auto first = GameObject::Create("First");
  first->AddComponent<Louder>()->health = 2;
  first->AddComponent<Derived>()->health = 3;
  first->AddComponent<Twice>();
  first->AddComponent<FromVirtual>()->health = 4;
  auto second = GameObject::Create("Second");
  second->AddComponent<FromVirtual>()->health = 5;
  second->AddComponent<Plain>();
  second->AddComponent<Derived>();
  auto third = GameObject::Create("Third");
  third->AddComponent<Twice>();

  for (GameObject* object : {first.get(), second.get(), third.get()})
    ExpectAllSameAsCast<Component, Object, Transform, IHealth, ISound, Shared, LeftSide, RightSide, Louder, Plain,
                        Derived, Twice, VirtualBase, FromVirtual>(*object);

  EXPECT_EQ(first->GetComponent<IHealth>()->health, 2);
  EXPECT_EQ(second->GetComponent<IHealth>()->health, 5);
  // A base type finds the first component deriving from it, not the first of exactly that type.
  EXPECT_EQ(second->GetComponent<Plain>().get(), Expected<Plain>(*second));
  EXPECT_NE(dynamic_cast<Derived*>(first->GetComponent<Plain>().get()), nullptr);
  EXPECT_EQ(third->GetComponent<Shared>(), nullptr);
  EXPECT_NE(third->GetComponent<LeftSide>(), nullptr);
}

TEST_F(ComponentLookupTest, CopiesAndRegistryMadeComponentsAnswerAsTheirOwnType) {
  ComponentRegistry::RegisterOnce<Derived>("LookupDerived");
  auto original = GameObject::Create("Original");
  original->AddComponent<FromVirtual>()->health = 6;
  ExpectAllSameAsCast<IHealth, VirtualBase, FromVirtual, Plain>(*original);

  auto copy = Instantiate(*original);
  copy->AttachComponent(ComponentRegistry::Create("LookupDerived"));
  ExpectAllSameAsCast<IHealth, VirtualBase, FromVirtual, Plain, Derived>(*copy);
  EXPECT_EQ(copy->GetComponent<IHealth>()->health, 6);
  EXPECT_NE(copy->GetComponent<IHealth>().get(), original->GetComponent<IHealth>().get());
}

// A component keeps its object's transform beside its own fields: every way onto an object must give
// the object's own, and every way off it must leave GetTransform throwing, as the object read did.
TEST_F(ComponentLookupTest, EveryComponentReadsItsObjectsTransformUntilItLeavesIt) {
  ComponentRegistry::RegisterOnce<Derived>("LookupDerived");
  auto parent = GameObject::Create("Parent");
  parent->AddComponent<Louder>();
  auto original = GameObject::Create("Original", &parent->GetTransform());
  original->AddComponent<FromVirtual>();
  original->AttachComponent(ComponentRegistry::Create("LookupDerived"));
  auto child = GameObject::Create("Child", &original->GetTransform());
  child->AddComponent<FromVirtual>();
  auto copy = Instantiate(*original);
  auto detached = GameObject::CreateDetached("Detached");
  detached->AddComponent<Twice>();

  for (GameObject* object : {parent.get(), original.get(), child.get(), copy.get(), &copy->GetChild(0), detached.get()})
    for (const auto& component : object->GetAllComponents()) {
      EXPECT_EQ(&component->GetTransform(), &object->GetTransform()) << object->GetName();
      EXPECT_EQ(&component->GetTransform(), &component->GetGameObject().GetTransform()) << object->GetName();
    }
  EXPECT_NE(&copy->GetComponent<Derived>()->GetTransform(), &original->GetTransform());

  // Off the object: destroyed alone, with its object at the frame's end, or with an object let go of.
  const std::shared_ptr<Component> alone = copy->GetComponent<Derived>();
  DestroyImmediate(*alone);
  const std::shared_ptr<Component> withObject = original->GetComponent<FromVirtual>();
  const std::shared_ptr<Component> ownTransform = original->GetAllComponents().front();
  Destroy(*original);
  Frame();
  original.reset();
  const std::shared_ptr<Component> released = detached->GetComponent<Twice>();
  detached.reset();
  for (const auto* component : {alone.get(), withObject.get(), ownTransform.get(), released.get()})
    EXPECT_THROW((void)component->GetTransform(), std::logic_error);
  // What stayed keeps reading its own.
  EXPECT_EQ(&copy->GetComponent<FromVirtual>()->GetTransform(), &copy->GetTransform());
  EXPECT_EQ(&parent->GetComponent<Louder>()->GetTransform(), &parent->GetTransform());
}

}  // namespace
}  // namespace quillmoor::engine::testing
