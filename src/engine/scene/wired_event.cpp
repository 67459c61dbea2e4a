/*
 * Stores event listeners of two sorts and runs them: wired ones, made of a target handle, an
 * operation name and a fixed argument, and plain code callbacks with ids. Wiring looks the
 * operation up in the component registry, checks the argument and copies its invoke function, so
 * Invoke needs no lookup. When read from JSON, entries are checked for form at once, but targets
 * are resolved and listeners added in deferred steps, since a reference may name an object that
 * does not exist yet. Write produces the same form again.
 */
#include "engine/scene/wired_event.h"

#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine {
namespace {

// Tells an unregistered type apart from a missing operation by the text of the exception; on
// success the result is a real entry, so callers need no null test.
const OperationInfo& FindOperationOf(const Component& target, const std::string& operation) {
  const ComponentTypeInfo* info = ComponentRegistry::FindFor(target);
  if (info == nullptr) throw std::invalid_argument("the target component's type is not registered");
  const OperationInfo* found = info->FindOperation(operation);
  if (found == nullptr) throw std::invalid_argument(info->name + " has no operation '" + operation + "'");
  return *found;
}

}  // namespace

void WiredEvent::AddWiredListener(const std::shared_ptr<Component>& target, std::string operation,
                                  std::optional<nlohmann::json> argument) {
  if (!target) throw std::invalid_argument("a wired event needs a target component");
  const OperationInfo& info = FindOperationOf(*target, operation);
  if (info.arity == 0 && argument) throw std::invalid_argument("operation '" + operation + "' takes no argument");
  // An operation taking an object passes this test without an argument; `accepts` below then sees
  // two null pointers and decides whether a missing object will do.
  if (info.arity == 1 && !info.object_argument && !argument)
    throw std::invalid_argument("operation '" + operation + "' needs an argument");
  // Borrows the JSON value for the check, so it must not be used once `argument` is moved into the
  // listener.
  EventArgument check{argument ? &*argument : nullptr, nullptr};
  if (!info.accepts(check)) throw std::invalid_argument("the argument does not fit operation '" + operation + "'");
  Listener listener;
  listener.target = Handle<Component>(target);
  listener.operation = std::move(operation);
  listener.argument = std::move(argument);
  listener.invoke = info.invoke;
  wired_.push_back(std::move(listener));
}

void WiredEvent::AddWiredListener(const std::shared_ptr<Component>& target, std::string operation,
                                  const std::shared_ptr<Object>& objectArgument) {
  if (!target) throw std::invalid_argument("a wired event needs a target component");
  const OperationInfo& info = FindOperationOf(*target, operation);
  if (info.arity != 1 || !info.object_argument)
    throw std::invalid_argument("operation '" + operation + "' does not take an object");
  if (!info.accepts(EventArgument{nullptr, objectArgument}))
    throw std::invalid_argument("the object does not fit operation '" + operation + "'");
  Listener listener;
  listener.target = Handle<Component>(target);
  listener.operation = std::move(operation);
  listener.object_argument = Handle<Object>(objectArgument);
  // Set even for a null object, so Invoke and Write can tell a wired empty reference from an
  // operation without an argument.
  listener.has_object_argument = true;
  listener.invoke = info.invoke;
  wired_.push_back(std::move(listener));
}

int WiredEvent::AddListener(std::function<void()> listener) {
  // Ids count up from 1 and removal does not free them, so a stale id matches nothing.
  const int id = next_id_++;
  listeners_.emplace_back(id, std::move(listener));
  return id;
}

void WiredEvent::RemoveListener(int id) {
  std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

void WiredEvent::Invoke() {
  for (std::size_t i = 0; i < wired_.size(); ++i) {
    const Listener& listener = wired_[i];
    auto target = listener.target.Lock();
    if (!target || !listener.invoke) continue;
    EventArgument argument;
    argument.value = listener.argument ? &*listener.argument : nullptr;
    // The operation still runs when its object is gone; it then gets a null object.
    if (listener.has_object_argument) argument.object = listener.object_argument.Lock();
    auto invoke = listener.invoke;  // the call may change this event
    try {
      invoke(*target, argument);
    } catch (...) {
      LogCurrentException("wired event listener");
    }
  }
  // Indexing and reading the size on each turn lets a callback add listeners: one added by a wired
  // operation or an earlier callback runs in this same Invoke.
  for (std::size_t i = 0; i < listeners_.size(); ++i) {
    auto listener = listeners_[i].second;
    try {
      if (listener) listener();
    } catch (...) {
      LogCurrentException("event listener");
    }
  }
}

void WiredEvent::Remap(const CloneContext& context) {
  for (auto& listener : wired_) {
    listener.target = context.Map(listener.target);
    if (listener.has_object_argument) listener.object_argument = context.Map(listener.object_argument);
  }
}

void CheckWiredListenerForm(const nlohmann::json& entry, ReadContext& context) {
  if (!entry.is_object() || !entry.contains("target") || !entry.contains("operation") ||
      !entry["operation"].is_string())
    context.Fail(R"(a wired listener is {"target": reference, "operation": name[, "argument": value]})");
  // A misspelt key such as "args" fails the read instead of leaving the operation without its
  // argument.
  for (const auto& [key, unused] : entry.items())
    if (key != "target" && key != "operation" && key != "argument")
      context.Fail("unknown key '" + key + "' in a wired listener");
}

std::shared_ptr<Component> ResolveWiredListenerTarget(const nlohmann::json& entry, ReadContext& context) {
  auto target = std::dynamic_pointer_cast<Component>(context.ResolveReference(
      entry["target"], [](const Object& object) { return dynamic_cast<const Component*>(&object) != nullptr; }));
  if (!target) context.Fail("a wired listener needs a target component");
  return target;
}

void ReadWiredListeners(
    const nlohmann::json& json, ReadContext& context,
    const std::function<void(const nlohmann::json& entry, const std::shared_ptr<Component>& target)>& add) {
  if (!json.is_array()) context.Fail("expected an array of wired listeners");
  const std::string location = context.GetLocation();
  for (std::size_t i = 0; i < json.size(); ++i) {
    const nlohmann::json& entry = json[i];
    const std::string here = location + "[" + std::to_string(i) + "]";
    context.SetLocation(here);
    CheckWiredListenerForm(entry, context);
    // Runs after this function has returned, so `here` and `add` are copied, while `entry` and
    // `context` are references. The location is set again because the context will have moved on
    // by then; for location "events" the second entry reports at "events[1]".
    context.Defer([&entry, &context, here, add] {
      context.SetLocation(here);
      auto target = ResolveWiredListenerTarget(entry, context);
      try {
        add(entry, target);
      } catch (const std::invalid_argument& error) {
        context.Fail(error.what());
      }
    });
  }
  context.SetLocation(location);
}

void FieldCodec<WiredEvent>::Read(const nlohmann::json& json, WiredEvent& value, ReadContext& context) {
  if (!json.is_array()) context.Fail("expected an array of wired listeners");
  value.RemoveAllWiredListeners();
  // The callback keeps a reference to `value`, so the event must stay at its address until the
  // deferred steps have run.
  ReadWiredListeners(json, context,
                     [&value, &context](const nlohmann::json& entry, const std::shared_ptr<Component>& target) {
                       const std::string operation = entry["operation"].get<std::string>();
                       const ComponentTypeInfo* info = ComponentRegistry::FindFor(*target);
                       const OperationInfo* found = info != nullptr ? info->FindOperation(operation) : nullptr;
                       // An unknown operation takes the else branch too, where AddWiredListener
                       // throws and ReadWiredListeners turns that into a read failure at this
                       // entry.
                       if (found != nullptr && found->object_argument) {
                         std::shared_ptr<Object> argument;
                         if (entry.contains("argument"))
                           argument = context.ResolveReference(entry["argument"], [](const Object&) { return true; });
                         value.AddWiredListener(target, operation, argument);
                       } else {
                         std::optional<nlohmann::json> argument;
                         if (entry.contains("argument")) argument = entry["argument"];
                         value.AddWiredListener(target, operation, std::move(argument));
                       }
                     });
}

void FieldCodec<WiredEvent>::Write(nlohmann::json& json, const WiredEvent& value, WriteContext& context) {
  // An event without listeners is written as an empty array, since Read accepts nothing but an
  // array.
  json = nlohmann::json::array();
  for (const auto& listener : value.GetWiredListeners()) {
    nlohmann::json entry;
    entry["target"] = context.Reference(listener.target.Get());
    entry["operation"] = listener.operation;
    if (listener.has_object_argument)
      entry["argument"] = context.Reference(listener.object_argument.Get());
    else if (listener.argument)
      entry["argument"] = *listener.argument;
    json.push_back(std::move(entry));
  }
}

}  // namespace quillmoor::engine
