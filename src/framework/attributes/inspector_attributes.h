#pragma once
// Marks for fields of components and settings assets, read by authoring tools; the running game
// only carries their data. A field is marked by pairing its name with a mark in a type's
// FieldMarks list (see FieldMark below).

#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/object.h"

namespace quillmoor::framework {

// The base of the marks that change how a field is drawn.
struct PropertyAttribute {};

// A text field holding the resource path of an asset of `resourceType` (any engine object
// when not given).
struct ResourceLinkAttribute : PropertyAttribute {
  ResourceLinkAttribute() = default;
  explicit ResourceLinkAttribute(std::type_index type) : resourceType(type) {}
  std::type_index resourceType = typeid(engine::Object);
};

// A field whose edited value is passed to the named property.
struct PropertyValueAttribute : PropertyAttribute {
  explicit PropertyValueAttribute(std::string propertySetter) : propertyName(std::move(propertySetter)) {}
  const std::string& PropertyName() const noexcept { return propertyName; }
  std::string propertyName;
};

// An integer field holding a sorting layer id, with the property to set.
struct SortingLayerAttribute : PropertyValueAttribute {
  using PropertyValueAttribute::PropertyValueAttribute;
};

// An array whose elements are labelled by the members of an enumeration.
struct EnumArrayAttribute : PropertyAttribute {
  EnumArrayAttribute(std::string propertyName_, std::type_index enumType_)
      : propertyName(std::move(propertyName_)), enumType(enumType_) {}
  const std::string& PropertyName() const noexcept { return propertyName; }
  std::type_index EnumType() const noexcept { return enumType; }
  std::string propertyName;
  std::type_index enumType;
};

struct EnumFlagsAttribute : PropertyAttribute {};     // an enumeration edited as a set of flags
struct VectorCompactAttribute : PropertyAttribute {};  // a vector drawn on one line
struct SceneNameAttribute : PropertyAttribute {};      // a text holding a scene name
struct ButtonAttribute : PropertyAttribute {};         // a field shown as a button
struct OverrideAttribute {};                           // a plain mark without data

using InspectorAttribute =
    std::variant<ResourceLinkAttribute, PropertyValueAttribute, SortingLayerAttribute, EnumArrayAttribute,
                 EnumFlagsAttribute, VectorCompactAttribute, SceneNameAttribute, ButtonAttribute, OverrideAttribute>;

// One field's mark: a type lists these (e.g. `static const std::vector<FieldMark>& FieldMarks()`).
struct FieldMark {
  std::string field;
  InspectorAttribute attribute;
};

// The marks of `field` in `marks`.
inline std::vector<const InspectorAttribute*> FindFieldMarks(const std::vector<FieldMark>& marks, std::string_view field) {
  std::vector<const InspectorAttribute*> found;
  for (const auto& mark : marks)
    if (mark.field == field) found.push_back(&mark.attribute);
  return found;
}

}  // namespace quillmoor::framework
