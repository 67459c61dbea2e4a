/*
 * Draws a posed skeleton as one textured quad per visible slot, appended in slot order.
 * CollectDraws finds the skeleton component, has ResolveTextures bring the texture cache up to
 * date, then carries each region's corners through the bone and the object's transform into world
 * space. Slots, skin regions and cached textures share the same slot index, and the code relies on
 * that. Anything missing is drawn as a placeholder and logged once rather than stopping the draw.
 */
#include "engine/anim/skeleton_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string>
#include <utility>

#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::engine {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;
// Used when neither the region nor a loaded texture gives a size.
constexpr Vector2 kPlaceholderSize{0.5f, 0.5f};
const Color kPlaceholderColor{1.0f, 0.0f, 1.0f, 1.0f};

std::set<std::string, std::less<>>& LoggedMissing() {
  static std::set<std::string, std::less<>> logged;
  return logged;
}

// The set is shared by all renderers and the key starts with the skeleton's name, so many objects
// with the same skeleton report a problem once between them.
void LogMissingOnce(const SkeletonData& data, const std::string& what) {
  std::string key = data.GetName() + ": " + what;
  if (!LoggedMissing().insert(key).second) return;
  LogError("Skeleton " + key + " (drawn as a magenta placeholder)");
}

std::string WithVariant(const std::string& texture, const std::string& variant) {
  static constexpr std::string_view kToken = "{variant}";
  std::string name = texture;
  // The search resumes after the inserted text, so a variant that itself contained the token could
  // not loop forever. "hat_{variant}" with "red" becomes "hat_red"; an empty variant just removes
  // the token.
  for (auto at = name.find(kToken); at != std::string::npos; at = name.find(kToken, at + variant.size()))
    name.replace(at, kToken.size(), variant);
  return name;
}

}  // namespace

void SkeletonRenderer::Describe(ComponentType<SkeletonRenderer>& type) { DescribeRenderer(type); }

const std::shared_ptr<Texture>& SkeletonRenderer::PlaceholderTexture() {
  static const std::shared_ptr<Texture> texture = [] {
    auto made = Texture::CreateChecker(16, 16, 4, kPlaceholderColor, Color{0.35f, 0.0f, 0.35f, 1.0f});
    made->SetFilterMode(FilterMode::Point);
    return made;
  }();
  return texture;
}

// Lets texture failures be logged again when they are next resolved. A renderer that has already
// noted a missing attachment stays quiet until its own list is cleared in ResolveTextures.
void SkeletonRenderer::ResetMissingLog() { LoggedMissing().clear(); }

void SkeletonRenderer::ResolveTextures(const SkeletonAnimation& skeleton) const {
  const SkeletonData* data = skeleton.GetSkeletonData().get();
  // Textures are looked up again only when the skeleton data or the skin generation changes, so a
  // failed load is not retried on every draw.
  if (resolved_data_ == data && resolved_generation_ == skeleton.GetSkinGeneration()) return;
  resolved_data_ = data;
  resolved_generation_ = skeleton.GetSkinGeneration();
  textures_.clear();
  missing_logged_.clear();
  const SkeletonSkinData* skin = data != nullptr ? data->FindSkin(skeleton.GetSkin()) : nullptr;
  if (skin == nullptr) return;
  textures_.resize(skin->regions.size());
  const std::string& variant = skeleton.GetResolvedVariant();
  for (std::size_t slot = 0; slot < skin->regions.size(); ++slot) {
    for (const SkeletonRegionData& region : skin->regions[slot]) {
      const std::string name = WithVariant(region.texture, variant);
      std::shared_ptr<Texture> texture;
      try {
        texture = Texture::Get(name);
      } catch (const std::exception& error) {
        LogMissingOnce(*data, "texture " + name + " of attachment " + region.name + " not loaded: " + error.what());
      }
      // Pushed even when null: the position in this list must match the region's position in the
      // skin, which CollectDraws uses as the index.
      textures_[slot].regions.push_back(std::move(texture));
    }
  }
}

void SkeletonRenderer::CollectDraws(DrawList& list) const {
  // The component is held weakly and looked up again once it is gone; the locked pointer keeps it
  // alive for the whole draw.
  auto skeleton = skeleton_.lock();
  if (!skeleton) {
    skeleton = GetComponent<SkeletonAnimation>();
    if (!skeleton) return;
    skeleton_ = skeleton;
  }
  const SkeletonData* data = skeleton->GetSkeletonData().get();
  if (data == nullptr) return;
  ResolveTextures(*skeleton);
  const std::vector<SlotPose>& slots = skeleton->GetSlotPoses();
  const std::vector<BoneWorld>& bones = skeleton->GetBoneWorlds();
  const SkeletonSkinData* skin = data->FindSkin(skeleton->GetSkin());
  const Transform& transform = GetTransform();
  // One item made for the renderer; each slot's quad is a copy with its own texture.
  const DrawItem base = MakeItem(nullptr);
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const SlotPose& slot = slots[i];
    if (!slot.visible || (slot.region == nullptr && slot.missing == nullptr)) continue;
    const BoneWorld& bone = bones[static_cast<std::size_t>(data->GetSlots()[i].boneIndex)];
    std::shared_ptr<Texture> texture;
    Color color = slot.color;
    Vector2 size = kPlaceholderSize, pivot{0.5f, 0.5f}, offset, scale{1.0f, 1.0f};
    float rotation = 0.0f;
    if (slot.region != nullptr) {
      const SkeletonRegionData& region = *slot.region;
      // The region's index comes from pointer distance, which holds only while slot.region points
      // into this skin's array for slot i.
      const auto index = static_cast<std::size_t>(slot.region - skin->regions[i].data());
      texture = i < textures_.size() && index < textures_[i].regions.size() ? textures_[i].regions[index] : nullptr;
      if (region.size.x > 0.0f && region.size.y > 0.0f)
        size = region.size;
      else if (texture)
        size = {static_cast<float>(texture->GetWidth()) / region.pixelsPerUnit,
                static_cast<float>(texture->GetHeight()) / region.pixelsPerUnit};
      pivot = region.pivot;
      offset = region.offset;
      scale = region.scale;
      rotation = region.rotation;
    } else if (std::find(missing_logged_.begin(), missing_logged_.end(), slot.missing) == missing_logged_.end()) {
      missing_logged_.push_back(slot.missing);
      LogMissingOnce(*data, "attachment " + *slot.missing + " of slot " + data->GetSlots()[i].name +
                                " not in skin " + skeleton->GetSkin());
    }
    if (!texture) {
      texture = PlaceholderTexture();
      // The slot's tint would hide the placeholder's own colours, so only its alpha is kept and
      // fades still show.
      color = Color{1.0f, 1.0f, 1.0f, color.a};
    }
    const float cs = std::cos(rotation * kRadians), sn = std::sin(rotation * kRadians);
    // The pivot becomes the local origin: a 2 by 1 quad with pivot (0.5, 0.5) spans -1 to 1 and
    // -0.5 to 0.5.
    const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    auto corner = [&](float x, float y, float u, float v) {
      // The order matters: scale, rotate, then offset in the bone's space, then the bone, then the
      // object. Scaling after the rotation would skew the quad when the scale is uneven.
      const Vector2 scaled{x * scale.x, y * scale.y};
      const Vector2 local{cs * scaled.x - sn * scaled.y + offset.x, sn * scaled.x + cs * scaled.y + offset.y};
      const Vector2 inSkeleton = bone.Apply(local);
      const Vector3 world = transform.TransformPoint({inSkeleton.x, inSkeleton.y, 0.0f});
      return Vertex{world.x, world.y, world.z, u, v, color.r, color.g, color.b, color.a};
    };
    DrawItem item = base;
    item.texture = std::move(texture);
    // Read through the item, since the local pointer was moved from just above.
    item.filter = item.texture->GetFilterMode();
    list.Begin(std::move(item));
    list.AddQuad(corner(left, bottom, 0.0f, 0.0f), corner(left + size.x, bottom, 1.0f, 0.0f),
                 corner(left + size.x, bottom + size.y, 1.0f, 1.0f), corner(left, bottom + size.y, 0.0f, 1.0f));
  }
}

}  // namespace quillmoor::engine
