#pragma once
// An event wired in a scene or template file: a list of target component + operation name
// (an Operation registered on the target's type) with no argument or one fixed argument.
// Code can add plain listeners as well.
//
// File form (a field of type WiredEvent):
//   [{"target": {"ref": "Panel/Button", "component": "Spinner"}, "operation": "Spin", "argument": 2}]
// The argument is a value, or a reference {"ref": …} for an operation taking an object.
// Copies (and Instantiate) carry the wired listeners only; code listeners stay with the
// original. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::engine {

class Component;

class WiredEvent {
 public:
  struct Listener {
    Handle<Component> target;
    std::string operation;
    std::optional<nlohmann::json> argument;
    Handle<Object> object_argument;
    bool has_object_argument = false;
    std::function<void(Component&, const EventArgument&)> invoke;
  };

  WiredEvent() = default;
  WiredEvent(const WiredEvent& other) : wired_(other.wired_) {}
  WiredEvent& operator=(const WiredEvent& other) {
    wired_ = other.wired_;
    return *this;
  }

  // Wires `target`.`operation`. Throws std::invalid_argument when the target's type is not
  // registered, has no such operation, or the argument does not fit it.
  void AddWiredListener(const std::shared_ptr<Component>& target, std::string operation,
                        std::optional<nlohmann::json> argument = std::nullopt);
  void AddWiredListener(const std::shared_ptr<Component>& target, std::string operation,
                        const std::shared_ptr<Object>& objectArgument);
  const std::vector<Listener>& GetWiredListeners() const noexcept { return wired_; }
  int GetWiredListenerCount() const noexcept { return static_cast<int>(wired_.size()); }
  void RemoveAllWiredListeners() { wired_.clear(); }

  // Returns an id for RemoveListener.
  int AddListener(std::function<void()> listener);
  void RemoveListener(int id);
  void RemoveAllListeners() { listeners_.clear(); }

  // The wired listeners in order (a destroyed target is skipped), then the code listeners.
  // An exception from one is logged and the rest still run.
  void Invoke();

  // Clone support: targets and object arguments inside the copied tree lead to the copies.
  void Remap(const CloneContext& context);

 private:
  std::vector<Listener> wired_;
  std::vector<std::pair<int, std::function<void()>>> listeners_;
  int next_id_ = 1;
};

// The shared steps of reading one wired listener {"target": reference, "operation": name
// [, "argument": value]}: its form (fails the read otherwise), then, once every object exists, its
// target component. Event types with an argument of their own read their listeners with these.
void CheckWiredListenerForm(const nlohmann::json& entry, ReadContext& context);
std::shared_ptr<Component> ResolveWiredListenerTarget(const nlohmann::json& entry, ReadContext& context);
// A whole array of them: each entry's form now, and once every object exists `add(entry, target)` at
// that entry's location; a std::invalid_argument from `add` fails the read there. `json` must
// outlive the read (the deferred steps keep references into it).
void ReadWiredListeners(
    const nlohmann::json& json, ReadContext& context,
    const std::function<void(const nlohmann::json& entry, const std::shared_ptr<Component>& target)>& add);

template <>
struct FieldCodec<WiredEvent> {
  static void Read(const nlohmann::json& json, WiredEvent& value, ReadContext& context);
  static void Write(nlohmann::json& json, const WiredEvent& value, WriteContext& context);
  static void Remap(WiredEvent& value, const CloneContext& context) { value.Remap(context); }
};

}  // namespace quillmoor::engine
