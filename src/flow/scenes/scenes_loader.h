#pragma once
// The start-up service that shows and hides scenes the asset loader loads by address, optionally
// behind the cross-fade. Show and Hide share one cancellation source: starting either cancels the
// request still running, whose callback then never runs; the asset loader unloads what a
// cancelled load had already built. Cancellations end quietly, other failures are logged.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "contracts/flow/service_interfaces.h"
#include "engine/scene/component.h"
#include "foundation/assets/asset_reference.h"
#include "foundation/assets/i_assets_loader.h"
#include "foundation/tasks/cancellation.h"
#include "framework/startup/init_queue_service_attribute.h"

namespace quillmoor::engine {
template <class T>
class ComponentType;
}

namespace quillmoor::flow {

class ScenesLoader final : public engine::Component, public IScenesLoader {
 public:
  QM_INIT_QUEUE_SERVICE(50, IScenesLoader);

  static void Describe(engine::ComponentType<ScenesLoader>&) {}
  static void Register();
  // Every load: additive, activated on load, priority 100.
  static const foundation::LoadingScenePreferences& DefaultLoadingPreferences();

  void Show(const std::string& sceneAddress, std::function<void(std::shared_ptr<engine::Scene>)> sceneLoaded,
            bool shouldFadeOut) override;
  void Hide(const std::string& sceneAddress, std::function<void()> sceneUnloaded, bool shouldFadeIn) override;

  // Tests hand in their own loader and cover; else the cached services.
  void SetAssetsLoader(std::shared_ptr<foundation::IAssetsLoader> loader) { assets_loader_ = std::move(loader); }
  void SetCrossFade(std::shared_ptr<ICrossFadeService> crossFade) { cross_fade_ = std::move(crossFade); }

 protected:
  void OnDestroy() override;

 private:
  engine::CancellationToken Restart();
  std::shared_ptr<foundation::IAssetsLoader> Loader() const;
  std::shared_ptr<ICrossFadeService> CrossFade() const;
  void StartHide(const std::string& sceneAddress, std::function<void()> sceneUnloaded);

  std::shared_ptr<foundation::EngineCancellationTokenSource> cancellation_token_source_;
  std::map<std::string, foundation::AssetReference> shown_;
  std::shared_ptr<foundation::IAssetsLoader> assets_loader_;
  std::shared_ptr<ICrossFadeService> cross_fade_;
};

}  // namespace quillmoor::flow

QM_REGISTER_TYPE(quillmoor::flow::ScenesLoader, "Quillmoor.Flow", "ScenesLoader");
