#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_animator.h"

#include "engine/anim/animation_event_timeline.h"

#include "engine/anim/skeleton_renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <numbers>

#include "engine/core/content.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/render_types.h"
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

// Cosine and sine of a bone's angle kept by the angle's exact bits: most bones keep their angle
// from one posing to the next. Per thread, so posings on two threads never race on it.
struct KeptTurn {
  std::uint32_t bits = 0;
  bool valid = false;
  float cs = 0.0f;
  float sn = 0.0f;
};
thread_local std::array<KeptTurn, 256> kept_turns;

const KeptTurn& TurnOf(float radians) {
  const auto bits = std::bit_cast<std::uint32_t>(radians);
  KeptTurn& kept = kept_turns[(bits ^ (bits >> 8) ^ (bits >> 16)) & 255u];
  if (!kept.valid || kept.bits != bits) kept = {bits, true, std::cos(radians), std::sin(radians)};
  return kept;
}

Vector2 Rotate(Vector2 v, float degrees) {
  const float cs = std::cos(degrees * kRadians);
  const float sn = std::sin(degrees * kRadians);
  return {cs * v.x - sn * v.y, sn * v.x + cs * v.y};
}

Vector2 Axis(float degrees) { return Rotate({1.0f, 0.0f}, degrees); }

// The rotation a child of `parent` needs for its x axis to point at `degrees` in the skeleton's
// space (exact under uneven parent scales too).
float LocalAngle(const BoneWorld& parent, float degrees) {
  const Vector2 target = Axis(degrees);
  const float det = parent.a * parent.d - parent.b * parent.c;
  if (std::abs(det) < 1e-8f) return degrees - parent.Rotation();
  const float u = (parent.d * target.x - parent.b * target.y) / det;
  const float v = (parent.a * target.y - parent.c * target.x) / det;
  return std::atan2(v, u) / kRadians;
}

float WrapDegrees(float degrees) {
  // fmod is exact and leaves a value inside (-360, 360) as it is, which every aimed angle is: only
  // one outside needs the call.
  float wrapped = std::fabs(degrees) < 360.0f ? degrees : std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped;
}

}  // namespace

namespace {

bool Stepped(const nlohmann::json& key) { return key.value("curve", std::string()) == "stepped"; }

template <class T, class Read>
std::vector<SkeletonKey<T>> ReadKeys(const nlohmann::json& keys, Read read) {
  std::vector<SkeletonKey<T>> out;
  for (const auto& key : keys) out.push_back({key.value("time", 0.0f), read(key), Stepped(key)});
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.time < b.time; });
  return out;
}

Vector2 ReadVector(const nlohmann::json& json, const char* x, const char* y, float fallback) {
  return {json.value(x, fallback), json.value(y, fallback)};
}

SkeletonRegionData ReadRegion(const nlohmann::json& json) {
  SkeletonRegionData region;
  if (json.is_string()) {
    region.texture = json.get<std::string>();
    region.name = region.texture;
    return region;
  }
  region.texture = json.at("texture").get<std::string>();
  region.name = json.value("name", region.texture);
  region.offset = ReadVector(json, "x", "y", 0.0f);
  region.rotation = json.value("rotation", 0.0f);
  region.scale = ReadVector(json, "scaleX", "scaleY", 1.0f);
  region.size = ReadVector(json, "width", "height", 0.0f);
  region.pixelsPerUnit = json.value("pixelsPerUnit", 100.0f);
  if (!(region.pixelsPerUnit > 0.0f)) throw std::runtime_error("pixelsPerUnit of " + region.name + " is not positive");
  if (json.contains("pivot")) region.pivot = {json["pivot"].at(0).get<float>(), json["pivot"].at(1).get<float>()};
  return region;
}

}  // namespace

std::shared_ptr<const SkeletonData> SkeletonData::FromJson(std::string name, const nlohmann::json& json) {
  auto data = std::make_shared<SkeletonData>();
  data->name_ = std::move(name);
  try {
    if (!json.is_object()) throw std::runtime_error("expected an object");
    for (const auto& bone : json.value("bones", nlohmann::json::array())) {
      SkeletonBoneData boneData;
      boneData.name = bone.at("name").get<std::string>();
      boneData.position = ReadVector(bone, "x", "y", 0.0f);
      boneData.rotation = bone.value("rotation", 0.0f);
      boneData.scale = ReadVector(bone, "scaleX", "scaleY", 1.0f);
      boneData.parent = bone.value("parent", std::string());
      if (!boneData.parent.empty()) {
        boneData.parentIndex = data->FindBoneIndex(boneData.parent);
        if (boneData.parentIndex < 0)
          throw std::runtime_error("bone " + boneData.name + " names no earlier parent " + boneData.parent);
      }
      data->bones_.push_back(std::move(boneData));
    }
    auto requireBone = [&](const std::string& bone, const std::string& where) {
      const int index = data->FindBoneIndex(bone);
      if (index < 0) throw std::runtime_error(where + " names an unknown bone " + bone);
      return index;
    };
    for (const auto& slot : json.value("slots", nlohmann::json::array())) {
      SkeletonSlotData slotData;
      slotData.name = slot.at("name").get<std::string>();
      slotData.boneIndex = requireBone(slot.at("bone").get<std::string>(), "slot " + slotData.name);
      if (slot.contains("attachment") && !slot["attachment"].is_null())
        slotData.attachment = slot["attachment"].get<std::string>();
      if (slot.contains("color")) slotData.color = slot["color"].get<Color>();
      data->slots_.push_back(std::move(slotData));
    }
    const nlohmann::json skins = json.value("skins", nlohmann::json::array());
    if (!json.contains("slots")) {
      // Older files attach straight to bones: a slot per bone a skin names, in bone order.
      for (const auto& bone : data->bones_) {
        const bool named = std::any_of(skins.begin(), skins.end(), [&](const nlohmann::json& skin) {
          return skin.is_object() && skin.value("attachments", nlohmann::json::object()).contains(bone.name);
        });
        if (named) data->slots_.push_back({.name = bone.name, .boneIndex = data->FindBoneIndex(bone.name)});
      }
    }
    for (const auto& skin : skins) {
      SkeletonSkinData skinData;
      skinData.regions.resize(data->slots_.size());
      if (skin.is_string()) {
        skinData.name = skin.get<std::string>();
      } else {
        skinData.name = skin.at("name").get<std::string>();
        const nlohmann::json attachments = skin.value("attachments", nlohmann::json::object());
        for (const auto& [slotName, entry] : attachments.items()) {
          const int slot = data->FindSlotIndex(slotName);
          if (slot < 0) throw std::runtime_error("skin " + skinData.name + " names an unknown slot " + slotName);
          auto& regions = skinData.regions[static_cast<std::size_t>(slot)];
          if (entry.is_array())
            for (const auto& region : entry) regions.push_back(ReadRegion(region));
          else
            regions.push_back(ReadRegion(entry));
          const std::string& rest = data->slots_[static_cast<std::size_t>(slot)].attachment;
          skinData.attachments.emplace(slotName, rest.empty() && !regions.empty() ? regions.front().name : rest);
        }
      }
      data->skins_.push_back(skinData.name);
      data->skin_data_.push_back(std::move(skinData));
    }
    if (data->skins_.empty()) {
      data->skins_.push_back("default");
      data->skin_data_.push_back({.name = "default", .regions = std::vector<std::vector<SkeletonRegionData>>(
                                                         data->slots_.size())});
    }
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
      const nlohmann::json boneTimelines = entry.value("bones", nlohmann::json::object());
      for (const auto& [boneName, timelines] : boneTimelines.items()) {
        SkeletonBoneTimeline timeline;
        timeline.bone = requireBone(boneName, "animation " + animationName);
        timeline.rotate = ReadKeys<float>(timelines.value("rotate", nlohmann::json::array()),
                                          [](const nlohmann::json& key) { return key.value("value", 0.0f); });
        timeline.translate = ReadKeys<Vector2>(timelines.value("translate", nlohmann::json::array()),
                                               [](const nlohmann::json& key) { return ReadVector(key, "x", "y", 0.0f); });
        timeline.scale = ReadKeys<Vector2>(timelines.value("scale", nlohmann::json::array()),
                                           [](const nlohmann::json& key) { return ReadVector(key, "x", "y", 1.0f); });
        animation.bones.push_back(std::move(timeline));
      }
      const nlohmann::json slotTimelines = entry.value("slots", nlohmann::json::object());
      for (const auto& [slotName, timelines] : slotTimelines.items()) {
        SkeletonSlotTimeline timeline;
        timeline.slot = data->FindSlotIndex(slotName);
        if (timeline.slot < 0)
          throw std::runtime_error("animation " + animationName + " names an unknown slot " + slotName);
        for (const auto& key : timelines.value("attachment", nlohmann::json::array())) {
          const nlohmann::json& named = key.contains("name") ? key["name"] : nlohmann::json();
          timeline.attachment.push_back({key.value("time", 0.0f), named.is_null() ? std::string() : named.get<std::string>()});
        }
        std::stable_sort(timeline.attachment.begin(), timeline.attachment.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
        timeline.color = ReadKeys<Color>(timelines.value("color", nlohmann::json::array()),
                                         [](const nlohmann::json& key) { return key.at("color").get<Color>(); });
        animation.slots.push_back(std::move(timeline));
      }
      // Parents come first, so one pass in data order reaches every bone below a keyed one.
      const std::size_t boneCount = data->bones_.size();
      animation.moves.assign(boneCount, 0);
      for (const auto& timeline : animation.bones) animation.moves[static_cast<std::size_t>(timeline.bone)] = 1;
      for (std::size_t i = 0; i < boneCount; ++i) {
        const int parent = data->bones_[i].parentIndex;
        if (parent >= 0 && animation.moves[static_cast<std::size_t>(parent)]) animation.moves[i] = 1;
        if (animation.moves[i]) animation.moved.push_back(static_cast<int>(i));
      }
      data->animations_.push_back(std::move(animation));
    }
    for (const auto& variant : json.value("variants", nlohmann::json::array()))
      data->variants_.push_back(variant.get<std::string>());
    data->default_mix_ = json.value("defaultMix", 0.0f);
    for (const auto& mix : json.value("mixes", nlohmann::json::array()))
      data->mixes_.push_back(
          {mix.at("from").get<std::string>(), mix.at("to").get<std::string>(), mix.at("duration").get<float>()});
    if (!(data->default_mix_ >= 0.0f) ||
        std::any_of(data->mixes_.begin(), data->mixes_.end(), [](const Mix& mix) { return !(mix.duration >= 0.0f); }))
      throw std::runtime_error("negative mix duration");
  } catch (const nlohmann::json::exception& error) {
    throw std::runtime_error("skeleton " + data->name_ + ": " + error.what());
  } catch (const std::exception& error) {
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

int SkeletonData::FindSlotIndex(std::string_view name) const {
  for (std::size_t i = 0; i < slots_.size(); ++i)
    if (slots_[i].name == name) return static_cast<int>(i);
  return -1;
}

float SkeletonData::GetMix(std::string_view from, std::string_view to) const {
  for (const auto& mix : mixes_)
    if (mix.from == from && mix.to == to) return mix.duration;
  return default_mix_;
}

float BoneWorld::Rotation() const noexcept { return std::atan2(c, a) / kRadians; }

namespace {

// fmod of a positive time by a positive duration, with the exact answer fmod gives, for fewer than
// 2^29 whole cycles: a looping tank re-samples every step, and the call cost more than all the rest.
// Both are floats, so a true quotient that is not whole lies at least 2^-24 from every whole number,
// farther than double division can round it: its whole part is the true one. The cycles times the
// duration (at most 53 bits) and the remainder (a float) are then exact in double.
float WrapTime(float time, float duration) {
  const double t = time, d = duration;
  if (!(t > 0.0 && t < d * 0x1p29)) return std::fmod(time, duration);
  const double cycles = static_cast<double>(static_cast<std::int64_t>(t / d));
  return static_cast<float>(t - cycles * d);
}

}  // namespace

float TrackEntry::GetAnimationTime() const {
  const float duration = animation->duration;
  if (duration <= 0.0f) return 0.0f;
  if (!loop) return std::min(trackTime, duration);
  // fmod leaves a time inside the first cycle as it is: only a later one needs wrapping.
  return std::fabs(trackTime) < duration ? trackTime : WrapTime(trackTime, duration);
}

void SkeletonAnimation::Describe(ComponentType<SkeletonAnimation>& type) {
  type.Field("skeletonData", &SkeletonAnimation::data_name_)
      .Field("skin", &SkeletonAnimation::skin_)
      .Field("animationName", &SkeletonAnimation::start_animation_)
      .Field("loop", &SkeletonAnimation::start_loop_)
      .Field("timeScale", &SkeletonAnimation::time_scale_)
      .Field("attachmentVariant", &SkeletonAnimation::variant_);
}

void SkeletonAnimation::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  data_ = std::move(data);
  // The held animations' timelines index the old data's bones and slots.
  held_keys_ = held_keys_from_ = {};
  ReplaceEntry();
  has_track_ = false;
  mixing_ = false;
  if (data_ && !data_->HasSkin(skin_)) {
    // A named skin the data lacks is a content fault: say so rather than quietly swap it.
    if (!skin_.empty())
      LogError("Skeleton " + data_->GetName() + " has no skin " + skin_ + "; drawing " + data_->GetSkins().front());
    skin_ = data_->GetSkins().front();
  }
  ResetPose();
  ResetSlots();
}

std::uint64_t SkeletonAnimation::NextPoseStamp() noexcept {
  static std::uint64_t last = 0;
  return ++last;
}

void SkeletonAnimation::MarkPoseChanged() noexcept {
  pose_dirty_ = true;
  time_moved_only_ = false;
  pose_stamp_.value = NextPoseStamp();
}

void SkeletonAnimation::MarkTimeMoved() noexcept {
  // A pose already to be made again for another reason stays to be made whole, and so does one whose
  // buffers hold more than the entry's own keys (a blend, another animation, a new data).
  time_moved_only_ = !pose_dirty_ && data_ && track_.animation->moves.size() == data_->GetBones().size() &&
                     !held_keys_.any && held_keys_.animation == track_.animation;
  pose_dirty_ = true;
  pose_stamp_.value = NextPoseStamp();
}

// Inline in the aims, its one caller: nearly every facing of a moving tank turns its gun.
[[gnu::always_inline]] inline void SkeletonAnimation::MarkBoneChanged(int index) noexcept {
  const std::uint64_t stamp = NextPoseStamp();
  // A bone changed while the pose waits to be made: it is made whole.
  if (pose_dirty_) time_moved_only_ = false;
  if (!pose_dirty_ && data_) {
    // Read once: the marks are chars, and a store to one would make every address be read again.
    const SkeletonBoneData* bones = data_->GetBones().data();
    const std::size_t count = data_->GetBones().size();
    char* stale = bones_stale_.data();
    std::uint64_t* stamps = bone_stamps_.data();
    const auto from = static_cast<std::size_t>(index);
    stale[from] = 1;
    stamps[from] = stamp;
    // Parents come first: a bone whose parent is stale is a descendant, or stale already.
    for (std::size_t i = from + 1; i < count; ++i)
      if (bones[i].parentIndex >= 0 && stale[static_cast<std::size_t>(bones[i].parentIndex)]) {
        stale[i] = 1;
        stamps[i] = stamp;
      }
  }
  pose_stamp_.value = stamp;
}

void SkeletonAnimation::ReplaceEntry() {
  ++generation_;
  on_entry_complete_.clear();
  MarkPoseChanged();
}

void SkeletonAnimation::ResetSlots() {
  ++skin_generation_;
  MarkPoseChanged();
  slots_.clear();
  if (!data_) return;
  const SkeletonSkinData* skin = data_->FindSkin(skin_);
  const auto& slots = data_->GetSlots();
  slots_.resize(slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const auto& regions = skin->regions[i];
    const std::string& rest = slots[i].attachment;
    SlotState& state = slots_[i];
    if (rest.empty()) {
      state.rest = regions.empty() ? nullptr : &regions.front();
      continue;
    }
    const auto found = std::find_if(regions.begin(), regions.end(), [&](const auto& r) { return r.name == rest; });
    if (found != regions.end())
      state.rest = &*found;
    else
      state.missing = &rest;
  }
}

TrackEntry& SkeletonAnimation::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
  if (trackIndex != 0) throw SkeletalAnimationError("Only track 0 is available");
  if (!data_) throw SkeletalAnimationError("Skeleton has no data");
  const SkeletonAnimationData* animation = data_->FindAnimation(animationName);
  if (animation == nullptr)
    throw SkeletalAnimationError("Animation not found: " + std::string(animationName) + " in " + data_->GetName());
  ReplaceEntry();
  float mix = 0.0f;
  if (has_track_) {
    mix = data_->GetMix(track_.animation->name, animationName);
    if (mix > 0.0f) mixing_from_ = track_;
  }
  mixing_ = mix > 0.0f;
  track_ = TrackEntry{.trackIndex = 0, .animation = animation, .loop = loop, .id = next_entry_id_++, .mixDuration = mix};
  has_track_ = true;
  cycle_time_ = 0.0f;
  fresh_cycle_ = true;
  return track_;
}

void SkeletonAnimation::ClearTrack(int trackIndex) {
  if (trackIndex != 0) return;
  ReplaceEntry();
  has_track_ = false;
  mixing_ = false;
}

const TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) const {
  return trackIndex == 0 && has_track_ ? &track_ : nullptr;
}

TrackEntry* SkeletonAnimation::GetCurrent(int trackIndex) { return trackIndex == 0 && has_track_ ? &track_ : nullptr; }

const TrackEntry* SkeletonAnimation::GetMixingFrom(int trackIndex) const {
  return trackIndex == 0 && has_track_ && mixing_ ? &mixing_from_ : nullptr;
}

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
  MarkPoseChanged();
  // A handler that moves the time stops the step that called it.
  ++generation_;
}

void SkeletonAnimation::SetSkin(std::string_view skin) {
  if (!data_ || !data_->HasSkin(skin)) throw SkeletalAnimationError("Skin not found: " + std::string(skin));
  skin_ = std::string(skin);
  ResetSlots();
}

std::string SkeletonAnimation::GetSkinAttachment(std::string_view slot) const {
  const SkeletonSkinData* skin = data_ ? data_->FindSkin(skin_) : nullptr;
  if (skin == nullptr) return {};
  const auto found = skin->attachments.find(slot);
  return found == skin->attachments.end() ? std::string() : found->second;
}

void SkeletonAnimation::SetAttachmentVariant(std::string variant) {
  variant_ = std::move(variant);
  ++skin_generation_;
}

const std::string& SkeletonAnimation::GetResolvedVariant() const {
  if (!variant_.empty() || !data_ || data_->GetVariants().empty()) return variant_;
  return data_->GetVariants().front();
}

int SkeletonAnimation::RequireSlot(std::string_view name) const {
  const int index = data_ ? data_->FindSlotIndex(name) : -1;
  if (index < 0) throw SkeletalAnimationError("Slot not found: " + std::string(name));
  return index;
}

void SkeletonAnimation::SetSlotVisible(std::string_view slot, bool visible) {
  slots_[static_cast<std::size_t>(RequireSlot(slot))].visible = visible;
  MarkPoseChanged();
}

void SkeletonAnimation::SetSlotTint(std::string_view slot, Color tint) {
  slots_[static_cast<std::size_t>(RequireSlot(slot))].tint = tint;
  MarkPoseChanged();
}

const std::vector<SlotPose>& SkeletonAnimation::GetSlotPoses() const {
  EnsureSlots();
  return slot_poses_;
}

std::string SkeletonAnimation::GetSlotAttachment(std::string_view slot) const {
  const int index = data_ ? data_->FindSlotIndex(slot) : -1;
  if (index < 0) return {};
  const SlotPose& pose = GetSlotPoses()[static_cast<std::size_t>(index)];
  if (pose.missing != nullptr) return *pose.missing;
  return pose.region != nullptr ? pose.region->name : std::string();
}

const SkeletonBoneData* SkeletonAnimation::FindBone(std::string_view name) const {
  return data_ ? data_->FindBone(name) : nullptr;
}

namespace {

template <class T>
T Mix(const T& a, const T& b, float t) {
  return a + (b - a) * t;
}
template <>
Color Mix(const Color& a, const Color& b, float t) {
  return Lerp(a, b, t);
}

template <class T>
T Evaluate(const std::vector<SkeletonKey<T>>& keys, float time) {
  if (time <= keys.front().time) return keys.front().value;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    if (time >= keys[i].time) continue;
    const auto& before = keys[i - 1];
    if (before.stepped) return before.value;
    const float span = keys[i].time - before.time;
    return Mix(before.value, keys[i].value, span > 0.0f ? (time - before.time) / span : 1.0f);
  }
  return keys.back().value;
}

}  // namespace

void SkeletonAnimation::ClearKeys(HeldKeys& held, std::vector<float>& rotate, std::vector<Vector2>& translate,
                                  std::vector<Vector2>& scale, std::vector<Color>& colors) {
  if (held.any) {
    std::fill(rotate.begin(), rotate.end(), 0.0f);
    std::fill(translate.begin(), translate.end(), Vector2());
    std::fill(scale.begin(), scale.end(), Vector2(1.0f, 1.0f));
    std::fill(colors.begin(), colors.end(), Color::White());
  } else if (held.animation != nullptr) {
    for (const auto& timeline : held.animation->bones) {
      const auto bone = static_cast<std::size_t>(timeline.bone);
      if (!timeline.rotate.empty()) rotate[bone] = 0.0f;
      if (!timeline.translate.empty()) translate[bone] = Vector2();
      if (!timeline.scale.empty()) scale[bone] = Vector2(1.0f, 1.0f);
    }
    for (const auto& timeline : held.animation->slots)
      if (!timeline.color.empty()) colors[static_cast<std::size_t>(timeline.slot)] = Color::White();
  }
  held = {nullptr, false};
}

void SkeletonAnimation::Sample(const TrackEntry& entry, HeldKeys& held, std::vector<float>& rotate,
                               std::vector<Vector2>& translate, std::vector<Vector2>& scale,
                               std::vector<Color>& colors) const {
  // The same animation again writes every entry the last sampling wrote: nothing is cleared first.
  if (held.any || held.animation != entry.animation) ClearKeys(held, rotate, translate, scale, colors);
  held = {entry.animation, false};
  const float time = entry.GetAnimationTime();
  for (const auto& timeline : entry.animation->bones) {
    const auto bone = static_cast<std::size_t>(timeline.bone);
    if (!timeline.rotate.empty()) rotate[bone] = Evaluate(timeline.rotate, time);
    if (!timeline.translate.empty()) translate[bone] = Evaluate(timeline.translate, time);
    if (!timeline.scale.empty()) scale[bone] = Evaluate(timeline.scale, time);
  }
  for (const auto& timeline : entry.animation->slots)
    if (!timeline.color.empty()) colors[static_cast<std::size_t>(timeline.slot)] = Evaluate(timeline.color, time);
}

void SkeletonAnimation::EnsureSampled() const {
  if (!pose_dirty_) return;
  pose_dirty_ = false;
  slots_stale_ = false;
  if (!data_) {
    worlds_.clear();
    slot_poses_.clear();
    bones_stale_.clear();
    bone_stamps_.clear();
    return;
  }
  const auto& bones = data_->GetBones();
  const auto& slots = data_->GetSlots();
  const std::size_t boneCount = bones.size(), slotCount = slots.size();
  // The keyed buffers are only ever sized here, each group together (the bones', the slots'), so one
  // of each group stands for the rest: a re-sampling of the same data sizes nothing.
  if (rotate_.size() != boneCount || worlds_.size() != boneCount || slot_colors_.size() != slotCount ||
      slot_poses_.size() != slotCount) {
    for (auto* buffer : {&rotate_, &rotate_from_}) buffer->resize(boneCount);
    for (auto* buffer : {&translate_, &translate_from_, &scale_, &scale_from_}) buffer->resize(boneCount);
    for (auto* buffer : {&slot_colors_, &slot_colors_from_}) buffer->resize(slotCount);
    worlds_.resize(boneCount);
    bone_turns_.resize(boneCount);
    slot_poses_.resize(slotCount);
    // Sized and cleared with worlds_ alone, so they are of its size whenever it is.
    bones_stale_.resize(boneCount);
    bone_stamps_.resize(boneCount);
    held_keys_ = held_keys_from_ = {};
  }

  // Only the time of the entry the buffers already hold moved, with no blend then or now: the
  // sampling writes the entries that entry keys, and every other bone stands as it was posed.
  const bool keyedOnly = time_moved_only_ && has_track_ && !held_keys_.any && held_keys_.animation == track_.animation &&
                         !(mixing_ && track_.mixDuration > 0.0f) && track_.animation->moves.size() == boneCount;
  time_moved_only_ = false;
  if (has_track_) {
    Sample(track_, held_keys_, rotate_, translate_, scale_, slot_colors_);
  } else {
    ClearKeys(held_keys_, rotate_, translate_, scale_, slot_colors_);
  }
  if (has_track_ && mixing_ && track_.mixDuration > 0.0f) {
    // The old entry's pose fades into the new one's.
    Sample(mixing_from_, held_keys_from_, rotate_from_, translate_from_, scale_from_, slot_colors_from_);
    const float t = std::clamp(track_.mixTime / track_.mixDuration, 0.0f, 1.0f);
    for (std::size_t i = 0; i < boneCount; ++i) {
      rotate_[i] = Mix(rotate_from_[i], rotate_[i], t);
      translate_[i] = Mix(translate_from_[i], translate_[i], t);
      scale_[i] = Mix(scale_from_[i], scale_[i], t);
    }
    for (std::size_t i = 0; i < slotCount; ++i) slot_colors_[i] = Lerp(slot_colors_from_[i], slot_colors_[i], t);
    held_keys_.any = true;
  }

  slots_stale_ = true;
  if (keyedOnly) {
    // The bones the step can move take its stamp and are posed again; the rest keep their stamps
    // and worlds.
    const std::uint64_t stamp = pose_stamp_.value;
    char* stale = bones_stale_.data();
    std::uint64_t* stamps = bone_stamps_.data();
    for (const int bone : track_.animation->moved) {
      stale[static_cast<std::size_t>(bone)] = 1;
      stamps[static_cast<std::size_t>(bone)] = stamp;
    }
    return;
  }
  std::fill_n(bones_stale_.data(), boneCount, char{1});
  sampled_stamp_ = pose_stamp_.value;
}

void SkeletonAnimation::EnsureSlots() const {
  EnsureSampled();
  if (!slots_stale_) return;
  slots_stale_ = false;
  const auto& slots = data_->GetSlots();
  const std::size_t slotCount = slots.size();
  const SkeletonSkinData* skin = data_->FindSkin(skin_);
  for (std::size_t i = 0; i < slotCount; ++i) {
    const SlotState& state = slots_[i];
    SlotPose& pose = slot_poses_[i];
    pose.region = state.rest;
    pose.missing = state.missing;
    pose.visible = state.visible;
    pose.color = slots[i].color * slot_colors_[i] * state.tint;
  }
  // Keyed attachments of the entry playing (the one mixing out no longer switches them).
  if (has_track_ && skin != nullptr) {
    const float time = track_.GetAnimationTime();
    for (const auto& timeline : track_.animation->slots) {
      if (timeline.attachment.empty() || time < timeline.attachment.front().time) continue;
      const SkeletonAttachmentKey* key = &timeline.attachment.front();
      for (const auto& next : timeline.attachment)
        if (next.time <= time) key = &next;
      SlotPose& pose = slot_poses_[static_cast<std::size_t>(timeline.slot)];
      pose.region = nullptr;
      pose.missing = nullptr;
      if (key->name.empty()) continue;
      const auto& regions = skin->regions[static_cast<std::size_t>(timeline.slot)];
      const auto found =
          std::find_if(regions.begin(), regions.end(), [&](const auto& r) { return r.name == key->name; });
      if (found != regions.end())
        pose.region = &*found;
      else
        pose.missing = &key->name;
    }
  }
}

// Inline in its two callers: a facing poses several bones, and the call added much to each posing.
[[gnu::always_inline]] inline void SkeletonAnimation::PoseBone(std::size_t i) const {
  const auto& bones = data_->GetBones();
  {
    const SkeletonBoneData& bone = bones[i];
    float degrees = bone_rotations_[i] + rotate_[i];
    if (!std::isnan(aims_[i]))
      degrees = rotate_[i] + (bone.parentIndex < 0
                                  ? aims_[i]
                                  : AimedLocalAngle(worlds_[static_cast<std::size_t>(bone.parentIndex)], aims_[i]));
    // Most bones keep their angle from one posing to the next: the bone's own last turn is asked first.
    const float radians = degrees * kRadians;
    BoneTurn& own = bone_turns_[i];
    if (own.bits != std::bit_cast<std::uint32_t>(radians)) {
      const KeptTurn& turn = TurnOf(radians);
      own = {turn.bits, turn.cs, turn.sn};
    }
    const float cs = own.cs, sn = own.sn;
    const float sx = bone.scale.x * scale_[i].x, sy = bone.scale.y * scale_[i].y;
    const Vector2 position = bone.position + translate_[i];
    BoneWorld local{cs * sx, -sn * sy, sn * sx, cs * sy, position.x, position.y};
    if (bone.parentIndex < 0) {
      worlds_[i] = local;
      return;
    }
    const BoneWorld& p = worlds_[static_cast<std::size_t>(bone.parentIndex)];
    const Vector2 origin = p.Apply(position);
    worlds_[i] = {p.a * local.a + p.b * local.c, p.a * local.b + p.b * local.d, p.c * local.a + p.d * local.c,
                  p.c * local.b + p.d * local.d, origin.x, origin.y};
  }
}

void SkeletonAnimation::EnsureBones() const {
  EnsureSampled();
  // In order, so each parent is posed before its children.
  for (std::size_t i = 0; i < bones_stale_.size(); ++i)
    if (bones_stale_[i]) {
      PoseBone(i);
      bones_stale_[i] = 0;
    }
}

void SkeletonAnimation::PoseChain(std::size_t index) const {
  EnsureSampled();
  if (bones_stale_[index]) PoseStaleChain(index);
}

void SkeletonAnimation::PoseStaleChain(std::size_t index) const {
  // A clean bone has no stale bone above it, so the walk up stops at the first clean parent.
  const int parent = data_->GetBones()[index].parentIndex;
  if (parent >= 0 && bones_stale_[static_cast<std::size_t>(parent)]) PoseStaleChain(static_cast<std::size_t>(parent));
  PoseBone(index);
  bones_stale_[index] = 0;
}

float SkeletonAnimation::WorkOutLocalAngle(const BoneWorld& parent, float degrees) const {
  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  local_angle_ = {bits(parent.a), bits(parent.b), bits(parent.c), bits(parent.d), bits(degrees),
                  LocalAngle(parent, degrees), true};
  return local_angle_.local;
}

const std::vector<BoneWorld>& SkeletonAnimation::GetBoneWorlds() const {
  EnsureBones();
  return worlds_;
}

int SkeletonAnimation::RequireBone(std::string_view name) const {
  const int index = data_ ? data_->FindBoneIndex(name) : -1;
  if (index < 0) throw SkeletalAnimationError("Bone not found: " + std::string(name));
  return index;
}

int SkeletonAnimation::GetBoneIndex(std::string_view name) const { return data_ ? data_->FindBoneIndex(name) : -1; }

// An index outside the data's bones answers as an unknown name.
bool SkeletonAnimation::IsBone(int index) const noexcept {
  return data_ && index >= 0 && static_cast<std::size_t>(index) < data_->GetBones().size();
}

std::optional<Vector3> SkeletonAnimation::GetBoneWorldPosition(std::string_view name) const {
  return GetBoneWorldPosition(GetBoneIndex(name));
}

std::optional<Vector3> SkeletonAnimation::GetBoneWorldPosition(int index) const {
  if (!IsBone(index) || TryGetGameObject() == nullptr) return std::nullopt;
  const BoneWorld& world = EnsureBone(static_cast<std::size_t>(index));
  return GetTransform().TransformPoint(Vector3(world.x, world.y, 0.0f));
}

std::optional<float> SkeletonAnimation::GetBoneRotation(std::string_view name) const {
  const int index = data_ ? data_->FindBoneIndex(name) : -1;
  if (index < 0) return std::nullopt;
  return bone_rotations_[static_cast<std::size_t>(index)];
}

void SkeletonAnimation::SetBoneRotation(std::string_view name, float degrees) {
  const auto index = static_cast<std::size_t>(RequireBone(name));
  bone_rotations_[index] = degrees;
  aims_[index] = std::numeric_limits<float>::quiet_NaN();
  MarkPoseChanged();
}

// Inline in the aims: every facing aims the gun, and the call cost nearly as much as finding a held aim.
[[gnu::always_inline]] inline void SkeletonAnimation::AimBone(int index, float skeletonDegrees) {
  const int parent = data_->GetBones()[static_cast<std::size_t>(index)].parentIndex;
  const float local =
      parent < 0 ? skeletonDegrees : AimedLocalAngle(EnsureBone(static_cast<std::size_t>(parent)), skeletonDegrees);
  const float wrapped = WrapDegrees(local);
  float& rotation = bone_rotations_[static_cast<std::size_t>(index)];
  float& aim = aims_[static_cast<std::size_t>(index)];
  // The same aim again (a resting tank re-aimed every frame) leaves the pose as it is.
  if (std::bit_cast<std::uint32_t>(rotation) == std::bit_cast<std::uint32_t>(wrapped) &&
      std::bit_cast<std::uint32_t>(aim) == std::bit_cast<std::uint32_t>(skeletonDegrees))
    return;
  rotation = wrapped;
  aim = skeletonDegrees;
  MarkBoneChanged(index);
}

void SkeletonAnimation::SetBoneWorldDirection(std::string_view name, Vector2 direction) {
  SetBoneWorldDirection(RequireBone(name), direction);
}

void SkeletonAnimation::SetBoneWorldDirection(int index, Vector2 direction) {
  if (!IsBone(index)) throw SkeletalAnimationError("Bone not found: #" + std::to_string(index));
  if (direction.SqrMagnitude() <= 0.0f) return;
  const bool placed = TryGetGameObject() != nullptr;
  const std::uint64_t chain = placed ? GetTransform().ChainStamp() : 0;
  // The same aim at the same bone while neither the pose nor the object moved would come out as it
  // did: the bone already holds it.
  const WorldAim asked{index, std::bit_cast<std::uint64_t>(direction), chain, pose_stamp_.value};
  if (last_world_aim_ == asked) return;
  Vector2 local = direction;
  if (placed) {
    const Vector3 inverse = GetTransform().InverseTransformVector(Vector3(direction.x, direction.y, 0.0f));
    local = {inverse.x, inverse.y};
  }
  if (local.SqrMagnitude() <= 0.0f) return;
  const std::uint64_t localBits = std::bit_cast<std::uint64_t>(local);
  if (!aim_angle_.valid || aim_angle_.local != localBits)
    aim_angle_ = {localBits, std::atan2(local.y, local.x) / kRadians, true};
  AimBone(index, aim_angle_.degrees);
  last_world_aim_ = WorldAim{index, asked.direction, chain, pose_stamp_.value};
}

std::optional<Vector2> SkeletonAnimation::GetBoneRight(std::string_view name) const {
  const int index = data_ ? data_->FindBoneIndex(name) : -1;
  if (index < 0) return std::nullopt;
  const float objectRotation = TryGetGameObject() != nullptr ? GetTransform().GetRotation() : 0.0f;
  return Axis(objectRotation + EnsureBone(static_cast<std::size_t>(index)).Rotation());
}

void SkeletonAnimation::SetBoneRight(std::string_view name, Vector2 direction) {
  const int index = RequireBone(name);
  if (direction.SqrMagnitude() <= 0.0f) return;
  const float objectRotation = TryGetGameObject() != nullptr ? GetTransform().GetRotation() : 0.0f;
  AimBone(index, std::atan2(direction.y, direction.x) / kRadians - objectRotation);
}

std::optional<Vector2> SkeletonAnimation::GetBoneWorldDirection(std::string_view name) const {
  return GetBoneWorldDirection(GetBoneIndex(name));
}

namespace {

// The bone's x axis as drawn, through the object's transform (unit length, zero when flattened away).
Vector2 DrawnAxis(const BoneWorld& bone, const Transform& transform) {
  const Vector2 axis = Vector2(bone.a, bone.c);
  const Vector3 drawn = transform.TransformVector(Vector3(axis.x, axis.y, 0.0f));
  const Vector2 flat(drawn.x, drawn.y);
  const float length = flat.Magnitude();
  if (length <= 0.0f) return Vector2();
  return flat / length;
}

}  // namespace

std::optional<Vector2> SkeletonAnimation::GetBoneWorldDirection(int index) const {
  if (!IsBone(index) || TryGetGameObject() == nullptr) return std::nullopt;
  return DrawnAxis(EnsureBone(static_cast<std::size_t>(index)), GetTransform());
}

std::optional<SkeletonAnimation::BoneWorldPose> SkeletonAnimation::GetBoneWorldPose(int index) const {
  if (!IsBone(index) || TryGetGameObject() == nullptr) return std::nullopt;
  const BoneWorld& world = EnsureBone(static_cast<std::size_t>(index));
  const Transform& transform = GetTransform();
  return BoneWorldPose{transform.TransformPoint(Vector3(world.x, world.y, 0.0f)), DrawnAxis(world, transform)};
}

void SkeletonAnimation::ResetPose() {
  bone_rotations_.clear();
  aims_.clear();
  MarkPoseChanged();
  if (!data_) return;
  for (const auto& bone : data_->GetBones()) bone_rotations_.push_back(bone.rotation);
  aims_.assign(bone_rotations_.size(), std::numeric_limits<float>::quiet_NaN());
}

void SkeletonAnimation::SetToSetupPose() {
  ResetPose();
  ResetSlots();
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

namespace {

bool Crossed(const SkeletonEventData& event, float from, float to, bool includeFrom) noexcept {
  return (includeFrom ? event.time >= from : event.time > from) && event.time <= to;
}

}  // namespace

// Inline in the step, its one caller: most steps cross no event, and the call cost more than the look.
[[gnu::always_inline]] inline bool SkeletonAnimation::FireEvents(float from, float to, bool includeFrom) {
  // Most steps cross no event: only one that does calls out to raise them.
  const auto& events = track_.animation->events;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (Crossed(events[i], from, to, includeFrom)) return RaiseEvents(i, from, to, includeFrom);
  return true;
}

bool SkeletonAnimation::RaiseEvents(std::size_t first, float from, float to, bool includeFrom) {
  const std::uint64_t generation = generation_;
  // Taken before any handler runs: every handler of the step is shown the entry as the step found it.
  const TrackEntry entry = track_;
  const auto& events = entry.animation->events;
  for (std::size_t i = first; i < events.size(); ++i) {
    const SkeletonEventData& event = events[i];
    if (!Crossed(event, from, to, includeFrom)) continue;
    thread_local std::vector<std::pair<int, EventHandler>> spare;  // as in FireComplete
    std::vector<std::pair<int, EventHandler>> handlers = std::move(spare);
    handlers.assign(on_event_.begin(), on_event_.end());
    for (const auto& handler : handlers) {
      try {
        handler.second(entry, event);
      } catch (...) {
        LogCurrentException("skeleton event handler");
      }
    }
    handlers.clear();
    if (handlers.capacity() > spare.capacity()) spare = std::move(handlers);
    if (generation != generation_) return false;
  }
  return true;
}

bool SkeletonAnimation::FireComplete() {
  const std::uint64_t generation = generation_;
  ++track_.completedLoops;
  const TrackEntry entry = track_;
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
  // A copy, as a handler may add or remove handlers; its buffer is kept for the next loop.
  thread_local std::vector<std::pair<int, CompleteHandler>> spare;
  std::vector<std::pair<int, CompleteHandler>> handlers = std::move(spare);
  handlers.assign(on_complete_.begin(), on_complete_.end());
  for (const auto& handler : handlers) {
    try {
      handler.second(entry);
    } catch (...) {
      LogCurrentException("skeleton complete handler");
    }
  }
  handlers.clear();
  if (handlers.capacity() > spare.capacity()) spare = std::move(handlers);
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
  if (!has_track_) return;
  // Time moves the pose only through keyed timelines or a blend in progress: a tank idling on an
  // unkeyed animation keeps its pose from frame to frame, and so does one resting at the end of a
  // single entry (its keys are read at the duration however far the time runs on) or stepped by
  // no time at all.
  const SkeletonAnimationData& animation = *track_.animation;
  const float duration = animation.duration;
  // Whether the time is held is asked only of a keyed entry without a blend: most skeletons idle on
  // an unkeyed one.
  if (mixing_) {
    MarkPoseChanged();
  } else if (!animation.bones.empty() || !animation.slots.empty()) {
    const bool timeHeld = duration <= 0.0f || !(seconds * track_.timeScale > 0.0f) ||
                          (!track_.loop && track_.trackTime >= duration);
    if (!timeHeld) MarkTimeMoved();
  }
  if (mixing_) {
    // The old entry runs on under the new one until the blend is done; it fires nothing.
    mixing_from_.trackTime += std::max(seconds * mixing_from_.timeScale, 0.0f);
    track_.mixTime += std::max(seconds * track_.timeScale, 0.0f);
    if (track_.mixTime >= track_.mixDuration) mixing_ = false;
  }
  seconds *= track_.timeScale;
  if (!(seconds >= 0.0f)) return;
  if (!track_.loop && track_.IsComplete()) {
    track_.trackTime += seconds;
    return;
  }
  track_.trackTime += seconds;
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
    if (!track_.loop || duration <= 0.0f) {
      cycle_time_ = duration;
      return;
    }
    remaining = end - duration;
    cycle_time_ = 0.0f;
    fresh_cycle_ = true;
  }
}

void RegisterAnimComponents() {
  ComponentRegistry::Register<SkeletonAnimation>("SkeletonAnimation");
  ComponentRegistry::Register<SkeletonRenderer>("SkeletonRenderer");
  RegisterAnimationEventTimeline();
  RegisterSkeletonAnimatorComponents();
}

}  // namespace quillmoor::engine
