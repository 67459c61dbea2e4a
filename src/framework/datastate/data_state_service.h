#pragma once
// The data-state service: the dotted-path tree of data_state.h, mirrored into the preferences
// store under each path as the key (the encodings of CustomPlayerPrefs). A path the tree does not
// hold is read from the store on the first Get; Set writes the store (never flushing) and then
// the tree. Main thread.
//
// Kinds: int, float, bool, std::string (texts) and engine::DateTime map to the store's integer,
// float, integer 1/0, text and binary-form text; every other type is JSON (json_object_mapper.h).

#include <any>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/core/date_time.h"
#include "engine/core/object.h"
#include "engine/core/type_id.h"
#include "framework/datastate/data_state.h"
#include "framework/prefs/custom_player_prefs.h"
#include "framework/startup/init_queue_service_attribute.h"
#include "framework/startup/initializable_service.h"

namespace quillmoor::framework {

// How a stored type goes to and comes from the preferences store.
struct DataStatePrefsCodec {
  std::any (*read)(std::string_view key, const std::any& defaultValue);
  void (*write)(std::string_view key, const std::any& value);
};

template <class S>
const DataStatePrefsCodec& DataStatePrefsCodecOf() {
  using datastate_detail::AnyAs;
  using datastate_detail::ToAny;
  static const DataStatePrefsCodec codec{[](std::string_view key, const std::any& defaultValue) -> std::any {
                                           const S fallback = AnyAs<S>(defaultValue);
                                           if constexpr (std::is_same_v<S, int>) {
                                             return CustomPlayerPrefs::GetInt(key, fallback);
                                           } else if constexpr (std::is_same_v<S, float>) {
                                             return CustomPlayerPrefs::GetFloat(key, fallback);
                                           } else if constexpr (std::is_same_v<S, std::string>) {
                                             return CustomPlayerPrefs::GetString(key, fallback);
                                           } else if constexpr (std::is_same_v<S, bool>) {
                                             return CustomPlayerPrefs::GetBool(key, fallback);
                                           } else if constexpr (std::is_same_v<S, engine::DateTime>) {
                                             return CustomPlayerPrefs::GetDateTime(key, fallback);
                                           } else {
                                             const std::string text = CustomPlayerPrefs::GetString(key);
                                             if (text.empty()) return ToAny(fallback);
                                             return ToAny(FromJsonText<S>(text));
                                           }
                                         },
                                         [](std::string_view key, const std::any& stored) {
                                           const S value = AnyAs<S>(stored);
                                           if constexpr (std::is_same_v<S, int>) {
                                             CustomPlayerPrefs::SetInt(key, value);
                                           } else if constexpr (std::is_same_v<S, float>) {
                                             CustomPlayerPrefs::SetFloat(key, value);
                                           } else if constexpr (std::is_same_v<S, std::string>) {
                                             CustomPlayerPrefs::SetString(key, value);
                                           } else if constexpr (std::is_same_v<S, bool>) {
                                             CustomPlayerPrefs::SetBool(key, value);
                                           } else if constexpr (std::is_same_v<S, engine::DateTime>) {
                                             CustomPlayerPrefs::SetDateTime(key, value);
                                           } else {
                                             CustomPlayerPrefs::SetString(key, ToJsonText(value));
                                           }
                                         }};
  return codec;
}

class IDataStateService {
 public:
  virtual ~IDataStateService() = default;

  // The tree's value at the path; when the tree has none, the store's value (or the default)
  // is read into the tree first. Another type at the path throws InvalidCastError; a bad date
  // text engine::FormatError; a JSON text the mapper cannot read its error.
  template <class T>
  T Get(std::string_view path, T defaultValue) {
    using S = datastate_detail::Stored<T>;
    return datastate_detail::AnyAs<S>(GetValue(path, datastate_detail::ToAny(S(std::move(defaultValue))),
                                               DataStateValueTypeOf<S>(), DataStatePrefsCodecOf<S>()));
  }
  // From the tree only.
  template <class T>
  bool TryGet(std::string_view path, T& value) {
    const std::any* stored = FindValue(path);
    if (stored == nullptr) {
      value = T{};
      return false;
    }
    value = datastate_detail::AnyAs<T>(*stored);
    return true;
  }
  // Writes the store (unflushed) when asked, then the tree, calling the path's listeners.
  template <class T>
  void Set(std::string_view path, T value, bool writeToPrefs = true) {
    using S = datastate_detail::Stored<T>;
    SetValue(path, datastate_detail::ToAny(S(std::move(value))), DataStateValueTypeOf<S>(), DataStatePrefsCodecOf<S>(),
             writeToPrefs);
  }
  // Deletes the key from the store (unflushed) and the value from the tree.
  virtual void Remove(std::string_view path) = 0;
  virtual void AddListener(std::string_view valueName, DataState::UpdateCallback callback) = 0;
  virtual void RemoveListener(std::string_view valueName) = 0;

  // The untyped operations under the templates.
  virtual std::any GetValue(std::string_view path, std::any defaultValue, const DataStateValueType& type,
                            const DataStatePrefsCodec& codec) = 0;
  virtual const std::any* FindValue(std::string_view path) = 0;
  virtual void SetValue(std::string_view path, std::any value, const DataStateValueType& type,
                        const DataStatePrefsCodec& codec, bool writeToPrefs) = 0;
};

class DataStateService : public engine::Object, public IDataStateService, public IInitializableService {
 public:
  QM_INIT_QUEUE_SERVICE(-667, IDataStateService);

  DataStateService() = default;

  // The class-wide service: the one set, else the one the locator resolves, else a new one that
  // is registered in the locator's container as the IDataStateService singleton.
  static std::shared_ptr<IDataStateService> Instance();
  // Replaces the class-wide service (null clears it; tests).
  static void SetInstance(std::shared_ptr<IDataStateService> instance);

  // Becomes the class-wide service when the container cannot resolve IDataStateService yet.
  // When it can (Instance was used before the queue started this service), this service takes
  // over that service's tree while its own is still untouched, so the game never works on two
  // diverging trees. Always completes.
  void InitializeService(IServiceContainer& container, CompleteCallback onCompleteCallback,
                         ErrorCallback onErrorCallback) override;

  void Remove(std::string_view path) override;
  void AddListener(std::string_view valueName, DataState::UpdateCallback callback) override;
  void RemoveListener(std::string_view valueName) override;
  std::any GetValue(std::string_view path, std::any defaultValue, const DataStateValueType& type,
                    const DataStatePrefsCodec& codec) override;
  const std::any* FindValue(std::string_view path) override;
  void SetValue(std::string_view path, std::any value, const DataStateValueType& type, const DataStatePrefsCodec& codec,
                bool writeToPrefs) override;

  DataState& State() { return *state_; }

 private:
  std::shared_ptr<DataState> state_ = std::make_shared<DataState>();
};

}  // namespace quillmoor::framework

QM_REGISTER_TYPE(quillmoor::framework::IDataStateService, "Quillmoor.Framework", "IDataStateService");
QM_REGISTER_TYPE(quillmoor::framework::DataStateService, "Quillmoor.Framework", "DataStateService");
