/*
 * Turns the posed slots of a SkeletonAnimation into textured quads for the canvas. AppendMesh
 * reads the slot poses and bone transforms, has ResolveTextures refresh its texture cache when the
 * data or skin changed, and appends one quad per visible slot that holds something. The playback
 * methods only pass on to the skeleton found by GetSkeleton; those that need one go through
 * Require, which throws without it.
 */
#include "engine/ui/skeleton_graphic.h"

#include <cmath>
#include <numbers>
#include <set>

#include "engine/anim/skeleton_renderer.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine {
namespace {

constexpr float kRadians = std::numbers::pi_v<float> / 180.0f;

std::string WithVariant(const std::string& texture, const std::string& variant) {
  static constexpr std::string_view kToken = "{variant}";
  std::string name = texture;
  // The search resumes after the inserted text, so a variant that itself contains the token cannot
  // loop forever. For example, "hero_{variant}" with "red" becomes "hero_red".
  for (auto at = name.find(kToken); at != std::string::npos; at = name.find(kToken, at + variant.size()))
    name.replace(at, kToken.size(), variant);
  return name;
}

// Drawing meets the same gap again and again, so each distinct message is remembered for the life
// of the process and logged once, across all graphics.
void LogMissingOnce(const std::string& what) {
  static std::set<std::string> logged;
  if (logged.insert(what).second) LogError("SkeletonGraphic: " + what + " (drawn as a magenta placeholder)");
}

}  // namespace

void SkeletonGraphic::Describe(ComponentType<SkeletonGraphic>& type) {
  DescribeGraphic(type);
  type.Field("skeletonAnimation", &SkeletonGraphic::skeleton_).Field("meshScale", &SkeletonGraphic::mesh_scale_);
}

SkeletonAnimation* SkeletonGraphic::GetSkeleton() const {
  if (auto* skeleton = skeleton_.Get()) return skeleton;
  GameObject* object = TryGetGameObject();
  return object != nullptr ? object->GetComponent<SkeletonAnimation>().get() : nullptr;
}

void SkeletonGraphic::SetSkeleton(const std::shared_ptr<SkeletonAnimation>& skeleton) {
  skeleton_ = Handle<SkeletonAnimation>(skeleton);
}

SkeletonAnimation& SkeletonGraphic::Require() const {
  SkeletonAnimation* skeleton = GetSkeleton();
  if (skeleton == nullptr) throw SkeletalAnimationError("SkeletonGraphic: no skeleton to play");
  return *skeleton;
}

TrackEntry& SkeletonGraphic::PlayAnimation(std::string_view animationName, bool loop) {
  return Require().SetAnimation(0, animationName, loop);
}

// The id belongs to the skeleton in use at this moment, and RemoveOnComplete looks it up on
// whichever one is in use then.
int SkeletonGraphic::AddOnComplete(SkeletonAnimation::CompleteHandler handler) {
  return Require().AddOnComplete(std::move(handler));
}

void SkeletonGraphic::RemoveOnComplete(int id) {
  // Without a skeleton there is nothing to remove, so this does not throw as adding does.
  if (auto* skeleton = GetSkeleton()) skeleton->RemoveOnComplete(id);
}

void SkeletonGraphic::SetSkin(std::string_view skin) { Require().SetSkin(skin); }

void SkeletonGraphic::ResolveTextures(const SkeletonAnimation& skeleton) const {
  const SkeletonData* data = skeleton.GetSkeletonData().get();
  // The cache is keyed by the data's address and the skin generation; while both match, drawing
  // does no lookups by name.
  if (resolved_data_ == data && resolved_generation_ == skeleton.GetSkinGeneration()) return;
  // The key is stored before loading, so a texture that fails is not tried again until the data or
  // skin changes.
  resolved_data_ = data;
  resolved_generation_ = skeleton.GetSkinGeneration();
  textures_.clear();
  const SkeletonSkinData* skin = data != nullptr ? data->FindSkin(skeleton.GetSkin()) : nullptr;
  if (skin == nullptr) return;
  textures_.resize(skin->regions.size());
  const std::string& variant = skeleton.GetResolvedVariant();
  for (std::size_t slot = 0; slot < skin->regions.size(); ++slot)
    for (const SkeletonRegionData& region : skin->regions[slot]) {
      const std::string name = WithVariant(region.texture, variant);
      std::shared_ptr<Texture> texture;
      try {
        texture = Texture::Get(name);
      } catch (const std::exception& error) {
        LogMissingOnce(data->GetName() + ": texture " + name + " not loaded: " + error.what());
      }
      // A failed load still adds a null entry: AppendMesh finds textures by region index, and a
      // gap would shift those after it.
      textures_[slot].push_back(std::move(texture));
    }
}

void SkeletonGraphic::AppendMesh(std::vector<GraphicMeshQuad>& out) const {
  const SkeletonAnimation* skeleton = GetSkeleton();
  const SkeletonData* data = skeleton != nullptr ? skeleton->GetSkeletonData().get() : nullptr;
  if (data == nullptr) return;
  ResolveTextures(*skeleton);
  const SkeletonSkinData* skin = data->FindSkin(skeleton->GetSkin());
  const std::vector<SlotPose>& slots = skeleton->GetSlotPoses();
  const std::vector<BoneWorld>& bones = skeleton->GetBoneWorlds();
  // Slots, their poses and the skin's region lists share one index, and quads are appended in that
  // order.
  for (std::size_t i = 0; i < slots.size(); ++i) {
    const SlotPose& slot = slots[i];
    if (!slot.visible || (slot.region == nullptr && slot.missing == nullptr)) continue;
    const BoneWorld& bone = bones[static_cast<std::size_t>(data->GetSlots()[i].boneIndex)];
    GraphicMeshQuad quad;
    quad.color = Color{slot.color.r * color_.r, slot.color.g * color_.g, slot.color.b * color_.b, slot.color.a * color_.a};
    // These defaults serve a missing attachment: a square of half a skeleton unit, centred on its
    // bone.
    Vector2 size{0.5f, 0.5f}, pivot{0.5f, 0.5f}, offset, scale{1.0f, 1.0f};
    float rotation = 0.0f;
    if (slot.region != nullptr && skin != nullptr) {
      const SkeletonRegionData& region = *slot.region;
      // The region's index is its distance from the start of the slot's list, so the pose must
      // point into this same skin.
      const auto index = static_cast<std::size_t>(slot.region - skin->regions[i].data());
      if (i < textures_.size() && index < textures_[i].size()) quad.texture = textures_[i][index];
      // A size given in the data wins; otherwise 128 pixels at 100 pixels per unit make 1.28
      // units. With neither size nor texture the default square stays.
      if (region.size.x > 0.0f && region.size.y > 0.0f)
        size = region.size;
      else if (quad.texture)
        size = {static_cast<float>(quad.texture->GetWidth()) / region.pixelsPerUnit,
                static_cast<float>(quad.texture->GetHeight()) / region.pixelsPerUnit};
      pivot = region.pivot;
      offset = region.offset;
      scale = region.scale;
      rotation = region.rotation;
    } else if (slot.missing != nullptr) {
      LogMissingOnce(data->GetName() + ": attachment " + *slot.missing + " not in skin " + skeleton->GetSkin());
    }
    if (!quad.texture) {
      quad.texture = SkeletonRenderer::PlaceholderTexture();
      // The placeholder drops the tint so that it stays noticeable, but keeps the alpha so that it
      // fades with the slot.
      quad.color = Color{1.0f, 1.0f, 1.0f, quad.color.a};
    }
    const float cs = std::cos(rotation * kRadians), sn = std::sin(rotation * kRadians);
    // The pivot is a fraction of the size and becomes the origin: a width of 2 with pivot 0.5 runs
    // from -1 to 1.
    const float left = -pivot.x * size.x, bottom = -pivot.y * size.y;
    // The order matters: scale, rotate and offset within the bone's space, then the bone's
    // transform, and last the scale to canvas units.
    auto corner = [&](float x, float y) {
      const Vector2 scaled{x * scale.x, y * scale.y};
      const Vector2 local{cs * scaled.x - sn * scaled.y + offset.x, sn * scaled.x + cs * scaled.y + offset.y};
      return bone.Apply(local) * mesh_scale_;
    };
    quad.corners = {corner(left, bottom), corner(left + size.x, bottom), corner(left + size.x, bottom + size.y),
                    corner(left, bottom + size.y)};
    out.push_back(std::move(quad));
  }
}

}  // namespace quillmoor::engine
