// Reading the built-in matchmaking presets text (several thousand presets) by position in one
// token pass, next to a bare token walk and a full JSON document parse of the same text for
// scale. The text is found through QM_CONTENT_DIR or by looking for content/ upward from the
// working directory.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "settings/matchmaking/json_token_reader.h"
#include "settings/matchmaking/matchmaking_presets_deserializer.h"

namespace {

// Three benchmarks work on one text that is read from disk once per process, so file access stays
// out of the timed loops. All of them report bytes processed over the same size, which lets their
// throughputs be compared directly. A file that cannot be found or opened gives an empty text, and
// each benchmark tests for that before its loop.
constexpr const char* kRelativePath = "settings/Common/MatchmakingPresets.json";

std::string LoadPresetsText() {
  std::filesystem::path file;
  // This path is only the first candidate: if no file exists there, the loop below still searches
  // upward.
  if (const char* dir = std::getenv("QM_CONTENT_DIR")) file = std::filesystem::path(dir) / kRelativePath;
  // From /a/b the search tries /a/b/content, /a/content and /content. The root's parent is the
  // root itself, so without the root check a failed search would never end.
  for (auto dir = std::filesystem::current_path(); file.empty() || !std::filesystem::exists(file);
       dir = dir.parent_path()) {
    file = dir / "content" / kRelativePath;
    if (std::filesystem::exists(file) || dir == dir.root_path()) break;
  }
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const std::string& PresetsText() {
  // Loaded on the first call; the reference stays valid for the rest of the process.
  static const std::string text = LoadPresetsText();
  return text;
}

void BM_PresetsPositionalRead(benchmark::State& state) {
  const std::string& text = PresetsText();
  if (text.empty()) {
    state.SkipWithError("presets text not found; set QM_CONTENT_DIR");
    return;
  }
  std::size_t presets = 0;
  for (auto _ : state) {
    // The container is built and destroyed inside the iteration, so the time includes freeing the
    // presets as well as reading them.
    auto container = quillmoor::settings::MatchmakingPresetsContainerDeserializer().Deserialize(text);
    presets = container->Presets().size();
    benchmark::DoNotOptimize(container);
  }
  state.counters["presets"] = static_cast<double>(presets);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PresetsPositionalRead)->Unit(benchmark::kMillisecond);

void BM_PresetsTokenWalk(benchmark::State& state) {
  const std::string& text = PresetsText();
  if (text.empty()) {
    state.SkipWithError("presets text not found; set QM_CONTENT_DIR");
    return;
  }
  for (auto _ : state) {
    // Read moves the reader to the end of the text, so every iteration needs a new one.
    quillmoor::settings::JsonTokenReader reader(text);
    std::size_t tokens = 0;
    while (reader.Read()) ++tokens;
    benchmark::DoNotOptimize(tokens);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PresetsTokenWalk)->Unit(benchmark::kMillisecond);

void BM_PresetsDocumentParse(benchmark::State& state) {
  const std::string& text = PresetsText();
  if (text.empty()) {
    state.SkipWithError("presets text not found; set QM_CONTENT_DIR");
    return;
  }
  for (auto _ : state) {
    auto document = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(document);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_PresetsDocumentParse)->Unit(benchmark::kMillisecond);

}  // namespace
