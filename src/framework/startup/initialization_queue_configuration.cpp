/*
 * Builds the list of service bindings that the start-up queue walks, either from JSON through Load
 * and FromJson or in code through AddBinding. Classes are held by qualified name, so each lookup
 * by type first turns the type into its name. Names read from JSON are not resolved here; a
 * malformed binding throws, and no partly filled configuration is returned.
 */
#include "framework/startup/initialization_queue_configuration.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/content.h"

namespace quillmoor::framework {
namespace {

constexpr std::pair<std::string_view, SupportedPlarforms> kPlatformNames[] = {
    {"None", SupportedPlarforms::None},     {"iOS", SupportedPlarforms::iOS},
    {"Google", SupportedPlarforms::Google}, {"Huawei", SupportedPlarforms::Huawei},
    {"Amazon", SupportedPlarforms::Amazon}, {"WebGl", SupportedPlarforms::WebGl},
    {"All", SupportedPlarforms::All},
};

// Compares the whole name with its case: "Google" is found, "google" throws.
SupportedPlarforms PlatformByName(const std::string& name) {
  for (const auto& [text, value] : kPlatformNames)
    if (text == name) return value;
  throw std::invalid_argument("Unknown platform \"" + name + "\" in a service binding");
}

// Accepts a flag number, one name or a list of names. List items are combined with |, so repeating
// a name changes nothing and an empty list gives None.
SupportedPlarforms ReadPlatforms(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const auto number = value.get<long long>();
    // Checked as long long before the cast, so 4294967296 is refused rather than cut to 0 in a
    // 32-bit type.
    if (number < 0 || number > static_cast<int>(SupportedPlarforms::All))
      throw std::invalid_argument("Platform flags out of range in a service binding");
    return static_cast<SupportedPlarforms>(number);
  }
  if (value.is_string()) return PlatformByName(value.get<std::string>());
  if (value.is_array()) {
    SupportedPlarforms flags = SupportedPlarforms::None;
    for (const auto& item : value) {
      if (!item.is_string()) throw std::invalid_argument("Platform names must be texts in a service binding");
      flags = flags | PlatformByName(item.get<std::string>());
    }
    return flags;
  }
  throw std::invalid_argument("\"supportedPlarforms\" must be a number, a name or a list of names");
}

std::string QualifiedName(const engine::TypeId& type) { return type.FullName(); }

}  // namespace

// Looks only at the flag of the current store. A target other than these three suits no binding,
// not even one marked All, and the iOS and WebGl flags are not tested for any target.
bool SuitsPlatform(SupportedPlarforms platforms, device::AndroidTarget target) noexcept {
  switch (target) {
    case device::AndroidTarget::GooglePlay: return HasFlag(platforms, SupportedPlarforms::Google);
    case device::AndroidTarget::Amazon: return HasFlag(platforms, SupportedPlarforms::Amazon);
    case device::AndroidTarget::Huawei: return HasFlag(platforms, SupportedPlarforms::Huawei);
    default: return false;
  }
}

InitializationQueueConfiguration InitializationQueueConfiguration::FromJson(const nlohmann::json& json) {
  InitializationQueueConfiguration configuration;
  if (!json.is_object()) throw std::invalid_argument("A queue configuration must be a JSON object");
  const auto bindings = json.find("serviceBindings");
  // A missing list is valid and gives an empty configuration; a list of the wrong JSON kind
  // throws.
  if (bindings == json.end()) return configuration;
  if (!bindings->is_array()) throw std::invalid_argument("\"serviceBindings\" must be a list");
  for (const auto& item : *bindings) {
    if (!item.is_object()) throw std::invalid_argument("A service binding must be a JSON object");
    ServiceBinding binding;
    const auto serviceClass = item.find("serviceClass");
    if (serviceClass == item.end() || !serviceClass->is_string())
      throw std::invalid_argument("A service binding needs \"serviceClass\" as text");
    binding.serviceClass = serviceClass->get<std::string>();
    if (const auto platforms = item.find("supportedPlarforms"); platforms != item.end())
      binding.supportedPlarforms = ReadPlatforms(*platforms);
    // JSON supplies only the class name and the platforms; a template or asset comes from a later
    // AddBinding for the same class. Two items naming one class are both kept, and lookups then
    // meet the first.
    configuration.service_bindings_.push_back(std::move(binding));
  }
  return configuration;
}

InitializationQueueConfiguration InitializationQueueConfiguration::Load(const std::filesystem::path& file) {
  nlohmann::json json;
  try {
    json = engine::ReadContentJson(file);
  } catch (const engine::ContentError& error) {
    // Only read errors are rewrapped here. FromJson runs outside the try, so its
    // std::invalid_argument reaches the caller unchanged.
    throw std::runtime_error(std::string("Cannot read the queue configuration ") + error.what());
  }
  return FromJson(json);
}

// Keeps the position of a class already bound and replaces its template, asset and platforms, also
// with null where null is passed. A new class goes to the end, and an empty type is ignored.
void InitializationQueueConfiguration::AddBinding(engine::TypeId serviceClass,
                                                  std::shared_ptr<engine::GameObject> serviceTemplate,
                                                  std::shared_ptr<engine::Object> serviceAsset,
                                                  SupportedPlarforms supportedPlarforms) {
  if (!serviceClass) return;
  const std::string name = QualifiedName(serviceClass);
  for (auto& binding : service_bindings_) {
    if (binding.serviceClass != name) continue;
    binding.serviceTemplate = std::move(serviceTemplate);
    binding.serviceAsset = std::move(serviceAsset);
    binding.supportedPlarforms = supportedPlarforms;
    return;
  }
  service_bindings_.push_back({name, std::move(serviceTemplate), std::move(serviceAsset), supportedPlarforms});
}

// The type is compared with the name of the service class, not with the interface that class is
// registered under. The returned pointer leads into the vector, so do not keep it across
// AddBinding or RemoveBinding, which may move or erase the element.
const InitializationQueueConfiguration::ServiceBinding* InitializationQueueConfiguration::GetBinding(
    const engine::TypeId& serviceInterface) const {
  const std::string name = QualifiedName(serviceInterface);
  for (const auto& binding : service_bindings_)
    if (binding.serviceClass == name) return &binding;
  return nullptr;
}

void InitializationQueueConfiguration::RemoveBinding(const engine::TypeId& serviceInterface) {
  const std::string name = QualifiedName(serviceInterface);
  const auto found = std::find_if(service_bindings_.begin(), service_bindings_.end(),
                                  [&](const ServiceBinding& binding) { return binding.serviceClass == name; });
  // Erases the first match only; a type without a binding changes nothing.
  if (found != service_bindings_.end()) service_bindings_.erase(found);
}

}  // namespace quillmoor::framework
