/*
 * Picks one loader object, shows it under a common root and fades that root in or out. Initialize
 * puts everything in the hidden state, Show advances the saved index and starts the fade-in, and
 * Hide fades the root out or drops it at once. Both directions run under one tween id made from
 * the controller's address, so each call first ends the fade of the one before.
 */
#include "flow/loader/loader_controller.h"

#include "engine/core/log.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/game_object.h"
#include "foundation/services/cached_services.h"
#include "settings/saved/common/common_prefs.h"
#include "settings/saved/service/player_prefs_service.h"
#include "ui/animations/graphics_fade_controller.h"

namespace quillmoor::flow {

void LoaderController::Describe(engine::ComponentType<LoaderController>& type) {
  type.Field("loaderRoot", &LoaderController::loader_root_)
      .Field("loaders", &LoaderController::loaders_)
      .Field("fadeInSettings", &LoaderController::fade_in_settings_)
      .Field("fadeOutSettings", &LoaderController::fade_out_settings_);
}

void LoaderController::Setup(const std::shared_ptr<ui::GraphicsFadeController>& root,
                             const std::vector<std::shared_ptr<engine::GameObject>>& loaders,
                             foundation::TweenSettings fadeIn, foundation::TweenSettings fadeOut) {
  loader_root_ = engine::Handle<ui::GraphicsFadeController>(root);
  // Emptied first, so a second call replaces the loaders instead of adding to them.
  loaders_.clear();
  for (const auto& loader : loaders) loaders_.emplace_back(loader);
  fade_in_settings_ = std::move(fadeIn);
  fade_out_settings_ = std::move(fadeOut);
}

std::shared_ptr<settings::ICommonPrefs> LoaderController::Prefs() const {
  // Prefs set by SetCommonPrefs win over the saved state's; null means that neither is there.
  if (prefs_) return prefs_;
  auto service = foundation::CachedServices::PlayerPrefs();
  return service ? service->Common() : nullptr;
}

std::uint32_t LoaderController::CurrentLoaderIndex() const {
  auto prefs = Prefs();
  return prefs ? prefs->CurrentLoaderIndex() : 0;
}

void LoaderController::SetCurrentLoaderIndex(std::uint32_t index) {
  // Without prefs the new index is dropped, so every Show then reads 0 and picks the first loader.
  if (auto prefs = Prefs()) prefs->SetCurrentLoaderIndex(index);
}

void LoaderController::Initialize() {
  if (auto* root = loader_root_.Get()) {
    root->GetGameObject().SetActive(false);
    root->SetAlpha(0.0f);
  }
  for (const auto& loader : loaders_)
    if (auto* object = loader.Get()) object->SetActive(false);
}

void LoaderController::Show(const LoaderSettings& loaderSettings, bool isForced, std::function<void()> callback) {
  if (!loaderSettings.IsLoaderNeeded() || loaders_.empty()) return;
  auto* root = loader_root_.Get();
  if (root) root->GetGameObject().SetActive(true);
  engine::Tweens::Kill(Id(), true);

  const std::uint32_t index = CurrentLoaderIndex();
  // The saved index only grows and is reduced here. With 3 loaders and a saved 4, 4 % 3 = 1 picks
  // the second loader and 5 is saved, so the next show picks the third. The empty list was turned
  // away above, which keeps the modulo from dividing by zero.
  const std::size_t chosen = index % loaders_.size();
  for (std::size_t i = 0; i < loaders_.size(); ++i)
    if (auto* object = loaders_[i].Get()) object->SetActive(i == chosen);
  SetCurrentLoaderIndex(index + 1);

  auto sequence = engine::Tweens::CreateSequence();
  // A forced show takes its wait and fade length from the caller's LoaderSettings; any other show
  // has no wait here and uses the fade-in settings' duration. The fade-in parameters apply to
  // both.
  sequence.AppendInterval(isForced ? loaderSettings.AppearLoaderDelay() : 0.0);
  engine::Handle<ui::GraphicsFadeController> handle = loader_root_;
  const double duration = isForced ? loaderSettings.AppearLoaderDuration() : fade_in_settings_.Duration();
  auto fade = engine::Tweens::To<float>([handle] { return handle ? handle->GetAlpha() : 0.0f; },
                                        [handle](float value) {
                                          if (auto target = handle.Lock()) target->SetAlpha(value);
                                        },
                                        1.0f, duration);
  fade.SetAs(fade_in_settings_.Parameters());
  // The callback hangs on the fade, which follows the interval, so it runs when the root has
  // finished appearing. It may be empty.
  fade.OnComplete([callback = std::move(callback)] {
    if (callback) callback();
  });
  sequence.Append(fade);
  sequence.SetId(Id());
}

void LoaderController::Hide(bool isForced) {
  engine::Tweens::Kill(Id(), true);
  auto* root = loader_root_.Get();
  if (!root) return;
  // A forced hide leaves no tween behind: the root is transparent and inactive when the call
  // returns.
  if (isForced) {
    root->SetAlpha(0.0f);
    root->GetGameObject().SetActive(false);
    return;
  }
  engine::Handle<ui::GraphicsFadeController> handle = loader_root_;
  auto fade = engine::Tweens::To<float>([handle] { return handle ? handle->GetAlpha() : 0.0f; },
                                        [handle](float value) {
                                          if (auto target = handle.Lock()) target->SetAlpha(value);
                                        },
                                        0.0f, fade_out_settings_.Duration());
  fade.SetAs(fade_out_settings_.Parameters());
  fade.SetId(Id());
  // The root is switched off only after the fade, as an inactive root would not show it.
  fade.OnComplete([handle] {
    if (auto target = handle.Lock()) target->GetGameObject().SetActive(false);
  });
}

// The id is this object's address, so no tween may keep it once the controller is gone.
void LoaderController::OnDestroy() { engine::Tweens::Kill(Id(), false); }

}  // namespace quillmoor::flow
