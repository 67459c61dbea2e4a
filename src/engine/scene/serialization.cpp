/*
 * Turns scene and template JSON into trees of game objects and turns such trees back into JSON.
 * Reading goes from ReadSceneFile or LoadTemplate through Reader, which builds each object with
 * its components and children and reports faults through a shared ReadContext; the context's
 * deferred work runs once the whole tree stands. A template copy inside a file leads back into
 * LoadTemplate, so reading is recursive across files. Loaded templates stay in a cache tied to the
 * content root, and copies are cloned from them. The results are handed back without being put
 * into a scene here.
 */
#include "engine/scene/serialization.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <unordered_map>

#include "engine/core/json_number.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "engine/scene/scene_internal.h"

namespace quillmoor::engine {
namespace {

std::filesystem::path& ContentRoot() {
  static std::filesystem::path root = "content";
  return root;
}

// Keyed by template name, not by file path, so an entry is valid only for the content root it was
// loaded under.
std::unordered_map<std::string, std::shared_ptr<GameObject>>& TemplateCache() {
  static std::unordered_map<std::string, std::shared_ptr<GameObject>> cache;
  return cache;
}

// Turns a ContentError into SceneFileError, the type ReadTemplateCopy catches to add its own
// location.
nlohmann::json ReadJsonFile(const std::filesystem::path& file) {
  try {
    return ReadContentJson(file);
  } catch (const ContentError& error) {
    throw SceneFileError(file.string(), error.GetMessage());
  }
}

// Builds objects from JSON. The code relies on Fail not returning: after a failed check the next
// lines use the value as if it were valid. The location set before each step is what ties a fault
// to its object, component or field, so it has to be renewed whenever the reader moves on.
class Reader {
 public:
  explicit Reader(ReadContext& context) : context_(context) {}

  // parentPath is empty for a root. A child "Handle" of "Door" gets the path "Door/Handle", which
  // is used for locations and passed on to its own children. Until the name is known, the location
  // can name just the parent.
  std::shared_ptr<GameObject> ReadObject(const nlohmann::json& json, const std::string& parentPath) {
    context_.SetLocation(parentPath.empty() ? "object" : "object under '" + parentPath + "'");
    if (!json.is_object()) context_.Fail("expected an object");
    // Decided before the key check below, because a template copy accepts a different set of keys.
    if (json.contains("template")) return ReadTemplateCopy(json, parentPath);
    const std::string name = String(json, "name", true);
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    context_.SetLocation("object '" + path + "'");
    // A misspelt key is an error, so a typo such as "childern" cannot silently drop part of an
    // object.
    for (const auto& [key, unused] : json.items())
      if (key != "name" && key != "active" && key != "layer" && key != "tag" && key != "transform" &&
          key != "components" && key != "children")
        context_.Fail("unknown key '" + key + "'");
    auto object = GameObject::CreateDetached(name);
    ReadCommon(json, *object);
    if (json.contains("layer")) {
      const auto& layer = json["layer"];
      // The type test comes first, so get<int> runs on integers only. 0 and 31 pass, 32 fails, and
      // 3.0 fails because it is parsed as a floating-point number.
      if (!layer.is_number_integer() || layer.get<int>() < 0 || layer.get<int>() > 31)
        context_.Fail("\"layer\" must be an integer from 0 to 31");
      object->SetLayer(layer.get<int>());
    }
    if (json.contains("tag")) object->SetTag(String(json, "tag", true));
    if (json.contains("components")) {
      const auto& components = json["components"];
      if (!components.is_array()) context_.Fail("\"components\" must be an array");
      for (std::size_t i = 0; i < components.size(); ++i) ReadComponent(components[i], *object, path, i);
    }
    if (json.contains("children")) {
      const auto& children = json["children"];
      if (!children.is_array()) {
        // Reading the components has moved the location to the last component or field, so it is
        // set back to the object before failing.
        context_.SetLocation("object '" + path + "'");
        context_.Fail("\"children\" must be an array");
      }
      for (const auto& childJson : children) {
        // The child comes back complete with its own subtree before it is placed under this
        // object.
        auto child = ReadObject(childJson, path);
        SceneAccess::Place(child, &object->GetTransform(), nullptr);
      }
    }
    return object;
  }

 private:
  // An absent optional key gives an empty string, but a key that is present with another type
  // fails whether required or not.
  std::string String(const nlohmann::json& json, const char* key, bool required) {
    if (!json.contains(key)) {
      if (required) context_.Fail(std::string("missing \"") + key + "\"");
      return {};
    }
    if (!json[key].is_string()) context_.Fail(std::string("\"") + key + "\" must be a string");
    return json[key].get<std::string>();
  }

  // The key must exist in json. With two numbers z takes defaultZ: a scale of [2, 3] becomes (2,
  // 3, 1), while a position of [2, 3] becomes (2, 3, 0). The size check also keeps the loop inside
  // the three-element array.
  Vector3 ReadVector(const nlohmann::json& json, const char* key, float defaultZ) {
    const auto& value = json[key];
    if (!value.is_array() || value.size() < 2 || value.size() > 3)
      context_.Fail(std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
    float numbers[3] = {0, 0, defaultZ};
    for (std::size_t i = 0; i < value.size(); ++i) {
      try {
        numbers[i] = FiniteFloat(value[i]);
      } catch (const std::invalid_argument&) {
        context_.Fail(std::string("\"") + key + "\" must hold finite numbers");
      }
    }
    return {numbers[0], numbers[1], numbers[2]};
  }

  // "active" and "transform", shared by plain objects and template copies.
  void ReadCommon(const nlohmann::json& json, GameObject& object) {
    if (json.contains("active")) {
      if (!json["active"].is_boolean()) context_.Fail("\"active\" must be true or false");
      SceneAccess::SetActiveFlag(object, json["active"].get<bool>());
      SceneAccess::UpdateActiveFlags(object, true);
    }
    if (!json.contains("transform")) return;
    const auto& transform = json["transform"];
    if (!transform.is_object()) context_.Fail("\"transform\" must be an object");
    Transform& target = object.GetTransform();
    // Each transform key is applied on its own: a copy that gives just "position" keeps the
    // template's rotation and scale.
    for (const auto& [key, value] : transform.items()) {
      if (key == "position") {
        target.SetLocalPosition(ReadVector(transform, "position", 0));
      } else if (key == "rotation") {
        float degrees = 0;
        try {
          degrees = FiniteFloat(value);
        } catch (const std::invalid_argument&) {
          context_.Fail("\"rotation\" must be a finite number (degrees)");
        }
        target.SetLocalRotation(degrees);
      } else if (key == "scale") {
        target.SetLocalScale(ReadVector(transform, "scale", 1));
      } else {
        context_.Fail("unknown transform key '" + key + "'");
      }
    }
  }

  void ReadComponent(const nlohmann::json& json, GameObject& object, const std::string& path, std::size_t index) {
    // The type name is not known yet, so the index identifies the component until it has been
    // read.
    context_.SetLocation("object '" + path + "', component " + std::to_string(index));
    if (!json.is_object()) context_.Fail("expected an object");
    const std::string typeName = String(json, "type", true);
    const std::string where = "object '" + path + "', component '" + typeName + "'";
    context_.SetLocation(where);
    for (const auto& [key, unused] : json.items())
      if (key != "type" && key != "enabled" && key != "fields") context_.Fail("unknown key '" + key + "'");
    const ComponentTypeInfo* info = ComponentRegistry::Find(typeName);
    if (info == nullptr) context_.Fail("unknown component type '" + typeName + "'");
    auto component = info->create();
    if (json.contains("enabled")) {
      if (!json["enabled"].is_boolean()) context_.Fail("\"enabled\" must be true or false");
      SceneAccess::SetEnabledFlag(*component, json["enabled"].get<bool>());
    }
    // Attached before its fields are read, so a field reader meets a component that already
    // belongs to its object. Fields missing from the file keep what create() gave them.
    object.AttachComponent(component);
    if (!json.contains("fields")) return;
    const auto& fields = json["fields"];
    if (!fields.is_object()) context_.Fail("\"fields\" must be an object");
    for (const auto& [key, value] : fields.items()) {
      // Drops the previous field from the location, so an unknown field is reported against the
      // component.
      context_.SetLocation(where);
      const FieldInfo* field = info->FindField(key);
      if (field == nullptr) context_.Fail("unknown field '" + key + "'");
      context_.SetLocation(where + ", field '" + key + "'");
      field->read(*component, value, context_);
    }
  }

  // Layer, tag, components and children come from the template; a copy can override just name,
  // active state and transform.
  std::shared_ptr<GameObject> ReadTemplateCopy(const nlohmann::json& json, const std::string& parentPath) {
    const std::string templateName = String(json, "template", true);
    for (const auto& [key, unused] : json.items())
      if (key != "template" && key != "name" && key != "active" && key != "transform")
        context_.Fail("unknown key '" + key + "' for a template copy");
    std::shared_ptr<GameObject> original;
    try {
      original = LoadTemplate(templateName);
    } catch (const SceneFileError& error) {
      // Wraps the inner error in this file's location, so with nested templates the message shows
      // the chain of inclusions.
      context_.Fail("template '" + templateName + "': " + error.what());
    }
    // The original is the shared cache entry, so changes must go to a clone or they would show up
    // in later copies.
    auto copy = SceneAccess::CloneDetached(*original);
    if (json.contains("name")) copy->SetName(String(json, "name", true));
    const std::string path = parentPath.empty() ? copy->GetName() : parentPath + "/" + copy->GetName();
    context_.SetLocation("object '" + path + "'");
    ReadCommon(json, *copy);
    return copy;
  }

  ReadContext& context_;
};

// --- writing ------------------------------------------------------------------------------

nlohmann::json WriteObject(const GameObject& object, WriteContext& context) {
  nlohmann::json json;
  json["name"] = object.GetName();
  json["active"] = object.IsActiveSelf();
  json["layer"] = object.GetLayer();
  json["tag"] = object.GetTag();
  const Transform& transform = object.GetTransform();
  json["transform"] = {{"position", transform.GetLocalPosition()},
                       {"rotation", transform.GetLocalRotation()},
                       {"scale", transform.GetLocalScale()}};
  json["components"] = nlohmann::json::array();
  auto components = object.GetAllComponents();
  // Starts at 1, so the component at index 0 gets no entry; the transform already has its own key
  // above.
  for (std::size_t i = 1; i < components.size(); ++i) {
    const Component& component = *components[i];
    const ComponentTypeInfo* info = ComponentRegistry::FindFor(component);
    // Throws rather than leaving the component out, which would lose data without notice.
    if (info == nullptr)
      throw std::logic_error("cannot write a component of an unregistered type on '" + object.GetName() + "'");
    nlohmann::json entry = {{"type", info->name}, {"enabled", component.IsEnabled()}};
    nlohmann::json fields = nlohmann::json::object();
    // The index operator creates the entry as null and hands it to write by reference to be filled
    // in.
    for (const auto& field : info->fields) field.write(component, fields[field.name], context);
    entry["fields"] = std::move(fields);
    json["components"].push_back(std::move(entry));
  }
  json["children"] = nlohmann::json::array();
  for (int i = 0, n = object.GetChildCount(); i < n; ++i)
    json["children"].push_back(WriteObject(object.GetChild(i), context));
  return json;
}

}  // namespace

void SetContentRoot(std::filesystem::path root) {
  ContentRoot() = std::move(root);
  // Cached templates came from the old root, and the same name may now mean another file.
  ClearTemplateCache();
}

const std::filesystem::path& GetContentRoot() { return ContentRoot(); }

// Checks the name but not the folder. With the default root, "templates" and "door" give
// content/templates/door.json.
std::filesystem::path ResolveContentFile(std::string_view folder, std::string_view name) {
  if (!IsContentName(name)) throw SceneFileError(std::string(folder) + "/" + std::string(name), "not a content name");
  return ContentRoot() / std::string(folder) / (std::string(name) + ".json");
}

// Bypasses the cache for the file itself; templates it includes still go through LoadTemplate.
std::shared_ptr<GameObject> LoadTemplateFile(const std::filesystem::path& file) {
  const nlohmann::json json = ReadJsonFile(file);
  return DeserializeObject(json, file.string());
}

std::shared_ptr<GameObject> DeserializeObject(const nlohmann::json& json, std::string_view source) {
  ReadContext context(std::string(source), false);
  Reader reader(context);
  auto root = reader.ReadObject(json, "");
  context.AddRoot(*root);
  // Runs after the tree is complete and its root is known to the context, so deferred work can
  // rely on both.
  context.RunDeferred();
  return root;
}

// Returns the shared cache entry, so callers should clone it rather than change it. A template is
// cached only after it loaded in full; a failed one is read again on the next call.
std::shared_ptr<GameObject> LoadTemplate(std::string_view name) {
  auto& cache = TemplateCache();
  const std::string key(name);
  if (auto found = cache.find(key); found != cache.end()) return found->second;
  const auto file = ResolveContentFile("templates", name);
  // Templates may contain copies of templates; a cycle would never end.
  static std::vector<std::string> loading;
  // The list holds the templates being read, outermost first. If a includes b and b includes a, it
  // holds a and b when a is asked for again, and the load stops here. The cache cannot catch this,
  // as a is not in it yet.
  if (std::find(loading.begin(), loading.end(), key) != loading.end())
    throw SceneFileError(file.string(), "template '" + key + "' includes itself");
  loading.push_back(key);
  std::shared_ptr<GameObject> root;
  try {
    root = LoadTemplateFile(file);
  } catch (...) {
    // Without this, a template that failed once would be reported as including itself on the next
    // try. Nested loads remove their own entries, so the last one is this call's.
    loading.pop_back();
    throw;
  }
  loading.pop_back();
  cache.emplace(key, root);
  return root;
}

std::shared_ptr<GameObject> InstantiateTemplate(std::string_view name, Transform* parent) {
  // The temporary pointer keeps the template alive until Instantiate returns, even if the cache is
  // cleared meanwhile.
  return Instantiate(*LoadTemplate(name), parent);
}

void ClearTemplateCache() { TemplateCache().clear(); }

// Both keys are optional: {} in level1.json gives a scene named "level1" without objects.
// sceneName is set before the objects are read, so it may have changed even when this throws.
std::vector<std::shared_ptr<GameObject>> ReadSceneFile(const std::filesystem::path& file, std::string& sceneName) {
  const nlohmann::json json = ReadJsonFile(file);
  ReadContext context(file.string(), true);
  if (!json.is_object()) context.Fail(R"(a scene file is {"name": …, "objects": [ … ]})");
  for (const auto& [key, unused] : json.items())
    if (key != "name" && key != "objects") context.Fail("unknown key '" + key + "'");
  sceneName = file.stem().string();
  if (json.contains("name")) {
    if (!json["name"].is_string()) context.Fail("\"name\" must be a string");
    sceneName = json["name"].get<std::string>();
  }
  std::vector<std::shared_ptr<GameObject>> roots;
  if (json.contains("objects")) {
    if (!json["objects"].is_array()) context.Fail("\"objects\" must be an array");
    Reader reader(context);
    for (const auto& objectJson : json["objects"]) {
      auto root = reader.ReadObject(objectJson, "");
      context.AddRoot(*root);
      // Moves the pointer, not the object, so the address the context was given stays valid.
      roots.push_back(std::move(root));
    }
  }
  // Runs once after the last root, so deferred work of an early object can depend on a later one.
  context.RunDeferred();
  return roots;
}

nlohmann::json SerializeObject(const GameObject& root) {
  WriteContext context({&root}, false);
  return WriteObject(root, context);
}

nlohmann::json SerializeScene(const Scene& scene) {
  // Gathered before writing starts, so the context knows all roots when the first object is
  // written. The plain pointers are valid because the scene keeps owning the objects.
  std::vector<const GameObject*> roots;
  for (const auto& root : scene.GetRootGameObjects()) roots.push_back(root.get());
  WriteContext context(roots, true);
  nlohmann::json objects = nlohmann::json::array();
  for (const GameObject* root : roots) objects.push_back(WriteObject(*root, context));
  return {{"name", scene.GetName()}, {"objects", std::move(objects)}};
}

}  // namespace quillmoor::engine
