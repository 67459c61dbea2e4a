/*
 * Hands out UI layouts from a process-wide cache of loaded templates keyed by name, and makes
 * scene copies from those templates.
 */
#include "engine/ui/ui_layout.h"

#include <map>
#include <string>

#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/ui/canvas.h"

namespace quillmoor::engine {
namespace {

std::map<std::string, std::shared_ptr<GameObject>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<GameObject>, std::less<>> cache;
  return cache;
}

}  // namespace

std::shared_ptr<GameObject> LoadUiLayout(std::string_view name) {
  auto& cache = Cache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  auto layout = LoadTemplateFile(ResolveContentFile("ui", name));
  // Stored after the load returns, so a load that throws leaves the cache unchanged and the next
  // call tries again.
  cache.emplace(std::string(name), layout);
  return layout;
}

std::shared_ptr<GameObject> InstantiateUiLayout(std::string_view name, Transform* parent) {
  auto copy = Instantiate(*LoadUiLayout(name), parent);
  Canvas::ForceUpdateCanvases();
  return copy;
}

// Pointers already handed out keep their templates alive; a later load reads the file again.
void ClearUiLayoutCache() { Cache().clear(); }

}  // namespace quillmoor::engine
