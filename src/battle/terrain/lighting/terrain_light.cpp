/*
 * Runs a fade as a small state machine and puts it to two uses, a coloured light and a distortion.
 * Initialize zeroes the intensity, starts the fade if autoStart is set and then hands the
 * component to the controller. CustomUpdate advances one phase at a time, through Delay, FadeIn,
 * Still and FadeOut, then back to FadeIn when cycling or on to Remove. Color and Distortion scale
 * their values by the intensity it leaves.
 */
#include "battle/terrain/lighting/terrain_light.h"

#include "battle/terrain/lighting/terrain_fx_controller.h"
#include "engine/scene/game_object.h"
#include "engine/scene/transform.h"

namespace quillmoor::terrain {
namespace {

float Eased(float from, float to, float p, engine::Ease ease) {
  return from + (to - from) * engine::EvaluateEase(ease, p);
}

// A zero duration passes its state at once (no division by zero).
float Ratio(float time, float duration) { return duration > 0.0f ? time / duration : 2.0f; }

}  // namespace

// The fade's progress (state, time, intensity) is not copied, so a copy has to be started itself.
FaderBase::FaderBase(const FaderBase& other)
    : engine::Component(other),
      autoStart(other.autoStart),
      delay(other.delay),
      easeIn(other.easeIn),
      fadeInTime(other.fadeInTime),
      easeOut(other.easeOut),
      fadeOutTime(other.fadeOutTime),
      autoFadeOut(other.autoFadeOut),
      stableTime(other.stableTime),
      cycling(other.cycling),
      Debug(other.Debug),
      position_(other.position_) {}

void FaderBase::StartFading() {
  intensity_ = 0.0f;
  if (autoStart) FadeStart();
}

void FaderBase::FadeStart() {
  state_ = delay > 0.0f ? FadeState::Delay : FadeState::FadeIn;
  time_ = 0.0f;
}

void FaderBase::FadeIn() {
  state_ = FadeState::FadeIn;
  time_ = 0.0f;
}

void FaderBase::FadeOut() {
  state_ = FadeState::FadeOut;
  time_ = 0.0f;
}

void FaderBase::CustomUpdate(float deltaTime) {
  switch (state_) {
    case FadeState::Delay:
      time_ += deltaTime;
      // With a delay of 0.5 and frames of 0.2, the third frame (0.6) switches; the extra 0.1 is
      // dropped and the intensity first moves on the frame after.
      if (Ratio(time_, delay) > 1.0f) {
        state_ = FadeState::FadeIn;
        time_ = 0.0f;
      }
      break;
    case FadeState::FadeIn: {
      time_ += deltaTime;
      float p = Ratio(time_, fadeInTime);
      if (p > 1.0f) {
        state_ = FadeState::Still;
        time_ = 0.0f;
        p = 1.0f;
      }
      intensity_ = Eased(0.0f, 1.0f, p, easeIn);
      break;
    }
    case FadeState::Still:
      // Without autoFadeOut the light holds here until FadeOut or another start is called.
      if (!autoFadeOut) break;
      time_ += deltaTime;
      if (Ratio(time_, stableTime) > 1.0f) {
        state_ = FadeState::FadeOut;
        time_ = 0.0f;
      }
      break;
    case FadeState::FadeOut: {
      time_ += deltaTime;
      float p = Ratio(time_, fadeOutTime);
      if (p > 1.0f) {
        p = 1.0f;
        // A cycle goes straight back to FadeIn, so the delay applies only to the first round.
        if (cycling) {
          state_ = FadeState::FadeIn;
          time_ = 0.0f;
        } else {
          // The end intensity is written before Remove, and the break leaves the component
          // untouched afterwards.
          intensity_ = Eased(1.0f, 0.0f, p, easeOut);
          Remove();
          break;
        }
      }
      intensity_ = Eased(1.0f, 0.0f, p, easeOut);
      break;
    }
    case FadeState::None: break;
  }
}

engine::Vector2 FaderBase::Position() const {
  if (TryGetGameObject() != nullptr) {
    const engine::Vector3 world = GetTransform().GetPosition();
    return {world.x, world.y};
  }
  return position_;
}

engine::Color TerrainLight::Color() const noexcept {
  const float k = Intensity();
  return {color.r * k, color.g * k, color.b * k, color.a * k};
}

void TerrainLight::Initialize(const std::shared_ptr<TerrainFxController>& fxController) {
  StartFading();
  // Null when no shared_ptr owns the component; it then fades unregistered instead of throwing.
  auto self = std::static_pointer_cast<TerrainLight>(weak_from_this().lock());
  if (fxController && self) fxController->AddLight(self);
}

std::shared_ptr<engine::Component> TerrainLight::Clone() const {
  // Plain new, because std::make_shared cannot reach the protected copy constructor.
  return std::shared_ptr<TerrainLight>(new TerrainLight(*this));
}

float TerrainDistortion::Distortion() const noexcept { return value * Intensity() * ElasticCompensationCoefficient; }

void TerrainDistortion::Initialize(const std::shared_ptr<TerrainFxController>& fxController) {
  StartFading();
  auto self = std::static_pointer_cast<TerrainDistortion>(weak_from_this().lock());
  if (fxController && self) fxController->AddDistortion(self);
}

std::shared_ptr<engine::Component> TerrainDistortion::Clone() const {
  return std::shared_ptr<TerrainDistortion>(new TerrainDistortion(*this));
}

}  // namespace quillmoor::terrain
