#pragma once
// A skeleton drawn as a graphic of its canvas: the SkeletonAnimation of its object (or the one
// set) plays on track 0 as everywhere else (looping or once, completion and timed events, skins),
// and each frame its posed slots become quads of the canvas's own batch, in the canvas's hierarchy
// order and under its canvas groups' alpha, so the skeleton sorts with the canvas (an overriding
// canvas lifts it with everything else on it) rather than as a world renderer.
//
// Skeleton units map to the object's local (canvas) units through "meshScale" (1: a skeleton
// authored in canvas pixels). Textures resolve once per skin, variant or data change; a texture
// that cannot be loaded, or an attachment the skin lacks, draws the skeleton renderer's magenta
// checker. Hit-testing uses the object's rect as for any graphic.
//
// Scene file type "SkeletonGraphic": the graphic fields (the colour tints every slot),
// "skeletonAnimation" (a reference; unset: the same object's), "meshScale". Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/ui/graphic.h"
#include "engine/ui/graphic_mesh.h"

namespace quillmoor::engine {

class SkeletonGraphic : public Graphic, public IGraphicMesh {
 public:
  static void Describe(ComponentType<SkeletonGraphic>& type);

  // The set skeleton, else its object's; null without one.
  SkeletonAnimation* GetSkeleton() const;
  void SetSkeleton(const std::shared_ptr<SkeletonAnimation>& skeleton);
  float GetMeshScale() const noexcept { return mesh_scale_; }
  void SetMeshScale(float scale) noexcept { mesh_scale_ = scale; }

  // Track 0 of the skeleton. Throws SkeletalAnimationError without a skeleton or for an unknown
  // name; the entry is valid until the track changes.
  TrackEntry& PlayAnimation(std::string_view animationName, bool loop);
  // Called at every completion of what plays on track 0; returns an id for RemoveOnComplete.
  int AddOnComplete(SkeletonAnimation::CompleteHandler handler);
  void RemoveOnComplete(int id);
  // Throws SkeletalAnimationError for a skin the skeleton lacks, or without a skeleton.
  void SetSkin(std::string_view skin);

  // A skeleton is not one rect: it draws through AppendMesh.
  bool GetDrawQuad(GraphicQuad&) const override { return false; }
  void AppendMesh(std::vector<GraphicMeshQuad>& out) const override;

 private:
  SkeletonAnimation& Require() const;
  void ResolveTextures(const SkeletonAnimation& skeleton) const;

  Handle<SkeletonAnimation> skeleton_;
  float mesh_scale_ = 1.0f;
  mutable const SkeletonData* resolved_data_ = nullptr;
  mutable std::uint64_t resolved_generation_ = 0;
  // Per slot of the skin, per region: its texture (null: not loaded).
  mutable std::vector<std::vector<std::shared_ptr<Texture>>> textures_;
};

}  // namespace quillmoor::engine
