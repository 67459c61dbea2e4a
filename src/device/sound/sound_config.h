#pragma once
// One sound's settings: the clip and how it plays. Authored as JSON, either in a file of its
// own, content/sounds/configs/<name>.json, or inline inside another settings record:
//   {"clip": "tank_move", "soundType": "Common", "loop": true, "volume": 0.8, "priority": 128,
//    "pitch": 1, "sameSoundIgnoreThreshold": 0.1}
// (every member optional except "clip"; "soundType" is "None", "Common", "Music" or 0-2).
// The clip itself is read on first use.

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_clip.h"

namespace quillmoor::device {

class SoundException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class SoundType { None = 0, Common = 1, Music = 2 };

class SoundConfig {
 public:
  // Throws SoundException for a malformed record. `assetName` names the config in logs and
  // in its Name.
  static std::shared_ptr<const SoundConfig> FromJson(std::string assetName, const nlohmann::json& json);
  // content/sounds/configs/<name>.json, read once and kept. Throws SoundException.
  static std::shared_ptr<const SoundConfig> Load(std::string_view name);
  // Either form: a text names a config file, an object is an inline record.
  static std::shared_ptr<const SoundConfig> FromJsonOrName(std::string assetName, const nlohmann::json& json);
  static void ClearCache();

  SoundConfig();

  // "<asset name>_<instance number>": two configs never share a name.
  const std::string& GetName() const noexcept { return name_; }
  const std::string& GetAssetName() const noexcept { return asset_name_; }
  // The clip, read on first use; throws SoundException when it cannot be read.
  std::shared_ptr<const engine::AudioClip> GetClip() const;
  const std::string& GetClipName() const noexcept { return clip_name_; }
  // Sets a clip directly (tests, configs made in code).
  void SetClip(std::shared_ptr<const engine::AudioClip> clip);

  SoundType soundType = SoundType::Common;
  bool loop = false;
  int priority = 128;
  float volume = 1.0f;
  float pitch = 1.0f;
  float stereoPan = 0.0f;
  float spatialBlend = 0.0f;
  float dopplerLevel = 1.0f;
  int spread = 0;
  int rolloffMode = 0;
  float minDistance = 1.0f;
  float maxDistance = 500.0f;
  std::optional<float> sameSoundIgnoreThreshold;

  // "SoundConfig <name> (clip <clip>)".
  std::string ToString() const;

 private:
  void SetAssetName(std::string assetName);

  std::string asset_name_;
  std::string name_;
  std::string clip_name_;
  mutable std::shared_ptr<const engine::AudioClip> clip_;
};

}  // namespace quillmoor::device
