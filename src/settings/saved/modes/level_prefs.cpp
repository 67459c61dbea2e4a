#include "settings/saved/modes/level_prefs.h"

#include "framework/logging/custom_debug.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {
namespace {

void LogRefusal(const std::string& message) { framework::CustomDebug::LogError(PlayerPrefsException(message).what()); }

}  // namespace

LevelPrefs::LevelPrefs()
    : key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::LevelColorSchemesDataKey)),
      colorSchemes_(framework::CustomPlayerPrefs::GetObjectValue<std::map<std::string, bool>>(key_)) {}

void LevelPrefs::AddNewColorScheme(const std::string& colorSchemeId) {
  if (colorSchemes_.contains(colorSchemeId)) {
    LogRefusal("LevelColorSchemeData already has the key: " + colorSchemeId + "!");
  }
  colorSchemes_[colorSchemeId] = false;
  Save();
}

void LevelPrefs::SetColorSchemeAsUsed(const std::string& colorSchemeId) {
  if (!colorSchemes_.contains(colorSchemeId)) {
    LogRefusal("LevelColorSchemeData does not contain key: " + colorSchemeId + "!");
  }
  colorSchemes_[colorSchemeId] = true;
  Save();
}

void LevelPrefs::Save() const { framework::CustomPlayerPrefs::SetObjectValue(key_, colorSchemes_); }

}  // namespace quillmoor::settings
