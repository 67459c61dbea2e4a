#pragma once
// Where the canvas groups above an object sit, kept by whoever asks CanvasGroup::Evaluate about
// the same object often (a button every frame, a graphic every draw). A table shared by all
// objects forgot those whose addresses collided in it, so their walks were made again and the
// cost moved between builds; each asker keeps its own record instead.

#include <cstdint>

namespace quillmoor::engine {

class CanvasGroup;
class GameObject;

struct CanvasGroupChain {
  static constexpr int kMost = 6;
  // The object and StructureChanges() when the groups were found (the walk reads only parents and
  // components); values are read live. Chains with more groups than kMost are walked each time.
  const GameObject* object = nullptr;
  std::uint64_t seen = ~std::uint64_t{0};
  int count = -1;  // -1: too many to keep
  const CanvasGroup* groups[kMost] = {};
  int levels[kMost] = {};  // how far above the object each one sits
};

}  // namespace quillmoor::engine
