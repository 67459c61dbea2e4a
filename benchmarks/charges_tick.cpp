// The charges' per-frame tick, which every frame of the game runs: it must read memory only
// (the store's in-memory map and the controller's kept last change), well under a microsecond.
// Two cases: a full count (nothing to do) and a recharge waiting for its cooldown.

#include <benchmark/benchmark.h>

#include "engine/core/date_time.h"
#include "engine/storage/preferences_store.h"
#include "framework/prefs/custom_player_prefs.h"
#include "meta/charges/charges_service.h"
#include "settings/saved/currency/currency_prefs.h"

namespace {

using namespace quillmoor;

void Tick(benchmark::State& state, bool spend) {
  engine::PreferencesStore store;  // in memory only, as the opened store serves every read
  framework::CustomPlayerPrefs::SetStore(&store);
  {
    settings::ChargesPrefs prefs;
    meta::FiniteChargesController charges(prefs, 5, 15);
    if (spend) charges.TakeCharge();
    for (auto _ : state) {
      charges.CustomUpdate(1.0f / 60);
      benchmark::DoNotOptimize(charges.ChargesCount());
    }
  }
  framework::CustomPlayerPrefs::SetStore(nullptr);
}

void BM_ChargesTickFull(benchmark::State& state) { Tick(state, false); }
void BM_ChargesTickRecharging(benchmark::State& state) { Tick(state, true); }

BENCHMARK(BM_ChargesTickFull);
BENCHMARK(BM_ChargesTickRecharging);

}  // namespace
