/*
 * Keeps values in a tree addressed by dotted paths and tells listeners about each write. SetValue
 * reads the old value, stores the new one and then notifies the listeners registered under exactly
 * that name. Listeners carry the group that Listen named last, so that Stop can drop a whole group
 * at once.
 */
#include "framework/datastate/data_state.h"

#include <algorithm>

namespace quillmoor::framework {
namespace datastate_detail {

[[noreturn]] void ThrowInvalidCast(const std::type_info& stored, const std::type_info& wanted) {
  throw InvalidCastError(std::string("Unable to cast object of type '") + stored.name() + "' to type '" +
                         wanted.name() + "'.");
}

}  // namespace datastate_detail

namespace {

// Splits off the first segment: "a.b.c" -> "a", rest "b.c"; the last segment leaves no rest.
bool NextSegment(std::string_view& path, std::string_view& segment) {
  // False means that segment now holds the last name, which the callers look up among the values
  // after their loop; each earlier segment names a child node. A path without a dot is its own
  // last segment.
  const auto dot = path.find('.');
  if (dot == std::string_view::npos) {
    segment = path;
    return false;
  }
  segment = path.substr(0, dot);
  path.remove_prefix(dot + 1);
  return true;
}

}  // namespace

// Creates missing nodes on the way: "a.b.c" goes through child a and its child b, and stores c
// among b's values. Values and children are kept apart, so "a" and "a.b" can both hold a value.
void DataState::StateLeaf::Set(std::string_view path, std::any value) {
  StateLeaf* node = this;
  std::string_view segment;
  while (NextSegment(path, segment)) {
    auto found = node->leaves_.find(segment);
    if (found == node->leaves_.end()) {
      found = node->leaves_.emplace(std::string(segment), std::make_unique<StateLeaf>(node)).first;
    }
    node = found->second.get();
  }
  auto existing = node->values_.find(segment);
  if (existing != node->values_.end()) {
    existing->second = std::move(value);
  } else {
    node->values_.emplace(std::string(segment), std::move(value));
  }
}

// Creates nothing, and gives null for a name that is only a branch, such as "a" when only "a.b"
// was set. The pointer leads into the tree, so a later Set or Remove can change or invalidate what
// it shows.
const std::any* DataState::StateLeaf::Find(std::string_view path) const {
  const StateLeaf* node = this;
  std::string_view segment;
  while (NextSegment(path, segment)) {
    const auto found = node->leaves_.find(segment);
    if (found == node->leaves_.end()) return nullptr;
    node = found->second.get();
  }
  const auto value = node->values_.find(segment);
  return value != node->values_.end() ? &value->second : nullptr;
}

void DataState::StateLeaf::Remove(std::string_view path) {
  StateLeaf* node = this;
  std::string_view segment;
  while (NextSegment(path, segment)) {
    const auto found = node->leaves_.find(segment);
    if (found == node->leaves_.end()) return;
    node = found->second.get();
  }
  const auto value = node->values_.find(segment);
  // The subtree goes only along with a value of the same name: with "a" and "a.b" set, removing
  // "a" drops both, but with only "a.b" set it returns here and changes nothing.
  if (value == node->values_.end()) return;
  node->values_.erase(value);
  const auto child = node->leaves_.find(segment);
  if (child != node->leaves_.end()) node->leaves_.erase(child);
}

void DataState::SetValue(std::string_view valueName, std::any value, const DataStateValueType& type) {
  const std::any* current = leaf_.Find(valueName);
  // Taken before Set, which overwrites the stored value that current points to. If the conversion
  // throws, the tree is still unchanged.
  std::any oldValue = current != nullptr ? type.convert(*current) : type.empty();
  leaf_.Set(valueName, value);
  // Runs on every write, even when the new value equals the old one.
  Notify(valueName, oldValue, value);
}

void DataState::AddListener(std::string_view valueName, UpdateCallback callback) {
  listeners_.emplace_back(std::move(callback), current_group_, std::string(valueName));
}

void DataState::RemoveListener(std::string_view valueName) {
  // Takes out only the earliest listener for the name, whatever its group; two registrations need
  // two calls.
  const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                  [&](const StateListener& listener) { return listener.ListenValue() == valueName; });
  if (found != listeners_.end()) listeners_.erase(found);
}

std::vector<DataState::StateListener> DataState::GetListeners(std::string_view valueName) const {
  std::vector<StateListener> result;
  for (const auto& listener : listeners_) {
    // Whole names are compared, so a write to "a.b" does not reach a listener on "a".
    if (listener.ListenValue() == valueName) result.push_back(listener);
  }
  return result;
}

// Affects only listeners added from now on, and stays in force until the next Listen, since Stop
// does not reset it.
void DataState::Listen(std::string_view groupName) { current_group_ = std::string(groupName); }

void DataState::Stop(std::string_view groupName) {
  std::erase_if(listeners_, [&](const StateListener& listener) { return listener.GroupName() == groupName; });
}

void DataState::Notify(std::string_view valueName, const std::any& oldValue, const std::any& newValue) const {
  // A snapshot, so callbacks may add or remove listeners.
  for (const auto& listener : GetListeners(valueName)) {
    if (listener.UpdateCallbackFunction()) listener.UpdateCallbackFunction()(oldValue, newValue);
  }
}

}  // namespace quillmoor::framework
