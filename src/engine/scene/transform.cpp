#include "engine/scene/transform.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/scene/scene_internal.h"

namespace quillmoor::engine {
namespace {

constexpr double kDegrees = std::numbers::pi / 180.0;

float NormalizeDegrees(double degrees) {
  // fmod is exact and leaves a value in [0, 360) as it is: only one outside needs the call. Within
  // one turn of that range it is known without the call: a value in (-360, 0) is its own remainder,
  // and one in [360, 720) loses 360 exactly (the difference of two numbers within a factor of two).
  double value = degrees;
  if (!(value >= 0.0 && value < 360.0)) {
    if (value < 0.0 && value > -360.0) {
      value += 360.0;
    } else if (value >= 360.0 && value < 720.0) {
      value -= 360.0;
    } else {
      value = std::fmod(degrees, 360.0);
      if (value < 0) value += 360.0;
    }
  }
  auto result = static_cast<float>(value);
  return result >= 360.0f ? 0.0f : result;
}

// cos and sin of `degrees`: most rotations are 0 or repeat from call to call, so the last results
// are kept by angle (per thread).
void CosSin(float degrees, double& cs, double& sn) {
  const auto bits = std::bit_cast<std::uint32_t>(degrees);
  if (bits == 0) {  // +0 exactly: cos 1, sin +0
    cs = 1.0;
    sn = 0.0;
    return;
  }
  struct Entry {
    std::uint32_t bits = 0;
    double cs = 1.0, sn = 0.0;
  };
  static thread_local Entry entries[256];
  Entry& entry = entries[(bits ^ (bits >> 8) ^ (bits >> 16) ^ (bits >> 24)) & 0xffu];
  if (entry.bits != bits) {
    entry.bits = bits;
    entry.cs = std::cos(degrees * kDegrees);
    entry.sn = std::sin(degrees * kDegrees);
  }
  cs = entry.cs;
  sn = entry.sn;
}

}  // namespace

Transform::Affine Transform::Affine::Local(Vector3 position, float degrees, Vector3 scale) {
  double cs, sn;
  CosSin(degrees, cs, sn);
  return Turned(position, cs, sn, scale);
}

// this ∘ inner
Transform::Affine Transform::Affine::Then(const Affine& inner) const {
  return {a * inner.a + b * inner.c,
          a * inner.b + b * inner.d,
          c * inner.a + d * inner.c,
          c * inner.b + d * inner.d,
          a * inner.tx + b * inner.ty + tx,
          c * inner.tx + d * inner.ty + ty,
          sz * inner.sz,
          sz * inner.tz + tz};
}

// Inverse; a degenerate (zero-scale) part maps to zero.
Transform::Affine Transform::Affine::Inverse() const {
  const double det = a * d - b * c;
  Affine inverse;
  if (std::abs(det) > 1e-12) {
    inverse.a = d / det;
    inverse.b = -b / det;
    inverse.c = -c / det;
    inverse.d = a / det;
  } else {
    inverse.a = inverse.b = inverse.c = inverse.d = 0;
  }
  inverse.tx = -(inverse.a * tx + inverse.b * ty);
  inverse.ty = -(inverse.c * tx + inverse.d * ty);
  inverse.sz = std::abs(sz) > 1e-12 ? 1.0 / sz : 0.0;
  inverse.tz = -inverse.sz * tz;
  return inverse;
}

Transform::Transform() { SceneAccess::SetTicks(*this, false); }
Transform::~Transform() = default;

std::uint64_t Transform::LastStamp() noexcept { return last_stamp_; }

std::uint64_t Transform::WalkChainStamp() const noexcept {
  // A link that keeps its own chain's newest stamp answers for everything above it.
  std::uint64_t newest = stamp_;
  for (const Transform* parent = parent_; parent != nullptr; parent = parent->parent_) {
    parent->watched_ = true;
    if (parent->chain_kept_) {
      newest = std::max(newest, parent->chain_stamp_);
      break;
    }
    newest = std::max(newest, parent->stamp_);
  }
  chain_stamp_ = newest;
  chain_kept_ = true;
  return newest;
}

void Transform::DropKept() noexcept {
  ForgetOwnKept();
  if (!watched_) return;
  // Whatever below keeps a value made since the flag was set: every kept value marks the whole
  // chain above it, so a subtree without the flag keeps nothing to forget.
  watched_ = false;
  for (Transform* child : child_transforms_) child->DropKept();
}

std::shared_ptr<Component> Transform::Clone() const {
  throw std::logic_error("a Transform is copied with its GameObject");
}

const Transform::Affine& Transform::ComposeWorld() const noexcept {
  // Composed from this transform outward, as the chain would be on every call; the result is kept
  // until a link's local values or parent change.
  Affine world;
  const Transform* parent = nullptr;
  bool resumed = false;
  if (inner_top_ != nullptr && stamp_ <= inner_made_) {
    // Every link up to the kept product's top unchanged (a change or a move of a link takes a newer
    // stamp; a link taken out ends the walk short of the top): compose on from above it.
    for (const Transform* link = parent_; link != nullptr && link->stamp_ <= inner_made_; link = link->parent_) {
      link->watched_ = true;
      if (link == inner_top_) {
        world = inner_;
        parent = link->parent_;
        resumed = true;
        break;
      }
    }
  }
  if (!resumed) {
    // Kept anew: the links below the first one that changed since the last composing, as those
    // are the ones likely to stay.
    const std::uint64_t since = inner_made_;
    inner_top_ = nullptr;
    bool changed = stamp_ > since;
    const Transform* below = this;
    world = LocalAffine();
    for (parent = parent_; parent != nullptr; parent = parent->parent_) {
      if (!changed && parent->stamp_ > since) {
        changed = true;
        if (below != this) {
          inner_ = world;
          inner_top_ = below;
        }
      }
      world = parent->LocalAffine().Then(world);
      parent->watched_ = true;
      below = parent;
    }
    inner_made_ = LastStamp();
  }
  for (; parent != nullptr; parent = parent->parent_) {
    world = parent->LocalAffine().Then(world);
    parent->watched_ = true;
  }
  world_ = world;
  world_kept_ = true;
  return world_;
}

const Transform::Affine& Transform::MakeLocal() const noexcept {
  local_ = Affine::Local(local_position_, local_rotation_, local_scale_);
  local_kept_ = true;
  return local_;
}

const Transform::Affine& Transform::InvertWorld() const noexcept {
  inverse_ = LocalToWorld().Inverse();
  inverse_kept_ = true;
  return inverse_;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
  GameObject& object = GetGameObject();
  if (parent == parent_) return;
  if (!IsAlive(&object) || SceneAccess::IsDestroying(object)) {
    LogError("SetParent on a destroyed object: " + object.GetName());
    return;
  }
  if (parent != nullptr) {
    if (!IsAlive(parent) || SceneAccess::IsDestroying(parent->GetGameObject())) {
      LogError("SetParent to a destroyed parent: " + object.GetName());
      return;
    }
    if (parent->IsChildOf(*this)) {
      LogError("An object cannot be made a child of itself or of its own descendant: " + object.GetName());
      return;
    }
  }
  const Vector3 position = GetPosition();
  const float rotation = GetRotation();
  const Vector3 lossy = GetLossyScale();
  const bool wasLive = SceneAccess::IsLive(object);
  auto hold = object.GetPtr();
  Scene* scene = object.GetScene();
  SceneAccess::RemoveFromContainer(object);
  SceneAccess::Place(hold, parent, scene);
  if (worldPositionStays) {
    SetPosition(position);
    SetRotation(rotation);
    Vector3 scale = lossy;
    if (parent != nullptr) {
      const Vector3 parentScale = parent->GetLossyScale();
      if (parentScale.x != 0) scale.x /= parentScale.x;
      if (parentScale.y != 0) scale.y /= parentScale.y;
      if (parentScale.z != 0) scale.z /= parentScale.z;
    }
    local_scale_ = scale;
    local_kept_ = false;
  }
  MarkChanged();
  const bool isLive = SceneAccess::IsLive(object);
  if (!wasLive && isLive)
    SceneAccess::ActivateTree(object);
  else if (wasLive && !isLive)
    SceneAccess::DeactivateTree(object);
}

Transform& Transform::GetChild(int index) const {
  if (index < 0 || index >= GetChildCount()) throw std::out_of_range("child index out of range");
  return ChildAt(index);
}

namespace {

std::vector<std::shared_ptr<GameObject>>* Siblings(Transform& transform) {
  if (Transform* parent = transform.GetParent()) return &SceneAccess::Children(*parent);
  if (Scene* scene = transform.GetGameObject().GetScene()) return &SceneAccess::Roots(*scene);
  return nullptr;
}

}  // namespace

int Transform::GetSiblingIndex() const {
  auto* siblings = Siblings(const_cast<Transform&>(*this));
  if (siblings == nullptr) return 0;
  for (std::size_t i = 0; i < siblings->size(); ++i)
    if ((*siblings)[i].get() == &GetGameObject()) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto* siblings = Siblings(*this);
  if (siblings == nullptr || siblings->empty()) return;
  const int from = GetSiblingIndex();
  const int to = std::clamp(index, 0, static_cast<int>(siblings->size()) - 1);
  if (from == to) return;
  auto entry = (*siblings)[from];
  siblings->erase(siblings->begin() + from);
  siblings->insert(siblings->begin() + to, std::move(entry));
  scene_detail::NoteStructureChange();
}

void Transform::SetAsLastSibling() {
  if (auto* siblings = Siblings(*this)) SetSiblingIndex(static_cast<int>(siblings->size()) - 1);
}

Transform& Transform::GetRoot() {
  Transform* root = this;
  while (root->parent_ != nullptr) root = root->parent_;
  return *root;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* current = this; current != nullptr; current = current->parent_)
    if (current == &ancestor) return true;
  return false;
}

Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    const auto slash = path.find('/');
    const std::string_view name = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    const Transform* next = nullptr;
    for (const auto& child : current->children_)
      if (child->GetName() == name) {
        next = &child->GetTransform();
        break;
      }
    current = next;
  }
  return const_cast<Transform*>(current);
}

void Transform::DetachChildren() {
  while (!children_.empty()) {
    Transform& child = children_.back()->GetTransform();
    child.SetParent(nullptr, true);
    if (!children_.empty() && &children_.back()->GetTransform() == &child) break;  // refused
  }
}

// --- placement ----------------------------------------------------------------------------

// Setting the value a transform already holds (bit for bit) is no change: observers keyed on the
// stamp (physics sync, canvas placement) would only redo the same work. Resting objects set their
// placement every frame.
void Transform::AssignLocalPosition(Vector3 position) noexcept {
  local_position_ = position;
  local_kept_ = false;
  MarkChanged();
}

bool Transform::AssignLocalRotation(float degrees) noexcept {
  const float normalized = NormalizeDegrees(degrees);
  if (std::bit_cast<std::uint32_t>(normalized) == std::bit_cast<std::uint32_t>(local_rotation_)) return false;
  local_rotation_ = normalized;
  local_kept_ = false;
  return true;
}

float Transform::LocalRotationFor(float degrees) const noexcept {
  return parent_ == nullptr ? degrees : static_cast<float>(degrees - double(parent_->GetRotation()));
}

void Transform::SetLocalRotation(float degrees) noexcept {
  if (AssignLocalRotation(degrees)) MarkChanged();
}

void Transform::AssignLocalScale(Vector3 scale) noexcept {
  local_scale_ = scale;
  local_kept_ = false;
  MarkChanged();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, float degrees) noexcept {
  SetLocalPosition(position);
  SetLocalRotation(degrees);
}

void Transform::SetLocalPositionAndScale(Vector3 position, Vector3 scale) noexcept {
  if (AssignLocalPositionAndScale(position, scale)) MarkChanged();
}

// The single changes would have left each child's stamp up the chain in turn, so the newest last; a
// newer one that reached a link meanwhile stays.
void Transform::SiblingChanges::MarkAbove() noexcept {
  for (Transform* link = above_; link != nullptr; link = link->parent_)
    link->subtree_stamp_ = std::max(link->subtree_stamp_, newest_);
  above_ = nullptr;
}

float Transform::SumRotation() const noexcept {
  double degrees = 0;  // from 0, as a sum that a -0 rotation cannot turn into -0
  degrees += local_rotation_;
  for (const Transform* parent = parent_; parent != nullptr; parent = parent->parent_) {
    degrees += parent->local_rotation_;
    parent->watched_ = true;
  }
  rotation_ = NormalizeDegrees(degrees);
  rotation_kept_ = true;
  return rotation_;
}

void Transform::SetRotation(float degrees) noexcept { SetLocalRotation(LocalRotationFor(degrees)); }

void Transform::SetPositionAndRotation(Vector3 position, float degrees) noexcept {
  // SetPosition then SetRotation, with one mark for both. The rotation reads only the parent, which
  // the position's mark does not touch, and nothing reads this transform between the two: a new
  // rotation after that mark leaves what a second mark would.
  const std::uint64_t before = stamp_;
  SetPosition(position);
  if (AssignLocalRotation(LocalRotationFor(degrees)) && stamp_ == before) MarkChanged();
}

Vector3 Transform::GetLossyScale() const noexcept {
  const Affine world = LocalToWorld();
  const double radians = GetRotation() * kDegrees;
  const double cs = std::cos(radians);
  const double sn = std::sin(radians);
  // R(-rotation) · M, diagonal.
  return {static_cast<float>(cs * world.a + sn * world.c), static_cast<float>(-sn * world.b + cs * world.d),
          static_cast<float>(world.sz)};
}

// cos and sin are found as Local finds them for the rotation, once while the rotation is kept; the
// finding is out of line, so the kept read pays no register saves for the walk and the look-up.
Vector3 Transform::TransformDirection(Vector3 direction) const noexcept {
  if (!turn_kept_) [[unlikely]]
    [this]() __attribute__((noinline)) {
      CosSin(GetRotation(), turn_cs_, turn_sn_);
      turn_kept_ = true;
    }();
  return Affine::Turned({}, turn_cs_, turn_sn_, Vector3::One()).Vector(direction);
}
// The turn back by -r is the kept turn by r with its sine negated: the negated float scales to the
// negated radians exactly, and libm's cos is even and its sin odd to the bit, so the values are those
// of CosSin(-r).
Vector3 Transform::InverseTransformDirection(Vector3 direction) const noexcept {
  if (!turn_kept_) [[unlikely]]
    (void)TransformDirection({});
  return Affine::Turned({}, turn_cs_, -turn_sn_, Vector3::One()).Vector(direction);
}

Vector3 Transform::GetRight() const noexcept { return TransformDirection({1, 0, 0}); }
Vector3 Transform::GetUp() const noexcept { return TransformDirection({0, 1, 0}); }

}  // namespace quillmoor::engine
