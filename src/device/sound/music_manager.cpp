#include "device/sound/music_manager.h"

#include "engine/core/log.h"

namespace quillmoor::device {

void MusicManager::SwitchToRadioVersion(const std::string& reason) {
  const bool wasRadio = IsRadioVersion();
  ++requests_[reason];
  if (!wasRadio) engine::LogInfo("Music: radio version (" + reason + ")");
}

void MusicManager::SwitchToNormalVersion(const std::string& reason) {
  auto found = requests_.find(reason);
  // A hide without its show (a popup hidden twice) must not release another reason's request.
  if (found == requests_.end()) return;
  if (--found->second <= 0) requests_.erase(found);
  if (!IsRadioVersion()) engine::LogInfo("Music: normal version (" + reason + ")");
}

int MusicManager::Requests(const std::string& reason) const {
  auto found = requests_.find(reason);
  return found == requests_.end() ? 0 : found->second;
}

}  // namespace quillmoor::device
