/*
 * Reads the camera rig and its settings from JSON, then runs the rig by changing priorities on its
 * virtual cameras. Initialize turns the listed infos into a table of type and pointer, subscribes
 * to shakes, brain updates and the developer colour, sets up the confiner, weapon and tank
 * cameras, and raises the intro camera. ActivateCamera works from the listed infos, while
 * ResetCamera and the follow target look in the table and so need Initialize first. Subscriptions
 * are held as tokens for the clean-up.
 */
#include "battle/flow/camera/camera_controller.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "battle/flow/camera/camera_dev_overrides.h"
#include "battle/flow/camera/confiner_controller.h"
#include "battle/flow/camera/tank_camera_controller.h"
#include "battle/level/feedback_events.h"
#include "engine/core/content.h"
#include "engine/render/camera.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"

namespace quillmoor::engine {

// {"cameraType": "Vehicle_Main" or 1, "virtualCamera": reference, "activatedPriority": int}.
template <>
struct FieldCodec<level::VirtualCameraInfo> {
  // Absent fields keep the value already in the struct, and an unknown key fails. The location
  // grows by the key, such as ".cameraType", so a failure names the exact field, and it is put
  // back at the end for the caller's next read.
  static void Read(const nlohmann::json& json, level::VirtualCameraInfo& value, ReadContext& context) {
    if (!json.is_object()) context.Fail("expected an object");
    const std::string location = context.GetLocation();
    for (const auto& [key, item] : json.items()) {
      context.SetLocation(location + "." + key);
      if (key == "cameraType") {
        if (item.is_string()) {
          const auto parsed = EnumTryParse<level::InGameCameraType>(item.get<std::string>());
          if (!parsed) context.Fail("unknown camera type '" + item.get<std::string>() + "'");
          value.CameraType = *parsed;
        } else {
          int number = 0;
          FieldCodec<int>::Read(item, number, context);
          // The number is checked before it is stored, so 7 passes as Tank_Capsule and 8 is
          // refused.
          if (!EnumIsDefined(static_cast<level::InGameCameraType>(number)))
            context.Fail("unknown camera type " + std::to_string(number));
          value.CameraType = static_cast<level::InGameCameraType>(number);
        }
      } else if (key == "virtualCamera") {
        FieldCodec<Handle<VirtualCamera>>::Read(item, value.VirtualCamera, context);
      } else if (key == "activatedPriority") {
        FieldCodec<int>::Read(item, value.ActivatedPriority, context);
      } else {
        context.Fail("unknown field '" + key + "'");
      }
    }
    context.SetLocation(location);
  }
  static void Write(nlohmann::json& json, const level::VirtualCameraInfo& value, WriteContext& context) {
    json = nlohmann::json::object();
    json["cameraType"] = std::string(EnumToString(value.CameraType));
    FieldCodec<Handle<VirtualCamera>>::Write(json["virtualCamera"], value.VirtualCamera, context);
    json["activatedPriority"] = value.ActivatedPriority;
  }
  // Only the handle refers to another object; the type and priority are plain values that need no
  // remapping.
  static void Remap(level::VirtualCameraInfo& value, const CloneContext& context) {
    FieldCodec<Handle<VirtualCamera>>::Remap(value.VirtualCamera, context);
  }
};

}  // namespace quillmoor::engine

namespace quillmoor::level {
namespace {

// Absent and null both leave the default in place. The range is checked on the double before it is
// narrowed to float, and the field is written only after the checks, so an introStartDelay of 700
// fails against 0 to 600 and changes nothing.
void ReadConfigFloat(const nlohmann::json& json, const std::string& source, const char* name, float& field,
                     const engine::ValueRange& range) {
  const auto found = json.find(name);
  if (found == json.end() || found->is_null()) return;
  if (!found->is_number()) throw engine::ContentError(source, std::string(name) + ": expected a number");
  if (const auto problem = engine::RangeProblem(found->get<double>(), range); !problem.empty())
    throw engine::ContentError(source, std::string(name) + ": " + problem);
  field = found->get<float>();
}

}  // namespace

CameraConfig CameraConfig::Load(const std::string& name) {
  const auto file = engine::ResolveContentFile("configs/camera", name);
  return FromJson(engine::ReadContentJson(file), file.string());
}

CameraConfig CameraConfig::FromJson(const nlohmann::json& json, const std::string& source) {
  if (!json.is_object()) throw engine::ContentError(source, "expected an object");
  static const char* const kFields[] = {"introStartCameraHeight",
                                        "introFirstPlayerViewpointHeight",
                                        "firstPlayerViewpointPositionLerpCoefficient",
                                        "introStartDelay",
                                        "introEndDelay",
                                        "switchPlayerViewpointPositionLerpCoefficient"};
  // Unknown keys are refused first, because a misspelled name would otherwise count as absent and
  // its default would be used silently. A field added to CameraConfig needs its name in kFields as
  // well as a read below.
  for (const auto& [key, unused] : json.items())
    if (std::find(std::begin(kFields), std::end(kFields), key) == std::end(kFields))
      throw engine::ContentError(source, key + ": unknown field");
  CameraConfig config;
  const engine::ValueRange height{-1e5, 1e5};
  ReadConfigFloat(json, source, "introStartCameraHeight", config.introStartCameraHeight, height);
  ReadConfigFloat(json, source, "introFirstPlayerViewpointHeight", config.introFirstPlayerViewpointHeight, height);
  ReadConfigFloat(json, source, "firstPlayerViewpointPositionLerpCoefficient",
                  config.firstPlayerViewpointPositionLerpCoefficient, engine::kUnitInterval);
  ReadConfigFloat(json, source, "introStartDelay", config.introStartDelay, {0.0, 600.0});
  ReadConfigFloat(json, source, "introEndDelay", config.introEndDelay, {0.0, 600.0});
  ReadConfigFloat(json, source, "switchPlayerViewpointPositionLerpCoefficient",
                  config.switchPlayerViewpointPositionLerpCoefficient, engine::kUnitInterval);
  return config;
}

VirtualCameraNotExistException::VirtualCameraNotExistException(InGameCameraType type)
    : std::runtime_error("VirtualCamera of " + std::string(engine::EnumToString(type)) + " type not exist."),
      type_(type) {}

void CameraController::Describe(engine::ComponentType<CameraController>& type) {
  type.Field("cameraBrain", &CameraController::camera_brain_)
      .Field("cameraConfig", &CameraController::camera_config_name_)
      .Field("twoAxisNoiseSettings", &CameraController::two_axis_noise_settings_)
      .Field("verticalNoiseSettings", &CameraController::vertical_noise_settings_)
      .Field("introViewport", &CameraController::intro_viewport_)
      .Field("mainVehicleCameraController", &CameraController::main_vehicle_camera_)
      .Field("additionalVehicleCameraController", &CameraController::additional_vehicle_camera_)
      .Field("confinerController", &CameraController::confiner_controller_)
      .Field("virtualCameraInfos", &CameraController::virtual_camera_infos_)
      .Field("impulseSource", &CameraController::impulse_source_);
}

void CameraController::Register() {
  engine::ComponentRegistry::Register<CameraController>("CameraController");
  engine::ComponentRegistry::Register<TankCameraController>("TankCameraController");
  engine::ComponentRegistry::Register<ConfinerController>("ConfinerController");
}

// The order matters: the table is filled before Find is used, the confiner gets its bounds before
// the weapon and tank cameras use them, and the listed cameras are dropped before the intro one is
// raised.
void CameraController::Initialize(IReadOnlyFeedbackEvents* feedbackEvents, const foundation::Bounds& visibleBounds) {
  // Running again first gives back the old subscriptions, so one shake request is not handled
  // twice.
  if (initialized_) Deinitialize();
  // The flag is set only after a successful load, so a load that throws is tried again next time;
  // a config given through SetCameraConfig skips the load.
  if (!config_loaded_) {
    camera_config_ = CameraConfig::Load(camera_config_name_);
    config_loaded_ = true;
  }

  // The map first: a rig listing a type twice is refused before anything is subscribed.
  std::vector<std::pair<InGameCameraType, engine::VirtualCamera*>> cameras;
  for (const auto& info : virtual_camera_infos_) {
    const bool listed = std::any_of(cameras.begin(), cameras.end(),
                                    [&info](const auto& entry) { return entry.first == info.CameraType; });
    if (listed)
      throw std::invalid_argument("CameraController: camera type " + std::string(engine::EnumToString(info.CameraType)) +
                                  " is listed twice");
    // An entry with an empty handle is kept as null: its type still counts as listed, but Find
    // gives null for it. The list is built aside, so a duplicate throws before virtual_cameras_ is
    // replaced.
    cameras.emplace_back(info.CameraType, info.VirtualCamera.Get());
  }
  virtual_cameras_ = std::move(cameras);

  feedback_events_ = feedbackEvents;
  if (feedback_events_ != nullptr) {
    shake_token_ = feedback_events_->SubscribeOnCameraShakeRequested([this](float s) { GenerateShake(s); });
    vertical_shake_token_ =
        feedback_events_->SubscribeOnVerticalCameraShakeRequested([this](float s) { GenerateVerticalShake(s); });
  }
  if (auto* brain = camera_brain_.Get())
    brain_updated_token_ = brain->AddUpdatedListener([this] { OnCameraUpdated.Raise(); });
  camera_color_token_ = CameraDevOverrides::Current().OnInGameCameraColorChanged.Add([this] { ApplyDevColor(); });

  std::vector<engine::VirtualCamera*> all;
  for (const auto& [type, camera] : virtual_cameras_)
    if (camera != nullptr) all.push_back(camera);
  foundation::Bounds bounds = visibleBounds;
  if (auto* confiner = confiner_controller_.Get()) {
    confiner->Initialize(visibleBounds, all);
    bounds = confiner->ColliderBounds();
    // The handle is captured rather than the pointer, so once the confiner is gone the callback
    // does nothing instead of reaching a dead object.
    weapon_camera_controller_.Initialize(
        [handle = confiner_controller_](IWeaponCameraWrapper& wrapper) {
          if (auto* live = handle.Get()) live->SetupCameraConfiner(wrapper);
        });
  } else {
    weapon_camera_controller_.Initialize([bounds](IWeaponCameraWrapper& wrapper) {
      wrapper.SetConfiner(bounds.min.XY(), bounds.max.XY());
    });
  }
  if (auto* main = main_vehicle_camera_.Get()) main->Initialize(Find(InGameCameraType::Vehicle_Main), bounds, CameraBrain(), touch_service_);
  if (auto* additional = additional_vehicle_camera_.Get())
    additional->Initialize(Find(InGameCameraType::Vehicle_Additional), bounds, CameraBrain(), touch_service_);

  // Priorities left from an earlier run or set in the rig must not compete with the intro camera.
  for (const auto& [type, camera] : virtual_cameras_)
    if (camera != nullptr) camera->priority = DroppedPriority;
  // Set before ActivateCamera, which throws when the rig has no Intro_Level camera: the
  // subscriptions exist by then, and the flag lets the next Initialize remove them.
  initialized_ = true;
  ActivateCamera(InGameCameraType::Intro_Level);
  // Activating Intro_Level does not touch the tank turn, so a repeated Initialize needs this to
  // start on the main camera again.
  current_tank_camera_type_ = InGameCameraType::Vehicle_Main;
  ApplyDevColor();
}

void CameraController::ApplyDevColor() {
  const auto& color = CameraDevOverrides::Current().InGameCameraColor;
  // An unset override changes nothing, so clearing it leaves the last applied colour on the
  // camera.
  if (!color) return;
  if (auto* camera = MainCamera()) camera->SetBackgroundColor(*color);
}

// The hub must still be alive here. Its pointer and the tokens are cleared after use, so a second
// call does not unsubscribe again. The table and the loaded config are kept.
void CameraController::Deinitialize() {
  if (feedback_events_ != nullptr) {
    feedback_events_->UnsubscribeOnCameraShakeRequested(shake_token_);
    feedback_events_->UnsubscribeOnVerticalCameraShakeRequested(vertical_shake_token_);
  }
  feedback_events_ = nullptr;
  shake_token_ = vertical_shake_token_ = 0;
  if (auto* brain = camera_brain_.Get(); brain != nullptr && brain_updated_token_ != 0)
    brain->RemoveUpdatedListener(brain_updated_token_);
  brain_updated_token_ = 0;
  if (camera_color_token_ != 0) CameraDevOverrides::Current().OnInGameCameraColorChanged.Remove(camera_color_token_);
  camera_color_token_ = 0;
  if (auto* main = main_vehicle_camera_.Get()) main->Deinitialize();
  if (auto* additional = additional_vehicle_camera_.Get()) additional->Deinitialize();
  weapon_camera_controller_.Deinitialize();
  initialized_ = false;
}

// Both callbacks capture this, and the overrides are a static object that outlives the component,
// so a listener left behind would call into a destroyed controller. The tokens go to 0 so that a
// later Deinitialize skips them.
void CameraController::OnDestroy() {
  if (auto* brain = camera_brain_.Get(); brain != nullptr && brain_updated_token_ != 0)
    brain->RemoveUpdatedListener(brain_updated_token_);
  brain_updated_token_ = 0;
  if (camera_color_token_ != 0) CameraDevOverrides::Current().OnInGameCameraColorChanged.Remove(camera_color_token_);
  camera_color_token_ = 0;
}

engine::VirtualCamera* CameraController::Find(InGameCameraType type) const {
  for (const auto& [listed, camera] : virtual_cameras_)
    if (listed == type) return camera;
  return nullptr;
}

// Turns both null results of Find, a type not listed and an empty handle, into the exception.
// Before the first Initialize the table is empty, so any type throws.
engine::VirtualCamera& CameraController::Require(InGameCameraType type) const {
  engine::VirtualCamera* camera = Find(type);
  if (camera == nullptr) throw VirtualCameraNotExistException(type);
  return *camera;
}

int CameraController::ActivatedPriority(InGameCameraType type) const {
  for (const auto& info : virtual_camera_infos_)
    if (info.CameraType == type) return info.ActivatedPriority;
  return DroppedPriority;
}

// Raises one camera and lowers none: the former camera keeps its priority until ResetCamera is
// called for it.
void CameraController::ActivateCamera(InGameCameraType type) {
  const auto info = std::find_if(virtual_camera_infos_.begin(), virtual_camera_infos_.end(),
                                 [type](const VirtualCameraInfo& entry) { return entry.CameraType == type; });
  engine::VirtualCamera* camera = info != virtual_camera_infos_.end() ? info->VirtualCamera.Get() : nullptr;
  if (camera == nullptr) throw VirtualCameraNotExistException(type);
  camera->priority = info->ActivatedPriority;
  // The other tank camera takes the next viewpoint, so the switch is a blend between the two.
  if (type == InGameCameraType::Vehicle_Main) current_tank_camera_type_ = InGameCameraType::Vehicle_Additional;
  else if (type == InGameCameraType::Vehicle_Additional) current_tank_camera_type_ = InGameCameraType::Vehicle_Main;
}

void CameraController::ResetCamera(InGameCameraType type) { Require(type).priority = DroppedPriority; }

void CameraController::SetVirtualCameraFollowTarget(InGameCameraType type, engine::Transform* target) {
  engine::VirtualCamera& camera = Require(type);
  // shared_from_this requires the transform to be owned by a shared_ptr already; the cast brings
  // the returned pointer back to Transform.
  camera.follow = target != nullptr ? engine::Handle<engine::Transform>(std::static_pointer_cast<engine::Transform>(
                                          target->shared_from_this()))
                                    : engine::Handle<engine::Transform>();
}

// To place a tank camera before it goes live, call this before ActivateCamera, which flips the
// turn. After Initialize the first viewpoint goes to the main controller;
// ActivateCamera(Vehicle_Main) then makes Vehicle_Additional current, so the next viewpoint goes
// to the other one. With no controller in that slot nothing happens.
void CameraController::SetupTankViewpoint(engine::Vector3 position) {
  TankCameraController* controller = current_tank_camera_type_ == InGameCameraType::Vehicle_Additional
                                         ? additional_vehicle_camera_.Get()
                                         : main_vehicle_camera_.Get();
  if (controller != nullptr) controller->SetupTankViewpoint(position);
}

void CameraController::SetupIntroViewport(InGameCameraType type, engine::Vector3 position) {
  engine::Transform* viewport = intro_viewport_.Get();
  // Without a viewport the call ends before the type is looked up, so a missing camera throws only
  // when the viewport exists.
  if (viewport == nullptr) return;
  viewport->SetPosition(position);
  SetVirtualCameraFollowTarget(type, viewport);
}

void CameraController::GenerateShake(float strengthMultiplier) {
  if (auto* source = impulse_source_.Get()) {
    // Both kinds of shake share one impulse source, so the signal is set before each impulse;
    // otherwise the one left by the other kind would be used.
    source->SetSignal(two_axis_noise_settings_);
    source->GenerateImpulse(strengthMultiplier);
  }
}

void CameraController::GenerateVerticalShake(float strengthMultiplier) {
  if (auto* source = impulse_source_.Get()) {
    source->SetSignal(vertical_noise_settings_);
    source->GenerateImpulse(strengthMultiplier);
  }
}

engine::VirtualCamera* CameraController::GetVirtualCameraByType(InGameCameraType type) const { return &Require(type); }

engine::Camera* CameraController::MainCamera() const {
  const auto* brain = camera_brain_.Get();
  return brain != nullptr ? brain->OutputCamera() : nullptr;
}

float CameraController::ScreenHeightToWidthRatio() { return engine::VirtualCameraBrain::ScreenHeightToWidthRatio(); }

}  // namespace quillmoor::level
