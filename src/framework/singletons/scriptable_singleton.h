#pragma once
// Settings assets of which one copy exists: loaded on first use from the resources by the
// class's simple name (content/resources/<Name>.json), or a default copy when the resources
// hold none.
//
//   class TargetSettings : public ScriptableSingleton<TargetSettings> { ... };
//   QM_REGISTER_TYPE(TargetSettings, "Quillmoor.Framework", "TargetSettings");
//
// The fields are filled from the resource's JSON with nlohmann's from_json for T when there
// is one, else by T's FromJson override. Main thread only.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/core/object.h"
#include "engine/core/type_id.h"

namespace quillmoor::framework {

// Reads a named resource's JSON; nothing when there is none (or it cannot be read).
using SingletonResourceLoader = std::function<std::optional<nlohmann::json>(std::string_view name)>;
// Replaces the loader; an empty one restores the default (the content root's resources/).
void SetSingletonResourceLoader(SingletonResourceLoader loader);
std::optional<nlohmann::json> LoadSingletonResource(std::string_view name);

class ScriptableSingletonBase : public engine::Object {
 public:
  // Fills the fields from the resource; used when T has no nlohmann from_json.
  virtual void FromJson(const nlohmann::json& data) { (void)data; }

 protected:
  // Logs a resource that is there but does not read as the class.
  static void ReportUnreadable(std::string_view name, const std::exception& error);
  static void WarnDefault(std::string_view name);
};

template <class T>
class ScriptableSingleton : public ScriptableSingletonBase {
 public:
  // The simple name of T, without namespace.
  static std::string FileName() { return engine::TypeOf<T>().Name(); }

  static std::shared_ptr<T> Instance() {
    Load();
    if (!cached_instance_) {
      WarnDefault(FileName());
      cached_instance_ = std::make_shared<T>();
    }
    return cached_instance_;
  }

  // Loads as Instance does, but never makes a default copy.
  static bool DoesInstanceExist() {
    Load();
    return cached_instance_ != nullptr;
  }

 private:
  static void Load() {
    if (engine::IsAlive(cached_instance_)) return;
    cached_instance_ = nullptr;
    auto data = LoadSingletonResource(FileName());
    if (!data) return;
    auto loaded = std::make_shared<T>();
    try {
      if constexpr (requires(const nlohmann::json& json, T& value) {
                      nlohmann::adl_serializer<T>::from_json(json, value);
                    }) {
        data->get_to(*loaded);
      } else {
        loaded->FromJson(*data);
      }
    } catch (const std::exception& error) {
      ReportUnreadable(FileName(), error);
      return;
    }
    cached_instance_ = std::move(loaded);
  }

  static inline std::shared_ptr<T> cached_instance_;
};

}  // namespace quillmoor::framework
