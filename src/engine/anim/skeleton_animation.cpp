#include "engine/anim/skeleton_animation.h"

#include <algorithm>
#include <fstream>
#include <map>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {

namespace {

std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const SkeletonData>, std::less<>> cache;
  return cache;
}

// A looping entry of (almost) no length could otherwise spin for ever in one step.
constexpr int kMaxCyclesPerStep = 1000;

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(std::string name, const nlohmann::json& json) {
  auto data = std::make_shared<SkeletonData>();
  data->name_ = std::move(name);
  try {
    if (!json.is_object()) throw std::runtime_error("expected an object");
    const nlohmann::json animations = json.value("animations", nlohmann::json::object());
    for (const auto& [animationName, entry] : animations.items()) {
      SkeletonAnimationData animation;
      animation.name = animationName;
      animation.duration = entry.at("duration").get<float>();
      if (!(animation.duration >= 0.0f)) throw std::runtime_error("negative duration of " + animationName);
      for (const auto& event : entry.value("events", nlohmann::json::array()))
        animation.events.push_back({event.at("name").get<std::string>(), event.at("time").get<float>()});
      std::stable_sort(animation.events.begin(), animation.events.end(),
                       [](const auto& a, const auto& b) { return a.time < b.time; });
      data->animations_.push_back(std::move(animation));
    }
    data->skins_ = json.value("skins", std::vector<std::string>{"default"});
    if (data->skins_.empty()) data->skins_.push_back("default");
    const nlohmann::json bones = json.value("bones", nlohmann::json::array());
    for (const auto& bone : bones) {
      SkeletonBoneData boneData;
      boneData.name = bone.at("name").get<std::string>();
      boneData.position = {bone.value("x", 0.0f), bone.value("y", 0.0f)};
      data->bones_.push_back(std::move(boneData));
    }
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error("skeleton " + data->name_ + ": " + error.what());
  } catch (const std::runtime_error& error) {
    throw std::runtime_error("skeleton " + data->name_ + ": " + error.what());
  }
  return data;
}

std::shared_ptr<const SkeletonData> SkeletonData::Load(std::string_view name) {
  auto& cache = Cache();
  if (auto found = cache.find(name); found != cache.end()) return found->second;
  const auto file = ResolveContentFile("skeletons", name);
  std::ifstream in(file);
  if (!in) throw std::runtime_error("skeleton data not found: " + file.string());
  nlohmann::json json;
  try {
    in >> json;
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error("skeleton " + std::string(name) + ": " + error.what());
  }
  auto data = FromJson(std::string(name), json);
  cache.emplace(std::string(name), data);
  return data;
}

void SkeletonData::ClearCache() { Cache().clear(); }

const SkeletonAnimationData* SkeletonData::FindAnimation(std::string_view name) const {
  for (const auto& animation : animations_)
    if (animation.name == name) return &animation;
  return nullptr;
}

std::vector<std::string> SkeletonData::GetAnimationNames() const {
  std::vector<std::string> names;
  for (const auto& animation : animations_) names.push_back(animation.name);
  return names;
}

bool SkeletonData::HasSkin(std::string_view skin) const {
  return std::find(skins_.begin(), skins_.end(), skin) != skins_.end();
}

const SkeletonBoneData* SkeletonData::FindBone(std::string_view name) const {
  for (const auto& bone : bones_)
    if (bone.name == name) return &bone;
  return nullptr;
}

void SkeletonAnimation::Describe(ComponentType<SkeletonAnimation>& type) {
  type.Field("skeletonData", &SkeletonAnimation::data_name_)
      .Field("skin", &SkeletonAnimation::skin_)
      .Field("animationName", &SkeletonAnimation::start_animation_)
      .Field("loop", &SkeletonAnimation::start_loop_)
      .Field("timeScale", &SkeletonAnimation::time_scale_);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  track_.reset();
  ++generation_;
  if (data_ && !data_->HasSkin(skin_)) skin_ = data_->GetSkins().front();
}

TrackEntry& SkeletonAnimation::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
  if (trackIndex != 0) throw SkeletalAnimationError("Only track 0 is available");
  if (!data_) throw SkeletalAnimationError("Skeleton has no data");
  const SkeletonAnimationData* animation = data_->FindAnimation(animationName);
  if (animation == nullptr)
    throw SkeletalAnimationError("Animation not found: " + std::string(animationName) + " in " + data_->GetName());
  track_ = TrackEntry{.trackIndex = 0, .animation = animation, .loop = loop};
  cycle_time_ = 0.0f;
  fresh_cycle_ = true;
  ++generation_;
  return *track_;
}

void SkeletonAnimation::ClearTrack(int trackIndex) {
  if (trackIndex != 0) return;
  track_.reset();
  ++generation_;
}

const TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) const {
  return trackIndex == 0 && track_ ? &*track_ : nullptr;
}

void SkeletonAnimation::SetSkin(std::string_view skin) {
  if (!data_ || !data_->HasSkin(skin)) throw SkeletalAnimationError("Skin not found: " + std::string(skin));
  skin_ = std::string(skin);
}

const SkeletonBoneData* SkeletonAnimation::FindBone(std::string_view name) const {
  return data_ ? data_->FindBone(name) : nullptr;
}

std::optional<Vector3> SkeletonAnimation::GetBoneWorldPosition(std::string_view name) const {
  const SkeletonBoneData* bone = FindBone(name);
  if (bone == nullptr || TryGetGameObject() == nullptr) return std::nullopt;
  return GetTransform().GetPosition() + Vector3(bone->position);
}

int SkeletonAnimation::AddOnComplete(CompleteHandler handler) {
  on_complete_.emplace_back(next_id_, std::move(handler));
  return next_id_++;
}
void SkeletonAnimation::RemoveOnComplete(int id) {
  std::erase_if(on_complete_, [id](const auto& entry) { return entry.first == id; });
}
int SkeletonAnimation::AddOnEvent(EventHandler handler) {
  on_event_.emplace_back(next_id_, std::move(handler));
  return next_id_++;
}
void SkeletonAnimation::RemoveOnEvent(int id) {
  std::erase_if(on_event_, [id](const auto& entry) { return entry.first == id; });
}

void SkeletonAnimation::Awake() {
  if (data_ || data_name_.empty()) return;
  try {
    SetSkeletonData(SkeletonData::Load(data_name_));
    if (!start_animation_.empty()) SetAnimation(0, start_animation_, start_loop_);
  } catch (const std::exception& error) {
    LogException(error, "SkeletonAnimation " + GetName());
  }
}

void SkeletonAnimation::Update() { Advance(static_cast<float>(Time::GetDeltaTime()) * time_scale_); }

bool SkeletonAnimation::FireEvents(float from, float to, bool includeFrom) {
  const std::uint64_t generation = generation_;
  const TrackEntry entry = *track_;
  for (const auto& event : entry.animation->events) {
    const bool inside = (includeFrom ? event.time >= from : event.time > from) && event.time <= to;
    if (!inside) continue;
    auto handlers = on_event_;
    for (const auto& handler : handlers) {
      try {
        handler.second(entry, event);
      } catch (...) {
        LogCurrentException("skeleton event handler");
      }
    }
    if (generation != generation_) return false;
  }
  return true;
}

bool SkeletonAnimation::FireComplete() {
  const std::uint64_t generation = generation_;
  ++track_->completedLoops;
  const TrackEntry entry = *track_;
  auto handlers = on_complete_;
  for (const auto& handler : handlers) {
    try {
      handler.second(entry);
    } catch (...) {
      LogCurrentException("skeleton complete handler");
    }
  }
  return generation == generation_;
}

void SkeletonAnimation::Advance(float seconds) {
  if (!track_ || !(seconds >= 0.0f)) return;
  const float duration = track_->animation->duration;
  if (!track_->loop && track_->IsComplete()) {
    track_->trackTime += seconds;
    return;
  }
  track_->trackTime += seconds;
  float remaining = seconds;
  for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
    const float end = cycle_time_ + remaining;
    const bool includeFrom = fresh_cycle_;
    fresh_cycle_ = false;
    if (end < duration) {
      FireEvents(cycle_time_, end, includeFrom);
      if (track_) cycle_time_ = end;
      return;
    }
    if (!FireEvents(cycle_time_, duration, includeFrom)) return;
    if (!FireComplete()) return;
    if (!track_->loop || duration <= 0.0f) {
      cycle_time_ = duration;
      return;
    }
    remaining = end - duration;
    cycle_time_ = 0.0f;
    fresh_cycle_ = true;
  }
}

void RegisterAnimComponents() { ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation"); }

}  // namespace quillmoor::engine
