#include "engine/anim/skeleton_animation.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>

#include "engine/core/content.h"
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

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

Vector2 Rotate(Vector2 v, float degrees) {
  const float cs = std::cos(degrees * kRadians);
  const float sn = std::sin(degrees * kRadians);
  return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

Vector2 Axis(float degrees) { return Rotate({1.0f, 0.0f}, degrees); }

float WrapDegrees(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped;
}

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
    const nlohmann::json skins = json.value("skins", nlohmann::json::array());
    for (const auto& skin : skins) {
      SkeletonSkinData skinData;
      if (skin.is_string()) {
        skinData.name = skin.get<std::string>();
      } else {
        skinData.name = skin.at("name").get<std::string>();
        const nlohmann::json attachments = skin.value("attachments", nlohmann::json::object());
        for (const auto& [bone, sprite] : attachments.items())
          skinData.attachments.emplace(bone, sprite.get<std::string>());
      }
      data->skins_.push_back(skinData.name);
      data->skin_data_.push_back(std::move(skinData));
    }
    if (data->skins_.empty()) {
      data->skins_.push_back("default");
      data->skin_data_.push_back({.name = "default"});
    }
    const nlohmann::json bones = json.value("bones", nlohmann::json::array());
    for (const auto& bone : bones) {
      SkeletonBoneData boneData;
      boneData.name = bone.at("name").get<std::string>();
      boneData.position = {bone.value("x", 0.0f), bone.value("y", 0.0f)};
      boneData.rotation = bone.value("rotation", 0.0f);
      boneData.parent = bone.value("parent", std::string());
      if (!boneData.parent.empty()) {
        boneData.parentIndex = data->FindBoneIndex(boneData.parent);
        if (boneData.parentIndex < 0)
          throw std::runtime_error("bone " + boneData.name + " names no earlier parent " + boneData.parent);
      }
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
  const nlohmann::json json = ReadContentJson(file);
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

const SkeletonSkinData* SkeletonData::FindSkin(std::string_view name) const {
  for (const auto& skin : skin_data_)
    if (skin.name == name) return &skin;
  return nullptr;
}

const SkeletonBoneData* SkeletonData::FindBone(std::string_view name) const {
  const int index = FindBoneIndex(name);
  return index < 0 ? nullptr : &bones_[static_cast<std::size_t>(index)];
}

int SkeletonData::FindBoneIndex(std::string_view name) const {
  for (std::size_t i = 0; i < bones_.size(); ++i)
    if (bones_[i].name == name) return static_cast<int>(i);
  return -1;
}

float TrackEntry::GetAnimationTime() const {
  const float duration = animation->duration;
  if (duration <= 0.0f) return 0.0f;
  if (!loop) return std::min(trackTime, duration);
  return std::fmod(trackTime, duration);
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
  ReplaceEntry();
  track_.reset();
  if (data_ && !data_->HasSkin(skin_)) skin_ = data_->GetSkins().front();
  ResetPose();
}

void SkeletonAnimation::ReplaceEntry() {
  ++generation_;
  on_entry_complete_.clear();
}

TrackEntry& SkeletonAnimation::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
  if (trackIndex != 0) throw SkeletalAnimationError("Only track 0 is available");
  if (!data_) throw SkeletalAnimationError("Skeleton has no data");
  const SkeletonAnimationData* animation = data_->FindAnimation(animationName);
  if (animation == nullptr)
    throw SkeletalAnimationError("Animation not found: " + std::string(animationName) + " in " + data_->GetName());
  ReplaceEntry();
  track_ = TrackEntry{.trackIndex = 0, .animation = animation, .loop = loop, .id = next_entry_id_++};
  cycle_time_ = 0.0f;
  fresh_cycle_ = true;
  return *track_;
}

void SkeletonAnimation::ClearTrack(int trackIndex) {
  if (trackIndex != 0) return;
  ReplaceEntry();
  track_.reset();
}

const TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) const {
  return trackIndex == 0 && track_ ? &*track_ : nullptr;
}

TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) { return trackIndex == 0 && track_ ? &*track_ : nullptr; }

void SkeletonAnimation::SetTrackTime(int trackIndex, float seconds) {
  TrackEntry* entry = GetCurrent(trackIndex);
  if (entry == nullptr) return;
  seconds = std::max(seconds, 0.0f);
  const float duration = entry->GetDuration();
  entry->trackTime = seconds;
  if (entry->loop && duration > 0.0f) {
    entry->completedLoops = static_cast<int>(std::floor(seconds / duration));
    cycle_time_ = seconds - static_cast<float>(entry->completedLoops) * duration;
  } else {
    entry->completedLoops = 0;
    cycle_time_ = std::min(seconds, duration);
  }
  fresh_cycle_ = cycle_time_ == 0.0f;
  // A handler that moves the time stops the step that called it.
  ++generation_;
}

void SkeletonAnimation::SetSkin(std::string_view skin) {
  if (!data_ || !data_->HasSkin(skin)) throw SkeletalAnimationError("Skin not found: " + std::string(skin));
  skin_ = std::string(skin);
}

std::string SkeletonAnimation::GetSkinAttachment(std::string_view bone) const {
  const SkeletonSkinData* skin = data_ ? data_->FindSkin(skin_) : nullptr;
  if (skin == nullptr) return {};
  const auto found = skin->attachments.find(bone);
  return found == skin->attachments.end() ? std::string() : found->second;
}

const SkeletonBoneData* SkeletonAnimation::FindBone(std::string_view name) const {
  return data_ ? data_->FindBone(name) : nullptr;
}

std::pair<Vector2, float> SkeletonAnimation::PoseOf(int boneIndex) const {
  const SkeletonBoneData& bone = data_->GetBones()[static_cast<std::size_t>(boneIndex)];
  const float rotation = bone_rotations_[static_cast<std::size_t>(boneIndex)];
  if (bone.parentIndex < 0) return {bone.position, rotation};
  const auto [parentPosition, parentRotation] = PoseOf(bone.parentIndex);
  return {parentPosition + Rotate(bone.position, parentRotation), parentRotation + rotation};
}

int SkeletonAnimation::RequireBone(std::string_view name) const {
  const int index = data_ ? data_->FindBoneIndex(name) : -1;
  if (index < 0) throw SkeletalAnimationError("Bone not found: " + std::string(name));
  return index;
}

std::optional<Vector3> SkeletonAnimation::GetBoneWorldPosition(std::string_view name) const {
  const int index = data_ ? data_->FindBoneIndex(name) : -1;
  if (index < 0 || TryGetGameObject() == nullptr) return std::nullopt;
  const Vector2 position = PoseOf(index).first;
  return GetTransform().TransformPoint(Vector3(position.x, position.y, 0.0f));
}

std::optional<float> SkeletonAnimation::GetBoneRotation(std::string_view name) const {
  const int index = data_ ? data_->FindBoneIndex(name) : -1;
  if (index < 0) return std::nullopt;
  return bone_rotations_[static_cast<std::size_t>(index)];
}

void SkeletonAnimation::SetBoneRotation(std::string_view name, float degrees) {
  bone_rotations_[static_cast<std::size_t>(RequireBone(name))] = degrees;
}

std::optional<Vector2> SkeletonAnimation::GetBoneRight(std::string_view name) const {
  const int index = data_ ? data_->FindBoneIndex(name) : -1;
  if (index < 0) return std::nullopt;
  const float objectRotation = TryGetGameObject() != nullptr ? GetTransform().GetRotation() : 0.0f;
  return Axis(objectRotation + PoseOf(index).second);
}

void SkeletonAnimation::SetBoneRight(std::string_view name, Vector2 direction) {
  const int index = RequireBone(name);
  if (direction.SqrMagnitude() <= 0.0f) return;
  const float objectRotation = TryGetGameObject() != nullptr ? GetTransform().GetRotation() : 0.0f;
  const int parent = data_->GetBones()[static_cast<std::size_t>(index)].parentIndex;
  const float parentRotation = parent < 0 ? 0.0f : PoseOf(parent).second;
  const float world = std::atan2(direction.y, direction.x) / kRadians;
  bone_rotations_[static_cast<std::size_t>(index)] = WrapDegrees(world - objectRotation - parentRotation);
}

std::optional<Vector2> SkeletonAnimation::GetBoneWorldDirection(std::string_view name) const {
  const int index = data_ ? data_->FindBoneIndex(name) : -1;
  if (index < 0 || TryGetGameObject() == nullptr) return std::nullopt;
  const Vector2 axis = Axis(PoseOf(index).second);
  const Vector3 drawn = GetTransform().TransformVector(Vector3(axis.x, axis.y, 0.0f));
  const Vector2 flat(drawn.x, drawn.y);
  const float length = flat.Magnitude();
  if (length <= 0.0f) return Vector2();
  return flat / length;
}

void SkeletonAnimation::ResetPose() {
  bone_rotations_.clear();
  if (!data_) return;
  for (const auto& bone : data_->GetBones()) bone_rotations_.push_back(bone.rotation);
}

int SkeletonAnimation::AddOnComplete(CompleteHandler handler) {
  on_complete_.emplace_back(next_id_, std::move(handler));
  return next_id_++;
}
void SkeletonAnimation::RemoveOnComplete(int id) {
  std::erase_if(on_complete_, [id](const auto& entry) { return entry.first == id; });
  std::erase_if(on_entry_complete_, [id](const auto& entry) { return entry.id == id; });
}
int SkeletonAnimation::AddOnEntryComplete(std::uint64_t entryId, CompleteHandler handler) {
  on_entry_complete_.push_back({next_id_, entryId, std::move(handler)});
  return next_id_++;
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
  // Taken out first, so a general handler that replaces the entry does not drop them.
  std::vector<EntryHandler> once;
  for (auto it = on_entry_complete_.begin(); it != on_entry_complete_.end();) {
    if (it->entryId == entry.id) {
      once.push_back(std::move(*it));
      it = on_entry_complete_.erase(it);
    } else {
      ++it;
    }
  }
  auto handlers = on_complete_;
  for (const auto& handler : handlers) {
    try {
      handler.second(entry);
    } catch (...) {
      LogCurrentException("skeleton complete handler");
    }
  }
  for (const auto& handler : once) {
    try {
      handler.handler(entry);
    } catch (...) {
      LogCurrentException("skeleton entry complete handler");
    }
  }
  return generation == generation_;
}

void SkeletonAnimation::Advance(float seconds) {
  if (!track_) return;
  seconds *= track_->timeScale;
  if (!(seconds >= 0.0f)) return;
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
      // A handler that changed the track owns the new state.
      if (FireEvents(cycle_time_, end, includeFrom)) cycle_time_ = end;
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
