#include "battle/terrain/objects/terrain_object_motion_controllers.h"

#include <cmath>
#include <cstdint>
#include <type_traits>

#include "battle/terrain/terrain_exceptions.h"
#include "engine/core/math_smooth.h"
#include "engine/scene/transform.h"
#include "foundation/updater/updater_service.h"
#include "framework/container/services.h"

namespace quillmoor::terrain {

namespace {

// The strong hold (two atomic counts) and the handler, out of line: most listener calls end at the
// test before it, which then carries none of the hold's code.
template <auto Handler, class T>
[[gnu::noinline]] void Act(const std::weak_ptr<T>& weak, TerrainRefreshData& refreshData) {
  if (auto self = weak.lock(); self && !self->IsDestroyed()) ((*self).*Handler)(refreshData);
}

// Hub callbacks hold the controller weakly: one destroyed without its teardown is skipped. A
// read-only `wanted` is asked first, without taking a strong hold: most refreshes lie away from a
// sitting object or are no crater under a walker; only a call that acts holds it (its listeners may
// let go of it meanwhile). The members are template arguments so that each listener call inlines
// them: every refresh calls every object's listener.
template <auto Handler, auto Wanted, class T>
int SubscribeRefreshed(ITerrainEvents& events, T& controller) {
  std::weak_ptr<T> weak = std::static_pointer_cast<T>(controller.shared_from_this());
  return events.SubscribeOnTerrainRefreshed([weak, raw = &controller](TerrainRefreshData& refreshData) {
    if constexpr (std::is_member_function_pointer_v<decltype(Wanted)>) {
      if (!weak.expired() && !raw->IsDestroyed() && (raw->*Wanted)(refreshData)) Act<Handler>(weak, refreshData);
    } else {
      // A test of the record alone goes first: a refresh it leaves out reads nothing of the walker.
      if (Wanted(refreshData) && !weak.expired() && !raw->IsDestroyed()) Act<Handler>(weak, refreshData);
    }
  });
}

template <class T>
T& Wired(const engine::Handle<T>& handle, const char* message) {
  T* value = handle.Get();
  if (value == nullptr) throw TerrainException(message);
  return *value;
}

}  // namespace

// --- base ---

void BaseTerrainObjectMotionController::Initialize(ITerrainEvents& /*terrainEvents*/, float /*splineTf*/,
                                                   float /*worldPositionZ*/, IMotionResolver& motionResolver) {
  motion_resolver_ = &motionResolver;
}

void BaseTerrainObjectMotionController::Initialize(ITerrainEvents& /*terrainEvents*/,
                                                   const foundation::Bounds& /*bounds*/, float /*worldPositionZ*/,
                                                   IMotionResolver& motionResolver) {
  motion_resolver_ = &motionResolver;
}

// --- moving ---

void TerrainObjectMotionController::Initialize(ITerrainEvents& terrainEvents, float splineTf, float worldPositionZ,
                                               IMotionResolver& motionResolver) {
  if (IsInitialized()) Deinitialize();
  auto& motion = Wired(splinePathMotion, "Terrain object motion has no spline path motion.");
  auto& rotation = Wired(splinePathRotation, "Terrain object motion has no spline path rotation.");
  BaseTerrainObjectMotionController::Initialize(terrainEvents, splineTf, worldPositionZ, motionResolver);
  terrain_events_ = &terrainEvents;
  motion.Initialize(speed, splineTf, worldPositionZ, motionResolver, &terrainEvents);
  rotation.Initialize(motionResolver, rotationConfig, worldPositionZ);
  refreshed_token_ = SubscribeRefreshed<&TerrainObjectMotionController::OnTerrainRefreshed,
                                        &TerrainObjectMotionController::MovesWalker>(terrainEvents, *this);
  if (!updater_) updater_ = framework::Services::GetService<foundation::IUpdaterService>();
  if (updater_) updater_->Register(std::static_pointer_cast<TerrainObjectMotionController>(shared_from_this()));
}

void TerrainObjectMotionController::Deinitialize() {
  if (terrain_events_ != nullptr) terrain_events_->UnsubscribeOnTerrainRefreshed(refreshed_token_);
  terrain_events_ = nullptr;
  refreshed_token_ = 0;
  if (updater_) updater_->Unregister(std::static_pointer_cast<TerrainObjectMotionController>(shared_from_this()));
}

void TerrainObjectMotionController::CustomUpdate(float deltaTime) {
  if (!IsInitialized()) return;
  if (auto* motion = splinePathMotion.Get()) motion->CustomUpdate(deltaTime);
  if (auto* rotation = splinePathRotation.Get()) rotation->CustomUpdate(deltaTime);
}

bool TerrainObjectMotionController::MovesWalker(const TerrainRefreshData& refreshData) {
  // Only craters move a walker; the smoother's levelling under it is its own doing.
  return refreshData.Source() == TerrainRefreshData::SourceType::Indent;
}

void TerrainObjectMotionController::OnTerrainRefreshed(TerrainRefreshData& refreshData) {
  if (!MovesWalker(refreshData)) return;
  if (auto* motion = splinePathMotion.Get()) motion->AutoAdjustPosition();
}

void TerrainObjectMotionController::Move() {
  if (auto* motion = splinePathMotion.Get()) motion->Move();
}

void TerrainObjectMotionController::Brake() {
  if (auto* motion = splinePathMotion.Get()) motion->Brake();
}

void TerrainObjectMotionController::ChangeRunState(bool run) {
  if (auto* motion = splinePathMotion.Get()) motion->SetSpeed(run ? runSpeed : speed);
}

float TerrainObjectMotionController::SpeedDirection() const {
  const auto* motion = splinePathMotion.Get();
  return motion != nullptr ? motion->SpeedDirection() : 1.0f;
}

void TerrainObjectMotionController::SetSpeedDirection(float direction) {
  if (auto* motion = splinePathMotion.Get()) motion->SetSpeedDirection(direction);
}

float TerrainObjectMotionController::SplinePosition() const {
  const auto* motion = splinePathMotion.Get();
  return motion != nullptr ? motion->SplinePosition() : 0.0f;
}

float TerrainObjectMotionController::Speed() const {
  const auto* motion = splinePathMotion.Get();
  return motion != nullptr ? motion->CurrentSpeed() : 0.0f;
}

void TerrainObjectMotionController::Describe(engine::ComponentType<TerrainObjectMotionController>& type) {
  type.Field("splinePathMotion", &TerrainObjectMotionController::splinePathMotion)
      .Field("splinePathRotation", &TerrainObjectMotionController::splinePathRotation)
      .Field("speed", &TerrainObjectMotionController::speed)
      .Field("runSpeed", &TerrainObjectMotionController::runSpeed)
      .Field("rotationConfig", &TerrainObjectMotionController::rotationConfig)
      .Operation("Move", &TerrainObjectMotionController::Move)
      .Operation("Brake", &TerrainObjectMotionController::Brake);
}

// --- static ---

void TerrainObjectStaticMotionController::Initialize(ITerrainEvents& terrainEvents, float splineTf,
                                                     float worldPositionZ, IMotionResolver& motionResolver) {
  if (IsInitialized()) Deinitialize();
  auto& placing = Wired(resolver, "Terrain object motion has no manual resolver.");
  BaseTerrainObjectMotionController::Initialize(terrainEvents, splineTf, worldPositionZ, motionResolver);
  terrain_events_ = &terrainEvents;
  is_rotation_enabled_ = true;
  placing.Initialize(splineTf, worldPositionZ, motionResolver);
  refreshed_token_ = SubscribeRefreshed<&TerrainObjectStaticMotionController::TryAutoAdjustPosition,
                                        &TerrainObjectStaticMotionController::CoversHere>(terrainEvents, *this);
}

void TerrainObjectStaticMotionController::Deinitialize() {
  if (terrain_events_ != nullptr) terrain_events_->UnsubscribeOnTerrainRefreshed(refreshed_token_);
  terrain_events_ = nullptr;
  refreshed_token_ = 0;
  motion_resolver_ = nullptr;
}

float TerrainObjectStaticMotionController::SplinePosition() const {
  const auto* placing = resolver.Get();
  return placing != nullptr ? placing->SplinePosition() : 0.0f;
}

bool TerrainObjectStaticMotionController::AutoRotate() const {
  const auto* placing = resolver.Get();
  return placing != nullptr && placing->AutoRotate();
}

void TerrainObjectStaticMotionController::SetAutoRotate(bool value) {
  if (auto* placing = resolver.Get()) placing->SetAutoRotate(value);
}

bool TerrainObjectStaticMotionController::IsValidAngle(float maxSlopeAngle) const {
  return std::fabs(GetCurrentResolvedAngle()) < maxSlopeAngle;
}

float TerrainObjectStaticMotionController::GetCurrentResolvedAngle() const {
  if (motion_resolver_ == nullptr) return 0.0f;
  // Tilts come as -270 … 90; an overhang's normal must not read as a steep positive slope.
  return engine::DeltaAngle(0.0f, motion_resolver_->ResolveRotation(SplinePosition()));
}

void TerrainObjectStaticMotionController::SetRotation(float angle) {
  if (auto* placing = resolver.Get()) placing->SetRotation(angle);
}

bool TerrainObjectStaticMotionController::Covers(TerrainRefreshData& refreshData) const {
  return CoversHere(refreshData);
}

[[gnu::always_inline]] inline bool TerrainObjectStaticMotionController::CoversHere(
    TerrainRefreshData& refreshData) const {
  const auto* placing = resolver.Get();
  if (placing == nullptr || !placing->IsInitialized()) return false;
  // Every refresh asks where a sitting object is, which seldom changes: kept while its pose has
  // not (ChainStamp), read as TargetTransformPosition reads it.
  const float x = kept_position_.Of(placing->Target()).x;
  const foundation::Bounds delta = refreshData.GetDeltaBounds();
  return !(x < delta.min.x || x > delta.max.x);  // not the reverse test: a NaN X is re-seated
}

void TerrainObjectStaticMotionController::TryAutoAdjustPosition(TerrainRefreshData& refreshData) {
  if (!Covers(refreshData)) return;
  auto* placing = resolver.Get();
  placing->AutoAdjustPosition();
  if (is_rotation_enabled_) placing->AutoAdjustRotation();
  on_position_auto_adjusted_.Raise();
}

void TerrainObjectStaticMotionController::Describe(engine::ComponentType<TerrainObjectStaticMotionController>& type) {
  type.Field("resolver", &TerrainObjectStaticMotionController::resolver);
}

}  // namespace quillmoor::terrain
