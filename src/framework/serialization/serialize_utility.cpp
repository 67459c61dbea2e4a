/*
 * Finds the marked fields in which one component differs from another and carries each as JSON
 * text that can later be read into a component. Every lookup goes through the component registry,
 * and an unregistered type gives null or an empty result instead of an error. DiffFields builds on
 * FindFields for the instance and writes the original's fields the same way, so both sides are
 * compared in one form.
 */
#include "framework/serialization/serialize_utility.h"

#include <exception>

#include "engine/scene/game_object.h"
#include "engine/ui/layout_changes.h"
#include "framework/logging/custom_debug.h"

namespace quillmoor::framework {

namespace {

// The component's own game object, when it has one, is the only root given to the context;
// otherwise the root list is empty.
nlohmann::json WriteField(const engine::FieldInfo& field, const engine::Component& component) {
  std::vector<const engine::GameObject*> roots;
  if (const engine::GameObject* object = component.TryGetGameObject()) roots.push_back(object);
  engine::WriteContext context(std::move(roots), false);
  nlohmann::json value;
  field.write(component, value, context);
  return value;
}

}  // namespace

const engine::FieldInfo* SerializeUtility::GetDeepField(std::string_view typeName, std::string_view name) {
  const engine::ComponentTypeInfo* info = engine::ComponentRegistry::Find(typeName);
  return info != nullptr ? info->FindField(name) : nullptr;
}

std::vector<const engine::FieldInfo*> SerializeUtility::GetDeepFields(std::string_view typeName) {
  std::vector<const engine::FieldInfo*> fields;
  // The pointers lead into the registry's own field list, not to copies, so they hold only as long
  // as that list does.
  if (const engine::ComponentTypeInfo* info = engine::ComponentRegistry::Find(typeName))
    for (const auto& field : info->fields) fields.push_back(&field);
  return fields;
}

std::map<std::string, nlohmann::json> SerializeUtility::FindFields(const engine::Component& component,
                                                                   const FieldMarker& marker) {
  std::map<std::string, nlohmann::json> values;
  if (marker.empty()) return values;
  const engine::ComponentTypeInfo* info = engine::ComponentRegistry::FindFor(component);
  if (info == nullptr) return values;
  // Walks the type's fields, not the marker, so a marked name the type lacks is passed over
  // silently.
  for (const auto& field : info->fields)
    if (marker.contains(field.name)) values.emplace(field.name, WriteField(field, component));
  return values;
}

std::vector<SerializedField> SerializeUtility::DiffFields(const engine::Component& original,
                                                          const engine::Component& instance,
                                                          const FieldMarker& marker) {
  std::vector<SerializedField> changes;
  const engine::ComponentTypeInfo* originalType = engine::ComponentRegistry::FindFor(original);
  if (originalType == nullptr) return changes;
  for (const auto& [name, value] : FindFields(instance, marker)) {
    // The two components may differ in type; a field the original's type lacks is left out, not
    // reported as a change.
    const engine::FieldInfo* field = originalType->FindField(name);
    if (field == nullptr) continue;
    const std::string text = value.dump();
    // With 5 in the original and 7 in the instance, "5" and "7" differ and the entry carries "7",
    // the instance's value.
    if (WriteField(*field, original).dump() == text) continue;
    CustomDebug::Log(name + " : " + text);
    changes.push_back({name, text});
  }
  return changes;
}

void SerializedField::ApplyValue(engine::Component* target) const {
  if (target == nullptr) return;
  const engine::ComponentTypeInfo* info = engine::ComponentRegistry::FindFor(*target);
  const engine::FieldInfo* found = info != nullptr ? info->FindField(field) : nullptr;
  if (found == nullptr) return;
  // With exceptions turned off, malformed text comes back as a discarded value, which the next
  // line checks.
  const nlohmann::json value = nlohmann::json::parse(jsonValue, nullptr, false);
  if (value.is_discarded()) return;
  try {
    engine::ReadContext context("serialized field " + field, false);
    found->read(*target, value, context);
    // Runs after the read, since the read is what can leave deferred work in the context.
    context.RunDeferred();
    // The field may be one a kept rectangle was computed from.
    engine::ui_detail::NoteLayoutChange();
  } catch (const std::exception&) {
    // A value of another type leaves the field as it was.
  }
}

}  // namespace quillmoor::framework
