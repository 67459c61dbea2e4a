/*
 * Exercises run-time descriptions of C++ types: their display names, identity, lookup by text, and
 * constructors that can be invoked through them. Sample classes are registered by macro first; the
 * tests then reach them with TypeOf, by name with FindType, or from a live object with
 * TypeOfObject, and these roads must meet at the same TypeId. Constructor tests go on from there,
 * passing arguments as shared Object pointers and casting the result back.
 */
#include "engine/core/type_id.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/type_constructors.h"

namespace quillmoor::typetest {

class Outer : public engine::Object {
 public:
  class Inner : public engine::Object {};
};

template <class T>
class Box : public engine::Object {};

template <class K, class V>
class Pair : public engine::Object {};

// Stands outside the Object hierarchy, so an Object pointer reaches it by a cast across the
// concrete class that has both bases.
class IWeapon {
 public:
  virtual ~IWeapon() = default;
};

// Two bases mean two subobjects: the Object and IWeapon parts lie at different addresses, so
// pointers between them have to be converted, not reinterpreted.
class Cannon : public engine::Object, public IWeapon {};

class Abstract : public engine::Object {
 public:
  virtual void Run() = 0;
};

class NoDefault : public engine::Object {
 public:
  explicit NoDefault(int) {}
};

// Has no registration macro, so its description must be made from the C++ type when an object of
// it is first seen.
class Unregistered : public engine::Object {};

// The constructors can be told apart by what they fill: one weapon, a list of them, or nothing.
class Tank : public engine::Object {
 public:
  Tank() = default;
  explicit Tank(std::shared_ptr<IWeapon> weapon) : weapon(std::move(weapon)) {}
  // Declared to the registry as taking a read-only list, though the C++ parameter is a vector by
  // value.
  explicit Tank(std::vector<std::shared_ptr<IWeapon>> all) : weapons(std::move(all)) {}
  std::shared_ptr<IWeapon> weapon;
  std::vector<std::shared_ptr<IWeapon>> weapons;
};

QM_REGISTER_TYPE(Outer, "Quillmoor.Tests", "Outer");
// Takes the outer class instead of a namespace; the Quillmoor.Tests part of the nested name comes
// from Outer's own registration.
QM_REGISTER_NESTED_TYPE(Outer::Inner, Outer, "Inner");
// The arity suffix belongs to the name FindType looks for, but is left out when the type is
// displayed with its arguments.
QM_REGISTER_GENERIC_TYPE(Box, "Quillmoor.Tests", "Box`1", "T");
QM_REGISTER_GENERIC_TYPE(Pair, "Quillmoor.Tests", "Pair", "TKey", "TValue");
QM_REGISTER_TYPE(IWeapon, "Quillmoor.Tests", "IWeapon");
QM_REGISTER_TYPE(Cannon, "Quillmoor.Tests", "Cannon");
QM_REGISTER_TYPE(Abstract, "Quillmoor.Tests", "Abstract");
QM_REGISTER_TYPE(NoDefault, "Quillmoor.Tests", "NoDefault");
QM_REGISTER_TYPE(Tank, "Quillmoor.Tests", "Tank");
// The order here is the one Constructors gives back: weapon at 0, list at 1, no arguments at 2.
QM_CONSTRUCTORS(Tank, (IWeapon), (engine::IReadOnlyList<IWeapon>), ());

}  // namespace quillmoor::typetest

// Registration at global scope works as well.
namespace quillmoor::typetest {
class GlobalRegistered : public engine::Object {};
}  // namespace quillmoor::typetest
QM_REGISTER_TYPE(quillmoor::typetest::GlobalRegistered, "Quillmoor.Tests", "GlobalRegistered");

namespace quillmoor::engine {
namespace {

using namespace quillmoor::typetest;

std::string Display(TypeId type, bool full = true, bool names = false) { return GetTypeDisplayName(type, full, names); }

TEST(TypeIdTest, DisplayNamesFollowTheMessageRules) {
  struct Case {
    TypeId type;
    bool full;
    bool names;
    std::string expected;
  };
  // The open form of the dictionary, with parameters TKey and TValue in place of int and string.
  const TypeId dictionary = TypeOf<std::map<int, std::string>>().GetGenericTypeDefinition();
  // An array's own rank is written ahead of its element's: a one-dimensional array of
  // two-dimensional int arrays reads int[][,]. A generic parameter gives empty text unless names
  // are asked for, which is why the open dictionary shows a bare comma.
  const std::vector<Case> cases = {
      {TypeOf<std::vector<int>>(), true, false, "System.Collections.Generic.List<int>"},
      {TypeOf<std::vector<int>>(), false, false, "List<int>"},
      {TypeOf<Array<std::string, 2>>(), true, false, "string[,]"},
      {TypeOf<Array<Array<int, 2>>>(), true, false, "int[][,]"},
      {TypeOf<Outer::Inner>(), true, false, "Quillmoor.Tests.Outer+Inner"},
      {TypeOf<Outer::Inner>(), false, false, "Inner"},
      {TypeOf<Cannon>(), true, false, "Quillmoor.Tests.Cannon"},
      {TypeOf<Cannon>(), false, false, "Cannon"},
      {TypeOf<Box<Cannon>>(), true, false, "Quillmoor.Tests.Box<Quillmoor.Tests.Cannon>"},
      {TypeOf<Box<Cannon>>(), false, false, "Box<Cannon>"},
      {TypeOf<Pair<int, Box<bool>>>(), true, false, "Quillmoor.Tests.Pair<int, Quillmoor.Tests.Box<bool>>"},
      {TypeOf<std::map<std::string, std::vector<double>>>(), true, false,
       "System.Collections.Generic.Dictionary<string, System.Collections.Generic.List<double>>"},
      {dictionary, true, false, "System.Collections.Generic.Dictionary<,>"},
      {dictionary, true, true, "System.Collections.Generic.Dictionary<TKey, TValue>"},
      {TypeOf<IReadOnlyList<IWeapon>>(), true, false,
       "System.Collections.Generic.IReadOnlyList<Quillmoor.Tests.IWeapon>"},
      {dictionary.GenericArguments()[0], true, false, ""},
      {dictionary.GenericArguments()[0], true, true, "TKey"},
      {TypeId(), true, false, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Display(c.type, c.full, c.names), c.expected) << c.expected;
}

TEST(TypeIdTest, BuiltInTypesUseTheirKeywords) {
  EXPECT_EQ(Display(TypeOf<bool>()), "bool");
  EXPECT_EQ(Display(TypeOf<std::uint8_t>()), "byte");
  EXPECT_EQ(Display(TypeOf<std::int8_t>()), "sbyte");
  EXPECT_EQ(Display(TypeOf<char>()), "char");
  EXPECT_EQ(Display(TypeOf<std::int16_t>()), "short");
  EXPECT_EQ(Display(TypeOf<std::uint16_t>()), "ushort");
  EXPECT_EQ(Display(TypeOf<int>()), "int");
  EXPECT_EQ(Display(TypeOf<unsigned>()), "uint");
  EXPECT_EQ(Display(TypeOf<std::int64_t>()), "long");
  EXPECT_EQ(Display(TypeOf<std::uint64_t>()), "ulong");
  EXPECT_EQ(Display(TypeOf<float>()), "float");
  EXPECT_EQ(Display(TypeOf<double>()), "double");
  EXPECT_EQ(Display(TypeOf<std::string>()), "string");
  EXPECT_EQ(Display(TypeOf<Object>()), "object");
  EXPECT_EQ(Display(TypeOf<void>()), "void");
  EXPECT_EQ(TypeOf<std::int32_t>().FullName(), "System.Int32");
}

TEST(TypeIdTest, IdentitiesAreInternedAndLookThroughQualifiers) {
  // int64_t is long on some platforms and long long on others, and both must lead to one identity.
  EXPECT_EQ(TypeOf<long long>(), TypeOf<std::int64_t>());
  EXPECT_EQ(TypeOf<const Cannon&>(), TypeOf<Cannon>());
  // A shared_ptr stands for a reference to its object, so the wrapper gets no type of its own.
  EXPECT_EQ(TypeOf<std::shared_ptr<Cannon>>(), TypeOf<Cannon>());
  EXPECT_EQ((TypeOf<std::unordered_map<int, int>>()), (TypeOf<std::map<int, int>>()));
  // A type built at run time from its element must equal the one TypeOf gives, or ids from the two
  // routes could not be compared.
  EXPECT_EQ(MakeReadOnlyListType(TypeOf<IWeapon>()), TypeOf<IReadOnlyList<IWeapon>>());
  EXPECT_EQ(MakeArrayType(TypeOf<int>(), 2), (TypeOf<Array<int, 2>>()));
  EXPECT_NE((TypeOf<Array<int, 2>>()), (TypeOf<Array<int, 1>>()));
  EXPECT_NE(TypeOf<Box<int>>(), TypeOf<Box<bool>>());
  EXPECT_EQ(TypeOf<Box<int>>().GetGenericTypeDefinition(), TypeOf<Box<bool>>().GetGenericTypeDefinition());
  // int is there twice; hash and equality have to agree for the set to end with two.
  std::unordered_set<TypeId> set{TypeOf<int>(), TypeOf<Cannon>(), TypeOf<int>()};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_FALSE(TypeId());
  EXPECT_TRUE(TypeOf<Cannon>());
}

TEST(TypeIdTest, FindTypeByQualifiedName) {
  EXPECT_EQ(FindType("Quillmoor.Tests.Cannon"), TypeOf<Cannon>());
  EXPECT_EQ(FindType("Quillmoor.Tests.Cannon, Quillmoor.Tests.Assembly"), TypeOf<Cannon>());
  EXPECT_EQ(FindType("Quillmoor.Tests.Outer+Inner"), TypeOf<Outer::Inner>());
  EXPECT_EQ(FindType("Quillmoor.Tests.GlobalRegistered"), TypeOf<GlobalRegistered>());
  EXPECT_EQ(FindType("System.Int32"), TypeOf<int>());
  EXPECT_EQ(FindType("Quillmoor.Tests.Box`1"), TypeOf<Box<int>>().GetGenericTypeDefinition());
  // Misses give an empty id instead of throwing, and a short name without its namespace counts as
  // a miss.
  EXPECT_FALSE(FindType("Quillmoor.Tests.Missing"));
  EXPECT_FALSE(FindType("Cannon"));
  EXPECT_FALSE(FindType(""));
}

TEST(TypeIdTest, RecognisesTheThreeListForms) {
  // Overwritten by each successful call below, so every check of it reads the result of the call
  // just before.
  TypeId element;
  EXPECT_TRUE(IsListForm(TypeOf<IReadOnlyList<IWeapon>>(), &element));
  EXPECT_EQ(element, TypeOf<IWeapon>());
  EXPECT_TRUE(IsListForm(TypeOf<IReadOnlyCollection<int>>(), &element));
  EXPECT_EQ(element, TypeOf<int>());
  EXPECT_TRUE(IsListForm(TypeOf<IEnumerable<Cannon>>(), &element));
  EXPECT_EQ(element, TypeOf<Cannon>());
  EXPECT_FALSE(IsListForm(TypeOf<std::vector<int>>()));
  // The open definition has no concrete element type to report, so it is refused although its
  // closed forms are accepted.
  EXPECT_FALSE(IsListForm(ReadOnlyListDefinition()));
  EXPECT_FALSE(IsListForm(TypeOf<Cannon>()));
  EXPECT_FALSE(IsListForm(TypeId()));
}

TEST(TypeIdTest, TypeOfObjectGivesTheMostDerivedType) {
  auto cannon = std::make_shared<Cannon>();
  const Object& as_object = *cannon;
  EXPECT_EQ(TypeOfObject(as_object), TypeOf<Cannon>());
  // Registered through its header at start-up, never asked for with TypeOf before.
  EXPECT_EQ(Display(TypeOfObject(GlobalRegistered())), "Quillmoor.Tests.GlobalRegistered");
  Unregistered unregistered;
  // The fallback name is built from the C++ one, with dots in place of the double colons. Asking
  // again must give the same id, not a second description.
  const TypeId made = TypeOfObject(unregistered);
  EXPECT_EQ(made.Namespace(), "quillmoor.typetest");
  EXPECT_EQ(made.Name(), "Unregistered");
  EXPECT_EQ(TypeOfObject(unregistered), made);
  EXPECT_EQ(GetTypeDisplayName(static_cast<const Object*>(nullptr)), "");
  EXPECT_EQ(GetTypeDisplayName(cannon.get(), false), "Cannon");
}

TEST(TypeIdTest, ImplicitConstructorOnlyForConcreteDefaultConstructibleObjects) {
  ASSERT_EQ(TypeOf<Cannon>().Constructors().size(), 1u);
  EXPECT_TRUE(TypeOf<Cannon>().Constructors()[0].parameter_types.empty());
  auto made = TypeOf<Cannon>().Constructors()[0].invoke({});
  EXPECT_NE(std::dynamic_pointer_cast<Cannon>(made), nullptr);
  // Abstract cannot be instantiated, NoDefault needs an int, and IWeapon is no Object, so none of
  // them can offer an implicit constructor.
  EXPECT_TRUE(TypeOf<Abstract>().Constructors().empty());
  EXPECT_TRUE(TypeOf<NoDefault>().Constructors().empty());
  EXPECT_TRUE(TypeOf<IWeapon>().Constructors().empty());
  EXPECT_EQ(TypeOf<Object>().Constructors().size(), 1u);
}

TEST(TypeIdTest, DeclaredConstructorsReplaceTheImplicitOne) {
  const auto constructors = TypeOf<Tank>().Constructors();
  ASSERT_EQ(constructors.size(), 3u);
  EXPECT_EQ(constructors[0].parameter_types, std::vector<TypeId>{TypeOf<IWeapon>()});
  EXPECT_EQ(constructors[0].signature, "Void .ctor(Quillmoor.Tests.IWeapon)");
  EXPECT_EQ(constructors[1].signature, "Void .ctor(System.Collections.Generic.IReadOnlyList<Quillmoor.Tests.IWeapon>)");
  EXPECT_EQ(constructors[2].signature, "Void .ctor()");

  auto cannon = std::make_shared<Cannon>();
  auto tank = std::dynamic_pointer_cast<Tank>(constructors[0].invoke({cannon}));
  ASSERT_NE(tank, nullptr);
  // Equal to the IWeapon part of cannon, which shows that the argument was converted from its
  // Object pointer with the address adjusted.
  EXPECT_EQ(tank->weapon.get(), static_cast<IWeapon*>(cannon.get()));

  // A missing or foreign argument arrives as null.
  tank = std::dynamic_pointer_cast<Tank>(constructors[0].invoke({std::make_shared<Object>()}));
  EXPECT_EQ(tank->weapon, nullptr);

  // The elements are held as Object pointers with IWeapon as the stated element type; invoking the
  // constructor turns them into IWeapon pointers for the vector.
  auto list = std::make_shared<ObjectArray>(TypeOf<IWeapon>(), std::vector<std::shared_ptr<Object>>{cannon, nullptr});
  tank = std::dynamic_pointer_cast<Tank>(constructors[1].invoke({list}));
  ASSERT_EQ(tank->weapons.size(), 2u);
  EXPECT_EQ(tank->weapons[0].get(), static_cast<IWeapon*>(cannon.get()));
  // The null element keeps its place, so length and positions survive the conversion.
  EXPECT_EQ(tank->weapons[1], nullptr);
}

}  // namespace
}  // namespace quillmoor::engine
