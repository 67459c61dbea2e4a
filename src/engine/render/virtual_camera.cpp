/*
 * Chooses one live virtual camera, works out where it wants to look and moves the real camera
 * there. Each brain update asks Live for the winner among the enabled cameras, lets it damp
 * towards its target and confine itself, blends from the previous view after a switch, then adds
 * the shake of running impulses and tells the listeners. The enabled cameras, their order counter
 * and the impulses are process-wide lists, shared by every brain. A brain remembers the view it
 * found before taking control and puts it back when no virtual camera is left.
 */
#include "engine/render/virtual_camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"

namespace quillmoor::engine {
namespace {

// Raw pointers: OnEnable adds a camera and OnDisable takes it out, so a camera must be disabled
// before it is destroyed.
std::vector<VirtualCamera*>& Enabled() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}

long long& EnableCounter() {
  static long long counter = 0;
  return counter;
}

// Holds a copy of the settings, so a running shake neither follows later edits of its source nor
// needs the source to stay alive.
struct Impulse {
  double start = 0;
  float strength = 0;
  CameraNoiseSettings settings;
};

std::vector<Impulse>& Impulses() {
  static std::vector<Impulse> impulses;
  return impulses;
}

// The share of the way to the target covered in one frame: 99% of it in `damping` seconds.
float DampFactor(float damping, float deltaTime) {
  // Zero damping jumps straight to the target; the check also keeps the division below from a zero
  // divisor.
  if (damping <= 0.0f) return 1.0f;
  if (deltaTime <= 0.0f) return 0.0f;
  // The remainder shrinks by a factor of 100 every `damping` seconds. With damping 1, a step of
  // 0.5 s covers 0.9 of the way; two such steps leave 0.01, the same as one step of a full second,
  // so the frame rate does not change the motion towards a resting target.
  return 1.0f - std::exp(-std::log(100.0f) * deltaTime / damping);
}

// Eases in and out with zero slope at both ends: 0.25 gives 0.15625, 0.5 gives 0.5.
float SmoothStep(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

// Even-odd test: counts the edges crossed by a ray from `p` towards positive x, and an odd count
// means inside.
bool Inside(const std::vector<Vector2>& polygon, Vector2 p) {
  bool inside = false;
  for (std::size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
    const Vector2 a = polygon[i], b = polygon[j];
    // Comparing both ends with the same strict `>` counts a vertex shared by two edges once for a
    // line passing through it, and skips horizontal edges, whose height would be a zero divisor.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

// Projects the point onto each edge and keeps the closest result. The polygon must have at least
// one point, as `front()` is read without a check; Confine calls it with three or more.
Vector2 NearestOnOutline(const std::vector<Vector2>& polygon, Vector2 p) {
  Vector2 best = polygon.front();
  float best_distance = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < polygon.size(); ++i) {
    const Vector2 a = polygon[i], b = polygon[(i + 1) % polygon.size()];
    const Vector2 ab = b - a;
    // This is the squared length, which is what the projection divides by. Two equal neighbouring
    // points give 0 and are treated as a single point.
    const float length = ab.x * ab.x + ab.y * ab.y;
    const float t = length > 0.0f ? std::clamp(((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / length, 0.0f, 1.0f) : 0.0f;
    const Vector2 q{a.x + ab.x * t, a.y + ab.y * t};
    const float d = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    if (d < best_distance) {
      best_distance = d;
      best = q;
    }
  }
  return best;
}

// std::clamp needs lo <= hi, so the crossed case is handled first. Bounds 0 to 10 with a half view
// of 6 give lo 6 and hi 4, and the result is 5.
float ClampAxis(float value, float lo, float hi) {
  // A view larger than the bounds in this axis sits on their centre.
  if (lo > hi) return (lo + hi) * 0.5f;
  return std::clamp(value, lo, hi);
}

}  // namespace

// --- confiner -----------------------------------------------------------------------------

void ConfinerShape2D::Describe(ComponentType<ConfinerShape2D>& type) {
  type.Field("paths", &ConfinerShape2D::paths_);
}

// Setting an index past the end fills the gap with empty paths. The version tells confiners that
// what they cached is out of date, so any new way of changing the paths has to raise it too.
void ConfinerShape2D::SetPath(int index, std::vector<Vector2> points) {
  if (index < 0) return;
  if (static_cast<std::size_t>(index) >= paths_.size()) paths_.resize(static_cast<std::size_t>(index) + 1);
  paths_[static_cast<std::size_t>(index)] = std::move(points);
  ++version_;
}

// Returns a reference into the list, which a later SetPath may invalidate; an index out of range
// gives a shared empty path.
const std::vector<Vector2>& ConfinerShape2D::GetPath(int index) const {
  static const std::vector<Vector2> empty;
  if (index < 0 || static_cast<std::size_t>(index) >= paths_.size()) return empty;
  return paths_[static_cast<std::size_t>(index)];
}

// Spans the points of all paths. Without any point it returns false and leaves `min` and `max` as
// they were.
bool ConfinerShape2D::GetBounds(Vector2& min, Vector2& max) const {
  bool any = false;
  for (const auto& path : paths_) {
    for (const Vector2 p : path) {
      if (!any) {
        min = max = p;
        any = true;
      } else {
        min = {std::min(min.x, p.x), std::min(min.y, p.y)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y)};
      }
    }
  }
  return any;
}

void VirtualCameraConfiner2D::Describe(ComponentType<VirtualCameraConfiner2D>& type) {
  type.Field("boundingShape", &VirtualCameraConfiner2D::boundingShape);
}

void VirtualCameraConfiner2D::Rebuild() {
  const ConfinerShape2D* shape = boundingShape.Get();
  cached_version_ = shape != nullptr ? shape->Version() : 0;
  has_bounds_ = shape != nullptr && shape->GetBounds(min_, max_);
  // The box covers every path, but the outline is path 0 alone.
  outline_ = shape != nullptr ? shape->GetPath(0) : std::vector<Vector2>{};
  // The outline is its own box when it runs through the box's four corners and nothing else.
  is_box_ = outline_.size() < 3;
  if (outline_.size() == 4) {
    int corners = 0;
    for (const Vector2 p : outline_) {
      const bool corner = (p.x == min_.x || p.x == max_.x) && (p.y == min_.y || p.y == max_.y);
      // One bit per corner: 1 is added for the right side and 2 for the top, so (max, min) sets
      // bit 1 and (max, max) sets bit 3. A corner listed twice leaves another bit unset, and the
      // mask stays below 0b1111.
      if (corner) corners |= 1 << ((p.x == max_.x ? 1 : 0) + (p.y == max_.y ? 2 : 0));
    }
    is_box_ = corners == 0b1111;
  }
}

// Returns the nearest allowed view centre, or `at` unchanged without a shape or without points in
// it.
Vector2 VirtualCameraConfiner2D::Confine(Vector2 at, Vector2 halfExtents) {
  const ConfinerShape2D* shape = boundingShape.Get();
  if (shape == nullptr) return at;
  if (cached_version_ != shape->Version()) Rebuild();
  if (!has_bounds_) return at;
  // The bounds shrink by half the view, so that its edges stay inside and not just its centre:
  // bounds of -10 to 10 with a half width of 4 allow centres from -6 to 6.
  Vector2 confined{ClampAxis(at.x, min_.x + halfExtents.x, max_.x - halfExtents.x),
                   ClampAxis(at.y, min_.y + halfExtents.y, max_.y - halfExtents.y)};
  // Another outline than its box: the view's centre also stays on the polygon.
  if (!is_box_ && outline_.size() >= 3 && !Inside(outline_, confined)) confined = NearestOnOutline(outline_, confined);
  return confined;
}

// --- impulses -----------------------------------------------------------------------------

void to_json(nlohmann::json& json, const CameraNoiseSettings& settings) {
  json = {{"amplitude", {settings.amplitude.x, settings.amplitude.y}},
          {"frequency", settings.frequency},
          {"duration", settings.duration}};
}

// Fields absent from the JSON keep their current values, while an unknown name throws, so a
// misspelt field does not pass unnoticed.
void from_json(const nlohmann::json& json, CameraNoiseSettings& settings) {
  if (!json.is_object()) throw std::invalid_argument("a noise profile is an object");
  for (const auto& [key, value] : json.items()) {
    if (key == "amplitude") {
      from_json(value, settings.amplitude);
    } else if (key == "frequency" || key == "duration") {
      // The type is checked before the value is read as a number. The isfinite test also catches
      // NaN, which would pass the comparison with 0.
      if (!value.is_number() || value.get<double>() < 0.0 || !std::isfinite(value.get<double>()))
        throw std::invalid_argument("\"" + key + "\" must be a number of at least 0");
      (key == "frequency" ? settings.frequency : settings.duration) = value.get<float>();
    } else {
      throw std::invalid_argument("unknown noise field '" + key + "'");
    }
  }
}

void CameraImpulseSource::Describe(ComponentType<CameraImpulseSource>& type) {
  type.Field("signal", &CameraImpulseSource::signal);
}

void CameraImpulseSource::GenerateImpulse(float strength) {
  // Written as a negated comparison so that a NaN strength is rejected too. Impulses without a
  // duration never enter the list, which keeps the division in ActiveOffset from a zero divisor.
  if (!(strength > 0.0f) || signal.duration <= 0.0f) return;
  Impulses().push_back({Time::GetTime(), strength, signal});
}

// Drops the impulses that have run out, then adds up the offsets of the rest, so overlapping
// shakes reinforce or cancel each other.
Vector2 CameraImpulseSource::ActiveOffset(double time) {
  auto& impulses = Impulses();
  std::erase_if(impulses, [time](const Impulse& impulse) {
    return time - impulse.start >= static_cast<double>(impulse.settings.duration);
  });
  Vector2 offset;
  for (const Impulse& impulse : impulses) {
    const float age = static_cast<float>(time - impulse.start);
    // An impulse that starts later than `time` stays in the list but adds nothing yet.
    if (age < 0.0f) continue;
    // Fades linearly to zero: strength 2 and duration 0.5 give 1 at an age of 0.25.
    const float fade = impulse.strength * (1.0f - age / impulse.settings.duration);
    const float phase = 2.0f * std::numbers::pi_v<float> * impulse.settings.frequency * age;
    // Two unrelated waves, so a two-axis shake does not move on a line.
    offset.x += impulse.settings.amplitude.x * fade * std::sin(phase + 0.5f);
    offset.y += impulse.settings.amplitude.y * fade * std::sin(phase * 1.31f + 1.7f);
  }
  return offset;
}

// Finished impulses count until the next ActiveOffset call removes them.
int CameraImpulseSource::ActiveImpulseCount() noexcept { return static_cast<int>(Impulses().size()); }

void CameraImpulseSource::ClearImpulses() noexcept { Impulses().clear(); }

// --- virtual camera -----------------------------------------------------------------------

void VirtualCamera::Describe(ComponentType<VirtualCamera>& type) {
  type.Field("priority", &VirtualCamera::priority)
      .Field("follow", &VirtualCamera::follow)
      .Field("useConfiner", &VirtualCamera::useConfiner)
      .Field("confinerMin", &VirtualCamera::confinerMin)
      .Field("confinerMax", &VirtualCamera::confinerMax)
      .Field("orthographicSize", &VirtualCamera::orthographicSize)
      .Field("body", &VirtualCamera::body);
}

void to_json(nlohmann::json& json, const FramingBody& body) {
  json = {{"xDamping", body.xDamping}, {"yDamping", body.yDamping}, {"zDamping", body.zDamping}};
}

void from_json(const nlohmann::json& json, FramingBody& body) {
  if (!json.is_object()) throw std::invalid_argument("a framing body is an object");
  for (const auto& [key, value] : json.items()) {
    // Maps the name to its member so that one check serves all three fields; null marks an unknown
    // name.
    float* field = key == "xDamping" ? &body.xDamping
                   : key == "yDamping" ? &body.yDamping
                   : key == "zDamping" ? &body.zDamping
                                       : nullptr;
    if (field == nullptr) throw std::invalid_argument("unknown framing body field '" + key + "'");
    if (!value.is_number() || value.get<double>() < 0.0 || !std::isfinite(value.get<double>()))
      throw std::invalid_argument("\"" + key + "\" must be a number of at least 0");
    *field = value.get<float>();
  }
}

// Takes the newest order number, so this camera wins ties. Recording the priority keeps Live from
// taking it for a change, and clearing the state makes the first update jump to the target instead
// of gliding from an old place.
void VirtualCamera::OnEnable() {
  enable_order_ = ++EnableCounter();
  seen_priority_ = priority;
  has_state_ = false;
  Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
  std::erase(Enabled(), this);
  has_state_ = false;
}

// Highest priority wins, then the highest order number; null when no camera is enabled. Choosing
// also updates the order numbers, so even a query such as IsLive can settle a tie.
VirtualCamera* VirtualCamera::Live() {
  VirtualCamera* best = nullptr;
  for (VirtualCamera* camera : Enabled()) {
    // A camera whose priority changed counts as the latest among equals (a raised camera wins
    // its tie), as one just enabled does.
    if (camera->priority != camera->seen_priority_) {
      camera->seen_priority_ = camera->priority;
      camera->enable_order_ = ++EnableCounter();
    }
    // Two cameras at priority 10 with orders 1 and 2: the second wins. If the first is lowered to
    // 5, seen by a call, and raised to 10 again, it gets a newer number and wins.
    if (best == nullptr || camera->priority > best->priority ||
        (camera->priority == best->priority && camera->enable_order_ > best->enable_order_))
      best = camera;
  }
  return best;
}

bool VirtualCamera::IsLive() const { return Live() == this; }

// The group goes first, then the follow target, then the camera's own position. Targets that are
// gone are passed over, so the choice can fall through from one frame to the next.
Vector2 VirtualCamera::DesiredPosition() const {
  Vector2 at = GetTransform().GetPosition().XY();
  bool framed = false;
  Vector2 lo, hi;
  for (const auto& member : group) {
    const Transform* target = member.target.Get();
    // The weight only switches a member on or off here; it does not pull the centre towards it.
    if (target == nullptr || member.weight <= 0.0f) continue;
    const Vector2 p = target->GetPosition().XY();
    const Vector2 r{member.radius, member.radius};
    if (!framed) {
      lo = p - r;
      hi = p + r;
      framed = true;
    } else {
      lo = {std::min(lo.x, p.x - r.x), std::min(lo.y, p.y - r.y)};
      hi = {std::max(hi.x, p.x + r.x), std::max(hi.y, p.y + r.y)};
    }
  }
  if (framed) {
    // The middle of the box around all members, not their average: radius 1 at x = 0 and radius 3
    // at x = 10 span -1 to 13, so the centre is 6.
    at = (lo + hi) * 0.5f;
  } else if (const Transform* target = follow.Get()) {
    at = target->GetPosition().XY();
  }
  if (useConfiner) {
    // The two corners may be given in either order; std::clamp itself needs them sorted. This
    // limits the centre only, without regard to the view's size.
    at.x = std::clamp(at.x, std::min(confinerMin.x, confinerMax.x), std::max(confinerMin.x, confinerMax.x));
    at.y = std::clamp(at.y, std::min(confinerMin.y, confinerMax.y), std::max(confinerMin.y, confinerMax.y));
  }
  return at;
}

void VirtualCamera::UpdateState(float deltaTime, Vector2 viewHalfExtents) {
  const Vector2 target = DesiredPosition();
  // With no earlier state there is nothing to damp from, so the camera starts on its target.
  if (!has_state_) {
    state_ = target;
    has_state_ = true;
  } else {
    state_.x += (target.x - state_.x) * DampFactor(body.xDamping, deltaTime);
    state_.y += (target.y - state_.y) * DampFactor(body.yDamping, deltaTime);
  }
  // The confined point replaces the damped state itself, so the next frame damps from where the
  // view really is and does not lag behind a hidden point outside the bounds.
  if (const auto confiner = GetGameObject().GetComponent<VirtualCameraConfiner2D>())
    if (confiner->IsEnabled()) state_ = confiner->Confine(state_, viewHalfExtents);
  // A camera that follows something stands where its view is, so it keeps that place when the
  // target goes away.
  if (follow.Get() != nullptr || !group.empty()) {
    Transform& own = GetTransform();
    own.SetPosition({state_.x, state_.y, own.GetPosition().z});
  }
}

// --- brain --------------------------------------------------------------------------------

void VirtualCameraBrain::Describe(ComponentType<VirtualCameraBrain>& type) {
  type.Field("defaultBlend", &VirtualCameraBrain::defaultBlend, ValueRange{0.0, 60.0});
}

Camera* VirtualCameraBrain::OutputCamera() const { return GetGameObject().GetComponent<Camera>().get(); }

int VirtualCameraBrain::AddUpdatedListener(std::function<void()> listener) {
  // An empty function is not stored and gets 0 instead of a token.
  if (!listener) return 0;
  const int token = next_token_++;
  listeners_.emplace_back(token, std::move(listener));
  return token;
}

// An unknown token changes nothing. During a notification the entry is only emptied, because
// erasing would shift the indices that the loop in ManualUpdate is using.
void VirtualCameraBrain::RemoveUpdatedListener(int token) {
  for (auto& entry : listeners_)
    if (entry.first == token) entry.second = nullptr;
  // While the listeners are told, the list keeps its places; it is compacted afterwards.
  if (!notifying_) std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
}

float VirtualCameraBrain::ScreenHeightToWidthRatio() {
  const int width = Input::GetScreenWidth();
  const int height = Input::GetScreenHeight();
  // Without a screen size the view counts as square, which also keeps the caller's 1 / ratio
  // finite.
  if (width <= 0 || height <= 0) return 1.0f;
  return static_cast<float>(height) / static_cast<float>(width);
}

void VirtualCameraBrain::LateUpdate() { ManualUpdate(static_cast<float>(Time::GetDeltaTime())); }

void VirtualCameraBrain::ManualUpdate(float deltaTime) {
  // Only compared, never dereferenced here, since that camera may have been destroyed since the
  // last update.
  const VirtualCamera* const previous = last_live_;
  VirtualCamera* live = VirtualCamera::Live();
  Transform& own = GetTransform();
  Camera* camera = OutputCamera();
  if (live == nullptr) {
    // No virtual camera: the view goes back to where its owner put it.
    if (rest_) own.SetPosition(*rest_);
    // `rest_size_` is set only once a virtual camera has changed the size, so an untouched size is
    // not written back.
    if (rest_size_ && camera != nullptr) camera->SetOrthographicSize(*rest_size_);
    rest_.reset();
    rest_size_.reset();
    // With no previous camera, the next one to go live cuts in without a blend.
    last_live_ = nullptr;
    blend_duration_ = 0.0f;
  } else {
    // Must be recorded before the first write to the transform below, or the owner's placement
    // would be lost.
    if (!rest_) {
      rest_ = own.GetPosition();
      output_ = rest_->XY();
      output_size_ = camera != nullptr ? camera->GetOrthographicSize() : 0.0f;
    }
    if (live != previous) {
      // The camera taking over starts from its target; the view blends there from where it stood.
      live->SnapToTarget();
      const bool blend = previous != nullptr && defaultBlend > 0.0f;
      // Starts from the last output, which may itself lie in the middle of a blend, so a switch
      // during a blend does not make the view jump.
      blend_from_ = output_;
      blend_from_size_ = output_size_;
      blend_duration_ = blend ? defaultBlend : 0.0f;
      blend_elapsed_ = 0.0f;
      last_live_ = live;
    }
    // A camera without a lens size keeps the size the view had when it took over.
    const float held_size =
        blend_from_size_ > 0.0f ? blend_from_size_ : (camera != nullptr ? camera->GetOrthographicSize() : 0.0f);
    const float size = live->orthographicSize > 0.0f ? live->orthographicSize : held_size;
    float aspect = camera != nullptr ? camera->GetAspect() : 0.0f;
    // The ratio is height to width, so it is inverted: 1920×1080 gives 0.5625 and an aspect of
    // about 1.78.
    if (aspect <= 0.0f) aspect = 1.0f / ScreenHeightToWidthRatio();
    // The size is half the view's height, so size 5 at that aspect means half extents of about 8.9
    // by 5.
    live->UpdateState(deltaTime, {size * aspect, size});
    Vector2 at = live->StatePosition();
    float view_size = size;
    if (blend_duration_ > 0.0f) {
      blend_elapsed_ += deltaTime;
      const float t = SmoothStep(blend_elapsed_ / blend_duration_);
      // `at` keeps following the live camera, so the blend ends where that camera is by then. From
      // 0 to 10 with a 2 s blend, 0.5 s in gives 0.15625 of the way, about 1.56.
      at = blend_from_ + (at - blend_from_) * t;
      if (blend_from_size_ > 0.0f) view_size = blend_from_size_ + (size - blend_from_size_) * t;
      if (blend_elapsed_ >= blend_duration_) blend_duration_ = 0.0f;
    }
    // Stored before the shake is added, so a later blend starts from the steady view.
    output_ = at;
    output_size_ = view_size;
    const Vector2 shake = CameraImpulseSource::ActiveOffset(Time::GetTime());
    own.SetPosition({at.x + shake.x, at.y + shake.y, own.GetPosition().z});
    if (camera != nullptr && view_size > 0.0f && view_size != camera->GetOrthographicSize()) {
      // Keeps the size from before the first change; later changes must not overwrite it.
      if (!rest_size_) rest_size_ = camera->GetOrthographicSize();
      camera->SetOrthographicSize(view_size);
    }
  }
  // Listeners may add or remove listeners: ones added now are told from the next update, and
  // each is called through its own copy, so the list may grow while it runs.
  notifying_ = true;
  // Fixed before the loop, so listeners appended while it runs are left for the next update.
  const std::size_t count = listeners_.size();
  for (std::size_t i = 0; i < count; ++i) {
    if (!listeners_[i].second) continue;
    // A listener that adds another can make the vector reallocate, and one that removes itself
    // empties its entry; the copy keeps the running function alive in both cases.
    const auto listener = listeners_[i].second;
    // Catching here lets the remaining listeners run and makes sure `notifying_` is cleared again.
    try {
      listener();
    } catch (...) {
      LogCurrentException("camera updated listener");
    }
  }
  notifying_ = false;
  // Removes the entries that RemoveUpdatedListener emptied during the loop.
  std::erase_if(listeners_, [](const auto& entry) { return !entry.second; });
}

}  // namespace quillmoor::engine
