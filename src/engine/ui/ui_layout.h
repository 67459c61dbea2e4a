#pragma once
// UI layouts are template files under content/ui/ (the scene file form, see serialization.h).

#include <memory>
#include <string_view>

namespace quillmoor::engine {

class GameObject;
class Transform;

// content/ui/<name>.json, read once and kept (a template: in no scene). Throws SceneFileError.
std::shared_ptr<GameObject> LoadUiLayout(std::string_view name);
// A copy of the layout in the active scene, or under `parent`; canvases are updated at once.
std::shared_ptr<GameObject> InstantiateUiLayout(std::string_view name, Transform* parent = nullptr);
void ClearUiLayoutCache();

}  // namespace quillmoor::engine
