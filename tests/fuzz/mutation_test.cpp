// Seeded mutation tests of every reader of outside input: from the shipped files (and the saved
// state a first run leaves), thousands of mutated inputs (truncations, byte flips, kind swaps,
// huge numbers, deep nesting, paths out of the content folder) each end in success or in the
// reader's own error type, never another exception, a crash or a hang. Each reader gets a time
// budget as well as an input count, so the suite's time stays bounded on slow builds.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

#include <nlohmann/json.hpp>

#include "fuzz/entries/fuzz_entries.h"
#include "support/log_capture.h"

namespace quillmoor::fuzz {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Whichever of the two limits is met first ends a loop. The clock is read between inputs, so a
// single slow read can run past the budget.
constexpr int kInputsPerReader = 3000;
constexpr auto kBudgetPerReader = std::chrono::seconds(4);

// A file that can't be opened gives an empty string, not an error.
std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Makes damaged copies of a text. Every choice is drawn from one seeded generator, so the same
// seed and the same order of calls repeat the same inputs; an added draw shifts all that follow.
class Mutator {
 public:
  explicit Mutator(std::uint32_t seed) : rng_(seed) {}

  // One time in three the raw bytes are damaged, otherwise the JSON tree; one result in four is
  // then damaged again. A second Structure pass over text that no longer parses falls back to
  // Bytes.
  std::string Mutate(const std::string& text) {
    std::string result = Pick(3) == 0 ? Bytes(text) : Structure(text);
    if (Pick(4) == 0) result = Pick(2) == 0 ? Bytes(result) : Structure(result);
    return result;
  }

  // Gives 0 to count - 1. `count` must be at least 1, since 0 - 1 wraps to the largest size_t;
  // hence the checks for emptiness before the calls.
  std::size_t Pick(std::size_t count) { return std::uniform_int_distribution<std::size_t>(0, count - 1)(rng_); }

  // An empty text, which a truncation can leave for the second pass, has no position to pick, so
  // it becomes a lone brace.
  std::string Bytes(std::string text) {
    if (text.empty()) return "{";
    switch (Pick(6)) {
      case 0: text.resize(Pick(text.size())); break;  // truncated
      case 1:
        // One to eight single-bit flips; two that hit the same bit cancel out.
        for (std::size_t i = 0, n = 1 + Pick(8); i < n; ++i) text[Pick(text.size())] ^= static_cast<char>(1 << Pick(8));
        break;
      // The literal holds 14 characters (the escaped backslash is followed by a plain digit 0), so
      // index 14 is its terminating NUL and a zero byte can be inserted too.
      case 2: text.insert(Pick(text.size()), 1, "{}[]\",:\\0\x01\xff-e."[Pick(15)]); break;
      case 3: {
        const std::size_t at = Pick(text.size());
        // Takes out 0 to 64 bytes, never more than remain after `at`.
        text.erase(at, Pick(std::min<std::size_t>(64, text.size() - at) + 1));
        break;
      }
      case 4: {
        const std::size_t at = Pick(text.size());
        const std::string span = text.substr(at, Pick(64) + 1);
        text.insert(Pick(text.size()), span);
        break;
      }
      default: {
        // A number's digits become a huge or odd number.
        const std::size_t at = text.find_first_of("0123456789", Pick(text.size()));
        if (at == std::string::npos) break;
        // The search starts anywhere, so leading digits or a sign may stay in front: 125 entered
        // at its second digit can become 11e400, and -5 can become --0, which is no JSON.
        const std::size_t end = text.find_first_not_of("0123456789.eE+-", at);
        static const char* numbers[] = {"1e400", "-1e400", "99999999999999999999999", "-0", "1e-400",
                                        "18446744073709551616", "-9223372036854775809", "0.0000001"};
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, numbers[Pick(8)]);
        break;
      }
    }
    return text;
  }

  // Changes one node of the parsed tree and writes it back without the original whitespace. The
  // parse is told not to throw; text that isn't JSON comes back as a discarded value and goes to
  // Bytes.
  std::string Structure(const std::string& text) {
    nlohmann::ordered_json json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded()) return Bytes(text);
    std::vector<nlohmann::ordered_json*> nodes;
    Collect(json, nodes, 0);
    // Collect lists the root first, so there is at least one node, and the root itself may be the
    // one replaced. The pointers hold only while the tree is unchanged, which is why a single node
    // is altered per pass.
    nlohmann::ordered_json& node = *nodes[Pick(nodes.size())];
    switch (Pick(12)) {
      case 0: node = nullptr; break;
      case 1: node = Pick(2) == 0; break;
      case 2: node = "text"; break;
      case 3: {
        // The last three lie just outside the 32-bit ranges: 2^32, 2^31 and -2^31 - 1. Being
        // doubles, they are written with a fraction (4294967296.0), so they parse as floating
        // point; 1e308 fits a double but not a float.
        static const double numbers[] = {-1, 0, -1e9, 1e308, -1e308, 1.5, 4294967296.0, 2147483648.0, -2147483649.0};
        node = numbers[Pick(9)];
        break;
      }
      case 4: node = Pick(2) == 0 ? nlohmann::ordered_json::array() : nlohmann::ordered_json::object(); break;
      case 5: {
        // Deep nesting: beyond every reader's cap, or just under it.
        nlohmann::ordered_json deep = node;
        // Wraps the node in 60 to 69 arrays or in 200 to 2199, on top of its own depth; three
        // rounds would turn 7 into [[[7]]].
        for (std::size_t i = 0, n = Pick(2) == 0 ? 60 + Pick(10) : 200 + Pick(2000); i < n; ++i)
          deep = nlohmann::ordered_json::array({std::move(deep)});
        node = std::move(deep);
        break;
      }
      case 6: {
        // The last name starts inside a folder and still climbs out: terrain/../../x.json comes to
        // ../x.json.
        static const char* names[] = {"../../../../etc/passwd", "/etc/passwd", "a\\b", "..", "", "./x", "x//y",
                                      "terrain/../../x.json"};
        node = names[Pick(8)];
        break;
      }
      case 7: node = std::string(1000 + Pick(5000), 'x'); break;
      // The assignment takes its value by copy, finished before the old one is dropped, so a
      // parent or child of the node may be picked as well.
      case 8: node = *nodes[Pick(nodes.size())]; break;  // another node's value
      case 9:
        if (node.is_object() && !node.empty()) {
          auto member = node.begin();
          // Iterators over a JSON object refuse `+`, so this one is stepped forward; the array
          // case below can add the offset directly.
          std::advance(member, static_cast<long>(Pick(node.size())));
          node.erase(member);
        }
        break;
      case 10:
        if (node.is_array() && !node.empty()) node.erase(node.begin() + static_cast<long>(Pick(node.size())));
        break;
      default:
        // A number changes sign and becomes a double (5 gives -5.0), a string becomes digits but
        // stays a string, and anything else turns into 7.
        if (node.is_number()) node = -node.get<double>();
        else if (node.is_string()) node = std::to_string(Pick(1000));
        else node = 7;
        break;
    }
    return json.dump();
  }

 private:
  // Lists a node before its children. Nodes at depth 41 are still listed but not entered, which
  // bounds the recursion on text an earlier pass has nested deeply.
  static void Collect(nlohmann::ordered_json& json, std::vector<nlohmann::ordered_json*>& nodes, int depth) {
    nodes.push_back(&json);
    if (depth > 40) return;
    if (json.is_object() || json.is_array())
      for (auto& child : json) Collect(child, nodes, depth + 1);
  }

  std::mt19937 rng_;
};

// The tests want both above zero: with nothing read the mutations would be too coarse to get past
// the parser, with nothing refused the damage would go unnoticed.
struct Counts {
  int read = 0;
  int refused = 0;
};

// Runs `read` on mutated copies of `seeds` until the count or the time budget is reached. An
// exception that escapes the reader fails the test naming the seed file and keeps the input.
Counts RunMutations(const std::string& reader, const std::vector<std::pair<std::string, std::string>>& seeds,
                    const std::function<Outcome(const std::string& seedName, const std::string& input)>& read) {
  Counts counts;
  // The reader's name gives each reader its own sequence, so renaming one changes its inputs.
  Mutator mutator(0x5eed0000u + static_cast<std::uint32_t>(std::hash<std::string>{}(reader) & 0xffff));
  const auto start = Clock::now();
  for (int i = 0; i < kInputsPerReader && Clock::now() - start < kBudgetPerReader; ++i) {
    // Takes the seeds in turn, so a run cut short by the clock still spreads evenly: with 10
    // seeds, input 23 comes from seed 3. `seeds` must not be empty.
    const auto& [name, text] = seeds[static_cast<std::size_t>(i) % seeds.size()];
    const std::string input = mutator.Mutate(text);
    testing::LogCapture quiet;
    try {
      (read(name, input) == Outcome::Read ? counts.read : counts.refused)++;
    } catch (const std::exception& error) {
      const fs::path kept = fs::temp_directory_path() / ("qm_mutation_" + reader + "_" + std::to_string(i) + ".txt");
      std::ofstream(kept, std::ios::binary) << input;
      ADD_FAILURE() << reader << ": input " << i << " mutated from " << name << " escaped the reader: " << error.what()
                    << " (input kept in " << kept << ")";
      return counts;
    }
  }
  std::printf("%s: %d inputs read, %d refused\n", reader.c_str(), counts.read, counts.refused);
  return counts;
}

std::vector<std::pair<std::string, std::string>> JsonFilesBelow(const fs::path& folder) {
  std::vector<std::pair<std::string, std::string>> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    if (entry.path().extension() == ".json") files.emplace_back(entry.path().string(), ReadFile(entry.path()));
  // Directory order is unspecified and seeds are picked by position, so without the sort the same
  // generator seed could give other inputs elsewhere.
  std::sort(files.begin(), files.end());
  return files;
}

class MutationTest : public ::testing::Test {
 protected:
  // GoogleTest runs this once before the suite's first test, which keeps Prepare to its single
  // call.
  static void SetUpTestSuite() { Prepare(QM_CONTENT_DIR); }
};

TEST_F(MutationTest, SettingsTexts) {
  std::vector<std::pair<std::string, std::string>> seeds;
  for (const auto& name : SettingsTextNames())
    seeds.emplace_back(name, ReadFile(fs::path(QM_CONTENT_DIR) / "settings" / name));
  // The undamaged texts must read first, or a refusal below would say nothing about the damage.
  for (const auto& [name, text] : seeds) EXPECT_EQ(ReadSettingsText(name, text), Outcome::Read) << name;
  const Counts counts = RunMutations("settings", seeds, [](const std::string& name, const std::string& input) {
    return ReadSettingsText(name, input);
  });
  EXPECT_GT(counts.read, 0);
  EXPECT_GT(counts.refused, 0);
}

TEST_F(MutationTest, TemplateFiles) {
  const auto seeds = JsonFilesBelow(fs::path(QM_CONTENT_DIR) / "templates");
  ASSERT_FALSE(seeds.empty());
  const Counts counts =
      RunMutations("templates", seeds, [](const std::string&, const std::string& input) { return ReadTemplateText(input); });
  EXPECT_GT(counts.read, 0);
  EXPECT_GT(counts.refused, 0);
}

TEST_F(MutationTest, AiConfigs) {
  const std::vector<std::pair<std::string, std::string>> seeds{
      {"ai_configs_containers.json",
       ReadFile(fs::path(QM_CONTENT_DIR) / "vehicles" / "ai" / "ai_configs_containers.json")}};
  EXPECT_EQ(ReadAiConfigsText(seeds[0].second), Outcome::Read);
  const Counts counts =
      RunMutations("AI configs", seeds, [](const std::string&, const std::string& input) { return ReadAiConfigsText(input); });
  EXPECT_GT(counts.read, 0);
  EXPECT_GT(counts.refused, 0);
}

TEST_F(MutationTest, SceneFiles) {
  const auto seeds = JsonFilesBelow(fs::path(QM_CONTENT_DIR) / "scenes");
  ASSERT_FALSE(seeds.empty());
  // The process id keeps test processes running side by side from writing the same scratch file.
  const fs::path scratch = fs::temp_directory_path() / ("qm_mutated_scene_" + std::to_string(::getpid()) + ".json");
  const Counts counts = RunMutations(
      "scenes", seeds, [&](const std::string&, const std::string& input) { return ReadSceneText(input, scratch); });
  fs::remove(scratch);
  EXPECT_GT(counts.read, 0);
  EXPECT_GT(counts.refused, 0);
}

// The saved state refuses nothing: every damaged value reads as its default.
TEST_F(MutationTest, SavedStateValues) {
  const std::vector<SavedValue> seed = SeedSavedState();
  ASSERT_FALSE(seed.empty());
  Mutator mutator(0x5eedbeefu);
  const auto start = Clock::now();
  int runs = 0;
  for (; runs < kInputsPerReader && Clock::now() - start < kBudgetPerReader; ++runs) {
    // Each run damages a fresh copy, so a failure comes from at most three changes, not from a
    // pile of earlier ones.
    auto values = seed;
    for (std::size_t n = 1 + mutator.Pick(3); n > 0; --n) {
      SavedValue& value = values[mutator.Pick(values.size())];
      switch (mutator.Pick(4)) {
        // The key stays while the kind changes, so a component can find a number where it stored
        // text.
        case 0:
          value.kind = SavedValue::Kind::Int;
          value.number = mutator.Pick(2) == 0 ? -1 : std::numeric_limits<std::int32_t>::max();
          break;
        case 1:
          value.kind = SavedValue::Kind::Float;
          value.real = mutator.Pick(2) == 0 ? std::numeric_limits<float>::quiet_NaN() : -1e30f;
          break;
        default:
          value.kind = SavedValue::Kind::String;
          // An empty text would give Mutate nothing to work on but the lone brace, so it starts
          // from an empty object.
          value.text = mutator.Mutate(value.text.empty() ? std::string("{}") : value.text);
          break;
      }
    }
    testing::LogCapture quiet;
    try {
      // The outcome isn't looked at; an escaping exception is what fails this test.
      ReadSavedState(values);
    } catch (const std::exception& error) {
      ADD_FAILURE() << "saved state " << runs << " stopped the components: " << error.what();
      break;
    }
  }
  std::printf("saved state: %d damaged states read\n", runs);
}

}  // namespace
}  // namespace quillmoor::fuzz
