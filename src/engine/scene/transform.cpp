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
  // fmod is exact and leaves a value in [0, 360) as it is: only one outside needs the call.
  double value = degrees;
  if (!(value >= 0.0 && value < 360.0)) {
    value = std::fmod(degrees, 360.0);
    if (value < 0) value += 360.0;
  }
  auto result = static_cast<float>(value);
  return result >= 360.0f ? 0.0f : result;
}

bool SameBits(Vector3 a, Vector3 b) {
  return std::bit_cast<std::uint32_t>(a.x) == std::bit_cast<std::uint32_t>(b.x) &&
         std::bit_cast<std::uint32_t>(a.y) == std::bit_cast<std::uint32_t>(b.y) &&
         std::bit_cast<std::uint32_t>(a.z) == std::bit_cast<std::uint32_t>(b.z);
}

}  // namespace

// x' = [a b; c d] (x, y) + (tx, ty); z' = sz z + tz.
struct Transform::Affine {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0, sz = 1, tz = 0;

  static Affine Local(Vector3 position, float degrees, Vector3 scale) {
    double cs, sn;
    CosSin(degrees, cs, sn);
    return {cs * scale.x, -sn * scale.y, sn * scale.x, cs * scale.y, position.x, position.y, scale.z, position.z};
  }
  // cos and sin of `degrees`: world placement walks every parent's rotation on each call, and most
  // rotations are 0 or repeat from call to call, so the last results are kept by angle (per thread).
  static void CosSin(float degrees, double& cs, double& sn) {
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
  // this ∘ inner
  Affine Then(const Affine& inner) const {
    return {a * inner.a + b * inner.c,
            a * inner.b + b * inner.d,
            c * inner.a + d * inner.c,
            c * inner.b + d * inner.d,
            a * inner.tx + b * inner.ty + tx,
            c * inner.tx + d * inner.ty + ty,
            sz * inner.sz,
            sz * inner.tz + tz};
  }
  Vector3 Point(Vector3 p) const {
    return {static_cast<float>(a * p.x + b * p.y + tx), static_cast<float>(c * p.x + d * p.y + ty),
            static_cast<float>(sz * p.z + tz)};
  }
  Vector3 Vector(Vector3 v) const {
    return {static_cast<float>(a * v.x + b * v.y), static_cast<float>(c * v.x + d * v.y), static_cast<float>(sz * v.z)};
  }
  // Inverse; a degenerate (zero-scale) part maps to zero.
  Affine Inverse() const {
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
};

Transform::Transform() { SceneAccess::SetTicks(*this, false); }
Transform::~Transform() = default;

namespace {
std::uint64_t g_last_stamp = 0;
}  // namespace

std::uint64_t Transform::NextStamp() noexcept { return ++g_last_stamp; }
std::uint64_t Transform::LastStamp() noexcept { return g_last_stamp; }

std::uint64_t Transform::ChainStamp() const noexcept {
  std::uint64_t newest = stamp_;
  for (const Transform* parent = parent_; parent != nullptr; parent = parent->parent_)
    newest = std::max(newest, parent->stamp_);
  return newest;
}

std::shared_ptr<Component> Transform::Clone() const {
  throw std::logic_error("a Transform is copied with its GameObject");
}

namespace {

// The kept world placement of one transform below a parent (see LocalToWorld), with its inverse
// made on first use. Slots are picked by address; a slot answers only for its owner.
template <class A>
struct WorldSlot {
  const Transform* owner = nullptr;
  std::uint64_t stamp = 0;
  std::uint64_t links = 0;
  std::uint64_t seen = 0;  // the counter when last checked or made
  bool inverted = false;
  A world;
  A inverse;
};

template <class A>
WorldSlot<A>& SlotOf(const Transform* transform) noexcept {
  static thread_local WorldSlot<A> slots[512];
  const auto key = reinterpret_cast<std::uintptr_t>(transform);
  return slots[((key >> 4) ^ (key >> 13)) & 511u];
}

// The slot of a transform below a parent when it was checked or made since the last change
// anywhere: then its placement is current without walking the chain. Null otherwise.
template <class A>
WorldSlot<A>* CurrentSlot(const Transform* transform) noexcept {
  WorldSlot<A>& slot = SlotOf<A>(transform);
  return slot.owner == transform && slot.seen == g_last_stamp ? &slot : nullptr;
}

// The current slot of a transform below a parent (never a root: roots have none), made by `make`
// (LocalToWorld) when it is not.
template <class A, class T>
WorldSlot<A>& FreshSlot(const T* transform, A (T::*make)() const noexcept) noexcept {
  if (WorldSlot<A>* slot = CurrentSlot<A>(transform)) return *slot;
  (transform->*make)();
  return SlotOf<A>(transform);
}

template <class A>
const A& InverseOf(WorldSlot<A>& slot) noexcept {
  if (!slot.inverted) {
    slot.inverse = slot.world.Inverse();
    slot.inverted = true;
  }
  return slot.inverse;
}

}  // namespace

Transform::Affine Transform::LocalToWorld() const noexcept {
  // A root's world is its local placement; below one, the whole chain is composed again on every
  // call, and the same transforms (a tank's anchors, a preview's dots' parent) are asked many times
  // a frame. So the last results are kept by transform (per thread), valid while the chain's newest
  // stamp and its links are those they were made from: any change of a link's local values or
  // parent takes a newer stamp. Kept results are the composition below, bit for bit.
  // A result checked while the counter read the same is still good without walking the chain
  // again: no transform anywhere took a stamp since (the links' removal from a parent takes one
  // too, and a transform made at a freed one's address takes one when made). Callers in this file
  // read a current slot directly (CurrentSlot) and come here only when it is not; every way out
  // below leaves this transform's slot current.
  if (parent_ == nullptr) return Affine::Local(local_position_, local_rotation_, local_scale_);
  WorldSlot<Affine>& entry = SlotOf<Affine>(this);
  if (entry.owner == this && entry.seen == g_last_stamp) return entry.world;
  std::uint64_t newest = stamp_;
  std::uint64_t links = reinterpret_cast<std::uintptr_t>(this);
  for (const Transform* parent = parent_; parent != nullptr; parent = parent->parent_) {
    newest = std::max(newest, parent->stamp_);
    links = (links ^ reinterpret_cast<std::uintptr_t>(parent)) * 0x9E3779B97F4A7C15ull;
  }
  if (entry.owner == this && entry.stamp == newest && entry.links == links) {
    entry.seen = g_last_stamp;
    return entry.world;
  }
  Affine world = Affine::Local(local_position_, local_rotation_, local_scale_);
  for (const Transform* parent = parent_; parent != nullptr; parent = parent->parent_)
    world = Affine::Local(parent->local_position_, parent->local_rotation_, parent->local_scale_).Then(world);
  entry.owner = this;
  entry.stamp = newest;
  entry.links = links;
  entry.seen = g_last_stamp;
  entry.inverted = false;
  entry.world = world;
  return world;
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
  return children_[index]->GetTransform();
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
void Transform::SetLocalPosition(Vector3 position) noexcept {
  if (SameBits(local_position_, position)) return;
  local_position_ = position;
  MarkChanged();
}

void Transform::SetLocalRotation(float degrees) noexcept {
  const float normalized = NormalizeDegrees(degrees);
  if (std::bit_cast<std::uint32_t>(normalized) == std::bit_cast<std::uint32_t>(local_rotation_)) return;
  local_rotation_ = normalized;
  MarkChanged();
}

void Transform::SetLocalScale(Vector3 scale) noexcept {
  if (SameBits(local_scale_, scale)) return;
  local_scale_ = scale;
  MarkChanged();
}

void Transform::SetLocalPositionAndRotation(Vector3 position, float degrees) noexcept {
  SetLocalPosition(position);
  SetLocalRotation(degrees);
}

Vector3 Transform::GetPosition() const noexcept {
  if (parent_ == nullptr) return local_position_;
  if (const auto* slot = parent_->parent_ != nullptr ? CurrentSlot<Affine>(parent_) : nullptr)
    return slot->world.Point(local_position_);
  return parent_->LocalToWorld().Point(local_position_);
}

void Transform::SetPosition(Vector3 position) noexcept {
  if (parent_ == nullptr) {
    SetLocalPosition(position);
  } else if (parent_->parent_ == nullptr) {
    SetLocalPosition(parent_->LocalToWorld().Inverse().Point(position));
  } else {
    SetLocalPosition(InverseOf(FreshSlot(parent_, &Transform::LocalToWorld)).Point(position));
  }
}

float Transform::GetRotation() const noexcept {
  double degrees = 0;
  for (const Transform* current = this; current != nullptr; current = current->parent_)
    degrees += current->local_rotation_;
  return NormalizeDegrees(degrees);
}

void Transform::SetRotation(float degrees) noexcept {
  SetLocalRotation(parent_ == nullptr ? degrees : static_cast<float>(degrees - double(parent_->GetRotation())));
}

void Transform::SetPositionAndRotation(Vector3 position, float degrees) noexcept {
  SetPosition(position);
  SetRotation(degrees);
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

Vector3 Transform::TransformPoint(Vector3 point) const noexcept {
  if (const auto* slot = parent_ != nullptr ? CurrentSlot<Affine>(this) : nullptr) return slot->world.Point(point);
  return LocalToWorld().Point(point);
}
Vector3 Transform::InverseTransformPoint(Vector3 point) const noexcept {
  if (parent_ == nullptr) return LocalToWorld().Inverse().Point(point);
  return InverseOf(FreshSlot(this, &Transform::LocalToWorld)).Point(point);
}
Vector3 Transform::TransformVector(Vector3 vector) const noexcept {
  if (const auto* slot = parent_ != nullptr ? CurrentSlot<Affine>(this) : nullptr) return slot->world.Vector(vector);
  return LocalToWorld().Vector(vector);
}
Vector3 Transform::InverseTransformVector(Vector3 vector) const noexcept {
  if (parent_ == nullptr) return LocalToWorld().Inverse().Vector(vector);
  return InverseOf(FreshSlot(this, &Transform::LocalToWorld)).Vector(vector);
}

Vector3 Transform::TransformDirection(Vector3 direction) const noexcept {
  return Affine::Local({}, GetRotation(), Vector3::One()).Vector(direction);
}
Vector3 Transform::InverseTransformDirection(Vector3 direction) const noexcept {
  return Affine::Local({}, -GetRotation(), Vector3::One()).Vector(direction);
}

Vector3 Transform::GetRight() const noexcept { return TransformDirection({1, 0, 0}); }
Vector3 Transform::GetUp() const noexcept { return TransformDirection({0, 1, 0}); }

}  // namespace quillmoor::engine
