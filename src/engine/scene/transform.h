#pragma once
// Placement of a GameObject: position (x, y, and z for depth), rotation about z in degrees
// and scale, relative to the parent; parent and children in order. Every GameObject has
// exactly one, as its first component; it cannot be added or destroyed on its own.
//
// World values are the parent chain applied to the local ones (translation, rotation, scale
// in that order per level). Rotations are returned in [0, 360).

#include <bit>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/same_bits.h"
#include "engine/scene/component.h"
#include "engine/scene/vector.h"

namespace quillmoor::engine {

class Transform final : public Component {
 public:
  Transform();
  ~Transform() override;

  // --- hierarchy ---
  Transform* GetParent() const noexcept { return parent_; }
  // Moves the object under `parent` (null: to the root of its scene) at the end of the
  // children. With `worldPositionStays` the world position, rotation and scale are kept,
  // otherwise the local ones. Refused (logged error) for a parent inside the object's own
  // subtree or a destroyed parent. Changes of scene or of activity run the life-cycle calls.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int GetChildCount() const noexcept { return static_cast<int>(children_.size()); }
  // Throws std::out_of_range for a bad index.
  Transform& GetChild(int index) const;
  // GetChild for an index known to be in [0, GetChildCount()): inline and unchecked, for walks that
  // visit every child each frame. A template so the child object is read where it is complete.
  template <class Object = GameObject>
  Transform& ChildAt(int index) const noexcept {
    return static_cast<Object&>(*children_[index]).GetTransform();
  }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  Transform& GetRoot();
  // True for the transform itself and for every descendant of `ancestor`.
  bool IsChildOf(const Transform& ancestor) const;
  // A descendant by name path "Child/Grandchild" (direct children first), or null.
  Transform* Find(std::string_view path) const;
  // Root of the object's scene for every child (world placement kept).
  void DetachChildren();

  // --- local placement ---
  Vector3 GetLocalPosition() const noexcept { return local_position_; }
  void SetLocalPosition(Vector3 position) noexcept {
    if (!SameBits(local_position_, position)) AssignLocalPosition(position);
  }
  float GetLocalRotation() const noexcept { return local_rotation_; }
  void SetLocalRotation(float degrees) noexcept;
  Vector3 GetLocalScale() const noexcept { return local_scale_; }
  void SetLocalScale(Vector3 scale) noexcept {
    if (!SameBits(local_scale_, scale)) AssignLocalScale(scale);
  }
  void SetLocalPositionAndRotation(Vector3 position, float degrees) noexcept;
  // Both at once, one change (one stamp and one walk down the subtree) for either or both.
  void SetLocalPositionAndScale(Vector3 position, Vector3 scale) noexcept;
  // The same for many children of one parent in a row (below).
  class SiblingChanges;

  // --- world placement ---
  // The kept reads are inline: they are asked of every object many times a frame.
  Vector3 GetPosition() const noexcept {
    return parent_ == nullptr ? local_position_ : parent_->LocalToWorld().Point(local_position_);
  }
  void SetPosition(Vector3 position) noexcept {
    SetLocalPosition(parent_ == nullptr ? position : parent_->WorldInverse().Point(position));
  }
  float GetRotation() const noexcept { return rotation_kept_ ? rotation_ : SumRotation(); }
  void SetRotation(float degrees) noexcept;
  void SetPositionAndRotation(Vector3 position, float degrees) noexcept;
  // The world scale as far as a scale can express it (skew from rotated non-uniform
  // parents is dropped).
  Vector3 GetLossyScale() const noexcept;

  // Local point / direction / vector to world and back. Directions ignore scale.
  Vector3 TransformPoint(Vector3 point) const noexcept { return LocalToWorld().Point(point); }
  Vector3 InverseTransformPoint(Vector3 point) const noexcept { return WorldInverse().Point(point); }
  Vector3 TransformDirection(Vector3 direction) const noexcept;
  Vector3 InverseTransformDirection(Vector3 direction) const noexcept;
  // The cos and sin TransformDirection turns by: for callers that turn directions later as it
  // turns them now.
  void GetDirectionTurn(double& cs, double& sn) const noexcept {
    if (!turn_kept_) [[unlikely]] (void)TransformDirection({});
    cs = turn_cs_;
    sn = turn_sn_;
  }
  Vector3 TransformVector(Vector3 vector) const noexcept { return LocalToWorld().Vector(vector); }
  Vector3 InverseTransformVector(Vector3 vector) const noexcept { return WorldInverse().Vector(vector); }
  // The object's x and y axes in world space (unit length).
  Vector3 GetRight() const noexcept;
  Vector3 GetUp() const noexcept;

  // Set on every change of this transform's local values or parent; observers clear it.
  bool HasChanged() const noexcept { return has_changed_; }
  void SetHasChanged(bool value) noexcept { has_changed_ = value; }
  // A process-wide counter taken at the last change of this transform's local values or parent
  // (never 0). The world pose can only have changed since stamp S when ChainStamp() > S.
  std::uint64_t Stamp() const noexcept { return stamp_; }
  // The newest stamp of this transform and its ancestors. Kept until a link changes: the kept read
  // is inline, as syncs ask it of every collider's transform before every query.
  std::uint64_t ChainStamp() const noexcept { return chain_kept_ ? chain_stamp_ : WalkChainStamp(); }
  // At least the newest stamp of this transform and its descendants: a subtree whose value is not
  // above S has nothing that changed since S, so a walk after changes can pass it by.
  std::uint64_t SubtreeStamp() const noexcept { return subtree_stamp_; }
  // The counter's current value: equal across two reads means no transform changed between.
  static std::uint64_t LastStamp() noexcept;

  std::shared_ptr<Component> Clone() const override;

 private:
  friend struct SceneAccess;
  // x' = [a b; c d] (x, y) + (tx, ty); z' = sz z + tz.
  struct Affine {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;
    static Affine Local(Vector3 position, float degrees, Vector3 scale);
    // Local from the cos and sin of its rotation.
    static Affine Turned(Vector3 position, double cs, double sn, Vector3 scale) {
      return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y, scale.z, position.z};
    }
    Affine Then(const Affine& inner) const;
    Vector3 Point(Vector3 p) const {
      return {static_cast<float>(a * p.x + b * p.y + tx), static_cast<float>(c * p.x + d * p.y + ty),
              static_cast<float>(sz * p.z + tz)};
    }
    Vector3 Vector(Vector3 v) const {
      return {static_cast<float>(a * v.x + b * v.y), static_cast<float>(c * v.x + d * v.y),
              static_cast<float>(sz * v.z)};
    }
    Affine Inverse() const;
  };
  const Affine& LocalToWorld() const noexcept { return world_kept_ ? world_ : ComposeWorld(); }
  // Affine::Local of the local values: every chain composed through this transform takes it.
  const Affine& LocalAffine() const noexcept { return local_kept_ ? local_ : MakeLocal(); }
  const Affine& MakeLocal() const noexcept;
  const Affine& ComposeWorld() const noexcept;
  float SumRotation() const noexcept;
  // The bits differ: store them and mark the change.
  void AssignLocalPosition(Vector3 position) noexcept;
  void AssignLocalScale(Vector3 scale) noexcept;
  std::uint64_t WalkChainStamp() const noexcept;
  // The local rotation for a world rotation under the current parent.
  float LocalRotationFor(float degrees) const noexcept;
  // Sets the local rotation, normalized, without marking; false when it already had those bits.
  bool AssignLocalRotation(float degrees) noexcept;
  const Affine& WorldInverse() const noexcept { return inverse_kept_ ? inverse_ : InvertWorld(); }
  const Affine& InvertWorld() const noexcept;
  // Forgets what this transform and its watched descendants keep of their world placement.
  void DropKept() noexcept;
  void ForgetOwnKept() const noexcept {
    world_kept_ = inverse_kept_ = chain_kept_ = rotation_kept_ = turn_kept_ = false;
  }

  // What a walk along the chain reads of every link (the parent, the stamps, the kept flags) lies
  // together, then the children a change walks, the local values and their matrix: an ancestor's
  // fields are mostly cold when a walk reaches it, and each line more is a load more.
  float local_rotation_ = 0;  // in the padding after Component's fields
  Transform* parent_ = nullptr;
  std::uint64_t stamp_ = NextStamp();
  mutable std::uint64_t chain_stamp_ = 0;
  std::uint64_t subtree_stamp_ = stamp_;
  // Whether each value kept below is still good; watched_: something below keeps a value made
  // through this transform, so a change here must reach it.
  mutable bool local_kept_ = false;
  mutable bool watched_ = false;
  mutable bool world_kept_ = false;
  mutable bool inverse_kept_ = false;
  mutable bool chain_kept_ = false;
  mutable bool rotation_kept_ = false;
  mutable bool turn_kept_ = false;
  bool has_changed_ = true;
  // The children's transforms, in no set order: DropKept walks them after every change without
  // reading each child object on the way.
  std::vector<Transform*> child_transforms_;
  Vector3 local_position_;
  Vector3 local_scale_ = Vector3::One();
  mutable float rotation_ = 0;
  // Kept until a local value is written.
  mutable Affine local_;
  // World values kept until a link of the chain changes (DropKept), each made on first read the
  // way it would be made without keeping, so the bits are the same.
  mutable Affine world_;
  // cos and sin of the world rotation, for directions both ways; kept with rotation_.
  mutable double turn_cs_ = 1, turn_sn_ = 0;
  // The product of the links from this transform up to inner_top_, kept while none of them took a
  // stamp after inner_made_: it is the very value a composition reaches there, so when only links
  // above change (a moving body under a resting root) composing goes on from it.
  mutable const Transform* inner_top_ = nullptr;
  mutable std::uint64_t inner_made_ = 0;
  mutable Affine inner_;
  mutable Affine inverse_;
  std::vector<std::shared_ptr<GameObject>> children_;  // owns the child objects

  static std::uint64_t NextStamp() noexcept { return ++last_stamp_; }
  // The counter behind Stamp(); in the header so a run of SiblingChanges takes stamps inline.
  static inline std::uint64_t last_stamp_ = 0;
  // Every change, placing under a parent included, comes through here, so the chain's subtree
  // stamps always cover their descendants'.
  void MarkChanged() noexcept {
    MarkOwn();
    for (Transform* link = parent_; link != nullptr; link = link->parent_) link->subtree_stamp_ = stamp_;
    DropKept();
  }
  // A change's marks on the transform itself: its flag and a new stamp, which its subtree takes.
  void MarkOwn() noexcept {
    has_changed_ = true;
    stamp_ = NextStamp();
    subtree_stamp_ = stamp_;
  }
  // The local position and scale written; false (nothing written) when both are already these bits.
  bool AssignLocalPositionAndScale(Vector3 position, Vector3 scale) noexcept {
    if (SameBits(local_position_, position) && SameBits(local_scale_, scale)) return false;
    local_position_ = position;
    local_scale_ = scale;
    local_kept_ = false;
    return true;
  }
};

// SetLocalPositionAndScale for many children of one parent in a row, as a preview places its dots
// each frame: each child takes its stamp and forgets its kept values as the single call does, but
// the chain above takes the newest stamp once, at Flush or the end, instead of once per child.
// Until then SubtreeStamp() above the children lags: flush before anything that may read it or
// change the chain (activity changes run life-cycle calls). A child of another parent flushes the
// ones before it.
class Transform::SiblingChanges {
 public:
  SiblingChanges() = default;
  SiblingChanges(const SiblingChanges&) = delete;
  SiblingChanges& operator=(const SiblingChanges&) = delete;
  ~SiblingChanges() { Flush(); }

  // Inline: a preview's frame places every dot through here.
  void SetLocalPositionAndScale(Transform& child, Vector3 position, Vector3 scale) noexcept {
    if (!child.AssignLocalPositionAndScale(position, scale)) return;
    if (child.parent_ != above_) Flush();
    // MarkChanged but for the walk above the child, which MarkAbove makes once for the run; DropKept's
    // walk is called only for a child that something below reads through.
    child.MarkOwn();
    child.ForgetOwnKept();
    if (child.watched_) [[unlikely]] child.DropKept();
    above_ = child.parent_;
    newest_ = child.stamp_;
  }
  void Flush() noexcept {
    if (above_ != nullptr) MarkAbove();
  }

 private:
  void MarkAbove() noexcept;

  Transform* above_ = nullptr;  // the parent of the children changed since the last flush
  std::uint64_t newest_ = 0;
};

// A transform's world position read again only after it or one above it changed (ChainStamp): for
// callers that ask it of a mostly resting object every step or every ground refresh.
class KeptWorldPosition {
 public:
  Vector3 Of(const Transform& transform) {
    const std::uint64_t chain = transform.ChainStamp();
    if (&transform != transform_ || chain != chain_) {
      position_ = transform.GetPosition();
      transform_ = &transform;
      chain_ = chain;
    }
    return position_;
  }

 private:
  const Transform* transform_ = nullptr;
  std::uint64_t chain_ = 0;
  Vector3 position_;
};

}  // namespace quillmoor::engine
