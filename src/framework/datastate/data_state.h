#pragma once
// A tree of named values addressed by dotted paths ("a.b.c": nodes a and b, value c), with
// listeners called whenever a path's value is set. Every segment of a path counts, empty ones
// included, and names compare exactly. A name can be a value and a child node of the same node.
//
// Values keep the C++ type they were stored with; reading one as another type throws
// InvalidCastError. Texts (const char*, string_view) are stored as std::string. Main thread.

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace quillmoor::framework {

// A stored value read as another type.
class InvalidCastError : public std::bad_cast {
 public:
  explicit InvalidCastError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

namespace datastate_detail {

template <class T>
struct IsNullable : std::false_type {};
template <class T>
struct IsNullable<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsNullable<std::optional<T>> : std::true_type {};

// How a value of T is kept in the tree.
template <class T>
using Stored =
    std::conditional_t<std::is_convertible_v<T, std::string_view> && !std::is_same_v<std::decay_t<T>, std::nullptr_t>,
                       std::string, std::decay_t<T>>;

[[noreturn]] void ThrowInvalidCast(const std::type_info& stored, const std::type_info& wanted);

// The stored value as T: the same type, or an empty value (stored as nullptr) read as any
// nullable type.
template <class T>
T AnyAs(const std::any& value) {
  if (const T* typed = std::any_cast<T>(&value)) return *typed;
  if constexpr (IsNullable<T>::value) {
    if (value.type() == typeid(std::nullptr_t)) return T{};
  }
  ThrowInvalidCast(value.type(), typeid(T));
}

// A value as it goes into the tree: nullable empties become nullptr so they read as any
// nullable type.
template <class T>
std::any ToAny(T value) {
  if constexpr (IsNullable<T>::value) {
    if (!value) return std::any(nullptr);
  }
  return std::any(std::move(value));
}

}  // namespace datastate_detail

// What the tree needs of a stored type without knowing it: its empty value and the reading of
// a stored value as that type (InvalidCastError when it is another).
struct DataStateValueType {
  std::any (*empty)();
  std::any (*convert)(const std::any& stored);
};

template <class S>
const DataStateValueType& DataStateValueTypeOf() {
  static const DataStateValueType type{
      [] { return datastate_detail::ToAny(S{}); },
      [](const std::any& stored) { return datastate_detail::ToAny(datastate_detail::AnyAs<S>(stored)); }};
  return type;
}

class DataState {
 public:
  using UpdateCallback = std::function<void(const std::any& oldValue, const std::any& newValue)>;

  class StateListener {
   public:
    StateListener(UpdateCallback updateCallback, std::string groupName, std::string listenValue)
        : update_callback_(std::move(updateCallback)),
          group_name_(std::move(groupName)),
          listen_value_(std::move(listenValue)) {}
    const UpdateCallback& UpdateCallbackFunction() const { return update_callback_; }
    const std::string& GroupName() const { return group_name_; }
    const std::string& ListenValue() const { return listen_value_; }

   private:
    UpdateCallback update_callback_;
    std::string group_name_;
    std::string listen_value_;
  };

  class StateLeaf {
   public:
    StateLeaf() = default;
    explicit StateLeaf(StateLeaf* parent) : parent_(parent) {}
    StateLeaf(const StateLeaf&) = delete;
    StateLeaf& operator=(const StateLeaf&) = delete;

    // Walks the node segments (creating nodes) and stores the value under the last one.
    void Set(std::string_view path, std::any value);
    // The value at the path, or null when a node or the value is missing.
    const std::any* Find(std::string_view path) const;
    // Removes the value and the child node of the same name; nothing when there is no value.
    void Remove(std::string_view path);

    const std::map<std::string, std::any, std::less<>>& Values() const { return values_; }
    const std::map<std::string, std::unique_ptr<StateLeaf>, std::less<>>& Leaves() const { return leaves_; }
    StateLeaf* Parent() const { return parent_; }

   private:
    std::map<std::string, std::any, std::less<>> values_;
    std::map<std::string, std::unique_ptr<StateLeaf>, std::less<>> leaves_;
    StateLeaf* parent_ = nullptr;
  };

  // Stores the value and calls the path's listeners with the old value (the empty T when there
  // was none) and the new one, on every set. A value of another type there throws
  // InvalidCastError and changes nothing.
  template <class T>
  void Set(std::string_view valueName, T value) {
    using S = datastate_detail::Stored<T>;
    SetValue(valueName, datastate_detail::ToAny(S(std::move(value))), DataStateValueTypeOf<S>());
  }
  // The same for a value already held as std::any, of the given type.
  void SetValue(std::string_view valueName, std::any value, const DataStateValueType& type);

  // The value, or the empty T when there is none; another type throws InvalidCastError.
  template <class T>
  T Get(std::string_view valueName) const {
    T value{};
    TryGet(valueName, value);
    return value;
  }

  template <class T>
  bool TryGet(std::string_view valueName, T& value) const {
    const std::any* stored = leaf_.Find(valueName);
    if (stored == nullptr) {
      value = T{};
      return false;
    }
    value = datastate_detail::AnyAs<T>(*stored);
    return true;
  }

  // The raw value, or null.
  const std::any* Find(std::string_view valueName) const { return leaf_.Find(valueName); }
  // Stores without notifying.
  void Store(std::string_view valueName, std::any value) { leaf_.Set(valueName, std::move(value)); }
  void Remove(std::string_view valueName) { leaf_.Remove(valueName); }

  // Listeners are stamped with the current group.
  void AddListener(std::string_view valueName, UpdateCallback callback);
  // Removes the earliest-added listener of the path.
  void RemoveListener(std::string_view valueName);
  // The listeners of exactly that path, in adding order.
  std::vector<StateListener> GetListeners(std::string_view valueName) const;
  // Sets the group for listeners added from now on.
  void Listen(std::string_view groupName);
  // Removes every listener of the group.
  void Stop(std::string_view groupName);

  const std::string& CurrentGroup() const { return current_group_; }
  // No values, no nodes and no listeners.
  bool IsEmpty() const { return listeners_.empty() && leaf_.Values().empty() && leaf_.Leaves().empty(); }
  const StateLeaf& Leaf() const { return leaf_; }

 private:
  void Notify(std::string_view valueName, const std::any& oldValue, const std::any& newValue) const;

  std::vector<StateListener> listeners_;
  StateLeaf leaf_;
  std::string current_group_ = "default";
};

}  // namespace quillmoor::framework
