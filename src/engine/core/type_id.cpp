/*
 * Gives types permanent records in one registry and hands out TypeIds that point at them. The
 * functions that make a type take the registry lock, look for an existing record by C++ type, full
 * name, or parts (definition and arguments, element and rank), and add one only when none is
 * found. Accessors read records without the lock, so a record's naming fields are complete before
 * its id is returned. Constructor tables can arrive later and are published through an atomic
 * pointer. Display names are built on request by walking the records.
 */
#include "engine/core/type_id.h"

#include <cxxabi.h>

#include <atomic>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <unordered_map>
#include <utility>

#include "engine/core/type_constructors.h"

namespace quillmoor::engine {
namespace detail {

// One record shape serves every kind of type. A rank above 0 means an array with its element set;
// a definition that is the record itself means an open generic, and one that is another record
// means a constructed generic.
struct TypeInfo {
  std::string name_space;
  std::string name;
  std::string keyword;
  TypeId declaring;
  TypeId definition;
  TypeId element;
  std::vector<TypeId> arguments;
  int rank = 0;
  bool generic_parameter = false;
  // Guarded by the registry lock; the table pointer is read without it.
  bool explicit_constructors = false;
  // May be set or replaced while other threads already hold the id, hence atomic.
  std::atomic<const std::vector<ConstructorInfo>*> constructors{nullptr};
};

struct TypeAccess {
  static TypeId Make(const TypeInfo* info) { return TypeId(info); }
  static const TypeInfo* Info(TypeId type) { return type.info_; }
};

}  // namespace detail

namespace {

using detail::TypeAccess;
using detail::TypeInfo;

// Lets accessors return a reference even for a null TypeId.
const std::string kEmpty;
const std::vector<TypeId> kNoArguments;

// Types are never freed: TypeIds are plain pointers into this store.
struct Registry {
  std::mutex lock;
  // Separately allocated, so growth of the store does not move a record that TypeIds point at.
  std::deque<std::unique_ptr<TypeInfo>> types;
  // Replaced tables stay here as well, because a span returned earlier by Constructors() may still
  // point into one.
  std::deque<std::unique_ptr<const std::vector<ConstructorInfo>>> tables;
  std::unordered_map<std::type_index, TypeInfo*> by_cpp;
  // Holds named types, keyword types and generic definitions. Arrays, constructed generics and
  // types known only by their C++ name are not filed here, so FindType does not find them.
  std::unordered_map<std::string, TypeInfo*> by_name;
  std::map<std::pair<const TypeInfo*, std::vector<const TypeInfo*>>, TypeInfo*> constructed;
  std::map<std::pair<const TypeInfo*, int>, TypeInfo*> arrays;

  // The caller holds the lock and fills in the blank record before releasing it.
  TypeInfo* NewType() {
    types.push_back(std::make_unique<TypeInfo>());
    return types.back().get();
  }
  // Under the lock.
  void SetConstructors(TypeInfo& info, std::vector<ConstructorInfo> constructors) {
    // The registry owns the table before its address is published; the release store then makes
    // its contents visible to a reader that loads the pointer with acquire.
    tables.push_back(std::make_unique<const std::vector<ConstructorInfo>>(std::move(constructors)));
    info.constructors.store(tables.back().get(), std::memory_order_release);
  }
};

Registry& GetRegistry() {
  // Leaked on purpose: registrations run during static initialisation and types may be
  // asked for during static destruction.
  static Registry* registry = new Registry();
  return *registry;
}

TypeId Id(const TypeInfo* info) { return TypeAccess::Make(info); }
const TypeInfo* Info(TypeId type) { return TypeAccess::Info(type); }

// Takes no lock, so it may be called while the lock is held, as RegisterNamedType does. Arguments
// are left out: a constructed generic has the same full name as its definition.
std::string FullNameOf(const TypeInfo* info) {
  if (info == nullptr) return {};
  // Built from the element's full name, since the array's own name lacks any outer type: an array
  // of N.Outer+Inner gives N.Outer+Inner[]. Rank 1 adds [], rank 3 adds [,,].
  if (info->rank > 0) {
    std::string name = FullNameOf(Info(info->element));
    name += '[';
    name.append(static_cast<std::size_t>(info->rank - 1), ',');
    name += ']';
    return name;
  }
  if (info->generic_parameter) return info->name;
  if (info->declaring) return FullNameOf(Info(info->declaring)) + "+" + info->name;
  if (info->name_space.empty()) return info->name;
  return info->name_space + "." + info->name;
}

// Appends the parameter count: "Map" with 2 parameters becomes "Map`2". A name that already has a
// mark, or a count of 0, is left alone.
std::string WithArityMark(const char* name, std::size_t arity) {
  std::string result = name;
  if (arity > 0 && result.find('`') == std::string::npos) result += "`" + std::to_string(arity);
  return result;
}

// Under the lock: the named type with that full name, made when missing.
TypeInfo* KeywordTypeLocked(Registry& registry, const char* name, const char* keyword) {
  const std::string full = std::string("System.") + name;
  auto found = registry.by_name.find(full);
  // A record already filed under this name is returned unchanged; the keyword is set only on a new
  // one.
  if (found != registry.by_name.end()) return found->second;
  TypeInfo* info = registry.NewType();
  info->name_space = "System";
  info->name = name;
  info->keyword = keyword;
  registry.by_name.emplace(full, info);
  return info;
}

// Declared early because the two functions call each other: an argument may itself be generic.
void ProcessType(std::string& builder, TypeId type, bool fullName, bool includeNames);

// The argument list covers the outer types first, then this one; length is where this type's share
// ends and offset where it begins. For Inner nested in N.Outer<int>, both are 1: the outer call
// prints N.Outer<int>, then +Inner follows with no list of its own. Without fullName only Inner is
// printed.
void ProcessGenericType(std::string& builder, TypeId type, const std::vector<TypeId>& arguments, std::size_t length,
                        bool fullName, bool includeNames) {
  std::size_t offset = 0;
  const TypeId declaring = type.DeclaringType();
  if (declaring) offset = declaring.GenericArguments().size();
  if (fullName) {
    if (declaring) {
      ProcessGenericType(builder, declaring, arguments, offset, fullName, includeNames);
      builder += '+';
    } else if (!type.Namespace().empty()) {
      builder += type.Namespace();
      builder += '.';
    }
  }
  const std::string& name = type.Name();
  const auto mark = name.find('`');
  // No mark means no parameters of its own, even if arguments were inherited from the outer type.
  if (mark == std::string::npos || mark == 0) {
    builder += name;
    return;
  }
  builder.append(name, 0, mark);
  builder += '<';
  for (std::size_t i = offset; i < length && i < arguments.size(); ++i) {
    ProcessType(builder, arguments[i], fullName, includeNames);
    if (i + 1 == length) continue;
    builder += ',';
    // No space goes before a parameter that prints as nothing. Two arguments int and byte give
    // <int, byte>; an open definition gives <,>, or <K, V> when names are included.
    if (includeNames || (i + 1 < arguments.size() && !arguments[i + 1].IsGenericParameter())) builder += ' ';
  }
  builder += '>';
}

void ProcessType(std::string& builder, TypeId type, bool fullName, bool includeNames) {
  if (!type) return;
  if (type.IsGenericType()) {
    const auto& arguments = type.GenericArguments();
    ProcessGenericType(builder, type, arguments, arguments.size(), fullName, includeNames);
  } else if (type.IsArray()) {
    // Brackets go from the outermost array inwards after the innermost element. A one-dimensional
    // array of int[,] prints as int[][,], while FullNameOf, which appends to the element's name,
    // gives System.Int32[,][].
    TypeId inner = type;
    while (inner.IsArray()) inner = inner.ElementType();
    ProcessType(builder, inner, fullName, includeNames);
    for (TypeId level = type; level.IsArray(); level = level.ElementType()) {
      builder += '[';
      builder.append(static_cast<std::size_t>(level.ArrayRank() - 1), ',');
      builder += ']';
    }
  } else if (type.IsKeyword()) {
    // The keyword is used even when full names are asked for: int, not System.Int32.
    builder += type.Keyword();
  } else if (type.IsGenericParameter()) {
    if (includeNames) builder += type.Name();
  } else {
    builder += fullName ? type.FullName() : type.Name();
  }
}

// Falls back to the raw name when demangling fails. The buffer comes from malloc, so it is
// released with free, which accepts null.
std::string Demangle(const char* name) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = status == 0 && demangled != nullptr ? demangled : name;
  std::free(demangled);
  return result;
}

}  // namespace

// Like the accessors below, answers a null TypeId with an empty value.
const std::string& TypeId::Namespace() const noexcept { return info_ ? info_->name_space : kEmpty; }
const std::string& TypeId::Name() const noexcept { return info_ ? info_->name : kEmpty; }
std::string TypeId::FullName() const { return FullNameOf(info_); }
TypeId TypeId::DeclaringType() const noexcept { return info_ ? info_->declaring : TypeId(); }
bool TypeId::IsGenericType() const noexcept {
  // A type nested in a generic one has no definition but shares the outer arguments, so it counts
  // as generic here.
  return info_ != nullptr && !info_->generic_parameter && (info_->definition || !info_->arguments.empty());
}
bool TypeId::IsGenericTypeDefinition() const noexcept { return info_ != nullptr && info_->definition == *this; }
TypeId TypeId::GetGenericTypeDefinition() const noexcept { return info_ ? info_->definition : TypeId(); }
const std::vector<TypeId>& TypeId::GenericArguments() const noexcept { return info_ ? info_->arguments : kNoArguments; }
bool TypeId::IsGenericParameter() const noexcept { return info_ != nullptr && info_->generic_parameter; }
bool TypeId::IsArray() const noexcept { return info_ != nullptr && info_->rank > 0; }
int TypeId::ArrayRank() const noexcept { return info_ ? info_->rank : 0; }
TypeId TypeId::ElementType() const noexcept { return info_ ? info_->element : TypeId(); }
bool TypeId::IsKeyword() const noexcept { return info_ != nullptr && !info_->keyword.empty(); }
const std::string& TypeId::Keyword() const noexcept { return info_ ? info_->keyword : kEmpty; }
std::span<const ConstructorInfo> TypeId::Constructors() const noexcept {
  if (!info_) return {};
  // The acquire load pairs with the release store in SetConstructors. The span stays valid after a
  // replacement because old tables are kept.
  const auto* table = info_->constructors.load(std::memory_order_acquire);
  if (!table) return {};
  return {table->data(), table->size()};
}

std::string GetTypeDisplayName(TypeId type, bool fullName, bool includeGenericParameterNames) {
  std::string builder;
  ProcessType(builder, type, fullName, includeGenericParameterNames);
  return builder;
}

// Names the object's run-time class, not the static type of the pointer; null gives empty text.
std::string GetTypeDisplayName(const Object* object, bool fullName, bool includeGenericParameterNames) {
  if (object == nullptr) return {};
  return GetTypeDisplayName(TypeOfObject(*object), fullName, includeGenericParameterNames);
}

// Accepts a name followed by a comma and more text, such as "N.Tank, Game", and looks up just
// "N.Tank". An unknown name gives a null TypeId.
TypeId FindType(std::string_view qualifiedName) {
  int depth = 0;
  for (std::size_t i = 0; i < qualifiedName.size(); ++i) {
    const char c = qualifiedName[i];
    if (c == '[' || c == '<') ++depth;
    if (c == ']' || c == '>') --depth;
    // Commas inside brackets belong to the type: "N.Grid[,], Game" is cut at the second comma,
    // where depth is back to 0.
    if (c == ',' && depth == 0) {
      qualifiedName = qualifiedName.substr(0, i);
      break;
    }
  }
  while (!qualifiedName.empty() && qualifiedName.front() == ' ') qualifiedName.remove_prefix(1);
  while (!qualifiedName.empty() && qualifiedName.back() == ' ') qualifiedName.remove_suffix(1);
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto found = registry.by_name.find(std::string(qualifiedName));
  return found == registry.by_name.end() ? TypeId() : Id(found->second);
}

TypeId TypeOfObject(const Object& object) {
  const std::type_index cpp(typeid(object));
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto found = registry.by_cpp.find(cpp);
  if (found != registry.by_cpp.end()) return Id(found->second);
  // Never registered: an identity from the C++ name, its namespace dotted.
  std::string name = Demangle(typeid(object).name());
  std::string name_space;
  int depth = 0;
  std::size_t split = std::string::npos;
  for (std::size_t i = 0; i + 1 < name.size(); ++i) {
    if (name[i] == '<') ++depth;
    if (name[i] == '>') --depth;
    // Keeps the last "::" outside template arguments. For a::b::Box<c::D> the split falls before
    // Box, giving namespace a.b and name Box<c::D>.
    if (depth == 0 && name[i] == ':' && name[i + 1] == ':') split = i;
  }
  if (split != std::string::npos) {
    name_space = name.substr(0, split);
    name = name.substr(split + 2);
    for (std::size_t at = name_space.find("::"); at != std::string::npos; at = name_space.find("::", at)) {
      name_space.replace(at, 2, ".");
    }
  }
  TypeInfo* info = registry.NewType();
  info->name_space = std::move(name_space);
  info->name = std::move(name);
  // Filed so that the next object of this class gets the same id without demangling again.
  registry.by_cpp.emplace(cpp, info);
  return Id(info);
}

TypeId MakeGenericType(TypeId definition, std::vector<TypeId> arguments) {
  // Only an open definition with a matching argument count is accepted; otherwise the result is a
  // null TypeId.
  if (!definition.IsGenericTypeDefinition() || definition.GenericArguments().size() != arguments.size()) return {};
  // Record addresses can serve as the key because equal types share one record, so the same
  // definition and arguments lead back to the same id.
  std::vector<const TypeInfo*> key;
  key.reserve(arguments.size());
  for (TypeId argument : arguments) key.push_back(Info(argument));
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto found = registry.constructed.find({Info(definition), key});
  if (found != registry.constructed.end()) return Id(found->second);
  TypeInfo* info = registry.NewType();
  // These accessors do not lock. The mutex is not recursive, so calling FindType or TypeOfObject
  // from here would deadlock.
  info->name_space = definition.Namespace();
  info->name = definition.Name();
  info->declaring = definition.DeclaringType();
  info->definition = definition;
  info->arguments = std::move(arguments);
  registry.constructed.emplace(std::make_pair(Info(definition), std::move(key)), info);
  return Id(info);
}

// A null element or a rank below 1 gives a null TypeId. Arrays of arrays come from repeated calls,
// each with the previous result as the element.
TypeId MakeArrayType(TypeId element, int rank) {
  if (!element || rank < 1) return {};
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto found = registry.arrays.find({Info(element), rank});
  if (found != registry.arrays.end()) return Id(found->second);
  TypeInfo* info = registry.NewType();
  info->name_space = element.Namespace();
  // Int32 with rank 2 is named Int32[,].
  info->name = element.Name() + "[" + std::string(static_cast<std::size_t>(rank - 1), ',') + "]";
  info->element = element;
  info->rank = rank;
  registry.arrays.emplace(std::make_pair(Info(element), rank), info);
  return Id(info);
}

TypeId ReadOnlyListDefinition() {
  // The name already carries its mark, so GenericDefinition uses it as it is.
  static const TypeId id = detail::GenericDefinition("System.Collections.Generic", "IReadOnlyList`1", {"T"});
  return id;
}
TypeId ReadOnlyCollectionDefinition() {
  static const TypeId id = detail::GenericDefinition("System.Collections.Generic", "IReadOnlyCollection`1", {"T"});
  return id;
}
TypeId SequenceDefinition() {
  static const TypeId id = detail::GenericDefinition("System.Collections.Generic", "IEnumerable`1", {"T"});
  return id;
}
TypeId MakeReadOnlyListType(TypeId element) { return MakeGenericType(ReadOnlyListDefinition(), {element}); }

// Accepts constructed list forms only: the open definition, whose definition is itself, is
// refused. The element output may be null and is left untouched when the answer is false.
bool IsListForm(TypeId type, TypeId* element) {
  const TypeId definition = type.GetGenericTypeDefinition();
  if (!definition || definition == type || type.GenericArguments().size() != 1) return false;
  if (definition != ReadOnlyListDefinition() && definition != ReadOnlyCollectionDefinition() &&
      definition != SequenceDefinition()) {
    return false;
  }
  if (element) *element = type.GenericArguments()[0];
  return true;
}

namespace detail {

TypeId RegisterNamedType(const std::type_info& cpp, const TypeNaming& naming,
                         std::vector<ConstructorInfo> (*implicitConstructors)()) {
  // Outside the lock: the outer type may register itself first.
  const TypeId declaring = naming.declaring ? naming.declaring() : TypeId();
  // Also before the lock: building a table asks for the parameter types, and registering one of
  // those takes the same non-recursive mutex.
  auto constructors = implicitConstructors ? implicitConstructors() : std::vector<ConstructorInfo>();
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto found = registry.by_cpp.find(std::type_index(cpp));
  // The first record filed for a C++ type is kept, including one that TypeOfObject made from the
  // C++ name.
  if (found != registry.by_cpp.end()) return Id(found->second);
  TypeInfo* info = registry.NewType();
  // A nested type takes its outer type's namespace; the one in naming is then ignored.
  info->name_space = declaring ? declaring.Namespace() : std::string(naming.name_space);
  info->name = naming.name;
  info->declaring = declaring;
  // A type nested in a generic one shares its arguments.
  if (declaring) info->arguments = declaring.GenericArguments();
  if (!constructors.empty()) registry.SetConstructors(*info, std::move(constructors));
  registry.by_cpp.emplace(std::type_index(cpp), info);
  // The first type under a full name keeps it. Inner nested in Outer<int> and in Outer<byte> has
  // two records but one full name, so FindType returns whichever came first.
  registry.by_name.emplace(FullNameOf(info), info);
  return Id(info);
}

// Ties a C++ type to a record made beforehand, so that objects of that class resolve to it. A null
// type is passed back and nothing is filed.
TypeId RegisterConstructedCppType(const std::type_info& cpp, TypeId type,
                                  std::vector<ConstructorInfo> (*implicitConstructors)()) {
  if (!type) return type;
  auto constructors = implicitConstructors ? implicitConstructors() : std::vector<ConstructorInfo>();
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  // Records are created non-const in the registry; only the TypeId's view of them is const.
  auto* info = const_cast<TypeInfo*>(Info(type));
  registry.by_cpp.emplace(std::type_index(cpp), info);
  // Implicit constructors fill a gap only and do not replace a table already in place.
  if (!constructors.empty() && info->constructors.load(std::memory_order_acquire) == nullptr) {
    registry.SetConstructors(*info, std::move(constructors));
  }
  return type;
}

TypeId GenericDefinition(const char* name_space, const char* name, std::vector<const char*> parameter_names) {
  const std::string own_name = WithArityMark(name, parameter_names.size());
  const std::string full = std::string(name_space).empty() ? own_name : std::string(name_space) + "." + own_name;
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto found = registry.by_name.find(full);
  // A repeated call gets the first record, whatever parameter names it passes.
  if (found != registry.by_name.end()) return Id(found->second);
  TypeInfo* info = registry.NewType();
  info->name_space = name_space;
  info->name = own_name;
  // Pointing at itself is what marks the record as an open definition.
  info->definition = Id(info);
  for (const char* parameter : parameter_names) {
    // Parameters get fresh records that are not filed by name, so the T of one definition is
    // distinct from the T of another.
    TypeInfo* argument = registry.NewType();
    argument->name_space = name_space;
    argument->name = parameter;
    argument->generic_parameter = true;
    info->arguments.push_back(Id(argument));
  }
  registry.by_name.emplace(full, info);
  return Id(info);
}

TypeId GenericDefinition(const GenericNaming& naming) {
  return GenericDefinition(naming.name_space, naming.name, naming.parameter_names);
}

TypeId KeywordType(const std::type_info& cpp, const char* name, const char* keyword) {
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  TypeInfo* info = KeywordTypeLocked(registry, name, keyword);
  // Several C++ types may lead to one record: two signed 8-byte integer types both resolve to
  // System.Int64.
  registry.by_cpp.emplace(std::type_index(cpp), info);
  return Id(info);
}

TypeId IntegerType(bool isSigned, std::size_t size, const std::type_info& cpp) {
  switch (size) {
    case 1: return isSigned ? KeywordType(cpp, "SByte", "sbyte") : KeywordType(cpp, "Byte", "byte");
    case 2: return isSigned ? KeywordType(cpp, "Int16", "short") : KeywordType(cpp, "UInt16", "ushort");
    case 4: return isSigned ? KeywordType(cpp, "Int32", "int") : KeywordType(cpp, "UInt32", "uint");
    case 8: return isSigned ? KeywordType(cpp, "Int64", "long") : KeywordType(cpp, "UInt64", "ulong");
    // Other sizes have no keyword and are registered as ordinary named types.
    default: return RegisterNamedType(cpp, {"System", isSigned ? "Int128" : "UInt128", nullptr}, nullptr);
  }
}

// Separate from IntegerType, which would turn a one-byte character type into sbyte or byte.
TypeId CharType(const std::type_info& cpp) { return KeywordType(cpp, "Char", "char"); }

TypeId ObjectType() {
  const TypeId id = KeywordType(typeid(Object), "Object", "object");
  auto& registry = GetRegistry();
  // KeywordType has released the lock by now, so it can be taken again to add the table.
  std::lock_guard guard(registry.lock);
  auto* info = const_cast<TypeInfo*>(Info(id));
  // Later calls find the table in place and leave it.
  if (info->constructors.load(std::memory_order_acquire) == nullptr) {
    registry.SetConstructors(*info,
                             {ConstructorInfo{{}, "Void .ctor()", [](const std::vector<std::shared_ptr<Object>>&) {
                                                return std::make_shared<Object>();
                                              }}});
  }
  return id;
}

// Returns false only for a null type; a table that is ignored because an earlier one was given
// still returns true.
bool RegisterConstructors(TypeId type, std::vector<ConstructorInfo> constructors) {
  if (!type) return false;
  for (auto& constructor : constructors) {
    // Parameters int and byte[] give "Void .ctor(int, byte[])"; an empty list gives "Void
    // .ctor()".
    std::string signature = "Void .ctor(";
    for (std::size_t i = 0; i < constructor.parameter_types.size(); ++i) {
      if (i > 0) signature += ", ";
      signature += GetTypeDisplayName(constructor.parameter_types[i]);
    }
    signature += ")";
    constructor.signature = std::move(signature);
  }
  auto& registry = GetRegistry();
  std::lock_guard guard(registry.lock);
  auto* info = const_cast<TypeInfo*>(Info(type));
  // A flag is needed because a non-null pointer may just be the implicit table, which an explicit
  // one replaces. An empty explicit list counts too and leaves the type with no constructors.
  if (info->explicit_constructors) return true;
  info->explicit_constructors = true;
  registry.SetConstructors(*info, std::move(constructors));
  return true;
}

}  // namespace detail
}  // namespace quillmoor::engine
