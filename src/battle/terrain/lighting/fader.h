#pragma once
// Faders: a value that fades in, holds and fades out on its own (lights and distortions carried
// by weapon templates). Intensity runs 0 … 1; the owner advances it with CustomUpdate.
//
// Per state: Delay waits `delay`, FadeIn eases 0 → 1 over `fadeInTime` with `easeIn`, Still
// waits `stableTime` (only with `autoFadeOut`), FadeOut eases 1 → 0 over `fadeOutTime` with
// `easeOut`, then goes back to FadeIn when `cycling`, else removes the fader (OnRemove).
// A zero duration passes its state at the next step. Main thread only.

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/tween/ease.h"
#include "framework/events/multicast_event.h"

namespace quillmoor::terrain {

enum class FadeState { None = 0, Delay = 1, FadeIn = 2, Still = 3, FadeOut = 4 };

class FaderBase : public engine::Component {
 public:
  // Template values.
  bool autoStart = true;
  float delay = 0.0f;
  engine::Ease easeIn = engine::Ease::Linear;
  float fadeInTime = 0.5f;
  engine::Ease easeOut = engine::Ease::Linear;
  float fadeOutTime = 0.5f;
  bool autoFadeOut = false;
  float stableTime = 0.0f;
  bool cycling = false;
  bool Debug = false;

  FadeState State() const noexcept { return state_; }
  float CurrentTime() const noexcept { return time_; }
  float Intensity() const noexcept { return intensity_; }

  // Intensity 0, then FadeStart when `autoStart`.
  void StartFading();
  // Delay when `delay` > 0, else FadeIn; time 0.
  void FadeStart();
  void FadeIn();
  void FadeOut();
  // One step of the state machine.
  virtual void CustomUpdate(float deltaTime);
  // Asks the owner to drop this fader (raises OnRemove); the state becomes None.
  virtual void Remove() = 0;
  void Deinitialize() { Remove(); }

  // Where it shines: the object's world position when on an object, else the set position.
  engine::Vector2 Position() const;
  void SetPosition(engine::Vector2 position) noexcept { position_ = position; }

 protected:
  FaderBase() = default;
  FaderBase(const FaderBase& other);
  void StopFading() noexcept { state_ = FadeState::None; }

 private:
  FadeState state_ = FadeState::None;
  float time_ = 0.0f;
  float intensity_ = 0.0f;
  engine::Vector2 position_;
};

template <class T>
class Fader : public FaderBase {
 public:
  framework::MulticastEvent<T&> OnRemove;

  void Remove() override {
    StopFading();
    OnRemove.Invoke(static_cast<T&>(*this));
  }

 protected:
  Fader() = default;
  Fader(const Fader& other) : FaderBase(other) {}
};

}  // namespace quillmoor::terrain
