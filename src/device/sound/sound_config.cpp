/*
 * Turns JSON records into shared, read-only sound settings and reads their clips. A file name goes
 * through Load, which keeps each parsed config in a process-wide cache; an inline record goes
 * straight to FromJson and gives a new config each time. Bad records, files and clips are reported
 * as SoundException. Neither the cache nor the clip read on demand is locked, so callers must stay
 * on one thread.
 */
#include "device/sound/sound_config.h"

#include <atomic>
#include <fstream>
#include <map>

#include "engine/core/content.h"
#include "engine/scene/serialization.h"

namespace quillmoor::device {

namespace {

std::map<std::string, std::shared_ptr<const SoundConfig>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const SoundConfig>, std::less<>> cache;
  return cache;
}

std::atomic<long long> g_next_instance{1};

// Accepts 0 to 2 or the exact names: 2 and "Music" both give Music, while 3 and "music" throw. A
// value such as 1.0 is no integer to the JSON library, so it is read as text and fails with the
// library's error, which FromJson wraps.
SoundType ParseType(const nlohmann::json& json) {
  if (json.is_number_integer()) {
    const int value = json.get<int>();
    if (value < 0 || value > 2) throw SoundException("unknown sound type " + std::to_string(value));
    return static_cast<SoundType>(value);
  }
  const auto text = json.get<std::string>();
  if (text == "None") return SoundType::None;
  if (text == "Common") return SoundType::Common;
  if (text == "Music") return SoundType::Music;
  throw SoundException("unknown sound type " + text);
}

}  // namespace

SoundConfig::SoundConfig() { SetAssetName("SoundConfig"); }

void SoundConfig::SetAssetName(std::string assetName) {
  asset_name_ = std::move(assetName);
  // Each call takes a new number: in a fresh process the first config from FromJson ends in _2,
  // because its constructor already took 1. The manager builds play ids from this name, so two
  // configs with equal asset names do not count as the same sound.
  name_ = asset_name_ + "_" + std::to_string(g_next_instance.fetch_add(1));
}

std::shared_ptr<const SoundConfig> SoundConfig::FromJson(std::string assetName, const nlohmann::json& json) {
  auto config = std::make_shared<SoundConfig>();
  config->SetAssetName(std::move(assetName));
  try {
    if (!json.is_object()) throw SoundException("expected an object");
    config->clip_name_ = json.at("clip").get<std::string>();
    if (json.contains("soundType")) config->soundType = ParseType(json.at("soundType"));
    config->loop = json.value("loop", config->loop);
    config->priority = json.value("priority", config->priority);
    config->volume = json.value("volume", config->volume);
    config->pitch = json.value("pitch", config->pitch);
    config->stereoPan = json.value("stereoPan", config->stereoPan);
    config->spatialBlend = json.value("spatialBlend", config->spatialBlend);
    config->dopplerLevel = json.value("dopplerLevel", config->dopplerLevel);
    config->spread = json.value("spread", config->spread);
    config->rolloffMode = json.value("rolloffMode", config->rolloffMode);
    config->minDistance = json.value("minDistance", config->minDistance);
    config->maxDistance = json.value("maxDistance", config->maxDistance);
    // Null is accepted here and means unset, which leaves the threshold to the manager's default;
    // a null in another member throws.
    if (json.contains("sameSoundIgnoreThreshold") && !json.at("sameSoundIgnoreThreshold").is_null())
      config->sameSoundIgnoreThreshold = json.at("sameSoundIgnoreThreshold").get<float>();
  } catch (const nlohmann::json::exception& error) {
    throw SoundException("sound config " + config->asset_name_ + ": " + error.what());
  } catch (const SoundException& error) {
    throw SoundException("sound config " + config->asset_name_ + ": " + error.what());
  }
  return config;
}

std::shared_ptr<const SoundConfig> SoundConfig::Load(std::string_view name) {
  auto& cache = Cache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  std::filesystem::path file;
  try {
    file = engine::ResolveContentFile("sounds/configs", name);
  } catch (const std::exception& error) {
    throw SoundException(std::string("bad sound config name: ") + error.what());
  }
  nlohmann::json json;
  try {
    json = engine::ReadContentJson(file);
  } catch (const engine::ContentError& error) {
    throw SoundException(std::string("sound config ") + error.what());
  }
  auto config = FromJson(std::string(name), json);
  // Stored only after a successful parse, so a name that failed is read again on the next call.
  cache.emplace(std::string(name), config);
  return config;
}

std::shared_ptr<const SoundConfig> SoundConfig::FromJsonOrName(std::string assetName, const nlohmann::json& json) {
  if (json.is_string()) return Load(json.get<std::string>());
  return FromJson(std::move(assetName), json);
}

// Configs already handed out live on through their shared pointers; the next Load makes a new
// object with another instance number.
void SoundConfig::ClearCache() { Cache().clear(); }

std::shared_ptr<const engine::AudioClip> SoundConfig::GetClip() const {
  // Having no clip name gives a null clip, not an error. A failed load leaves clip_ null, so the
  // next call tries again.
  if (clip_ || clip_name_.empty()) return clip_;
  try {
    clip_ = engine::AudioClip::Load(clip_name_);
  } catch (const engine::AudioError& error) {
    throw SoundException("sound config " + asset_name_ + ": " + error.what());
  }
  return clip_;
}

void SoundConfig::SetClip(std::shared_ptr<const engine::AudioClip> clip) {
  clip_ = std::move(clip);
  // The name follows the clip: a null clip empties it, so GetClip returns null instead of loading
  // the earlier clip by name.
  clip_name_ = clip_ ? clip_->GetName() : std::string();
}

std::string SoundConfig::ToString() const {
  return "SoundConfig " + name_ + " (clip " + (clip_name_.empty() ? std::string("null") : clip_name_) + ")";
}

}  // namespace quillmoor::device
