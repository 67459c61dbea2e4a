#pragma once
// Small module utilities: an integer grid vector, a random picker that avoids its recent
// picks, a keyed cache of one-shot callbacks, an assertion error with its stack trace, and a
// 2D box collider fitted to its UI rectangle.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/collider2d.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "engine/ui/rect_transform.h"

namespace quillmoor::framework {

struct Vector2i {
  std::int32_t x = 0;
  std::int32_t y = 0;

  constexpr Vector2i() noexcept = default;
  constexpr Vector2i(std::int32_t x_, std::int32_t y_) noexcept : x(x_), y(y_) {}
  // Two numbers separated by spaces ("3   4"); any other text gives (0, 0).
  static Vector2i Parse(std::string_view text);

  static constexpr Vector2i zero() noexcept { return {0, 0}; }
  static constexpr Vector2i one() noexcept { return {1, 1}; }
  static constexpr Vector2i left() noexcept { return {-1, 0}; }
  static constexpr Vector2i right() noexcept { return {1, 0}; }
  static constexpr Vector2i up() noexcept { return {0, 1}; }
  static constexpr Vector2i down() noexcept { return {0, -1}; }

  engine::Vector3 ConvertToV3() const noexcept { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }
  // The grid distance |dx| + |dy| (in 64 bits, so far points cannot overflow).
  static std::int64_t Distance(Vector2i a, Vector2i b) noexcept {
    return std::abs(static_cast<std::int64_t>(a.x) - b.x) + std::abs(static_cast<std::int64_t>(a.y) - b.y);
  }
  constexpr bool operator==(const Vector2i&) const noexcept = default;
  constexpr Vector2i operator+(Vector2i other) const noexcept { return {x + other.x, y + other.y}; }
  std::size_t GetHashCode() const noexcept { return static_cast<std::size_t>(static_cast<std::uint32_t>(x ^ y)); }
  // x, two spaces, y.
  std::string ToString() const { return std::to_string(x) + "  " + std::to_string(y); }
};

class StackRandomizer {
 public:
  StackRandomizer(int count, int stackSize) : StackRandomizer(0, count, stackSize) {}
  StackRandomizer(int startValue, int count, int stackSize);

  // One of the values not among the last stackSize picks, uniformly.
  int GetRandomIndex();
  int GetStackSize() const noexcept { return stackSize; }

 private:
  int stackSize;
  std::vector<int> objects;
  std::vector<int> stack;
  std::vector<int> copyArray;
};

template <class T>
class CallbackCache {
 public:
  using Callback = std::function<void(const T&)>;
  using Id = std::shared_ptr<Callback>;

  // Adds the callback to the key's list unless it is already there; returns it for comparisons.
  Id AddCallback(const std::string& key, Id callback) {
    auto& list = callbacks[key];
    if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(callback);
    return callback;
  }
  Id AddCallback(const std::string& key, Callback callback) {
    return AddCallback(key, std::make_shared<Callback>(std::move(callback)));
  }
  // Calls the key's callbacks in adding order and forgets them; false when there are none.
  bool Call(const std::string& key, const T& argument) {
    auto found = callbacks.find(key);
    if (found == callbacks.end()) return false;
    auto list = std::move(found->second);
    callbacks.erase(found);
    for (const auto& callback : list)
      if (callback && *callback) (*callback)(argument);
    return true;
  }
  bool DoesCallersExist(const std::string& key) const { return callbacks.contains(key); }
  void RemoveAll(const std::string& key) { callbacks.erase(key); }

 private:
  std::unordered_map<std::string, std::vector<Id>> callbacks;
};

// An assertion failure; StackTrace is the throwing thread's frames, taken at construction and
// written out on first request.
class AssertionException : public std::runtime_error {
 public:
  explicit AssertionException(const std::string& message);
  const std::string& StackTrace() const;

 private:
  std::vector<std::string> frames_;
  mutable std::optional<std::string> stacktrace;
};

// Keeps a 2D box collider the size of its UI rectangle, centred on it.
class Box2dColliderScaler : public engine::Component {
 public:
  static void Describe(engine::ComponentType<Box2dColliderScaler>& type);
  // Fills the references from the own object when unset, then fits.
  void Reset();
  void Fit();

  std::shared_ptr<engine::RectTransform> rootTransform;
  std::shared_ptr<engine::BoxCollider2D> rootCollider;

 protected:
  void Awake() override { Reset(); }
  void LateUpdate() override;

 private:
  std::optional<engine::Vector2> fitted_size_;
};

// Empty marker types of the module.
class Utilities {};

}  // namespace quillmoor::framework

template <>
struct std::hash<quillmoor::framework::Vector2i> {
  std::size_t operator()(const quillmoor::framework::Vector2i& value) const noexcept { return value.GetHashCode(); }
};
