#pragma once
// A list of service bindings that a start-up queue can be filled from, each naming its
// service class by qualified type name and the store platforms it is meant for.
//
// JSON form (content file): {"serviceBindings": [{"serviceClass": "Quillmoor.Game.LevelManager",
// "supportedPlarforms": "All"}, ...]}; "supportedPlarforms" is a number, a flag name or a list
// of flag names, "All" when absent. Templates and assets are object references and are set
// from code with AddBinding.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "contracts/device/platform_info.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "engine/scene/game_object.h"

namespace quillmoor::framework {

enum class SupportedPlarforms : int { None = 0, iOS = 1, Google = 2, Huawei = 4, Amazon = 8, WebGl = 16, All = 31 };

constexpr SupportedPlarforms operator|(SupportedPlarforms a, SupportedPlarforms b) noexcept {
  return static_cast<SupportedPlarforms>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr SupportedPlarforms operator&(SupportedPlarforms a, SupportedPlarforms b) noexcept {
  return static_cast<SupportedPlarforms>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasFlag(SupportedPlarforms value, SupportedPlarforms flag) noexcept { return (value & flag) == flag; }

// Whether a binding for `platforms` suits the store target: Google Play needs `Google`,
// Amazon `Amazon`, Huawei `Huawei`; on any other target nothing suits.
bool SuitsPlatform(SupportedPlarforms platforms, device::AndroidTarget target) noexcept;

class InitializationQueueConfiguration {
 public:
  struct ServiceBinding {
    std::string serviceClass;
    std::shared_ptr<engine::GameObject> serviceTemplate;
    std::shared_ptr<engine::Object> serviceAsset;
    SupportedPlarforms supportedPlarforms = SupportedPlarforms::All;
  };

  InitializationQueueConfiguration() = default;

  // Reads the bindings from JSON; throws std::invalid_argument on a malformed binding.
  static InitializationQueueConfiguration FromJson(const nlohmann::json& json);
  // Reads a content file; throws std::runtime_error when it cannot be read or parsed.
  static InitializationQueueConfiguration Load(const std::filesystem::path& file);

  const std::vector<ServiceBinding>& GetServiceBindings() const noexcept { return service_bindings_; }

  // Overwrites the binding of the class when there is one, else appends one for a present
  // (non-empty) class.
  void AddBinding(engine::TypeId serviceClass, std::shared_ptr<engine::GameObject> serviceTemplate,
                  std::shared_ptr<engine::Object> serviceAsset,
                  SupportedPlarforms supportedPlarforms = SupportedPlarforms::All);
  // The first binding for the class, or null.
  const ServiceBinding* GetBinding(const engine::TypeId& serviceInterface) const;
  void RemoveBinding(const engine::TypeId& serviceInterface);

  // Appends a binding by class name as it stands (a configuration may name unknown classes).
  void AddBinding(ServiceBinding binding) { service_bindings_.push_back(std::move(binding)); }

 private:
  std::vector<ServiceBinding> service_bindings_;
};

}  // namespace quillmoor::framework
