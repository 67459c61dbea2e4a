// Preference reads and writes served from memory, and one Save of 500 changed keys.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"

namespace {

using quillmoor::engine::PreferencesStore;
using quillmoor::framework::CustomPlayerPrefs;

// Two measurements share the key names made here. One drives the static typed front over a store
// that is not opened on any directory; the other opens a store in a temporary directory and times
// Save alone. The front is given the address of a local store, so it is detached again before that
// store is destroyed.
std::vector<std::string> MakeKeys(int count) {
  std::vector<std::string> keys;
  for (int i = 0; i < count; ++i) keys.push_back("quillmoor_2_bench_key_" + std::to_string(i));
  return keys;
}

// The process id keeps two runs at the same time from sharing a directory.
std::filesystem::path BenchDirectory() {
  return std::filesystem::temp_directory_path() / ("qm_bench_prefs_" + std::to_string(::getpid()));
}

// 100,000 typed sets then 100,000 typed gets through the typed front.
void BM_PrefsGetSet100k(benchmark::State& state) {
  PreferencesStore store;
  CustomPlayerPrefs::SetStore(&store);
  const auto keys = MakeKeys(1000);
  for (auto _ : state) {
    for (int i = 0; i < 100'000; ++i) {
      const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
      // The 1,000 keys are not a multiple of three, so a key changes type from round to round: key
      // 0 is set as an int at i = 0, a bool at i = 1000 and a double at i = 2000.
      switch (i % 3) {
        case 0: CustomPlayerPrefs::SetInt(key, i); break;
        case 1: CustomPlayerPrefs::SetBool(key, (i & 1) != 0); break;
        default: CustomPlayerPrefs::SetDouble(key, i * 0.5); break;
      }
    }
    long long sum = 0;
    for (int i = 0; i < 100'000; ++i) {
      const std::string& key = keys[static_cast<std::size_t>(i) % keys.size()];
      // Both reads use the same key, whatever type was written to it last.
      sum += CustomPlayerPrefs::GetInt(key) + (CustomPlayerPrefs::GetBool(key) ? 1 : 0);
    }
    benchmark::DoNotOptimize(sum);
  }
  CustomPlayerPrefs::SetStore(nullptr);
}
BENCHMARK(BM_PrefsGetSet100k)->Unit(benchmark::kMillisecond);

// One Save of 500 changed keys to the SQLite file (one transaction, synchronous=FULL).
void BM_PrefsSave500(benchmark::State& state) {
  const auto dir = BenchDirectory();
  std::filesystem::remove_all(dir);
  PreferencesStore store;
  if (!store.Open(dir)) {
    state.SkipWithError("cannot open the preferences file");
    return;
  }
  const auto keys = MakeKeys(500);
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // The round number makes every value differ from the one saved before ("value 1", then "value
    // 2"), so each Save has all 500 keys to write.
    ++round;
    for (const auto& key : keys) store.SetString(key, "value " + std::to_string(round));
    state.ResumeTiming();
    benchmark::DoNotOptimize(store.Save());
  }
  // The store is closed before its directory is deleted beneath it.
  store.Close();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_PrefsSave500)->Unit(benchmark::kMillisecond);

}  // namespace
