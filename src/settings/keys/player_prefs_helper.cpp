#include "settings/keys/player_prefs_helper.h"

namespace quillmoor::settings {

PlayerPrefsException::PlayerPrefsException() : std::runtime_error("PlayerPrefsException") {}
PlayerPrefsException::PlayerPrefsException(const std::string& message) : std::runtime_error(message) {}

std::string PlayerPrefsHelper::GetFinalKey(std::string_view keyRoot) {
  std::string key;
  key.reserve(PlayerPrefsKeys::ApplicationPrefix.size() + 1 + keyRoot.size());
  key.append(PlayerPrefsKeys::ApplicationPrefix).append("_").append(keyRoot);
  return key;
}

std::string PlayerPrefsHelper::GetDevOverrideKey(std::string_view keyRoot) {
  // The prefix ends in "_" and the final-key form adds one more, hence the two underscores.
  std::string root(PlayerPrefsKeys::CheatsKeyPrefix);
  root.append("_").append(keyRoot);
  return GetFinalKey(root);
}

std::string PlayerPrefsHelper::GetPerIdKey(std::string_view plainKey, std::string_view id) {
  std::string key;
  key.reserve(plainKey.size() + 1 + id.size());
  key.append(plainKey).append("_").append(id);
  return key;
}

std::string PlayerPrefsHelper::GetTimerKey(std::string_view timerId) {
  // The timer puts "timer_" before its id and the timer prefs save it per id under "timer".
  return GetPerIdKey(GetFinalKey(PlayerPrefsKeys::TimerKeyPrefix), std::string("timer_").append(timerId));
}

const std::string& PerIdKeyCache::Get(std::string_view plainKey, std::string_view id) {
  auto byPlain = keys_.find(plainKey);
  if (byPlain == keys_.end())
    byPlain = keys_.emplace(std::string(plainKey), std::map<std::string, std::string, std::less<>>()).first;
  auto& byId = byPlain->second;
  auto found = byId.find(id);
  if (found != byId.end()) return found->second;
  ++size_;
  return byId.emplace(std::string(id), PlayerPrefsHelper::GetPerIdKey(plainKey, id)).first->second;
}

}  // namespace quillmoor::settings
