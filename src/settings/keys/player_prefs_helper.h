#pragma once
// The saved-key scheme shared by every saved-state component, and their exception.

#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

#include "settings/keys/player_prefs_keys.h"

namespace quillmoor::settings {

class PlayerPrefsException : public std::runtime_error {
 public:
  PlayerPrefsException();
  explicit PlayerPrefsException(const std::string& message);
};

class PlayerPrefsHelper {
 public:
  // "quillmoor_2_" + keyRoot.
  static std::string GetFinalKey(std::string_view keyRoot);
  // "quillmoor_2_override_dev_content__" + keyRoot: the developer-override form.
  static std::string GetDevOverrideKey(std::string_view keyRoot);
  // plainKey + "_" + id: the per-id form (the plain key is already final).
  static std::string GetPerIdKey(std::string_view plainKey, std::string_view id);
  // "quillmoor_2_timer_timer_" + timerId: where a timer of that id is saved.
  static std::string GetTimerKey(std::string_view timerId);
};

// A component's cache of its per-id keys: each (plain key, id) pair is joined once and the same
// text is handed back afterwards. Not synchronised: saved-state components live on the main thread.
class PerIdKeyCache {
 public:
  const std::string& Get(std::string_view plainKey, std::string_view id);
  std::size_t Size() const noexcept { return size_; }

 private:
  // plain key -> id -> finished key.
  std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> keys_;
  std::size_t size_ = 0;
};

}  // namespace quillmoor::settings
