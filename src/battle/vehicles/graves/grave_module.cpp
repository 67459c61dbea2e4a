/*
 * Turns a vehicle's grave request into a spawned TankGrave, or completes the death without one.
 * Listen subscribes to the vehicles given at construction and to those of later spawns. The
 * request handler resolves the templates, spawns the grave, fills its request and services and
 * starts it, handing over a callback that completes the death. The failure paths go through
 * CompleteLater instead, which keeps its tweens in pending_ so that Deinitialize can finish them.
 * Vehicles are held through handles that are checked at the moment of use.
 */
#include "battle/vehicles/graves/grave_module.h"

#include <algorithm>

#include "battle/terrain/graves/tank_grave_data.h"
#include "battle/vehicles/controller/vehicle_controller.h"
#include "battle/vehicles/controller/vehicle_damage_receiver.h"
#include "engine/core/log.h"
#include "engine/core/type_enum.h"
#include "engine/scene/serialization.h"
#include "foundation/components/do_virtual_wrapper.h"

namespace quillmoor::vehicles {
namespace {

// The vehicle must already be owned by a shared_ptr, or shared_from_this throws. The cast brings
// the base pointer back to the controller type.
std::shared_ptr<VehicleController> OwnedBy(VehicleController& vehicle) {
  return std::static_pointer_cast<VehicleController>(vehicle.shared_from_this());
}

// The config's own template, else the one it names (a load failure is logged: no template).
std::shared_ptr<engine::GameObject> Resolve(const std::shared_ptr<engine::GameObject>& own, const std::string& name) {
  // With neither a template nor a name the result is null, the same answer as a failed load, so
  // callers test for one case only.
  if (own || name.empty()) return own;
  try {
    return engine::LoadTemplate(name);
  } catch (...) {
    engine::LogCurrentException("grave template '" + name + "'");
    return nullptr;
  }
}

}  // namespace

GraveModule::GraveModule(const terrain::ModuleCommonSettings& common, const level::VehicleEntities& vehicles)
    : common_(common) {
  // The starting vehicles are taken directly; the subscription below brings in only later spawns.
  Listen(vehicles);
  if (common_.LevelFlowEvents != nullptr)
    spawned_token_ = common_.LevelFlowEvents->SubscribeOnVehiclesSpawned(
        [this](const level::VehicleEntities& spawned) { Listen(spawned); });
}

GraveModule::~GraveModule() { Deinitialize(); }

void GraveModule::Listen(const level::VehicleEntities& vehicles) {
  for (const auto& entity : vehicles) {
    VehicleController* controller = entity ? entity->Controller() : nullptr;
    if (controller == nullptr) continue;
    // A spawn list may repeat a vehicle already heard. A second subscription would answer one
    // death with two graves.
    const bool known = std::any_of(listened_.begin(), listened_.end(),
                                   [&](const Listened& entry) { return entry.vehicle.Get() == controller; });
    if (known) continue;
    const int token = controller->ReadOnlyVehicleEvents().SubscribeOnVehicleGraveRequested(
        [this](const terrain::TankGraveData& data) { VehicleEvents_OnVehicleGraveRequested(data); });
    // The token is kept beside its vehicle because unsubscribing needs both.
    listened_.push_back({engine::Handle<VehicleController>(OwnedBy(*controller)), token});
  }
}

// Can be called again, as the destructor does after an explicit call: the token is zeroed and both
// lists are emptied, so the second pass finds nothing to do. Token 0 stands for no spawn
// subscription.
void GraveModule::Deinitialize() {
  if (common_.LevelFlowEvents != nullptr && spawned_token_ != 0)
    common_.LevelFlowEvents->UnsubscribeOnVehiclesSpawned(spawned_token_);
  spawned_token_ = 0;
  for (const auto& entry : listened_)
    if (auto* vehicle = entry.vehicle.Get()) vehicle->ReadOnlyVehicleEvents().UnsubscribeOnVehicleGraveRequested(entry.token);
  listened_.clear();
  // A death still waiting for its late completion is completed now: nothing else would.
  for (auto& call : pending_) call.Kill(true);
  pending_.clear();
}

void GraveModule::CompleteLater(VehicleController& vehicle) {
  // Not inside the death state's own call: the flow completes the death on its next tween step.
  engine::Handle<VehicleController> handle(OwnedBy(vehicle));
  // The lambda holds a handle, not the reference, because the vehicle may be gone when the tween
  // runs; the completion is then skipped.
  pending_.push_back(foundation::DOVirtualWrapper::DelayedCall(0.0, [handle] {
    if (auto* done = handle.Get()) done->CompleteVehicleDeath();
  }));
}

void GraveModule::VehicleEvents_OnVehicleGraveRequested(const terrain::TankGraveData& data) {
  VehicleController& vehicle = data.TargetVehicle();
  const VehicleDeathConfig& config = data.DeathConfig();
  terrain::TerrainObjectsManager* manager = common_.MainManager;
  const auto graveTemplate = Resolve(config.graveTemplate, config.graveTemplateName);
  const auto explosionTemplate = Resolve(config.graveExplosionTemplate, config.graveExplosionTemplateName);
  // The manager spawns the grave and the resolver finds its place on the ground, so both are as
  // necessary as the template. A null explosion template does not stop the grave and is passed on
  // as it is.
  if (manager == nullptr || common_.MotionResolver == nullptr || !graveTemplate) {
    engine::LogWarning("Vehicle '" + vehicle.GetGameObject().GetName() +
                       "' asked for a grave without a grave template: completing its death");
    CompleteLater(vehicle);
    return;
  }
  const float tf = common_.MotionResolver->GetSplineTF(vehicle.GetTransform().GetPosition());
  // The template is tested before spawning, so one without a TankGrave leaves no stray object
  // behind. A spawn that returns null ends in the same branch below.
  auto grave = graveTemplate->GetComponent<terrain::TankGrave>() ? manager->SingleSpawn<terrain::TankGrave>(graveTemplate)
                                                                 : nullptr;
  if (!grave) {
    engine::LogWarning("Grave template '" + graveTemplate->GetName() + "' has no TankGrave: completing the death");
    CompleteLater(vehicle);
    return;
  }
  terrain::TankGraveRequest request;
  request.explosionTemplate = explosionTemplate;
  request.explosionOffset = config.graveExplosionOffset;
  request.animationStartDelay = config.fatalityAnimationStartDelayAfterExplosion;
  request.cameraZoomDelay = config.fatalityCameraZoomDelayAfterExplosion;
  // Other actor types keep the request's default side; the type's name is still passed on below.
  switch (vehicle.VehicleActorType()) {
    case ActorType::Player: request.side = terrain::GraveActorSide::Player; break;
    case ActorType::Ai: request.side = terrain::GraveActorSide::Ai; break;
    default: break;
  }
  request.actorTypeName = engine::EnumToString(vehicle.VehicleActorType());
  engine::Handle<VehicleController> handle(OwnedBy(vehicle));
  // The grave may outlast the vehicle, so it gets a handle as well and does nothing once the
  // vehicle is gone.
  request.completeDeath = [handle] {
    if (auto* done = handle.Get()) done->CompleteVehicleDeath();
  };
  terrain::TankGraveServices services;
  services.feedbackEvents = common_.FeedbackEvents;
  services.terrainEvents = common_.TerrainEvents;
  services.motionResolver = common_.MotionResolver;
  services.vfxRoot = common_.VfxRoot();
  services.explosionRoot = common_.LevelRoot;
  services.fxController = common_.FxController;
  services.soundManager = common_.SoundManager;
  services.tapticService = common_.TapticService;
  grave->SetAnchors(common_.Anchors);
  try {
    // The request is moved away here and must not be read afterwards. The count rises only when
    // Initialize returns, so a grave that fails to start is not counted.
    grave->Initialize(services, std::move(request), tf);
    ++graves_made_;
  } catch (...) {
    engine::LogCurrentException("grave of '" + vehicle.GetGameObject().GetName() + "': completing the death without it");
    // The half-started grave goes back to the manager before the death is completed by the
    // fallback.
    manager->Release(*grave);
    CompleteLater(vehicle);
  }
}

}  // namespace quillmoor::vehicles
