#pragma once
// Component singletons: one live component of a class, found when it registered itself at
// its creation (Awake), or created on demand under the persistent root object
// "AutoSingletons". Once the last registered component was destroyed, Instance never
// creates one again for the rest of the run (a later component still registers).
//
//   class Runner : public SingletonBehaviour<Runner> { ... };
//   QM_REGISTER_TYPE(Runner, "Quillmoor.Framework", "Runner");
//
// A derived class that overrides Awake or OnDestroy calls the base ones. Main thread only.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "engine/scene/component.h"
#include "engine/scene/game_object.h"

namespace quillmoor::framework {

class ISingletonBehaviour {
 public:
  virtual ~ISingletonBehaviour() = default;
  virtual bool IsSingletonObject() const = 0;
};

namespace detail {
inline constexpr std::string_view kAutocreateRootName = "AutoSingletons";
void LogSingletonWarning(std::string_view message);
void LogSingletonError(std::string_view message);
// The persistent root "AutoSingletons", found or made (and kept across scene loads).
std::shared_ptr<engine::GameObject> FindOrCreateAutocreateRoot();
}  // namespace detail

// The class-wide bookkeeping of the component singletons of T.
template <class T>
class EngineSingleton {
 public:
  static constexpr std::string_view autocreateRooName = detail::kAutocreateRootName;

  static std::shared_ptr<T> GetSingleton(bool autoCreate) {
    if (auto live = instance_.Lock()) return live;
    std::shared_ptr<T> result;
    if (autoCreate && !destroy_singleton_called_) {
      const std::string name = engine::TypeOf<T>().Name();
      auto object = engine::GameObject::Create(name, &AutocreateRoot());
      object->template AddComponent<T>();
      detail::LogSingletonWarning("Create singleton : " + name);
      result = object->template GetComponent<T>();
      if (!result) detail::LogSingletonError("Auto created object does not have component " + name);
    }
    instance_ = result;
    return result;
  }

  static bool HasFoundInstance() { return static_cast<bool>(instance_); }

  static void InternalAwake(const std::shared_ptr<T>& instance) {
    ++global_instance_count_;
    if (global_instance_count_ > 1) {
      detail::LogSingletonWarning("More than one awake of SingletonBehaviour " + engine::TypeOf<T>().Name());
      return;
    }
    instance_ = instance;
  }

  static void InternalDestroy() {
    if (global_instance_count_ < 1) {
      detail::LogSingletonWarning("More than one destroy of SingletonBehaviour " + engine::TypeOf<T>().Name());
      return;
    }
    if (--global_instance_count_ == 0) {
      destroy_singleton_called_ = true;
      instance_.Reset();
    }
  }

  static engine::Transform& AutocreateRoot() {
    auto root = auto_create_root_.Lock();
    if (!root) {
      root = detail::FindOrCreateAutocreateRoot();
      auto_create_root_ = root;
    }
    return root->GetTransform();
  }

  // Bookkeeping, for diagnostics and tests.
  static int GlobalInstanceCount() { return global_instance_count_; }
  static bool DestroySingletonCalled() { return destroy_singleton_called_; }

 private:
  static inline engine::Handle<T> instance_;
  static inline int global_instance_count_ = 0;
  static inline bool destroy_singleton_called_ = false;
  static inline engine::Handle<engine::GameObject> auto_create_root_;
};

template <class T>
class SingletonBehaviour : public engine::Component, public ISingletonBehaviour {
 public:
  // The live component, created when there is none.
  static std::shared_ptr<T> Instance() { return EngineSingleton<T>::GetSingleton(true); }
  // The live component or null; never creates.
  static std::shared_ptr<T> InstanceIfExist() { return EngineSingleton<T>::GetSingleton(false); }
  static bool HasFoundInstance() { return EngineSingleton<T>::HasFoundInstance(); }

  // A derived class can answer false to stay out of the bookkeeping.
  bool IsSingletonObject() const override { return true; }

 protected:
  void Awake() override {
    if (!IsSingletonObject()) return;
    EngineSingleton<T>::InternalAwake(std::dynamic_pointer_cast<T>(shared_from_this()));
  }
  void OnDestroy() override {
    if (IsSingletonObject()) EngineSingleton<T>::InternalDestroy();
  }
};

}  // namespace quillmoor::framework
