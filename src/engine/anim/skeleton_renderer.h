#pragma once
// Draws the SkeletonAnimation of its object: each visible slot's region attachment as a
// textured quad on its bone (the region's offset, rotation, scale and pivot in the bone's
// frame), in the data's slot order. All quads carry this renderer's sort key, so they keep
// that order among themselves and sort as one against other renderers.
//
// Textures are looked up once per skin, variant or data change, not per frame. A texture that
// cannot be loaded, or an attachment the skin lacks, draws as a magenta checker of the region's
// size (half a unit square when nothing tells the size) and is logged once per skeleton and
// name. Headless the same draw list is built; nothing draws it.
//
// Scene file type "SkeletonRenderer", the renderer fields; needs a SkeletonAnimation on the
// same object (without one it draws nothing).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/render/renderer.h"

namespace quillmoor::engine {

class SkeletonRenderer : public Renderer {
 public:
  static void Describe(ComponentType<SkeletonRenderer>& type);

  void CollectDraws(DrawList& list) const override;

  // The magenta checker drawn for what is missing.
  static const std::shared_ptr<Texture>& PlaceholderTexture();
  // Tests: forget which missing names were logged.
  static void ResetMissingLog();

 private:
  void ResolveTextures(const SkeletonAnimation& skeleton) const;

  struct SlotTextures {
    std::vector<std::shared_ptr<Texture>> regions;  // per region of the slot in the skin
  };

  mutable std::weak_ptr<SkeletonAnimation> skeleton_;
  mutable std::uint64_t resolved_generation_ = 0;
  mutable const SkeletonData* resolved_data_ = nullptr;
  mutable std::vector<SlotTextures> textures_;  // per slot of the data
  // Missing attachment names this renderer has reported (the log keeps its own set; this
  // spares building its key every frame).
  mutable std::vector<const std::string*> missing_logged_;
};

}  // namespace quillmoor::engine
