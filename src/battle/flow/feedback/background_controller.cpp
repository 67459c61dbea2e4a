/*
 * Creates a background object from the colour scheme's template, paints its sky gradients and
 * hands its movement to the ParallaxManager found on it. A developer switch shows or hides the
 * object, once on creation and again on each change. Initialize may be repeated, as it first tears
 * down the previous background through Deinitialize.
 */
#include "battle/flow/feedback/background_controller.h"

#include "battle/terrain/color_scheme.h"
#include "engine/render/background_renderer.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "foundation/creation/object_creator.h"
#include "foundation/effects/color_changer.h"

namespace quillmoor::level {

BackgroundController::BackgroundController() = default;
BackgroundController::~BackgroundController() = default;

void BackgroundController::Initialize(engine::Camera* camera, const terrain::ColorScheme& colorScheme,
                                      CameraUpdateSource cameraUpdates) {
  Deinitialize();
  const std::string& name = colorScheme.BackgroundTemplate();
  auto object = foundation::ObjectCreator::CreateObject(engine::LoadTemplate(name), &GetTransform(), nullptr, true);
  auto parallax = object ? object->GetComponent<ParallaxManager>() : nullptr;
  if (!parallax) {
    // The object is not stored in a member yet, so Deinitialize could not remove it; it has to go
    // before the throw.
    if (object) engine::DestroyImmediate(*object);
    throw BackgroundException("There is no parallax manager attached to the background template " + name);
  }
  for (const auto& sky : object->GetComponentsInChildren<engine::SkyGradientRenderer>()) {
    sky->topColor = colorScheme.SkyTopColor();
    sky->bottomColor = colorScheme.SkyBottomColor();
  }
  // Both members are set before the parallax manager is initialised, so Deinitialize can clean up
  // even if that call throws.
  background_object_ = std::move(object);
  created_background_ = std::move(parallax);
  created_background_->Initialize(camera, std::move(cameraUpdates));
  UpdateBackgroundState();
  // The switch's event is static and not tied to this component's life, so the handler checks that
  // the component still exists.
  const std::weak_ptr<engine::Object> self = weak_from_this();
  switch_token_ = foundation::OverrideDevContentProperties::OnBackgroundStateChanged().Add([this, self] {
    if (!self.expired()) UpdateBackgroundState();
  });
}

void BackgroundController::UpdateBackgroundState() {
  // The shared pointer keeps the C++ object after the engine has destroyed it, so a null check
  // alone is not enough.
  if (background_object_ && !background_object_->IsDestroyed())
    background_object_->SetActive(foundation::OverrideDevContentProperties::EnableBackground());
}

void BackgroundController::Deinitialize() {
  if (switch_token_ != 0) foundation::OverrideDevContentProperties::OnBackgroundStateChanged().Remove(switch_token_);
  switch_token_ = 0;
  // The parallax manager is shut down while its game object still exists.
  if (created_background_) created_background_->Deinitialize();
  created_background_.reset();
  if (background_object_ && !background_object_->IsDestroyed()) engine::Destroy(*background_object_);
  background_object_.reset();
}

}  // namespace quillmoor::level
