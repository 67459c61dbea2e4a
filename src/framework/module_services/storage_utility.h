#pragma once
// Stand-in for the platform storage utility: plain texts kept in the engine's preferences
// store through the typed preferences, never flushed by a save.

#include <memory>
#include <string>
#include <string_view>

#include "framework/prefs/custom_player_prefs.h"

namespace quillmoor::framework {

class StorageUtility {
 public:
  static StorageUtility& Instance() {
    static StorageUtility instance;
    return instance;
  }
  // The text under `key`, or the empty text.
  std::string Load(std::string_view key) const { return framework::CustomPlayerPrefs::GetString(key); }
  void Save(std::string_view key, std::string_view value) const { framework::CustomPlayerPrefs::SetString(key, value); }
};

}  // namespace quillmoor::framework
