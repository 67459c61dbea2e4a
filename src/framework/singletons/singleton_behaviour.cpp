/*
 * Does the logging and root lookup for the singleton templates, reusing a root found by name
 * before creating one.
 */
#include "framework/singletons/singleton_behaviour.h"

#include <string>

#include "framework/logging/custom_debug.h"

namespace quillmoor::framework::detail {

void LogSingletonWarning(std::string_view message) { CustomDebug::LogWarning(message); }
void LogSingletonError(std::string_view message) { CustomDebug::LogError(message); }

std::shared_ptr<engine::GameObject> FindOrCreateAutocreateRoot() {
  const std::string name(kAutocreateRootName);
  if (auto found = engine::GameObject::Find(name)) return found;
  auto root = engine::GameObject::Create(name);
  // Only a newly created root is marked here; a found one is returned as it is.
  engine::DontDestroyOnLoad(*root);
  return root;
}

}  // namespace quillmoor::framework::detail
