#pragma once
// Shows one of several loader animations in turn behind a faded root, remembering across runs which
// comes next (the saved loader index of the common saved state, raised by one at every show). With
// loaders off (LoaderSettings.IsLoaderNeeded false) or none configured, Show returns without its
// callback, so a caller must not wait for it then. Nothing in the game's cross-fade drives it.
//
// Template fields: "loaderRoot" (GraphicsFadeController), "loaders" (objects), "fadeInSettings" and
// "fadeOutSettings" (tween settings: {"delay", "duration", "ease"}).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "contracts/flow/loader_settings.h"
#include "engine/core/type_id.h"
#include "engine/scene/component.h"
#include "foundation/components/tween_settings.h"
#include "ui/animations/graphics_fade_controller.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}
namespace quillmoor::settings {
class ICommonPrefs;
}

namespace quillmoor::flow {

class LoaderController final : public engine::Component {
 public:
  static void Describe(engine::ComponentType<LoaderController>& type);

  void Initialize();
  void Show(const LoaderSettings& loaderSettings, bool isForced, std::function<void()> callback);
  void Hide(bool isForced);

  // The saved index (0 without a saved state).
  std::uint32_t CurrentLoaderIndex() const;
  void SetCurrentLoaderIndex(std::uint32_t index);

  // Tests and code-built loaders; null prefs: the saved state's.
  void Setup(const std::shared_ptr<ui::GraphicsFadeController>& root,
             const std::vector<std::shared_ptr<engine::GameObject>>& loaders, foundation::TweenSettings fadeIn,
             foundation::TweenSettings fadeOut);
  void SetCommonPrefs(std::shared_ptr<settings::ICommonPrefs> prefs) { prefs_ = std::move(prefs); }
  ui::GraphicsFadeController* Root() const { return loader_root_.Get(); }

 protected:
  void OnDestroy() override;

 private:
  std::shared_ptr<settings::ICommonPrefs> Prefs() const;
  engine::TweenId Id() const { return engine::TweenId(static_cast<const void*>(this)); }

  engine::Handle<ui::GraphicsFadeController> loader_root_;
  std::vector<engine::Handle<engine::GameObject>> loaders_;
  foundation::TweenSettings fade_in_settings_;
  foundation::TweenSettings fade_out_settings_;
  std::shared_ptr<settings::ICommonPrefs> prefs_;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::LoaderController, "Quillmoor.Flow", "LoaderController");
