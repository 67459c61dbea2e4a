// The whole start-up load of the built-in settings texts through the settings service.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include "framework/container/service_container.h"
#include "settings/service/external_game_settings_service.h"

namespace {

// The content root: QM_CONTENT_DIR, else the first content/ holding settings/ upward from here.
std::filesystem::path FindContentRoot() {
  if (const char* dir = std::getenv("QM_CONTENT_DIR")) return dir;
  for (auto dir = std::filesystem::current_path();; dir = dir.parent_path()) {
    if (std::filesystem::exists(dir / "content" / "settings")) return dir / "content";
    if (dir == dir.root_path()) return "content";
  }
}

void BM_SettingsLoadBuiltIn(benchmark::State& state) {
  const std::filesystem::path root = FindContentRoot();
  for (auto _ : state) {
    quillmoor::framework::ServiceContainer container;
    quillmoor::settings::ExternalGameSettingsService service{root};
    bool completed = false;
    service.InitializeService(
        container, [&] { completed = true; }, nullptr);
    if (!completed) state.SkipWithError("settings load failed");
    benchmark::DoNotOptimize(completed);
  }
}
BENCHMARK(BM_SettingsLoadBuiltIn)->Unit(benchmark::kMillisecond);

}  // namespace
