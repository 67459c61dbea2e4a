#pragma once
// A wired event that carries a value at run time (a contact, a cast's hits), unlike
// engine::WiredEvent whose argument is fixed in the file. File form, as a WiredEvent field:
//   [{"target": {"ref": "Body", "component": "SplashDamageDealer"}, "operation": "ApplyDamage"}]
// An operation registered for the event's argument type through ArgumentOperations<Arg> receives
// the raised value; any other target operation must be a registered engine operation and is
// called as a WiredEvent calls it (no argument, or the entry's fixed "argument" value).
// Copies carry the wired listeners only; code listeners stay with the original. A listener that
// throws is logged and the rest still run. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/weapons/core/shot_data.h"
#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/component_cast.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/wired_event.h"

namespace quillmoor::weapons {

// Operations that take the raised argument. Register them at start-up, after the component type
// itself: ArgumentOperations<ContactData>::Register<SplashDamageDealer>("ApplyDamage",
// &SplashDamageDealer::ApplyDamage). For a target matching several registrations of one name, the
// latest registered wins (register base types first).
template <class Arg>
class ArgumentOperations {
 public:
  using Invoke = std::function<void(engine::Component&, const Arg&)>;

  template <class T, class C>
  requires std::is_base_of_v<C, T> && std::is_base_of_v<engine::Component, T>
  static void Register(std::string name, void (C::*method)(const Arg&)) {
    Entry entry{std::move(name), std::type_index(typeid(T)),
                [](const engine::Component& component) { return dynamic_cast<const T*>(&component) != nullptr; },
                [method](engine::Component& component, const Arg& argument) {
                  // The kept cast of the component's type: an event may reach its target at every step.
                  T* target = engine::component_cast::Cast<T>(&component);
                  if (target == nullptr) throw std::bad_cast();
                  (target->*method)(argument);
                }};
    auto& entries = Entries();
    for (auto& existing : entries) {
      if (existing.type == entry.type && existing.name == entry.name) {
        existing = std::move(entry);
        return;
      }
    }
    entries.push_back(std::move(entry));
  }

  // Null when no registration of that name fits the target.
  static const Invoke* Find(const engine::Component& target, std::string_view name) {
    const auto& entries = Entries();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
      if (it->name == name && it->is_instance(target)) return &it->invoke;
    return nullptr;
  }

 private:
  struct Entry {
    std::string name;
    std::type_index type;
    std::function<bool(const engine::Component&)> is_instance;
    Invoke invoke;
  };
  static std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
  }
};

template <class Arg>
class WiredArgumentEvent {
 public:
  struct Listener {
    engine::Handle<engine::Component> target;
    std::string operation;
    std::optional<nlohmann::json> argument;
    // True when the operation takes the raised argument.
    bool takes_argument = false;
    std::function<void(engine::Component&, const Arg&)> invoke;
  };

  WiredArgumentEvent() = default;
  WiredArgumentEvent(const WiredArgumentEvent& other) : wired_(other.wired_) {}
  WiredArgumentEvent& operator=(const WiredArgumentEvent& other) {
    wired_ = other.wired_;
    return *this;
  }

  // Throws std::invalid_argument for a missing target, an unknown operation or an argument that
  // does not fit it.
  void AddWiredListener(const std::shared_ptr<engine::Component>& target, std::string operation,
                        std::optional<nlohmann::json> argument = std::nullopt) {
    if (!target) throw std::invalid_argument("a wired event needs a target component");
    Listener listener;
    listener.target = engine::Handle<engine::Component>(target);
    listener.operation = operation;
    if (const auto* invoke = ArgumentOperations<Arg>::Find(*target, operation)) {
      if (argument) throw std::invalid_argument("operation '" + operation + "' takes the event's argument");
      listener.takes_argument = true;
      listener.invoke = *invoke;
    } else {
      engine::WiredEvent check;  // validates the plain operation like any wired event
      check.AddWiredListener(target, operation, argument);
      auto plain = check.GetWiredListeners().front().invoke;
      auto fixed = argument ? std::make_shared<const nlohmann::json>(*argument) : nullptr;
      listener.argument = std::move(argument);
      listener.invoke = [plain, fixed](engine::Component& component, const Arg&) {
        plain(component, engine::EventArgument{fixed.get(), nullptr});
      };
    }
    wired_.push_back(std::move(listener));
  }
  const std::vector<Listener>& GetWiredListeners() const noexcept { return wired_; }
  int GetWiredListenerCount() const noexcept { return static_cast<int>(wired_.size()); }
  void RemoveAllWiredListeners() { wired_.clear(); }

  // Returns an id for RemoveListener.
  int AddListener(std::function<void(const Arg&)> listener) {
    const int id = next_id_++;
    listeners_.emplace_back(id, std::move(listener));
    return id;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }

  // The wired listeners in order (a destroyed target is skipped), then the code listeners.
  void Invoke(const Arg& argument) {
    for (std::size_t i = 0; i < wired_.size(); ++i) {
      auto target = wired_[i].target.Lock();
      if (!target || !wired_[i].invoke) continue;
      auto invoke = wired_[i].invoke;  // the call may change this event
      try {
        invoke(*target, argument);
      } catch (...) {
        engine::LogCurrentException("wired event listener");
      }
    }
    for (std::size_t i = 0; i < listeners_.size(); ++i) {
      auto listener = listeners_[i].second;
      try {
        if (listener) listener(argument);
      } catch (...) {
        engine::LogCurrentException("event listener");
      }
    }
  }

  void Remap(const engine::CloneContext& context) {
    for (auto& listener : wired_) listener.target = context.Map(listener.target);
  }

 private:
  std::vector<Listener> wired_;
  std::vector<std::pair<int, std::function<void(const Arg&)>>> listeners_;
  int next_id_ = 1;
};

// The contact event of weapon components (collided, activated with contact data, …).
using EngineEventContactData = WiredArgumentEvent<ContactData>;

}  // namespace quillmoor::weapons

namespace quillmoor::engine {

template <class Arg>
struct FieldCodec<weapons::WiredArgumentEvent<Arg>, void> {
  using Event = weapons::WiredArgumentEvent<Arg>;

  static void Read(const nlohmann::json& json, Event& value, ReadContext& context) {
    if (!json.is_array()) context.Fail("expected an array of wired listeners");
    value.RemoveAllWiredListeners();
    ReadWiredListeners(json, context, [&value](const nlohmann::json& entry, const std::shared_ptr<Component>& target) {
      std::optional<nlohmann::json> argument;
      if (entry.contains("argument")) argument = entry["argument"];
      value.AddWiredListener(target, entry["operation"].template get<std::string>(), std::move(argument));
    });
  }

  static void Write(nlohmann::json& json, const Event& value, WriteContext& context) {
    json = nlohmann::json::array();
    for (const auto& listener : value.GetWiredListeners()) {
      nlohmann::json entry;
      entry["target"] = context.Reference(listener.target.Get());
      entry["operation"] = listener.operation;
      if (listener.argument) entry["argument"] = *listener.argument;
      json.push_back(std::move(entry));
    }
  }

  static void Remap(Event& value, const CloneContext& context) { value.Remap(context); }
};

}  // namespace quillmoor::engine
