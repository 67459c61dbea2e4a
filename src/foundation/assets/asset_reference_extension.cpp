/*
 * Releases groups of references with regard to a cancellation source, and looks up the shared
 * assets loader from the cached services. Without a pending cancellation the whole group is
 * unloaded; after one, only references whose load has finished are.
 */
#include "foundation/assets/asset_reference_extension.h"

#include "foundation/services/cached_services.h"
#include "foundation/tasks/cancellation.h"

namespace quillmoor::foundation {
namespace {

// A disposed source counts as not cancelled; testing that first keeps it from being read.
bool IsCancelled(const std::shared_ptr<engine::CancellationTokenSource>& source) {
  return !CancellationTokenSourceExtensions::IsDisposed(source) && source->IsCancellationRequested();
}

}  // namespace

std::shared_ptr<IAssetsLoader> AssetReferenceExtension::Loader() { return CachedServices::AssetsLoader(); }

std::shared_ptr<IAssetsLoader> AssetReferenceExtension::RequireLoader() {
  auto loader = Loader();
  if (!loader) throw std::logic_error(kNoLoader);
  return loader;
}

void AssetReferenceExtension::UnloadAssetSafe(const AssetReference& reference,
                                              const std::shared_ptr<engine::CancellationTokenSource>& source) {
  // The temporary vector holds a copy of the handle, which shares its state with the caller's
  // reference.
  UnloadAssetsSafe({reference}, source);
}

void AssetReferenceExtension::UnloadAssetsSafe(const std::vector<AssetReference>& references,
                                               const std::shared_ptr<engine::CancellationTokenSource>& source) {
  if (!IsCancelled(source)) {
    UnloadAssets(references);
    return;
  }
  CancellationTokenSourceExtensions::SafeCancelAndDispose(source);
  for (const auto& reference : references) {
    // With two finished references and one pending, the two are unloaded and the pending one is
    // skipped.
    if (reference.IsDone()) UnloadAsset(reference);
  }
}

}  // namespace quillmoor::foundation
