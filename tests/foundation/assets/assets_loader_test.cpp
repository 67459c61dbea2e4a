/*
 * Runs the asset loader end to end, first on small JSON files written to a temporary content root,
 * then on the game's own authored content. Most tests start a load through an AssetReference,
 * drive the dispatcher or the frame loop by hand, and then check both the returned task and
 * whether the reference still holds something. Content root, GUID map, template cache, scene
 * manager and service container are process-wide state, so the fixtures swap or reset what they
 * use before and after each test. Asynchronous work stays pending until a test pumps it, which is
 * what lets cancellation and early release be tested at an exact moment.
 */
#include "foundation/assets/assets_loader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/core/frame_loop.h"

#include <filesystem>
#include <fstream>

#include "engine/async/main_thread_dispatcher.h"
#include "engine/scene/game_object.h"
#include "engine/scene/serialization.h"
#include "foundation/assets/asset_reference_extension.h"
#include "foundation/services/cached_services.h"
#include "foundation/tasks/cancellation.h"
#include "framework/assets/guid_mapper.h"
#include "framework/assets/resources.h"

namespace quillmoor::foundation {
namespace {

namespace fs = std::filesystem;
using framework::TextAsset;

// A faulted task, its failure read (so it is not logged as unobserved).
template <class T>
bool Faulted(const engine::Task<T>& task) {
  // The short circuit reads Exception() only on a faulted task; a pending, successful or cancelled
  // one just gives false.
  return task.IsFaulted() && task.Exception() != nullptr;
}

// Service container that hands out the loader given to it. A null loader is accepted, and one test
// uses that to stand for "no loader registered".
class LoaderContainer : public CachedServicesContainer {
 public:
  explicit LoaderContainer(std::shared_ptr<IAssetsLoader> loader) : loader_(std::move(loader)) {}
  std::shared_ptr<IAssetsLoader> AssetsLoader() override { return loader_; }

 private:
  std::shared_ptr<IAssetsLoader> loader_;
};

// Gives each test its own content folder and loader. Nothing here runs a frame by itself, so a
// load stays pending until NextFrame() or FrameLoop::StepFrames() is called.
class AssetsLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::GetContentRoot();
    // Process id plus test name keep test processes running side by side out of each other's
    // folders.
    root_ = fs::temp_directory_path() /
            ("qm_assets_loader_" + std::to_string(::getpid()) + "_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an aborted run with the same id may have left behind; remove_all does not fail
    // when the folder is absent.
    fs::remove_all(root_);
    Write("resources/icons/a.json", R"({"icon": "a"})");
    Write("resources/icons/b.json", R"({"icon": "b"})");
    Write("templates/units/unit.json", R"({"name": "Unit"})");
    Write("scenes/level.json", R"({"name": "Level", "objects": []})");
    // Two kinds of bad GUID are used below: g-gone is mapped here but its file is never written,
    // while g-nowhere has no mapping at all. The loader answers them differently, so keep them
    // apart when adding entries.
    Write("guids.json", R"({"g-a": "Assets/Resources/icons/a.json", "g-b": "Assets/Resources/icons/b.json",
                            "g-unit": "Assets/templates/units/unit.json", "g-level": "Assets/scenes/level.json",
                            "g-gone": "Assets/Resources/icons/gone.json"})");
    // The root is switched before the resets, so whatever is read from here on comes from the
    // temporary folder and not from the previous root.
    engine::SetContentRoot(root_);
    framework::GUIDMapper::Reset();
    engine::ClearTemplateCache();
    engine::SceneManager::Reset();
    loader_ = std::make_shared<AssetsLoader>();
    // The AssetReferenceExtension helpers take no loader argument; they depend on the container
    // installed here.
    CachedServices::OverrideServicesContainer(std::make_shared<LoaderContainer>(loader_));
  }
  void TearDown() override {
    CachedServices::OverrideServicesContainer(std::make_shared<CachedServicesContainer>());
    // Drains completions that a test left queued while the loader and the temporary folder still
    // exist; otherwise they would run during a later test.
    engine::MainThreadDispatcher::RunPending();
    engine::SceneManager::Reset();
    engine::ClearTemplateCache();
    engine::SetContentRoot(previous_);
    framework::GUIDMapper::Reset();
    fs::remove_all(root_);
  }
  void Write(const std::string& rel, const std::string& text) {
    fs::create_directories((root_ / rel).parent_path());
    // The temporary stream is closed at the end of the statement, so the text is on disk before
    // the loader can look for it.
    std::ofstream(root_ / rel) << text;
  }
  // Lets the pending asset loads finish (they complete in the next dispatcher pass).
  static void NextFrame() { engine::MainThreadDispatcher::RunPending(); }

  fs::path root_, previous_;
  std::shared_ptr<AssetsLoader> loader_;
};

TEST_F(AssetsLoaderTest, LoadCompletesOnALaterFrameAndReleaseAllowsALoadAgain) {
  AssetReference ref("g-a");
  auto load = loader_->LoadAssetAsync<TextAsset>(ref);
  EXPECT_FALSE(load.IsCompleted());
  NextFrame();
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  EXPECT_EQ(load.Result()->GetText(), R"({"icon": "a"})");
  // The reference and the task must share one asset object, not two equal ones.
  EXPECT_EQ(ref.Asset(), load.Result());
  // One load at a time per reference.
  EXPECT_TRUE(Faulted(loader_->LoadAssetAsync<TextAsset>(ref)));
  // Release is the step that makes the same reference loadable again; without it the sync load
  // below would be refused like the second load above.
  loader_->UnloadAsset(ref);
  EXPECT_FALSE(ref.IsValid());
  EXPECT_NE(loader_->LoadAssetSync<TextAsset>(ref), nullptr);
}

TEST_F(AssetsLoaderTest, SyncLoadFinishesAtOnceAndFailuresLeaveTheReferenceEmpty) {
  AssetReference unit("g-unit");
  auto object = loader_->LoadAssetSync<engine::GameObject>(unit);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetName(), "Unit");
  AssetReference unknown("g-nowhere");
  // An unmapped GUID throws, and the failed attempt must not leave the reference marked as
  // loading.
  EXPECT_THROW(loader_->LoadAssetSync<TextAsset>(unknown), AssetReferenceException);
  EXPECT_FALSE(unknown.IsValid());
  AssetReference scene("g-level");  // a scene is not an asset load
  EXPECT_THROW(loader_->LoadAssetSync<TextAsset>(scene), AssetReferenceException);
}

TEST_F(AssetsLoaderTest, LoadAssetsKeepsOrderAndLeavesMissingSlotsEmpty) {
  // The middle GUID exists but maps to a template. Only its slot becomes null, so the result still
  // has three entries and index i belongs to refs[i].
  std::vector<AssetReference> refs{AssetReference("g-a"), AssetReference("g-unit"), AssetReference("g-b")};
  engine::CancellationTokenSource source;
  auto load = loader_->LoadAssetsAsync<TextAsset>(refs, source.GetToken());
  NextFrame();
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  const auto& assets = load.Result();
  ASSERT_EQ(assets.size(), 3u);
  EXPECT_EQ(assets[0]->GetText(), R"({"icon": "a"})");
  EXPECT_EQ(assets[1], nullptr);  // a template is no text asset
  EXPECT_EQ(assets[2]->GetText(), R"({"icon": "b"})");
  // Mapped GUID without a file: the result is null, not the exception that an unmapped GUID
  // causes.
  AssetReference gone("g-gone");
  EXPECT_EQ(loader_->LoadAssetSync<TextAsset>(gone), nullptr);
}

TEST_F(AssetsLoaderTest, TokenCancelledBeforeStartsNoLoad) {
  engine::CancellationTokenSource source;
  source.Cancel();
  AssetReference ref("g-a");
  // No frame is pumped in this test: with a token that is already cancelled, all three calls must
  // return a task that is cancelled from the start.
  EXPECT_TRUE(loader_->LoadAssetAsync<TextAsset>(ref, source.GetToken()).IsCanceled());
  EXPECT_TRUE(loader_->LoadAssetsAsync<TextAsset>({ref}, source.GetToken()).IsCanceled());
  EXPECT_TRUE(loader_->LoadSceneAsync(AssetReference("g-level"), {}, source.GetToken()).IsCanceled());
  EXPECT_FALSE(ref.IsValid());
  EXPECT_EQ(engine::SceneManager::GetSceneByName("Level"), nullptr);
}

TEST_F(AssetsLoaderTest, LoadCancelledMeanwhileIsCanceledAndReleased) {
  engine::CancellationTokenSource source;
  AssetReference ref("g-a");
  auto load = loader_->LoadAssetAsync<TextAsset>(ref, source.GetToken());
  // Cancelled after the load began but before the dispatcher pass that would complete it, so the
  // cancellation has to be noticed on completion.
  source.Cancel();
  NextFrame();
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_FALSE(ref.IsValid());  // nobody got the asset, so it is not left loaded
}

TEST_F(AssetsLoaderTest, FailedOrCancelledLoadAssetsReleasesTheLoadsThatSucceeded) {
  AssetReference a("g-a"), b("g-b");
  // Loads a and b could succeed alone; the unmapped GUID between them faults the whole batch. The
  // caller then receives no list to release from, so the loader has to give a and b back itself.
  auto failed = loader_->LoadAssetsAsync<TextAsset>({a, AssetReference("g-nowhere"), b}, {});
  NextFrame();
  ASSERT_TRUE(Faulted(failed));
  EXPECT_FALSE(a.IsValid());
  EXPECT_FALSE(b.IsValid());

  // The same reference twice: the second load fails; the first one's asset is released too.
  auto twice = loader_->LoadAssetsAsync<TextAsset>({a, a}, {});
  NextFrame();
  EXPECT_TRUE(Faulted(twice));
  EXPECT_FALSE(a.IsValid());

  engine::CancellationTokenSource source;
  // Reusing a and b here works only because the earlier batches released them; a leaked load would
  // fault this batch instead of letting it be cancelled.
  auto cancelled = loader_->LoadAssetsAsync<TextAsset>({a, b}, source.GetToken());
  source.Cancel();
  NextFrame();
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_FALSE(a.IsValid());
  EXPECT_FALSE(b.IsValid());
}

TEST_F(AssetsLoaderTest, ReleasingAPendingLoadStillCompletesItsTaskButKeepsNothing) {
  AssetReference ref("g-a");
  auto load = loader_->LoadAssetAsync<TextAsset>(ref);
  // Unlike a cancelled token, a release does not change the outcome of the task: its awaiter still
  // gets the asset, while the reference stays empty.
  loader_->UnloadAsset(ref);
  NextFrame();
  EXPECT_NE(load.Result(), nullptr);
  EXPECT_FALSE(ref.IsValid());
  EXPECT_EQ(ref.Asset(), nullptr);
}

TEST_F(AssetsLoaderTest, ScenesLoadAndUnloadThroughTheSceneManager) {
  AssetReference ref("g-level");
  auto load = loader_->LoadSceneAsync(ref, {engine::LoadSceneMode::Additive, true, 100});
  EXPECT_FALSE(load.IsCompleted());  // the engine builds it on a later frame
  // Scene loads are driven with whole engine frames, where the asset loads above need only a
  // dispatcher pass.
  engine::FrameLoop::StepFrames(2);
  ASSERT_TRUE(load.IsCompletedSuccessfully());
  auto scene = load.Result();
  EXPECT_EQ(scene->GetName(), "Level");
  EXPECT_TRUE(Faulted(loader_->LoadSceneAsync(ref, {})));  // held already
  engine::CancellationTokenSource source;
  auto unload = loader_->UnloadSceneAsync(ref, source.GetToken());
  engine::FrameLoop::StepFrames(2);
  EXPECT_TRUE(unload.IsCompletedSuccessfully());
  EXPECT_FALSE(scene->IsLoaded());
  EXPECT_TRUE(Faulted(loader_->UnloadSceneAsync(ref)));  // nothing held
  // The mirror of loading g-level as an asset: a GUID that maps to an ordinary asset is refused as
  // a scene.
  EXPECT_TRUE(Faulted(loader_->LoadSceneAsync(AssetReference("g-a"), {})));
}

TEST_F(AssetsLoaderTest, UnloadAssetSafeReleasesUnlessTheCancelledLoadHandedNothingOut) {
  // Cancelled source, reference never handed an asset: the source ends, the reference is untouched.
  auto cancelled = CancellationTokenSourceFactory::CreateSource();
  AssetReference pending("g-a");
  auto load = AssetReferenceExtension::LoadAssetAsync<TextAsset>(pending, cancelled->GetToken());
  cancelled->Cancel();
  // Runs before NextFrame() on purpose, while the load is still pending and the reference has no
  // asset to give back.
  AssetReferenceExtension::UnloadAssetSafe(pending, cancelled);
  EXPECT_TRUE(cancelled->IsDisposed());
  EXPECT_TRUE(pending.IsValid());  // still pending; the cancelled load releases it when it ends
  NextFrame();
  EXPECT_TRUE(load.IsCanceled());
  EXPECT_FALSE(pending.IsValid());

  // Cancelled after the asset was handed out: it is released, not left behind.
  auto late = CancellationTokenSourceFactory::CreateSource();
  AssetReference loaded("g-b");
  // The sync load hands out the asset before the cancel, so a cancelled source alone must not be
  // taken as "nothing to release".
  ASSERT_NE(AssetReferenceExtension::LoadAssetSync<TextAsset>(loaded), nullptr);
  late->Cancel();
  AssetReferenceExtension::UnloadAssetSafe(loaded, late);
  EXPECT_TRUE(late->IsDisposed());
  EXPECT_FALSE(loaded.IsValid());

  // A live source: a plain release.
  auto live = CancellationTokenSourceFactory::CreateSource();
  // Loads through a temporary reference with the same GUID. It does not block the load through
  // unit below, because the one-load limit applies per reference and not per GUID.
  ASSERT_NE(AssetReferenceExtension::LoadTemplateAssetSync(AssetReferenceGameObject("g-unit")), nullptr);
  AssetReferenceGameObject unit("g-unit");
  AssetReferenceExtension::LoadAssetSync<engine::GameObject>(unit);
  // The braces copy unit, yet unit itself must read as released afterwards: copies of a reference
  // share one load state.
  AssetReferenceExtension::UnloadAssetsSafe({unit}, live);
  EXPECT_FALSE(live->IsDisposed());
  EXPECT_FALSE(unit.IsValid());
}

TEST_F(AssetsLoaderTest, CloneNotLoadedIsAnIndependentReferenceToTheSameAsset) {
  AssetReferenceT<TextAsset> source("g-a");
  loader_->LoadAssetSync<TextAsset>(source);
  // A plain copy would share the load held by source. The clone keeps only the GUID, so it starts
  // empty, loads on its own, and releasing it leaves source valid.
  auto clone = AssetReferenceExtension::CloneNotLoaded(source);
  EXPECT_EQ(clone.AssetGUID(), "g-a");
  EXPECT_FALSE(clone.IsValid());
  EXPECT_NE(loader_->LoadAssetSync<TextAsset>(clone), nullptr);
  loader_->UnloadAsset(clone);
  EXPECT_TRUE(source.IsValid());
}

TEST_F(AssetsLoaderTest, ExtensionsFailWithoutARegisteredLoader) {
  CachedServices::OverrideServicesContainer(std::make_shared<LoaderContainer>(nullptr));
  AssetReference ref("g-a");
  // The two calls report the absent loader differently: the async one through a faulted task, the
  // release by throwing at the call.
  EXPECT_TRUE(Faulted(AssetReferenceExtension::LoadAssetAsync<TextAsset>(ref)));
  EXPECT_THROW(AssetReferenceExtension::UnloadAsset(ref), std::logic_error);
}

// The authored storage of the game's content and the loader's template.
class AuthoredStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = engine::GetContentRoot();
    engine::SetContentRoot(QM_CONTENT_DIR);
    framework::GUIDMapper::Reset();
    // Storages and templates cached under another root would hide the authored files, so both
    // caches are emptied here and again in TearDown.
    AssetsStorage::ClearCache();
    engine::ClearTemplateCache();
    // The template is asked for an AssetsLoader component below, so the type is registered before
    // it is loaded.
    AssetsLoader::Register();
  }
  void TearDown() override {
    AssetsStorage::ClearCache();
    engine::ClearTemplateCache();
    engine::SetContentRoot(previous_);
    framework::GUIDMapper::Reset();
  }
  fs::path previous_;
};

TEST_F(AuthoredStorageTest, TemplateWiresTheStorageWithTheDemoLevelScene) {
  auto object = engine::LoadTemplate("services/assets_loader");
  auto loader = object->GetComponent<AssetsLoader>();
  ASSERT_NE(loader, nullptr);
  auto storage = loader->Storage();
  ASSERT_NE(storage, nullptr);
  // Pointer equality: looking the storage up by its own GUID must return the cached object, not a
  // second parse of it.
  EXPECT_EQ(storage, AssetsStorage::LoadFromGuid(storage->GetGuid()));  // one shared asset
  EXPECT_EQ(storage->LevelScenesStorage().GetSceneLink(settings::LevelType::Common), "demo");
  // The authored content links only the Common level here, and a level type without a link throws
  // rather than giving an empty name.
  EXPECT_THROW(storage->LevelScenesStorage().GetSceneLink(settings::LevelType::Campaign), SceneLinkNotFoundException);
  EXPECT_EQ(storage->CommonTemplatesStorage().Count(), 0);
  EXPECT_EQ(storage->TankTypeIconStorage().Count(), 0);
  EXPECT_EQ(AssetsStorage::LoadDefault()->LevelScenesStorage().GetSceneLink(settings::LevelType::Common), "demo");
}

TEST(AssetsStorageTest, BrokenRegistryLinkIsAStorageError) {
  AssetsStorage storage;
  // The bad link surfaces while the JSON is read, not later when the icons are first requested.
  EXPECT_THROW(storage.FromJson({{"tankTypeIconStorage", "no-such-guid"}}), StorageException);
}

}  // namespace
}  // namespace quillmoor::foundation
