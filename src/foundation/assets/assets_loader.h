#pragma once
// The assets loader service, created from its template by the start-up queue and registered as
// IAssetsLoader. It keeps no record of what it loaded: each reference holds its own load.
// Cancellation is checked before and after a load (a started engine load is not stopped); a
// load that ends cancelled or failed releases what it loaded, so nothing is left behind that no
// caller was handed.

#include <memory>
#include <vector>

#include "engine/core/type_id.h"
#include "engine/scene/component.h"
#include "engine/scene/component_registry.h"
#include "foundation/assets/assets_storage.h"
#include "foundation/assets/i_assets_loader.h"
#include "framework/startup/init_queue_service_attribute.h"

namespace quillmoor::foundation {

class AssetsLoader final : public engine::Component, public IAssetsLoader {
 public:
  QM_INIT_QUEUE_SERVICE(1, IAssetsLoader);

  static void Describe(engine::ComponentType<AssetsLoader>& type);
  // Registers "AssetsLoader".
  static void Register();

  std::shared_ptr<AssetsStorage> Storage() const override { return assetsStorage; }

  using IAssetsLoader::LoadAssetAsync;
  using IAssetsLoader::LoadAssetsAsync;
  using IAssetsLoader::LoadAssetSync;

  engine::Task<std::shared_ptr<engine::Object>> LoadAssetAsync(const AssetReference& reference, AssetTypeCheck check,
                                                               engine::CancellationToken token) override;
  engine::Task<std::vector<std::shared_ptr<engine::Object>>> LoadAssetsAsync(
      const std::vector<AssetReference>& references, AssetTypeCheck check, engine::CancellationToken token) override;
  engine::Task<std::shared_ptr<engine::Object>> LoadAssetAsync(const AssetReference& reference,
                                                               AssetTypeCheck check) override;
  std::shared_ptr<engine::Object> LoadAssetSync(const AssetReference& reference, AssetTypeCheck check) override;

  void UnloadAsset(const AssetReference& reference) override;
  void UnloadAssets(const std::vector<AssetReference>& references) override;

  engine::Task<std::shared_ptr<engine::Scene>> LoadSceneAsync(const AssetReference& reference,
                                                              const LoadingScenePreferences& preferences,
                                                              engine::CancellationToken token) override;
  engine::Task<std::shared_ptr<engine::Scene>> LoadSceneAsync(const AssetReference& reference,
                                                              const LoadingScenePreferences& preferences) override;
  engine::Task<void> UnloadSceneAsync(const AssetReference& reference, engine::CancellationToken token) override;
  engine::Task<void> UnloadSceneAsync(const AssetReference& reference) override;

  // Template-wired: the GUID of the settings asset.
  std::shared_ptr<AssetsStorage> assetsStorage;
};

}  // namespace quillmoor::foundation

QM_REGISTER_TYPE(quillmoor::foundation::AssetsLoader, "Quillmoor.Foundation", "AssetsLoader");
