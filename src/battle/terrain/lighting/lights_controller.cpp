/*
 * Turns registered lights and distortions into shader values: Advance drops finished items, steps
 * at most ten of each kind, packs them into a flat float array and answers whether anything
 * differs. Write then copies that state into a block; it computes nothing new, so it must follow
 * Advance, and one Advance can serve many blocks. Removal is deferred: an item's OnRemove callback
 * only queues its pointer, and the next Advance takes the item out before stepping the rest.
 */
#include "battle/terrain/lighting/lights_controller.h"

#include <algorithm>
#include <cmath>

#include "battle/terrain/color_scheme.h"
#include "engine/core/same_bits.h"

namespace quillmoor::terrain {
namespace {

engine::Vector3 Normalized(engine::Vector3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  // The negated test also catches a NaN length and gives the zero vector; (0, 3, 4) has length 5
  // and gives (0, 0.6, 0.8).
  if (!(length > 0.0f)) return {};
  return {v.x / length, v.y / length, v.z / length};
}

engine::Vector4 ToVector4(engine::Vector3 v) { return {v.x, v.y, v.z, 0.0f}; }

// Property ids by name, looked up once: the blocks are written every frame.
struct LightIds {
  int count = engine::Shader::PropertyToId(LightsController::LightsCountProperty);
  int lights = engine::Shader::PropertyToId(LightsController::LightsProperty);
  int exposure = engine::Shader::PropertyToId(LightsController::ExposureProperty);
  int globalColor = engine::Shader::PropertyToId(LightsController::GlobalLightColorProperty);
  int globalVector = engine::Shader::PropertyToId(LightsController::GlobalLightVectorProperty);
};
const LightIds& Ids() {
  static const LightIds ids;
  return ids;
}
struct DistortionIds {
  int count = engine::Shader::PropertyToId(DistortionsController::DistortionsCountProperty);
  int distortions = engine::Shader::PropertyToId(DistortionsController::DistortionsProperty);
};
const DistortionIds& DistortionPropertyIds() {
  static const DistortionIds ids;
  return ids;
}

using engine::SameBits;

// Stores `value` unless the slot already holds its bits; answers whether it wrote. Compared as it
// goes, so a frame needs no copy of the whole data to tell whether anything changed.
bool Put(float& slot, float value) noexcept {
  if (SameBits(slot, value)) return false;
  slot = value;
  return true;
}

// The exposure a channel settles at for a summed light of `sum`.
float ExposureTarget(float sum) { return 0.5f - 0.5f / std::log10(std::max(0.0f, sum) / 2.0f + 10.0f); }

// Serves both controllers, with `member` naming the handle in their Entry. Queued pointers may
// belong to destroyed objects, so they are only compared; calls go through the handle's pointer.
template <class Entry, class T>
void DropFrom(std::vector<Entry>& entries, std::vector<const T*>& toRemove, engine::Handle<T> Entry::*member) {
  std::erase_if(entries, [&](const Entry& entry) {
    T* item = (entry.*member).Get();
    if (item == nullptr) return true;  // destroyed with its object
    if (std::find(toRemove.begin(), toRemove.end(), item) == toRemove.end()) return false;
    // Unsubscribes while the token is still known; otherwise the item could go on queuing itself
    // in a controller that no longer lists it.
    item->OnRemove.Remove(entry.token);
    return true;
  });
  toRemove.clear();
}

}  // namespace

void LightsController::Initialize(const ColorScheme& colorScheme) {
  Initialize(colorScheme.GlobalLightColor(), colorScheme.GlobalLightVector());
}

// Does not mark the global light as changed: a block gets it from WriteDefaults when its renderer
// is registered.
void LightsController::Initialize(engine::Color globalLightColor, engine::Vector3 globalLightVector) {
  global_color_ = globalLightColor;
  global_vector_ = Normalized(globalLightVector);
  data_.fill(0.0f);
}

void LightsController::Deinitialize() {
  // The callbacks capture this controller's address, so they must go before it does; the
  // destructor relies on this.
  for (auto& entry : lights_)
    if (TerrainLight* light = entry.light.Get()) light->OnRemove.Remove(entry.token);
  lights_.clear();
  to_remove_.clear();
}

void LightsController::AddLight(const std::shared_ptr<TerrainLight>& light) {
  if (!light) return;
  for (const auto& entry : lights_)
    if (entry.light.Get() == light.get()) return;
  // A light that queued itself and was then destroyed leaves its address here; a new light
  // allocated there would be dropped at the next Advance.
  std::erase(to_remove_, light.get());
  Entry entry;
  entry.light = light;
  // Only queues, so lights_ stays unchanged if the event is raised while Advance is walking it.
  entry.token = light->OnRemove.Add([this](TerrainLight& removed) { to_remove_.push_back(&removed); });
  lights_.push_back(entry);
}

void LightsController::SetGlobalLight(engine::Color color, engine::Vector3 vector) {
  global_color_ = color;
  global_vector_ = Normalized(vector);
  global_changed_ = true;
}

void LightsController::DropRemoved() { DropFrom(lights_, to_remove_, &Entry::light); }

void LightsController::UpdatePropertyBlocks(std::vector<engine::MaterialPropertyBlock*>& blocks, float deltaTime) {
  Advance(deltaTime);
  for (engine::MaterialPropertyBlock* block : blocks) Write(*block);
}

bool LightsController::Advance(float deltaTime) {
  DropRemoved();
  const int lastCount = count_;
  const engine::Vector3 lastExposure = exposure_;
  const int count = std::min(static_cast<int>(lights_.size()), MaxLightsCount);
  float sum[3] = {0.0f, 0.0f, 0.0f};
  bool dataChanged = false;
  for (int i = 0; i < count; ++i) {
    TerrainLight* light = lights_[static_cast<std::size_t>(i)].light.Get();
    if (light == nullptr) continue;  // went during this frame; dropped at the next
    light->CustomUpdate(deltaTime);
    const engine::Vector2 position = light->Position();
    const engine::Color color = light->Color();
    // Light 2 fills floats 12 to 17. When an earlier light goes, later ones move down a slot, and
    // Put reports whatever differs there.
    float* out = data_.data() + i * LightDataSize;
    // With |= each Put runs; || would stop storing values after the first change.
    dataChanged |= Put(out[0], position.x);
    dataChanged |= Put(out[1], position.y);
    // Squared only for the shader data; the exposure sums below use the plain range.
    dataChanged |= Put(out[2], light->range * light->range);
    dataChanged |= Put(out[3], color.r);
    dataChanged |= Put(out[4], color.g);
    dataChanged |= Put(out[5], color.b);
    sum[0] += light->range * color.r;
    sum[1] += light->range * color.g;
    sum[2] += light->range * color.b;
  }
  // A sum of 0 gives 0, and a sum of 180 gives 0.25 (180 / 2 + 10 = 100, whose log10 is 2). With
  // no lights the target is 0, so the exposure fades out gradually.
  const float target[3] = {count > 0 ? ExposureTarget(sum[0]) : 0.0f, count > 0 ? ExposureTarget(sum[1]) : 0.0f,
                           count > 0 ? ExposureTarget(sum[2]) : 0.0f};
  // From 0 toward 0.25, the first call gives 0.0125 and the second 0.024375. The step ignores
  // deltaTime, so it counts frames, not seconds.
  exposure_.x += (target[0] - exposure_.x) * ExposureStep;
  exposure_.y += (target[1] - exposure_.y) * ExposureStep;
  exposure_.z += (target[2] - exposure_.z) * ExposureStep;
  count_ = count;
  // Held for the Writes of this frame while the request itself is cleared, so one SetGlobalLight
  // is due for a single Advance.
  write_global_ = global_changed_ || dynamicallyUpdateGlobalLight;
  global_changed_ = false;
  // Bit for bit: the blocks hold bits, and a written -0 is not a written +0.
  return write_global_ || count != lastCount || dataChanged || !SameBits(exposure_, lastExposure);
}

void LightsController::Write(engine::MaterialPropertyBlock& block) const {
  const LightIds& ids = Ids();
  block.SetFloat(ids.count, static_cast<float>(count_));
  block.SetFloatArray(ids.lights, data_.data(), data_.size());
  block.SetVector(ids.exposure, ToVector4(exposure_));
  if (write_global_) {
    block.SetColor(ids.globalColor, global_color_);
    block.SetVector(ids.globalVector, ToVector4(global_vector_));
  }
}

// Unlike Write, includes the global light whether or not it is due, and shows no lights until a
// Write follows.
void LightsController::WriteDefaults(engine::MaterialPropertyBlock& block) const {
  static const std::array<float, LightsDataSize> zeros{};
  const LightIds& ids = Ids();
  block.SetFloat(ids.count, 0.0f);
  block.SetFloatArray(ids.lights, zeros.data(), zeros.size());
  block.SetVector(ids.exposure, ToVector4(exposure_));
  block.SetColor(ids.globalColor, global_color_);
  block.SetVector(ids.globalVector, ToVector4(global_vector_));
}

void DistortionsController::Initialize() { data_.fill(0.0f); }

void DistortionsController::Deinitialize() {
  for (auto& entry : distortions_)
    if (TerrainDistortion* distortion = entry.distortion.Get()) distortion->OnRemove.Remove(entry.token);
  distortions_.clear();
  to_remove_.clear();
}

void DistortionsController::AddDistortion(const std::shared_ptr<TerrainDistortion>& distortion) {
  if (!distortion) return;
  for (const auto& entry : distortions_)
    if (entry.distortion.Get() == distortion.get()) return;
  std::erase(to_remove_, distortion.get());
  Entry entry;
  entry.distortion = distortion;
  entry.token = distortion->OnRemove.Add([this](TerrainDistortion& removed) { to_remove_.push_back(&removed); });
  distortions_.push_back(entry);
}

void DistortionsController::DropRemoved() { DropFrom(distortions_, to_remove_, &Entry::distortion); }

void DistortionsController::UpdateMaterials(std::vector<engine::MaterialPropertyBlock*>& blocks, float deltaTime) {
  Advance(deltaTime);
  for (engine::MaterialPropertyBlock* block : blocks) Write(*block);
}

// Has no exposure or global light to consider, so distortions whose count and packed values stay
// the same answer false and need no new writes.
bool DistortionsController::Advance(float deltaTime) {
  DropRemoved();
  const int lastCount = count_;
  const int count = std::min(static_cast<int>(distortions_.size()), MaxDistortionsCount);
  bool dataChanged = false;
  for (int i = 0; i < count; ++i) {
    TerrainDistortion* distortion = distortions_[static_cast<std::size_t>(i)].distortion.Get();
    if (distortion == nullptr) continue;
    distortion->CustomUpdate(deltaTime);
    const engine::Vector2 position = distortion->Position();
    // Distortion 2 fills floats 8 to 11; its range is stored unsquared, unlike a light's.
    float* out = data_.data() + i * DistortionDataSize;
    dataChanged |= Put(out[0], position.x);
    dataChanged |= Put(out[1], position.y);
    dataChanged |= Put(out[2], distortion->range);
    dataChanged |= Put(out[3], distortion->Distortion());
  }
  count_ = count;
  return count != lastCount || dataChanged;
}

void DistortionsController::Write(engine::MaterialPropertyBlock& block) const {
  const DistortionIds& ids = DistortionPropertyIds();
  block.SetFloat(ids.count, static_cast<float>(count_));
  block.SetFloatArray(ids.distortions, data_.data(), data_.size());
}

void DistortionsController::WriteDefaults(engine::MaterialPropertyBlock& block) const {
  // Spans the full array, so values left in a reused block are overwritten too.
  static const std::array<float, DistortionsDataSize> zeros{};
  const DistortionIds& ids = DistortionPropertyIds();
  block.SetFloat(ids.count, 0.0f);
  block.SetFloatArray(ids.distortions, zeros.data(), zeros.size());
}

}  // namespace quillmoor::terrain
