#include "game/startup/game_startup.h"

#include "engine/app/application.h"
#include "engine/core/format.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/type_enum.h"
#include "engine/core/type_id.h"
#include "engine/input/input.h"
#include "engine/render/register_render_components.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/serialization.h"
#include "engine/storage/preferences_store.h"
#include "foundation/assets/assets_loader.h"
#include "foundation/components/material_properties.h"
#include "foundation/components/register_components.h"
#include "foundation/creation/cross_scene_ui_service.h"
#include "foundation/effects/register_effect_components.h"
#include "foundation/localization/localization_service.h"
#include "foundation/particles/particle_systems_manager.h"
#include "foundation/services/cached_services.h"
#include "foundation/timers/timer.h"
#include "foundation/touch/touch_service.h"
#include "foundation/updater/updater_service.h"
#include "framework/datastate/data_state_service.h"
#include "framework/module_services/check_server_time_service.h"
#include "framework/module_services/remote_availability_service.h"
#include "framework/module_services/statistics_manager.h"
#include "framework/prefs/custom_player_prefs.h"
#include "framework/scheduler/scheduler.h"
#include "settings/remote/remote_loading_path.h"
#include "settings/remote/remote_loading_service.h"
#include "settings/saved/service/player_prefs_service.h"
#include "settings/service/external_game_settings_service.h"

namespace quillmoor::game {

void RegisterGameComponents() {
  static bool registered = false;
  if (registered) return;
  registered = true;
  engine::RegisterRenderComponents();
  foundation::RegisterEffectComponents();
  engine::ComponentRegistry::Register<framework::Scheduler>("Scheduler");
  foundation::CrossSceneUIService::Register();
  foundation::RegisterFoundationComponents();
  foundation::MaterialProperties::UseRendererPropertyIds();
  foundation::LocalizationService::Register();
  foundation::LocalizationLanguageSwitcher::Register();
  foundation::TouchService::Register();
  foundation::AssetsLoader::Register();
  foundation::TouchesHandler::SetTouchSource(&engine::Input::GetTouches);
}

GameStartup::GameStartup(StartupOptions options) {
  engine::PreferencesStore::Instance().Open(engine::ResolveDataDirectory(options.dataDir.string()));
  engine::SetContentRoot(options.contentDir);
  settings::RemoteLoadingPath::SetAppVersion(engine::Application::Version());
  RegisterGameComponents();
}

GameStartup::~GameStartup() {
  for (int id : frame_hooks_) engine::FrameLoop::RemoveHook(id);
  for (int id : app_handlers_) engine::Application::Instance().RemoveHandler(id);
}

void GameStartup::FillQueue(framework::InitializationQueue& queue) {
  // Common external services first, in the order the configurator adds them.
  queue.AddService<framework::DataStateService>()
      .AddService<framework::Scheduler>(engine::LoadTemplate("services/scheduler"))
      .AddService<framework::StatisticsManager>()
      .AddService<foundation::LocalizationService>(engine::LoadTemplate("services/localization"))
      .AddService<framework::CheckServerTimeService>()
      // A/B tests.
      .AddService<framework::RemoteAvailabilityService>()
      // Common game services.
      .AddService<foundation::UpdaterService>()
      .AddService<foundation::TouchService>(engine::LoadTemplate("services/touch"))
      .AddService<foundation::ParticleSystemsManager>(engine::LoadTemplate("services/particles_manager"))
      .AddService<foundation::CrossSceneUIService>(engine::LoadTemplate("cross_scene_ui"))
      .AddService<foundation::AssetsLoader>(engine::LoadTemplate("services/assets_loader"))
      .AddService<settings::RemoteLoadingService>()
      // Game mechanics.
      .AddService<settings::PlayerPrefsService>()
      .AddService<settings::ExternalGameSettingsService>();
}

void GameStartup::FlushSavedState() { framework::CustomPlayerPrefs::Save(); }

void GameStartup::Start(framework::InitializationQueue& queue,
                        std::function<void(bool ok, const std::string& message)> onDone) {
  auto& app = engine::Application::Instance();
  app_handlers_.push_back(app.OnFocusChanged([](bool focused) {
    if (!focused) FlushSavedState();
  }));
  app_handlers_.push_back(app.OnPauseChanged([](bool paused) {
    if (paused) FlushSavedState();
  }));
  app_handlers_.push_back(app.OnQuitting([] { FlushSavedState(); }));
  app_handlers_.push_back(app.OnLowMemory([] { FlushSavedState(); }));

  int pre = queue.AddOnServicePreInit([](const std::shared_ptr<engine::Object>& service) {
    if (service) engine::LogInfo(engine::GetTypeDisplayName(service.get(), false) + " - init start");
  });
  queue.SetOnComplete([this, &queue, pre, onDone] {
    queue.RemoveOnServicePreInit(pre);
    engine::LogInfo("Services init done");
    started_ = true;
    if (auto prefs = foundation::CachedServices::PlayerPrefs()) foundation::Timer::SetDefaultPrefs(prefs->Timer());
    InstallFrameHooks();
    // Until the game flow shows its screens, the window shows the demo scene.
    try {
      engine::SceneManager::LoadScene("demo", engine::LoadSceneMode::Single);
    } catch (...) {
      engine::LogCurrentException("demo scene");
    }
    if (onDone) onDone(true, "Services init done");
  });
  queue.SetOnError(
      [&queue, pre, onDone](framework::IInitializableService* service, framework::InitializationStatus status) {
        auto* object = dynamic_cast<engine::Object*>(service);
        const std::string name = object != nullptr ? engine::GetTypeDisplayName(object, false) : "unknown";
        const std::string message =
            engine::Format("Service {0} initialization failed with status {1}", name, engine::EnumToString(status));
        if (status == framework::InitializationStatus::Warning) {
          engine::LogWarning(message);
          return;
        }
        queue.RemoveOnServicePreInit(pre);
        engine::LogError("Services init queue error: " + message);
        if (onDone) onDone(false, message);
      });
  FillQueue(queue);
  queue.Apply();
}

void GameStartup::InstallFrameHooks() {
  // The updater is driven through its own listener interfaces, after the engine's per-frame
  // work of the same phase, and not while the game is paused.
  auto driven = [](auto* listener_tag, auto call) {
    using Listener = std::remove_pointer_t<decltype(listener_tag)>;
    return [call] {
      auto game = foundation::CachedServices::Game();
      if (game && game->IsGamePaused()) return;
      auto updater = foundation::CachedServices::Updater();
      if (auto* listener = dynamic_cast<Listener*>(updater.get())) call(*listener);
    };
  };
  frame_hooks_.push_back(engine::FrameLoop::AddHook(engine::FramePhase::Update, 500,
                                                    driven(static_cast<foundation::IUpdatable*>(nullptr), [](auto& l) {
                                                      l.CustomUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
                                                    })));
  frame_hooks_.push_back(engine::FrameLoop::AddHook(
      engine::FramePhase::FixedUpdate, 500, driven(static_cast<foundation::IFixedUpdatable*>(nullptr), [](auto& l) {
        l.CustomFixedUpdate(static_cast<float>(engine::Time::GetFixedDeltaTime()));
      })));
  frame_hooks_.push_back(engine::FrameLoop::AddHook(
      engine::FramePhase::LateUpdate, 500, driven(static_cast<foundation::ILateUpdatable*>(nullptr), [](auto& l) {
        l.CustomLateUpdate(static_cast<float>(engine::Time::GetDeltaTime()));
      })));
}

}  // namespace quillmoor::game
