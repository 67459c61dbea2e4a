/*
 * Keeps the player's name and GUID in CustomPlayerPrefs under two keys resolved in the
 * constructor. SetUsername stores a name only if it passes IsValidUsername, while the forced
 * setter skips that check. The GUID is read on demand and held in memory once it parses;
 * TryAssignGuid uses the same read to decide whether to create one.
 */
#include "settings/saved/common/player_profile_prefs.h"

#include "engine/text/regex.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

using framework::CustomPlayerPrefs;

PlayerProfilePrefs::PlayerProfilePrefs()
    : username_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::PlayerProfileUsername)),
      user_guid_key_(PlayerPrefsHelper::GetFinalKey(PlayerPrefsKeys::PlayerProfileUserGuid)) {}

bool PlayerProfilePrefs::IsValidUsername(std::string_view username) {
  // '$' only at the very end, so a trailing line break is refused too.
  static const engine::Regex rule(UsernamePattern, engine::RegexOptions::DollarEndOnly);
  std::size_t characters = 0;
  for (const char c : username) {
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so code points are counted:
    // the euro sign is E2 82 AC, three bytes but one character.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++characters;
  }
  return characters <= MaxUsernameLength && rule.IsMatch(username);
}

std::string PlayerProfilePrefs::Username() const { return CustomPlayerPrefs::GetString(username_key_); }

std::string PlayerProfilePrefs::SetUsername(std::string_view username) {
  if (!IsValidUsername(username)) return Username();
  CustomPlayerPrefs::SetString(username_key_, username);
  return std::string(username);
}

void PlayerProfilePrefs::SetUsernameForced(std::string_view username) {
  CustomPlayerPrefs::SetString(username_key_, username);
}

engine::Guid PlayerProfilePrefs::UserGuid() {
  if (!cached_guid_.IsEmpty()) return cached_guid_;
  const std::string text = CustomPlayerPrefs::GetString(user_guid_key_);
  if (text.empty()) return engine::Guid::Empty();
  const auto parsed = engine::Guid::TryParse(text);
  if (!parsed) return engine::Guid::Empty();
  // Only a parsed GUID is cached; after an empty or malformed read the next call goes back to the
  // store.
  cached_guid_ = *parsed;
  return cached_guid_;
}

void PlayerProfilePrefs::TryAssignGuid() {
  // Malformed saved text also reads as empty, so it is overwritten with a new GUID.
  if (!UserGuid().IsEmpty()) return;
  CustomPlayerPrefs::SetString(user_guid_key_, engine::Guid::NewGuid().ToString());
}

}  // namespace quillmoor::settings
