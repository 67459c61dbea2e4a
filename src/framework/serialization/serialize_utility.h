#pragma once
// Field differences between two components of one registered type, over the component
// registry's field table (a type's fields include those it inherits). A field set is chosen by
// a marker: the names of the fields that carry it. Values are compared and carried as JSON
// text. Main thread only.

#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"

namespace quillmoor::framework {

// One changed field: its name and its new value as JSON text.
struct SerializedField {
  std::string field;
  std::string jsonValue;

  // Reads jsonValue into the field of that name of `target`; nothing when `target` is null,
  // has no such field or the text does not fit the field.
  void ApplyValue(engine::Component* target) const;
};

// The fields that carry one marker.
using FieldMarker = std::set<std::string, std::less<>>;

class SerializeUtility {
 public:
  // The field of that name of the registered type, or null.
  static const engine::FieldInfo* GetDeepField(std::string_view typeName, std::string_view name);
  // Every field of the registered type (none for an unregistered one).
  static std::vector<const engine::FieldInfo*> GetDeepFields(std::string_view typeName);
  // Field name → current value of every marked field of the component; empty for an empty marker.
  static std::map<std::string, nlohmann::json> FindFields(const engine::Component& component, const FieldMarker& marker);
  // The marked fields of `instance` whose JSON differs from `original`'s, each logged as
  // name + " : " + value; in name order.
  static std::vector<SerializedField> DiffFields(const engine::Component& original, const engine::Component& instance,
                                                 const FieldMarker& marker);
};

}  // namespace quillmoor::framework
