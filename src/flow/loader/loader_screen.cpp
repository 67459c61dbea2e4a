/*
 * Runs the loader view's life from fade-in through progress to fade-out and the hide event. Show
 * switches the parts on, starts the splash's slow growth and plays the show sequence; Hide stops
 * that sequence and fades the parts in one group, whose end calls OnComplete. Two flags, hiding_
 * and hidden_, keep one hide from running twice until the next Show resets them. Every tween
 * started here carries the screen's address as its id, so that destruction can end them together.
 */
#include "flow/loader/loader_screen.h"

#include "flow/loader/loader_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "flow/loader/rotator.h"
#include "ui/common/register_common_ui.h"

namespace quillmoor::flow {
namespace {

// Zero, negative and NaN durations all count as no fade.
bool HasDuration(float seconds) { return seconds > std::numeric_limits<float>::denorm_min(); }

}  // namespace

void LoaderScreen::Describe(engine::ComponentType<LoaderScreen>& type) {
  type.Field("loaderImage", &LoaderScreen::loader_image_)
      .Field("backImage", &LoaderScreen::back_image_)
      .Field("spinner", &LoaderScreen::spinner_)
      .Field("progressBar", &LoaderScreen::progress_bar_)
      .Field("label", &LoaderScreen::label_)
      .Field("fadeInDuration", &LoaderScreen::fade_in_duration_)
      .Field("fadeOutDuration", &LoaderScreen::fade_out_duration_)
      .Field("fadeCurve", &LoaderScreen::fade_curve_)
      .Field("scaleMultiplier", &LoaderScreen::scale_multiplier_)
      .Field("scaleDuration", &LoaderScreen::scale_duration_)
      .Field("hideSpinner", &LoaderScreen::hide_spinner_)
      .Field("destroyOnHide", &LoaderScreen::destroy_on_hide_);
}

void LoaderScreen::SetActive(const engine::Handle<engine::GameObject>& object, bool active) const {
  if (auto target = object.Lock()) target->SetActive(active);
}

// Components are switched through their game object. An unset or vanished reference is passed
// over, so a layout may leave parts out.
template <class T>
void LoaderScreen::SetActive(const engine::Handle<T>& component, bool active) const {
  if (auto target = component.Lock())
    if (auto* object = target->TryGetGameObject()) object->SetActive(active);
}

engine::EaseFunction LoaderScreen::FadeEase() const {
  // With no curve keys the progress is returned as it is, so a quarter of the time gives a quarter
  // of the fade.
  if (fade_curve_.Empty()) return [](float t) { return t; };
  return fade_curve_.AsEase();
}

// Builds a fade that touches only the alpha and reads the colour again at each step, so a tint
// changed meanwhile is kept. The tween holds a handle and does nothing once the graphic is gone.
engine::Tween LoaderScreen::FadeTo(const engine::Handle<engine::Graphic>& graphic, float alpha, float duration) const {
  auto tween = engine::Tweens::To<float>(
      [graphic] {
        auto target = graphic.Lock();
        return target ? target->GetColor().a : 0.0f;
      },
      [graphic](float value) {
        if (auto target = graphic.Lock()) {
          auto color = target->GetColor();
          color.a = value;
          target->SetColor(color);
        }
      },
      alpha, duration);
  tween.SetEase(FadeEase()).SetId(static_cast<const void*>(this));
  return tween;
}

void LoaderScreen::Show() {
  hiding_ = false;
  hidden_ = false;
  SetActive(loader_image_, true);
  SetActive(back_image_, true);
  SetActive(progress_bar_, true);
  if (!hide_spinner_) SetActive(spinner_, true);
  // The growth is a tween of its own, outside the show sequence, so Hide's kill of that sequence
  // does not stop it and the splash can go on growing while it fades out.
  if (auto splash = loader_image_.Lock()) {
    engine::Handle<engine::GameObject> object(splash->GetGameObjectPtr());
    auto tween = engine::Tweens::To<engine::Vector3>(
        [object] { return object ? object->GetTransform().GetLocalScale() : engine::Vector3::One(); },
        [object](engine::Vector3 scale) {
          if (auto target = object.Lock()) target->GetTransform().SetLocalScale(scale);
        },
        {scale_multiplier_, scale_multiplier_, scale_multiplier_}, scale_duration_);
    tween.SetId(static_cast<const void*>(this));
  }
  // Without a fade-in the alphas are left as they are and the parts simply appear.
  if (HasDuration(fade_in_duration_)) {
    CreateShowSequence();
    show_sequence_.Play();
  }
}

void LoaderScreen::CreateShowSequence() {
  auto setAlpha = [](const auto& handle, float alpha) {
    if (auto graphic = handle.Lock()) {
      auto color = graphic->GetColor();
      color.a = alpha;
      graphic->SetColor(color);
    }
  };
  // Made transparent before the sequence plays, or the full picture could flash up before its
  // fade. Only the splash and the spinner fade in; the background and the bar show at once.
  setAlpha(loader_image_, 0.0f);
  show_sequence_ = engine::Tweens::CreateSequence();
  show_sequence_.SetId(static_cast<const void*>(this));
  show_sequence_.Join(FadeTo(engine::Handle<engine::Graphic>(loader_image_.Lock()), 1.0f, fade_in_duration_));
  if (!hide_spinner_) {
    setAlpha(spinner_, 0.0f);
    show_sequence_.Join(FadeTo(engine::Handle<engine::Graphic>(spinner_.Lock()), 1.0f, fade_in_duration_));
  }
}

void LoaderScreen::Hide() {
  // A second call during the fade or after it does nothing, so OnLoaderHide is raised once per
  // hide.
  if (hiding_ || hidden_) return;
  hiding_ = true;
  if (!HasDuration(fade_out_duration_)) {
    OnComplete();
    return;
  }
  // The fade-in must stop first, or it and the fade-out would both write the alpha of the splash
  // and spinner.
  show_sequence_.Kill(false);
  // Every fade runs the same time and curve; the group's end is the splash fade's end.
  auto fades = engine::Tweens::CreateSequence();
  fades.SetId(static_cast<const void*>(this));
  int count = 0;
  // Counts only the graphics that exist, so the case with nothing to fade can be told apart below.
  auto add = [&](engine::Handle<engine::Graphic> graphic) {
    if (!graphic) return;
    fades.Join(FadeTo(graphic, 0.0f, fade_out_duration_));
    ++count;
  };
  add(engine::Handle<engine::Graphic>(back_image_.Lock()));
  add(engine::Handle<engine::Graphic>(label_.Lock()));
  // Of the progress bar only the fill image is faded.
  if (auto bar = progress_bar_.Lock()) add(engine::Handle<engine::Graphic>(bar->GetFillImage()));
  if (!hide_spinner_) add(engine::Handle<engine::Graphic>(spinner_.Lock()));
  add(engine::Handle<engine::Graphic>(loader_image_.Lock()));
  // With no graphic at all there is no fade to wait for. The hide completes at once, so listeners
  // still get their event.
  if (count == 0) {
    fades.Kill(false);
    OnComplete();
    return;
  }
  // The callback uses this, so it first checks through the handle that the screen still exists.
  fades.OnComplete([this, self = engine::Handle<engine::Object>(shared_from_this())] {
    if (self) OnComplete();
  });
}

void LoaderScreen::OnComplete() {
  hiding_ = false;
  hidden_ = true;
  SetActive(back_image_, false);
  SetActive(loader_image_, false);
  SetActive(progress_bar_, false);
  // Switched off even with hide_spinner_ set, while Show switches it on only without that flag.
  SetActive(spinner_, false);
  // Raised after the flags and objects are final, so a listener sees IsHidden as true. A listener
  // may also destroy the screen, which is why the state is checked again before destroying the
  // object.
  on_loader_hide_.Invoke();
  if (destroy_on_hide_ && !IsDestroyed())
    if (auto* object = TryGetGameObject(); object != nullptr && !object->IsDestroyed()) engine::Destroy(*object);
}

void LoaderScreen::SetProgressValue(float value) {
  // NaN needs its own test because clamp would return it unchanged. A value of 1.3 is stored and
  // shown as 1.
  progress_ = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  if (auto bar = progress_bar_.Lock()) bar->SetCurrentValue(progress_);
  engine::LogInfo(engine::Format("<b>Loading progress {0}</b>", value));
}

// Reaches the splash growth as well as the fades, since they share this id.
void LoaderScreen::OnDestroy() { engine::Tweens::Kill(engine::TweenId(static_cast<const void*>(this)), false); }

void LoaderScreenLayout::Describe(engine::ComponentType<LoaderScreenLayout>& type) {
  type.Field("layout", &LoaderScreenLayout::layout_);
}

void LoaderScreenLayout::Awake() {
  // An empty name means no layout is wanted and is not an error.
  if (layout_.empty()) return;
  try {
    auto original = engine::LoadTemplateFile(engine::ResolveContentFile("ui", layout_));
    engine::Instantiate(*original, &GetTransform());
  } catch (const std::exception& error) {
    // Start-up goes on without a view: the manager still tracks progress and completes its hide.
    engine::LogException(error, "LoaderScreenLayout");
  }
}

void RegisterLoaderComponents() {
  static bool registered = false;
  // The types are registered once per run; later calls return here. The flag has no lock, so calls
  // belong on one thread.
  if (registered) return;
  registered = true;
  // The layout's progress bar is a common widget.
  ui::RegisterCommonUiComponents();
  engine::ComponentRegistry::Register<LoaderScreen>("LoaderScreen");
  engine::ComponentRegistry::Register<LoaderScreenLayout>("LoaderScreenLayout");
  engine::ComponentRegistry::Register<Rotator>("Rotator");
  engine::ComponentRegistry::Register<LoaderController>("LoaderController");
}

}  // namespace quillmoor::flow
