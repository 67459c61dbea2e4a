#pragma once
// Scene and template files: JSON trees of objects, components and field values.
//
// An object:
//   {"name": "Turret", "active": true, "layer": 0, "tag": "Untagged",
//    "transform": {"position": [0, 0, 0], "rotation": 0, "scale": [1, 1, 1]},
//    "components": [{"type": "Spinner", "enabled": true, "fields": {"speed": 2}}],
//    "children": [ …objects… ]}
// Every key but "name" is optional. Instead of a tree, an object of a scene or template may be
// a copy of a template: {"template": "Turret", "name": …, "active": …, "transform": …} (only
// these keys override the template's top object).
// A template file is one object; a scene file is {"name": "Battle", "objects": [ …objects… ]}.
// Component types and fields are those of the component registry; a field missing from the
// file keeps its default; an unknown type or field is an error. References: see
// ReadContext::ResolveReference (paths inside the file). Wired events: see wired_event.h.
//
// Templates are content/templates/<name>.json, scenes content/scenes/<name>.json under the
// content root. Every error throws SceneFileError naming the file.

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"

namespace quillmoor::engine {

class GameObject;
class Scene;
class Transform;

// A scene or template file that cannot be read; a content error naming the file.
class SceneFileError : public ContentError {
 public:
  SceneFileError(std::string file, const std::string& message) : ContentError(std::move(file), message) {}
  const std::string& GetFile() const noexcept { return GetSource(); }
};

// The folder holding templates/ and scenes/ (the application sets it; default "content").
void SetContentRoot(std::filesystem::path root);
const std::filesystem::path& GetContentRoot();
// <root>/<folder>/<name>.json. The name is a content name (IsContentName: "ui/popup");
// anything else (absolute, "..", backslash, empty) throws SceneFileError.
std::filesystem::path ResolveContentFile(std::string_view folder, std::string_view name);

// The template content/templates/<name>.json, read once and kept (in no scene: instantiate
// it to use it). Throws SceneFileError.
std::shared_ptr<GameObject> LoadTemplate(std::string_view name);
// A copy of the template in the active scene, or under `parent`.
std::shared_ptr<GameObject> InstantiateTemplate(std::string_view name, Transform* parent = nullptr);
void ClearTemplateCache();
// Reads one template file, uncached.
std::shared_ptr<GameObject> LoadTemplateFile(const std::filesystem::path& file);

// An object tree in no scene from its JSON form; `source` names it in errors.
std::shared_ptr<GameObject> DeserializeObject(const nlohmann::json& json, std::string_view source);
// The JSON form of an object tree (registered fields only; references outside the tree are
// written as null). Throws std::logic_error for a component of an unregistered type.
nlohmann::json SerializeObject(const GameObject& root);
// The scene file form of a scene's root objects.
nlohmann::json SerializeScene(const Scene& scene);

}  // namespace quillmoor::engine
