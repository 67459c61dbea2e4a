// Saving a 200-record weapons inventory: the JSON write into the store alone, and the write
// followed by a flush of the store to its SQLite file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"
#include "settings/saved/garage/garage_prefs.h"
#include "teams/garage/inventory_service.h"

namespace {

using quillmoor::engine::PreferencesStore;
using quillmoor::framework::CustomPlayerPrefs;

// The inventory keeps a plain pointer to prefs, so prefs is declared first and is destroyed after
// it. Both benchmarks install a store before making a Garage, since the constructor already loads
// through these prefs.
struct Garage {
  quillmoor::settings::InventoryPrefs prefs;
  quillmoor::teams::InventoryService inventory;
  Garage() {
    inventory.Links().inventoryPrefs = &prefs;
    inventory.Load();
    // Names run from weapon_0 to weapon_199 with counts 1 to 200; the names differ so that each
    // call makes a record of its own.
    for (int i = 0; i < 200; ++i) inventory.AddWeaponCount("weapon_" + std::to_string(i), i + 1, false);
  }
};

// The process id keeps two runs on one machine from sharing a folder.
std::filesystem::path BenchDirectory() {
  return std::filesystem::temp_directory_path() / ("qm_bench_garage_" + std::to_string(::getpid()));
}

void BM_SaveWeaponsInventory200(benchmark::State& state) {
  PreferencesStore store;
  CustomPlayerPrefs::SetStore(&store);
  Garage garage;
  for (auto _ : state) {
    garage.inventory.WeaponsInventory()[0].count = static_cast<int>(state.iterations());
    garage.inventory.SaveWeaponsInventory();
  }
  // The store is a local, so the global pointer to it is cleared before it goes out of scope.
  CustomPlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_SaveWeaponsInventory200)->Unit(benchmark::kMicrosecond);

void BM_SaveWeaponsInventory200AndFlush(benchmark::State& state) {
  const auto dir = BenchDirectory();
  // A folder left by an earlier process with the same id would otherwise bring its old file into
  // the run.
  std::filesystem::remove_all(dir);
  PreferencesStore store;
  // Failure returns before the store is installed globally, so there is nothing to undo.
  if (!store.Open(dir)) {
    state.SkipWithError("cannot open the preferences file");
    return;
  }
  CustomPlayerPrefs::SetStore(&store);
  Garage garage;
  for (auto _ : state) {
    garage.inventory.WeaponsInventory()[0].count = static_cast<int>(state.iterations());
    garage.inventory.SaveWeaponsInventory();
    if (!store.Save()) state.SkipWithError("save failed");
  }
  CustomPlayerPrefs::SetStore(nullptr);
  // The store lets go of its file before the folder is deleted.
  store.Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SaveWeaponsInventory200AndFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
